// The refresh of the window's controls from the model, over a table of model states:
// the tool buttons, the entries' texts and enabled states, the opacity controls, the
// scroll bars, the bound actions, the brush bar, the display mode's panel and the
// selection and framing options.
#include "animation/LocatorClipboard.h"
#include "animation/Timeline.h"
#include "brush/BrushTopWidget.h"
#include "brush/PixelBrush.h"
#include "color/ColorAdjustmentDialog.h"
#include "commands/Akt.h"
#include "commands/ActionWindow.h"
#include "document/Cel.h"
#include "document/Locator.h"
#include "geometry/FavelDrawer.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MenuBinding.h"
#include "mainwindow/ToolOptionsStrip.h"
#include "panels/ToolGroupButton.h"
#include "modes/FavelDrawerWidget.h"
#include "ui_BrushToolWidget.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_MainWindow.h"

#include "LiveWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Puts the application's model into a chosen state, refreshes the real main window and reads the
// outcome from its widgets. A few tests go the other way, changing a widget or calling a slot and
// reading the model; mRefreshing is the flag that keeps the two directions apart. The window, the
// application and PixelBrush's static fields are shared between tests, which is why many tests end
// by putting values back. Some table loops call SmallDocument's TearDown and SetUp themselves to
// get a fresh document for the next row.
class GUIRefreshTest : public LiveWindow {
protected:
    Ui_MainWindow& ui() { return window().form(); }
    // The refresh is complete when this returns, so the checks can follow directly without running
    // the event loop.
    void refresh() { window().reloadGUIValues(true); }

    // The four opacity controls: the grid tool's slider and box, the fill tools' box and slider.
    std::vector<int> opacities()
    {
        // Callers compare the result with four copies of one number, so the order does not matter
        // and a single control out of step fails the test.
        ToolOptionsStrip& strip = window().toolStrip();
        return {strip.gridForm().mAlphaSlider->value(), strip.gridForm().mAlphaBox->value(),
                strip.gradientForm().mAlphaBox->value(), strip.gradientForm().mAlphaSlider->value()};
    }

    // The form's action that the window bound to the action-system action.
    QAction* boundTo(Akt::Action akt)
    {
        // Searches the window's own binding table, so a test needs to know the Akt action but not
        // the form's name for it. Without a match the result is null, and callers assert on it
        // before use.
        for (const auto& [action, bound] : window().menus()->binding().bound())
            if (bound == akt)
                return action;
        return nullptr;
    }
};

TEST_F(GUIRefreshTest, AnImageCelTakesGridPaintBackToPaintUntilACellLayerIsCurrent)
{
    makeDocument(2, 1);
    // Layer 0 gets the image cel. Layer 1 is left without one and serves as the cell layer further
    // down.
    app().addCel(0, 0, Cel::ImageCel);
    app().setCel(0, 0);
    app().setTool(FavelApp::GRID_PAINT);
    ui().mGridPaintButton->setChecked(true);
    refresh();
    // The refresh does more than read the model: it also moves the tool from grid paint to paint
    // when the current cel cannot take grid paint.
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAINT);
    EXPECT_FALSE(ui().mGridPaintButton->isEnabled());

    app().setCel(1, 0);
    refresh();
    EXPECT_TRUE(ui().mGridPaintButton->isEnabled());
}

