// Script commands that paint, on a 16 x 16 hexagon canvas with the real tools: the
// stroke points a line reads, a script stroke that equals the same stroke by the
// mouse cell for cell and record for record, the sizes clamped, tools chosen by
// name, a fill at a canvas point, redraws while a slow script strokes, the select
// commands adding and taking away, one outline segment, and no cel to paint; then
// the event log's replay lines: a stroke point by point, outline strokes, opacity,
// the quick eraser and recorded cel properties.
#include "tools/PaintingFixture.h"

#include "support/GUIHookRecorder.h"
#include "support/GridSide.h"
#include "support/ModalAnswerer.h"

#include "document/OutlineMap.h"
#include "scripting/ScriptCommandList.h"
#include "scripting/ScriptRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Strokelet = ScriptingData::Strokelet;
// Cells per side of the grid. The helpers find a cell at x + y * kBig, so this has to be the width
// that SetUp gives the grid: cell (10, 10) is index 170.
constexpr int kBig = 16;

// Each test starts with one blank cel on a 16 x 16 grid and an empty record list. Commands go
// through line(), which runs them at once, and the outcome is read back from the cel's bytes, the
// selection, the tool state and records(). Expected results come from driving the same tools
// directly or by the mouse, not from stored pictures.
class ScriptPaintCommandsTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        // Done without records, so that a test's count of undo steps covers its own commands and
        // not this setup.
        withoutRecords([this] {
            app().clearCels();
            app().freeDeletedCels();
            // The grid gets its size before the cel is made, because the helpers index the cel's
            // favels up to 15 + 15 * 16 = 255.
            mGrid.set(kBig);
            app().updateSLUT();
            app().getDocData().setCanvasRect(0, 0, kBig, kBig);
            app().adjustCanvasSize();
            cel = app().justAddCel(0, 0, Cel::FavelCel);
            app().setCel(0, 0);
        });
        // The scripting data hangs on the application, not on the fixture, so lines or variables
        // of an earlier test would still be there. The delay is set after reset() so that it is
        // zero whatever reset() leaves.
        data().mLines.clear();
        data().reset();
        data().mLineDelay = 0.0f;
    }
    void TearDown() override
    {
        data().mLineDelay = 0.0f;
        // A test that stops at a failed ASSERT between SP_P and SP_EndStroke leaves its stroke
        // open. It is ended here while the grid still has the size the stroke was made on.
        if (app().doingStroke())
            app().finishStroke();
        mGrid.restore();
        app().updateSLUT();
        PaintingFixture::TearDown();
    }

    static ScriptingData& data() { return app().mScripting; }
    // Runs the line directly instead of queuing it with runScript, so its result comes back
    // without a tick.
    static ScriptResult line(const std::string& text) { return app().doAction(ScriptLine(text)); }

    // Every cell's bytes, row by row.
    std::vector<uint32_t> cells() const
    {
        std::vector<uint32_t> all;
        for (int y = 0; y < kBig; ++y)
            for (int x = 0; x < kBig; ++x)
                all.push_back(colour(x, y));
        return all;
    }
    // The cells that differ from blank, as (x, y). Comparing the whole set with an expected one
    // also shows that no other cell was touched.
    std::set<std::pair<int, int>> painted() const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < kBig; ++y)
            for (int x = 0; x < kBig; ++x)
                if (colour(x, y) != kBlank)
                    out.insert({x, y});
        return out;
    }
    // Brings the canvas back to blank and drops the selection, so that a second stroke starts
    // where the first did. It must leave no records behind: the replay test finishes a stroke,
    // clears, and then expects a count of exactly one.
    void clearCells()
    {
        withoutRecords([this] {
            for (int y = 0; y < kBig; ++y)
                for (int x = 0; x < kBig; ++x)
                    if (colour(x, y) != kBlank)
                        std::fill(cel->favels()[x + y * kBig].color, cel->favels()[x + y * kBig].color + 4, uint8_t(0));
            app().setSelectionArea({}, true);
        });
    }
    // Writes into the cel directly, with no tool and no undo step. The lowest byte goes first:
    // 0xFF000001 is stored as 1, 0, 0, 255.
    void paintCell(int x, int y, uint32_t rgba)
    {
        Favel& f = cel->favels()[x + y * kBig];
        for (int i = 0; i < 4; ++i)
            f.color[i] = uint8_t(rgba >> (8 * i));
    }
    std::set<std::pair<int, int>> selected() const
    {
        std::set<std::pair<int, int>> out;
        for (const ZizIndex& z : app().getSelectedFavels())
            out.insert({z.x, z.y});
        return out;
    }

    // TearDown restores the size explicitly, because updateSLUT() has to run again after the old
    // size is back and before the base fixture cleans up.
    testsupport::GridSize mGrid;
    // Answers message boxes with OK, so that an alert does not hold up the test, and keeps their
    // texts for counting.
    testsupport::ModalAnswerer alerts{QMessageBox::Ok};
};

