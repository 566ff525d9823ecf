/*
 * Holds dockable panels in a column or a row and moves them between itself and the main window.
 * Docking keeps a spacer and the peek widget behind the panels, and updateSize then sets the
 * height limits and visibility. During a drag setPeeking marks the drop place and gives an empty
 * area some thickness, which it takes back afterwards. A column that is too short has its windows
 * collapsed one at a time by makeSureThisFits. The panels' identifiers are saved in layout order,
 * and loading docks them again by name.
 */
#include "panels/TykDockArea.h"

#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "panels/DockRules.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"
#include "panels/TykDockable.h"
#include "panels/ZwFloatingWindow.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFrame>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <tinyxml.h>

namespace {

// The maximum thickness an area gets back when peeking ends.
constexpr int kUnboundedSize = 9999;

} // namespace

TykDockArea::TykDockArea(PanelHost& host, QWidget* parent)
    : QWidget(parent), mBottomLine(new QFrame(this)), mPeekWidget(new QWidget(this)), mHost(host)
{
    mBottomLine->setObjectName("mBottomLine");
    mBottomLine->setLineWidth(2);
    mBottomLine->setFrameShape(QFrame::HLine);
    mBottomLine->setFrameShadow(QFrame::Sunken);
    mPeekWidget->setObjectName("mPeekWidget");
    mPeekWidget->hide();
    // This property is for the style sheet and is set by tempShow and tempHide; mPeeking is a
    // separate state kept by setPeeking.
    setProperty("peeking", false);
    hide();
}

// Also false while no layout is set, so callers that need one must check for it themselves.
bool TykDockArea::isVertical() const { return qobject_cast<QVBoxLayout*>(layout()) != nullptr; }

std::vector<TykDockable*> TykDockArea::getDockables() const
{
    std::vector<TykDockable*> dockables;
    if (!layout())
        return dockables;
    // The layout also holds the spacer, whose widget is null, and helper widgets; the cast drops
    // them all.
    for (int i = 0; i < layout()->count(); ++i)
        if (auto* dockable = qobject_cast<TykDockable*>(layout()->itemAt(i)->widget()))
            dockables.push_back(dockable);
    return dockables;
}

bool TykDockArea::hasStuff() const { return !getDockables().empty(); }

void TykDockArea::splitIntoSingles(TykDockable* dockable, int index)
{
    // addWidget comes here only for a FloaterContainer with two or more windows, so the cast holds
    // and size() - 1 cannot wrap. The list is copied because the container loses windows during
    // the loop.
    auto* container = static_cast<FloaterContainer*>(dockable);
    const std::vector<ZwFloatingWindow*> floaters = container->mFloaters;
    // Works from the last window down to the second; the first stays in the container. With an
    // index of 0 or more each insertion pushes the earlier ones back: A, B, C at index 2 go in as
    // C, B, A and end up as A, B, C.
    for (size_t i = floaters.size() - 1; i >= 1; --i) {
        container->removeFloater(floaters[i]);
        container->updateSize(nullptr);
        addWidget(floaters[i]->mContainer, index);
    }
    addWidget(container, index);
}

void TykDockArea::addWidget(TykDockable* dockable, int index)
{
    auto* container = qobject_cast<FloaterContainer*>(dockable);
    if (container && container->mFloaters.size() >= 2) {
        splitIntoSingles(dockable, index);
        return;
    }
    // A panel already in this area is not moved. To put it elsewhere, remove it first, as
    // fixLayersTabSize does.
    if (dockable->parentWidget() == this)
        return;
    dockable->setShowTitleBar(false);
    // Changing the parent hides the widget in Qt, hence the show() further down.
    dockable->setParent(this);
    dockable->mDockArea = this;
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        // The top line, once in place, comes before the dockables.
        const int offset = box->indexOf(mBottomLine) >= 0 ? 1 : 0;
        // The index counts dockables, not layout items: with the top line at layout position 0,
        // index 1 becomes position 2. -1 stays as it is and appends.
        box->insertWidget(index == -1 ? -1 : index + offset, dockable, 1);
    } else {
        layout()->addWidget(dockable);
    }
    // An appended dockable lands behind the old spacer and peek widget, so both are put at the end
    // again. removeItem gives the spacer back without freeing it, so it is deleted here.
    if (mSpacer) {
        layout()->removeItem(mSpacer);
        delete mSpacer;
    }
    mSpacer = new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout()->addItem(mSpacer);
    layout()->removeWidget(mPeekWidget);
    layout()->addWidget(mPeekWidget);
    // Cleared before tempHide runs below, which then only resets the style property and leaves the
    // thickness alone.
    mTempShown = false;
    updateSize();
    show();
    makeSureThisFits(nullptr);
    dockable->updateUI();
    dockable->show();
    tempHide();
    mPeekWidget->hide();
    dockable->mDockArea = this;
}