TEST_F(GUIRefreshTest, TheMergeEntryNamesWhatTheCurrentLayerMerges)
{
    struct Case {
        const char* name;
        // The layer made current; -1 stands for no layer.
        int current;
        Layer::LayerType type;
        const char* merge;
    };
    const Case cases[] = {
        {"no layer: the root stands in", -1, Layer::LayerPlain, "Flatten Document"},
        {"a group", 0, Layer::LayerGroup, "Merge Group"},
        {"a plain layer", 0, Layer::LayerPlain, "Merge Down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDocument(1, 1);
        // The type is written straight into the layer, with nothing else of a group set up. The
        // document is therefore thrown away after each row and not used again.
        app().getLayer(0)->mType = c.type;
        app().setCel(c.current, 0);
        refresh();
        EXPECT_EQ(ui().actionMerge_Current_Layer_Down->text().toStdString(), c.merge);
        // Ends the row's document and starts another. After the last row this still leaves a live
        // document for the fixture's own TearDown.
        SmallDocument::TearDown();
        SmallDocument::SetUp();
    }
}

TEST_F(GUIRefreshTest, CelEntriesNeedTheTimelineAndACelOnTheCurrentLayer)
{
    makeDocument(1, 2);
    app().getDocData().showTimeline = 1;
    // With -1 there is no current layer and so no cel, which alone has to disable the entries
    // below, as the timeline is showing.
    app().setCel(-1, 0);
    refresh();
    for (QAction* needsCel : {ui().actionInsert_Empty_Cel, ui().actionInsert_Key_Cel, ui().actionAdd_Next_Key_Cel,
                              ui().actionRemove_Cel_and_Shift, ui().actionMake_Key_Cel})
        EXPECT_FALSE(needsCel->isEnabled()) << needsCel->objectName().toStdString();
    // Adding frames needs the timeline but no cel, so this entry stays enabled where the others
    // are not.
    EXPECT_TRUE(ui().actionInsert_Multiple_Frames->isEnabled());
    EXPECT_EQ(ui().actionShow_Timeline->text().toStdString(), "Timeline");

    app().addCel(0, 0, Cel::FavelCel);
    app().setCel(0, 0);
    refresh();
    EXPECT_TRUE(ui().actionInsert_Key_Cel->isEnabled());
    EXPECT_TRUE(ui().actionMake_Empty_Cel->isEnabled());

    app().getDocData().showTimeline = 0;
    refresh();
    EXPECT_EQ(ui().actionShow_Timeline->text().toStdString(), "Layers");
}

TEST_F(GUIRefreshTest, TheUndoAndRedoEntriesNameTheirSteps)
{
    makeDocument(1, 2);
    refresh();
    // The entry is "Undo " followed by the step's name, so with no step the trailing space
    // remains.
    EXPECT_EQ(ui().actionUndoo->text().toStdString(), "Undo ");
    EXPECT_FALSE(ui().actionRedoo->isEnabled());
    EXPECT_FALSE(ui().actionAlt_Redo->isEnabled());

    // Going to another frame is an undo step of its own, which gives the test something to undo
    // without painting.
    app().setCel(0, 1);
    const std::string step = app().getUndoName();
    // An empty name would make the next comparison the same as the one for no step at all.
    ASSERT_FALSE(step.empty());
    refresh();
    EXPECT_EQ(ui().actionUndoo->text().toStdString(), "Undo " + step);

    app().undo(true);
    refresh();
    // Redo has two entries, and both have to become enabled together.
    EXPECT_TRUE(ui().actionRedoo->isEnabled());
    EXPECT_TRUE(ui().actionAlt_Redo->isEnabled());
    EXPECT_EQ(ui().actionRedoo->text().toStdString(), "Redo " + app().getRedoName());
}

TEST_F(GUIRefreshTest, TheOpacityControlsShowTheToolsOpacityRoundedHalfUp)
{
    struct Case {
        float alpha;
        int shown;
    };
    // 0.005 is half a percent and shows as 1, where cutting off would give 0. 0.994 is 99.4
    // percent and shows as 99, where rounding up would give 100.
    for (const Case& c : {Case{0.005f, 1}, Case{0.994f, 99}, Case{0.5f, 50}, Case{1.0f, 100}}) {
        SCOPED_TRACE(c.alpha);
        app().setAlpha(c.alpha);
        refresh();
        EXPECT_EQ(opacities(), std::vector<int>(4, c.shown));
    }
}

TEST_F(GUIRefreshTest, OneOpacityControlSetsTheToolsOpacityAndTheOthersFollow)
{
    // Starts all four controls at 100. A Qt slider signals only a changed value, so the 30 set
    // below has to differ from what is there.
    app().setAlpha(1.0f);
    refresh();
    // Setting the value signals just as dragging does. The slider sets the model to 0.3, and the
    // other three controls show 30 without a call to refresh().
    window().toolStrip().gradientForm().mAlphaSlider->setValue(30);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.3f);
    EXPECT_EQ(opacities(), std::vector<int>(4, 30));

    // What a control emits while the window pushes values is not the user's.
    window().mRefreshing = true;
    window().toolStrip().gridForm().mAlphaBox->setValue(70);
    window().mRefreshing = false;
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.3f);
}

