// The Custom mode's settings pane: spacings shown against the hexagon's, a preset
// picked in the grid, the grid's context menu by kind of preset, saving a preset
// to the add-ons folder, and the editor's S and Backspace keys.
#include "modes/CustomDrawerWidget.h"
#include "modes/CustomFixture.h"
#include "support/ModalAnswerer.h"
#include "ui_CustomDrawer.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Works on the drawer's real settings pane: tests set its widgets or send it keys, then check the
// drawer, the pane and the number of undo points.
class CustomPaneTest : public CustomTest {
protected:
    void SetUp() override
    {
        CustomTest::SetUp();
        pane = dynamic_cast<CustomDrawerWidget*>(custom->getUIWidget());
        ASSERT_NE(pane, nullptr);
        pane->updateInterfaceForCurrentVersion();
        pane->updateUI();
        // Comes after the pane is filled, so undo points made while filling it would not be
        // counted.
        app().createRenderModeUndoState(true, false);
        undoCount = app().getUndoCount();
    }
    Ui_CustomDrawer& ui() { return *pane->mUi; }
    int newUndoPoints() const { return app().getUndoCount() - undoCount; }
    // Makes preset index the grid's current cell, as a click in the grid does.
    void pointAtPreset(int index)
    {
        ZwGridComboBox& box = *ui().mLoadBox;
        // Presets start in the grid's second row, since the first belongs to the "Preset..."
        // entry. With 4 columns, for example, preset 10 would be row 3, column 2.
        box.mGrid->setCurrentCell(1 + index / box.mColumns, index % box.mColumns);
    }
    QStringList menuFor(int index)
    {
        pointAtPreset(index);
        pane->showActionMenu(QPoint(1, 1));
        QStringList texts;
        // Disabled entries get " (off)", so one comparison checks texts, order and state together.
        for (QAction* action : pane->mActionMenu->actions())
            texts << action->text() + (action->isEnabled() ? "" : " (off)");
        pane->mActionMenu->hide();
        return texts;
    }

    CustomDrawerWidget* pane = nullptr;
    int undoCount = 0;
};

TEST_F(CustomPaneTest, SpacingsShowAgainstTheHexagonsAndStoreItsUnit)
{
    // The box shows a multiple of the hexagon's spacing, √3/2, and the shape stores the product:
    // 1.0 is stored as 0.866025404. The slider holds hundredths of the box's value, here 100.
    ui().mAspectSpinner->setValue(1.0);
    EXPECT_FLOAT_EQ(custom->mShape.columnAspect, 0.866025404f);
    EXPECT_EQ(ui().mAspectSlider->value(), 100);
    EXPECT_NEAR(custom->getColumnWidth(), 1.0f, 1e-5f);
    ui().mRowOffsetSlider->setValue(25);
    EXPECT_FLOAT_EQ(custom->mShape.rowOffset, 0.25f);
    EXPECT_DOUBLE_EQ(ui().mRowOffsetSpinner->value(), 0.25);
    // Set directly so that there is an angle to lose: switching the column flip on clears it.
    custom->mShape.rowAngleDelta = 15;
    ui().mColHFlipBox->click();
    EXPECT_EQ(custom->mShape.colHFlip, 1);
    EXPECT_EQ(custom->mShape.rowAngleDelta, 0.0f);
    EXPECT_FALSE(custom->mIdentityTransform);
    ui().mYSpinner->setValue(99.99);
    EXPECT_DOUBLE_EQ(ui().mYSpinner->value(), 99.99);
    // The x box stops at 99, so 99.99 becomes 99, while the y box takes 99.99 as it is.
    ui().mXSpinner->setValue(99.99);
    EXPECT_DOUBLE_EQ(ui().mXSpinner->value(), 99.0);
    EXPECT_FLOAT_EQ(custom->mPoints[0].x, 99.0f) << "the selected corner follows the boxes";
}

TEST_F(CustomPaneTest, APresetPickedInTheGridIsInstalledAndTheBoxShowsPresetAgain)
{
    ASSERT_EQ(ui().mLoadBox->itemText(0), "Preset...");
    pointAtPreset(10);
    // The grid's cell has to be set first, as it tells which preset is meant. Once the preset is
    // installed the box returns to entry 0, its caption.
    ui().mLoadBox->setCurrentIndex(3);
    EXPECT_EQ(custom->mShape.name, "Pixels");
    EXPECT_EQ(ui().mLoadBox->currentIndex(), 0);
    EXPECT_EQ(ui().mPointSpinner->value(), 4);
    EXPECT_EQ(newUndoPoints(), 1);
}

TEST_F(CustomPaneTest, TheGridsMenuOffersWhatAPresetsKindAllows)
{
    // A built-in preset can be neither saved nor deleted, so its menu holds just the name as a
    // disabled title.
    EXPECT_EQ(menuFor(0), QStringList{"Vud (off)"});
    CustomShape user = shapeOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    user.name = "Mine";
    custom->addPreset(user);
    const int index = int(custom->mPresets.size()) - 1;
    EXPECT_EQ(menuFor(index), (QStringList{"Mine (off)", "Save to Add-ons Folder"}));

    pointAtPreset(index);
    // An action made here works like the menu's own because menuAction() goes by its text.
    QAction save("Save to Add-ons Folder");
    pane->menuAction(&save);
    EXPECT_TRUE(custom->mPresets[size_t(index)].isSaved);
    EXPECT_EQ(custom->mPresets[size_t(index)].filePath, CustomDrawer::presetsFolder() + "Mine.fvc");
    // Saving also makes the preset the current shape.
    EXPECT_EQ(custom->mShape.hash(), user.hash());
    EXPECT_EQ(menuFor(index), (QStringList{"Mine (off)", "Delete Shape"}));

    // Has to exist before the delete is asked for, as it answers the question box. With No the
    // file must stay.
    testsupport::ModalAnswerer no(QMessageBox::No);
    QAction remove("Delete Shape");
    pane->menuAction(&remove);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(custom->mPresets[size_t(index)].filePath)));
}

TEST_F(CustomPaneTest, SSnapsEveryCornerAndBackspaceDeletesOneInOneUndoPoint)
{
    // A shift of about 0.036, small enough for the snap to bring the corner back to the hexagon's.
    custom->mPoints[0] += QMath::Vec3(0.03f, 0.02f, 0);
    QTest::keyClick(pane, Qt::Key_S);
    EXPECT_NEAR(custom->mPoints[0].x, Favel::zizPoints[0].x, kEps);
    EXPECT_NEAR(custom->mPoints[0].y, Favel::zizPoints[0].y, kEps);
    // Read here so that the check below counts the deletion by itself, whatever the snap added.
    const int afterSnap = newUndoPoints();
    custom->mSelectedPoint = 2;
    QTest::keyClick(pane, Qt::Key_Backspace);
    EXPECT_EQ(custom->getNumPoints(), 5);
    EXPECT_EQ(newUndoPoints(), afterSnap + 1);
    // The last argument marks the event as an auto-repeat, which keyClick() can't do, so the event
    // is built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(pane, &repeat);
    EXPECT_EQ(custom->getNumPoints(), 5) << "a held key's repeats do nothing";
}

} // namespace
