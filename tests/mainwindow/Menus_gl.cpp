// The menus on the real main form, offscreen: Open Recent, the binding of menu
// actions to the action system, the dispatcher, the generated effect menus, the menu
// commands and the export progress. A recorder stands in for the window.
#include "brush/PixelBrush.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "mainwindow/EffectMenus.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/MenuHost.h"
#include "panels/PanelHost.h"
#include "render/RenderPipeline.h"
#include "support/DesktopCatcher.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the menus against a host that notes what it is asked to do and answers from preset flags.
// MenusTest builds the form, then the MainMenus on it, and connects the actions it is handed so
// that a trigger ends in menuItem; dispatch takes the same way for senders with no connection.
// What a command did is read from the host's calls, the actions named in the log, the application
// object, or the catchers for dialogs and opened addresses. The flags are set before the trigger,
// because they are consulted while it runs. Preferences, shortcuts and the document outlive a
// test, so the fixture resets them.
class HostRecorder : public MenuHost {
public:
    std::vector<std::string> calls;
    // False plays a cancelled properties dialog, true an accepted one.
    bool propertiesAccepted = false;
    // False plays a user who breaks off at the question about unsaved changes.
    bool saveAnswer = true;
    // What exportImage returns; while it is false, a command that builds on the export must leave
    // the document as it is.
    bool exportStarts = false;
    // Whether the timeline claims a copy or paste; when it does not, the command falls through to
    // the canvas.
    bool timelineTakes = false;
    // Plays a window that sits in a nested event loop, during which the dispatcher must run
    // nothing.
    bool waiting = false;

    void openFile(const std::string& path) override { calls.push_back("open " + path); }
    void reloadGUIValues(bool full) override { calls.push_back(full ? "reload full" : "reload"); }
    bool waitingInLoop() const override { return waiting; }
    // Only the effect's index is written down; the blend flag does not show in the calls.
    bool showLayerPropertiesWindow(bool blend, int effect) override
    {
        calls.push_back("properties " + std::to_string(effect));
        return propertiesAccepted;
    }
    void showPrefs(int tab) override { calls.push_back("prefs " + std::to_string(tab)); }
    void showSettingsTab(int tab) override { calls.push_back("tab " + std::to_string(tab)); }
    void effectMenusChanged() override { calls.push_back("effect menus"); }
    bool askToSave() override { return saveAnswer; }
    bool exportImage(const std::string& path, bool toCanvas) override
    {
        calls.push_back((toCanvas ? "export to canvas " : "export ") + path);
        return exportStarts;
    }
    void forgetNewFileDialog() override { calls.push_back("forget new file dialog"); }
    bool timelineCopy() override
    {
        calls.push_back("timeline copy");
        return timelineTakes;
    }
    bool timelinePaste() override
    {
        calls.push_back("timeline paste");
        return timelineTakes;
    }
};

// The actions the log tail names as run, by identifier.
std::vector<std::string> actionsRun(const LogTail& tail)
{
    // A name runs from behind the mark to the next space: "do action SelectAll ..." gives
    // "SelectAll". With no space left, the length passed to substr is larger than the text, and
    // substr then takes the rest.
    std::vector<std::string> ran;
    const std::string text = tail.text();
    const std::string mark = "do action ";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const size_t from = at + mark.size();
        ran.push_back(text.substr(from, text.find(' ', from) - from));
    }
    return ran;
}

// Gives each test the real form with its menus bound, a recording host, and an answerer that says
// OK to dialogs.
class MenusTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        // Shortcuts are kept outside the fixture, so a key set by one test would otherwise still
        // be bound in the next.
        Akt::resetShortcutState();
        app().newFile();
        setupMainForm(window, panels, ui);
        // The form has to be set up first, since the menus work on its actions. The lambda reads
        // menus and refreshing when an action triggers, not while it is being connected; during
        // make_unique the pointer is still null.
        menus = std::make_unique<MainMenus>(window, ui, host, [this](QAction& action) {
            QObject::connect(&action, &QAction::triggered, &action, [this, a = &action] {
                menus->menuItem(a, refreshing);
            });
        });
        menus->setupMenuBar();
    }
    void TearDown() override
    {
        // The menus go first, while the window and the form they refer to still exist. The
        // connected actions reach for this pointer, so nothing may be triggered after it.
        menus.reset();
        Prefs::instance().RecentFiles = {};
        app().setTool(FavelApp::PAINT);
        Akt::resetShortcutState();
        app().newFile();
    }

    // A click as the dispatcher sees it, sent by sender.
    void dispatch(QObject& sender) { menus->menuItem(&sender, refreshing); }

    // The order of these members matters: panels is built from window, and menus, declared behind
    // host, window and ui, is destroyed before them.
    HostRecorder host;
    QMainWindow window;
    PanelHost panels{window};
    Ui_MainWindow ui;
    bool refreshing = false;
    std::unique_ptr<MainMenus> menus;
    // The default reply for the whole fixture; a test that needs another one puts its own answerer
    // on the stack.
    testsupport::ModalAnswerer answerer{QMessageBox::Ok};
};

