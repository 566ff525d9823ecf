#pragma once
// The title bar a dockable shows while it floats: dragging it moves the panel (and
// may dock it), dragging a docked panel's bar 16 px tears it off, a double click
// collapses or expands it.
#include <QWidget>

class QLabel;
class TykDockable;

class FloaterTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit FloaterTitleBar(TykDockable* dockable);

    TykDockable* mDockable;
    QLabel* mTitleLabel;
    QPoint mDragOffset;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Takes a docked panel out of its area and carries the drag on with it floating.
    void undock();

    QPoint mPressGlobal;
};
