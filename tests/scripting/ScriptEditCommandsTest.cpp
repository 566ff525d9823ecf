// Script commands for edits, the selection and the view, on one cel of the hexagon grid
// with one red cell selected: nudges move the cell in grid steps as one undo step, a
// direct move takes the selection alone and replays the logged move, undo, redo, clear,
// select all and none behave as their menu items, and the zoom level is a clamped
// factor that logs nothing.
#include "ScriptFixture.h"

#include "support/DocumentBytes.h"

#include "geometry/FavelDrawer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

using Cells = std::set<std::pair<int, int>>;

constexpr uint32_t kRed = 0xFF0000FFu;

class ScriptEditCommandsTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        mCel = setUpWithToolsAndOneCel();
        withoutRecords([this] {
            app().getCurrentDrawer();
            app().setCurrentDrawer(0);
            paint(mCel, 2, 2, kRed);
            app().setSelectionArea({ZizIndex(2 + 2 * kSide)}, false);
        });
        // Select All's quick repeat is measured from the last call of any test.
        clock.advance(10.0);
    }
    void TearDown() override
    {
        app().setCurrentDrawer(0);
        // Floating cells would land on the next test's cel.
        app().getMoveBuffer()->clear();
        ScriptFixture::TearDown();
    }

    static Cells selected()
    {
        Cells out;
        for (const ZizIndex& z : app().getSelectedFavels())
            out.insert({z.x, z.y});
        return out;
    }
    Cells painted() const
    {
        Cells out;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (mCel->favels()->cell(x + y * kSide).color[3] != 0)
                    out.insert({x, y});
        return out;
    }
    static bool floatingRedAt(int x, int y)
    {
        const Favel* cell = app().getMoveBufferFavelAt(x, y);
        return cell && cell->color[0] == 0xFF && cell->color[3] == 0xFF;
    }

    Cel* mCel = nullptr;
};

const ScriptResultStatus kOk = ScriptResultStatus::Ok;

TEST_F(ScriptEditCommandsTest, ANudgeMovesTheSelectionAndItsCellsInGridStepsAsOneUndoStep)
{
    struct Case {
        const char* line;
        ScriptResultStatus status;
        const char* message;
        // Where the selected cell ends up; -1 -1 when it stays unmoved and unlifted.
        int x, y;
    };
    const Case cases[] = {
        {"NUDGE 0 0", kOk, "", -1, -1},
        {"NUDGE 3 0", kOk, "", 5, 2},
        {"MOVESELECTION -2 0", kOk, "", 0, 2},
        // Up is a row less, from an odd row also a column right; down from an even row
        // also a column left.
        {"NUDGE 1.5 2", kOk, "", 4, 0},
        {"NUDGE 0x1 -01", kOk, "", 2, 3},
        {"NUDGE a 2", ScriptResultStatus::ParseError, "Couldn't get two numbers out of NUDGE a 2", -1, -1},
        {"Nudge 1", ScriptResultStatus::WrongArgumentCount, "Nudge <x> <y>", -1, -1},
    };
    const DocumentBytes start = documentBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptResult result = line(c.line);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        if (c.x < 0) {
            EXPECT_EQ(selected(), Cells({{2, 2}}));
            EXPECT_EQ(app().getUndoCount(), 0);
            continue;
        }
        EXPECT_EQ(selected(), Cells({{c.x, c.y}}));
        EXPECT_TRUE(floatingRedAt(c.x, c.y)) << "the cell travels with the selection";
        app().undo(false);
        EXPECT_EQ(app().getUndoIndex(), 0) << "one step";
        EXPECT_EQ(selected(), Cells({{2, 2}}));
        EXPECT_EQ(firstDifference(start, documentBytes()), "");
        app().clearUndo();
    }
}

// A number of steps far past the grid moves no further than across it: each step is
// one logged move.
TEST_F(ScriptEditCommandsTest, ANudgeMakesNoMoreStepsThanTheGridIsWideOrHigh)
{
    data().clearLog();
    EXPECT_EQ(line("NUDGE 1000000000 -1000000000").status, kOk);
    const std::string& log = data().log();
    int steps = 0;
    for (size_t at = log.find("DirectMoveSelection"); at != std::string::npos;
         at = log.find("DirectMoveSelection", at + 1))
        ++steps;
    EXPECT_EQ(steps, 2 * kSide);
}

// The steps are the mode's: on the hexagon grid the down step also moves a column left.
TEST_F(ScriptEditCommandsTest, ANudgeAsksTheCurrentModeForItsSteps)
{
    ASSERT_EQ(app().getCurrentDrawer()->downMovement(), QMath::Vec3(-1, -1, 0));
    EXPECT_EQ(line("NUDGE 2 -1").status, kOk);
    EXPECT_EQ(app().getUndoState(app().getUndoCount() - 1)->pixelMoveOffset, QMath::IVec2(1, -1));
    withoutRecords([] { app().setCurrentDrawer(std::string("Shards")); });
    ASSERT_EQ(app().getCurrentDrawer()->rightMovement(), QMath::Vec3(3, 0, 0));
    EXPECT_EQ(line("NUDGE 1 0").status, kOk);
    EXPECT_EQ(app().getUndoState(app().getUndoCount() - 1)->pixelMoveOffset, QMath::IVec2(3, 0));
}

