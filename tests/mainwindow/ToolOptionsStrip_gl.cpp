// The tool options strip on the main form of a plain main window: which page each
// tool shows, what the tool buttons show, how the controls are wired, and what the
// controls write into the application, the document settings and the preferences.
#include "brush/BrushEditorWidget.h"
#include "brush/BrushTopWidget.h"
#include "foundation/Prefs.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolOptionsStrip.h"
#include "panels/PanelHost.h"
#include "panels/ToolGroupButton.h"
#include "support/GUIHookRecorder.h"
#include "support/SteppingClock.h"
#include "support/SmallDocument.h"
#include "ui_BrushEditorWidget.h"
#include "ui_BrushToolWidget.h"
#include "ui_ColorDropToolWidget.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_MainWindow.h"
#include "ui_ZoomToolWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The window's side of the strip: the menu dispatcher's and the opacity slot's senders.
class Dispatcher : public QObject {
    Q_OBJECT
public:
    // Senders in the order of their clicks, repeats included, so that comparing the whole list
    // shows a button that is missing, doubled or out of turn.
    std::vector<QObject*> clicked;
    std::vector<QObject*> opacity;
public slots:
    void menuItem() { clicked.push_back(sender()); }
    void alphaValueChanged(const int&) { opacity.push_back(sender()); }
};

// A key filter that records the boxes it sees keys for and lets every event through.
class KeyRecorder : public QObject {
public:
    // Keeps a reference to the caller's list. Filters made separately then fill one list, which
    // has to outlive them.
    explicit KeyRecorder(std::vector<QObject*>& seen) : mSeen(seen) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Key presses alone are recorded, so the release of a key does not count it twice.
        if (event->type() == QEvent::KeyPress)
            mSeen.push_back(watched);
        // False tells Qt to go on delivering the event, so the box still handles the key itself.
        return false;
    }

private:
    std::vector<QObject*>& mSeen;
};

// Sets up the strip with recorders in place of the window: the dispatcher notes senders, the
// callbacks fill the vectors, and the hook recorder notes the calls that reach the GUI. What the
// strip refers to is declared before it and is therefore destroyed after it.
class ToolOptionsStripTest : public SmallDocument {
protected:
    QMainWindow window;
    PanelHost panels{window};
    Ui_MainWindow ui;
    BrushEditorWidget brushPage{nullptr, FavelApp::instance(), {}};
    Dispatcher dispatcher;
    // The strip sees this very variable and not a copy. Tests raise it after set-up to change
    // controls as the window's refresh does, without the strip writing anything.
    bool refreshing = false;
    // One entry for each refresh the strip asks of the window, holding the flag it passed.
    std::vector<bool> reloads;
    std::vector<float> alphas;
    std::vector<QObject*> keysSeen;
    std::unique_ptr<ToolOptionsStrip> strip;
    std::unique_ptr<testsupport::GUIHookRecorder> hooks;

    // The two preferences are set before the strip is made, because its controls take their first
    // state from them. The hook recorder comes last, so calls made during set-up are not counted
    // by the tests.
    void SetUp() override
    {
        setUpWithTools();
        app().setWindowSize(256, 256);
        app().setTool(FavelApp::PAINT);
        Prefs::instance().PixelFreeTranformSampleMode = 2;
        Prefs::instance().LayerTransformAutoPan = false;
        setupMainForm(window, panels, ui);
        // The canvas paints through the window's GL set-up, which these tests do not make.
        ui.mGLWidget->hide();
        strip = std::make_unique<ToolOptionsStrip>(
            ui, app(), brushPage,
            ToolOptionsStrip::Window{dispatcher, refreshing, [this](bool full) { reloads.push_back(full); },
                                     [this](float alpha) { alphas.push_back(alpha); },
                                     [this] { return std::make_unique<KeyRecorder>(keysSeen); }});
        strip->setup();
        hooks = std::make_unique<testsupport::GUIHookRecorder>();
    }
    // The recorder goes first, so it is no longer listening while the base class tears down.
    void TearDown() override
    {
        hooks.reset();
        SmallDocument::TearDown();
    }