TEST_F(GUIRefreshTest, AGridCheckBoxStateReachesTheModelOnlyOutsideARefresh)
{
    app().getDocData().gridDisabled = 0;
    window().mRefreshing = true;
    // The argument is a check box state, 0 for unchecked and 2 for checked, while the model stores
    // the opposite. Unchecked means gridDisabled = 1, but during a refresh the call must leave the
    // 0 in place.
    window().setOutlines(0);
    window().mRefreshing = false;
    EXPECT_EQ(app().getDocData().gridDisabled, 0);

    window().setOutlines(0);
    EXPECT_EQ(app().getDocData().gridDisabled, 1);
    refresh();
    EXPECT_FALSE(ui().mGridButton->isChecked());
    window().setOutlines(2);
    EXPECT_EQ(app().getDocData().gridDisabled, 0);
}

TEST_F(GUIRefreshTest, TheScrollBarsFollowThePanAndABarWithoutARangeIsLeftAlone)
{
    makeDocument(1, 1);
    QScrollBar* horizontal = ui().mScrollbarX;
    QScrollBar* vertical = ui().mScrollbarY;
    // A known range with a known end on each side, so that the extreme pan positions can be
    // checked as exact numbers.
    horizontal->setRange(0, 1000);
    vertical->setRange(0, 1000);
    const QMath::Vec4 bounds = app().getScrollBounds();
    // The pan is placed between x and z across, and between y and w down. With either pair equal
    // there would be no span to place it in.
    ASSERT_LT(bounds.x, bounds.z);
    ASSERT_LT(bounds.y, bounds.w);
    // The low edge in both directions. Since the horizontal bar runs the other way, the same edge
    // shows as 1000 there and as 0 on the vertical bar.
    app().getDocData().viewPanX = bounds.x;
    app().getDocData().viewPanY = bounds.y;
    window().updateScrollBars();
    // The horizontal bar runs against the pan.
    EXPECT_EQ(horizontal->value(), 1000);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_GT(horizontal->pageStep(), 0);

    // Both bars now have equal ends, leaving nothing to spread the pan over. The page step of 7
    // and the value 5, forced by the range, are easy to recognise if the update leaves them alone.
    horizontal->setRange(0, 0);
    vertical->setPageStep(7);
    vertical->setRange(5, 5);
    window().updateScrollBars();
    EXPECT_EQ(vertical->pageStep(), 7);
    EXPECT_EQ(vertical->value(), 5);
    EXPECT_EQ(horizontal->value(), 0);
    // The window is shared with other tests, so the bars get a usable range back.
    horizontal->setRange(0, 1000);
    vertical->setRange(0, 1000);
}

TEST_F(GUIRefreshTest, TheCurrentLayersBlendEntryAloneIsChecked)
{
    makeDocument(1, 1);
    // This is the live window's own menu. The entries added here are plain ones, matched with the
    // layer's blend mode by their text.
    QMenu& blends = *ui().menuSet_Blend_Effect;
    std::vector<QAction*> added;
    for (const char* name : {"Normal", "Multiply", "Screen"}) {
        added.push_back(blends.addAction(name));
        added.back()->setCheckable(true);
    }
    app().getLayer(0)->mStatic.blendMode = "Multiply";
    app().getLayer(0)->mStatic.name = "Shadows";
    refresh();
    for (QAction* action : added)
        EXPECT_EQ(action->isChecked(), action->text() == "Multiply") << action->text().toStdString();
    EXPECT_EQ(ui().actionLayerInfo->text().toStdString(), "Shadows");
    // Taken out of the menu and then deleted, so that no later test finds them in the shared
    // window.
    for (QAction* action : added)
        blends.removeAction(action);
    qDeleteAll(added);
}

TEST_F(GUIRefreshTest, BoundEntriesAreEnabledAndCheckedByTheActionSystem)
{
    makeDocument(1, 1);
    app().addCel(0, 0, Cel::FavelCel);
    app().setCel(0, 0);
    QAction* pixelGrid = boundTo(Akt::TogglePixelGrid);
    QAction* selectNone = boundTo(Akt::SelectNone);
    ASSERT_TRUE(pixelGrid && selectNone);
    ASSERT_TRUE(pixelGrid->isCheckable());
    // On first and then off, so the second round also shows that a refresh clears what the first
    // one had checked or enabled.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        app().getDocData().showPixelGrid = on ? 1 : 0;
        if (on)
            app().selectAll(true, false);
        else
            app().setSelectionArea({}, true);
        refresh();
        EXPECT_EQ(pixelGrid->isChecked(), on);
        // The menu entry and the button show the same model value and have to agree.
        EXPECT_EQ(ui().mPixelGridButton->isChecked(), on);
        EXPECT_EQ(selectNone->isEnabled(), on);
        // A canvas selection leaves Copy its own name.
        EXPECT_EQ(ui().actionCopy->text().toStdString(), "&Copy");
    }
}

