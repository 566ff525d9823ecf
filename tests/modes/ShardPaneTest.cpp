// The Shards settings pane: aspect-ratio presets and typed ratios, the Super Grid
// options and the shape brushes, each edit one undo step.
#include "document/DocData.h"
#include "modes/ShardDrawerWidget.h"
#include "modes/ShardFixture.h"

#include "ui_ShardBrushes.h"
#include "ui_ShardDrawer.h"

#include <gtest/gtest.h>

namespace {

// Builds the real pane over the shard fixture and counts undo steps from a baseline, so that a
// test sees only the steps its own edits add.
class ShardPaneTest : public ShardTest {
protected:
    void SetUp() override
    {
        ShardTest::SetUp();
        pane = dynamic_cast<ShardDrawerWidget*>(shards->getUIWidget());
        ASSERT_NE(pane, nullptr);
        pane->finishInit();
        app().getDocData().gridDisabled = 0;
        pane->updateUI();
        // Both undo states are recorded before the count is read, so an edit is compared with the
        // settings as set up here and the setup itself does not count.
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        records = app().getUndoCount();
    }
    void TearDown() override
    {
        app().getDocData().gridDisabled = 0;
        // The image cel test changes the type; putting it back here covers a test that stops early
        // as well.
        cel->changeType(Cel::FavelCel);
        ShardTest::TearDown();
    }

    Ui_ShardDrawer& ui() { return *pane->mUi; }
    Ui_ShardBrushes& brushes() { return *pane->mBrushesUi; }
    int newRecords() const { return app().getUndoCount() - records; }
    // Setting a spin box's value from code does not emit editingFinished, so the signal is sent by
    // hand, once, after both terms are in place.
    void typeRatio(double numerator, double denominator)
    {
        ui().mNumeratorBox->setValue(numerator);
        ui().mDenominatorBox->setValue(denominator);
        emit ui().mDenominatorBox->editingFinished();
    }

