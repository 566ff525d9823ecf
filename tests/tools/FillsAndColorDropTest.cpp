// Fills, colour matching, inverting and the colour drop on the small hexagon
// document: which cells a fill takes, what the colour search matches over an
// opaque canvas, where textures and the selection stop a fill, and what a colour
// drop click does to the paint settings.
#include "PaintingFixture.h"

#include "document/OutlineGeometry.h"
#include "geometry/FavelDrawer.h"
#include "textures/Texturer.h"
#include "tools/ToolBase.h"

#include <set>

namespace {

// Paints cells straight into the cel, then clicks with a tool or calls an app command, and reads
// back the cells, the paint settings and the undo count. The direct painting records no undo step,
// so the counts belong to the command under test. Packed colours hold alpha in the top byte, then
// blue, green and red, while the foreground colour is a float vector with red first. ColorDropTest
// builds on the fill fixture and puts the drop options into a known state before each test.
constexpr uint32_t kBlue = 0xFFFF0000u;

class FillsTest : public PaintingFixture {
protected:
    void clickWith(FavelApp::ClickMode slot, int x, int y)
    {
        // The tool is made current before the pointer moves, so that it gets the move as well as
        // the press and release.
        app().setTool(slot);
        moveTo(x, y);
        press();
        release();
    }
    // The cells of that colour, as "x,y" names.
    std::set<std::string> cellsOf(uint32_t rgba) const
    {
        std::set<std::string> found;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (colour(x, y) == rgba)
                    found.insert(std::to_string(x) + "," + std::to_string(y));
        return found;
    }
};

TEST_F(FillsTest, ToleranceZeroTakesOneRegionAndATransparentClickEveryConnectedTransparentCell)
{
    // Red on the left, white on the right, one red cell apart on the right.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            paint(cel, x, y, x < 3 ? kRed : kWhite);
    paint(cel, 6, 6, kRed);
    app().mForegroundColor = QMath::Vec4(0, 0, 1, 1);
    clickWith(FavelApp::FILL, 1, 4);
    EXPECT_EQ(cellsOf(kBlue).size(), size_t(3 * kSide));
    EXPECT_EQ(colour(6, 6), kRed);
    // Five white columns remain beside the three red ones, less the red cell at 6,6. That cell has
    // the clicked colour but touches no other red cell, so the fill must miss it.
    EXPECT_EQ(cellsOf(kWhite).size(), size_t(5 * kSide - 1));
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoName(), "Paint");

    // Transparent cells of any colour fill together, up to the wall of column 3.
    for (int y = 0; y < kSide; ++y) {
        paint(cel, 3, y, kWhite);
        for (int x = 0; x < 3; ++x)
            paint(cel, x, y, uint32_t(x * 40 + y));
    }
    // The values x * 40 + y run from 0 to 87, so they differ from cell to cell but leave the alpha
    // byte 0. An exact colour match would fill a single cell here; all 24 have to turn blue.
    clickWith(FavelApp::FILL, 0, 0);
    EXPECT_EQ(cellsOf(kBlue).size(), size_t(3 * kSide));
}

TEST_F(FillsTest, HalfRedOverAWhiteCanvasMatchesThePinkItShows)
{
    app().getDocData().canvasMode = 0;
    app().getDocData().canvasColor = 0xFFFFFFFFu;
    paint(cel, 2, 2, 0x800000FFu);
    paint(cel, 3, 3, kRed);
    // Alpha 0x80 is 0.502, so red over white shows as (1, 0.498, 0.498), within 0.01 of the colour
    // asked for. The opaque red at 3,3 shows green 0 and must not match.
    FavelList* found = app().getFavelsWithColor(QMath::Vec4(1.0f, 0.5f, 0.5f, 1.0f), 0.01f, -1);
    ASSERT_EQ(found->entries.size(), 1u);
    EXPECT_EQ(found->entries[0].favel->x, 2);
    EXPECT_EQ(found->entries[0].favel->y, 2);
    // On a transparent canvas the alpha counts.
    app().getDocData().canvasMode = 1;
    // The cell's own alpha of 0.502 is now compared with the 1.0 asked for, so the same search
    // finds nothing.
    EXPECT_TRUE(app().getFavelsWithColor(QMath::Vec4(1.0f, 0.5f, 0.5f, 1.0f), 0.01f, -1)->entries.empty());
}

TEST_F(FillsTest, ATextureAndTheSelectionStopAFill)
{
    fill(kWhite);
    app().getDocData().Favturing = 1;
    for (int y = 0; y < kSide; ++y)
        cel->favels()[3 + y * FavelApp::FAVEL_WIDTH].texID = 1;
    // Every cell is still white, so nothing but the texture index in column 3 can hold the fill to
    // three columns.
    clickWith(FavelApp::FILL, 0, 0);
    EXPECT_EQ(cellsOf(kRed).size(), size_t(3 * kSide)) << "the textured column is a wall";
    // Switched off again so that the selection alone bounds the fills below.
    app().getDocData().Favturing = 0;

    fill(kWhite);
    app().setSelectionArea({cellAt(0, 0, 1), cellAt(1, 0, 1), cellAt(5, 5, 1)}, false);
    clickWith(FavelApp::FILL, 0, 0);
    EXPECT_EQ(cellsOf(kRed), (std::set<std::string>{"0,0", "1,0"})) << "5,5 is selected but not connected";
    // Outside the selection the bucket takes nothing.
    fill(kWhite);
    // The cell is white like its neighbours, but the selection made above is still in force and
    // does not hold it.
    clickWith(FavelApp::FILL, 4, 4);
    EXPECT_TRUE(cellsOf(kRed).empty());
}