TEST_F(GUIRefreshTest, AdjustColorsMakesItsDialogOnceAndAdjustAgainWaitsForAKeptAdjustment)
{
    makeDocument(1, 2);
    app().addCel(0, 0, Cel::FavelCel);
    app().setCel(0, 0);
    app().getDocData().showTimeline = 1;
    refresh();
    QAction* adjust = boundTo(Akt::AdjustColors);
    QAction* again = boundTo(Akt::ReapplyAdjustment);
    ASSERT_TRUE(adjust && again);
    EXPECT_TRUE(adjust->isEnabled());
    // The dialog may already exist, since the window keeps it from one test to the next. The check
    // that there is none yet can run only when this test is the first to need it.
    ColorAdjustmentDialog* dialog = window().colorAdjustmentDialog();
    if (!dialog) {
        EXPECT_FALSE(again->isEnabled()) << "no dialog yet";
        Akt::doAction(Akt::AdjustColors, 1.0f);
        dialog = window().colorAdjustmentDialog();
    }
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parentWidget(), &window());
    Akt::doAction(Akt::AdjustColors, 1.0f);
    EXPECT_EQ(window().colorAdjustmentDialog(), dialog) << "made once";
    EXPECT_TRUE(dialog->isVisible());

    // Counted bakes instead of the renderer's; the dialog outlives the test.
    auto bakes = std::make_shared<int>(0);
    const auto realBake = dialog->mBake;
    // Adds 1 for a final bake and 0 for a preview, so previews do not disturb the count. Accepting
    // the dialog brings it to 1 and Adjust Again to 2.
    dialog->mBake = [bakes](Cel*, ShaderProperties*, bool final) { *bakes += final ? 1 : 0; };
    dialog->accept();
    refresh();
    EXPECT_TRUE(again->isEnabled());
    Akt::doAction(Akt::ReapplyAdjustment, 1.0f);
    EXPECT_EQ(*bakes, 2) << "OK, then Adjust Again";
    app().setFrame(1);
    // An adjustment is still kept from the dialog, so only the missing cel can be what disables
    // Adjust Again here.
    app().removeCel(0);
    refresh();
    EXPECT_FALSE(again->isEnabled()) << "no cel to adjust";
    // Gives the dialog its real bake back, since it goes on living in the shared window.
    dialog->mBake = realBake;

    // None of these needs a cel, so each has to be bound and enabled even now that there is none.
    for (Akt::Action akt : {Akt::NewGroup, Akt::DeleteLayer, Akt::NewLayerFavel, Akt::DuplicateLayer,
                            Akt::InsertFrame, Akt::ExportImage, Akt::ImportSpritesheet}) {
        SCOPED_TRACE(Akt::nameForAction(akt));
        ASSERT_TRUE(boundTo(akt));
        EXPECT_TRUE(boundTo(akt)->isEnabled());
    }
}

TEST_F(GUIRefreshTest, TheLayerTransformPageShowsTheCurrentLayersTransformUnlessItIsLocked)
{
    makeDocument(1, 1);
    app().addCel(0, 0, Cel::FavelCel);
    app().setCel(0, 0);
    // Starts from the layer's present properties, so the fields not set below keep their values
    // when the whole set is written back.
    Layer::DynamicProps moved = app().getCurrentLayerDynamicProperties();
    moved.transformKey = true;
    moved.x = 3.5f;
    moved.y = -2.0f;
    moved.angle = 30.0f;
    moved.scaleX = 2.0f;
    moved.scaleY = 0.5f;
    ASSERT_TRUE(app().setDynamicLayerProperty(Layer::TransformRow, 0, 0, moved, true));
    app().setTool(FavelApp::LAYER_TRANSFORM);
    // Unlocked first, so that the page is filled. The locked round then disables the page, and the
    // values checked after the loop show that it still displays the transform.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        app().getLayer(0)->mStatic.locked = locked;
        refresh();
        EXPECT_EQ(window().toolStrip().page(FavelApp::LAYER_TRANSFORM)->isEnabled(), !locked);
    }
    Ui_LayerTransformToolWidget& form = window().toolStrip().layerTransformForm();
    // The numbers were chosen to be exact in a float, so they survive the way into the double
    // boxes and can be compared for equality.
    EXPECT_DOUBLE_EQ(form.itsmyxbox->value(), 3.5);
    EXPECT_DOUBLE_EQ(form.itsyourybox->value(), -2.0);
    EXPECT_DOUBLE_EQ(form.mAngleBox->value(), 30.0);
    EXPECT_DOUBLE_EQ(form.mScaleXBox->value(), 2.0);
    EXPECT_DOUBLE_EQ(form.mScaleYBox->value(), 0.5);
    app().getLayer(0)->mStatic.locked = false;
    app().setTool(FavelApp::PAINT);
}

