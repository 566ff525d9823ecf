/*
 * Tags the list's drags with a key and brings up a full-screen marker when such a drag enters the
 * list itself. The marker is made on first need, reused afterwards, and hidden again in
 * mouseMoveEvent once the drag has ended; mMarkerShown links the two steps and is set only after
 * the marker exists.
 */
#include "animation/TimelineListWidget.h"

#include "foundation/GUIHooks.h"
#include "foundation/Loggin.h"
#include "panels/DragBib.h"

#include <QDragEnterEvent>
#include <QMimeData>

#include <cstdio>

TimelineListWidget::~TimelineListWidget() { delete mMarker; }

QMimeData* TimelineListWidget::mimeData(const QList<QListWidgetItem*> items) const
{
    QMimeData* data = QListWidget::mimeData(items);
    Loggin::instance()(LOG_INFO, "Requesting MIME data for %i items\n", items.size());
    data->setData("Timeline", QByteArray("Timeline"));
    return data;
}

void TimelineListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    std::printf("TimelineListWidget drag enter\n");
    // Refused in every case, the list's own drag included; what follows only brings up the marker.
    event->ignore();
    if (event->source() != this || !event->mimeData()->hasFormat("Timeline"))
        return;
    if (!mMarker)
        mMarker = new DragBib(nullptr, nullptr);
    if (!mMarker->isVisible()) {
        mMarker->showFullScreen();
        mMarker->raise();
        const QRect shown = mMarker->geometry();
        std::printf("Drag marker at %i,%i (%i x %i), at most %i x %i\n", shown.x(), shown.y(), shown.width(),
                    shown.height(), mMarker->maximumWidth(), mMarker->maximumHeight());
        // Raised after the marker, so that the full-screen window does not cover the program.
        if (QWidget* window = Util::mainWindow())
            window->raise();
    }
    mMarkerShown = true;
}

void TimelineListWidget::dragMoveEvent(QDragMoveEvent*) { std::printf("TimelineListWidget drag move!\n"); }

void TimelineListWidget::dragLeaveEvent(QDragLeaveEvent*) { std::printf("TimelineListWidget drag leave\n"); }

void TimelineListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The base class starts the drag in here and returns only when it is over, so the lines below
    // run after the drop.
    QListWidget::mouseMoveEvent(event);
    if (mMarkerShown) {
        mMarker->hide();
        mMarkerShown = false;
    }
    std::printf("mouse move ended on TimelineListWidget\n");
}