    // Does both halves of a tool change: the application gets the tool, then the strip is told to
    // show it, with false for a choice that is not temporary. Setting the application's tool alone
    // does not refresh the strip, as the count of reloads in the test of the tool buttons shows.
    void choose(int tool)
    {
        app().setTool(FavelApp::ClickMode(tool));
        strip->toolChanged(tool, false);
    }
    // Goes through the slots and lists each page that is not hidden once, although several slots
    // can share a page. It asks isHidden() because the window is never shown in these tests, and
    // isVisible() is false for a widget whose window is not shown.
    std::vector<QWidget*> visiblePages() const
    {
        std::vector<QWidget*> shown;
        for (int slot = 0; slot < ToolOptionsStrip::kSlots; ++slot)
            if (!strip->page(slot)->isHidden() &&
                std::find(shown.begin(), shown.end(), strip->page(slot)) == shown.end())
                shown.push_back(strip->page(slot));
        return shown;
    }
    // Counts the recorded calls that begin with "repaintCanvas"; rfind with position 0 can match
    // only at the start, so whatever follows the name does not matter.
    int redraws() const
    {
        return int(std::count_if(hooks->calls().begin(), hooks->calls().end(),
                                 [](const std::string& call) { return call.rfind("repaintCanvas", 0) == 0; }));
    }
    Ui_GradientToolWidget& gradient() const { return strip->gradientForm(); }
    Ui_ColorDropToolWidget& drop() const { return strip->colorDropForm(); }
    Ui_GridToolWidget& grid() const { return strip->gridForm(); }
    Ui_CropToolWidget& crop() const { return strip->cropForm(); }
    Ui_LayerTransformToolWidget& transform() const { return strip->layerTransformForm(); }
};

TEST_F(ToolOptionsStripTest, EachToolShowsItsPageAndRelatedToolsShareOne)
{
    QWidget* bar = &strip->brushBar();
    // A page is found as the parent of a control known to lie directly on it, so moving that
    // control into a nested box changes what the row expects.
    const std::vector<std::pair<std::vector<int>, QWidget*>> table = {
        {{FavelApp::PAINT, FavelApp::ERASE, FavelApp::LINE, FavelApp::SIMPLE_POLYGON, FavelApp::TWO_AXIS_POLYGON,
          FavelApp::SELECT},
         bar},
        {{FavelApp::FILL, FavelApp::MAGIC_WAND, FavelApp::GRADIENT, FavelApp::NOISE}, gradient().mTolBox->parentWidget()},
        {{FavelApp::COLOR_DROP}, drop().verticalWidget->parentWidget()},
        {{FavelApp::GRID_PAINT, FavelApp::GRID_ERASE}, grid().mAlphaBox->parentWidget()},
        {{FavelApp::ZOOM_IN, FavelApp::ZOOM_OUT}, strip->zoomForm().mInButton->parentWidget()},
        {{FavelApp::FRAMING}, crop().mFrameModeWidget->parentWidget()},
        {{FavelApp::FREE_TRANSFORM}, strip->freeTransformForm().mApplyButton->parentWidget()},
        {{FavelApp::LAYER_TRANSFORM}, transform().LeftSideStuff->parentWidget()},
    };
    // The Brush page shares the bar's pressure menu and hands the bar its presets menu.
    EXPECT_EQ(brushPage.form().mPressureMenu->menu(), strip->brushBar().pressureMenu());
    EXPECT_EQ(strip->brushBar().form().mBrushPresetsButton->menu(), brushPage.presetsMenu());
    // Takes the six pages that belong to one tool first and the shared ones at the end. Eight
    // shared pages, one for each row of the table, and six single ones make the fourteen.
    std::set<QWidget*> pages;
    for (const auto& [tools, page] : table)
        for (int slot : tools) {
            SCOPED_TRACE(slot);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(strip->page(slot), page);
            choose(slot);
            EXPECT_EQ(visiblePages(), std::vector<QWidget*>{page});
        }
    for (int slot : {FavelApp::PAN, FavelApp::MARQUEE_SELECT, FavelApp::LASSO_SELECT, FavelApp::POLYGON_SELECT,
                     FavelApp::INVERT_COLOR, FavelApp::FAST_LAYER_SELECT}) {
        SCOPED_TRACE(slot);
        QWidget* own = strip->page(slot);
        // These tools have no options, so their pages are there but empty.
        EXPECT_TRUE(own->findChildren<QWidget*>().isEmpty());
        // The second part of insert's result is false for a page already in the set, so two of
        // these tools sharing a page would fail here.
        EXPECT_TRUE(pages.insert(own).second);
        choose(slot);
        EXPECT_EQ(visiblePages(), std::vector<QWidget*>{own});
    }
    // Fourteen pages in all, and the replaced ones are gone from the tool spot.
    for (int slot = 0; slot < ToolOptionsStrip::kSlots; ++slot)
        pages.insert(strip->page(slot));
    EXPECT_EQ(pages.size(), 14u);
    // The layout is counted as well as the slots: a replaced page left behind in it would not show
    // in the set.
    EXPECT_EQ(ui.mToolSpot->layout()->count(), 14);
}

