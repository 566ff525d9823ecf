// The icon-grid combo box, the list combo box, the drop table and the background
// delegate.
#include "panels/BackgroundDelegate.h"
#include "panels/ZwComboBox.h"
#include "panels/ZwDropTable.h"
#include "panels/ZwGridComboBox.h"

#include "SyntheticMouse.h"
#include "document/AppFixture.h"
#include "foundation/UtilFalseDrag.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QUrl>

#include <fstream>
#include <memory>

using namespace panelstest;

namespace {

// Exercises four item widgets on their own: the grid and list combo boxes, the delegate that
// paints table cells, and the drop table. The combo boxes are filled with labelled items and
// driven by key and mouse events, then asked for their selection. The delegate paints into an
// image whose pixels are read back. The drop table gets drag events at its viewport in the order
// Qt needs, entry first, and its drops are checked against the application's texture store.
QIcon someIcon()
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Labels count from 0, so a tool tip such as "item 4" also tells the item's index.
void fill(ZwGridComboBox& box, int count)
{
    for (int i = 0; i < count; ++i)
        box.addItemToGrid(QString("item %1").arg(i), someIcon());
}

} // namespace

TEST(GridComboBox, ItemsFillTheGridRowByRowBelowTheEmptyTopRow)
{
    ZwGridComboBox box;
    fill(box, 5);
    // Four columns put 5 items in two rows. With the one-pixel row above and a row of height 0
    // below, that makes 4.
    EXPECT_EQ(box.mGrid->rowCount(), 4);
    EXPECT_EQ(box.mGrid->rowHeight(0), 1);
    EXPECT_EQ(box.mGrid->rowHeight(3), 0);
    EXPECT_EQ(box.mGrid->rowHeight(2), 76);
    EXPECT_EQ(box.mGrid->item(2, 0)->toolTip(), "item 4");
    box.mGrid->setCurrentCell(2, 0);
    // The index is (row - 1) * columns + column, here (2 - 1) * 4 + 0 = 4.
    EXPECT_EQ(box.getGridSelection(), 4);
    box.mGrid->setCurrentCell(0, 1);
    EXPECT_EQ(box.getGridSelection(), -1) << "the top row holds no item";
}

TEST(GridComboBox, SevenRowsAndMoreScrollBehindSixShownRows)
{
    struct Case {
        int items;
        bool scrolls;
        QSize size;
    };
    // 24 items fill six rows, and the 25th starts a seventh. The height is 76 a row plus 12: 164
    // for two rows and 468 for six, where it stops growing. The scroll bar adds 16 to the width.
    for (const Case& c : {Case{24, false, QSize(312, 468)}, Case{25, true, QSize(328, 468)},
                          Case{5, false, QSize(312, 164)}}) {
        ZwGridComboBox box;
        fill(box, c.items);
        EXPECT_EQ(box.mGrid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls) << c.items;
        EXPECT_EQ(box.mGrid->minimumSize(), c.size) << c.items;
        EXPECT_EQ(box.mGrid->maximumSize(), c.size) << c.items;
    }
}

TEST(GridComboBox, PickingAnotherCellOfTheSameRowNotifies)
{
    ZwGridComboBox box;
    fill(box, 6);
    std::vector<int> changes;
    QObject::connect(&box, qOverload<int>(&QComboBox::currentIndexChanged), [&](int row) { changes.push_back(row); });
    // Picked with the keyboard: the pop-up ignores mouse releases just after it opens.
    for (int column : {1, 2, 2}) {
        box.showPopup();
        box.mGrid->setCurrentIndex(box.mGrid->model()->index(1, column));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box.mGrid, &enter);
        EXPECT_FALSE(box.mGrid->isVisible());
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 1})) << "the current cell again is no change";
    EXPECT_EQ(box.getGridSelection(), 2);
}

TEST(GridComboBox, ARightClickAsksForTheMenuWithoutSelecting)
{
    ZwGridComboBox box;
    fill(box, 6);
    box.mGrid->setCurrentCell(1, 0);
    int menus = 0;
    QObject::connect(box.mGrid, &QWidget::customContextMenuRequested, [&](const QPoint&) { ++menus; });
    // The click falls on item 5, while item 0 is current and has to stay so.
    const QRect cell = box.mGrid->visualRect(box.mGrid->model()->index(2, 1));
    press(box.mGrid->viewport(), cell.center(), Qt::RightButton);
    release(box.mGrid->viewport(), cell.center(), Qt::RightButton);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(box.getGridSelection(), 0);
}

