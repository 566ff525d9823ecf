/*
 * Turns a drop on the widgets it filters into a floating window for a tab, or into an undocked
 * timeline moved to that point. Drag enters and moves with either format are only accepted, so
 * that Qt goes on to deliver the drop; every other event goes to the base filter.
 */
#include "panels/TabDragHandler.h"

#include "foundation/UtilFalseDrag.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"
#include "panels/TykDockable.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <cstdio>

namespace {

// The floating window's title bar above its tab strip.
constexpr int kTitleBarHeight = 44;

bool carriesPanel(const QMimeData* data)
{
    return data && (data->hasFormat("TabName") || data->hasFormat("Timeline"));
}

} // namespace

QPoint TabDragHandler::floaterPosition(QPoint drop, const QMimeData& data)
{
    // Both offsets stay 0 unless both numbers are read. A drop at (300, 200) with origin "12, 5"
    // gives (288, 151), as 5 + 44 comes off y.
    int dx = 0, dy = 0;
    if (data.hasFormat("Origin")) {
        const QByteArray origin = data.data("Origin");
        int x = 0, y = 0;
        if (std::sscanf(origin.constData(), "%i, %i", &x, &y) == 2) {
            dx = x;
            dy = y;
        }
    }
    return drop - QPoint(dx, dy + kTitleBarHeight);
}

bool TabDragHandler::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Drop && type != QEvent::DragEnter && type != QEvent::DragMove)
        return QObject::eventFilter(watched, event);
    // The drag enter and drag move events derive from QDropEvent, so one cast serves all three
    // types.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!carriesPanel(drop->mimeData()))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::DragEnter)
        std::printf("TabDragHandler on %s got a drag enter\n", watched->objectName().toLocal8Bit().constData());
    if (type == QEvent::Drop) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        const QPoint global = widget ? widget->mapToGlobal(drop->pos()) : drop->pos();
        const QMimeData& data = *drop->mimeData();
        // Tested before the tab, so data with both formats moves the timeline and opens no window.
        if (data.hasFormat("Timeline")) {
            mHost.setTimelineDocked(false);
            if (TykDockable* timeline = mHost.timeline())
                timeline->move(global);
            Util::setFalseDrag();
        } else {
            const std::string title = data.data("TabName").toStdString();
            if (FloaterContainer* container = mHost.addFloatingWindow(title, floaterPosition(global, data))) {
                container->finishInit();
                container->show();
                container->fixDragon();
            }
        }
    }
    drop->acceptProposedAction();
    return true;
}