TEST_F(ToolOptionsStripTest, TheSharedFillPageShowsWhatEachOfItsToolsUses)
{
    // The flags tell which groups of controls stay on the shared page for a tool. The opacity flag
    // covers both the slider and its box.
    struct Case {
        int tool;
        bool gradientType, foreground, opacity;
    };
    const Case cases[] = {{FavelApp::FILL, false, false, true},
                          {FavelApp::MAGIC_WAND, false, false, false},
                          {FavelApp::GRADIENT, true, true, true},
                          {FavelApp::NOISE, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        choose(c.tool);
        // The page itself was just shown by choose(), so this asks about the control's own hidden
        // state, which holds even with the window closed.
        EXPECT_EQ(!gradient().mGradientTypeBox->isHidden(), c.gradientType);
        EXPECT_EQ(!gradient().mFGWidget->isHidden(), c.foreground);
        EXPECT_EQ(!gradient().mAlphaSlider->isHidden(), c.opacity);
        EXPECT_EQ(!gradient().mAlphaBox->isHidden(), c.opacity);
    }
}

TEST_F(ToolOptionsStripTest, AChosenToolChecksItsButtonAndATemporaryOneOnlyChangesThePage)
{
    // Tools that sit in a group name the group's button: Gradient checks the fill button, while
    // Select and Magic Wand both check the select button.
    const std::pair<int, QAbstractButton*> cases[] = {
        {FavelApp::PAINT, ui.mPaintButton},         {FavelApp::PAN, ui.mPanButton},
        {FavelApp::ERASE, ui.mEraseButton},         {FavelApp::LINE, ui.mLineButton},
        {FavelApp::GRID_PAINT, ui.mGridPaintButton}, {FavelApp::ZOOM_IN, ui.mZoomButton},
        {FavelApp::LAYER_TRANSFORM, ui.mLayerTransformButton}, {FavelApp::COLOR_DROP, ui.mColorDropButton},
        {FavelApp::SELECT, ui.mSelectButton},       {FavelApp::GRADIENT, ui.mFillButton},
        {FavelApp::MAGIC_WAND, ui.mSelectButton},   {FavelApp::FREE_TRANSFORM, ui.mFreeTransformButton}};
    for (const auto& [tool, button] : cases) {
        SCOPED_TRACE(tool);
        choose(tool);
        EXPECT_TRUE(button->isChecked());
        // Checked on each row, so the free transform button is seen to stay off for the eleven
        // other tools and to go on only for its own.
        EXPECT_EQ(ui.mFreeTransformButton->isChecked(), tool == FavelApp::FREE_TRANSFORM);
    }
    // The group remembers the last of its own tools. Magic Wand replaced Select, and the Free
    // Transform chosen after it is not in the group and leaves it alone.
    EXPECT_EQ(ui.mSelectButton->selectedTool(), FavelApp::MAGIC_WAND);

    choose(FavelApp::PAINT);
    // A temporary tool goes through its own setter, and the strip is told so by the true below.
    app().setTempTool(FavelApp::PAN);
    strip->toolChanged(FavelApp::PAN, true);
    EXPECT_EQ(visiblePages(), std::vector<QWidget*>{strip->page(FavelApp::PAN)});
    EXPECT_TRUE(ui.mPaintButton->isChecked());
    EXPECT_FALSE(ui.mPanButton->isChecked());
    // Each change ends in a refresh of the window's values and opacity controls.
    EXPECT_EQ(reloads.size(), std::size(cases) + 2);
    EXPECT_TRUE(std::none_of(reloads.begin(), reloads.end(), [](bool full) { return full; }));
    EXPECT_EQ(alphas.size(), reloads.size());
}

TEST_F(ToolOptionsStripTest, TheToolColumnChoosesToolsAndAZoomDoubleClickZoomsToTheFrame)
{
    // Time moves only when the test says so, which makes the difference between a double click and
    // two single clicks independent of how fast the test runs.
    testsupport::SteppingClock clock(10.0);
    const std::pair<QAbstractButton*, int> cases[] = {
        {ui.mEraseButton, FavelApp::ERASE},       {ui.mGridPaintButton, FavelApp::GRID_PAINT},
        {ui.mLineButton, FavelApp::LINE},         {ui.mFillButton, FavelApp::FILL},
        {ui.mSelectButton, FavelApp::MARQUEE_SELECT}, {ui.mColorDropButton, FavelApp::COLOR_DROP},
        {ui.mLayerTransformButton, FavelApp::LAYER_TRANSFORM}, {ui.mZoomButton, FavelApp::ZOOM_IN},
        {ui.mPanButton, FavelApp::PAN},           {ui.mPaintButton, FavelApp::PAINT}};
    for (const auto& [button, tool] : cases) {
        // The fixture leaves the tool column unconnected, so the test joins it to changeTool
        // itself. The button is captured as a new variable because C++17 does not let a lambda
        // capture a structured binding.
        QObject::connect(button, &QAbstractButton::clicked, [this, b = button] { strip->changeTool(b); });
        // A full second between clicks keeps two of them from being taken as a double click.
        clock.advance(1.0);
        button->click();
        EXPECT_EQ(app().getCurrentToolSlot(), tool) << qPrintable(button->objectName());
        EXPECT_TRUE(button->isChecked());
    }

    // The dispatcher here only records its sender and runs no command, so the choice of Zoom Out
    // that the next click on the zoom button brings back is kept by the strip itself.
    strip->zoomForm().mOutButton->click();
    clock.advance(1.0);
    ui.mZoomButton->click();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ZOOM_OUT);
    // Pan is made current so that there is a tool to go back to. The first zoom click chooses the
    // zoom tool, and the second, 0.3 seconds later, makes a double click, after which Pan is
    // current again.
    ui.mPanButton->click();
    clock.advance(1.0);
    ui.mZoomButton->click();
    clock.advance(0.3);
    ui.mZoomButton->click();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::PAN);
}

