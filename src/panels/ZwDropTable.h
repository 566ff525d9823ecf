#pragma once
// A table with its own drag and drop: its cells dragged within it, and image files
// dropped from outside the program, which replace textures when the table serves
// the texture panel; a table the timeline owns asks it for its drag data, where
// drags may go and what drops mean, and lets it paint over its items.
#include <QPersistentModelIndex>
#include <QTableWidget>

class DropTableOwner;

class ZwDropTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    QWidget* mTextureTab = nullptr;  // the texture panel the table serves, when set
    int mDragSourceCell = -1;        // row x columns + column where a drag of this table began
    QPersistentModelIndex mPressedIndex;
    QObject* mListener = nullptr;    // sees resize, mouse-move and wheel events
    bool mAllowCopy = true;          // when false a proposed copy becomes a move
    DropTableOwner* mTimeline = nullptr; // not owned; the timeline owning the table, when set
    bool mDragging = false;          // from a drag's entry or start to its drop or leaving

protected:
    QMimeData* mimeData(const QList<QTableWidgetItem*> items) const override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The local file of the drag's first address, empty when there is none.
    static std::string droppedFile(const QMimeData* data);
    void replaceTexture(int row, int column, const std::string& path);
    void dropWithin(QDropEvent* event);
};
