/*
 * Edits frame rate, tweening and looping straight in the document's DocData, with no copy of its
 * own except the opening values that Cancel needs. A control's signal reaches one of the two
 * valueChanged slots, which picks the setting by sender(), writes it and calls updateHelpText.
 * That rewrites the text and both rate boxes from the document while mUpdating makes the slots
 * ignore the signals this causes. The export rate is never stored: it is fps * (tweening + 1). The
 * undo group spans the dialog's life until accept or reject ends it.
 */
#include "animation/AnimationSettingsDialog.h"

#include "document/Favels.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "ui_AnimationSettings.h"

#include <algorithm>
#include <cstdio>

namespace {

FavelApp& app() { return FavelApp::instance(); }
DocData& doc() { return FavelApp::instance().getDocData(); }

uint64_t newestSerial()
{
    const UndoField* newest = app().getCurrentUndoField();
    return newest ? newest->serial : 0;
}

} // namespace

AnimationSettingsDialog::AnimationSettingsDialog(QWidget* parent)
    : ZwSlottedDialog(parent), mLoopRewindPixmap("Resources/ui/loop_rewind.png"),
      mLoopApproachPixmap("Resources/ui/loop_approach.png"), mUI(std::make_unique<Ui_AnimationSettings>())
{
    app().copyToPrevoiusState();
    mUI->setupUi(this);
    mUndoGroup = std::make_unique<UndoLinker>(app(), "Change Animation Settings", false);
    // Read after the group is opened, so that only records made from here on count as changes for
    // reject to undo.
    mOpeningSerial = newestSerial();
    mOpeningFPS = doc().fps;
    mOpeningTweening = doc().tweening;
    mOpeningLooping = doc().propertyLooping;

    mUI->mFrameRateBox->setValue(double(doc().fps));
    mUI->mExportFrameRateBox->setValue(double(doc().fps) * (doc().tweening + 1));
    mUI->mLoopingBox->setCurrentIndex(doc().propertyLooping);
    mUI->mExportDurationBox->hide();
    mUI->mHoldAuthoredButton->setChecked(true);
    // The ceiling goes in before the value, because a spin box clamps what it is given to the
    // maximum in force.
    mUI->mTweenBox->setMaximum(kMaxTweenBox);
    mUI->mTweenBox->setValue(doc().tweening + 1);
    for (QObject* control : {static_cast<QObject*>(mUI->mTweenBox), static_cast<QObject*>(mUI->mFrameRateBox),
                             static_cast<QObject*>(mUI->mExportFrameRateBox), static_cast<QObject*>(mUI->mLoopingBox),
                             static_cast<QObject*>(mUI->mExportDurationBox),
                             static_cast<QObject*>(mUI->mHoldAuthoredButton),
                             static_cast<QObject*>(mUI->mHoldExportButton)})
        hookup(control);
    // Filled in before the size is fixed below, so that adjustSize measures the dialog with its
    // text; equal minimum and maximum then stop it being resized.
    updateHelpText();
    updateHolds();
    adjustSize();
    setMinimumSize(size());
    setMaximumSize(size());
    mUI->mIcon->setStyleSheet(QString());
}

// Defined here, where Ui_AnimationSettings and UndoLinker are complete types; the header only
// declares them, and unique_ptr needs the full type to delete.
AnimationSettingsDialog::~AnimationSettingsDialog() = default;

void AnimationSettingsDialog::valueChanged(const int& value)
{
    if (mUpdating)
        return;
    // Both old values are taken before the tweening changes, since the held export rate is worked
    // out from them.
    const float fps0 = doc().fps;
    const int t0 = doc().tweening;
    if (sender() == mUI->mTweenBox) {
        Loggin::instance()(LOG_ECHO, "Set animation smoothing to %i\n", value);
        // The box counts exported frames per authored one, the document the extra frames between:
        // box 1 is tweening 0, and box 128 is 127, the most a signed byte holds.
        doc().tweening = int8_t(std::clamp(value - 1, 0, kMaxTweenBox - 1));
        // With the export rate held, the authored rate gives way: 12 fps going from tweening 0 to
        // 1 becomes 12 * 1 / 2 = 6, and the export rate stays 6 * 2 = 12.
        if (!mUI->mHoldAuthoredButton->isChecked())
            doc().fps = fps0 * float(t0 + 1) / float(doc().tweening + 1);
    } else if (sender() == mUI->mLoopingBox) {
        Loggin::instance()(LOG_ECHO, "Set property looping to %i\n", value);
        doc().propertyLooping = uint8_t(std::clamp(value, 0, 2));
        app().updateAllFrames("Animation Looping Changed");
    }
    app().createDocDataUndoState(false, false);
    app().syncAnimationDataToFrames();
    updateHelpText();
}