// Clicks half a second apart are two choices of the zoom tool; Swap exchanges the
// colours and keeps the tool; Free Transform without a selection is refused on the
// canvas and its button ends unchecked.
TEST_F(ToolOptionsStripTest, SlowZoomClicksSwapAndAFreeTransformWithoutSelection)
{
    testsupport::SteppingClock clock(10.0);
    // The buttons have different classes, and a braced list in a range-for needs one element type,
    // hence the casts to the common base.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui.mPanButton), static_cast<QAbstractButton*>(ui.mZoomButton),
                                    static_cast<QAbstractButton*>(ui.mSwapButton),
                                    static_cast<QAbstractButton*>(ui.mFreeTransformButton)})
        QObject::connect(button, &QAbstractButton::clicked, [this, button] { strip->changeTool(button); });
    ui.mPanButton->click();
    clock.advance(1.0);
    ui.mZoomButton->click();
    // Already past the limit for a double click, while the 0.3 seconds of the test above are
    // within it. Any new limit has to lie between the two.
    clock.advance(0.5);
    ui.mZoomButton->click();
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ZOOM_IN);
    EXPECT_TRUE(ui.mZoomButton->isChecked());

    // Copies taken before the swap, as references would follow the change and compare each colour
    // with itself.
    const QMath::Vec4 foreground = app().mForegroundColor, background = app().mBackgroundColor;
    ui.mSwapButton->click();
    EXPECT_EQ(app().mForegroundColor.x, background.x);
    EXPECT_EQ(app().mBackgroundColor.x, foreground.x);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ZOOM_IN);

    app().selectNone(false);
    // A click on a checkable button checks it, so finding it unchecked afterwards proves that the
    // strip took the check back. Without this line the button could never be checked and the test
    // would show nothing.
    ui.mFreeTransformButton->setCheckable(true);
    ui.mFreeTransformButton->click();
    EXPECT_FALSE(ui.mFreeTransformButton->isChecked());
    // A refused tool leaves the current one in place.
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::ZOOM_IN);
    EXPECT_EQ(app().mWarningText, "Please make a selection to use the Free Transform tool.");
}

TEST_F(ToolOptionsStripTest, TheToolGroupsHoldTheirToolsInOrder)
{
    const std::pair<ToolGroupButton*, std::vector<int>> groups[] = {
        {ui.mLineButton, {FavelApp::LINE, FavelApp::SIMPLE_POLYGON, FavelApp::TWO_AXIS_POLYGON}},
        {ui.mFillButton, {FavelApp::FILL, FavelApp::GRADIENT, FavelApp::NOISE}},
        {ui.mSelectButton,
         {FavelApp::MARQUEE_SELECT, FavelApp::MAGIC_WAND, FavelApp::SELECT, FavelApp::POLYGON_SELECT,
          FavelApp::LASSO_SELECT}}};
    for (const auto& [group, tools] : groups) {
        std::vector<int> held;
        // The tools are listed in the order the group holds them, because the comparison below is
        // about the order and not only the contents.
        for (const ToolInfo& info : group->mTools) {
            held.push_back(info.toolId);
            // Keeps the last part of the icon's path and looks for it in the source folder. The
            // state is appended to it, so an icon called "line" needs line_normal.png,
            // line_over.png and line_press.png.
            const QString icon = FAVELS_SOURCE_DIR "/Resources/ui/" + QFileInfo(QString::fromStdString(info.iconFile)).fileName();
            for (const char* state : {"_normal.png", "_over.png", "_press.png"})
                EXPECT_TRUE(QFileInfo(icon + state).isFile()) << info.iconFile << state;
        }
        EXPECT_EQ(held, tools) << qPrintable(group->objectName());
    }
}

