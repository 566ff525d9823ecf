// Running actions on a 3-layer, 5-frame document: what they change, double taps,
// the end of held actions, and what menus ask of them.
#include "ActionFixture.h"
#include "foundation/Prefs.h"
#include "support/ModalAnswerer.h"

#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using namespace Akt;
using QMath::Vec4;

class RunActions : public ActionFixture {
protected:
    void SetUp() override
    {
        ActionFixture::SetUp();
        makeDocument(3, 5);
        app().getDocData().showTimeline = 1;
    }

    // Key cels of layer 0 at frames 0 and 2: frame 1 holds the first.
    static void twoKeys()
    {
        app().setUndoSuspended(true);
        app().justAddCel(0, 0, Cel::FavelCel);
        app().justAddCel(0, 2, Cel::FavelCel);
        app().setUndoSuspended(false);
        app().rebuildFramesAndLayers();
    }
};

TEST_F(RunActions, FramesWrapAtBothEnds)
{
    struct Case {
        Action a;
        int from, to;
    };
    const Case cases[] = {{PrevFrame, 0, 4}, {NextFrame, 4, 0}, {NextFrame, 1, 2}, {FirstFrame, 3, 0}, {LastFrame, 1, 4}};
    for (const Case& c : cases) {
        app().setFrame(c.from);
        EXPECT_TRUE(doAction(c.a, 1.0f));
        EXPECT_EQ(app().getCurrentFrame(), c.to) << nameForAction(c.a) << " from " << c.from;
    }
}

TEST_F(RunActions, DragsAddTheirAmountAndClamp)
{
    app().setBrushSize(2);
    EXPECT_TRUE(doAction(BrushSizeDrag, -3.7f));
    EXPECT_EQ(app().getBrushSize(), 1);
    app().setAlpha(0.8f);
    EXPECT_TRUE(doAction(BrushOpacityDrag, 50.0f));
    EXPECT_FLOAT_EQ(app().getAlpha(), 1.0f);
    EXPECT_TRUE(doAction(LayerOpacityDrag, -30.0f));
    EXPECT_NEAR(app().getLayerDynamicPropertiesAtFrame(0, 0).opacity, 0.7f, 1e-5f);
}

TEST_F(RunActions, BlackAndWhiteBlendsByTheAmount)
{
    struct Case {
        float amount;
        Vec4 fg, bg;
    };
    const Vec4 fg(1.0f, 0.0f, 0.2f, 1.0f), bg(0.4f, 0.6f, 0.0f, 1.0f);
    const Case cases[] = {{1.0f, Vec4(1, 1, 1, 1), Vec4(0, 0, 0, 1)}, {0.0f, fg, bg},
                          {0.5f, Vec4(1.0f, 0.5f, 0.6f, 1.0f), Vec4(0.2f, 0.3f, 0.0f, 1.0f)}};
    for (const Case& c : cases) {
        app().mForegroundColor = fg;
        app().mBackgroundColor = bg;
        EXPECT_TRUE(doAction(SetBW, c.amount));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(app().mForegroundColor[i], c.fg[i], 1e-5f) << c.amount;
            EXPECT_NEAR(app().mBackgroundColor[i], c.bg[i], 1e-5f) << c.amount;
        }
    }
}

TEST_F(RunActions, SmartExportChoosesByTheFrameCount)
{
    EXPECT_TRUE(doAction(Export, 1.0f));
    EXPECT_TRUE(doAction(ExportAgain, 1.0f));
    app().setNumAnimationFrames(1);
    EXPECT_TRUE(doAction(Export, 1.0f));
    EXPECT_TRUE(doAction(ExportAgain, 1.0f));
    EXPECT_EQ(mWindow.calls, (std::vector<std::string>{"exportAnimation", "exportAnimation again", "exportAs",
                                                        "exportAs again"}));
}

TEST_F(RunActions, DeletingOnAHeldFrameRemovesTheHoldAndOnAKeyTheCel)
{
    twoKeys();
    ASSERT_EQ(layerRow(0), "0 0 1 1 1");
    app().setFrame(1);
    EXPECT_TRUE(doAction(DeleteCel, 1.0f));
    EXPECT_EQ(layerRow(0), "0 1 1 1 1");
    app().setFrame(0);
    EXPECT_TRUE(doAction(DeleteCel, 1.0f));
    EXPECT_EQ(app().getCelCount(), 1);
}

