/*
 * Carries edits between the Zuravos Classic pane and its mode, in both directions. An edit arrives
 * in one of the two controlChanged overloads, which writes the matching field of the mode and
 * calls finishEdit; that rebuilds the geometry, redraws and ends in updateUI, which puts the
 * mode's values back into the controls. mUpdatingUI is raised during that last step so that the
 * change signals it causes are dropped. The convert button takes its own path through buttonHit to
 * the shards mode.
 */
#include "modes/ZuravoDrawerWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "modes/ShardDrawer.h"
#include "modes/ZuravoDrawer.h"

#include "ui_ZuravoDrawer.h"

#include <cmath>
#include <cstdio>

namespace {

// Thousandths on a slider, rounded: 0.7 shows as 700, not 699.
int thousandths(double v) { return int(std::lround(v * 1000.0)); }

} // namespace

ZuravoDrawerWidget::ZuravoDrawerWidget() : mUi(new Ui_ZuravoDrawer)
{
    mUi->setupUi(this);
    for (QWidget* control : {static_cast<QWidget*>(mUi->mWidthSlider), static_cast<QWidget*>(mUi->mWidthBox),
                             static_cast<QWidget*>(mUi->mOffsetSlider), static_cast<QWidget*>(mUi->mOffsetBox),
                             static_cast<QWidget*>(mUi->mPitchSlider), static_cast<QWidget*>(mUi->mPitchBox),
                             static_cast<QWidget*>(mUi->mDeskewBox), static_cast<QWidget*>(mUi->mRotateBox),
                             static_cast<QWidget*>(mUi->mAlignmentBox), static_cast<QWidget*>(mUi->mConvertButton)})
        hookUpControl(control, true);
    // Starts hidden: updateUI shows it only under the experimental preference, and returns early
    // until a mode is set.
    mUi->mDeskewBox->hide();
}

ZuravoDrawerWidget::~ZuravoDrawerWidget() { delete mUi; }

void ZuravoDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    // Null when the pane is given another kind of mode; the edit handlers and updateUI then return
    // without touching anything.
    mZuravoDrawer = dynamic_cast<ZuravoDrawer*>(drawer);
    updateUI();
}

// A slider or check box: only the control that changed is written into the mode, so
// the values the others show (rounded) never creep back into it.
void ZuravoDrawerWidget::controlChanged(const int& value)
{
    if (mUpdatingUI || !mZuravoDrawer)
        return;
    ZuravoDrawer& mode = *mZuravoDrawer;
    const QObject* from = sender();
    // The slider counts thousandths of the unit width: 500 gives 0.5 * 1.1547 = 0.57735 as mWidth.
    if (from == mUi->mWidthSlider)
        mode.mWidth = float(value) * 0.001f * ZuravoDrawer::kUnitWidth;
    else if (from == mUi->mOffsetSlider)
        mode.mRowOffset = float(value) * 0.001f;
    else if (from == mUi->mDeskewBox)
        mode.mDeskew = mUi->mDeskewBox->isChecked();
    else if (from == mUi->mRotateBox)
        mode.mRotated = mUi->mRotateBox->isChecked();
    else if (from == mUi->mAlignmentBox)
        mode.mPreserveAlignment = mUi->mAlignmentBox->isChecked();
    else if (from == mUi->mPitchSlider) {
        // Near 0 the pitch snaps to 0 unless Shift is held; the slider's own change
        // signal then writes the 0.
        if (value != 0 && std::abs(value) <= 99 && !FavelApp::instance().shiftDown()) {
            mUi->mPitchSlider->setValue(0);
            // Without this return a value of 60 would go on to be written as 0.06, over the 0 just
            // set.
            return;
        }
        mode.mPitch = float(value) * 0.001f;
    }
    finishEdit();
}