TEST_F(ToolOptionsStripTest, TheTwoBlendingBoxesMirrorEachOther)
{
    QComboBox* bar = strip->brushBar().form().mBlendingBox;
    QComboBox* fill = gradient().mBlendingBox;
    // Settles the count first, as indexes 2 and 3 are used below.
    ASSERT_EQ(fill->count(), 4);
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_EQ(fill->itemText(i), bar->itemText(i));
    // Each box is changed once, so both directions are covered. The index of the entry is itself
    // the blend mode, which means reordering the entries would change what they do.
    fill->setCurrentIndex(2);
    EXPECT_EQ(bar->currentIndex(), 2);
    EXPECT_EQ(app().mPaintBlendMode, 2);
    bar->setCurrentIndex(3);
    EXPECT_EQ(fill->currentIndex(), 3);
    EXPECT_EQ(app().mPaintBlendMode, 3);
}

TEST_F(ToolOptionsStripTest, ButtonsReachTheDispatcherAndOpacityControlsTheOpacitySlot)
{
    const Ui_ZoomToolWidget& zoom = strip->zoomForm();
    const Ui_FreeTransformToolWidget& free = strip->freeTransformForm();
    // The buttons are clicked in this order, and the recorded senders have to match it entry by
    // entry.
    const std::vector<QAbstractButton*> dispatched = {
        ui.mSelectFavelsBox, ui.mSelectPixelsBox, gradient().mLinearButton, gradient().mShapeBurstButton,
        gradient().mFGBGButton, gradient().mFGTransparentButton, drop().mScreenPickButton, grid().mNormalButton,
        grid().mEraseButton, grid().mFillButton, grid().mFillEraseButton, zoom.mInButton, zoom.mOutButton,
        zoom.mZoomCanvasButton, zoom.mZoomFrameButton, zoom.mZoomPixelButton, crop().mUpdateFocusButton,
        crop().mCenterOnSelectionButton, crop().mClearFocusButton, transform().mAlignToGridButton,
        transform().mRecenterButton, transform().mResetLever, free.mResetLever, free.mApplyButton};
    for (QAbstractButton* button : dispatched)
        button->click();
    // The free transform form's selection buttons only show state.
    for (QAbstractButton* shown : {free.mSelectFavelsBox, free.mSelectPixelsBox, free.mFreeTransformButton}) {
        // QAbstractButton::click() does nothing on a disabled button, and the favels button starts
        // disabled, so without this the check would pass for the wrong reason.
        shown->setEnabled(true);
        shown->click();
    }
    // Compared after the three extra clicks, so a state button that reached the dispatcher would
    // make the list too long.
    EXPECT_EQ(dispatcher.clicked, std::vector<QObject*>(dispatched.begin(), dispatched.end()));
    EXPECT_EQ(drop().mScreenPickButton->property("AktAction").toString(), "ScreenPicker");

    // Each control gets its own value and has to report once. If a slider also moved its box, or
    // the other way round, extra senders would appear in the list.
    gradient().mAlphaSlider->setValue(40);
    gradient().mAlphaBox->setValue(30);
    grid().mAlphaSlider->setValue(20);
    grid().mAlphaBox->setValue(10);
    EXPECT_EQ(dispatcher.opacity, (std::vector<QObject*>{gradient().mAlphaSlider, gradient().mAlphaBox,
                                                         grid().mAlphaSlider, grid().mAlphaBox}));
}

TEST_F(ToolOptionsStripTest, LettersTypedIntoTheNumberBoxesGoThroughTheKeyRedirect)
{
    const std::vector<QObject*> redirected = {
        gradient().mAlphaBox,   gradient().mTolBox,    transform().itsmyxbox, transform().itsyourybox,
        transform().mScaleXBox, transform().mScaleYBox, transform().mAngleBox, grid().mAlphaBox,
        grid().mLineWidthSpinner, crop().mHeightBox,    crop().mWidthBox};
    // Takes in the window's other number boxes too, so a filter put on a box that should keep its
    // letters is found as well as one that is lacking.
    for (QAbstractSpinBox* box : window.findChildren<QAbstractSpinBox*>()) {
        // Sent straight to the box, so neither focus nor a visible window is needed.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
        QApplication::sendEvent(box, &key);
    }
    // Sets, because the order in which findChildren returns the boxes does not matter here.
    EXPECT_EQ(std::set<QObject*>(keysSeen.begin(), keysSeen.end()),
              std::set<QObject*>(redirected.begin(), redirected.end()));
    // The sets hide repeats; the plain count shows a box that has two filters.
    EXPECT_EQ(keysSeen.size(), redirected.size());
}