// Open Recent

TEST(RecentFileTitles, AreTheTextAfterTheLastSlashElseBackslashElseTheWholePath)
{
    // A slash wins over a backslash: "/mixed/a\\b.fvd" is cut at the slash and keeps its
    // backslash, while "C:\\art\\Sky.fvd", which has no slash, is cut at the last backslash. The
    // path's bytes are read as UTF-8.
    const std::pair<std::string, QString> cases[] = {
        {"/home/ann/art/Sky.fvd", "Sky.fvd"},
        {"C:\\art\\Sky.fvd", "Sky.fvd"},
        {"Sky.fvd", "Sky.fvd"},
        {"/mixed/a\\b.fvd", "a\\b.fvd"},
        {"/art/Sch\xc3\xb6n.fvd", QString::fromUtf8("Sch\xc3\xb6n.fvd")},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(RecentFilesMenu::titleFor(path), title) << path;
}

TEST_F(MenusTest, OpenRecentShowsExistingFilesWithTheirPathsAndOpensTheTooltipsPath)
{
    const QString home = testsupport::tempHome();
    const std::string first = testfiles::inHome("one/Sky.fvd");
    const std::string second = testfiles::inHome("two words#%/Sky.fvd");
    ASSERT_TRUE(testfiles::writeFile(first, "x"));
    ASSERT_TRUE(testfiles::writeFile(second, "x"));
    auto& stored = Prefs::instance().RecentFiles;
    stored = {};
    stored[0] = first;
    // This file is never written, so its entry has to stay hidden.
    stored[1] = (home + "/gone/Missing.fvd").toStdString();
    stored[2] = second;
    // The entries do not watch the stored list; they follow it when told of a change.
    menus->recentFilesChanged();

    RecentFilesMenu& recent = menus->recentFiles();
    EXPECT_TRUE(recent.entry(0)->isVisible());
    // A missing file hides its entry but does not move the later ones up: entry 2 still stands for
    // stored path 2.
    EXPECT_FALSE(recent.entry(1)->isVisible());
    EXPECT_TRUE(recent.entry(2)->isVisible());
    // Both files are called Sky.fvd, so the text cannot tell them apart and only the path in the
    // tooltip can say which one to open.
    EXPECT_EQ(recent.entry(0)->text(), recent.entry(2)->text());
    EXPECT_NE(recent.entry(0)->toolTip(), recent.entry(2)->toolTip());
    for (int i = 3; i < RecentFilesMenu::kCount; ++i)
        EXPECT_FALSE(recent.entry(i)->isVisible()) << i;

    recent.entry(2)->trigger();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"open " + second, "reload full"}));
}

TEST_F(MenusTest, OpenRecentHoldsTheTenEntriesASeparatorAndClearWhichHidesThemAll)
{
    const QList<QAction*> entries = ui.menuOpen_Recent->actions();
    ASSERT_EQ(entries.size(), RecentFilesMenu::kCount + 2);
    EXPECT_TRUE(entries[RecentFilesMenu::kCount]->isSeparator());
    EXPECT_EQ(entries.back(), ui.actionClearRecents);

    const std::string file = testfiles::inHome("art/Sky.fvd");
    ASSERT_TRUE(testfiles::writeFile(file, "x"));
    // The same path ten times over; duplicates are not folded, so even the last entry shows.
    Prefs::instance().RecentFiles.fill(file);
    menus->recentFilesChanged();
    ASSERT_TRUE(menus->recentFiles().entry(9)->isVisible());
    ui.actionClearRecents->trigger();
    // What the store's call back through the window does.
    menus->recentFilesChanged();
    for (int i = 0; i < RecentFilesMenu::kCount; ++i) {
        EXPECT_FALSE(menus->recentFiles().entry(i)->isVisible()) << i;
        EXPECT_EQ(Prefs::instance().RecentFiles[size_t(i)], "") << i;
    }
}