// A number box: as for the sliders, only its own value.
void ZuravoDrawerWidget::controlChanged(const double& value)
{
    if (mUpdatingUI || !mZuravoDrawer)
        return;
    ZuravoDrawer& mode = *mZuravoDrawer;
    std::printf("ZuravoDrawer::changed spinner!  Pitch = %f\n", mUi->mPitchBox->value());
    const QObject* from = sender();
    // The width box counts in unit widths, so it is scaled; the X-shift and pitch boxes hold the
    // mode's own numbers.
    if (from == mUi->mWidthBox)
        mode.mWidth = float(value) * ZuravoDrawer::kUnitWidth;
    else if (from == mUi->mOffsetBox)
        mode.mRowOffset = float(value);
    else if (from == mUi->mPitchBox)
        mode.mPitch = float(value);
    finishEdit();
}

void ZuravoDrawerWidget::finishEdit()
{
    // Comes before the redraw, which would otherwise show the corners of the old shape. With the
    // pane hidden the mode still changes, but the canvas is left alone.
    mZuravoDrawer->recalcLines();
    if (!isHidden()) {
        FavelApp& app = FavelApp::instance();
        app.pan(0, 0);
        drawGL();
        Util::redrawMainViewport("ZuravoDrawerWidget control changed", true, false);
        app.setLightupGrid();
    }
    updateUI();
}

void ZuravoDrawerWidget::buttonHit()
{
    if (sender() != mUi->mConvertButton)
        return;
    FavelApp& app = FavelApp::instance();
    ShardDrawer* target = nullptr;
    // Walks a copy of the mode list with no early exit, so the last shards mode found becomes the
    // target.
    for (FavelDrawer* mode : std::vector<FavelDrawer*>(app.getDrawers()))
        if (auto* shards = dynamic_cast<ShardDrawer*>(mode)) {
            Loggin::instance()(LOG_INFO, "Found the shard drawer\n");
            target = shards;
        }
    if (!target) {
        Loggin::instance()(4, "Unable to find a shards drawer to convert with!\n");
        return;
    }
    Loggin::instance()(4, "Hit the convert to shards button\n");
    const std::string prompt = Util::stringWithFormat(
        "This will convert your Zuravo art to the new %s mode.  It will look the same, but you will be able to add "
        "more detail.  This CAN be undone.  Continue?",
        target->getName().c_str());
    if (!Util::showAlert(prompt, true)) {
        Loggin::instance()(LOG_INFO, "Convert-to-shards aborted\n");
        return;
    }
    // A refused conversion tells the user itself and changes nothing.
    target->convertFromZuravos(app);
}

void ZuravoDrawerWidget::updateUI()
{
    if (!mZuravoDrawer)
        return;
    const ZuravoDrawer& mode = *mZuravoDrawer;
    // Setting a control to a new value emits its change signal. Unguarded, a pitch of 0.1234 would
    // show as 123 on the slider and come back into the mode as 0.123.
    mUpdatingUI = true;
    const double unitWidth = double(mode.mWidth) / double(ZuravoDrawer::kUnitWidth);
    mUi->mWidthSlider->setValue(thousandths(unitWidth));
    mUi->mOffsetSlider->setValue(thousandths(mode.mRowOffset));
    mUi->mPitchSlider->setValue(thousandths(mode.mPitch));
    mUi->mWidthBox->setValue(double(float(unitWidth)));
    mUi->mOffsetBox->setValue(double(mode.mRowOffset));
    mUi->mPitchBox->setValue(double(mode.mPitch));
    mUi->mDeskewBox->setChecked(mode.mDeskew);
    mUi->mRotateBox->setChecked(mode.mRotated);
    mUi->mAlignmentBox->setChecked(mode.mPreserveAlignment);
    // De-skew acts on the alignment shift, so its box is greyed without alignment; the mode's
    // mDeskew keeps its value meanwhile.
    mUi->mDeskewBox->setEnabled(mode.mPreserveAlignment);
    const bool experimental = Prefs::instance().ExpOn;
    mUi->mFavpIcon->setVisible(experimental);
    mUi->mDeskewBox->setVisible(experimental);
    mUpdatingUI = false;
}