TEST_F(ToolOptionsStripTest, ToleranceIsStoredAsAFractionWithoutRedrawOrUndo)
{
    const int undo = app().getUndoCount();
    // The box works in percent and the application in fractions: 37 is stored as 0.37, and the 5
    // set on the slider below as 0.05.
    gradient().mTolBox->setValue(37);
    EXPECT_EQ(gradient().mTolerance->value(), 37);
    EXPECT_FLOAT_EQ(app().mFillTolerance, 0.37f);
    gradient().mTolerance->setValue(5);
    EXPECT_EQ(gradient().mTolBox->value(), 5);
    EXPECT_FLOAT_EQ(app().mFillTolerance, 0.05f);
    // Tolerance is a setting of the tool and not part of the document, so it adds no undo state.
    EXPECT_EQ(app().getUndoCount(), undo);
    EXPECT_EQ(redraws(), 0);
}

TEST_F(ToolOptionsStripTest, TheLineWidthSliderAndBoxFollowEachOtherOnce)
{
    // Three edits follow, and each has to change each control exactly once. A higher count would
    // mean that the two answer each other back.
    int boxChanges = 0, sliderChanges = 0;
    // Qt 5 has two valueChanged signals on a spin box, one of them with text, so the overload has
    // to be named.
    QObject::connect(grid().mLineWidthSpinner, qOverload<int>(&QSpinBox::valueChanged), [&] { ++boxChanges; });
    QObject::connect(grid().mLineWidthSlider, &QSlider::valueChanged, [&] { ++sliderChanges; });
    grid().mLineWidthSlider->setValue(40);
    EXPECT_EQ(grid().mLineWidthSpinner->value(), 40);
    EXPECT_EQ(app().mOutlineWidth, 40);
    grid().mLineWidthSpinner->setValue(12);
    EXPECT_EQ(grid().mLineWidthSlider->value(), 12);
    EXPECT_EQ(app().mOutlineWidth, 12);
    // The box limits 250 to its maximum of 100 before it reports, so the slider and the
    // application never see the larger number.
    grid().mLineWidthSpinner->setValue(250);
    EXPECT_EQ(grid().mLineWidthSlider->value(), 100);
    EXPECT_EQ(app().mOutlineWidth, 100);
    EXPECT_EQ(boxChanges, 3);
    EXPECT_EQ(sliderChanges, 3);
    // A flag left raised would make the strip ignore the user's next edits.
    EXPECT_FALSE(refreshing);
}

TEST_F(ToolOptionsStripTest, ScrollBarsAtTheirMaximumPanToTheLeftAndTopEnds)
{
    const QMath::Vec4 bounds = app().getScrollBounds();
    for (QScrollBar* bar : {ui.mScrollbarX, ui.mScrollbarY})
        bar->setRange(0, 200);
    // The value is passed as an argument; the bar itself is not moved and only supplies its range.
    strip->toolSliderChanged(ui.mScrollbarX, 200);
    strip->toolSliderChanged(ui.mScrollbarY, 200);
    EXPECT_FLOAT_EQ(app().view().panX(), bounds.x);
    EXPECT_FLOAT_EQ(app().view().panY(), bounds.w);
    strip->toolSliderChanged(ui.mScrollbarX, 100);
    // Halfway, 100 of 200, gives the mean of the two bounds. The scale runs backwards, as the
    // maximum gave bounds.x above.
    EXPECT_FLOAT_EQ(app().view().panX(), 0.5f * (bounds.x + bounds.z));
    // Moving one bar must not disturb the pan of the other.
    EXPECT_FLOAT_EQ(app().view().panY(), bounds.w);

    // A bar without a range leaves the pan alone.
    ui.mScrollbarY->setRange(0, 0);
    // A maximum of zero cannot serve as a divisor, so the pan has to keep its last value.
    strip->toolSliderChanged(ui.mScrollbarY, 0);
    EXPECT_FLOAT_EQ(app().view().panY(), bounds.w);
}

TEST_F(ToolOptionsStripTest, TheMaskOpacityAndSamplingMethodArePreferences)
{
    // The strip starts from the preferences written in SetUp, before it was made.
    EXPECT_EQ(strip->freeTransformForm().mSampleMethodBox->currentIndex(), 2);
    EXPECT_FALSE(transform().mAutoPanBox->isChecked());
    crop().mMaskOpacitySlider->setValue(50);
    strip->freeTransformForm().mSampleMethodBox->setCurrentIndex(1);
    transform().mAutoPanBox->setChecked(true);
    // Reads the preferences back, so the checks below see what was stored and not just what was
    // set in memory. The slider's 50 is kept as 0.5.
    Prefs::instance().read();
    EXPECT_FLOAT_EQ(Prefs::instance().FrameMaskOpacity, 0.5f);
    EXPECT_EQ(Prefs::instance().PixelFreeTranformSampleMode, 1);
    EXPECT_TRUE(Prefs::instance().LayerTransformAutoPan);
}

