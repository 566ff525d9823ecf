#include "panels/PanelHost.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/ZwFloatingWindow.h"

#include <QTimer>

FFGItem* PanelHost::getFFGItem(const std::string& tab) const
{
    for (FFGItem* page : mPages)
        if (Util::CICompare(page->windowTitle().toLocal8Bit().toStdString(), tab))
            return page;
    if (!Util::CICompare(tab, "Layers"))
        Loggin::instance()(LOG_WARN, "No panel page called %s\n", tab.c_str());
    return nullptr;
}

FloaterContainer* PanelHost::addFloatingWindow(ZwFloatingWindow* floater)
{
    auto* container = new FloaterContainer(*this, &mWindow);
    mContainers.push_back(container);
    container->hide();
    container->setFloating(true);
    if (!floater)
        floater = new ZwFloatingWindow(*this);
    container->addFloater(floater);
    container->updateSize(nullptr);
    for (int ms : {50, 100})
        QTimer::singleShot(ms, floater, &ZwFloatingWindow::updateContainerSize);
    return container;
}

FloaterContainer* PanelHost::addFloatingWindow(const std::string& tab, QPoint at)
{
    FFGItem* page = getFFGItem(tab);
    if (!page)
        return nullptr;
    auto* floater = new ZwFloatingWindow(*this);
    floater->addItem(page, 0);
    FloaterContainer* container = addFloatingWindow(floater);
    container->move(at);
    return container;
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

void PanelHost::importMultipleImages(const std::vector<std::string>& paths) const
{
    if (mHooks.importMultipleImages)
        mHooks.importMultipleImages(paths);
}