TEST_F(FillsTest, InvertingTwiceRestoresEveryColour)
{
    const uint32_t colours[] = {0x00000000u, 0xFFFFFFFFu, 0x80FE6400u, 0x10203040u};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            paint(cel, x, y, colours[(x + y) % 4]);
    app().invert();
    // Cell 2,0 holds colours[2], 0x80FE6400; its red byte 0 also becomes 255, which gives
    // 0x80019BFF.
    EXPECT_EQ(colour(2, 0), 0x80019BFFu) << "100 becomes 155 and 254 becomes 1, alpha kept";
    app().invert();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            EXPECT_EQ(colour(x, y), colours[(x + y) % 4]) << x << "," << y;
    EXPECT_EQ(app().getUndoCount(), 2);
}

// The frame tool opens no stroke; an invert run while it is current opens one under
// its own slot and closes it back under the frame tool's, as one step.
TEST_F(FillsTest, InvertingWithTheFrameToolCurrentIsOneStepThatUndoes)
{
    paint(cel, 2, 3, kRed);
    app().createRenderModeUndoState(true, false); // the settings snapshots taken
    app().addUndoState(UndoField::Select, "Earlier edit");
    app().finishUndoState();
    app().setTool(FavelApp::FRAMING);
    // A frame drawn right to left, which closing a frame drag puts in order.
    DocData::FocusFrame& frame = app().getDocData().focusFrame;
    // The fields are x0, x1, y0, y1, so both pairs run backwards. If closing the invert put them
    // in order, that would change the document settings too.
    frame = DocData::FocusFrame{5, 1, 4, 0};
    const size_t before = size_t(app().getUndoCount());
    app().invert();
    EXPECT_EQ(colour(2, 3), 0xFFFFFF00u);
    EXPECT_FALSE(app().doingStroke());
    ASSERT_GT(size_t(app().getUndoCount()), before);
    // A single undo has to bring the red back; a settings step recorded on top of the invert would
    // be undone instead and leave the cell cyan.
    app().undo(false);
    EXPECT_EQ(colour(2, 3), kRed);
    app().setTool(FavelApp::PAINT);
    // frame is a reference into the document, so this clears the document's own frame.
    frame = DocData::FocusFrame{};
}

TEST_F(FillsTest, ColourGroupsAreTheConnectedRegionsOfOneColour)
{
    // The cel is still blank, so this shows that transparent cells form no group.
    EXPECT_TRUE(app().getColorGroupsForCel(cel->mIndex, 0.1f).empty());
    paint(cel, 1, 1, kRed);
    paint(cel, 2, 1, kRed);
    paint(cel, 6, 6, kRed);
    paint(cel, 6, 1, kBlue);
    const auto groups = app().getColorGroupsForCel(cel->mIndex, 0.1f);
    // The touching pair is one group, and the red cell at 6,6 is another despite the equal colour.
    // The last two groups are both of size 1, so their order is not pinned down.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[2].size(), 1u);
}

class ColorDropTest : public FillsTest {
protected:
    void SetUp() override
    {
        // The drop options are members of the app, so each test sets them afresh and does not rely
        // on what an earlier one left.
        FillsTest::SetUp();
        app().mDropFinalColor = false;
        app().mDropSampleColor = app().mDropSampleOpacity = true;
        app().mDropReturnToPrevious = app().mDropOnce = app().mDropHalf = false;
        app().mBrushOpacity = 0.6f;
    }
    void TearDown() override
    {
        // A Shift left down would turn the drops of later tests into half mixes.
        app().input().setShiftDown(false);
        FillsTest::TearDown();
    }
    static QMath::Vec4 foreground() { return app().mForegroundColor; }
};

TEST_F(ColorDropTest, AnEmptyCellGivesTheCanvasColourWithTheBrushOpacity)
{
    app().getDocData().canvasColor = 0xFF336699u;
    clickWith(FavelApp::COLOR_DROP, 2, 2);
    // 0xFF336699 has red in its lowest byte, so 0x99 is expected in x and 0x33 in z.
    EXPECT_NEAR(foreground().x, 0x99 / 255.0f, 1e-6f);
    EXPECT_NEAR(foreground().y, 0x66 / 255.0f, 1e-6f);
    EXPECT_NEAR(foreground().z, 0x33 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.6f);
}