    ShardDrawerWidget* pane = nullptr;
    int records = 0;
};

TEST_F(ShardPaneTest, APresetSetsTheRatioInOneUndoStep)
{
    ASSERT_EQ(ui().mPresetBox->count(), 5);
    EXPECT_EQ(ui().mPresetBox->currentText(), "Isometric (1:1)");
    ui().mPresetBox->setCurrentIndex(2);
    EXPECT_EQ(ui().mPresetBox->itemText(2), "Iso. Wide (3:2)");
    EXPECT_FLOAT_EQ(shards->mNumerator, 3.0f);
    EXPECT_FLOAT_EQ(shards->mDenominator, 2.0f);
    EXPECT_FLOAT_EQ(shards->getColumnWidth(), 1.0f);
    EXPECT_EQ(ui().mNumeratorBox->text(), "3.000");
    EXPECT_EQ(ui().mDenominatorBox->text(), "2.000");
    // Refreshing both boxes from the preset must not record steps of its own.
    EXPECT_EQ(newRecords(), 1);
    app().undo(true);
    EXPECT_FLOAT_EQ(shards->mNumerator, 1.0f);
}

TEST_F(ShardPaneTest, ATypedRatioSelectsItsPresetUntilCustomIsChosen)
{
    typeRatio(1, 2);
    EXPECT_EQ(ui().mPresetBox->currentText(), "Vidav (1:2)");
    EXPECT_FLOAT_EQ(shards->mDenominator, 2.0f);
    EXPECT_EQ(newRecords(), 1);
    // Index 4 is the last of the five entries, "Custom...". Choosing it sets mCustomWidth and
    // leaves the ratio alone.
    ui().mPresetBox->setCurrentIndex(4);
    EXPECT_TRUE(shards->mCustomWidth);
    EXPECT_FLOAT_EQ(shards->mDenominator, 2.0f) << "Custom... keeps the ratio";
    // 3:2 is also the preset at index 2, but while mCustomWidth is set a matching ratio no longer
    // selects its preset. Picking a preset clears the flag again.
    typeRatio(3, 2);
    EXPECT_EQ(ui().mPresetBox->currentText(), "Custom...");
    ui().mPresetBox->setCurrentIndex(0);
    EXPECT_FALSE(shards->mCustomWidth);
    EXPECT_FLOAT_EQ(shards->mNumerator, 0.86603f);
}

TEST_F(ShardPaneTest, ARatioMatchingNoPresetShowsCustomAndTheBoxesTakeTheirLimits)
{
    // 20 / 0.1 is 200, the widest ratio the mode takes.
    typeRatio(20, 0.1);
    EXPECT_EQ(ui().mPresetBox->currentText(), "Custom...");
    EXPECT_FLOAT_EQ(shards->mNumerator, 20.0f);
    EXPECT_FLOAT_EQ(shards->mDenominator, 0.1f);
    // With a step of zero the arrows leave a box's value unchanged.
    EXPECT_EQ(ui().mNumeratorBox->singleStep(), 0.0);
}

// The grid's hidden flag is a view setting that document-settings undo points leave
// out, so the undo step takes back Super Grid alone.
TEST_F(ShardPaneTest, SuperGridShowsAHiddenGridInOneUndoStep)
{
    app().getDocData().gridDisabled = 1;
    ui().mSuperGridBox->click();
    EXPECT_TRUE(shards->mSuperGrid);
    EXPECT_EQ(app().getDocData().gridDisabled, 0);
    EXPECT_TRUE(ui().mAutoShapeBox->isEnabled());
    EXPECT_EQ(newRecords(), 1);
    app().undo(true);
    EXPECT_FALSE(shards->mSuperGrid);
}

TEST_F(ShardPaneTest, TurningSuperGridOffUnchecksAndDisablesPreserve)
{
    ui().mSuperGridBox->click();
    // Preserve can only be clicked once Super Grid is on, since click() does nothing on a disabled
    // button.
    ui().mAutoShapeBox->click();
    EXPECT_TRUE(shards->mPreserveSuperGrid);
    ui().mSuperGridBox->click();
    EXPECT_FALSE(shards->mPreserveSuperGrid);
    EXPECT_FALSE(ui().mAutoShapeBox->isChecked());
    EXPECT_FALSE(ui().mAutoShapeBox->isEnabled());
}

TEST_F(ShardPaneTest, BrushesStepAndWrapInBrushOrder)
{
    struct Case {
        int from;
        bool next;
        int to;
    };
    // Shard modes: Zuravos 1 is brush 1, 120 Tri 4 brush 2, X-Els 5 brush 9.
    for (const Case& c : {Case{1, true, 4}, Case{5, true, 1}, Case{1, false, 5}, Case{4, false, 1}}) {
        shards->mShardMode = c.from;
        EXPECT_TRUE(c.next ? pane->nextBrush() : pane->previousBrush());
        EXPECT_EQ(shards->mShardMode, c.to) << c.from << (c.next ? " next" : " previous");
    }
    // Mode 12 belongs to no brush, so there is no place to step from: both calls return false and
    // leave the mode as it was.
    shards->mShardMode = 12;
    EXPECT_FALSE(pane->nextBrush());
    EXPECT_FALSE(pane->previousBrush());
    EXPECT_EQ(shards->mShardMode, 12);
}

TEST_F(ShardPaneTest, SelectBrushTakesOneToNineThroughTheMode)
{
    EXPECT_FALSE(shards->selectBrush(0));
    EXPECT_FALSE(shards->selectBrush(10));
    // A refused brush number must not leave an empty undo step behind.
    EXPECT_EQ(newRecords(), 0);
    EXPECT_TRUE(shards->selectBrush(8));
    // Brush numbers count from 1 in brush order and differ from the modes: brush 8 is mode 6.
    EXPECT_EQ(shards->mShardMode, 6);
    EXPECT_TRUE(brushes().mZizButton->isChecked());
    EXPECT_EQ(newRecords(), 1);
}

TEST_F(ShardPaneTest, AClickedBrushButtonSetsItsShardModeInOneUndoStep)
{
    brushes().mBigZizButton->click();
    EXPECT_EQ(shards->mShardMode, 7);
    EXPECT_EQ(newRecords(), 1);
    // The status tip holds the button's shard mode as text, the same number the click sets.
    EXPECT_EQ(brushes().mBigZizButton->statusTip(), "7");
}

TEST_F(ShardPaneTest, OnAnImageCelTheGridBoxPicksTheBrush)
{
    cel->changeType(Cel::ImageCel);
    pane->updateUI();
    // isHidden() reads the widget's own hidden flag, so the check works whether or not the pane is
    // on screen.
    EXPECT_FALSE(brushes().mIsoModeBox->isHidden());
    EXPECT_TRUE(brushes().BrushBar->isHidden());
    ZwGridComboBox& box = *brushes().mIsoModeBox;
    const int item = 7; // "Big Vud"
    // Row 0 is the box's own display row, so items start at row 1. With 3 columns, item 7 would
    // sit at row 3, column 1. The cell is set before the index, so the column is already known
    // when the index changes.
    box.mGrid->setCurrentCell(1 + item / box.mColumns, item % box.mColumns);
    box.setCurrentIndex(1 + item / box.mColumns);
    EXPECT_EQ(shards->mShardMode, 7);
    // After a pick the box returns to row 0, whose icon becomes the picked item's; equal cache
    // keys mean the same icon.
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.itemIcon(0).cacheKey(), box.getIconForItem(item).cacheKey());
    cel->changeType(Cel::FavelCel);
    pane->updateUI();
    EXPECT_TRUE(brushes().mIsoModeBox->isHidden());
}

} // namespace
