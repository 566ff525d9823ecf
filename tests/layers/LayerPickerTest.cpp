// The layer picker and its flat list, offscreen: the rows of three cels, a drag that
// reorders them, and the questions that delete a cel or a layer.
#include "layers/LayerPicker.h"
#include "layers/ZwLayerList.h"

#include "document/Cel.h"

#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "ui_LayerPicker.h"

#include <QListWidget>
#include <QMimeData>

namespace {

// Sets up three layers with one cel each, makes layer 1 current and opens a picker on them. Tests
// then act on the picker's list as a user would, or call its delete functions, and check the
// document as well as the rows. The list runs opposite to the cel order: row r shows cel 2 - r.
// Questions that would block a test are answered by a ModalAnswerer that lives around the call.
class Picker : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(3, 1);
        // Cels are added in layer order, so each cel's index equals its layer number.
        for (int layer = 0; layer < 3; ++layer) {
            Cel* cel = app().justAddCel(layer, 0, Cel::FavelCel);
            cel->mProperties.name = "cel" + std::to_string(layer);
        }
        app().setLayerAndFrameDirectly(1, 0);
        picker = std::make_unique<LayerPicker>(nullptr);
        picker->updateUI();
    }
    QListWidget* list() { return picker->ui->mListWidget; }
    int celOf(int row) { return list()->item(row)->data(Qt::UserRole).toInt(); }

    std::unique_ptr<LayerPicker> picker;
};

TEST_F(Picker, RowsShowTheLastCelFirstAndTheCurrentOneLighter)
{
    ASSERT_EQ(list()->count(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(celOf(row), 2 - row) << row;
    EXPECT_EQ(list()->item(0)->text(), "cel2 [2:L2, F0]");
    EXPECT_EQ(list()->item(1)->background().color(), QColor(230, 230, 230));
    EXPECT_TRUE(list()->item(1)->isSelected());
    EXPECT_EQ(list()->item(0)->background().color(), QColor(170, 170, 170));
    EXPECT_EQ(list()->item(2)->background().color(), QColor(170, 170, 170));
}

TEST_F(Picker, DraggingTheBottomRowToTheTopMakesItsCelTheLast)
{
    const Cel* first = app().getCelAtIndex(0);
    // Moves one row, row 2, in front of row 0. That row shows cel 0, which must become cel 2,
    // since the top row stands for the last cel.
    ASSERT_TRUE(list()->model()->moveRows(QModelIndex(), 2, 1, QModelIndex(), 0));
    EXPECT_EQ(app().getCelAtIndex(2), first);
    EXPECT_EQ(first->mIndex, 2);
    EXPECT_EQ(celOf(0), 2);
    EXPECT_EQ(list()->item(0)->text().left(4), "cel0");
}

TEST_F(Picker, NoToTheRemovalQuestionKeepsTheDocument)
{
    {
        // The inner block ends this answerer before the Yes one is made, so only one is there for
        // each question.
        testsupport::ModalAnswerer no(QMessageBox::No);
        picker->deleteCurrentCel();
        EXPECT_EQ(no.texts().size(), 1);
    }
    EXPECT_EQ(app().getCelCount(), 3);
    testsupport::ModalAnswerer yes(QMessageBox::Yes);
    picker->deleteCurrentCel();
    EXPECT_EQ(app().getCelCount(), 2);
    EXPECT_EQ(list()->count(), 2);
}

TEST_F(Picker, TheListCarriesTheLayerOfTheCurrentRow)
{
    ZwLayerList& layers = *picker->ui->mListWidget;
    layers.setCurrentRow(0);
    class Exposed : public ZwLayerList {
    public:
        using ZwLayerList::mimeData;
    };
    std::unique_ptr<QMimeData> data(static_cast<Exposed&>(layers).mimeData({layers.item(0)}));
    ASSERT_TRUE(data);
    // Row 0 shows cel 2, which lies on layer 2.
    EXPECT_EQ(data->data("Layer"), "2");
}

TEST_F(Picker, CancellingTheLayerQuestionKeepsTheLayer)
{
    ZwLayerList& layers = *picker->ui->mListWidget;
    layers.setCurrentRow(0);
    {
        // Cancel has to leave all three layers in place, even though a row is selected.
        testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
        layers.hitDelete();
    }
    EXPECT_EQ(app().getLayerCount(), 3);
}

} // namespace