TEST_F(ScriptPaintCommandsTest, AStrokeLineReadsPairsOrFromTheFirstDecimalPointTriples)
{
    // With pressure acting on opacity, a pressure read wrongly shows up in the cells' bytes; the
    // comparison below depends on that.
    app().mPressureMode = FavelApp::PRESSURE_OPACITY;
    struct Case {
        const char* arguments;
        std::vector<Strokelet> points;
    };
    // Without a decimal point the numbers are pairs at pressure 1, so "1 1 1 2 2 1" is three
    // points: (1, 1), (1, 2) and (2, 1). With 0.5 in third place, "1 1 0.5 2 2 1.0" is two points
    // with a pressure each. Numbers left over are dropped, such as the 7 in "6 6 7" and the 10 in
    // "3 4 0.2 10". A single point is doubled, so that there is a segment to paint.
    const Case cases[] = {
        {"3 4 10 4", {{3, 4, 1.0f}, {10, 4, 1.0f}}},
        {"1 1 0.5 2 2 1.0", {{1, 1, 0.5f}, {2, 2, 1.0f}}},
        {"1 1 1 2 2 1", {{1, 1, 1.0f}, {1, 2, 1.0f}, {2, 1, 1.0f}}},
        {"5 5", {{5, 5, 1.0f}, {5, 5, 1.0f}}},
        {"6 6 7", {{6, 6, 1.0f}, {6, 6, 1.0f}}},
        {"3 4 0.2 10", {{3, 4, 0.2f}, {3, 4, 0.2f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        clearCells();
        // The expected points painted as the command paints its segments.
        app().input().setUsingTablet(true);
        // Neighbouring points form the segments: three points give two. The flag is true for the
        // first segment alone, which keeps them all in the one stroke ended below. Writing k + 1 <
        // size() avoids subtracting from an unsigned size.
        for (size_t k = 0; k + 1 < c.points.size(); ++k)
            scriptPaintSegment(app(), c.points[k], c.points[k + 1], k == 0);
        app().finishStroke();
        const std::vector<uint32_t> expected = cells();
        // Two blank canvases would compare equal, so the reference stroke must have painted
        // something.
        ASSERT_FALSE(painted().empty());
        clearCells();
        // A pressure that none of the cases uses, so finding it again afterwards means it was put
        // back and not left over from a point.
        app().input().setPenPressure(0.7f);
        ASSERT_EQ(line(std::string("ANYSTROKE_TABLET ") + c.arguments).status, ScriptResultStatus::Ok);
        EXPECT_EQ(cells(), expected);
        EXPECT_FLOAT_EQ(app().input().penPressure(), 0.7f) << "the tablet stroke leaves the pressure it found";
        EXPECT_FLOAT_EQ(app().input().previousPenPressure(), 0.0f);
    }
}

TEST_F(ScriptPaintCommandsTest, StrokeOfOnePointPaintsOneDabAndLeavesPaintAtFullPressure)
{
    // Starting from the eraser shows that STROKE itself switches to PAINT, and that it does not
    // switch back.
    app().setTool(FavelApp::ERASE);
    ASSERT_EQ(line("STROKE 5 5").status, ScriptResultStatus::Ok);
    EXPECT_EQ(painted(), (std::set<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    EXPECT_FLOAT_EQ(app().input().penPressure(), 1.0f);
    EXPECT_FALSE(app().doingStroke());
    EXPECT_EQ(records().size(), 1u) << "one undo step";

    // The line runs from (1, 1) to the dab at (5, 5), so its last point is what clears the canvas.
    ASSERT_EQ(line("ERASE 1 1 5 5").status, ScriptResultStatus::Ok);
    EXPECT_TRUE(painted().empty());
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ERASE) << "the erase tool stays current";

    // One number makes no point, so the line is refused; the message holds the usage text alone,
    // without the status text.
    const ScriptResult usage = line("STROKE 4");
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "Stroke <x1> <y1> (<x2> <y2>)");
}

TEST_F(ScriptPaintCommandsTest, AScriptStrokeEqualsTheSameStrokeByTheMouse)
{
    // Set once for both strokes: the undo below takes back the painting, and the script stroke has
    // to use the same brush.
    app().setBrushSize(2, true);
    // The press at (2, 2) and the two moves give the segments (2, 2) to (6, 2) and (6, 2) to (6,
    // 5), the same ones the script's three points give.
    moveTo(2, 2);
    press();
    moveTo(6, 2);
    moveTo(6, 5);
    release();
    const std::vector<uint32_t> byHand = cells();
    const std::vector<Record> handRecords = records();
    ASSERT_FALSE(painted().empty());

    app().undo(false);
    ASSERT_TRUE(painted().empty());
    // Called for its effect on the record list: what the mouse stroke and the undo recorded must
    // be gone, or records() would hold more than the script stroke when it is compared with
    // handRecords.
    withoutRecords([] {});
    ASSERT_EQ(line("STROKE 2 2 6 2 6 5").status, ScriptResultStatus::Ok);
    EXPECT_EQ(cells(), byHand);
    EXPECT_EQ(records(), handRecords);
}

TEST_F(ScriptPaintCommandsTest, SizesAreCutAndClampedIntoTheirRanges)
{
    struct Case {
        const char* line;
        int brush;
    };
    // Sizes run from 1 to 10 and fractions are cut, not rounded: 2.9 gives 2. Both spellings of
    // the command set the eraser along with the brush.
    for (const Case& c : {Case{"BRUSHSIZE 25", 10}, Case{"BRUSHSIZE 0", 1}, Case{"SetBrushSize -3", 1},
                          Case{"BRUSHSIZE 2.9", 2}}) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(line(c.line).status, ScriptResultStatus::Ok);
        EXPECT_EQ(app().cellBrushSize(), c.brush);
        EXPECT_EQ(app().cellEraserSize(), c.brush);
    }
    // Values above the range are lowered to its top and still count as success: 250 becomes 100
    // here, and the tablet mode 40 becomes 32.
    ASSERT_EQ(line("LINEWIDTH 250").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().mOutlineWidth, 100);
    ASSERT_EQ(line("SETTABLETMODE 40").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().mPressureMode, 32);
    EXPECT_EQ(line("LINEWIDTH").message, "LineWidth <size>");
    EXPECT_EQ(line("SETTABLETMODE").message, "SetTabletMode <modeNumber>");
    EXPECT_EQ(line("BRUSHSIZE").message, "BrushSize <size>");
    EXPECT_TRUE(records().empty()) << "sizes record no undo step";
}

TEST_F(ScriptPaintCommandsTest, ToolsAreChosenByTheirNamesInAnyCase)
{
    // The quotes keep a name with a space in it together as one argument.
    ASSERT_EQ(line("SETTOOL \"grid paint\"").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::GRID_PAINT);
    ASSERT_EQ(line("SetTool \"MAGIC wand\"").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::MAGIC_WAND);
    // An unknown name is an error that repeats the name, and the wand chosen before stays current.
    const ScriptResult refused = line("SETTOOL Brush");
    EXPECT_EQ(refused.status, ScriptResultStatus::OtherError);
    EXPECT_EQ(refused.message, "Invalid tool: Brush");
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::MAGIC_WAND);
    EXPECT_EQ(line("SETTOOL").message, "SetTool <name>");
}

TEST_F(ScriptPaintCommandsTest, FillTakesACanvasPointNotACellColumnAndRow)
{
    // Each cell its own colour, so that the fill takes the one cell under the point.
    withoutRecords([this] {
        // x * 16 + y + 1 differs for every cell, as y stays below 16; cell (10, 10) gets 171. The
        // alpha byte is 255 throughout.
        for (int y = 0; y < kBig; ++y)
            for (int x = 0; x < kBig; ++x)
                paintCell(x, y, 0xFF000000u | uint32_t(x * kBig + y + 1));
    });
    app().setTool(FavelApp::FILL);
    // The tool itself is asked which cell lies under the point, so the test does not repeat the
    // hexagon geometry.
    const std::vector<ZizIndex> under = app().getFillToolIndices(QMath::Vec3(10, 10, 0), 0.0f);
    ASSERT_EQ(under.size(), 1u);
    // If the point lay over cell (10, 10), index 170, reading the arguments as column and row
    // would pass unnoticed.
    ASSERT_NE(under.front().index, 10 + 10 * kBig) << "the canvas point is not the cell (10, 10)";
    // Changed away from FILL, so that finding FILL current afterwards is the command's doing.
    app().setTool(FavelApp::PAINT);

    ASSERT_EQ(line("FILL 10 10").status, ScriptResultStatus::Ok);
    EXPECT_EQ(colour(under.front().x, under.front().y), kRed);
    EXPECT_NE(colour(10, 10), kRed);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::FILL);
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(line("FILL 1").message, "Fill <x> <y>");
}

