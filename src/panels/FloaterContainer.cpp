/*
 * Keeps a vertical stack of floating windows in one dockable panel and sizes the panel to fit
 * them. Adding puts a window below the others, removing gives a window that has pages a container
 * of its own, and both refit the panel and tell its dock area. Releasing a drag can pour the whole
 * stack into a nearby container. Saved layouts are rebuilt through the same adding step, after the
 * base class has read its part.
 */
#include "panels/FloaterContainer.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "panels/DockRules.h"
#include "panels/FFGItem.h"
#include "panels/FloaterTitleBar.h"
#include "panels/PanelHost.h"
#include "panels/TykDockArea.h"
#include "panels/ZwFloatingWindow.h"

#include <QApplication>
#include <QFrame>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <tinyxml.h>

namespace {

std::string sillyName(const void* object) { return Util::SillyName(reinterpret_cast<unsigned long>(object)); }

} // namespace

// A style of its own, made like the application's: a proxy owns its base.
FloaterContainerStyle::FloaterContainerStyle(FloaterContainer* container)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->objectName())), mContainer(container)
{
}

int FloaterContainerStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_DefaultFrameWidth && widget == mContainer)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

FloaterContainer::FloaterContainer(PanelHost& host, QWidget* parent)
    : TykDockable(host, parent), mLayout(nullptr), mSpacer(new QSpacerItem(0, 0, QSizePolicy::Expanding,
                                                                            QSizePolicy::Expanding)),
      mContents(new QWidget(this)), mStyle(new FloaterContainerStyle(this))
{
    resize(491, 430);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setObjectName("FloaterContainer");
    mContents->setObjectName("FloaterContainerDockWidgetContents");
    mLayout = new QVBoxLayout(mContents);
    mLayout->setObjectName("verticalLayout_2");
    mLayout->setSpacing(0);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->addItem(mSpacer);
    // Rules out Qt's own dock areas; the places where this panel may dock come from
    // getValidDockWidgets.
    setAllowedAreas(Qt::NoDockWidgetArea);
    setWidget(mContents);
    mDragging = false;
    setStyle(mStyle);
    mBottomLine->hide();
}

FloaterContainer::~FloaterContainer()
{
    // The style outlives every widget that uses it. The windows and the title bar go
    // first: taking the style from them would restyle each of their widgets (its
    // sheet's pictures read again) on its way out.
    delete widget();
    delete titleBarWidget();
    // A widget does not own the style set on it, so the container lets go of the style before
    // deleting it.
    setStyle(nullptr);
    delete mStyle;
}

void FloaterContainer::addFloater(ZwFloatingWindow* floater)
{
    if (std::find(mFloaters.begin(), mFloaters.end(), floater) != mFloaters.end())
        return;
    mFloaters.push_back(floater);
    mLayout->addWidget(floater, 0);
    // The new window was appended behind the spacer and the line; both are taken out and put back
    // so that they stay last: A, spacer, line, B becomes A, B, spacer, line.
    mLayout->removeWidget(mBottomLine);
    mLayout->removeItem(mSpacer);
    mLayout->addItem(mSpacer);
    floater->mContainer = this;
    mLayout->addWidget(mBottomLine);
    updateSize(nullptr);
    if (isVisible()) {
        hide();
        show();
    }
    floater->updateContainerSize();
}

void FloaterContainer::removeFloater(ZwFloatingWindow* floater)
{
    const auto held = std::find(mFloaters.begin(), mFloaters.end(), floater);
    if (held != mFloaters.end()) {
        mFloaters.erase(held);
        mLayout->removeWidget(floater);
        const QPoint global = mapToGlobal(floater->pos());
        // An empty window is only hidden, and deleting it is left to the caller; one with pages
        // moves to a new container, placed 32 pixels higher than the window's old position.
        if (floater->mPages.empty()) {
            floater->hide();
        } else {
            FloaterContainer* own = host().addFloatingWindow(floater);
            own->move(global.x(), global.y() - 32);
            own->finishInit();
            own->show();
        }
    }
    if (mFloaters.empty()) {
        hide();
        if (mDockArea)
            mDockArea->removeWidget(this);
    }
    updateSize(nullptr);
}