TEST_F(ColorDropTest, TheOpacityIsRoundedToHundredths)
{
    paint(cel, 2, 2, 0x5600FF00u); // alpha 86 / 255 = 0.337
    clickWith(FavelApp::COLOR_DROP, 2, 2);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.34f);
    // The colour comes over at full strength, not scaled by the cell's alpha.
    EXPECT_FLOAT_EQ(foreground().y, 1.0f);
}

TEST_F(ColorDropTest, ShiftMixesHalfAndHalfUnlessColourSamplingIsOff)
{
    paint(cel, 2, 2, kBlue);
    app().input().setShiftDown(true);
    clickWith(FavelApp::COLOR_DROP, 2, 2);
    // The foreground starts red, so an even mix with the blue cell gives 0.5 in both channels.
    EXPECT_FLOAT_EQ(foreground().x, 0.5f);
    EXPECT_FLOAT_EQ(foreground().z, 0.5f);
    EXPECT_EQ(app().getActiveTool()->getCursor(false), 10);
    EXPECT_EQ(app().getActiveTool()->getCursor(true), 32);

    // The first drop left a mixed colour, so red is put back to make the second result readable.
    // Shift is still down, yet the cell's blue must replace the red whole.
    app().mForegroundColor = QMath::Vec4(1, 0, 0, 1);
    app().mDropSampleColor = false;
    clickWith(FavelApp::COLOR_DROP, 2, 2);
    EXPECT_FLOAT_EQ(foreground().x, 0.0f);
    EXPECT_FLOAT_EQ(foreground().z, 1.0f);
}

TEST_F(ColorDropTest, AHalfDropOnceGoesBackToThePreviousToolAndMixesFullyAfter)
{
    paint(cel, 2, 2, kBlue);
    // Chosen first so that it is the previous tool when the colour drop takes over. clickWith is
    // not used below because it would set the tool a second time.
    app().setTool(FavelApp::ERASE);
    app().setTool(FavelApp::COLOR_DROP);
    app().mDropOnce = app().mDropHalf = true;
    moveTo(2, 2);
    press();
    release();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ERASE);
    EXPECT_FLOAT_EQ(foreground().z, 0.5f);
    EXPECT_FALSE(app().mDropOnce || app().mDropHalf);
}

TEST_F(ColorDropTest, ALineIsSampledWithinTwentyScreenPixelsOfIt)
{
    paint(cel, 2, 2, kBlue);
    const QMath::Vec3 at = centre(2, 2);
    // The wide reach makes sure that some edge of the cell is found, whatever the zoom.
    const int line = app().getCurrentDrawer()->lineIndexAtPos(at, 9999.0f);
    ASSERT_GE(line, 0);
    Outline& outline = cel->outlines.byIndex(line);
    // Green and alpha are set. The blue cell has no green, so color[1] later tells which of the
    // two was sampled.
    outline.color[1] = outline.color[3] = 255;
    outline.width = 60;
    struct Case {
        float zoom;
        bool onLine;
    };
    // The centre lies half a cell from the edge: 8 screen pixels at zoom 16, 32 at zoom 64.
    for (const Case& c : {Case{16.0f, true}, Case{64.0f, false}}) {
        app().getDocData().zoom = c.zoom;
        bool isLine = false;
        const int found = app().lineOrFavelAt(at, isLine);
        EXPECT_EQ(isLine, c.onLine) << c.zoom;
        // The result is a line index or a cell index, x + y * FAVEL_WIDTH, and isLine says which.
        EXPECT_EQ(found, c.onLine ? line : 2 + 2 * FavelApp::FAVEL_WIDTH) << c.zoom;
        const FavelApp::ColorDropResult r = app().colorDrop(at, false);
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.fromLine, c.onLine);
        EXPECT_EQ(r.data.color[1], c.onLine ? 255 : 0) << c.zoom;
    }
}

TEST_F(ColorDropTest, SampleTextureMakesTheCellsTextureTheOneThatPaintingPutsOnCells)
{
    Texturer& store = app().getTexturer();
    store.clearAll();
    for (int slot = 0; slot < 3; ++slot)
        store.addImage("");
    store.setCurrentIndex(0);
    paint(cel, 2, 2, kBlue);
    struct Case {
        bool sampleTexture;
        int cellTexture;
        int current;
    };
    // The store has slots 0 to 2. With sampling off the current slot stays 0; with it on, cell
    // texture 2 is taken as it is and 9, past the end, ends up at the last slot.
    for (const Case& c : {Case{false, 2, 0}, Case{true, 2, 2}, Case{true, 9, 2}}) {
        // Back to 0 for each case, so that a 2 cannot be left over from the one before.
        store.setCurrentIndex(0);
        app().mDropSampleTexture = c.sampleTexture;
        cel->favels()[2 + 2 * FavelApp::FAVEL_WIDTH].texID = uint8_t(c.cellTexture);
        clickWith(FavelApp::COLOR_DROP, 2, 2);
        EXPECT_EQ(store.getCurrentIndex(), c.current) << c.sampleTexture << " " << c.cellTexture;
    }
    EXPECT_EQ(app().currentTextureIndex(), 2);
}

} // namespace