TEST(GridComboBox, ClearingStartsTheCountAgain)
{
    ZwGridComboBox box;
    fill(box, 9);
    box.clearGrid();
    fill(box, 3);
    // The row count starts afresh: the top row, one row of items and the closing row.
    EXPECT_EQ(box.mGrid->rowCount(), 3);
    box.mGrid->setCurrentCell(1, 2);
    EXPECT_EQ(box.getGridSelection(), 2);
    EXPECT_FALSE(box.getIconForItem(2).isNull());
    // Index 3 is a place in the grid without an item, and 40 lies beyond its rows; both give a
    // null icon.
    EXPECT_TRUE(box.getIconForItem(3).isNull());
    EXPECT_TRUE(box.getIconForItem(40).isNull());
}

TEST(GridComboBox, AtLeastOneColumn)
{
    ZwGridComboBox box;
    // Zero columns would leave no place for an item and nothing to divide an index by, so the
    // count is raised to 1. Item 1 then lands in row 2.
    box.setColumnCount(0);
    fill(box, 2);
    EXPECT_EQ(box.mColumns, 1);
    EXPECT_EQ(box.mGrid->item(2, 0)->toolTip(), "item 1");
}

TEST(GridComboBox, AnImageThatDoesNotLoadAddsNothing)
{
    ZwGridComboBox box;
    EXPECT_FALSE(box.addItemToGrid("missing", testsupport::tempHome() + "/none.png", false));
    // A failed load leaves the count alone, so the next image gets index 0 and the numbering has
    // no gap.
    EXPECT_EQ(box.mCount, 0);
    EXPECT_TRUE(box.addItemToGrid("fill", FAVELS_SOURCE_DIR "/Resources/ui/fill_normal.png", false));
    EXPECT_EQ(box.getIconForItem(0).availableSizes().value(0), QSize(64, 64));
}

TEST(ComboBox, ThePopUpListIsNamedForTheStyleSheetsOnItsFirstShow)
{
    ZwComboBox box;
    box.addItems({"one", "two"});
    box.mMinListWidth = 140;
    box.showPopup();
    // The list is looked up only after the pop-up has been shown, since it gets its name then.
    auto* list = box.findChild<QListView*>("ModeListMenu");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GE(list->minimumWidth(), 140);
    box.hidePopup();
}

TEST(BackgroundDelegate, FramesSelectedCellsInsteadOfHighlightingThem)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QTableWidget table(1, 1);
    auto* item = new QTableWidgetItem();
    item->setBackground(QBrush(Qt::green));
    table.setItem(0, 0, item);
    BackgroundDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 20, 20);
    option.state = QStyle::State_Selected | QStyle::State_Enabled;
    {
        // The painter lives only in this block, so it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        delegate.paint(&painter, option, table.model()->index(0, 0));
    }
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::green)) << "no selection highlight";
    EXPECT_EQ(image.pixelColor(1, 10), QColor(Qt::black)) << "the frame";
}

namespace {

// Holds a table of 2 rows and 3 columns with fixed cell sizes that all fit in its viewport, plus
// the path of a real image and that of a text file. Events go to the viewport, which is where an
// item view receives its drags.
class DropTableTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        table = std::make_unique<ZwDropTable>(2, 3);
        table->setAcceptDrops(true); // as the forms set it
        table->resize(300, 100);
        for (int c = 0; c < 3; ++c)
            table->setColumnWidth(c, 50);
        table->setRowHeight(0, 30);
        table->setRowHeight(1, 30);
        // Cell (0, 0) is current throughout, so a drop elsewhere shows whether the table goes by
        // the pointer or by the current cell.
        table->setCurrentCell(0, 0);
        imagePath = FAVELS_SOURCE_DIR "/Resources/ui/fill_normal.png";
        textPath = testsupport::tempHome() + "/notes.txt";
        std::ofstream(textPath.toStdString()) << "text";
    }

    // The application hands moves, drops and the leave to the widget that took the
    // drag's entry; the leave also forgets that widget.
    void TearDown() override
    {
        QDragLeaveEvent leave;
        QApplication::sendEvent(table->viewport(), &leave);
        AppFixture::TearDown();
    }
    bool enter(const QMimeData* data, QPoint at, Qt::DropActions actions = Qt::CopyAction)
    {
        QDragEnterEvent event(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
        return event.isAccepted();
    }

    // The caller owns the data and must keep it until the last event that uses it, as a drag event
    // holds only the pointer.
    static std::unique_ptr<QMimeData> filesData(const QString& path)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    }
    QPoint cellCentre(int row, int column) const
    {
        return table->visualRect(table->model()->index(row, column)).center();
    }

    std::unique_ptr<ZwDropTable> table;
    QString imagePath, textPath;
};

} // namespace