// Binding

TEST_F(MenusTest, ABoundActionRunsOnceRefreshesOnceAndSkipsTheRest)
{
    QPushButton fill;
    fill.setCheckable(true);
    fill.setChecked(true);
    // The buttons come in the order normal, erase, fill, fill-erase, and a missing one may be
    // null. With fill checked and the outline tool current, a dispatch that went on past the bound
    // action would set the mode and log it.
    menus->dispatcher().setOutlineModeButtons({nullptr, nullptr, &fill, nullptr});
    app().setTool(FavelApp::GRID_PAINT);
    const LogTail tail;
    ui.actionSelect_All->trigger();
    EXPECT_EQ(actionsRun(tail), std::vector<std::string>{"SelectAll"});
    // One entry proves one refresh; a second handler on the same action would add another.
    EXPECT_EQ(host.calls, std::vector<std::string>{"reload full"});
    EXPECT_FALSE(tail.has("Outline mode"));
}

TEST_F(MenusTest, FormNamesBindCaseInsensitivelyAndAnUnknownNameIsReportedWhenChosen)
{
    EXPECT_EQ(menus->binding().boundAction(ui.actionClear_Snap_Targets), Akt::ClearSnapTargets);
    EXPECT_TRUE(menus->binding().isOnMenu(Akt::ClearSnapTargets));

    QAction stray("Stray", &window);
    stray.setObjectName("actionStray");
    stray.setProperty("AktAction", "NoSuchAction");
    // Binding takes an unknown name without complaint and leaves the action at None. The name is
    // kept for the message that appears when the entry is chosen.
    menus->binding().bind(stray);
    EXPECT_EQ(menus->binding().boundAction(&stray), Akt::None);
    const LogTail tail;
    dispatch(stray);
    EXPECT_TRUE(tail.has("Invalid Akt Action NoSuchAction attached to actionStray"));
    EXPECT_EQ(host.calls, std::vector<std::string>{"reload full"});
}

TEST_F(MenusTest, AfterAShortcutRefreshMenusAndToolTipsShowTheUsersKeys)
{
    // Three cases: a changed key, a removed key, which leaves empty brackets in the tooltip, and a
    // newly set one.
    Akt::_setShortcutForAction(Akt::SelectAll, "Ctrl+Shift+K");
    Akt::_setShortcutForAction(Akt::Brush, "");
    Akt::_setShortcutForAction(Akt::ZoomTool, "Z");
    // The fixture's flag is handed over here, and it must be false afterwards, or the dispatcher
    // would go on ignoring clicks.
    menus->updateShortcuts(refreshing);
    EXPECT_FALSE(refreshing);
    EXPECT_EQ(ui.actionSelect_All->shortcut().toString(QKeySequence::PortableText), "Ctrl+Shift+K");
    EXPECT_EQ(ui.mPaintButton->toolTip(), "Brush ()");
    EXPECT_EQ(ui.mZoomButton->toolTip(), "Zoom Tool (Z)");

    // The menu entry still carries Ctrl+Shift+K from the first refresh, so an empty key has to be
    // written to it as well and not skipped.
    Akt::_setShortcutForAction(Akt::SelectAll, "");
    menus->updateShortcuts(refreshing);
    EXPECT_TRUE(ui.actionSelect_All->shortcut().isEmpty());
}

TEST_F(MenusTest, CtrlYIsReservedAndRedoes)
{
    // at() throws if the key is not reserved, which fails the test as well.
    EXPECT_EQ(menus->binding().reserved().at("Ctrl+Y"), "Redo(alternate key)");
    const int layers = app().getLayerCount();
    Akt::doAction(Akt::NewLayerFavel, 1.0f);
    ASSERT_EQ(app().getLayerCount(), layers + 1);
    // The undo leaves something to redo. The layer count goes from n to n + 1, back to n, and to n
    // + 1 again with the alternate entry.
    app().undo(false);
    ASSERT_EQ(app().getLayerCount(), layers);
    ui.actionAlt_Redo->trigger();
    EXPECT_EQ(app().getLayerCount(), layers + 1);
}

