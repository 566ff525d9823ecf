#pragma once
// The timeline panel's key filters. Keys typed over the panel go to the canvas (the
// panel's own controls take none, but a focused line edit keeps its keys); keys typed
// over its tables and trees delete the table's selection on Delete and Backspace when
// the canvas has no selection of its own, and are eaten otherwise, Shift aside.
#include "panels/TabDragHandler.h"

class QKeyEvent;

// What the filters ask of the program around the panel.
class TimelineKeyTarget {
public:
    // A pixel or a cell selection: then Delete and Backspace belong to the canvas.
    virtual bool canvasHasSelection() const = 0;
    // The canvas's key press (release false) or key release handling.
    virtual void canvasKey(QKeyEvent& event, bool release) = 0;
    virtual void flagCanvasRedraw() = 0;
    // Deletes the selection of a table or tree of the panel.
    virtual void deleteSelectionOf(QObject* view) = 0;

protected:
    ~TimelineKeyTarget() = default;
};

// Installed on the panel.
class TimelineEventFilter : public QObject {
    Q_OBJECT
public:
    explicit TimelineEventFilter(TimelineKeyTarget& target) : mTarget(target) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimelineKeyTarget& mTarget;
};

// Installed on each table and tree; the other events go to the tab drag handling.
class TLZurez : public TabDragHandler {
    Q_OBJECT
public:
    TLZurez(PanelHost& host, TimelineKeyTarget& target) : TabDragHandler(host), mTarget(target) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimelineKeyTarget& mTarget;
};