TEST_F(ScriptPaintCommandsTest, WithALineDelayAStrokeRedrawsAfterEachSegment)
{
    testsupport::GUIHookRecorder gui;
    data().mLineDelay = 0.1f;
    // Five points make four segments, hence four repaints.
    ASSERT_EQ(line("STROKE 1 1 2 1 3 1 4 1 5 1").status, ScriptResultStatus::Ok);
    EXPECT_EQ(std::count(gui.calls().begin(), gui.calls().end(), "repaintCanvas(true)"), 4);
    // Empties the recorder, so that the count after the second stroke starts from zero.
    gui.takeCalls();
    data().mLineDelay = 0.0f;
    ASSERT_EQ(line("STROKE 1 3 2 3 3 3").status, ScriptResultStatus::Ok);
    EXPECT_EQ(std::count(gui.calls().begin(), gui.calls().end(), "repaintCanvas(true)"), 0);
}

TEST_F(ScriptPaintCommandsTest, TheSelectCommandsReplaceAddAndTakeAway)
{
    using Cells = std::set<std::pair<int, int>>;
    ASSERT_EQ(line("BRUSHSELECT 1 1 4 1").status, ScriptResultStatus::Ok);
    const Cells row = selected();
    ASSERT_TRUE(row.count({1, 1}) && row.count({4, 1}));
    ASSERT_EQ(line("BRUSHDESELECT 2 1 3 1").status, ScriptResultStatus::Ok);
    EXPECT_FALSE(selected().count({2, 1}) || selected().count({3, 1}));
    EXPECT_TRUE(selected().count({1, 1}) || selected().count({4, 1})) << "the rest stays selected";
    // Counted after the deselection, so the growth checked below comes from the added row alone.
    const size_t before = selected().size();
    ASSERT_EQ(line("BRUSHADDSELECT 1 8 4 8").status, ScriptResultStatus::Ok);
    EXPECT_TRUE(selected().count({1, 8}));
    EXPECT_GT(selected().size(), before) << "added to, not replaced";
    EXPECT_FALSE(app().shiftDown()) << "the shift it pressed is let go";

    // Two regions: the left half painted, the right half blank.
    app().setSelectionArea({}, true);
    withoutRecords([this] {
        for (int y = 0; y < kBig; ++y)
            for (int x = 0; x < kBig / 2; ++x)
                paintCell(x, y, kWhite);
    });
    // The wand takes canvas points, so the cells are turned into their centres. Columns 2 and 12
    // lie well away from the border at column 8, and cutting the coordinates to whole numbers
    // moves a point by less than one unit.
    const QMath::Vec3 left = centre(2, 8), right = centre(12, 8);
    const std::string leftPoint = std::to_string(int(left.x)) + " " + std::to_string(int(left.y));
    const std::string rightPoint = std::to_string(int(right.x)) + " " + std::to_string(int(right.y));
    ASSERT_EQ(line("MAGICWAND " + leftPoint).status, ScriptResultStatus::Ok);
    const Cells leftRegion = selected();
    // Makes sure the wand stopped at the border; otherwise adding the right half would prove
    // nothing.
    ASSERT_TRUE(leftRegion.count({2, 8}));
    ASSERT_FALSE(leftRegion.count({12, 8}));
    ASSERT_EQ(line("MAGICWANDADDSELECT " + rightPoint).status, ScriptResultStatus::Ok);
    EXPECT_TRUE(selected().count({2, 8}) && selected().count({12, 8}));
    ASSERT_EQ(line("MAGICWANDDESELECT " + leftPoint).status, ScriptResultStatus::Ok);
    EXPECT_FALSE(selected().count({2, 8}));
    EXPECT_TRUE(selected().count({12, 8}));
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::MAGIC_WAND);
}