// Dispatch

TEST_F(MenusTest, NothingRunsWhileTheWindowRefreshesOrWaitsInALoop)
{
    const LogTail tail;
    refreshing = true;
    ui.actionSelect_All->trigger();
    refreshing = false;
    host.waiting = true;
    ui.actionSelect_All->trigger();
    // Preferences would reach the host through showPrefs, so the empty list of calls shows that it
    // was stopped along with the bound action, and that no refresh ran either.
    ui.actionPreferences->trigger();
    EXPECT_TRUE(actionsRun(tail).empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(MenusTest, TheOutlineModeIsReadOnlyWhileTheOutlineToolIsCurrent)
{
    QPushButton normal, erase, fill, fillErase;
    for (QPushButton* button : {&normal, &erase, &fill, &fillErase})
        button->setCheckable(true);
    fillErase.setChecked(true);
    menus->dispatcher().setOutlineModeButtons({&normal, &erase, &fill, &fillErase});
    // It names no action, so the dispatcher does not stop early and gets as far as the outline
    // mode.
    QAction plain("Plain", &window);

    app().setGridToolMode(FavelApp::GRID_MODE_NORMAL);
    // Another tool is current, so the checked fill-erase button has no effect and the mode stays
    // normal.
    dispatch(plain);
    EXPECT_EQ(app().mGridToolMode, FavelApp::GRID_MODE_NORMAL);

    app().setTool(FavelApp::GRID_PAINT);
    dispatch(plain);
    EXPECT_EQ(app().mGridToolMode, FavelApp::GRID_MODE_FILL_ERASE);
    // The buttons are in no exclusive group here, so the test unchecks the old one itself before
    // it dispatches again.
    erase.setChecked(true);
    fillErase.setChecked(false);
    dispatch(plain);
    EXPECT_EQ(app().mGridToolMode, FavelApp::GRID_MODE_ERASE);
    // TearDown puts the tool back but not this mode.
    app().setGridToolMode(FavelApp::GRID_MODE_NORMAL);
}

TEST_F(MenusTest, AButtonNamingAnActionRunsItAndThenRefreshes)
{
    QPushButton screenPick;
    screenPick.setObjectName("mScreenPickButton");
    // The property is all that a sender needs: the button is neither on the form nor bound
    // beforehand.
    screenPick.setProperty("AktAction", "ScreenPicker");
    const LogTail tail;
    dispatch(screenPick);
    EXPECT_EQ(actionsRun(tail), std::vector<std::string>{"ScreenPicker"});
    EXPECT_EQ(host.calls, std::vector<std::string>{"reload full"});
}

TEST_F(MenusTest, ABlendEntryWithNoCurrentLayerSetsTheRootsBlendMode)
{
    // Undo is held off while the current cel moves, so that the move is not recorded as a step.
    app().setUndoSuspended(true);
    // Layer -1 means that no layer is current, and the same index passed to getLayer gives the
    // root.
    app().setCel(-1, 0);
    app().setUndoSuspended(false);
    ASSERT_EQ(app().getCurrentLayer(), -1);
    // The blend and effect entries are generated, so they can be looked up only after this call.
    menus->PFXMenuChanged();
    QAction* multiply = ui.menuSet_Blend_Effect->findChild<QAction*>("Blend Mode Multiply");
    ASSERT_NE(multiply, nullptr);
    multiply->trigger();
    EXPECT_EQ(app().getLayer(-1)->mStatic.blendMode, "Multiply");
}

TEST_F(MenusTest, AnEffectEntryOpensThePropertiesOnItAndACancelledDialogTakesItBack)
{
    menus->PFXMenuChanged();
    QAction* blur = window.findChild<QAction*>("PFX Blur");
    ASSERT_NE(blur, nullptr);
    Layer* layer = app().getLayer(app().getCurrentLayer());
    ASSERT_TRUE(layer->mPostEffects.empty());
    // Filling the menus asks for a light refresh of its own; it is cleared so that the front of
    // the list belongs to the trigger.
    EXPECT_EQ(host.calls, std::vector<std::string>{"reload"});
    host.calls.clear();

    // The dialog is cancelled here. It was opened on index 0, the place of the first effect in an
    // empty list, and afterwards the list is empty again.
    blur->trigger();
    EXPECT_TRUE(layer->mPostEffects.empty());
    EXPECT_EQ(host.calls.front(), "properties 0");

    host.propertiesAccepted = true;
    blur->trigger();
    EXPECT_EQ(layer->mPostEffects.size(), 1u);
}

// Generated menus

std::vector<QString> texts(const QMenu& menu)
{
    // Disabled entries come out in brackets, which tells headings from entries that can be chosen.
    std::vector<QString> shown;
    for (const QAction* action : menu.actions())
        shown.push_back(action->isEnabled() ? action->text() : "(" + action->text() + ")");
    return shown;
}

TEST(EffectMenus, OneGroupStandsInTheMenuTwoGetSubmenusAndBlendHeadings)
{
    QMenu effects, blends;
    int connected = 0;
    const auto connect = [&connected](QAction&) { ++connected; };
    fillEffectMenus(effects, blends, {{"Blur", {"Blur", "Glow"}}}, {{"Basic", {"Normal", "Add"}}}, connect);
    EXPECT_EQ(texts(effects), (std::vector<QString>{"Blur", "Glow"}));
    EXPECT_EQ(texts(blends), (std::vector<QString>{"Normal", "Add"}));
    EXPECT_EQ(effects.actions()[0]->statusTip(), kEffectEntryTip);
    EXPECT_EQ(effects.actions()[0]->objectName(), "PFX Blur");
    EXPECT_TRUE(blends.actions()[1]->isCheckable());
    EXPECT_EQ(blends.actions()[1]->objectName(), "Blend Mode Add");
    // Two effects and two blend modes, each handed to the callback once.
    EXPECT_EQ(connected, 4);

    const std::vector<ShaderNameGroup> twoEffects = {{"Blur", {"Blur"}}, {"Colour", {"Hue", "Tint"}}};
    const std::vector<ShaderNameGroup> twoBlends = {{"A", {"Normal"}}, {"B", {"Add", "Multiply"}}};
    // The second pass fills menus that are already full. Whatever was left from the first would
    // show up as doubled entries or submenus.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        fillEffectMenus(effects, blends, twoEffects, twoBlends, connect);
        const QList<QAction*> groups = effects.actions();
        ASSERT_EQ(groups.size(), 2);
        ASSERT_NE(groups[1]->menu(), nullptr);
        EXPECT_EQ(groups[1]->text(), "Colour");
        EXPECT_EQ(texts(*groups[1]->menu()), (std::vector<QString>{"Hue", "Tint"}));
        // Counts the child menus and not just the visible actions: old submenus that were only
        // taken out of the menu would make this 4.
        EXPECT_EQ(effects.findChildren<QMenu*>().size(), 2);
        EXPECT_EQ(texts(blends), (std::vector<QString>{"(-----A-----)", "Normal", "(-----B-----)", "Add", "Multiply"}));
    }
}

TEST_F(MenusTest, AScriptEntryWhoseFileIsGoneSaysSo)
{
    QAction entry("Gone", &window);
    const std::string path = (testsupport::tempHome() + "/Scripts/Gone.fvs").toStdString();
    // The entry carries its script's path in this text, and runScriptEntry takes it from there.
    // The file was never written, so the run fails and the alert names the path.
    entry.setWhatsThis(QString::fromStdString(path));
    runScriptEntry(&entry);
    ASSERT_FALSE(answerer.texts().isEmpty());
    EXPECT_EQ(answerer.texts().back().toStdString(), "There was an error running the script " + path);
}

TEST_F(MenusTest, AScriptEntryQueuesItsFileInFrontOfARunningScript)
{
    const std::string path = (testsupport::tempHome() + "/Scripts/Step.fvs").toStdString();
    ASSERT_TRUE(testfiles::writeFile(path, "# from the menu\n"));
    QAction entry("Step", &window);
    entry.setWhatsThis(QString::fromStdString(path));
    ScriptingData& scripting = app().mScripting;
    // The queue belongs to the application, so lines left over from elsewhere would upset the
    // counts.
    scripting.mLines.clear();
    runScriptEntry(&entry);
    ASSERT_EQ(scripting.mLines.size(), 1u);
    EXPECT_EQ(scripting.mLineDelay, 0.1f) << "a fresh start at a tenth of a second a line";
    // A value unlike the starting 0.1 shows whether the second run resets the pace. With lines
    // still queued it must not, so 0.5 stays. The file has one line, so the queue grows from 1 to
    // 2.
    scripting.mLineDelay = 0.5f;
    runScriptEntry(&entry);
    EXPECT_EQ(scripting.mLines.size(), 2u) << "the queue is not emptied first";
    EXPECT_EQ(scripting.mLineDelay, 0.5f);
    EXPECT_EQ(scripting.mLines.front().file, path);
    // Leaves no lines behind that the application could still run.
    scripting.mLines.clear();
}

TEST_F(MenusTest, TheSelectionKindBoxesChooseCellsOrPixels)
{
    // The box's check state is not set first: the identity of the sender alone makes the choice.
    dispatch(*ui.mSelectFavelsBox);
    EXPECT_TRUE(PixelBrush::selectFavels);
    dispatch(*ui.mSelectPixelsBox);
    EXPECT_FALSE(PixelBrush::selectFavels);
}

// Commands

TEST_F(MenusTest, FolderCommandsOpenTheirFoldersByPath)
{
    // The working folder's path has a space, "#" and "%", which a "file:" text would mangle.
    const std::string odd = (testsupport::tempHome() + "/with space#and%").toStdString();
    const std::string addOns = Util::addOnsDirectory();
    const std::string logs = Util::cleanupPath(Loggin::logDirectory());
    // Strips one trailing slash, since the opened paths come without it. The path must not be
    // empty, because back() needs a character.
    const auto bare = [](std::string path) { return path.back() == '/' ? path.substr(0, path.size() - 1) : path; };
    const std::pair<QAction*, std::string> cases[] = {
        {ui.actionOpen_Built_In_Shaders_Folder, odd + "/Resources/Shaders"},
        {ui.actionOpen_Dev_Shaders_Folder, odd + "/Add-Ons/Shaders"},
        {ui.actionOpen_Shaders_Folder, addOns + "Shaders"},
        {ui.actionOpen_Add_Ons_Folder, bare(addOns)},
        {ui.actionReveal_Backups_Folder, bare(logs) + "/backups"},
        {ui.actionShow_Shader_Log, bare(logs)},
        {ui.actionReveal_Log_File, bare(logs)},
    };
    // The working folder belongs to the whole process, so it is put back even if an ASSERT leaves
    // the test early.
    const auto restore = qScopeGuard([saved = QDir::currentPath()] { QDir::setCurrent(saved); });
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(odd)));
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(odd)));
    for (const auto& [action, folder] : cases) {
        // Makes sure that the folder exists before its command runs, so the result does not depend
        // on what happens to a missing one.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        testsupport::DesktopCatcher desktop;
        action->trigger();
        ASSERT_EQ(desktop.opened.size(), 1u) << action->objectName().toStdString();
        // The comparison decodes the address back into a path. Had the path been read as URL text,
        // "#" would have started the fragment and cut it off after "with space".
        EXPECT_EQ(desktop.opened[0].toLocalFile().toStdString(), folder) << action->objectName().toStdString();
    }
}

