/*
 * Finds panel pages by title, puts them into floating windows and hands the panels' requests on to
 * the main window. Pages are looked up in mPages, or through the windows of mContainers when one
 * is to be moved out into its own window. The forwarding methods go through mHooks, where an unset
 * hook makes the call do nothing, so a panel can call them without checking.
 */
#include "panels/PanelHost.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/ZwFloatingWindow.h"

#include <QTimer>

#include <iterator>

// The position is the tab number showSettingsTab takes, so 3 is "Document"; the names have to
// match the pages' window titles, apart from case.
const char* const PanelHost::kSettingsTabs[9] = {"Color",   "Shape",   "Glow",  "Document", "Texture",
                                                   "Palette", "Preview", "Brush", "Info"};

FFGItem* PanelHost::findPage(const std::string& tab) const
{
    // "Modes" is accepted as a second name for the "Shape" page.
    const std::string title = Util::CICompare(tab, "Modes") ? "Shape" : tab;
    for (FFGItem* page : mPages)
        if (Util::CICompare(page->windowTitle().toLocal8Bit().toStdString(), title))
            return page;
    return nullptr;
}

FFGItem* PanelHost::getFFGItem(const std::string& tab) const
{
    FFGItem* page = findPage(tab);
    // "Layers" may be absent without complaint. For other names a missing page stops in the
    // debugger, and the caller still gets null.
    if (!page && !Util::CICompare(tab, "Layers"))
        Util::debuggerBreak("Tab %s wasn't found", tab.c_str());
    return page;
}

void PanelHost::showSettingsTab(int tab) const
{
    if (tab < 0 || tab >= int(std::size(kSettingsTabs)))
        return;
    FFGItem* page = getFFGItem(kSettingsTabs[tab]);
    if (!page)
        return;
    // The page's holder is not looked up; each container is asked to switch.
    for (FloaterContainer* container : mContainers)
        container->switchToTab(page);
}

FloaterContainer* PanelHost::addFloatingWindow(ZwFloatingWindow* floater)
{
    auto* container = new FloaterContainer(*this, &mWindow);
    mContainers.push_back(container);
    container->hide();
    container->setFloating(true);
    // Without a window from the caller an empty one is made, so the container has a floater in
    // either case.
    if (!floater)
        floater = new ZwFloatingWindow(*this);
    container->addFloater(floater);
    container->updateSize(nullptr);
    // The size is updated twice more once the event loop runs. The floater is the timers' context,
    // so they lapse if it is deleted first.
    for (int ms : {50, 100})
        QTimer::singleShot(ms, floater, &ZwFloatingWindow::updateContainerSize);
    return container;
}

FloaterContainer* PanelHost::addFloatingWindow(const std::string& tab, QPoint at)
{
    FFGItem* page = nullptr;
    // Only pages inside a container's windows are found, and the first match is kept. The search
    // must end before addFloatingWindow below, which adds to mContainers and would upset a loop
    // still running over it.
    for (FloaterContainer* container : mContainers)
        for (ZwFloatingWindow* window : container->mFloaters)
            if (!page)
                page = window->getItemWithName(tab);
    if (!page) {
        Loggin::instance()(LOG_ERROR, "Unable to locate UI tab named %s\n", tab.c_str());
        return nullptr;
    }
    auto* floater = new ZwFloatingWindow(*this);
    // The page goes in before the container is made, so the container's first sizing already takes
    // it into account.
    floater->addItem(page, 0);
    FloaterContainer* container = addFloatingWindow(floater);
    container->move(at);
    return container;
}

void PanelHost::temporarilyHideFloatingWindows() const
{
    // Undone by restoreHiddenFloatingWindows, which walks the same containers and the timeline;
    // the timeline may be null in both.
    for (FloaterContainer* container : mContainers)
        container->tempHide();
    if (mTimeline)
        mTimeline->tempHide();
}

void PanelHost::restoreHiddenFloatingWindows() const
{
    for (FloaterContainer* container : mContainers)
        container->tempShow();
    if (mTimeline)
        mTimeline->tempShow();
}

void PanelHost::setDockAreas(TykDockArea* side, TykDockArea* timeline, QScrollArea* sideScroll)
{
    mDockArea = side;
    mTimelineArea = timeline;
    mDockScroll = sideScroll;
}

void PanelHost::refreshGUIInAMoment(int ms, bool rebuildFloaters) const
{
    if (mHooks.refreshGUIInAMoment)
        mHooks.refreshGUIInAMoment(ms, rebuildFloaters);
}

void PanelHost::reloadGUIValues(bool full) const
{
    if (mHooks.reloadGUIValues)
        mHooks.reloadGUIValues(full);
}

void PanelHost::focusOnFavels() const
{
    if (mHooks.focusOnFavels)
        mHooks.focusOnFavels();
}

void PanelHost::keyPressed(QKeyEvent* event) const
{
    if (mHooks.keyPressed)
        mHooks.keyPressed(event);
}

void PanelHost::keyReleased(QKeyEvent* event) const
{
    if (mHooks.keyReleased)
        mHooks.keyReleased(event);
}

void PanelHost::dropOnWindow(QDropEvent* event) const
{
    if (mHooks.dropOnWindow)
        mHooks.dropOnWindow(event);
}

void PanelHost::changeGridColor() const
{
    if (mHooks.changeGridColor)
        mHooks.changeGridColor();
}

void PanelHost::changeCanvasColor() const
{
    if (mHooks.changeCanvasColor)
        mHooks.changeCanvasColor();
}

void PanelHost::setTimelineDocked(bool docked) const
{
    if (mHooks.setTimelineDocked)
        mHooks.setTimelineDocked(docked);
}

void PanelHost::adjustSizeForDock() const
{
    if (mHooks.adjustSizeForDock)
        mHooks.adjustSizeForDock();
}

void PanelHost::importMultipleImages(const std::vector<std::string>& paths) const
{
    if (mHooks.importMultipleImages)
        mHooks.importMultipleImages(paths);
}