TEST_F(DropTableTest, FromOutsideOnlyImageFilesAreTaken)
{
    struct Case {
        QString path;
        bool accepted;
    };
    for (const Case& c : {Case{imagePath, true}, Case{textPath, false}, Case{QString(), false}}) {
        // An empty path stands for data with no address at all, which must be refused just as the
        // text file is.
        auto data = c.path.isEmpty() ? std::make_unique<QMimeData>() : filesData(c.path);
        EXPECT_EQ(enter(data.get(), QPoint(10, 10)), c.accepted) << c.path.toStdString();
    }
}

TEST_F(DropTableTest, ACopyBecomesAMoveWhereCopiesAreNotAllowed)
{
    auto data = filesData(imagePath);
    // One entry serves both moves below; without it Qt would not deliver them to the table.
    ASSERT_TRUE(enter(data.get(), cellCentre(0, 0), Qt::CopyAction | Qt::MoveAction));
    for (bool allowCopy : {true, false}) {
        table->mAllowCopy = allowCopy;
        QDragMoveEvent move(cellCentre(0, 1), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
        // Makes sure that the move starts out as a copy, so that a result of MoveAction is the
        // table's doing.
        ASSERT_EQ(move.proposedAction(), Qt::CopyAction);
        QApplication::sendEvent(table->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(move.dropAction(), allowCopy ? Qt::CopyAction : Qt::MoveAction);
    }
}

TEST_F(DropTableTest, AnImageDroppedOnTheTextureTableReplacesTheTextureUnderThePoint)
{
    QWidget texturePanel;
    // Having a texture panel set is what makes the table treat a dropped image as a new texture.
    table->mTextureTab = &texturePanel;
    Texturer& store = app().getTexturer();
    store.clearAll();
    // One empty slot for each of the 2 * 3 cells, so a cell's slot is row * 3 + column: (1, 1) is
    // 1 * 3 + 1 = 4.
    for (int slot = 0; slot < 6; ++slot)
        store.addImage("");
    auto data = filesData(imagePath);
    ASSERT_TRUE(enter(data.get(), cellCentre(0, 0)));
    QDropEvent drop(cellCentre(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(store.favtures[4].image.name, imagePath.toStdString()) << "row 1, column 1 of three columns";
    EXPECT_TRUE(store.favtures[0].image.name.empty()) << "not the current cell";
    EXPECT_EQ(store.getCurrentIndex(), 4);

    auto text = filesData(textPath);
    // The entry carries the image although the drop carries the text file. An entry with the text
    // would be refused and the drop would never arrive, so this way the drop's own check is
    // reached.
    ASSERT_TRUE(enter(data.get(), cellCentre(0, 0)));
    QDropEvent refused(cellCentre(0, 2), Qt::CopyAction, text.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(store.favtures[2].image.name.empty());
}

TEST_F(DropTableTest, APressEndsAFalseDrag)
{
    // The flag is shared by the whole program rather than kept in the table, so it is set here
    // before the press that has to clear it.
    Util::setFalseDrag();
    press(table->viewport(), cellCentre(1, 2));
    EXPECT_FALSE(Util::falseDrag());
    EXPECT_EQ(table->mPressedIndex.row(), 1);
    release(table->viewport(), cellCentre(1, 2));
    // The pressed cell is remembered only between press and release.
    EXPECT_FALSE(table->mPressedIndex.isValid());
}