TEST_F(GUIRefreshTest, TheFramingOptionsFollowTheSelectionAndTheFrame)
{
    struct Case {
        const char* name;
        bool selection;
        bool framed;
        const char* entry;
    };
    // The entry's text depends on the selection alone: without one it reads "Clear Frame", whether
    // or not there is a frame to clear.
    const Case cases[] = {
        {"neither", false, false, "Clear Frame"},
        {"a cell selection", true, false, "Frame Current Selection"},
        {"a frame", false, true, "Clear Frame"},
    };
    makeDocument(1, 1);
    app().addCel(0, 0, Cel::FavelCel);
    app().setCel(0, 0);
    Ui_CropToolWidget& crop = window().toolStrip().cropForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.selection)
            app().selectAll(true, false);
        else
            app().setSelectionArea({}, true);
        // A default FocusFrame means that no frame is set.
        app().getDocData().focusFrame = c.framed ? DocData::FocusFrame{1, 5, 1, 4} : DocData::FocusFrame{};
        refresh();
        EXPECT_EQ(ui().actionFocus_on_Selection->text().toStdString(), c.entry);
        // Two buttons follow the selection and the third follows the frame, so each row tests them
        // independently of the entry's text.
        EXPECT_EQ(crop.mUpdateFocusButton->isEnabled(), c.selection);
        EXPECT_EQ(crop.mCenterOnSelectionButton->isEnabled(), c.selection);
        EXPECT_EQ(crop.mClearFocusButton->isEnabled(), c.framed);
    }
    app().getDocData().focusFrame = DocData::FocusFrame{};
}