TEST_F(ScriptPaintCommandsTest, AnOutlineSegmentLandsInItsSlotAsOneStep)
{
    // Opaque green, which is 0xFF00FF00 as a word: alpha in the highest byte, then blue, green and
    // red.
    app().mForegroundColor = QMath::Vec4(0, 1, 0, 1);
    line("LINEWIDTH 40");
    ASSERT_EQ(line("DRAWOUTLINESEGMENT 3 4 7").status, ScriptResultStatus::Ok);
    // A reference to the cel's own map, so the checks in the loop below see what the later lines
    // do to it.
    const OutlineMap& map = cel->outlines;
    ASSERT_EQ(map.cells.count(QMath::IVec2(3, 4)), 1u);
    const Outline& slot = map.cells.at(QMath::IVec2(3, 4)).lines[7];
    EXPECT_EQ(slot.width, 40);
    EXPECT_EQ(slot.colorWord(), 0xFF00FF00u);
    ASSERT_FALSE(map.ordered.empty());
    // Each cell has 30 line slots and cells count row by row: (4 * 16 + 3) * 30 + 7 = 2017.
    EXPECT_EQ(map.ordered.back().lineIndex, (4 * kBig + 3) * 30 + 7);
    EXPECT_EQ(records().size(), 1u);
    EXPECT_FALSE(app().doingStroke());

    // Slots run from 0 to 29 and columns from 0 to 15, so 30, -1 and column 16 fall outside, and x
    // is no number. Such lines report Ok and change nothing, so a script goes on past them; the
    // one cell and one record are those of the first segment. Too few arguments, by contrast, is
    // an error.
    for (const char* ignored : {"DRAWOUTLINESEGMENT 3 4 30", "DRAWOUTLINESEGMENT 3 4 -1",
                                "DRAWOUTLINESEGMENT 16 4 2", "DRAWOUTLINESEGMENT x 4 2"}) {
        SCOPED_TRACE(ignored);
        EXPECT_EQ(line(ignored).status, ScriptResultStatus::Ok);
        EXPECT_EQ(map.cells.size(), 1u);
        EXPECT_EQ(records().size(), 1u);
    }
    EXPECT_EQ(line("DRAWOUTLINESEGMENT 1 2").message, "DrawOutlineSegment <x> <y> <side>");
}