void TykDockArea::removeWidget(TykDockable* dockable)
{
    dockable->mDockArea = nullptr;
    layout()->removeWidget(dockable);
    dockable->setShowTitleBar(true);
    // The main window becomes the parent, so the panel still has an owner after leaving the area.
    dockable->setParent(&mHost.window());
    if (!hasStuff() && mSpacer) {
        layout()->removeItem(mSpacer);
        delete mSpacer;
        mSpacer = nullptr;
    }
    updateSize();
    dockable->updateUI();
}

int TykDockArea::getWidgetDropIndex(QPoint global) const
{
    // All rectangles are in global coordinates, as the point must be. The index returned counts
    // dockables, which is what addWidget expects.
    std::vector<QRect> rects;
    for (TykDockable* dockable : getDockables())
        rects.push_back(QRect(dockable->mapToGlobal(QPoint(0, 0)), dockable->size()));
    return DockRules::dropIndex(rects, QRect(mapToGlobal(QPoint(0, 0)), size()), global);
}

void TykDockArea::showWithScrollArea(bool visible)
{
    setVisible(visible);
    // A column sits in the host's scroll area, which must appear and vanish with it.
    if (isVertical() && mHost.dockScrollArea())
        mHost.dockScrollArea()->setVisible(visible);
}

void TykDockArea::setThickness(int minimum)
{
    if (isVertical())
        setMinimumWidth(minimum);
    else
        setMinimumHeight(minimum);
}

void TykDockArea::setPeeking(bool peeking)
{
    const int drop = getWidgetDropIndex(QCursor::pos());
    const std::vector<TykDockable*> dockables = getDockables();
    // The mark is the bottom line of the dockable before the drop place: drop 2 lights dockable 1.
    // For drop 0 none matches, and the area's own top line serves.
    for (size_t i = 0; i < dockables.size(); ++i)
        dockables[i]->mBottomLine->setVisible(peeking && int(i) == drop - 1);
    mBottomLine->setVisible(drop == 0);
    // The marks above are refreshed on each call; the sizes change only when peeking starts or
    // ends, so a repeated call cannot overwrite the saved thickness.
    if (peeking != mPeeking) {
        mPeeking = peeking;
        const bool vertical = isVertical();
        if (peeking) {
            layout()->removeWidget(mPeekWidget);
            layout()->addWidget(mPeekWidget);
            if (vertical)
                mPeekWidget->setMinimumHeight(10);
            else
                mPeekWidget->setMinimumWidth(10);
            show();
            if (vertical) {
                if (mHost.dockScrollArea())
                    mHost.dockScrollArea()->show();
                updateSize();
            }
            const int thickness = vertical && dockables.empty() ? 50 : 10;
            // Must be read before setFixedWidth or setFixedHeight below replaces the minimum, or
            // the peek thickness would be restored as the resting one. An empty column peeks 50
            // wide, an empty row 10 high.
            mRestingThickness = vertical ? minimumWidth() : minimumHeight();
            if (dockables.empty()) {
                if (vertical) {
                    setFixedWidth(thickness);
                    mPeekWidget->resize(thickness, height());
                    resize(0, height());
                } else {
                    setFixedHeight(thickness);
                    mPeekWidget->resize(width(), thickness);
                    resize(width(), 0);
                }
            }
            mPeekWidget->show();
            if (vertical)
                mPeekWidget->setMinimumHeight(dockables.empty() ? height() : 10);
            std::printf("Dock area %s started peeking its lil face (viz = %i)\n",
                        objectName().toLocal8Bit().constData(), int(isVisible()));
        } else {
            std::printf("Dock area %s no longer peeking\n", objectName().toLocal8Bit().constData());
            // An area without panels vanishes again once the drag is over.
            setVisible(!dockables.empty());
            mPeekWidget->hide();
            // The form's minimum comes back too, so a column does not stay squeezed
            // to its peek width after the first drag.
            if (vertical) {
                // Fixing the size set both the maximum and the minimum, so both have to be undone.
                setMaximumWidth(kUnboundedSize);
                setMinimumWidth(mRestingThickness);
            } else {
                setMaximumHeight(kUnboundedSize);
                setMinimumHeight(mRestingThickness);
            }
        }
    }
    makeSureThisFits(nullptr);
}

