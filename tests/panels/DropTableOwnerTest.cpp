// A drop table that the timeline owns: the timeline adds its keys to the drag data of
// the last dragged cell, decides where a drag may go, takes a dropped image file at
// its cell, and paints over the table after its items.
#include "panels/DropTableOwner.h"
#include "panels/ZwDropTable.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingOwner : public DropTableOwner {
public:
    void getTableData(const QTableWidget*, int row, int column, QMimeData* data) override
    {
        data->setData("FrameIndex", QByteArray::number(column));
        asked.push_back(QPoint(column, row));
    }
    bool canDragTo(QTableWidget*, int, int column, const QMimeData*) override { return column < reachable; }
    void orderChanged(QTableWidget*, QPoint, QPoint, bool) override {}
    void dropFile(QTableWidget*, QPoint cell, const std::string& path) override { files.emplace_back(cell, path); }
    void doExtraDrawing(QWidget*) override { ++overlays; }
    void updateUI() override {}

    int reachable = 99;
    int overlays = 0;
    std::vector<QPoint> asked;
    std::vector<std::pair<QPoint, std::string>> files;
};

struct Table : ZwDropTable {
    using ZwDropTable::mimeData;
    using ZwDropTable::ZwDropTable;
};

class OwnedDropTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        mTable.setRowCount(1);
        mTable.setColumnCount(4);
        for (int c = 0; c < 4; ++c) {
            mTable.setColumnWidth(c, 30);
            mTable.setItem(0, c, new QTableWidgetItem);
        }
        mTable.resize(200, 80);
        mTable.setDragDropMode(QAbstractItemView::DragDrop); // as the timeline's form sets it
        mTable.mTimeline = &mOwner;
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(mImage);
        mTable.show();
    }

    // An image file dragged in from outside the program, then moved over (or dropped
    // onto) the centre of the cell at the column; whether the table took that.
    bool send(QEvent::Type type, int column)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(mImage)});
        const QPoint at = mTable.visualItemRect(mTable.item(0, column)).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mTable.viewport(), &enter);
        std::unique_ptr<QDropEvent> event;
        if (type == QEvent::DragMove)
            event = std::make_unique<QDragMoveEvent>(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        else
            event = std::make_unique<QDropEvent>(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event->ignore();
        QApplication::sendEvent(mTable.viewport(), event.get());
        return event->isAccepted();
    }

    QTemporaryDir mFolder;
    QString mImage = mFolder.filePath("frame.png");
    RecordingOwner mOwner;
    Table mTable;
};

TEST_F(OwnedDropTable, TheOwnerAddsItsKeysForTheLastDraggedCell)
{
    std::unique_ptr<QMimeData> data(mTable.mimeData({mTable.item(0, 1), nullptr, mTable.item(0, 2), nullptr}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(mOwner.asked, std::vector<QPoint>{QPoint(2, 0)});
    EXPECT_EQ(data->data("FrameIndex"), "2");
    mTable.mTimeline = nullptr;
    std::unique_ptr<QMimeData> plain(mTable.mimeData({mTable.item(0, 1)}));
    EXPECT_FALSE(plain->hasFormat("FrameIndex"));
}

TEST_F(OwnedDropTable, TheOwnerDecidesWhereADragMayGo)
{
    mOwner.reachable = 2;
    EXPECT_TRUE(send(QEvent::DragMove, 1));
    EXPECT_FALSE(send(QEvent::DragMove, 3)) << "a column the owner refuses";
}

TEST_F(OwnedDropTable, ADroppedImageFileGoesToTheOwnerAtItsCell)
{
    EXPECT_TRUE(send(QEvent::Drop, 3));
    ASSERT_EQ(mOwner.files.size(), 1u);
    EXPECT_EQ(mOwner.files[0].first, QPoint(3, 0));
    EXPECT_EQ(mOwner.files[0].second, mImage.toStdString());
    EXPECT_FALSE(mTable.mDragging);
}

TEST_F(OwnedDropTable, TheOwnerPaintsOverTheItems)
{
    mTable.grab();
    EXPECT_GT(mOwner.overlays, 0);
}

} // namespace