TEST_F(ScriptPaintCommandsTest, WithoutACelWithCellsThePaintingCommandsChangeNothing)
{
    withoutRecords([] { app().removeCel(0); });
    ASSERT_EQ(app().getCurrentCel(), nullptr);
    // None of the commands below chooses PAN, so a command that switched tools before noticing the
    // missing cel would show.
    app().setTool(FavelApp::PAN);
    for (const char* text : {"STROKE 1 1 2 2", "ERASE 1 1", "FILL 3 3", "MAGICWAND 3 3", "FILLSELECTION",
                             "DRAWOUTLINESEGMENT 1 1 1", "SP_P 1 1 0.5", "SETCELPROPS 1 1 0 0"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(line(text).status, ScriptResultStatus::Ok);
        EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAN);
        EXPECT_TRUE(records().empty());
    }
    // A point kept from the SP_P line would be joined to the next stroke.
    EXPECT_TRUE(data().mStrokelets.empty());
}

TEST_F(ScriptPaintCommandsTest, AReplayedStrokeRisesFromNoPressureAndIsOneStep)
{
    app().mPressureMode = FavelApp::PRESSURE_OPACITY;
    app().input().setUsingTablet(true);
    // The first point of a replay has no point before it, so its segment starts at the same place
    // with pressure 0 and rises to 0.8. The second segment goes on from 0.8 to 0.9.
    scriptPaintSegment(app(), {3, 3, 0.0f}, {3, 3, 0.8f}, true);
    scriptPaintSegment(app(), {3, 3, 0.8f}, {4, 3, 0.9f}, false);
    app().finishStroke();
    const std::vector<uint32_t> expected = cells();
    clearCells();
    // Switched off so that the check after the first SP_P shows the command turning the tablet on
    // itself.
    app().input().setUsingTablet(false);

    ASSERT_EQ(line("SP_P 3 3 0.8").status, ScriptResultStatus::Ok);
    EXPECT_TRUE(app().doingStroke()) << "the first point opens the stroke";
    EXPECT_TRUE(app().input().usingTablet());
    ASSERT_EQ(line("SP_P 4 3 0.9").status, ScriptResultStatus::Ok);
    // Ending the stroke also empties the stored points, so the next SP_P opens a new stroke
    // instead of continuing from (4, 3).
    ASSERT_EQ(line("SP_EndStroke").status, ScriptResultStatus::Ok);
    EXPECT_FALSE(app().doingStroke());
    EXPECT_TRUE(data().mStrokelets.empty());
    EXPECT_EQ(cells(), expected);
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(line("SP_StartStroke").status, ScriptResultStatus::Ok);
}