TEST_F(ToolOptionsStripTest, FixedRatioRefreshesTheStripAndKeepsAnUndoState)
{
    const int undo = app().getUndoCount();
    crop().mImageCropModeBox->setCurrentIndex(1);
    EXPECT_EQ(app().getDocData().exportCropMode, 1);
    // Exactly one refresh, and not a full one.
    EXPECT_EQ(reloads, std::vector<bool>{false});
    // The crop mode belongs to the document, so unlike the tolerance it can be undone and redraws
    // the canvas.
    EXPECT_GT(app().getUndoCount(), undo);
    EXPECT_GT(redraws(), 0);
}

TEST_F(ToolOptionsStripTest, TheRatioBoxesNeverHandOnAZeroRatio)
{
    EXPECT_EQ(crop().mWidthBox->value(), 1);
    EXPECT_EQ(crop().mHeightBox->value(), 1);
    crop().mWidthBox->setValue(16);
    EXPECT_FLOAT_EQ(app().getDocData().exportWidth, 16.0f);
    // An edit of one box hands on both sides of the ratio, and the untouched height counts as 1.
    EXPECT_FLOAT_EQ(app().getDocData().exportHeight, 1.0f);
    // The box turns 0 into its minimum of 1, so the document's height stays at 1 and a ratio never
    // gets a zero side.
    crop().mHeightBox->setValue(0);
    EXPECT_EQ(crop().mHeightBox->value(), 1);
    EXPECT_FLOAT_EQ(app().getDocData().exportHeight, 1.0f);
}

TEST_F(ToolOptionsStripTest, OneTransformBoxWritesAllFiveToTheCurrentFrame)
{
    // With the flag up, the first four boxes take their values without the strip passing them on.
    // Only the fifth edit, made with the flag down, writes, so finding all five values shows that
    // the handler reads every box and not just its sender.
    refreshing = true;
    transform().itsmyxbox->setValue(3.5);
    transform().itsyourybox->setValue(-2);
    transform().mAngleBox->setValue(45);
    transform().mScaleXBox->setValue(-1.5);
    refreshing = false;
    transform().mScaleYBox->setValue(2);
    const Layer::DynamicProps props = app().getCurrentLayerDynamicProperties();
    EXPECT_FLOAT_EQ(props.x, 3.5f);
    EXPECT_FLOAT_EQ(props.y, -2.0f);
    EXPECT_FLOAT_EQ(props.angle, 45.0f);
    EXPECT_FLOAT_EQ(props.scaleX, -1.5f);
    EXPECT_FLOAT_EQ(props.scaleY, 2.0f);
}

TEST_F(ToolOptionsStripTest, TheCheckBoxesSetTheFlagsOfTheToolInUse)
{
    // Starts the fill and the select flags from the same values, so that a write to the wrong pair
    // is seen.
    app().mFillContiguous = app().mSelectContiguous = true;
    app().mFillAllLayers = app().mSelectAllLayers = false;
    // Brings the boxes in line with the flags without a write; the edits after it are then real
    // changes, and Qt sends a signal only for those.
    refreshing = true;
    gradient().mContiguousBox->setChecked(true);
    gradient().mAllLayersBox->setChecked(false);
    refreshing = false;
    choose(FavelApp::MAGIC_WAND);
    gradient().mContiguousBox->setChecked(false);
    gradient().mAllLayersBox->setChecked(true);
    EXPECT_FALSE(app().mSelectContiguous);
    EXPECT_TRUE(app().mSelectAllLayers);
    // The wand's edits leave the fill flags as they were.
    EXPECT_TRUE(app().mFillContiguous);
    EXPECT_FALSE(app().mFillAllLayers);

    choose(FavelApp::FILL);
    // Only the reverse box changes, but its handler writes the other boxes too. They still show
    // the wand's choices, contiguous off and all layers on, because this fixture's refresh only
    // records, and so the fill flags now take those.
    gradient().mReverseBox->setChecked(true);
    EXPECT_FALSE(app().mFillContiguous);
    EXPECT_TRUE(app().mFillAllLayers);
    EXPECT_TRUE(app().mGradientReversed);
}