void AnimationSettingsDialog::valueChanged(const double& value)
{
    if (mUpdating)
        return;
    if (sender() == mUI->mFrameRateBox) {
        // Typing a rate also makes it the held one, so a later tweening change leaves it alone.
        mUI->mHoldAuthoredButton->setChecked(true);
        Loggin::instance()(LOG_ECHO, "Set authored framerate to %.2f\n", value);
        doc().fps = float(value);
        app().createDocDataUndoState(false, false);
    } else if (sender() == mUI->mExportFrameRateBox) {
        mUI->mHoldExportButton->setChecked(true);
        Loggin::instance()(LOG_ECHO, "Set export framerate to %.2f\n", value);
        // The export rate is turned back into an authored one: 30 at tweening 2 stores 10 fps. No
        // undo record is made here; accept makes it.
        doc().fps = float(value / (doc().tweening + 1));
    } else {
        return;
    }
    updateHelpText();
    updateHolds();
}

void AnimationSettingsDialog::buttonHit() { updateHolds(); }

// Asks the authored button alone and labels the export button as its opposite.
void AnimationSettingsDialog::updateHolds()
{
    const bool authored = mUI->mHoldAuthoredButton->isChecked();
    mUI->mHoldAuthoredButton->setText(authored ? "Fixed" : "");
    mUI->mHoldExportButton->setText(authored ? "" : "Fixed");
}

void AnimationSettingsDialog::updateHelpText()
{
    mUpdating = true;
    ScopedBlock block("updateHelpText");
    std::printf("update halp\n");
    const int n = app().getNumAnimationFrames();
    const int exported = app().getTotalExportedFrameCount();
    const int t = doc().tweening;
    const float fps = doc().fps;
    QString text = t != 0 ? QString::asprintf("This document's %i frames, with %ix frame tweening, will be exported as "
                                              "a %i-frame animation.  <p>",
                                              n, t + 1, exported)
                          : QString::asprintf("This document's %i frames will be exported as a %i-frame animation.  <p>",
                                              n, exported);
    if (doc().propertyLooping == 1)
        text += "Animated layer properties will loop around to their values at the first frame.  <p>";
    else if (doc().propertyLooping == 2)
        text += "Animated layer properties will approach their values at the last frame. The last animation frame "
                "will not be exported.  <p>";
    mUI->mDescription->setText(text);
    const int looping = doc().propertyLooping;
    mUI->mIcon->setPixmap(looping == 1 ? mLoopRewindPixmap : looping == 2 ? mLoopApproachPixmap : QPixmap());
    mUI->mIcon->setVisible(looping != 0);
    // Exported frames over the export rate: 48 frames at 12 fps with tweening 1 last 48 / 24 = 2
    // seconds.
    const double duration = double(exported) / (double(fps) * (t + 1));
    mUI->mDurationLabel->setText(QString::asprintf("%.2f seconds", duration));
    if (mUI->mExportDurationBox->isVisible())
        mUI->mExportDurationBox->setValue(duration);
    mUI->mFrameRateBox->setValue(double(fps));
    std::printf("set exportFPS box to %.2f\n", double(fps) * (t + 1));
    mUI->mExportFrameRateBox->setValue(double(fps) * (t + 1));
    mUpdating = false;
}

void AnimationSettingsDialog::accept()
{
    // Recorded inside the group, so that an export-rate change alone is its step too.
    app().createDocDataUndoState(false, false);
    mUndoGroup.reset();
    QDialog::accept();
}

void AnimationSettingsDialog::reject()
{
    // Compared before the group ends. Without a new record the undo below must be skipped, or it
    // would take back an edit made before the dialog opened.
    const bool recorded = newestSerial() != mOpeningSerial;
    mUndoGroup.reset();
    if (recorded)
        app().undo(false);
    // An export-rate change records nothing of its own; the opening's settings return.
    DocData& settings = doc();
    settings.fps = mOpeningFPS;
    settings.tweening = int8_t(mOpeningTweening);
    settings.propertyLooping = uint8_t(mOpeningLooping);
    app().createDocDataUndoState(true, false);
    app().updateAllFrames("Animation Settings Changed");
    app().syncAnimationDataToFrames();
    QDialog::reject();
}
