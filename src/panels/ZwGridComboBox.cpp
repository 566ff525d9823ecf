/*
 * Fills a table with icon cells and uses that table as both model and view of the combo box.
 * addItemToGrid places each item, and adjustSize then recomputes the cell and grid sizes, which
 * showPopup passes to the pop-up's frame. Because the base class thinks in rows, two connections
 * made in the constructor compare grid selections and announce a pick within the same row.
 */
#include "panels/ZwGridComboBox.h"

#include "foundation/UtilIcons.h"
#include "io/ImageFiles.h"

#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kMaxShownRows = 6;
constexpr int kScrollBarWidth = 16;

// Rounds up: 9 items in 4 columns give (9 + 3) / 4 = 3 rows.
int rowsFor(int count, int columns) { return (count + columns - 1) / columns; }

} // namespace

void ZwGCBTableWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit customContextMenuRequested(event->pos());
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void ZwGCBTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        QTableWidget::mouseReleaseEvent(event);
}

ZwGridComboBox::ZwGridComboBox(QWidget* parent)
    : QComboBox(parent)
    , mGrid(new ZwGCBTableWidget(5, 4, this))
{
    for (int column = 0; column < mGrid->columnCount(); ++column)
        mGrid->setItem(0, column, new QTableWidgetItem());
    mGrid->horizontalHeader()->hide();
    mGrid->verticalHeader()->hide();
    mGrid->verticalHeader()->setMinimumSectionSize(1);
    mGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    mGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    mGrid->setIconSize(QSize(mIconWidth, mIconHeight));
    // The model is set first, so that setView finds view and combo box on the same one; a
    // QTableWidget accepts no other.
    setModel(mGrid->model());
    setView(mGrid);
    // A pick of another cell in the current row changes no row; it is announced too.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { mNotifiedItem = getGridSelection(); });
    // Going from item 1 to item 3 of four columns stays in row 1, so the base emits just
    // activated; the items differ and the change is emitted here. That signal updates
    // mNotifiedItem as well.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        if (getGridSelection() != mNotifiedItem)
            emit currentIndexChanged(row);
    });
}

// Cells already filled are not moved, so the count has to be set before the first item. It is at
// least 1 because it serves as a divisor.
void ZwGridComboBox::setColumnCount(int columns)
{
    mColumns = std::max(1, columns);
    mGrid->setColumnCount(mColumns);
    adjustSize();
}

bool ZwGridComboBox::addItemToGrid(const QString& name, const QString& imagePath, bool recolour)
{
    ImageData image = Util::loadImage(imagePath.toStdString());
    if (!image.hasPixels())
        return false;
    if (recolour)
        image = Util::recolorIconWithUIHighlight(image);
    // QImage only wraps the loaded pixels; copy() gives the picture its own memory.
    const QImage picture =
        QImage(image.pixels, image.width, image.height, image.width * 4, QImage::Format_RGBA8888).copy();
    // A 128 by 64 picture for a 64 by 64 icon has ratio 2 against 1, so it is fitted by width to
    // 64 by 32.
    const bool fitHeight = float(mIconWidth) / float(mIconHeight) > float(image.width) / float(image.height);
    const QImage fitted = fitHeight ? picture.scaledToHeight(mIconHeight, Qt::FastTransformation)
                                    : picture.scaledToWidth(mIconWidth, Qt::FastTransformation);
    addItemToGrid(name, QIcon(QPixmap::fromImage(fitted)));
    return true;
}

void ZwGridComboBox::addItemToGrid(const QString& name, const QIcon& icon)
{
    const int n = mCount++;
    mGrid->setRowCount(rowsFor(n + 1, mColumns) + 2);
    const int row = 1 + n / mColumns, column = n % mColumns;
    QTableWidgetItem* cell = mGrid->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        mGrid->setItem(row, column, cell);
    }
    cell->setToolTip(name);
    cell->setIcon(icon);
    adjustSize();
}

int ZwGridComboBox::getGridSelection() const
{
    const QModelIndex current = mGrid->currentIndex();
    if (!current.isValid() || current.row() == 0)
        return -1;
    return (current.row() - 1) * mColumns + current.column();
}

QIcon ZwGridComboBox::getIconForItem(int n) const
{
    const QTableWidgetItem* cell = n < 0 ? nullptr : mGrid->item(1 + n / mColumns, n % mColumns);
    return cell ? cell->icon() : QIcon();
}

// clear() removes the model's rows, row 0 included; the next addItemToGrid creates them again
// through setRowCount.
void ZwGridComboBox::clearGrid()
{
    clear();
    mCount = 0;
}

void ZwGridComboBox::adjustSize()
{
    const int cellWidth = 2 * mPadding + mIconWidth, cellHeight = 2 * mPadding + mIconHeight;
    for (int column = 0; column < mGrid->columnCount(); ++column)
        mGrid->setColumnWidth(column, cellWidth);
    for (int row = 1; row < mGrid->rowCount(); ++row)
        mGrid->setRowHeight(row, cellHeight);
    if (mGrid->rowCount() > 0) {
        mGrid->setRowHeight(mGrid->rowCount() - 1, 0);
        mGrid->setRowHeight(0, 1);
    }
    const int rows = rowsFor(mCount, mColumns);
    mGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    const bool scrolls = rows > kMaxShownRows;
    mGrid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // With the default sizes, 4 columns and 3 rows give (64 + 12 + 2) * 4 = 312 by 3 * 76 + 12 =
    // 240.
    const QSize size((mIconWidth + 2 * mPadding + 2) * mColumns + (scrolls ? kScrollBarWidth : 0),
                     std::min(rows, kMaxShownRows) * cellHeight + 12);
    mGrid->setMinimumSize(size);
    mGrid->setMaximumSize(size);
}

void ZwGridComboBox::showPopup()
{
    if (QWidget* frame = mGrid->parentWidget()) {
        frame->setMinimumSize(mGrid->minimumSize());
        frame->setMaximumWidth(mGrid->minimumWidth());
    }
    QComboBox::showPopup();
}

// The base class also closes the pop-up through this after a pick, so the flag keeps it open then
// too.
void ZwGridComboBox::hidePopup()
{
    if (!mKeepOpen)
        QComboBox::hidePopup();
}
