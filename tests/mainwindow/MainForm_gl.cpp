// The main form built on a plain main window: its size limits, the tool column, the
// actions' table values and shortcuts.
#include "mainwindow/MainForm.h"
#include "panels/PanelHost.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Builds the main form on a bare QMainWindow and checks the result without any main window class
// behind it. Each test gets a fresh window, panel host and form; the window is declared first
// because the panel host takes it, and the constructor then hands all three to setupMainForm. The
// tests read widgets through ui, or look actions up by object name among the window's children.
// Shortcut tests attach counters with triggers, send keys with press and compare the counts.
struct MainFormTest : ::testing::Test {
    QMainWindow window;
    PanelHost panels{window};
    Ui_MainWindow ui;
    MainFormTest() { setupMainForm(window, panels, ui); }

    // How often the action has triggered since the call.
    std::shared_ptr<int> triggers(QAction* action)
    {
        // The lambda holds its own share of the counter, so the connection stays valid even if the
        // caller lets its pointer go before the action dies.
        auto count = std::make_shared<int>(0);
        QObject::connect(action, &QAction::triggered, [count] { ++*count; });
        return count;
    }
    std::vector<QAbstractButton*> toolColumn() const
    {
        // The buttons expected to exclude one another, eleven in all. The exclusivity test
        // compares just the pairs it finds here, so a tool missing from this list goes unchecked.
        return {ui.mPaintButton, ui.mGridPaintButton, ui.mLineButton, ui.mFillButton,
                ui.mEraseButton, ui.mSelectButton, ui.mColorDropButton, ui.mPanButton,
                ui.mZoomButton, ui.mLayerTransformButton, ui.mExportOptionsButton};
    }
    // A key press sent the way a recorded key is replayed: shortcuts are tried first.
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        // The canvas paints through the application, which these tests do not make.
        ui.mGLWidget->hide();
        // Qt matches a window shortcut only while its window is active, so the window is shown and
        // activated before the key is sent.
        window.show();
        QApplication::setActiveWindow(&window);
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // The event is delivered before sendEvent returns, so a test can read its counters right
        // after press.
        QApplication::sendEvent(ui.mTopArea, &event);
    }
};

TEST_F(MainFormTest, TheWindowKeepsItsMinimumSizeAndTheDockColumnItsMaximumWidth)
{
    // Read before any resize, this is the size the form itself sets. The resize to 300 x 200 is
    // then held at the minimum in both directions, giving 900 x 700.
    EXPECT_EQ(window.size(), QSize(1315, 1025));
    window.resize(300, 200);
    EXPECT_EQ(window.size(), QSize(900, 700));
    EXPECT_EQ(window.minimumSize(), QSize(900, 700));
    EXPECT_EQ(ui.tykscrollArea->maximumWidth(), 295);
    EXPECT_EQ(ui.mGLWidget->minimumSize(), QSize(512, 300));
    EXPECT_EQ(ui.mGLWidget->maximumSize(), QSize(4096, 4096));
}

TEST_F(MainFormTest, TheFormHandsItsDockAreasToThePanels)
{
    // These compare pointers: the panel host must hold the form's very widgets.
    EXPECT_EQ(panels.dockArea(), ui.mDockArea);
    EXPECT_EQ(panels.timelineArea(), ui.mTimelineArea);
    EXPECT_EQ(panels.dockScrollArea(), ui.tykscrollArea);
}

TEST_F(MainFormTest, ADockAreaMadeOutsideTheFormIsRefused)
{
    // The fixture's own form is already complete here, and that does not make a later area under
    // an unrelated parent acceptable.
    QWidget parent;
    EXPECT_THROW(FormDockArea area(&parent), std::logic_error);
}

TEST_F(MainFormTest, CheckingAToolUnchecksTheOthersButLeavesTheTopStripAlone)
{
    EXPECT_TRUE(ui.mPaintButton->isChecked());
    EXPECT_TRUE(ui.mSelectPixelsBox->isChecked());
    // After these clicks three strip buttons are checked and Free Transform is not, so the loop
    // would notice a tool click that clears a strip button as well as one that sets it. Pixels
    // staying checked after the click on Favels shows that these two do not exclude each other.
    ui.mGlowButton->click();
    ui.mSelectFavelsBox->click();
    for (QAbstractButton* tool : toolColumn()) {
        // The first round clicks the paint button, which is already checked. It has to stay
        // checked, where a lone checkable button would switch off.
        tool->click();
        for (QAbstractButton* other : toolColumn())
            EXPECT_EQ(other->isChecked(), other == tool) << qPrintable(tool->objectName()) << " clicked, "
                                                         << qPrintable(other->objectName());
        // The top strip's buttons keep their own states.
        EXPECT_TRUE(ui.mGlowButton->isChecked());
        EXPECT_TRUE(ui.mSelectFavelsBox->isChecked());
        EXPECT_TRUE(ui.mSelectPixelsBox->isChecked());
        EXPECT_FALSE(ui.mFreeTransformButton->isChecked());
    }
}

