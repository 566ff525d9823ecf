#pragma once
// The tab strip of a floating window: tabs drag within it to reorder, onto another
// window's strip to move their page, onto a dock area to dock it, and anywhere else
// to open it floating. The drag carries the page's tab name ("TabName") and the
// cursor's offset in the strip ("Origin").
#include <QListWidget>

class DragBib;
class ZwFloatingWindow;

class ZwFloaterTabWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ZwFloaterTabWidget(QWidget* parent = nullptr);

    // The tabs share the strip's width.
    void resizeTabs();
    // Out-of-range indices are ignored.
    void removeItem(int i);
    using QListWidget::addItem;

    DragBib* mBib = nullptr;
    ZwFloatingWindow* mWindow = nullptr;
    bool mDragStarted = false;
    bool mArmed = true;
    QPoint mPressPos;
    bool mFalseDrag = false;

private:
    // The tab name and drop result of the last drag from this strip.
    QString mDraggedTab;
    bool mDropTaken = true;
    QPoint mDragOrigin;

protected:
    // The base's drag, noting whether anything took the drop.
    void startDrag(Qt::DropActions supportedActions) override;
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showBib();
    // Every area the owning window's container may dock into peeks, or stops.
    void setAreasPeeking(bool peeking);
    // A tab dropped where nothing took it opens its page floating at the cursor.
    void floatUntakenTab();
    // The place among the tabs that a drop at the point lands on.
    int dropPlace(QPoint at) const;
};