TEST_F(ScriptPaintCommandsTest, AStrokePointFarOffTheGridRefusesTheLineAndPaintsNothing)
{
    // One far point refuses the whole line: the ERASE line begins with a point on the grid, and a
    // refused SP_P neither stores its point nor opens a stroke.
    for (const char* text : {"STROKE 1 1 1000000000 1", "ERASE 2 2 4 -20000", "SP_P 3 1000000000 0.5"}) {
        SCOPED_TRACE(text);
        const ScriptResult refused = line(text);
        EXPECT_EQ(refused.status, ScriptResultStatus::OtherError);
        EXPECT_NE(refused.message.find("cells off the grid"), std::string::npos) << refused.message;
    }
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(data().mStrokelets.empty());
    EXPECT_FALSE(app().doingStroke());
    // A point less than a largest grid's side off the grid still draws its line.
    ASSERT_EQ(line("STROKE 1 1 -16000 1").status, ScriptResultStatus::Ok);
    // The limit lies between the two tests: -16000 is accepted here, while -20000 was refused
    // above.
    EXPECT_TRUE(painted().count({1, 1})) << "the line runs from the grid off it";
}

TEST_F(ScriptPaintCommandsTest, AReplayLineWithTooFewArgumentsStopsTheReplay)
{
    // Unlike STROKE or FILL, a replay line gives no usage text.
    const ScriptResult usage = line("SP_P 1 1");
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "");
    for (const char* text : {"SP_SetAlpha", "SP_OutlineStroke 1 1", "SP_OutlineErase 1", "SP_SetQuickErase",
                             "SetCelProps 1 0 0"})
        EXPECT_EQ(line(text).status, ScriptResultStatus::WrongArgumentCount) << text;

    // A delay of 0 runs the text inside the call, and the ticks would run whatever was still
    // queued. The second line is valid and would paint, so a blank canvas shows that the queue was
    // dropped at the first.
    app().runScript("SP_P 1 1\nSP_P 2 2 1\nSP_EndStroke", 0.0f);
    for (int i = 0; i < 5; ++i)
        app().updateScripting(0.01f);
    EXPECT_TRUE(data().mLines.empty());
    EXPECT_TRUE(painted().empty()) << "nothing after the failing line ran";
    EXPECT_EQ(alerts.texts().size(), 1u);
}