void FloaterContainer::updateSize(QWidget* changed)
{
    std::vector<int> heights;
    bool holdsChanged = false;
    for (ZwFloatingWindow* floater : mFloaters) {
        // Each window refits itself before its height is read, or the container would be sized
        // from old heights.
        floater->updateSize();
        heights.push_back(floater->minimumHeight());
        holdsChanged = holdsChanged || floater == changed;
    }
    const int firstWidth = mFloaters.empty() ? 0 : mFloaters.front()->maximumWidth();
    QWidget* bar = titleBarWidget();
    // isVisibleTo answers as if the container were shown, so the bar counts even while the
    // container is hidden; a docked container gets no bar height.
    const int barHeight = bar && bar->isVisibleTo(this) && isFloating() ? bar->sizeHint().height() : 0;
    const QSize size = DockRules::containerSize(heights, firstWidth, barHeight, mBottomLine->isVisibleTo(this));
    setFixedSize(size);
    resize(size);
    if (mDockArea) {
        mDockArea->updateSize();
        // The cast is made only when `changed` was found among the windows; a different widget is
        // passed on as null.
        mDockArea->makeSureThisFits(holdsChanged ? static_cast<ZwFloatingWindow*>(changed) : nullptr);
    }
}

void FloaterContainer::steppedUpdate(float dt)
{
    // This loop and the similar ones below walk mFloaters directly, so a window must not add or
    // remove windows of this container during the call.
    for (ZwFloatingWindow* floater : mFloaters)
        floater->steppedUpdate(dt);
}

void FloaterContainer::updateUI()
{
    for (ZwFloatingWindow* floater : mFloaters)
        floater->updateUI();
}

void FloaterContainer::fileWasLoaded()
{
    for (ZwFloatingWindow* floater : mFloaters)
        floater->fileWasLoaded();
}

void FloaterContainer::updateInterfaceForCurrentVersion()
{
    for (ZwFloatingWindow* floater : mFloaters)
        floater->updateInterfaceForCurrentVersion();
}

void FloaterContainer::fixDragon()
{
    for (ZwFloatingWindow* floater : mFloaters)
        floater->fixDragon();
}

void FloaterContainer::switchToTab(FFGItem* page)
{
    bool holds = false;
    for (ZwFloatingWindow* floater : mFloaters) {
        // A name can belong to a different page, so the page found must also be the same object.
        holds = holds || floater->getItemWithName(page->windowTitle().toLocal8Bit().toStdString()) == page;
        floater->switchToTab(page);
    }
    if (!holds)
        return;
    std::printf("container at %i, %i has this tab.  Size is %i x %i\n", x(), y(), width(), height());
    if (mDockArea)
        mDockArea->scrollToThis(this);
}

void FloaterContainer::snapPosition()
{
    const std::vector<FloaterContainer*>& containers = host().containers();
    std::vector<DockRules::SnapTarget> targets;
    // One target per container, in the same order, so that the index found below fits
    // `containers`; this container, docked ones and hidden ones are passed with false instead of
    // being left out.
    for (FloaterContainer* other : containers)
        targets.push_back({other->pos(), other->height(), other != this && !other->mDockArea && other->isVisible()});
    const int found = DockRules::snapTarget(pos(), targets);
    if (found < 0) {
        move(pos());
        return;
    }
    FloaterContainer* target = containers[size_t(found)];
    std::printf("Attempting to dock a floating container (%s) into another (%s)!\n", sillyName(this).c_str(),
                sillyName(target).c_str());
    // The windows go over directly and not through removeFloater, which would open a new container
    // for each one with pages. Windows B and C join a target holding A as A, B, C.
    for (ZwFloatingWindow* floater : mFloaters)
        target->addFloater(floater);
    if (!mFloaters.empty())
        QTimer::singleShot(100, mFloaters.back(), &ZwFloatingWindow::updateContainerSize);
    // The target holds the windows now; left in this list, they would be driven by two containers.
    mFloaters.clear();
    hide();
}

void FloaterContainer::printInfo()
{
    const QPoint origin = mContents->mapToGlobal(QPoint(0, 0));
    Loggin::instance()(4, "Floater container %s:  %i floaters at (%i,%i), (%ix%i), visible: %i",
                       sillyName(this).c_str(), int(mFloaters.size()), origin.x(), origin.y(), width(), height(),
                       int(isVisible()));
    if (parentWidget())
        Loggin::instance()(4, "   Parent widget:  %s\n", parentWidget()->objectName().toLocal8Bit().constData());
    else
        Loggin::instance()(4, "\n");
}

void FloaterContainer::doneDraggingWindow()
{
    // The base class ends the drag first; snapPosition then works from the position that leaves.
    TykDockable::doneDraggingWindow();
    snapPosition();
}