TEST_F(ToolOptionsStripTest, TheColourDropAlwaysSamplesAChannel)
{
    struct Case {
        // Pointers to members name the boxes without needing a form, so the cases can be fixed
        // before drop() is asked for the real ones. The order of the vector is the order of
        // unchecking.
        std::vector<QCheckBox* Ui_ColorDropToolWidget::*> unchecked;
        QCheckBox* Ui_ColorDropToolWidget::*rechecked;
    };
    // The last box unchecked decides which one steps in. When colour goes last, texture is
    // checked; when opacity goes last, colour is.
    const Case cases[] = {
        {{&Ui_ColorDropToolWidget::mSampleOpacityBox, &Ui_ColorDropToolWidget::mSampleColorBox},
         &Ui_ColorDropToolWidget::mSampleTextureBox},
        {{&Ui_ColorDropToolWidget::mSampleColorBox, &Ui_ColorDropToolWidget::mSampleOpacityBox},
         &Ui_ColorDropToolWidget::mSampleColorBox},
    };
    for (const Case& c : cases) {
        // Colour and opacity go on before texture goes off, so there is always a channel checked
        // on the way and the strip does not step in early.
        drop().mSampleColorBox->setChecked(true);
        drop().mSampleOpacityBox->setChecked(true);
        drop().mSampleTextureBox->setChecked(false);
        for (auto box : c.unchecked)
            (drop().*box)->setChecked(false);
        EXPECT_TRUE((drop().*c.rechecked)->isChecked());
        // The flags have to follow the box that was checked by the strip as well as those changed
        // by the test.
        EXPECT_EQ(app().mDropSampleColor, drop().mSampleColorBox->isChecked());
        EXPECT_EQ(app().mDropSampleOpacity, drop().mSampleOpacityBox->isChecked());
        EXPECT_EQ(app().mDropSampleTexture, drop().mSampleTextureBox->isChecked());
    }

    drop().mWYSIWYGBox->setChecked(true);
    EXPECT_TRUE(app().mDropFinalColor);
    // The final colour is not picked by channel, so the three boxes are out of use while this one
    // is checked.
    for (QCheckBox* channel : {drop().mSampleTextureBox, drop().mSampleColorBox, drop().mSampleOpacityBox})
        EXPECT_FALSE(channel->isEnabled());
    drop().mWYSIWYGBox->setChecked(false);
    EXPECT_FALSE(app().mDropFinalColor);
    for (QCheckBox* channel : {drop().mSampleTextureBox, drop().mSampleColorBox, drop().mSampleOpacityBox})
        EXPECT_TRUE(channel->isEnabled());
}

TEST_F(ToolOptionsStripTest, ReturningToThePreviousToolSurvivesTheCheckBoxes)
{
    // The box for this setting is hidden, so the user cannot change it here. The handlers of the
    // other boxes write several flags at once and must leave this one out.
    EXPECT_TRUE(drop().mSwitchBackBox->isHidden());
    app().mDropReturnToPrevious = true;
    drop().mSampleTextureBox->setChecked(true);
    gradient().mReverseBox->setChecked(true);
    EXPECT_TRUE(app().mDropReturnToPrevious);
}

TEST_F(ToolOptionsStripTest, NothingIsWrittenWhileTheWindowRefreshes)
{
    const float tolerance = app().mFillTolerance;
    const int width = app().mOutlineWidth;
    const bool reversed = app().mGradientReversed;
    const int undo = app().getUndoCount();
    const Layer::DynamicProps props = app().getCurrentLayerDynamicProperties();
    refreshing = true;
    gradient().mTolBox->setValue(61);
    grid().mLineWidthSlider->setValue(77);
    // The opposite of the present value, so that the box really changes and sends its signal.
    gradient().mReverseBox->setChecked(!reversed);
    crop().mImageCropModeBox->setCurrentIndex(1);
    crop().mWidthBox->setValue(9);
    transform().mAngleBox->setValue(30);
    refreshing = false;
    EXPECT_FLOAT_EQ(app().mFillTolerance, tolerance);
    EXPECT_EQ(app().mOutlineWidth, width);
    // The partner controls keep their starting values too: while the flag is up the strip does not
    // even carry a value from slider to box, and whoever refreshes has to set both.
    EXPECT_EQ(grid().mLineWidthSpinner->value(), 16);
    EXPECT_EQ(gradient().mTolerance->value(), 8);
    EXPECT_EQ(app().mGradientReversed, reversed);
    EXPECT_EQ(app().getDocData().exportCropMode, 0);
    EXPECT_EQ(app().getUndoCount(), undo);
    EXPECT_TRUE(app().getCurrentLayerDynamicProperties() == props);
    // A refresh asked for from within a refresh could go round in circles, so none may be
    // recorded.
    EXPECT_TRUE(reloads.empty());
}

} // namespace

#include "ToolOptionsStrip_gl.moc"
