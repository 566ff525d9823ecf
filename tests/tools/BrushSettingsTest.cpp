// Brush settings and the simple tools: the brush side under LinkedBrushes, pen
// pressure on size and colour, the pressure names, the size and width nudges, the
// pen's eraser end, arrow-key nudges, the zoom tool and the fast layer select.
#include "PaintingFixture.h"

#include "document/AppFixture.h"
#include "geometry/FavelDrawer.h"
#include "tools/ToolBase.h"

#include <Qt>

#include <cmath>
#include <string>

namespace {

// Drives one application object through its public calls and checks what can be read back:
// settings, the tool slot, the selection, screen positions. Tests choose a tool with setTool, then
// either call a setter or nudge directly or act through the pointer with moveTo, press and
// release. The cel, the application and its input state come from the fixture, so tests that hold
// keys, switch the tablet on or change the cel type put those back themselves. Tables of cases run
// in one loop, each case setting its own starting values first.
class BrushSettingsTest : public PaintingFixture {
protected:
    // Looked up at each call, so after setTool it gives the new tool rather than one remembered
    // from before.
    static ToolBase& active() { return *app().getActiveTool(); }
};

TEST_F(BrushSettingsTest, TheEraserKeepsItsOwnSettingsOnlyWhileBrushesAreNotLinked)
{
    struct Case {
        bool linked;
        FavelApp::ClickMode slot;
        bool eraserChanges;
    };
    // Only the erase slot with unlinked brushes writes the eraser's fields. Linked, the erase slot
    // shares the brush's, and paint and fill use the brush's either way.
    const Case cases[] = {{false, FavelApp::ERASE, true},
                          {true, FavelApp::ERASE, false},
                          {false, FavelApp::PAINT, false},
                          {false, FavelApp::FILL, false}};
    for (const Case& c : cases) {
        Prefs::instance().LinkedBrushes = c.linked;
        app().setTool(c.slot);
        // Both sides start from the same values, so the side that should stay untouched can be
        // recognised by its 1.0.
        app().mBrushOpacity = app().mEraserOpacity = 1.0f;
        app().mBrushScatter = app().mEraserScatter = 0.0f;
        // Opacity is kept to two decimals, so 0.333 reads back as 0.33.
        app().setAlpha(0.333f);
        app().setScatter(0.25f);
        EXPECT_FLOAT_EQ(app().getAlpha(), 0.33f) << c.linked << c.slot;
        EXPECT_FLOAT_EQ(app().getScatter(), 0.25f) << c.linked << c.slot;
        EXPECT_FLOAT_EQ(c.eraserChanges ? app().mEraserOpacity : app().mBrushOpacity, 0.33f);
        EXPECT_FLOAT_EQ(c.eraserChanges ? app().mBrushOpacity : app().mEraserOpacity, 1.0f);
    }
}

TEST_F(BrushSettingsTest, PressureSetsTheSizeAndTheOpacity)
{
    // No pressure gives size 1 and full pressure the whole size; at size 1 the two ends meet.
    for (int size : {1, 4, 9}) {
        app().setBrushSize(size, true);
        EXPECT_FLOAT_EQ(app().getFloatBrushSizeForPressure(0.0f), 1.0f) << size;
        EXPECT_FLOAT_EQ(app().getFloatBrushSizeForPressure(1.0f), float(size)) << size;
    }
    app().mPressureMode = FavelApp::PRESSURE_OPACITY;
    app().mBrushOpacity = 0.8f;
    struct Case {
        bool imageCel;
        float pressure, alpha;
    };
    // Half pressure scales the opacity by 0.525, giving 0.8 * 0.525 = 0.42. An image cel expects
    // the cube of that, about 0.074, yet full pressure gives 0.8 on both kinds of cel.
    const float half = 0.8f * 0.525f;
    for (const Case& c : {Case{false, 0.5f, half}, Case{false, 1.0f, 0.8f}, Case{true, 0.5f, half * half * half},
                          Case{true, 1.0f, 0.8f}}) {
        // The type is changed before the pressure mode is set, because the mode then lands in the
        // settings that belong to that type.
        cel->changeType(c.imageCel ? Cel::ImageCel : Cel::FavelCel);
        // On an image cel the mode is the pixel preset's.
        app().setPressureMode(FavelApp::PRESSURE_OPACITY);
        EXPECT_NEAR(app().getColorForPressure(c.pressure).w, c.alpha, 1e-6f) << c.imageCel << " " << c.pressure;
    }
    cel->changeType(Cel::FavelCel);
    // The pen paints with the pressure between the previous and the latest event.
    app().input().setUsingTablet(true);
    // Both pressures are equal, so whatever lies between them is 0.5 too.
    app().input().setPenPressure(0.5f);
    app().input().setPreviousPenPressure(0.5f);
    EXPECT_NEAR(app().getModifiedColor(1.0f).w, half, 1e-6f);
    app().input().setUsingTablet(false);
    EXPECT_FLOAT_EQ(app().getModifiedColor(1.0f).w, 0.8f);
}

TEST_F(BrushSettingsTest, PressureModeNames)
{
    struct Case {
        int mode;
        std::string name;
    };
    // Names follow their own order, not the bits': 4 (Opacity) comes before 2 (Hue). Four bits use
    // shorter names, and text over 28 characters is cut: "Opacity | Hard. | Hue | Color" has 29,
    // so 25 are kept and "..." added.
    const Case cases[] = {
        {0, "None"},
        {1, "Brush Size"},
        {1 | 4 | 32, "Brush Size | Opacity | Flow"},
        {2 | 8, "Hue Shift | 2-Color"},
        {2 | 4 | 8 | 16, "Opacity | Hard. | Hue | C..."},
        {1 | 2 | 4 | 8, "Size | Opacity | Hue | Color"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FavelApp::nameForPressureMask(c.mode), c.name) << c.mode;
}

TEST_F(BrushSettingsTest, NudgesStepTheBrushSizeAndTheOutlineWidth)
{
    struct Case {
        bool imageCel;
        int size;
        bool up;
        int after;
    };
    const int most = app().getMaxBrushSize();
    // On a cell cel the step is 1, held between 1 and the maximum. On an image cel it grows with
    // the size, 10 to 12 but 20 to 25, and is not rounded: 11 goes down to 9.
    const Case cases[] = {{false, 3, true, 4},   {false, 3, false, 2},  {false, 1, false, 1}, {false, most, true, most},
                          {true, 10, true, 12},  {true, 20, true, 25},  {true, 11, false, 9}, {true, 1, false, 1},
                          {true, 320, true, 320}};
    for (const Case& c : cases) {
        cel->changeType(c.imageCel ? Cel::ImageCel : Cel::FavelCel);
        app().setBrushSize(c.size, true);
        app().nudgeBrushSize(c.up);
        EXPECT_EQ(app().getBrushSize(), c.after) << c.imageCel << " " << c.size << " " << c.up;
    }
    cel->changeType(Cel::FavelCel);
    // With this tool the same nudge changes the outline width instead of the brush size.
    app().setTool(FavelApp::GRID_PAINT);
    app().mOutlineWidth = 0;
    std::string up, down;
    // Steps of 4 reach 100 at the 25th nudge; the last two show that it stays there. The way down
    // mirrors this at 0.
    for (int i = 0; i < 27; ++i) {
        app().nudgeBrushSize(true);
        up += std::to_string(app().mOutlineWidth) + " ";
    }
    for (int i = 0; i < 27; ++i) {
        app().nudgeBrushSize(false);
        down += std::to_string(app().mOutlineWidth) + " ";
    }
    EXPECT_EQ(up.substr(0, 12), "4 8 12 16 20");
    EXPECT_EQ(up.substr(up.size() - 15), "96 100 100 100 ");
    EXPECT_EQ(down.substr(0, 9), "96 92 88 ");
    EXPECT_EQ(down.substr(down.size() - 8), "4 0 0 0 ");
}

TEST_F(BrushSettingsTest, ThePensEraserEndErasesWhileItIsInUse)
{
    struct Case {
        FavelApp::ClickMode selected;
        int whileErasing;
    };
    // Painting and filling give way to the eraser, while panning and selecting carry on as they
    // were.
    for (const Case& c : {Case{FavelApp::PAINT, FavelApp::ERASE}, Case{FavelApp::FILL, FavelApp::ERASE},
                          Case{FavelApp::PAN, FavelApp::PAN}, Case{FavelApp::SELECT, FavelApp::SELECT}}) {
        app().setTool(c.selected);
        app().setUsingTabletEraser(true);
        EXPECT_EQ(app().getCurrentToolSlot(), c.whileErasing) << c.selected;
        // The selected tool is left alone, which is how the slot can return to it when the eraser
        // end is lifted.
        EXPECT_EQ(app().getSelectedTool(), c.selected);
        app().setUsingTabletEraser(false);
        EXPECT_EQ(app().getCurrentToolSlot(), c.selected);
    }
}

TEST_F(BrushSettingsTest, ArrowNudgesMoveTheSelectionByWholeStepsAndShiftPages)
{
    // step: what moveSelection is given (rows upwards); cells: whether the cells float with it.
    struct Case {
        QMath::IVec2 dir;
        bool command, shift;
        QMath::IVec2 step;
        bool cells;
    };
    // Only a single step along one axis moves anything; {2, 0} and {1, 1} do nothing to the
    // selection. Command moves the selection and leaves the cells behind, and shift moves neither.
    const Case cases[] = {
        {{1, 0}, false, false, {1, 0}, true},  {{-1, 0}, false, false, {-1, 0}, true},
        {{0, 1}, false, false, {0, 1}, true},  {{2, 0}, false, false, {0, 0}, true},
        {{1, 1}, false, false, {0, 0}, true},  {{1, 0}, true, false, {1, 0}, false},
        {{1, 0}, false, true, {0, 0}, false},
    };
    const QMath::IVec2 start(4, 4);
    for (const Case& c : cases) {
        // Emptied for each case, so content found afterwards was lifted by this nudge.
        app().getMoveBuffer()->clear();
        app().setSelectionArea({cellAt(start.x, start.y, 1.0f)}, false);
        app().input().setCommandDown(c.command);
        app().input().setShiftDown(c.shift);
        active().nudge(c.dir);
        const std::vector<ZizIndex>& selection = app().getSelectedFavels();
        ASSERT_EQ(selection.size(), 1u);
        // Rows are counted downwards here, so the upward step is negated: {0, 1} looks one row up
        // from (4, 4). The current drawer works out the neighbour, as its grid decides which cell
        // that is.
        const QMath::IVec2 expected = app().getCurrentDrawer()->moveIndex(start, QMath::IVec2(c.step.x, -c.step.y));
        EXPECT_EQ(QMath::IVec2(selection[0].x, selection[0].y), expected) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(app().getMoveBuffer()->hasContent(), c.cells) << c.dir.x << "," << c.dir.y;
    }
    app().getMoveBuffer()->clear();
    app().input().setCommandDown(false);
    app().input().setShiftDown(false);
}

TEST_F(BrushSettingsTest, PanningKeepsTheCanvasUnderThePointer)
{
    app().setTool(FavelApp::PAN);
    moveTo(2, 2);
    const QMath::Vec3 grabbed = app().getRawLocalMousePos();
    press();
    moveTo(5, 6);
    // Read while the button is still down: the pointer has moved on the screen, but the canvas
    // followed, so the canvas position under it is nearly the same.
    const QMath::Vec3 now = app().getRawLocalMousePos();
    EXPECT_NEAR(now.x, grabbed.x, 0.07f);
    EXPECT_NEAR(now.y, grabbed.y, 0.07f);
    release();
    EXPECT_TRUE(active().hideTopLeftToolbar());
}

TEST_F(BrushSettingsTest, ZoomingInKeepsTheClickedPointWhereItIsOnTheScreen)
{
    // Target and current zoom start equal, so the click's step is the only change.
    app().setTargetZoom(25);
    app().getDocData().zoom = 25;
    moveTo(6, 2);
    const QMath::Vec3 clicked = app().getMousePos();
    const QMath::IVec2 before = app().localToScreen(clicked);
    app().setTool(FavelApp::ZOOM_IN);
    press();
    release();
    // The next of the standard zoom steps.
    EXPECT_FLOAT_EQ(app().getTargetZoom(), 32.0f);
    // The click sets only the target, so the current zoom is brought there by hand before the
    // point is measured again.
    app().getDocData().zoom = app().getTargetZoom();
    const QMath::IVec2 after = app().localToScreen(clicked);
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    EXPECT_EQ(active().getCursor(true), 19);
}

TEST_F(BrushSettingsTest, EscapeLeavesTheFastLayerSelectAndKeepsTheSelection)
{
    app().setSelectionArea({cellAt(1, 1, 1.0f), cellAt(2, 1, 1.0f)}, false);
    // Painting is chosen first so that there is a known tool to go back to.
    app().setTool(FavelApp::PAINT);
    app().setTool(FavelApp::FAST_LAYER_SELECT);
    app().keyboard(Qt::Key_Escape, true, false);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    EXPECT_EQ(app().getSelectedFavels().size(), 2u);
    // A click where no layer shows leaves the current layer and goes back too.
    app().setTool(FavelApp::FAST_LAYER_SELECT);
    moveTo(2, 2);
    // The press alone switches back, before the button is released.
    press();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    EXPECT_EQ(app().getCurrentLayer(), 0);
    release();
}

} // namespace