TEST_F(MainFormTest, ControlOneReachesTimelineOnceLayersIsHidden)
{
    const auto timeline = triggers(ui.actionShow_Timeline);
    const auto layers = triggers(ui.actionLayers);
    // Both visible, the key is ambiguous and reaches neither.
    press(Qt::Key_1, Qt::ControlModifier);
    // The counts only grow, so a sum of zero means that neither action triggered. Qt reports an
    // ambiguous shortcut by a different signal.
    EXPECT_EQ(*timeline + *layers, 0);

    // Qt disables the shortcut of an invisible action, which leaves a single match for the same
    // key.
    ui.actionLayers->setVisible(false);
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(*timeline, 1);
    EXPECT_EQ(*layers, 0);
    // Triggering a checkable action also toggles it, so a second trigger from the same press would
    // show here too.
    EXPECT_TRUE(ui.actionShow_Timeline->isChecked());
}

TEST_F(MainFormTest, AnActionInNoWidgetHasNoLiveShortcut)
{
    // Qt makes a shortcut live through the widgets an action was added to. Having the window as
    // parent is not enough.
    const auto close = triggers(ui.actionClose_Window);
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(*close, 0);
}

TEST_F(MainFormTest, TheFormMakesAllActionsWithTheMainWindowAsParent)
{
    // The group buttons add their own unnamed cycling actions to the window.
    const auto actions = window.findChildren<QAction*>(QRegularExpression("^action"), Qt::FindDirectChildrenOnly);
    std::set<QString> names;
    int named = 0;
    for (QAction* action : actions) {
        names.insert(action->objectName());
        // Counts the actions on which the property was set at all, whatever its value.
        named += action->property("AktAction").isValid() ? 1 : 0;
    }
    EXPECT_EQ(actions.size(), 155);
    // Equal names collapse in the set, so 155 here together with 155 actions means that no two
    // share an object name.
    EXPECT_EQ(names.size(), 155u);
    EXPECT_EQ(named, 51);
    EXPECT_EQ(names.count("actionMaker_Website"), 1u);
}

// One row of expected action values, found by object name. An empty shortcut stands for none, and
// a null aktAction for a property that is missing or empty.
struct ActionCase {
    const char* name;
    const char* text;
    const char* shortcut;
    const char* aktAction;
    int check; // 0 not checkable, 1 checkable, 2 checked
    Qt::ShortcutContext context;
};

