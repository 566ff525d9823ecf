#pragma once
// The timeline's view chooser ("Layers", "Timeline"): its drags carry the "Timeline"
// key, so that dropping it where no dock takes it floats the panel; while such a drag
// runs a full-screen marker shows where it may land. The list itself takes no drop.
#include <QListWidget>

class DragBib;

class TimelineListWidget : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    ~TimelineListWidget() override;

    bool markerShown() const { return mMarkerShown; }

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DragBib* mMarker = nullptr; // made on first need, without a parent
    bool mMarkerShown = false;
};
