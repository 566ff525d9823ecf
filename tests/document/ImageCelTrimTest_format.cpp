// Trimming the image of the cel the pixel tools paint on: the painted box is held
// to the area they paint; any other cel is trimmed to its painted pixels alone.
#include "document/Cel.h"
#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/Layer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A document of one pixel layer whose pixel tools paint on one cel.
class PaintedDocument final : public CelDocument {
public:
    // Trimming leaves images fitted to the canvas alone, so the layer needs its own resolution for
    // these tests to cut anything.
    PaintedDocument() { layer.mStatic.imageSizeMode = 1; }

    Cel* getCelByUID(uint32_t, int) const override { return nullptr; }
    uint32_t newCelUID() const override { return ++lastUID; }
    void markDocumentColorsStale() override {}
    // Answers the one layer for any cel, so a cel needs no layer number to be trimmed.
    Layer* layerOf(const Cel&) const override { return &layer; }
    const DocData& getDocData() override { return docData; }
    QMath::Vec4 getCanvasArea() override { return QMath::Vec4(0, 0, 16, 16); }
    QMath::Vec3 getCanvasSize() override { return QMath::Vec3(16, 16, 0); }
    FavelDrawer* getCurrentDrawer() override { return nullptr; }
    bool doingStroke() const override { return false; }
    MoveBuffer* floatingCellsOver(Cel*) override { return nullptr; }
    int getLayerCount() const override { return 1; }
    Layer* getLayer(int n) const override { return n == 0 ? &layer : nullptr; }
    int getNumAnimationFrames() const override { return 1; }
    int getCurrentFrame() const override { return 0; }
    void markFramePreview(int, const char*) override {}
    const ShaderProperties* loadedShader(const std::string&, bool) const override { return nullptr; }
    // Recognises the painted cel by its address and fills in the size only when it answers true.
    bool pixelCanvasOf(const Cel& cel, QMath::IVec2& size) const override
    {
        if (&cel != paintedOn)
            return false;
        size = canvas;
        return true;
    }

    // Mutable because the const methods above hand out a pointer through which the layer can be
    // changed.
    mutable Layer layer{Layer::LayerPlain};
    const Cel* paintedOn = nullptr;
    QMath::IVec2 canvas;

private:
    mutable uint32_t lastUID = 0;
    DocData docData;
};

// Installs a minimal document for the length of each test, since a cel reaches its layer and
// canvas through the installed one.
class ImageCelTrimToCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(installedCelDocument(), nullptr) << "these tests run without the application";
        installCelDocument(&document);
    }
    // Uninstalls before the fixture's member is destroyed, so the global pointer does not outlive
    // the document.
    void TearDown() override { installCelDocument(nullptr); }

    // A 10 x 8 image at the offset whose pixels are all painted, each with its own value.
    static Cel* paintedImage(Cel& cel, QMath::IVec2 offset)
    {
        ImageData image = ImageData::blank(10, 8);
        image.valid = true;
        image.offsetX = offset.x;
        image.offsetY = offset.y;
        for (uint32_t i = 0; i < 80; ++i) {
            // Full alpha makes every pixel count as painted, so only the canvas can cause a cut.
            // The low byte holds the index, y * 10 + x, which ends at 79 and so stays within one
            // byte.
            const uint32_t word = 0xFF000000u | i;
            std::memcpy(image.pixels + i * 4, &word, 4);
        }
        cel.setImage(image);
        return &cel;
    }

    PaintedDocument document;
};

TEST_F(ImageCelTrimToCanvas, ThePaintedCelIsCutToTheAreaThePixelToolsPaint)
{
    // The position and size follow from clipping to the 12 x 10 canvas. At offset (-3, -2) the
    // image covers columns -3 to 6 and rows -2 to 5, which leaves 0 to 6 and 0 to 5, or 7 x 6. At
    // (5, 4) columns 5 to 11 and rows 4 to 9 remain, again 7 x 6. Wholly outside, one pixel is
    // kept at the old offset.
    const struct {
        const char* name;
        QMath::IVec2 offset;
        bool clamp, paintedOn;
        bool trimmed;
        QMath::IVec2 position, size;
    } cases[] = {
        {"over the corner", {-3, -2}, true, true, true, {0, 0}, {7, 6}},
        {"over the far edges", {5, 4}, true, true, true, {5, 4}, {7, 6}},
        {"inside", {1, 1}, true, true, false, {1, 1}, {10, 8}},
        {"wholly outside", {14, 12}, true, true, true, {14, 12}, {1, 1}},
        {"not asked to clamp", {-3, -2}, false, true, false, {-3, -2}, {10, 8}},
        {"another cel", {-3, -2}, true, false, false, {-3, -2}, {10, 8}},
    };
    document.canvas = QMath::IVec2(12, 10);
    for (const auto& c : cases) {
        Cel cel(Cel::ImageCel);
        paintedImage(cel, c.offset);
        // The cel lives for one iteration only, so the pointer is set anew for every case, before
        // trimming asks for it.
        document.paintedOn = c.paintedOn ? &cel : nullptr;
        EXPECT_EQ(cel.trimImage(c.clamp), c.trimmed) << c.name;
        const ImageData& image = *cel.image();
        EXPECT_EQ(QMath::IVec2(image.offsetX, image.offsetY), c.position) << c.name;
        EXPECT_EQ(QMath::IVec2(image.width, image.height), c.size) << c.name;
        // The pixel at the box's corner is the one that was there.
        const QMath::IVec2 source = c.position - c.offset;
        uint32_t word;
        std::memcpy(&word, image.pixels, 4);
        const bool onImage = source.x < 10 && source.y < 8;
        // For the corner case the source is (3, 2), so the first word must carry 2 * 10 + 3 = 23.
        // For the image wholly outside it is (0, 0), the image's own first pixel.
        EXPECT_EQ(word, onImage ? 0xFF000000u | uint32_t(source.y * 10 + source.x) : 0u) << c.name;
    }
}

} // namespace