TEST_F(MainFormTest, ActionsCarryTheirTextsShortcutsChecksAndActionNames)
{
    const ActionCase cases[] = {
        {"actionNoo", "New", "Ctrl+N", nullptr, 0, Qt::WindowShortcut},
        {"actionSave_Ass", "Save As...", "Ctrl+Shift+S", nullptr, 0, Qt::WindowShortcut},
        {"actionExport", "Export...", "Ctrl+E", "ExportImage", 0, Qt::WindowShortcut},
        {"actionAbout_Favels", "About Favels", "", nullptr, 0, Qt::WindowShortcut},
        {"actionPreferences", "Preferences...", "", nullptr, 0, Qt::WindowShortcut},
        {"actionClearRecents", "Clear", "", nullptr, 0, Qt::WindowShortcut},
        {"actionRedoo", "Redo", "Ctrl+Shift+Z", nullptr, 0, Qt::WindowShortcut},
        {"actionClear_Snap_Targets", "Clear Snap Targets", "", "clearSnapTargets", 0, Qt::WindowShortcut},
        {"actionInvert_Selection", "Invert Selection", "Ctrl+Shift+I", "InvertSelection", 0, Qt::WindowShortcut},
        {"actionZoom_In", "Zoom In", "Ctrl+=", "ZoomIn", 0, Qt::ApplicationShortcut},
        {"actionGrid", "Favel Grid", "Ctrl+G", "ToggleGrid", 2, Qt::ApplicationShortcut},
        {"actionPixel_Grid", "Pixel Grid", "", "TogglePixelGrid", 1, Qt::WindowShortcut},
        {"actionPixel_Brush_Editor", "Brush", "Ctrl+9", nullptr, 0, Qt::WindowShortcut},
        {"actionQuick_Select", "Quick Select", "W", "QuickSelectTool", 0, Qt::WindowShortcut},
        {"actionNormal_2", "Normal", "", nullptr, 2, Qt::WindowShortcut},
        {"actionReload_Shaders", "Reload Shaders", "Ctrl+Shift+R", nullptr, 0, Qt::WindowShortcut},
        {"actionAdd_Next_Key_Cel", "Add Next Key Cel", "+", nullptr, 0, Qt::WindowShortcut},
        {"actionNew_Frame", "Insert Frame", "=", "InsertFrame", 0, Qt::WindowShortcut},
        {"actionMaker_Website", "Ostrelin Website", "", nullptr, 0, Qt::WindowShortcut},
        {"actionExport_Render_Path", "Export Render Path", "Meta+Ctrl+P", nullptr, 0, Qt::WindowShortcut},
        {"actionBackground", "Background", "", nullptr, 2, Qt::WindowShortcut},
        {"actionAlt_Redo", "Redo", "Ctrl+Y", nullptr, 0, Qt::WindowShortcut},
        {"actionZoom_Pixel", "Zoom to Pixel", "R, R", "ZoomPixel", 0, Qt::WindowShortcut},
    };
    // A wrong value is reported and the loop goes on, but a missing action ends the test, since
    // the lines after it need the pointer.
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* action = window.findChild<QAction*>(c.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.text);
        // Both sides are compared as parsed sequences, so "R, R" means R pressed twice in a row,
        // not one key combination.
        EXPECT_EQ(action->shortcut(), QKeySequence(c.shortcut));
        EXPECT_EQ(action->property("AktAction").toString(), c.aktAction ? c.aktAction : "");
        // The two checks split the row's number: 0 gives false and false, 1 gives true and false,
        // 2 gives true and true.
        EXPECT_EQ(action->isCheckable(), c.check > 0);
        EXPECT_EQ(action->isChecked(), c.check == 2);
        EXPECT_EQ(action->shortcutContext(), c.context);
    }
    EXPECT_FALSE(ui.actionQuick_Select->autoRepeat());
    EXPECT_EQ(ui.actionZoom_Pixel->toolTip(), "Zooms to match export resolution");
}

// A menu's entries as text: object names, "-" for a separator.
QStringList entries(const QMenu* menu)
{
    QStringList list;
    for (QAction* action : menu->actions())
        list << (action->isSeparator() ? QString("-") : action->menu() ? action->menu()->objectName() : action->objectName());
    return list;
}

TEST_F(MainFormTest, TheMenuBarHoldsTheMenusInOrderWithTheirGroups)
{
    QStringList titles;
    for (QAction* action : ui.menuBar->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"File", "NotEdit", "Select", "View", "Layers", "Effects", "Animation",
                                   "Run Script", "Help"}));
    EXPECT_EQ(entries(ui.menuTyku),
              QStringList({"actionNoo", "actionOpen", "actionExample_Files", "menuOpen_Recent", "actionImport_Image", "-",
                           "actionSave", "actionSave_Ass", "actionSave_As_Template", "actionReveal_Backups_Folder", "-",
                           "actionExport", "actionExport_Animation", "actionExport_Again", "actionQuick_Export", "-",
                           "actionAbout_Favels", "actionPreferences", "actionConfigure_Keys",
                           "actionConfigure_Radial_Menu", "-", "actionQuit"}));
    EXPECT_EQ(entries(ui.menuShaders),
              QStringList({"actionLayerInfo", "-", "menuAdd_Post_Effect", "menuSet_Blend_Effect", "actionProperties", "-",
                           "actionImport_Shader", "actionDownload_More_Shaders", "-", "menuDeveloper"}));
    // In the bare form the recent files menu holds just its clearing action, and the script menu
    // is empty.
    EXPECT_EQ(entries(ui.menuOpen_Recent), QStringList({"actionClearRecents"}));
    EXPECT_TRUE(ui.menuRun_Script->actions().isEmpty());
    // This count includes separators, which are actions of the menu as well.
    EXPECT_EQ(ui.menuDiagnostics->actions().size(), 7);
}

} // namespace
