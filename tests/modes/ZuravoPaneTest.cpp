// The Zuravos Classic settings pane: the pitch's snap to 0, width and X-shift in
// rounded thousandths that never creep, the de-skew box following the alignment,
// and the conversion prompt's Cancel.
#include "modes/ShardDrawer.h"
#include "modes/ZuravoDrawerWidget.h"
#include "modes/ZuravoFixture.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"

#include "ui_ZuravoDrawer.h"

#include <gtest/gtest.h>

namespace {

// Drives the real controls and reads the drawer behind them, so both directions are covered: an
// edit reaching the drawer, and the drawer's value coming back to the controls.
class ZuravoPaneTest : public ZuravoTest {
protected:
    void SetUp() override
    {
        ZuravoTest::SetUp();
        pane = dynamic_cast<ZuravoDrawerWidget*>(zuravo->getUIWidget());
        ASSERT_NE(pane, nullptr);
        // Brings the controls in line with the settings the base fixture has just applied.
        pane->updateUI();
    }
    void TearDown() override
    {
        // The application outlives the test, so a held Shift would carry over to the next one.
        app().setShift(false);
        ZuravoTest::TearDown();
    }
    Ui_ZuravoDrawer& ui() { return *pane->mUi; }

    ZuravoDrawerWidget* pane = nullptr;
};

} // namespace

TEST_F(ZuravoPaneTest, APitchNearZeroSnapsUnlessShiftIsHeld)
{
    // Slider steps are thousandths. Without Shift, values strictly between -100 and 100 jump to 0,
    // so -99 snaps and -100 stays.
    const struct {
        int value;
        bool shift;
        int slider;
        float pitch;
    } cases[] = {{50, false, 0, 0.0f},   {50, true, 50, 0.05f},   {-99, false, 0, 0.0f},
                 {100, false, 100, 0.1f}, {-100, false, -100, -0.1f}, {-100, true, -100, -0.1f}};
    for (const auto& c : cases) {
        // Qt sliders signal a change only when the value differs, so each case starts from 500,
        // well outside the snapping range.
        ui().mPitchSlider->setValue(500);
        app().setShift(c.shift);
        ui().mPitchSlider->setValue(c.value);
        EXPECT_EQ(ui().mPitchSlider->value(), c.slider) << c.value << " shift " << c.shift;
        EXPECT_FLOAT_EQ(zuravo->mPitch, c.pitch) << c.value << " shift " << c.shift;
    }
}

TEST_F(ZuravoPaneTest, WidthsShowRoundedAndEditsDoNotCreep)
{
    ui().mWidthBox->setValue(0.5);
    // The box shows the width as a share of 1.1547, so 0.5 means 0.57735 and slider step 700 means
    // 0.80829.
    EXPECT_FLOAT_EQ(zuravo->mWidth, 0.57735f);
    EXPECT_EQ(ui().mWidthSlider->value(), 500);

    ui().mWidthSlider->setValue(700);
    EXPECT_NEAR(zuravo->mWidth, 0.80829f, 1e-5f);
    EXPECT_EQ(ui().mWidthSlider->value(), 700);
    const float width = zuravo->mWidth;
    // Edits of the other controls leave the width as it is.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds end on 400, the 0.4 checked below, and an even number of clicks restores
        // the rotation.
        ui().mOffsetSlider->setValue(i % 2 ? 400 : 600);
        ui().mRotateBox->click();
    }
    // Compared exactly, since a width read back from its rounded control would drift a little with
    // each edit.
    EXPECT_EQ(zuravo->mWidth, width);
    EXPECT_EQ(ui().mWidthSlider->value(), 700);
    EXPECT_FLOAT_EQ(zuravo->mRowOffset, 0.4f);

    ui().mWidthSlider->setValue(999);
    EXPECT_EQ(ui().mWidthSlider->value(), 999);
    ui().mOffsetBox->setValue(0.25);
    EXPECT_FLOAT_EQ(zuravo->mRowOffset, 0.25f);
    EXPECT_EQ(ui().mOffsetSlider->value(), 250);
    EXPECT_EQ(ui().mWidthSlider->value(), 999);
}

TEST_F(ZuravoPaneTest, DeskewIsOfferedOnlyWithAlignment)
{
    ASSERT_TRUE(ui().mAlignmentBox->isChecked());
    EXPECT_TRUE(ui().mDeskewBox->isEnabled());
    ui().mAlignmentBox->click();
    EXPECT_FALSE(zuravo->mPreserveAlignment);
    EXPECT_FALSE(ui().mDeskewBox->isEnabled());
    EXPECT_EQ(zuravo->mRowShift, 0.0f);
    ui().mAlignmentBox->click();
    EXPECT_TRUE(ui().mDeskewBox->isEnabled());
}

TEST_F(ZuravoPaneTest, CancellingTheConversionKeepsTheMode)
{
    // The answerer and the log tail must exist before the click, as the prompt is modal and is
    // answered while click() is still running.
    testsupport::ModalAnswerer answer(QMessageBox::Cancel);
    const LogTail log;
    ui().mConvertButton->click();
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains("the new Shards mode"));
    EXPECT_EQ(app().getCurrentDrawer(), zuravo);
    EXPECT_TRUE(log.has("Convert-to-shards aborted\n"));
}
