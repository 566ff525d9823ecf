// The animation settings dialog on a small document: the two frame rates and the
// tweening with either rate held, the explanation and duration, and what OK and
// Cancel leave in the document and its history.
#include "animation/AnimationSettingsDialog.h"

#include "support/SmallDocument.h"
#include "ui_AnimationSettings.h"

#include <memory>

namespace {

// Starts each test from one layer of 8 frames at 12 fps without tweening, the numbers the expected
// rates, counts and durations below are worked from.
class AnimationSettingsTest : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 8);
        // Set outside the history, so that the tests counting records or undo steps see only what
        // the dialog adds.
        withoutRecords([] {
            app().getDocData().fps = 12.0f;
            app().getDocData().tweening = 0;
        });
    }
    static DocData& doc() { return app().getDocData(); }
    // Call it after setting up the document: the boxes show the values found at the opening.
    static std::unique_ptr<AnimationSettingsDialog> open() { return std::make_unique<AnimationSettingsDialog>(); }
};

// One edit of the tweening box: which rate is held, the value typed, and the authored and export
// rates expected afterwards.
struct HoldCase {
    bool holdExport;
    int tweenBox;
    float fps, exportFps;
};

TEST_F(AnimationSettingsTest, TheTweeningKeepsTheHeldRate)
{
    // Each case starts at 12 fps with 2x tweening, an export rate of 24. Holding the authored
    // rate, 3x gives 12 * 3 = 36; holding the export rate, it gives 24 / 3 = 8. The first case
    // types the value already shown, so neither rate moves.
    const HoldCase cases[] = {
        {false, 2, 12.0f, 24.0f},
        {true, 3, 8.0f, 24.0f},
        {false, 3, 12.0f, 36.0f},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "hold export " << c.holdExport << ", box " << c.tweenBox);
        // The case before accepted its edits, so the rates are put back before a new dialog reads
        // them.
        withoutRecords([] {
            doc().fps = 12.0f;
            doc().tweening = 1;
        });
        auto dialog = open();
        Ui_AnimationSettings& ui = dialog->form();
        EXPECT_EQ(ui.mTweenBox->value(), 2);
        EXPECT_DOUBLE_EQ(ui.mExportFrameRateBox->value(), 24.0);
        if (c.holdExport)
            ui.mHoldExportButton->click();
        // The word marks the held rate; the authored one is held until the other button is
        // clicked.
        EXPECT_EQ(ui.mHoldExportButton->text(), c.holdExport ? "Fixed" : "");
        EXPECT_EQ(ui.mHoldAuthoredButton->text(), c.holdExport ? "" : "Fixed");
        ui.mTweenBox->setValue(c.tweenBox);
        // The box shows the multiplier, while the document stores the frames added between two: 2x
        // is stored as 1.
        EXPECT_EQ(doc().tweening, c.tweenBox - 1);
        EXPECT_FLOAT_EQ(doc().fps, c.fps);
        EXPECT_DOUBLE_EQ(ui.mFrameRateBox->value(), double(c.fps));
        EXPECT_DOUBLE_EQ(ui.mExportFrameRateBox->value(), double(c.exportFps));
        dialog->accept();
    }
}

TEST_F(AnimationSettingsTest, AnExportRateSetsTheAuthoredRateAndHoldsItself)
{
    // Stored 2 means 3x, so an export rate of 30 needs an authored rate of 10.
    doc().tweening = 2;
    auto dialog = open();
    Ui_AnimationSettings& ui = dialog->form();
    ui.mExportFrameRateBox->setValue(30.0);
    EXPECT_FLOAT_EQ(doc().fps, 10.0f);
    // Typing an export rate moves the hold to it without a click on the button.
    EXPECT_TRUE(ui.mHoldExportButton->isChecked());
    EXPECT_EQ(ui.mHoldExportButton->text(), "Fixed");
    // The tweening box stops where the document's signed byte would wrap.
    ui.mTweenBox->setValue(500);
    EXPECT_EQ(ui.mTweenBox->value(), 128);
    EXPECT_EQ(doc().tweening, 127);
    EXPECT_EQ(ui.mTweenBox->minimum(), 1);
}

// A tweening and looping setting, with the exported frame count, explanation and duration expected
// for it.
struct TextCase {
    int tweening, looping;
    int exported;
    const char* text;
    const char* duration;
};

