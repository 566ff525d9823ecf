/*
 * Decides what may be dragged onto a table and carries out the drop. Drags that start in the table
 * record their start cell on entry, and the drop turns it back into a row and column for the
 * timeline. Drags from other widgets are refused on entry, and drags from outside must carry an
 * image file, which goes to the timeline or replaces a texture. mTimeline, mTextureTab and
 * mListener may each be null, and the matching step is then skipped.
 */
#include "panels/ZwDropTable.h"

#include "panels/DropTableOwner.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFalseDrag.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilGUIHooks.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>

std::string ZwDropTable::droppedFile(const QMimeData* data)
{
    // Only the first address counts; one that isn't a local file gives an empty path, which
    // callers take as nothing to drop.
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || urls.first().toLocalFile().isEmpty())
        return std::string();
    return Util::unmangleYosemiteFilename(urls.first().toLocalFile()).toStdString();
}

QMimeData* ZwDropTable::mimeData(const QList<QTableWidgetItem*> items) const
{
    QMimeData* data = QTableWidget::mimeData(items);
    // The list can hold null items, so the search runs from the back to the last real one, whose
    // cell stands for the whole drag.
    const auto last = std::find_if(items.rbegin(), items.rend(), [](QTableWidgetItem* item) { return item; });
    if (data && mTimeline && last != items.rend())
        mTimeline->getTableData(this, (*last)->row(), (*last)->column(), data);
    return data;
}

void ZwDropTable::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (mTimeline)
        mTimeline->doExtraDrawing(this);
}

void ZwDropTable::dragLeaveEvent(QDragLeaveEvent* event)
{
    mDragging = false;
    QTableWidget::dragLeaveEvent(event);
}

void ZwDropTable::dragEnterEvent(QDragEnterEvent* event)
{
    mDragging = true;
    QObject* source = event->source();
    Loggin::instance()(LOG_ECHO, "drag enter ZwDropTable (%s).  Source:  %s\n", objectName().toUtf8().constData(),
                       source ? source->objectName().toUtf8().constData() : "<none>");
    mDragSourceCell = -1;
    const QMimeData* data = event->mimeData();
    if (source == this) {
        // Cells are numbered row by row: with 5 columns, row 2 and column 3 give 13, which
        // dropWithin turns back with 13 / 5 = 2 and 13 % 5 = 3.
        mDragSourceCell = currentRow() * columnCount() + currentColumn();
        // The table's own drag is refused only when its data is marked invalid and not also valid;
        // unmarked data passes.
        if (data->hasFormat("valid") || !data->hasFormat("invalid"))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    if (source) {
        event->ignore();
        return;
    }
    const std::string path = droppedFile(data);
    if (path.empty()) {
        event->ignore();
        return;
    }
    Loggin::instance()(LOG_ECHO, "We're dragging %s to a ZwDropTable\n", path.c_str());
    if (Util::whatTypeIs(path) == Util::FILE_TYPE_IMAGE)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZwDropTable::dragMoveEvent(QDragMoveEvent* event)
{
    // The table shows its drop indicator; the action is ours to choose.
    QTableWidget::dragMoveEvent(event);
    // Off the cells the index is invalid, so canDragTo gets -1 for both row and column.
    const QModelIndex target = indexAt(event->pos());
    if (mTimeline && !mTimeline->canDragTo(this, target.row(), target.column(), event->mimeData())) {
        event->ignore();
        return;
    }
    const bool copy = event->proposedAction() == Qt::CopyAction;
    // Followed by accept rather than acceptProposedAction, which would put the proposed copy back
    // in place of the move.
    event->setDropAction(copy && !mAllowCopy ? Qt::MoveAction : event->proposedAction());
    event->accept();
}

void ZwDropTable::dropEvent(QDropEvent* event)
{
    mDragging = false;
    if (mTimeline && event->source()) {
        dropWithin(event);
        return;
    }
    const std::string path = droppedFile(event->mimeData());
    if (path.empty())
        return;
    Loggin::instance()(LOG_ECHO, "We're dropping %s to a ZwDropTable\n", path.c_str());
    if (Util::whatTypeIs(path) != Util::FILE_TYPE_IMAGE) {
        event->ignore();
        return;
    }
    // The timeline gets the cell as a point, x being the column and y the row, and (-1, -1) for a
    // drop off the cells; a texture is replaced only on a real cell.
    const QModelIndex target = indexAt(event->pos());
    Loggin::instance()(LOG_ECHO, "dropped %s at %i, %i\n", path.c_str(), target.row(), target.column());
    if (mTimeline)
        mTimeline->dropFile(this, QPoint(target.column(), target.row()), path);
    else if (mTextureTab && target.isValid())
        replaceTexture(target.row(), target.column(), path);
    event->acceptProposedAction();
}

// A drag of the table's own cells reorders them; one from another widget is refused
// and the tables are brought back once its drag has ended.
void ZwDropTable::dropWithin(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        // Passing this as the context cancels the pending calls if the table is destroyed first.
        for (int ms : {600, 800, 1000})
            QTimer::singleShot(ms, this, [this] { mTimeline->updateUI(); });
        return;
    }
    // The action, start cell and target are read before the base handling, which may rearrange the
    // items and change the event's action.
    const bool copy = event->dropAction() == Qt::CopyAction;
    // At least 1, so a table without columns doesn't divide by zero.
    const int columns = std::max(1, columnCount());
    const QPoint from(mDragSourceCell % columns, mDragSourceCell / columns);
    const QModelIndex target = indexAt(event->pos());
    QTableWidget::dropEvent(event);
    mTimeline->orderChanged(this, from, QPoint(target.column(), target.row()), copy);
}

void ZwDropTable::replaceTexture(int row, int column, const std::string& path)
{
    Texturer& store = FavelApp::instance().getTexturer();
    const int slot = row * columnCount() + column;
    store.replaceImage(slot, path);
    // The count is read after the replacement, and the inner max keeps the upper bound at 0 for an
    // empty store, since clamp needs bounds in order.
    store.setCurrentIndex(std::clamp(slot, 0, std::max(0, store.slotCount() - 1)));
    Util::fileWasLoaded();
}

void ZwDropTable::startDrag(Qt::DropActions supportedActions)
{
    mDragging = true;
    // The base call returns only once the drag has ended, so the false drag is set after the drop
    // and stays until the next press clears it.
    QTableWidget::startDrag(supportedActions);
    Util::setFalseDrag();
}

void ZwDropTable::mousePressEvent(QMouseEvent* event)
{
    Util::clearFalseDrag();
    // A persistent index follows its cell when rows or columns move; a press off the cells leaves
    // it invalid.
    mPressedIndex = indexAt(event->pos());
    QTableWidget::mousePressEvent(event);
}

void ZwDropTable::mouseReleaseEvent(QMouseEvent* event)
{
    mPressedIndex = QPersistentModelIndex();
    QTableWidget::mouseReleaseEvent(event);
}

void ZwDropTable::mouseMoveEvent(QMouseEvent* event)
{
    // The listener's answer is ignored, so it can't hold the event back. It sees mouse moves
    // before the table does, but resizes and wheel turns after, when the table has already laid
    // itself out or scrolled.
    if (mListener)
        mListener->eventFilter(this, event);
    QTableWidget::mouseMoveEvent(event);
}

void ZwDropTable::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    if (mListener)
        mListener->eventFilter(this, event);
}

void ZwDropTable::wheelEvent(QWheelEvent* event)
{
    QTableWidget::wheelEvent(event);
    if (mListener)
        mListener->eventFilter(this, event);
}