TEST_F(RunActions, AnAdjustmentLayerWhoseDialogIsCancelledIsTakenAway)
{
    const int layers = app().getLayerCount();
    EXPECT_TRUE(doAction(NewLayerAdjustment, 1.0f));
    EXPECT_EQ(app().getLayerCount(), layers);
    mWindow.layerDialogAccepts = true;
    EXPECT_TRUE(doAction(NewLayerAdjustment, 1.0f));
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    EXPECT_EQ(mWindow.calls, (std::vector<std::string>{"layerProperties", "layerProperties"}));
}

TEST_F(RunActions, DoubleTapsAndTheEndOfHolds)
{
    app().setAlpha(0.2f);
    EXPECT_TRUE(doubleTapAction(BrushOpacityDrag));
    EXPECT_FLOAT_EQ(app().getAlpha(), 1.0f);
    app().setFrame(1);
    EXPECT_TRUE(doubleTapAction(NextFrame));
    EXPECT_EQ(app().getCurrentFrame(), 2);

    EXPECT_TRUE(doAction(OncePan, 1.0f));
    EXPECT_TRUE(app().mQuickPan);
    // Not held, so only a forced release ends it.
    EXPECT_TRUE(releaseAction(OncePan, false));
    EXPECT_TRUE(app().mQuickPan);
    EXPECT_FALSE(releaseAction(OncePan, true));
    EXPECT_FALSE(app().mQuickPan);
    EXPECT_FALSE(releaseAction(Action(kActionCount), true));
}

TEST_F(RunActions, UnavailableActionsAndTheGroupPlaceholdersRunNothing)
{
    const Action refused[] = {None,       ColorSwatch, FillTool,  ShapeTool,       SelectionTool,
                              ExpandSelection, SelectBorder, MergeLayer, ZoomPixel, ClearFocusFrame,
                              Action(-1), Action(kActionCount), Action(1000)};
    app().setTool(FavelApp::PAN);
    for (Action a : refused)
        EXPECT_FALSE(doAction(a, 1.0f)) << nameForAction(a);
    EXPECT_TRUE(mWindow.calls.empty());
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAN);
}

TEST_F(RunActions, ZoomCanvasShowsTheWholeCanvasAndZoomFrameTheExportArea)
{
    app().setWindowSize(64, 64);
    doAction(ZoomAll, 1.0f);
    const float whole = app().getTargetZoom();
    app().getDocData().focusFrame = {0, 2, 0, 2};
    doAction(ZoomAll, 1.0f);
    EXPECT_FLOAT_EQ(app().getTargetZoom(), whole);
    doAction(ZoomFrame, 1.0f);
    EXPECT_GT(app().getTargetZoom(), whole);
}

TEST_F(RunActions, TheBorderDialogAsksWidthAndSideInFavelsOnACellLayer)
{
    app().setSelectionArea({ZizIndex(9), ZizIndex(10)}, false);
    ASSERT_TRUE(actionIsAvailable(SelectBorder));
    testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
    QString units;
    bool inside = false;
    answerer.setInspector([&](QDialog& dialog) {
        units = dialog.findChild<QLabel*>("mUnitsLabel")->text();
        inside = dialog.findChild<QRadioButton*>("mInsideRadio")->isChecked();
        EXPECT_EQ(dialog.findChild<QSpinBox*>("mWidthBox")->minimum(), 1);
        EXPECT_NE(dialog.findChild<QRadioButton*>("mOutsideRadio"), nullptr);
    });
    EXPECT_TRUE(doAction(SelectBorder, 1.0f));
    EXPECT_EQ(answerer.dialogsSeen(), 1);
    EXPECT_EQ(units, "Favels");
    EXPECT_TRUE(inside);
    EXPECT_EQ(app().getSelectedFavels().size(), 2u);
    app().setSelectionArea({}, false);
}

TEST_F(RunActions, FreeTransformWithoutASelectionStaysOnTheTool)
{
    app().setTool(FavelApp::PAINT);
    EXPECT_TRUE(doAction(FreeTransform, 1.0f));
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
}