TEST_F(ScriptEditCommandsTest, ADirectMoveTakesTheSelectionAloneAndReplaysTheLoggedMove)
{
    EXPECT_EQ(line("DIRECTMOVESELECTION 2 3").status, kOk);
    EXPECT_EQ(selected(), Cells({{4, 5}})) << "columns right, rows down";
    EXPECT_EQ(painted(), Cells({{2, 2}})) << "the cells stay";
    EXPECT_FALSE(app().getMoveBuffer()->hasContent());
    EXPECT_EQ(app().getUndoName(), "Move Selection");

    app().undo(false);
    app().clearUndo();
    data().clearLog();
    app().moveSelection(1, 2, false, false);
    const Cells moved = selected();
    const std::string& log = data().log();
    const size_t at = log.find("DirectMoveSelection");
    ASSERT_NE(at, std::string::npos);
    const std::string logged = log.substr(at, log.find('\n', at) - at);
    app().undo(false);
    EXPECT_EQ(line(logged).status, kOk) << logged;
    EXPECT_EQ(selected(), moved) << logged;

    EXPECT_EQ(line("DirectMoveSelection 1").message, "DirectMoveSelection <x> <y>");
    EXPECT_EQ(line("DirectMoveSelection 1 y").message, "Couldn't get two numbers out of DirectMoveSelection 1 y");
}

TEST_F(ScriptEditCommandsTest, ClearUndoRedoAndSelectionLinesActAsTheirMenuItems)
{
    EXPECT_EQ(line("CLEAR").status, kOk);
    EXPECT_EQ(painted(), Cells());
    EXPECT_EQ(app().getUndoName(), "Clear");
    EXPECT_EQ(line("UNDO").status, kOk);
    EXPECT_EQ(painted(), Cells({{2, 2}}));
    EXPECT_EQ(line("Redo").status, kOk);
    EXPECT_EQ(painted(), Cells());
    EXPECT_EQ(line("undo").status, kOk);

    data().clearLog();
    EXPECT_EQ(line("SELECTNONE").status, kOk);
    EXPECT_EQ(selected(), Cells());
    EXPECT_EQ(app().getUndoName(), "Select None");
    EXPECT_NE(data().log().find("SelectNone"), std::string::npos);

    // Twice within half a second with cells selected: only the painted cells.
    EXPECT_EQ(line("SELECTALL").status, kOk);
    EXPECT_EQ(selected().size(), size_t(kSide * kSide));
    clock.advance(0.4);
    EXPECT_EQ(line("SELECTALL").status, kOk);
    EXPECT_EQ(selected(), Cells({{2, 2}}));
    clock.advance(0.6);
    EXPECT_EQ(line("SELECTALL").status, kOk);
    EXPECT_EQ(selected().size(), size_t(kSide * kSide));
}

// A factor of the zoom table's range, not an index into it, set without the pixel
// factor and without a zoom event.
TEST_F(ScriptEditCommandsTest, TheZoomLevelIsACutFactorWithinTheTableAndLogsNothing)
{
    app().getDocData().pixelScale = 2;
    struct Case {
        const char* line;
        float zoom;
    };
    const Case cases[] = {{"SETZOOMLEVEL 0", 1}, {"SETZOOMLEVEL 10000", 5000}, {"SETZOOMLEVEL 7.9", 7},
                          {"SetZoomLevel 16.5", 16}, {"SETZOOMLEVEL -3", 1},    {"SETZOOMLEVEL nan", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        data().clearLog();
        EXPECT_EQ(line(c.line).status, kOk);
        EXPECT_EQ(app().getTargetZoom(), c.zoom);
        EXPECT_EQ(data().log().find("SetZoomLevel"), std::string::npos);
    }
    const ScriptResult usage = line("SETZOOMLEVEL");
    EXPECT_EQ(usage.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(usage.message, "SetZoom <level is between 0 and 24");
}

TEST_F(ScriptEditCommandsTest, APanIsClampedToTheScrollBoundsAndLogged)
{
    const QMath::Vec4 bounds = app().getScrollBounds();
    EXPECT_EQ(line("SETPAN 1e9 -1e9").status, kOk);
    EXPECT_EQ(app().view().panX(), bounds.z);
    EXPECT_EQ(app().view().panY(), bounds.y);
    EXPECT_NE(data().log().find("SetPan"), std::string::npos);
    EXPECT_EQ(line("SETPAN 1").message, "SetPan <x> <y>");
}

} // namespace
