// The export dialog's value controls: the zoom from the resolution controls or the
// size boxes, and the fixed output size kept consistent with the percentages.
#include "io/ExportDialog.h"

#include "foundation/Loggin.h"
#include "io/ExportPreviewSource.h"
#include "ui_ExportDialog.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cstdint>

namespace {

constexpr float kMaxZoom = 1024.0f;
constexpr int kMaxFixedSide = 8192;

// Rounds halves up for values from 0: 2.4 gives 2 and 2.5 gives 3. The cast cuts towards zero, so
// negative values would round differently.
int rounded(float v) { return int(v + 0.5f); }

} // namespace

// Rebuilds the working settings from the whole form whatever control changed; sender() only
// decides which value leads. A call that comes from no control, as in reconfigure, keeps the zoom
// and refreshes the rest.
void ExportDialog::sliderChanged(const int& value)
{
    if (mUpdating)
        return;
    // The setValue calls below signal back into this slot; the flag makes those nested calls
    // return at once.
    mUpdating = true;
    Ui_ExportDialog& f = *mForm;
    const QObject* from = sender();
    const bool vector = mSource.docData().vectorMode != 0, scaledChecked = f.mScaledBox->isChecked();
    mSettings.keepAspect = true;
    mSettings.scaleOutput = scaledChecked;
    float z = mSettings.zoom;
    // The box shows whole numbers, so a zoom of 12.5 appears as 12. A signal with 12 then leaves
    // 12.5 alone instead of cutting it.
    if (from == f.mRezSlider || (from == f.mRezBox && value != int(mSettings.zoom)))
        z = float(value);
    else if (from == f.mWidthBox && !scaledInEffect())
        z = mSource.zoomForPixelWidth(float(value));
    else if (from == f.mHeightBox && !scaledInEffect())
        z = mSource.zoomForPixelHeight(float(value));
    mSettings.aaMethod = f.mDeferredAABox->isChecked() ? 1 : 0;
    mSettings.glowOnly = f.mGlowOnlyBox->isChecked();
    f.heightBox_2->setEnabled(vector || scaledChecked);
    f.widthBox_2->setEnabled(vector || scaledChecked);
    f.mLinkSizeBox->hide();
    f.mFilteredArea->hide();
    for (QSpinBox* box : {f.mHPercentBox, f.mWPercentBox}) {
        box->setVisible(!vector);
        box->setEnabled(!vector && scaledChecked);
    }
    mSettings.aaFactor = mSource.docData().antiAliasOff ? 1 : 2;
    f.mDeferredAABox->setEnabled(mSettings.aaFactor != 1);
    z = std::clamp(z, 1.0f, kMaxZoom);
    // Each control cuts the number to its own maximum, while z keeps its full value for the
    // settings: at 300 the slider may stand at 200.
    f.mRezSlider->setValue(int(z));
    f.mRezBox->setValue(int(z));
    showSizeWarning(z);
    // The box being typed in is left alone and only the other follows. For an area of 20 x 10
    // units, a typed width of 250 gives a zoom of 12.5 and a height of 125.
    if (vector) {
        const QMath::Vec4 area = mSource.exportArea();
        if (from != f.mWidthBox)
            f.mWidthBox->setValue(int(uint64_t(area.z * z + 0.5f)));
        if (from != f.mHeightBox)
            f.mHeightBox->setValue(int(uint64_t(area.w * z + 0.5f)));
    } else if (from == f.mWidthBox || from == f.mHeightBox || from == f.mFullSizeBox || from == f.mHPercentBox ||
               from == f.mWPercentBox) {
        syncPixelSizeInputs(from == f.mWidthBox || from == f.mWPercentBox);
    } else if (from == f.mScaledBox && (mSettings.outputWidth != 0 || mSettings.outputHeight != 0)) {
        // Ticking the scaled option brings back the stored output size, with percentages measured
        // against the export size.
        f.mWidthBox->setValue(mSettings.outputWidth);
        f.mHeightBox->setValue(mSettings.outputHeight);
        const QMath::IVec2 e = mSource.exportPixelSize();
        if (int64_t(e.x) * e.y != 0) {
            f.mWPercentBox->setValue(rounded(float(mSettings.outputWidth) * 100.0f / float(e.x)));
            f.mHPercentBox->setValue(rounded(float(mSettings.outputHeight) * 100.0f / float(e.y)));
        }
    }
    // Must come before drawPreview, which draws from mSettings.
    mSettings.zoom = z;
    if (isVisible())
        drawPreview();
    mUpdating = false;
}

