// The animation options dialog offscreen: the type it opens on, the controls each
// type shows, the frame range and rows bounded by the document, and what its
// controls write into the settings it hands back.
#include "io/AnimationOptionsDialog.h"
#include "support/SmallDocument.h"
#include "ui_AnimationOptionsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The export settings belong to the application object, so they are reset before and after each
// test; otherwise the type or range left by one test would decide how the next dialog opens.
class AnimationOptions : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 6);
        app().mExport.settings = ExportSettings();
    }
    void TearDown() override
    {
        app().mExport.settings = ExportSettings();
        SmallDocument::TearDown();
    }
};

TEST_F(AnimationOptions, OpensOnTheLastAnimationTypeOrElseTheSpriteSheet)
{
    // Types 5 to 8 are the ones this dialog offers. Any other last type, such as 0 or 4 here,
    // falls back to 6.
    struct Case {
        int last, opened;
        bool rows, optimize;
        const char* info;
    } cases[] = {
        {0, 6, true, false, "Spritesheet, suitable for use in games."},
        {4, 6, true, false, "Spritesheet, suitable for use in games."},
        {5, 5, false, true, "Animated GIF file, great for easily sharing animations."},
        {7, 7, false, false, "Each frame will be its own file in the selected folder."},
        {8, 8, false, true, "Animated PNG file, higher quality than GIF."},
    };
    for (const Case& c : cases) {
        app().mExport.settings.type = c.last;
        AnimationOptionsDialog dialog(app(), nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Animation Options");
        EXPECT_EQ(dialog.size(), QSize(380, 273));
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
        EXPECT_EQ(dialog.settings.type, c.opened) << c.last;
        // Listed in the order of their type numbers, so type minus 5 is the index: 5 finds the GIF
        // button and 8 the PNG one.
        QRadioButton* checked[] = {dialog.ui->mGIFBox, dialog.ui->mSpriteSheetBox, dialog.ui->mFolderBox,
                                   dialog.ui->mPNGBox};
        EXPECT_TRUE(checked[c.opened - 5]->isChecked()) << c.last;
        // The dialog is never shown, so isVisible would be false for every control. isVisibleTo
        // asks whether the control would appear if the dialog did.
        EXPECT_EQ(dialog.ui->mSpriteSheetOptions->isVisibleTo(&dialog), c.rows) << c.last;
        EXPECT_EQ(dialog.ui->mOptimizeBox->isVisibleTo(&dialog), c.optimize) << c.last;
        EXPECT_EQ(dialog.ui->mInfoLabel->text(), c.info) << c.last;
    }
}

TEST_F(AnimationOptions, TheTypeButtonsChooseTheFileAndItsOptions)
{
    app().mExport.settings.optimize = false;
    AnimationOptionsDialog dialog(app(), nullptr);
    dialog.ui->mGIFBox->click();
    EXPECT_EQ(dialog.settings.type, 5);
    EXPECT_TRUE(dialog.ui->mOptimizeBox->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.ui->mOptimizeBox->isChecked());
    // A click toggles the box as a user would and has to reach the settings at once, in both
    // directions.
    dialog.ui->mOptimizeBox->click();
    EXPECT_TRUE(dialog.settings.optimize);
    dialog.ui->mOptimizeBox->click();
    EXPECT_FALSE(dialog.settings.optimize);
    dialog.ui->mFolderBox->click();
    EXPECT_EQ(dialog.settings.type, 7);
    EXPECT_FALSE(dialog.ui->mOptimizeBox->isVisibleTo(&dialog));
    dialog.ui->mPNGBox->click();
    EXPECT_EQ(dialog.settings.type, 8);
    dialog.ui->mSpriteSheetBox->click();
    EXPECT_EQ(dialog.settings.type, 6);
    EXPECT_TRUE(dialog.ui->mSpriteSheetOptions->isVisibleTo(&dialog));
}

TEST_F(AnimationOptions, TheFramesAndRowsAreBoundedByTheDocument)
{
    // Settings count frames from 0 and the boxes from 1, so this shows as 2. The row count is
    // stored as shown.
    app().mExport.settings.firstFrame = 1;
    app().mExport.settings.sheetRows = 3;
    AnimationOptionsDialog dialog(app(), nullptr);
    QSpinBox* first = dialog.ui->mFirstFrameBox;
    QSpinBox* last = dialog.ui->mLastFrameBox;
    QSpinBox* rows = dialog.ui->mRowsBox;
    EXPECT_EQ(first->value(), 2);
    EXPECT_EQ(last->maximum(), 6);
    EXPECT_EQ(last->value(), 6) << "9999 shows as the last frame";
    EXPECT_EQ(rows->value(), 3);
    EXPECT_EQ(rows->minimum(), 1);
    EXPECT_EQ(rows->maximum(), 6);
    // The spin box limits the value to its range before the settings see it: 40 becomes 6, and 0
    // becomes 1.
    rows->setValue(40);
    EXPECT_EQ(dialog.settings.sheetRows, 6);
    rows->setValue(0);
    EXPECT_EQ(dialog.settings.sheetRows, 1);

    last->setValue(4);
    EXPECT_EQ(dialog.settings.lastFrame, 3);
    // The maximum is stored as the open end 9999 instead of index 5, whereas 4 above is stored as
    // plain index 3.
    last->setValue(6);
    EXPECT_EQ(dialog.settings.lastFrame, 9999) << "frames added later are exported too";
    first->setValue(5);
    EXPECT_EQ(dialog.settings.firstFrame, 4);
    // The first frame is index 4 by now, and neither box moves the other to keep the range in
    // order.
    last->setValue(2);
    EXPECT_EQ(dialog.settings.lastFrame, 1) << "a range the wrong way round is the command's to swap";
    first->setValue(0);
    EXPECT_EQ(dialog.settings.firstFrame, 0);
    EXPECT_TRUE(dialog.settings.reservedFlag1);
}

} // namespace
