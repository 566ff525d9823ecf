// The document conversion: what a halving scales (canvas, cells, pixel resolution,
// global textures, zoom), all of it one undo step; refused sizes and scales alert
// and leave the document as it was.
#include "document/Cel.h"
#include "geometry/FavelDrawer.h"
#include "support/DocumentBytes.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "textures/Texturer.h"

#include <limits>

namespace {

// Runs shape conversions on a one-cel document and compares colours, settings and serialized bytes
// around each call. The fixture rebuilds the document for each test, writes cells directly into
// the cel and sends every conversion through the application object. Tests that compare with an
// earlier state take their byte snapshot after all setup edits, since a later edit would show up
// as a difference.
class DocumentConversionTest : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        cel = makeOneCelDocument();
    }

    // Unpacks the colour from its lowest byte up, so 0xFF0000AA puts AA in channel 0 and FF in
    // channel 3. Cells are stored row by row, kSide to a row.
    void paint(int x, int y, uint32_t color)
    {
        Favel& cell = cel->favels()[x + y * kSide];
        for (int i = 0; i < 4; ++i)
            cell.color[i] = uint8_t(color >> (8 * i));
    }
    uint32_t colorAt(int x, int y) { return cel->cellAt(QMath::IVec2(x, y)).colorWord(); }

    static Util::Result convert(QMath::IVec2 size, QMath::Vec3 offset, QMath::Vec3 scale, float angle)
    {
        return FavelApp::instance().convertShape(nullptr, nullptr, size, offset, scale, angle);
    }

    // Set by SetUp and not deleted here.
    Cel* cel = nullptr;
};

} // namespace

TEST_F(DocumentConversionTest, HalvingScalesWhatDependsOnCellSizeInOneUndoStep)
{
    paint(2, 0, 0xFF0000AAu);
    paint(1, 2, 0xFF0000BBu);
    paint(6, 6, 0xFF0000CCu);
    DocData& doc = app().getDocData();
    doc.pixelsPerCell = 10;
    Texturer& textures = app().getTexturer();
    // Slot 0 must exist before its mapping mode and scale are written below.
    if (textures.slotCount() == 0)
        textures.addImage("");
    textures.favtures[0].mappingMode = Texturer::TILE_GLOBAL;
    textures.favtures[0].scale = 10.0f;
    textures.setCurrentIndex(0);
    app().createTextureUndoState();
    // Emptying the history after the setup makes index 0 the state just before the conversion,
    // which the check after the undo relies on.
    app().clearUndo();
    app().copyToPrevoiusState();
    const float zoom = doc.zoom;
    const DocumentBytes before = documentBytesWithoutView();

    ASSERT_TRUE(convert(QMath::IVec2(4, 4), QMath::Vec3(), QMath::Vec3(0.5f, 0.5f, 1), 0.0f).ok());

    EXPECT_EQ(doc.x1 - doc.x0, 4);
    EXPECT_EQ(doc.y1 - doc.y0, 4);
    EXPECT_EQ(doc.pixelsPerCell, 20);
    EXPECT_FLOAT_EQ(textures.favtures[0].scale, 5.0f);
    EXPECT_FLOAT_EQ(app().getTargetZoom(), zoom * 2);
    // Each cell takes the one under its centre, twice as far from the origin.
    EXPECT_EQ(colorAt(1, 0), 0xFF0000AAu);
    // Doubling takes (0, 1) to column 1 of row 2, not column 0, as with odd rows set half a column
    // right: 0.5 becomes 1.
    EXPECT_EQ(colorAt(0, 1), 0xFF0000BBu);
    // Its source, (4, 0), was never painted, so the colour painted at (2, 0) is replaced by an
    // empty one.
    EXPECT_EQ(colorAt(2, 0), 0u);
    EXPECT_EQ(colorAt(6, 6), 0xFF0000CCu) << "outside the new canvas: kept";
    EXPECT_EQ(app().getUndoName(), "Shape Conversion");

    // A single undo has to reach index 0 and restore both the cells and the texture scale.
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytesWithoutView(), before), "");
    EXPECT_FLOAT_EQ(textures.favtures[0].scale, 10.0f);
}

TEST_F(DocumentConversionTest, RefusedSizesAndScalesAlertAndLeaveTheDocumentAsItWas)
{
    paint(3, 3, 0xFF445566u);
    app().copyToPrevoiusState();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        QMath::IVec2 size;
        QMath::Vec3 offset;
        QMath::Vec3 scale;
        float angle;
        // A fragment that the alert's text must contain.
        const char* alert;
    } cases[] = {
        {"wider than the grid", {kSide + 1, kSide}, {}, {1, 1, 1}, 0, "The required canvas size (9 x 8) is bigger"},
        {"taller than the grid", {4, kSide + 5}, {}, {1, 1, 1}, 0, "maximum canvas size of 8 x8"},
        {"no canvas", {0, 4}, {}, {1, 1, 1}, 0, "below the smallest"},
        {"zero scale", {4, 4}, {}, {0, 1, 1}, 0, "must not be zero"},
        {"vanishing scale", {4, 4}, {}, {1e-4f, 1e-3f, 1}, 0, "must not be zero"},
        {"angle not a number", {4, 4}, {}, {1, 1, 1}, nan, "must be numbers"},
        {"offset not a number", {4, 4}, {nan, 0, 0}, {1, 1, 1}, 0, "must be numbers"},
    };
    for (const Case& c : cases) {
        // The view is included here, unlike in the halving test: a refusal may not change that
        // either.
        const DocumentBytes before = documentBytes();
        const int undoCount = app().getUndoCount();
        // Made anew for each case and before the conversion, so the one expected text belongs to
        // this case alone.
        testsupport::ModalAnswerer answer;
        const Util::Result result = convert(c.size, c.offset, c.scale, c.angle);
        EXPECT_FALSE(result.ok()) << c.name;
        ASSERT_EQ(answer.texts().size(), 1) << c.name;
        EXPECT_TRUE(answer.texts()[0].contains(c.alert)) << c.name << ": " << answer.texts()[0].toStdString();
        EXPECT_EQ(firstDifference(documentBytes(), before), "") << c.name;
        EXPECT_EQ(app().getUndoCount(), undoCount) << c.name;
    }
}

// The upper limit is inclusive: kSide by kSide passes, while one column more is refused above.
TEST_F(DocumentConversionTest, ACanvasAsLargeAsTheGridIsAllowed)
{
    paint(3, 3, 0xFF445566u);
    ASSERT_TRUE(convert(QMath::IVec2(kSide, kSide), QMath::Vec3(), QMath::Vec3(1, 1, 1), 0.0f).ok());
    EXPECT_EQ(app().getDocData().x1 - app().getDocData().x0, kSide);
    EXPECT_EQ(colorAt(3, 3), 0xFF445566u);
}