TEST_F(MenusTest, WebEntriesOpenOnlyTheHttpsAddressOfTheirSetting)
{
    testsupport::DesktopCatcher desktop;
    ui.actionFavels_Tutorials->trigger();
    ui.actionFavels_Support->trigger(); // no address by default
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].scheme(), "https");
}

TEST_F(MenusTest, CopyAndPasteTryTheTimelineFirst)
{
    ui.actionCopy->trigger();
    // The timeline was asked first and declined, so the copy is left as a request to the
    // application. It is cleared by hand to see that the next copy, which the timeline takes, does
    // not set it again.
    EXPECT_TRUE(app().mCopyRequested);
    app().mCopyRequested = false;
    host.timelineTakes = true;
    ui.actionCopy->trigger();
    EXPECT_FALSE(app().mCopyRequested);
    ui.actionPaste->trigger();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"timeline copy", "reload full", "timeline copy", "reload full",
                                                    "timeline paste", "reload full"}));
}

TEST_F(MenusTest, SaveAsTemplateGivesTheNameTheDocumentExtension)
{
    // The typed extension is replaced, not extended: "Sky.png" becomes "Sky.fvd" and not
    // "Sky.png.fvd".
    answerer.setText("Sky.png");
    ui.actionSave_As_Template->trigger();
    // The dialog is dropped as the first thing the command asks of the host.
    EXPECT_EQ(host.calls.front(), "forget new file dialog");
    const std::string templates = Util::addOnsDirectory() + "/Templates/";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(templates + "Sky.fvd")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(templates + "Sky.png.fvd")));
}

