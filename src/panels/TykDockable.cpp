/*
 * Moves a panel between floating and stacking in a dock area, and turns its state into an XML
 * element and back. While a drag is on, each move of the window picks the area under the cursor,
 * has that one show and the other candidates hide. A release or a non-client mouse event then ends
 * the drag and docks the panel if an area was hit. mDragging ties these steps together: while it
 * is false, moves and releases get just the base handling. The candidate areas come from the
 * subclass through getValidDockWidgets.
 */
#include "panels/TykDockable.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "foundation/UtilXml.h"
#include "panels/DockRules.h"
#include "panels/FloaterTitleBar.h"
#include "panels/PanelHost.h"
#include "panels/TykDockArea.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <tinyxml.h>

TykDockable::TykDockable(PanelHost& host, QWidget* parent)
    : QDockWidget(parent), mTitleBar(new FloaterTitleBar(this)), mBottomLine(new QFrame(this)), mHost(host),
      mNoTitleBar(new QWidget(this))
{
    mBottomLine->setObjectName("mBottomLine");
    mBottomLine->setLineWidth(2);
    mBottomLine->setFrameShape(QFrame::HLine);
    mBottomLine->setFrameShadow(QFrame::Sunken);
    mBottomLine->hide();
    mNoTitleBar->hide();
    setTitleBarWidget(mTitleBar);
}

void TykDockable::startedDraggingWindow()
{
    std::printf("TykDockable started dragging!\n");
    mDragging = true;
    for (TykDockArea* area : getValidDockWidgets())
        area->setPeeking(true);
}

void TykDockable::draggedWindow()
{
    // The target is picked before the loop, so showing and hiding areas cannot shift the geometry
    // the choice rests on.
    TykDockArea* target = getDockableWidget();
    for (TykDockArea* area : getValidDockWidgets()) {
        area->setPeeking(true);
        if (area == target)
            area->tempShow();
        else
            area->tempHide();
    }
}

void TykDockable::doneDraggingWindow()
{
    // Non-client mouse events also arrive when no drag is on, and more than one event can report
    // the same drag's end; this lets just the first one dock the panel.
    if (!mDragging)
        return;
    // One more update for the final cursor position has the target area show itself before a drop
    // index is worked out in it.
    draggedWindow();
    // Cleared before docking, because docking can move the widget and moveEvent would take that
    // for more dragging.
    mDragging = false;
    if (TykDockArea* area = getDockableWidget())
        dockInto(area, area->getWidgetDropIndex(QCursor::pos()));
    for (TykDockArea* area : getValidDockWidgets())
        area->setPeeking(false);
}

void TykDockable::dockInto(TykDockArea* area, int index)
{
    std::printf("Gonna dock in a dockable dock area\n");
    setFloating(false);
    area->addWidget(this, index);
}

TykDockArea* TykDockable::getDockableWidget()
{
    const std::vector<TykDockArea*> areas = getValidDockWidgets();
    // Filled in the same order as areas, so the index that comes back leads to the right area; a
    // negative one means no hit. An area without a parent passes its own size as the parent's.
    std::vector<DockRules::AreaGeometry> geometry;
    for (TykDockArea* area : areas) {
        const QMath::IVec2 corner = Util::getGlobalWidgetPos(area);
        const QWidget* parent = area->parentWidget();
        geometry.push_back({QPoint(corner.x, corner.y), area->size(), parent ? parent->size() : area->size(),
                            area->isVertical(), area->isHidden()});
    }
    const int hit = DockRules::areaUnderCursor(geometry, QCursor::pos());
    return hit < 0 ? nullptr : areas[size_t(hit)];
}

TiXmlElement* TykDockable::toXML()
{
    auto* element = new TiXmlElement(getClassName());
    const float values[] = {isFloating() ? 1.0f : 0.0f, float(x()),      float(y()),
                            float(width()),             float(height()), isVisible() ? 1.0f : 0.0f};
    const char* names[] = {"Floating", "x", "y", "width", "height", "open"};
    for (int i = 0; i < 6; ++i)
        element->LinkEndChild(Util::makeElementWithNameAndValue(names[i], values[i]));
    return element;
}

