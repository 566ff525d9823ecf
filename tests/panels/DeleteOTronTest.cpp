// The Manage Items dialog: removals, reorders and the trash button taking drops.
#include "panels/DeleteOTron.h"

#include "layers/ZwDropButton.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

struct ManageItems : ::testing::Test {
    void SetUp() override
    {
        // Set before the dialog is built, so that files it opens by relative path are looked up
        // from the source tree.
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        dialog = std::make_unique<DeleteOTron>();
        dialog->setList({"a", "b", "c"});
    }
    // Children are found by object name, so renaming one in the form makes this return null.
    QListWidget* list() const { return dialog->findChild<QListWidget*>("mItemList"); }
    ZwDropButton* trash() const { return dialog->findChild<ZwDropButton*>("mTrashButton"); }
    void key(int code)
    {
        // Sent straight to the dialog and handled before sendEvent returns, so no test needs
        // keyboard focus or an event loop.
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &event);
    }
    std::unique_ptr<DeleteOTron> dialog;
};

} // namespace

TEST_F(ManageItems, TheFormIsTheFixedSizeManageItemsDialog)
{
    EXPECT_EQ(dialog->windowTitle(), "Manage Items");
    EXPECT_EQ(dialog->minimumSize(), QSize(297, 288));
    EXPECT_EQ(dialog->maximumSize(), QSize(297, 288));
    EXPECT_EQ(list()->dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_FALSE(trash()->icon().isNull()) << "the trash icons load";
    // getList() answers with each entry's index in the list given to setList(), not with its text
    // or present row.
    EXPECT_EQ(dialog->getList(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ManageItems, TheTrashButtonAndTheDeleteKeysRemoveTheCurrentEntry)
{
    list()->setCurrentRow(1);
    trash()->click();
    EXPECT_EQ(dialog->getList(), (std::vector<int>{0, 2}));
    // Rows are now a and c, so row 1 holds the entry with index 2 and its removal leaves only 0.
    list()->setCurrentRow(1);
    key(Qt::Key_Backspace);
    EXPECT_EQ(dialog->getList(), (std::vector<int>{0}));
    list()->setCurrentRow(0);
    key(Qt::Key_Delete);
    EXPECT_TRUE(dialog->getList().empty());
}

TEST_F(ManageItems, NothingSelectedRemovesNothing)
{
    list()->setCurrentRow(2);
    // clearSelection() leaves row 2 current, so removal has to look at the selection and not just
    // at the current row.
    list()->clearSelection();
    key(Qt::Key_Delete);
    dialog->buttonHit();
    EXPECT_EQ(dialog->getList(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ManageItems, EntriesKeepTheirIndexWhenReordered)
{
    // takeItem() runs first and hands over c, leaving a and b; insertItem() then takes ownership
    // again. The index travels with the item, hence 2, 0, 1.
    list()->insertItem(0, list()->takeItem(2));
    EXPECT_EQ(dialog->getList(), (std::vector<int>{2, 0, 1}));
}

TEST(ManageItemsEmpty, AnEmptyListGivesAnEmptyList)
{
    DeleteOTron dialog;
    dialog.setList({});
    EXPECT_TRUE(dialog.getList().empty());
}

TEST(DropButton, TheAcceptRoleTakesEveryDropAsAMoveAndAnnouncesIt)
{
    // A drag without locators enters any drop button; only the accept role acts on its drop.
    for (const char* role : {"accept", "trash"}) {
        // A new button for each role, so neither the role nor the count carries over.
        ZwDropButton button;
        button.setAcceptDrops(true);
        button.setProperty("function", role);
        button.fixIconColors();
        int deleted = 0;
        QObject::connect(&button, &ZwDropButton::somethingWasDeleted, [&] { ++deleted; });
        QMimeData data;
        // The format Qt's item views give their own drags.
        data.setData("application/x-qabstractitemmodeldatalist", QByteArray("x"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &enter);
        EXPECT_TRUE(enter.isAccepted()) << role;
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &drop);
        const bool accepts = std::string(role) == "accept";
        // Both roles accept the entering drag, so the difference shows only here: the trash role
        // leaves the drop unaccepted and announces nothing.
        EXPECT_EQ(drop.isAccepted(), accepts) << role;
        EXPECT_EQ(deleted, accepts ? 1 : 0) << role;
        if (accepts) {
            EXPECT_EQ(drop.dropAction(), Qt::MoveAction) << "so the list removes what it dragged";
        }
    }
}