TEST_F(AnimationSettingsTest, TheExplanationCountsTheExportedFrames)
{
    // Plain export keeps 8 frames, and 2x doubles them to 16. Looping mode 2 drops the last frame,
    // leaving 7 * 2 = 14. Durations divide by the export rate: 8 / 12 and 16 / 24 both give 0.67,
    // and 14 / 24 gives 0.58.
    const TextCase cases[] = {
        {0, 0, 8, "This document's 8 frames will be exported as a 8-frame animation.  <p>", "0.67 seconds"},
        {1, 1, 16,
         "This document's 8 frames, with 2x frame tweening, will be exported as a 16-frame animation.  <p>"
         "Animated layer properties will loop around to their values at the first frame.  <p>",
         "0.67 seconds"},
        {1, 2, 14,
         "This document's 8 frames, with 2x frame tweening, will be exported as a 14-frame animation.  <p>"
         "Animated layer properties will approach their values at the last frame. The last animation frame will not "
         "be exported.  <p>",
         "0.58 seconds"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        withoutRecords([&] {
            doc().tweening = int8_t(c.tweening);
            doc().propertyLooping = uint8_t(c.looping);
        });
        auto dialog = open();
        Ui_AnimationSettings& ui = dialog->form();
        EXPECT_EQ(app().getTotalExportedFrameCount(), c.exported);
        EXPECT_EQ(ui.mDescription->text().toStdString(), c.text);
        EXPECT_EQ(ui.mDurationLabel->text().toStdString(), c.duration);
        EXPECT_EQ(ui.mIcon->isHidden(), c.looping == 0);
        EXPECT_EQ(ui.mLoopingBox->currentIndex(), c.looping);
        EXPECT_TRUE(ui.mExportDurationBox->isHidden());
        EXPECT_EQ(dialog->windowTitle(), "Animation Settings");
        dialog->reject();
    }
}

TEST_F(AnimationSettingsTest, OkLeavesOneStepOfAllTheChanges)
{
    auto dialog = open();
    Ui_AnimationSettings& ui = dialog->form();
    ui.mFrameRateBox->setValue(10.0);
    ui.mTweenBox->setValue(2);
    ui.mLoopingBox->setCurrentIndex(1);
    dialog->accept();
    EXPECT_FLOAT_EQ(doc().fps, 10.0f);
    EXPECT_EQ(doc().tweening, 1);
    EXPECT_EQ(doc().propertyLooping, 1);
    const std::vector<Record> steps = records();
    ASSERT_FALSE(steps.empty());
    // All records but the newest carry the link: three would read true, true, false. That is what
    // lets the single undo below take back every setting.
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].linkName, "Change Animation Settings") << i;
        EXPECT_EQ(steps[i].linked, i + 1 < steps.size()) << i; // linked to the newest
    }
    app().undo(false);
    EXPECT_FLOAT_EQ(doc().fps, 12.0f);
    EXPECT_EQ(doc().tweening, 0);
    EXPECT_EQ(doc().propertyLooping, 0);

    // An export-rate change alone is recorded too, and undoes.
    withoutRecords([] {});
    auto again = open();
    // The undo left tweening at 0, where both rates are equal, so this writes 6 to fps and changes
    // nothing else.
    again->form().mExportFrameRateBox->setValue(6.0);
    again->accept();
    ASSERT_EQ(records().size(), 1u);
    app().undo(false);
    EXPECT_FLOAT_EQ(doc().fps, 12.0f);
}

TEST_F(AnimationSettingsTest, CancelRestoresTheSettingsTakenAtTheOpening)
{
    {
        auto dialog = open();
        dialog->form().mExportFrameRateBox->setValue(30.0);
        // Edits reach the document while the dialog is still open, so Cancel has to put the old
        // values back.
        EXPECT_FLOAT_EQ(doc().fps, 30.0f);
        dialog->reject();
        EXPECT_FLOAT_EQ(doc().fps, 12.0f);
    }
    {
        // The cancelled dialog above must have left nothing in the history.
        ASSERT_EQ(app().getUndoCount(), 0);
        auto dialog = open();
        // The authored rate is held here, so only the tweening changes and has to be restored.
        dialog->form().mTweenBox->setValue(4);
        EXPECT_EQ(doc().tweening, 3);
        dialog->reject();
        EXPECT_EQ(doc().tweening, 0);
        EXPECT_FLOAT_EQ(doc().fps, 12.0f);
    }
    {
        // Cancelling without an edit must not step the history back either.
        auto dialog = open();
        dialog->reject();
        EXPECT_EQ(app().getUndoIndex(), 0);
        EXPECT_FLOAT_EQ(doc().fps, 12.0f);
    }
}

} // namespace