void TykDockArea::setPeekingProperty(bool peeking)
{
    setProperty("peeking", peeking);
    // Qt matches property selectors in a style sheet when a widget is polished, so a changed
    // property shows only after polishing again.
    style()->unpolish(this);
    style()->polish(this);
}

void TykDockArea::tempShow()
{
    if (!property("peeking").toBool())
        setPeekingProperty(!hasStuff());
    // Widens only an empty area that is already peeking. mTempShown records that the thickness was
    // changed, so that tempHide undoes it once and only then.
    if (!hasStuff() && mPeeking && !mTempShown) {
        mTempShown = true;
        setThickness(50);
    }
}

void TykDockArea::tempHide()
{
    if (property("peeking").toBool())
        setPeekingProperty(false);
    // While the drag still peeks, the area goes back to the narrow 10 and not to its resting
    // thickness, which setPeeking restores later.
    if (mTempShown)
        setThickness(mPeeking ? 10 : mRestingThickness);
    mTempShown = false;
}

void TykDockArea::updateSize()
{
    std::vector<int> minimums, maximums;
    QLayout* box = layout();
    // Takes in each widget of the layout, the top line and peek widget included; only a column
    // uses the result.
    for (int i = 0; box && i < box->count(); ++i)
        if (QWidget* widget = box->itemAt(i)->widget()) {
            minimums.push_back(widget->minimumHeight());
            maximums.push_back(widget->maximumHeight());
        }
    if (isVertical()) {
        const QSize range = DockRules::areaHeightRange(minimums, maximums);
        // The QSize is used as a pair here: its width is the minimum height and its height the
        // maximum.
        setMinimumHeight(range.width());
        setMaximumHeight(range.height());
    }
    showWithScrollArea(hasStuff() || mPeeking);
}

void TykDockArea::makeSureThisFits(ZwFloatingWindow* growing)
{
    if (!isVertical() || !layout())
        return;
    // A window that is already collapsed is not growing, so it is not marked as such for the
    // choice below.
    if (growing && growing->isCollapsed())
        growing = nullptr;
    int needed = 0;
    std::vector<DockRules::CollapseItem> items;
    std::vector<QWidget*> widgets;
    for (int i = 0; i < layout()->count(); ++i) {
        QWidget* widget = layout()->itemAt(i)->widget();
        if (!widget)
            continue;
        // Hidden widgets take no room, but they still get an item below.
        if (!widget->isHidden())
            needed += widget->minimumHeight();
        DockRules::CollapseItem item;
        item.visible = !widget->isHidden();
        if (auto* container = qobject_cast<FloaterContainer*>(widget)) {
            for (size_t w = 0; w < container->mFloaters.size(); ++w) {
                item.windowsCollapsed.push_back(container->mFloaters[w]->isCollapsed());
                if (container->mFloaters[w] == growing)
                    item.growingWindow = int(w);
            }
        } else if (widget == mHost.timeline()) {
            item.timeline = true;
            item.timelineCollapsed = mHost.timeline()->isCollapsed();
        }
        // Both lists grow together, so the chosen item's index also finds its widget.
        items.push_back(item);
        widgets.push_back(widget);
    }
    if (needed <= height())
        return;
    const DockRules::CollapseChoice choice = DockRules::nextToCollapse(items);
    if (choice.item < 0) {
        std::printf("Can't do anything more to reclaim dockArea space ):\n");
        return;
    }
    // A chosen item without a window index stands for the timeline. Window indexes are filled in
    // only for containers, which is why the cast below holds.
    if (choice.window < 0)
        mHost.timeline()->setCollapsed(true);
    else
        static_cast<FloaterContainer*>(widgets[size_t(choice.item)])->mFloaters[size_t(choice.window)]->setCollapsed(true);
    // Measures again after each collapse, so no more is collapsed than needed. With minimums of
    // 300, 250 and 200 in a height of 600, 750 is too much; if the second shrinks to 30, the next
    // pass finds 530 and stops.
    makeSureThisFits(growing);
}

