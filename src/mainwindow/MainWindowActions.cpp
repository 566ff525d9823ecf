/*
 * Carries the program's actions into the main window. The constructor registers the object with
 * Akt as the action window and the destructor takes it out again, so it can be reached through Akt
 * for just that span. Most calls pass straight on to the window, while layer and
 * animation-settings commands go to the timeline, and exports and shortcut queries go through the
 * window's menus.
 */
#include "mainwindow/MainWindowActions.h"

#include "animation/Timeline.h"
#include "commands/Akt.h"
#include "foundation/UtilGUIHooks.h"
#include "mainwindow/MainWindow.h"

// The reference is bound before the body runs, so a call coming in through Akt right after
// registration already finds its window.
MainWindowActions::MainWindowActions(MainWindow& window) : mWindow(window) { Akt::setActionWindow(this); }

// Leaves Akt with no pointer to an object that is about to disappear.
MainWindowActions::~MainWindowActions() { Akt::setActionWindow(nullptr); }

void MainWindowActions::focusOnFavels() { mWindow.focusOnFavels(); }
void MainWindowActions::saveFile() { mWindow.saveFile(); }

void MainWindowActions::showBrushPresetsMenuAtMouse() { mWindow.showBrushPresetsMenuAtMouse(); }

bool MainWindowActions::isPlaying() const { return Util::animationIsPlaying(); }

// The two values are the blend flag and the effect index that MainWindowMenus passes to the same
// method; here blend is off and the index is -1.
bool MainWindowActions::showLayerPropertiesWindow() { return mWindow.showLayerPropertiesWindow(false, -1); }

void MainWindowActions::updateShortcuts() { mWindow.updateShortcuts(); }

std::map<std::string, std::string> MainWindowActions::reservedShortcuts() const
{
    // Before the menus exist there is no binding to ask, so the base class's answer stands in.
    return mWindow.menus() ? mWindow.menus()->binding().reserved() : ActionWindow::reservedShortcuts();
}

bool MainWindowActions::actionIsOnMenu(int action) const
{
    // Without menus the answer is false, so MainWindowCanvas::runShortcut goes on to run the key
    // itself instead of leaving it to a menu.
    return mWindow.menus() && mWindow.menus()->binding().isOnMenu(Akt::Action(action));
}

void MainWindowActions::showForegroundColorPicker() { mWindow.showForegroundColorPicker(); }

void MainWindowActions::showColorAdjustmentDialog() { mWindow.showColorAdjustmentDialog(); }
void MainWindowActions::applyAdjustmentAgain() { mWindow.applyAdjustmentAgain(); }
bool MainWindowActions::canApplyAdjustmentAgain() const { return mWindow.canApplyAdjustmentAgain(); }

void MainWindowActions::showSettingsTab(int tab) { mWindow.showSettingsTab(tab); }

void MainWindowActions::activateScreenPicker() { mWindow.activateScreenPicker(); }

void MainWindowActions::deactivateScreenPicker(bool accept) { mWindow.deactivateScreenPicker(accept); }

void MainWindowActions::exportAs(bool again) { mWindow.menus()->exportCommands().exportAs(again); }
void MainWindowActions::exportAnimation(bool again) { mWindow.menus()->exportCommands().exportAnimation(again); }

void MainWindowActions::importMultipleImages(const std::vector<std::string>& files)
{
    mWindow.importMultipleImages(files, true, false);
}
void MainWindowActions::importSpriteSheet() { mWindow.importSpriteSheet(); }
void MainWindowActions::showAnimationSettings()
{
    // Without a timeline the command does nothing.
    if (Timeline* line = mWindow.getTimeline())
        line->showAnimationSettings();
}

void MainWindowActions::cycleFillTool() { mWindow.cycleFillTool(); }
void MainWindowActions::cycleShapeTool() { mWindow.cycleShapeTool(); }
void MainWindowActions::cycleSelectTool() { mWindow.cycleSelectTool(); }
int MainWindowActions::groupTool(int group) const { return mWindow.groupTool(group); }

void MainWindowActions::addGroupWithSelection()
{
    if (Timeline* line = mWindow.getTimeline())
        line->addGroupWithSelection();
}

void MainWindowActions::deleteSelectedLayer()
{
    if (Timeline* line = mWindow.getTimeline())
        line->deleteSelectedLayer();
}