std::vector<TykDockArea*> FloaterContainer::getValidDockWidgets()
{
    if (TykDockArea* side = host().dockArea())
        return {side};
    return {};
}

TiXmlElement* FloaterContainer::toXML()
{
    TiXmlElement* element = TykDockable::toXML();
    for (ZwFloatingWindow* floater : mFloaters) {
        auto* tabSet = new TiXmlElement("TabSet");
        // The title written here is the name that readTabSet hands to the host to find the page
        // again.
        for (FFGItem* page : floater->mPages)
            tabSet->LinkEndChild(Util::makeElementWithNameAndValue("Tab", page->windowTitle().toLocal8Bit().toStdString()));
        tabSet->LinkEndChild(Util::makeElementWithNameAndValue("Collapsed", floater->isCollapsed() ? 1.0f : 0.0f));
        element->LinkEndChild(tabSet);
    }
    return element;
}

bool FloaterContainer::fromXML(TiXmlElement* element)
{
    if (!TykDockable::fromXML(element))
        return false;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (Util::CICompare(child->Value(), "TabSet"))
            readTabSet(child);
    // A last set of unknown pages leaves no empty window behind.
    if (!mFloaters.empty() && mFloaters.back()->mPages.empty()) {
        // The pointer is kept because removeFloater takes the window off the list; having no
        // pages, the window is hidden there and gets no container of its own.
        ZwFloatingWindow* empty = mFloaters.back();
        removeFloater(empty);
        empty->deleteLater();
    }
    std::printf("read floatercontainer position:  %i, %i\n", x(), y());
    updateUI();
    // Sets the state it already has, but the override also schedules fixDragon for each window
    // when the container floats.
    setFloating(isFloating());
    std::printf("now have floatercontainer position:  %i, %i\n", x(), y());
    return true;
}

// The last window takes the set, unless it already has pages; a set of unknown pages
// leaves its window empty for the next set, and an empty window is not kept.
void FloaterContainer::readTabSet(TiXmlElement* tabSet)
{
    if (mFloaters.empty() || !mFloaters.back()->mPages.empty())
        addFloater(new ZwFloatingWindow(host()));
    ZwFloatingWindow* floater = mFloaters.back();
    bool collapsed = false;
    for (TiXmlElement* child = tabSet->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (Util::CICompare(child->Value(), "Collapsed")) {
            float value = 0.0f;
            Util::readValue(child, value);
            collapsed = value != 0.0f;
        } else if (Util::CICompare(child->Value(), "Tab")) {
            std::string name;
            Util::readValue(child, name);
            Loggin::instance()(4, "Adding tab called %s to %s\n", name.c_str(), sillyName(floater).c_str());
            // Appends, so the tabs keep their saved order; an unknown name is logged and skipped.
            if (FFGItem* page = host().getFFGItem(name))
                floater->addItem(page, int(floater->mPages.size()));
            else
                Loggin::instance()(LOG_ERROR, "Couldn't find tab item named %s\n", name.c_str());
        }
    }
    // Applied once the pages are in, wherever Collapsed stood in the set; without that element the
    // window is left expanded.
    floater->setCollapsed(collapsed);
}

std::string FloaterContainer::getIdentifier()
{
    if (!mFloaters.empty())
        if (FFGItem* page = mFloaters.front()->currentItem())
            return page->windowTitle().toLocal8Bit().toStdString();
    return "Anonymouse floaty window";
}

void FloaterContainer::setCollapsed(bool collapsed)
{
    for (ZwFloatingWindow* floater : mFloaters)
        floater->setCollapsed(collapsed);
}

bool FloaterContainer::isCollapsed()
{
    // One open window makes this false, so a double click on the title bar first collapses a mixed
    // stack and the next one opens it; an empty container counts as collapsed.
    return std::all_of(mFloaters.begin(), mFloaters.end(), [](ZwFloatingWindow* f) { return f->isCollapsed(); });
}

void FloaterContainer::setFloating(bool floating)
{
    TykDockable::setFloating(floating);
    if (!floating)
        return;
    // The window is the timer's context, so the call is dropped if the window is deleted within
    // that second.
    for (ZwFloatingWindow* floater : mFloaters)
        QTimer::singleShot(1000, floater, &ZwFloatingWindow::fixDragon);
}

void FloaterContainer::finishInit()
{
    // Remembered so that the windows finish their set-up unseen and a container that was hidden
    // stays hidden.
    const bool visible = isVisible();
    hide();
    for (ZwFloatingWindow* floater : mFloaters)
        floater->finishInit();
    fixDragon();
    setVisible(visible);
}