TEST_F(MenusTest, CheckableEntriesSetTheirSwitchFromTheCheckState)
{
    FavelApp& a = app();
    struct Case {
        QAction* action;
        std::function<bool()> setting;
        // What the setting reads while the entry is checked. It is false for Disable Caching,
        // where a check mark turns cachingEnabled off.
        bool whenChecked;
    };
    const Case cases[] = {
        {ui.actionShow_Histogram, [&a] { return a.frameDriver().showHistogram; }, true},
        // The turbo decision itself, which weighs the forced flag first.
        {ui.actionForce_Turbo_Mode, [&a] { return a.turboActive(); }, true},
        {ui.actionTablet_Event_Logging, [] { return Loggin::instance().tabletLogging(); }, true},
        {ui.actionEnable_GL_Profiling, [&a] { return a.mGLProfiling; }, true},
        {ui.actionDisable_Caching, [&a] { return a.getRenderPipeline().cachingEnabled; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        // The cases start from an unchecked entry. Each is triggered twice, which checks both
        // directions and leaves the setting as it was found.
        ASSERT_FALSE(c.action->isChecked());
        EXPECT_EQ(c.setting(), !c.whenChecked);
        c.action->trigger();
        EXPECT_EQ(c.setting(), c.whenChecked);
        c.action->trigger();
        EXPECT_EQ(c.setting(), !c.whenChecked);
    }
}

TEST_F(MenusTest, ImportEffectStartsInTheFolderOfTheLastFilePicked)
{
    // A reference, so that clearing and restoring act on the catalogue's own string and not on a
    // copy.
    std::string& remembered = app().getShaderCatalogue().lastShaderFolder;
    const auto restore = qScopeGuard([&remembered, saved = remembered] { remembered = saved; });
    remembered.clear();
    const QString folder = testsupport::tempHome() + "/my shaders";
    // Not a shader: the import fails with its alert, but the pick counts.
    const std::string picked = (folder + "/notes.txt").toStdString();
    ASSERT_TRUE(testfiles::writeFile(picked, "x"));
    answerer.setFiles({QString::fromStdString(picked)});
    ui.actionImport_Shader->trigger();
    EXPECT_TRUE(answerer.texts().back().contains("error importing the shader file"));
    // No file to hand out plays a cancelled dialog.
    answerer.setFiles({});
    ui.actionImport_Shader->trigger(); // cancelled: the folder stays
    ui.actionImport_Shader->trigger();
    const std::vector<Util::FileDialogRequest>& asked = answerer.fileRequests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].path, "");
    EXPECT_EQ(asked[1].path, folder);
    // The third request shows that the cancelled second one did not wipe the folder. The second
    // alone would not, since its starting folder was fixed before it was cancelled.
    EXPECT_EQ(asked[2].path, folder);
}