void TykDockArea::scrollToThis(TykDockable* dockable)
{
    QScrollArea* scroll = mHost.dockScrollArea();
    if (!isVertical() || !scroll)
        return;
    QScrollBar* bar = scroll->verticalScrollBar();
    const int value = bar->value();
    const int bottom = dockable->y() + dockable->height();
    // Scrolls just far enough. A panel at y 500, 200 high, in a view of 400 scrolled to 100 ends
    // 200 below the view, so the bar goes to 700 - 400 = 300. A panel above the view is aligned by
    // its top.
    if (bottom - scroll->height() - value > 0)
        bar->setValue(bottom - scroll->height());
    else if (dockable->y() < value)
        bar->setValue(dockable->y());
}

void TykDockArea::fixLayersTabSize()
{
    TykDockable* timeline = mHost.timeline();
    const std::vector<TykDockable*> dockables = getDockables();
    const auto at = std::find(dockables.begin(), dockables.end(), timeline);
    if (!timeline || at == dockables.end())
        return;
    // Docks the timeline again at its old place so that addWidget's whole set-up runs; without the
    // removal addWidget would return at once. The place is found beforehand, while the timeline is
    // still listed.
    removeWidget(timeline);
    addWidget(timeline, int(at - dockables.begin()));
}

void TykDockArea::finishInit()
{
    mInitialised = true;
    std::printf("Finishing dockarea init on %s...\n", objectName().toLocal8Bit().constData());
    if (mPeekWidget->isVisible()) {
        std::printf("re-hiding peek widget\n");
        // setPeeking does its restoring only on a change, so the state is set to true first to
        // make the next call count.
        mPeeking = true;
        setPeeking(false);
    }
    // From here on the top line holds layout position 0 in a column, and addWidget shifts its
    // indexes by one.
    if (isVertical())
        static_cast<QBoxLayout*>(layout())->insertWidget(0, mBottomLine);
    std::printf("updating size...\n");
    updateSize();
    std::printf("done!\n");
}

void TykDockArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat("TabName")) {
        event->acceptProposedAction();
        setPeeking(true);
    }
}

void TykDockArea::dragLeaveEvent(QDragLeaveEvent*) { setPeeking(false); }

void TykDockArea::dragMoveEvent(QDragMoveEvent* event)
{
    std::printf("TDA drag move at %i, %i\n", event->pos().x(), event->pos().y());
    event->acceptProposedAction();
}

void TykDockArea::dropEvent(QDropEvent* event)
{
    std::printf("TDA drop event!\n");
    if (event->mimeData()->hasFormat("TabName")) {
        const std::string name = QString::fromLocal8Bit(event->mimeData()->data("TabName")).toLocal8Bit().toStdString();
        // The window is created off screen and then docked. The drop index is worked out before
        // the new panel joins the layout, so it does not count itself.
        if (FloaterContainer* container = mHost.addFloatingWindow(name, QPoint(-1000, -1000))) {
            container->finishInit();
            addWidget(container, getWidgetDropIndex(mapToGlobal(event->pos())));
            container->setFloating(false);
            event->acceptProposedAction();
        }
    }
    QWidget::dropEvent(event);
    // Comes after the docking, so setPeeking finds the new panel and keeps the area visible. If
    // nothing was docked, an empty area hides again.
    setPeeking(false);
}

TiXmlElement* TykDockArea::toXML()
{
    // The tag is the area's object name. LinkEndChild hands each child to the element, and the
    // caller takes over the element returned.
    auto* element = new TiXmlElement(objectName().toLocal8Bit().constData());
    for (TykDockable* dockable : getDockables())
        element->LinkEndChild(Util::makeElementWithNameAndValue("Dockable", dockable->getIdentifier()));
    return element;
}

bool TykDockArea::fromXML(TiXmlElement* element)
{
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!Util::CICompare(child->Value(), "Dockable"))
            continue;
        std::string name;
        Util::readValue(child, name);
        // Either name means the timeline panel. Other names must belong to a page that has a
        // window in a container; the rest are skipped, and the result is still true.
        if (Util::CICompare(name, "Layers") || Util::CICompare(name, "Timeline")) {
            if (mHost.timeline()) {
                addWidget(mHost.timeline(), -1);
                std::printf("TDA:  add layers window\n");
            }
        } else if (FFGItem* page = mHost.getFFGItem(name)) {
            if (page->mFloatingWindow && page->mFloatingWindow->mContainer) {
                addWidget(page->mFloatingWindow->mContainer, -1);
                std::printf("TDA:  Add %s\n", name.c_str());
            }
        }
    }
    setPeeking(false);
    return true;
}