TEST_F(ScriptPaintCommandsTest, OpacityQuickEraseAndCelPropertiesReplay)
{
    // Rounded to hundredths, not cut, which would give 0.45.
    ASSERT_EQ(line("SP_SetAlpha 0.456").status, ScriptResultStatus::Ok);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.46f);
    ASSERT_EQ(line("SP_SetQuickErase 1").status, ScriptResultStatus::Ok);
    EXPECT_TRUE(app().quickEraseOn());
    ASSERT_EQ(line("SP_SetQuickErase 0").status, ScriptResultStatus::Ok);
    EXPECT_FALSE(app().quickEraseOn());

    ASSERT_EQ(line("SetCelProps 1 0 0 1 ").status, ScriptResultStatus::Ok);
    EXPECT_EQ(cel->mProperties.legacyFlag4, 1);
    EXPECT_NE(data().log().find("SetCelProps 1 0 0 1 "), std::string::npos) << "logged again";
    // The log is compared as a whole from here on. Each of the next lines has one value out of
    // range, in a different position; they report Ok but must not be logged, or a later replay
    // would carry them along.
    const std::string logged = data().log();
    for (const char* ignored : {"SetCelProps 1 70000 0 0", "SetCelProps 1 0 -4 0", "SetCelProps 9 0 0 0"}) {
        EXPECT_EQ(line(ignored).status, ScriptResultStatus::Ok) << ignored;
        EXPECT_EQ(data().log(), logged) << ignored;
    }
}

TEST_F(ScriptPaintCommandsTest, AnOutlineStrokeFarFromAnyEdgeDoesNothing)
{
    ASSERT_EQ(line("SP_OutlineStroke 100000 100000 5").status, ScriptResultStatus::Ok);
    EXPECT_TRUE(cel->outlines.cells.empty());
    EXPECT_TRUE(records().empty());
    EXPECT_FALSE(app().doingStroke());

    app().setTool(FavelApp::GRID_PAINT);
    // This point lies inside the drawing, so an edge is near enough to be found. Its coordinates
    // are passed with their fractions.
    const QMath::Vec3 at = centre(5, 5);
    ASSERT_EQ(line("SP_OutlineStroke " + std::to_string(at.x) + " " + std::to_string(at.y) + " 30").status,
              ScriptResultStatus::Ok);
    EXPECT_FALSE(cel->outlines.cells.empty()) << "an edge under the point is drawn";
    EXPECT_EQ(app().mOutlineWidth, 30);
    EXPECT_EQ(app().mGridToolMode, FavelApp::GRID_MODE_NORMAL);
    ASSERT_EQ(line("SP_OutlineErase " + std::to_string(at.x) + " " + std::to_string(at.y) + " 30").status,
              ScriptResultStatus::Ok);
    EXPECT_EQ(app().mGridToolMode, FavelApp::GRID_MODE_ERASE);
    // The erase line leaves the grid tool in erase mode, and that mode belongs to the application,
    // so it is set back for the tests that follow.
    app().setGridToolMode(FavelApp::GRID_MODE_NORMAL);
}

} // namespace