// Without scaling the boxes just show the export size at 100 percent, and the stored output size
// is not touched.
void ExportDialog::syncPixelSizeInputs(bool widthLeads)
{
    Ui_ExportDialog& f = *mForm;
    const QMath::IVec2 e = mSource.exportPixelSize();
    if (!scaledInEffect()) {
        const QMath::Vec4 area = mSource.exportArea();
        const float z = mSettings.zoom;
        Loggin::instance()(LOG_ECHO, "adjusting export size inputs!  Size is %.3f x %.3f at %.2f zoom = %.2f x %.2f\n",
                           double(area.z), double(area.w), double(z), double(area.z * z), double(area.w * z));
        if (!mSource.docData().vectorMode) {
            f.mWidthBox->setValue(e.x);
            f.mHeightBox->setValue(e.y);
            f.mWPercentBox->setValue(100);
            f.mHPercentBox->setValue(100);
        }
        return;
    }
    if (int64_t(e.x) * e.y == 0)
        return;
    // Puts back the former value instead of clearing the flag, since sliderChanged calls this with
    // the flag set and goes on writing controls afterwards.
    const QScopedValueRollback<bool> updating(mUpdating, true);
    if (mSettings.outputWidth > 0 && mSettings.outputHeight > 0 && f.mLinkSizeBox->isChecked())
        syncLinked(widthLeads, e);
    else
        syncUnlinked(e);
}

// The edited side leads and the other follows by the export's aspect ratio; the caller has ruled
// out a zero side. For an export of 800 x 400, a typed width of 1000 gives 125 percent and a
// height of 500, and 150 percent typed for the height gives 600 and a width of 1200.
void ExportDialog::syncLinked(bool widthLeads, QMath::IVec2 e)
{
    Ui_ExportDialog& f = *mForm;
    const QObject* from = sender();
    // The leading side's boxes and export size, then the following side's.
    QSpinBox* lead = widthLeads ? f.mWidthBox : f.mHeightBox;
    QSpinBox* leadPercent = widthLeads ? f.mWPercentBox : f.mHPercentBox;
    QSpinBox* follow = widthLeads ? f.mHeightBox : f.mWidthBox;
    QSpinBox* followPercent = widthLeads ? f.mHPercentBox : f.mWPercentBox;
    const float leadSize = float(widthLeads ? e.x : e.y), a = float(e.x) / float(e.y);
    float v = 0.0f;
    if (from == leadPercent) {
        v = float(leadPercent->value()) * leadSize / 100.0f;
        lead->setValue(rounded(v));
    } else {
        v = float(lead->value());
        leadPercent->setValue(int(v * 100.0f / leadSize));
    }
    const int other = rounded(widthLeads ? v / a : a * v);
    mSettings.outputWidth = widthLeads ? rounded(v) : other;
    mSettings.outputHeight = widthLeads ? other : rounded(v);
    follow->setValue(other);
    // Copied, not computed from the rounded size, so the two percentages can't drift apart.
    followPercent->setValue(leadPercent->value());
}

// Percentages go into the size boxes first, because the output size is then read from those boxes.
// Of a width of 800, 50 percent gives 400; a typed width of 600 gives 75 percent and leaves the
// height alone.
void ExportDialog::syncUnlinked(QMath::IVec2 e)
{
    Ui_ExportDialog& f = *mForm;
    const QObject* from = sender();
    if (from == f.mHPercentBox)
        f.mHeightBox->setValue(f.mHPercentBox->value() * e.y / 100);
    if (from == f.mWPercentBox)
        f.mWidthBox->setValue(f.mWPercentBox->value() * e.x / 100);
    mSettings.outputWidth = std::min(f.mWidthBox->value(), kMaxFixedSide);
    mSettings.outputHeight = std::min(f.mHeightBox->value(), kMaxFixedSide);
    if (from == f.mHeightBox)
        f.mHPercentBox->setValue(mSettings.outputHeight * 100 / e.y);
    if (from == f.mWidthBox)
        f.mWPercentBox->setValue(mSettings.outputWidth * 100 / e.x);
}

void ExportDialog::adjustPixelSizeInputs()
{
    if (!scaledInEffect())
        return;
    mSettings.outputWidth = mForm->mWidthBox->value();
    mSettings.outputHeight = mForm->mHeightBox->value();
}