TEST_F(GUIRefreshTest, TheModeBrushBarGivesWayToAToolThatHidesItUnlessTheBarIsEmpty)
{
    FavelDrawerWidget* panel = app().getCurrentDrawer()->getUIWidget();
    ASSERT_TRUE(panel);
    QWidget* bar = panel->getBrushOptionsWidget();
    struct Case {
        const char* name;
        FavelApp::ClickMode tool;
        bool filled;
        bool shown;
    };
    // A tool such as pan hides the bar only when the bar has something in it; over an empty bar it
    // stays shown, as it does for paint.
    const Case cases[] = {
        {"paint over an empty bar", FavelApp::PAINT, false, true},
        {"pan over an empty bar", FavelApp::PAN, false, true},
        {"paint over a filled bar", FavelApp::PAINT, true, true},
        {"pan over a filled bar", FavelApp::PAN, true, false},
        {"zoom over a filled bar", FavelApp::ZOOM_IN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One child widget is enough to count as a filled bar. Its destruction at the end of the
        // round takes it out of the parent, so the bar is empty again for the next row.
        std::unique_ptr<QWidget> control(c.filled ? new QWidget(bar) : nullptr);
        app().setTool(c.tool);
        refresh();
        // isHidden reports the widget's own setting, while isVisible would also depend on the
        // window being on the screen.
        EXPECT_EQ(!ui().mModeBrushSpot->isHidden(), c.shown);
    }
    app().setTool(FavelApp::PAINT);
}

TEST_F(GUIRefreshTest, TheBrushBarIsRefreshedAndGetsEachNewIconOnceOnAnImageCel)
{
    BrushTopWidget& bar = window().toolStrip().brushBar();
    QLabel* icon = bar.form().mBrushPreviewIcon;
    // The key of the icon's pixmap changes with every hand-over; 0 for none.
    const auto iconKey = [icon] { return icon->pixmap() ? icon->pixmap()->cacheKey() : 0; };
    makeDocument(2, 1);
    app().addCel(0, 0, Cel::ImageCel);
    app().setCel(0, 0);
    PixelBrush::brushPreview = ImageData();
    refresh();
    // The baseline for an empty preview. The later keys are compared with it and with each other,
    // not with fixed values.
    const qint64 none = iconKey();

    // No icon: nothing to show, the bar refreshed all the same.
    app().mPaintBlendMode = 2;
    refresh();
    EXPECT_EQ(bar.form().mBlendingBox->currentIndex(), 2);
    EXPECT_EQ(iconKey(), none);

    // An icon: handed over once, and not again while its pixels stay.
    PixelBrush::brushPreview = ImageData::blank(4, 4);
    refresh();
    const qint64 first = iconKey();
    EXPECT_NE(first, none);
    EXPECT_EQ(icon->pixmap()->size(), QSize(4, 4));
    refresh();
    // The same pixels again: an equal key means that no new pixmap was handed to the label.
    EXPECT_EQ(iconKey(), first);

    // A new rendering has a new hash.
    PixelBrush::brushPreview.pixels[0] = 255;
    // The pixels were written directly, so the stored hash has to be cleared, or the refresh would
    // take the icon for the old one.
    PixelBrush::brushPreview.clearHash();
    refresh();
    const qint64 second = iconKey();
    EXPECT_NE(second, first);

    // A cell layer has no brush icon, but the bar is refreshed all the same.
    PixelBrush::brushPreview.pixels[0] = 7;
    PixelBrush::brushPreview.clearHash();
    // Layer 1 has no image cel. The icon's pixels have just changed as well, so an unchanged key
    // shows that the layer, not the hash, kept the new icon back.
    app().setCel(1, 0);
    app().mPaintBlendMode = 1;
    refresh();
    EXPECT_EQ(iconKey(), second);
    EXPECT_EQ(bar.form().mBlendingBox->currentIndex(), 1);
    // The blend mode and the static preview are shared, so both go back to their empty state.
    app().mPaintBlendMode = 0;
    PixelBrush::brushPreview = ImageData();
}

// A mode's settings panel that notes its refreshes and its paints, in order.
class NotingPanel : public FavelDrawerWidget {
public:
    void updateUI() override
    {
        // Noted before the base class runs, so a paint caused by the base class would still come
        // after "update" in the list.
        events.push_back("update");
        FavelDrawerWidget::updateUI();
    }
    std::vector<std::string> events;

protected:
    // Only notes the event and draws nothing.
    void paintEvent(QPaintEvent*) override { events.push_back("paint"); }
};

TEST_F(GUIRefreshTest, TheModesSettingsPanelIsRefreshedThenRepaintedAtOnce)
{
    FavelDrawer* mode = app().getCurrentDrawer();
    auto* panel = new NotingPanel();
    mode->setUI(panel);
    panel->resize(64, 64);
    panel->show();
    // A window paints once it is on the screen: wait for that first paint.
    QElapsedTimer clock;
    clock.start();
    // The time limit turns a panel that is not painted into a failed assertion instead of an
    // endless loop.
    while (panel->events.empty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
    ASSERT_FALSE(panel->events.empty());
    // Lets paints that are still queued arrive before the list is cleared, so that what it holds
    // afterwards comes from the refresh.
    QCoreApplication::processEvents();
    panel->events.clear();
    refresh();
    // No events are processed between the refresh and this check, so the paint has to happen
    // inside the refresh. A paint merely scheduled for later would be missing.
    EXPECT_EQ(panel->events, (std::vector<std::string>{"update", "paint"}));
    // Takes the noting panel out of the mode, which outlives this test.
    mode->setUI(DrawerPane::makePlain());
}

TEST_F(GUIRefreshTest, TheSelectionKindBoxesShowHowPixelSelectionsSelectOnImageCels)
{
    struct Case {
        const char* name;
        bool image;
        FavelApp::ClickMode tool;
        bool selectFavels;
        bool kindShown;
        bool favelsChecked;
    };
    // The first and last rows show a choice that differs from the stored one. A cell layer shows
    // cells although selectFavels is false, and the magic wand shows pixels although it is true.
    const Case cases[] = {
        {"a cell layer", false, FavelApp::SELECT, false, false, true},
        {"selecting cells", true, FavelApp::SELECT, true, true, true},
        {"selecting pixels", true, FavelApp::SELECT, false, true, false},
        {"painting pixels", true, FavelApp::PAINT, true, true, true},
        {"the magic wand, which selects pixels", true, FavelApp::MAGIC_WAND, true, false, false},
    };
    Ui_FreeTransformToolWidget& free = window().toolStrip().freeTransformForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDocument(1, 1);
        app().addCel(0, 0, c.image ? Cel::ImageCel : Cel::FavelCel);
        app().setCel(0, 0);
        app().setTool(c.tool);
        PixelBrush::selectFavels = c.selectFavels;
        // Checked beforehand, so that the refresh has something to clear: both boxes of this form
        // must end up unchecked.
        free.mSelectPixelsBox->setChecked(true);
        refresh();
        EXPECT_EQ(!ui().mSelectionTypeBox->isHidden(), c.kindShown);
        EXPECT_EQ(!free.mSelectionTypeBox->isHidden(), c.kindShown);
        // The sampling options depend on the image cel alone, so they stay shown for the magic
        // wand, where the choice of kind is hidden.
        EXPECT_EQ(!free.mSampleMethodBox->isHidden(), c.image);
        EXPECT_EQ(!free.mSampleModeLabel->isHidden(), c.image);
        EXPECT_EQ(ui().mSelectFavelsBox->isChecked(), c.favelsChecked);
        EXPECT_EQ(ui().mSelectPixelsBox->isChecked(), !c.favelsChecked);
        EXPECT_FALSE(free.mSelectPixelsBox->isChecked());
        EXPECT_FALSE(free.mSelectFavelsBox->isChecked());
        // Showing the choice does not make it.
        EXPECT_EQ(PixelBrush::selectFavels, c.selectFavels);
        SmallDocument::TearDown();
        SmallDocument::SetUp();
    }
    // A static field, so it would otherwise keep the last row's value.
    PixelBrush::selectFavels = false;
    app().setTool(FavelApp::PAINT);
}

TEST_F(GUIRefreshTest, TheFramingSizeShowsTheRatioInVectorModeAndThePixelsOtherwise)
{
    struct Case {
        const char* name;
        uint8_t vectorMode;
        uint8_t cropMode;
        const char* label;
        const char* colon;
    };
    const Case cases[] = {
        {"Vector Mode, fixed ratio", 1, 1, "Ratio:", ":"},
        {"Pixel Mode, free", 0, 0, "Pixel Size:", "X"},
        {"Pixel Mode, fixed ratio", 0, 1, "Pixel Size:", "X"},
    };
    makeDocument(1, 1);
    Ui_CropToolWidget& crop = window().toolStrip().cropForm();
    // The slider shows whole percents, so 37.7 is cut to 37. If the slider's signal came back as a
    // value, the preference would become 0.37, which the check below would notice.
    Prefs::instance().FrameMaskOpacity = 0.377f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocData& doc = app().getDocData();
        doc.vectorMode = c.vectorMode;
        doc.exportCropMode = c.cropMode;
        // Fractions that the whole-number boxes cannot hold: 16.7 shows as 16 and 9.2 as 9. A box
        // writing its value back would change the document visibly.
        doc.exportWidth = 16.7f;
        doc.exportHeight = 9.2f;
        const QMath::IVec2 pixels = app().getExportPixelSize(true, false);
        // Keeps the two cases apart: a pixel width of 16 could not be told from the ratio's 16.
        ASSERT_GT(pixels.x, 16);
        const DocData before = doc;
        const std::string undo = app().getUndoName();
        refresh();
        const QMath::IVec2 shown = c.vectorMode ? QMath::IVec2(16, 9) : pixels;
        EXPECT_EQ(crop.mWidthBox->value(), shown.x);
        EXPECT_EQ(crop.mHeightBox->value(), shown.y);
        EXPECT_EQ(crop.mRatioLabel->text().toStdString(), c.label);
        EXPECT_EQ(crop.mColon->text().toStdString(), c.colon);
        EXPECT_EQ(!crop.mCroptionsBox->isHidden(), c.cropMode != 0);
        EXPECT_EQ(crop.mImageCropModeBox->currentIndex(), c.cropMode);
        EXPECT_EQ(crop.mMaskOpacitySlider->value(), 37);
        // What the boxes emit meanwhile reaches neither the document nor the preferences.
        EXPECT_TRUE(app().getDocData() == before);
        EXPECT_FLOAT_EQ(app().getDocData().exportWidth, 16.7f);
        EXPECT_FLOAT_EQ(app().getDocData().exportHeight, 9.2f);
        EXPECT_FLOAT_EQ(Prefs::instance().FrameMaskOpacity, 0.377f);
        // Filling in the boxes must not add an undo step either.
        EXPECT_EQ(app().getUndoName(), undo);
    }
}