// An element of another class is refused before any field changes. Otherwise this fills the
// mStored fields and moves the panel, but neither floats, docks nor shows it.
bool TykDockable::fromXML(TiXmlElement* element)
{
    if (!Util::CICompare(element->Value(), getClassName())) {
        Loggin::instance()(LOG_ERROR, "Can't update a %s with data from %s\n", getClassName().c_str(),
                           element->Value());
        return false;
    }
    // An element without a Floating entry counts as floating, while a missing open, x or y entry
    // keeps the value already stored.
    mStoredFloating = true;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string name = child->Value();
        float value = 0.0f;
        Util::readValue(child, value);
        if (Util::CICompare(name, "Floating"))
            mStoredFloating = value != 0.0f;
        else if (Util::CICompare(name, "open"))
            mStoredOpen = value != 0.0f;
        else if (Util::CICompare(name, "x"))
            mStoredX = int(value);
        else if (Util::CICompare(name, "y"))
            mStoredY = int(value);
    }
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    // The screens may have changed since the layout was saved. The adjusted corner also goes back
    // into the stored fields, so they agree with the position given to move.
    const QPoint corner = DockRules::ontoNearestScreen(QPoint(mStoredX, mStoredY), screens);
    mStoredX = corner.x();
    mStoredY = corner.y();
    move(corner);
    return true;
}

std::string TykDockable::getIdentifier() { return windowTitle().toLocal8Bit().toStdString(); }

void TykDockable::setShowTitleBar(bool show)
{
    // Qt falls back to its own title bar when none is set, so hiding the bar takes an empty,
    // hidden widget rather than null.
    QWidget* bar = show ? static_cast<QWidget*>(mTitleBar) : mNoTitleBar;
    setTitleBarWidget(bar);
    bar->setVisible(show);
}

void TykDockable::setFloating(bool floating)
{
    std::printf("Set floating on %s\n", objectName().toLocal8Bit().constData());
    // Qualified, since the plain name would call this method again without end.
    QDockWidget::setFloating(floating);
    if (QWidget* content = widget()) {
        content->setProperty("floating", floating);
        content->setContentsMargins(0, floating ? 0 : 2, 0, 2);
        // Style sheet rules that test the floating property are evaluated again only when the
        // widget is re-polished.
        QApplication::style()->unpolish(content);
        QApplication::style()->polish(content);
    }
}

void TykDockable::dockInAvailableArea()
{
    const std::vector<TykDockArea*> areas = getValidDockWidgets();
    if (areas.empty() || mDockArea || !areas.front())
        return;
    dockInto(areas.front(), -1);
}

void TykDockable::tempHide()
{
    // The flag is set only when a visible, undocked panel is hidden here, so tempShow won't open
    // one that was already closed. A second call finds the panel invisible and leaves the flag
    // set.
    if (mDockArea || !isVisible())
        return;
    hide();
    mTempHidden = true;
}

void TykDockable::tempShow()
{
    if (mTempHidden)
        show();
    mTempHidden = false;
}

bool TykDockable::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (mDragging)
            doneDraggingWindow();
        break;
    case QEvent::NonClientAreaMouseButtonRelease:
        doneDraggingWindow();
        break;
    case QEvent::NonClientAreaMouseMove:
        std::printf("QENCAMM!\n");
        doneDraggingWindow();
        break;
    default:
        break;
    }
    return QDockWidget::event(event);
}

void TykDockable::moveEvent(QMoveEvent* event)
{
    if (mDragging)
        draggedWindow();
    QDockWidget::moveEvent(event);
}

void TykDockable::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // Qt hides the panel only after this handler returns, so a refresh run right here would still
    // find it visible.
    mHost.refreshGUIInAMoment(500, false);
}
