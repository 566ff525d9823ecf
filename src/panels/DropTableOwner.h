#pragma once
// What a drop table asks the panel that owns it (the timeline, for its frame,
// frame-number and playhead tables): the drag data of its cells, where a drag may
// go, what a drop within the table or of a file means, and the overlays it paints
// after its items.
#include <QPoint>

#include <string>

class QMimeData;
class QTableWidget;
class QWidget;

class DropTableOwner {
public:
    // Adds the owner's keys for the dragged cell at (row, column).
    virtual void getTableData(const QTableWidget* table, int row, int column, QMimeData* data) = 0;
    virtual bool canDragTo(QTableWidget* table, int row, int column, const QMimeData* data) = 0;
    // A drag within the table dropped; cells as (column, row).
    virtual void orderChanged(QTableWidget* table, QPoint from, QPoint to, bool copy) = 0;
    virtual void dropFile(QTableWidget* table, QPoint cell, const std::string& path) = 0;
    virtual void doExtraDrawing(QWidget* table) = 0;
    // Brings the tables back after a drop they refused.
    virtual void updateUI() = 0;

protected:
    ~DropTableOwner() = default;
};