TEST_F(GUIRefreshTest, WithoutACanvasSelectionCopyTakesTheTimelinesNameAndSelection)
{
    makeDocument(2, 1);
    app().setCel(1, 0); // the tree's selection follows the current layer
    refresh();
    ZwLayerTree& tree = *window().getTimeline()->getLayerTable();
    // Copy takes its name from the layer tree only while the tree has the focus, and a widget gets
    // the focus only in an active window. Hence showing and activating come first.
    window().show();
    QApplication::setActiveWindow(&window());
    tree.setFocus();
    ASSERT_TRUE(tree.hasFocus());
    tree.setSelectionFromLocatorString(Locator(Locator::LayerRowKind, 1, -1, -1).toString());
    refresh();
    EXPECT_EQ(ui().actionCopy->text().toStdString(), "Copy Layer");
    // Cleared before the trigger, so that a value still false afterwards means that the canvas was
    // not asked to copy.
    app().mCopyRequested = false;
    ui().actionCopy->trigger();
    EXPECT_FALSE(app().mCopyRequested);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(LocatorClipboard::kMimeType));
    EXPECT_EQ(data->data(LocatorClipboard::kMimeType).toStdString(), Locator(Locator::LayerRowKind, 1, -1, -1).toString());

    // One selected pixel is enough for the canvas to take Copy over, although the tree still has
    // its own selection.
    PixelBrush::pixelSelection = {{0, 0, 1.0f}};
    refresh();
    EXPECT_EQ(ui().actionCopy->text().toStdString(), "&Copy");
    ui().actionCopy->trigger();
    EXPECT_TRUE(app().mCopyRequested) << "a canvas selection is copied first";
    // The selection is static and the window shared, so both are put back for the tests that
    // follow.
    PixelBrush::pixelSelection.clear();
    app().mCopyRequested = false;
    window().hide();
}

} // namespace