TEST(ShaderFileNames, LoseSeparatorsAndParentSteps)
{
    // "....//.." consists of nothing but separators and pairs of dots, so nothing is left of it;
    // the single dot in "my.effect" stays.
    const std::pair<std::string, std::string> cases[] = {
        {"Glow", "Glow"}, {"../x", "x"}, {"a/b\\c", "abc"}, {"....//..", ""}, {"my.effect", "my.effect"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(shaderFileNameFrom(typed), kept) << typed;
}

TEST_F(MenusTest, CreateEffectStaysInTheShaderFolderAndRefusesAnExistingName)
{
    testsupport::DesktopCatcher desktop;
    const std::string shaders = Util::addOnsDirectory() + "Shaders/";
    // The name keeps only its "x", so the file lands in Shaders as x.frag. Used as typed, it would
    // land one folder up, which the second check rules out.
    answerer.setText("../x");
    ui.actionCreate_Effect->trigger();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(shaders + "x.frag")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Util::addOnsDirectory() + "x.frag")));
    EXPECT_EQ(host.calls.front(), "effect menus");

    // Marks the file with content of its own, so that overwriting it by the next command could not
    // go unnoticed.
    QFile mine(QString::fromStdString(shaders + "x.frag"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mine.write("// mine\n");
    mine.close();
    host.calls.clear();
    // The answerer still gives the same text, so the blend mode asks for x.frag too: effects and
    // blend modes share one set of file names.
    ui.actionCreate_Blend_Mode->trigger();
    EXPECT_TRUE(answerer.texts().back().contains("already a shader named x.frag"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "// mine\n");
    // A refused name changes no menus, so only the dispatcher's refresh is recorded.
    EXPECT_EQ(host.calls, std::vector<std::string>{"reload full"});
}

TEST_F(MenusTest, FlattenCancelledOrNotExportedLeavesTheDocument)
{
    const int layers = app().getLayerCount();
    // Takes over from the fixture's OK for the first question. The list of calls stays empty, so a
    // cancelled flatten does not even refresh.
    testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
    ui.actionFlattenCanvas->trigger();
    EXPECT_TRUE(host.calls.empty());

    testsupport::ModalAnswerer ok(QMessageBox::Ok);
    host.saveAnswer = false;
    ui.actionFlattenCanvas->trigger();
    EXPECT_TRUE(host.calls.empty());

    host.saveAnswer = true;
    ui.actionFlattenCanvas->trigger();
    ASSERT_FALSE(host.calls.empty());
    // rfind with position 0 matches only at the very start, so this tests the prefix and leaves
    // the path open.
    EXPECT_EQ(host.calls.front().rfind("export to canvas ", 0), 0u);
    // The host reported that no export started, so the layers must still be there.
    EXPECT_EQ(app().getLayerCount(), layers);
}

TEST_F(MenusTest, ALockedLayerGivesItsWarningInPlaceOfTheLayerDialog)
{
    EXPECT_FALSE(warnIfLayerLocked());
    Layer* layer = app().getLayer(app().getCurrentLayer());
    layer->mStatic.locked = true;
    const LogTail tail;
    // True tells the caller to give up its dialog, the warning having been shown.
    EXPECT_TRUE(warnIfLayerLocked());
    EXPECT_TRUE(tail.has("Show on-canvas warning:  The selected layer is locked."));
    layer->mStatic.locked = false;
}

// Export progress

TEST_F(MenusTest, ProgressShowsWholePercentsClampedToTheBar)
{
    ExportProgress& progress = menus->exportProgress();
    progress.update(0.5f, "before the panel");
    // Before the panel is shown updates are dropped, and -1 stands for nothing shown yet.
    EXPECT_EQ(progress.percentShown(), -1);
    progress.panel().show();
    // Values outside 0 to 1 are clamped, and the percentage is cut off, not rounded: 0.999 gives
    // 99, so 100 does not appear before the end.
    const std::pair<float, int> cases[] = {{1.5f, 100}, {-0.2f, 0}, {0.999f, 99}, {0.5f, 50}};
    for (const auto& [fraction, shown] : cases) {
        progress.update(fraction, "Exporting");
        EXPECT_EQ(progress.percentShown(), shown) << fraction;
    }
    progress.panel().hide();
    progress.update(0.2f, "hidden");
    // The 50 is left from the last case above; an update to a hidden panel changes nothing.
    EXPECT_EQ(progress.percentShown(), 50);
}

TEST_F(MenusTest, FinishNowRunsTheExportToItsEndUnlessCancelled)
{
    ExportProgress& progress = menus->exportProgress();
    int steps = 0;
    // finishNow calls the step again and again until mExporting is false, here after the third
    // call.
    EXPECT_TRUE(progress.finishNow([&] {
        if (++steps == 3)
            progress.mExporting = false;
    }));
    EXPECT_EQ(steps, 3);

    steps = 0;
    bool refusedMeanwhile = false;
    EXPECT_FALSE(progress.finishNow([&] {
        refusedMeanwhile = progress.finishing();
        // A timer of zero fires only when events are processed, so the cancel gets through only
        // because finishNow lets events run between steps. This step never clears mExporting, so
        // the cancel is what ends the loop, and the result is false.
        if (++steps == 2)
            QTimer::singleShot(0, [&] { progress.cancel(); });
    }));
    // Taken from inside a step, where finishing() has to be true; by the time finishNow has
    // returned it is false again.
    EXPECT_TRUE(refusedMeanwhile);
    EXPECT_FALSE(progress.finishing());
    EXPECT_TRUE(progress.panel().isHidden());
}

} // namespace
