// Cel and layer records round trip in the format library alone, with no application:
// the cels and layers find the stand-alone document.
#include "document/Cel.h"
#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/Layer.h"
#include "support/GridSide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Writes cels and layers to bytes, reads them into fresh objects and compares both the fields and
// the bytes of a second save. Comparing saves catches differences in fields that no check names.
// With no application installed, the records use the stand-alone document, whose canvas and the
// grid size set by the fixture decide which cells exist. Invalid data becomes an empty vector, so
// a test first asserts that its reference bytes are not empty; otherwise two failed saves would
// compare as equal.
std::vector<unsigned char> bytesOf(const BinaryData& data)
{
    return data.valid ? std::vector<unsigned char>(data.data, data.data + data.size) : std::vector<unsigned char>();
}

// A grid larger than the stand-alone document's canvas, so that all of it travels.
class FormatRecords : public ::testing::Test {
protected:
    static constexpr int kSide = 64;

    void SetUp() override
    {
        ASSERT_EQ(installedCelDocument(), nullptr) << "these tests run without the application";
        // The grid size outlives a test, so this is paired with restore in TearDown. It must come
        // before any cel is allocated, since the tests' cels are meant to have this size.
        mGrid.set(kSide);
    }
    void TearDown() override
    {
        mGrid.restore();
    }

    static void paint(Cel& cel, int x, int y, uint32_t rgba)
    {
        Favel* cell = cel.favelAt(QMath::IVec2(x, y));
        ASSERT_NE(cell, nullptr);
        // The lowest byte goes to color[0], so 0x80402010 is stored as 10, 20, 40, 80 and the
        // alpha is 0x80.
        for (int i = 0; i < 4; ++i)
            cell->color[i] = uint8_t(rgba >> (8 * i));
        cel.dirtyCache();
    }

private:
    testsupport::GridSize mGrid;
};

TEST_F(FormatRecords, AFavelCelRoundTripsPlainAndCompressed)
{
    const DocData& canvas = celDocument().getDocData();
    Cel cel(Cel::FavelCel);
    cel.allocate(false);
    paint(cel, canvas.x0, canvas.y0, 0x80402010u);
    // The canvas ends are exclusive, hence the minus one. Painting the two opposite corners shows
    // that the record covers the canvas from its first cell to its last.
    paint(cel, canvas.x1 - 1, canvas.y1 - 1, 0xFF0000FFu);
    cel.mProperties.name = "Ink";
    cel.mProperties.layer = 3;
    cel.mProperties.firstFrame = 5;
    cel.mProperties.opacity = 0.5f;
    const std::vector<unsigned char> plain = bytesOf(cel.createSaveData(false, false));
    ASSERT_FALSE(plain.empty());

    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const BinaryData record = cel.createSaveData(false, compressed);
        Cel back(Cel::FavelCel);
        ASSERT_TRUE(compressed ? back.fromCompressedData(record) : back.fromData(record.data, unsigned(record.size)));
        // Both forms are saved again uncompressed, so one reference serves for both and the
        // comparison does not depend on the compressor's output.
        EXPECT_EQ(bytesOf(back.createSaveData(false, false)), plain);
        EXPECT_EQ(back.mUID, cel.mUID);
        EXPECT_EQ(back.mProperties, cel.mProperties);
        EXPECT_FLOAT_EQ(back.mProperties.opacity, 0.5f);
        EXPECT_EQ(back.favelAt(QMath::IVec2(canvas.x0, canvas.y0))->colorWord(), 0x80402010u);
        EXPECT_EQ(back.favelAt(QMath::IVec2(canvas.x1 - 1, canvas.y1 - 1))->colorWord(), 0xFF0000FFu);
        EXPECT_FALSE(back.favelAt(QMath::IVec2(canvas.x0 + 1, canvas.y0))->isPainted());
    }
}

TEST_F(FormatRecords, ACutRecordIsRefusedAndTheCelKept)
{
    Cel cel(Cel::FavelCel);
    cel.allocate(false);
    paint(cel, 1, 1, 0xFF112233u);
    const std::vector<unsigned char> whole = bytesOf(cel.createSaveData(false, false));
    // The target already has content of its own, painted in another cell and colour, so a partly
    // applied record would show in its bytes.
    Cel back(Cel::FavelCel);
    back.allocate(false);
    paint(back, 2, 2, 0xFF445566u);
    const std::vector<unsigned char> before = bytesOf(back.createSaveData(false, false));
    // No data, a single byte, half a record and all but the last byte: the reader must notice the
    // missing end before it changes the cel.
    for (size_t size : {size_t(0), size_t(1), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(back.fromData(whole.data(), unsigned(size)));
        EXPECT_EQ(bytesOf(back.createSaveData(false, false)), before);
    }
}

TEST_F(FormatRecords, ALayerRoundTripsWithItsSetsAndKeys)
{
    Layer layer(Layer::LayerPlain);
    layer.mNumber = 4;
    layer.mParent = 2;
    Layer::StaticProps& s = layer.mStatic;
    s.name = "Rich";
    s.locked = s.onionSkin = s.clipped = true;
    s.pivot = QMath::Vec3(1.5f, -2.5f, 0);
    ASSERT_TRUE(s.setBlendMode("Screen"));
    s.tilingMode = 2;
    s.pixelsPerCell = 12;
    layer.getPropertiesForBlendShader("Screen");
    ShaderProperties blur;
    blur.name = "Blur";
    blur.addFloatSlider("Radius", 0, 10, 3);
    layer.addPostShader(blur);
    Layer::DynamicProps key;
    key.opacityKey = true;
    key.opacity = 0.25f;
    // The key is stored at frame 0 and read back below, both as a key on the opacity row and
    // through dynamicData.
    layer.setTimeData(key, 0, false, false);
    const std::vector<unsigned char> bytes = bytesOf(layer.toData());
    ASSERT_FALSE(bytes.empty());

    // Starts as a group on purpose, so that the plain type found afterwards can only have come
    // from the record.
    Layer back(Layer::LayerGroup);
    ASSERT_TRUE(back.fromData(reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size())));
    EXPECT_EQ(bytesOf(back.toData()), bytes);
    EXPECT_EQ(back.mStatic, layer.mStatic);
    EXPECT_EQ(back.mType, Layer::LayerPlain);
    EXPECT_EQ(back.mNumber, 4);
    EXPECT_EQ(back.mParent, 2);
    ASSERT_EQ(back.getPropertyCount(), layer.getPropertyCount());
    // Added effects stand behind the built-in rows, so the one effect is the last property.
    const ShaderProperties* effect = back.getProperty(back.getPropertyCount() - 1);
    EXPECT_EQ(effect->name, "Blur");
    EXPECT_EQ(effect->kind, ShaderProperties::PostEffect);
    // The back pointer must name the layer that was read into. A pointer to the saved layer would
    // dangle once that layer is gone.
    EXPECT_EQ(effect->layer, &back);
    EXPECT_EQ(back.getProperty(Layer::BlendRow)->name, "Screen");
    EXPECT_TRUE(back.getProperty(Layer::OpacityRow)->hasKeyAtFrame(0));
    EXPECT_FLOAT_EQ(back.dynamicData(0, true).opacity, 0.25f);
}

} // namespace