TEST_F(RunActions, AvailabilityFollowsTheDocument)
{
    struct Case {
        const char* what;
        std::function<void()> setup;
        Action a;
        bool available;
    };
    const Case cases[] = {
        {"timeline mode", [] {}, DeleteFrame, true},
        {"no timeline", [] { app().getDocData().showTimeline = 0; }, DeleteFrame, false},
        {"no timeline", [] { app().getDocData().showTimeline = 0; }, ImportSpritesheet, false},
        {"a plain layer", [] {}, InsertKeyCel, true},
        {"the root", [] { app().setLayer(-1); }, DuplicateLayer, false},
        {"a plain layer", [] {}, DuplicateLayer, true},
        {"a plain layer", [] {}, NewLayerMask, true},
        {"no cel here", [] {}, AdjustColors, false},
        {"a cel here", [] { twoKeys(); }, AdjustColors, true},
        {"no pixel scale", [] {}, ZoomPixelTemp, false},
        {"a pixel scale", [] { app().getDocData().pixelScale = 2; }, ZoomPixelTemp, true},
        {"a focus frame", [] { app().getDocData().focusFrame = {0, 4, 0, 4}; }, ClearFocusFrame, true},
        {"no selection", [] {}, SelectNone, false},
        {"no selection", [] {}, FocusFrameSelection, false},
        {"a cell layer", [] {}, Akt::Outline, true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        EXPECT_EQ(actionIsAvailable(c.a), c.available) << nameForAction(c.a) << " with " << c.what;
        TearDown();
    }
}

TEST_F(RunActions, CheckedStatesAndLiveNames)
{
    app().getDocData().gridDisabled = 1;
    app().getLayer(0)->mStatic.onionSkin = true;
    app().getLayer(0)->mStatic.name = "Sky";
    app().setFrame(2);
    app().setBrushSize(7);
    app().setAlpha(0.25f);
    Prefs::instance().ShowSnapTargets = true;
    struct Checked {
        Action a;
        bool checked;
    };
    const Checked checked[] = {{ToggleGrid, false}, {TogglePixelGrid, false}, {ToggleGlow, true},
                               {ToggleAnimationMode, true}, {ToggleOnion, true}, {ToggleSnapTargets, true},
                               {Akt::Brush, false}};
    for (const Checked& c : checked)
        EXPECT_EQ(actionIsChecked(c.a), c.checked) << nameForAction(c.a);
    struct Live {
        Action a;
        const char* name;
    };
    const Live live[] = {{RevColorPicker, ""},
                         {BrushSizeDrag, "Brush Size (7)"},
                         {BrushOpacityDrag, "Brush Opacity (25)"},
                         {ToggleSnapTargets, "Hide Snap Targets"},
                         {Export, "Export Animation"},
                         {ToggleAnimationMode, "Layers"},
                         {TabBrush, "Brush Editor"},
                         {NextFrame, "Next Frame (3)"},
                         {ToggleOnion, "Disable Onion"},
                         {PrevLayer, "Previous Layer (Sky)"},
                         {ConvertLayer, "Rasterize Layer"},
                         {LayerGlowDrag, "Layer Glow (100)"},
                         {Undo, "Undo"}};
    for (const Live& l : live)
        EXPECT_EQ(liveNameForAction(l.a), l.name) << nameForAction(l.a);
    EXPECT_FLOAT_EQ(getDragPercent(BrushOpacityDrag), 0.25f);
    EXPECT_FLOAT_EQ(getDragPercent(ZoomDrag), -1.0f);
    EXPECT_FLOAT_EQ(getDragPercent(Undo), 0.0f);
}

TEST_F(RunActions, ToolActionsSelectTheirSlotAndReportItActive)
{
    for (int t = 0; t < FavelApp::NUM_CLICK_MODES; ++t) {
        const Action a = getActionForTool(t);
        if (a == None || a == FreeTransform || a == Akt::Outline || a == ZoomTool)
            continue;
        EXPECT_TRUE(doAction(a, 1.0f)) << nameForAction(a);
        EXPECT_EQ(app().getCurrentToolSlot(), t) << nameForAction(a);
        EXPECT_TRUE(actionIsActiveTool(a)) << nameForAction(a);
    }
    doAction(OnceHalfDropper, 1.0f);
    EXPECT_TRUE(actionIsActiveTool(OnceHalfDropper));
    EXPECT_FALSE(actionIsActiveTool(ColorDropper));
}

} // namespace