// A group's cycle key picks the tool its button shows while another tool is current,
// and the next tool of the group while the group holds the current one.
TEST_F(GUIRefreshTest, AGroupsCycleKeyPicksItsShownToolThenStepsThroughTheGroup)
{
    makeDocument(1, 2);
    app().setTool(FavelApp::PAINT);
    refresh();
    ToolGroupButton& fill = *ui().mFillButton;
    // With a single tool the next one would be the same tool, and the step could not be seen.
    ASSERT_GE(fill.mTools.size(), 2u);
    const int shown = fill.selectedTool();
    EXPECT_EQ(Akt::window().groupTool(0), shown);
    EXPECT_FALSE(fill.isChecked());
    Akt::doAction(Akt::CycleFillTool, 1.0f);
    // The first press picks the tool on show and does not step past it, because the group did not
    // hold the current tool.
    EXPECT_EQ(app().getSelectedTool(), shown);
    // The button learns of the new tool through the refresh. Its checked state and its index have
    // to be up to date before the next tool is worked out.
    refresh();
    ASSERT_TRUE(fill.isChecked());
    // Wraps round at the end: in a group of three with index 2, (2 + 1) % 3 gives 0, the first
    // tool.
    const size_t next = size_t(fill.selectedToolIndex() + 1) % fill.mTools.size();
    Akt::doAction(Akt::CycleFillTool, 1.0f);
    EXPECT_EQ(app().getSelectedTool(), fill.mTools[next].toolId);
    refresh();
    EXPECT_EQ(Akt::window().groupTool(0), fill.mTools[next].toolId) << "the button shows the tool it picked";
    // The other groups are not moved by it.
    EXPECT_FALSE(ui().mSelectButton->isChecked());
    EXPECT_FALSE(ui().mLineButton->isChecked());
}
