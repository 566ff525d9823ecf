// The strip's controls to the application's tool settings, the document settings and
// the preferences. Paired controls (a slider and its box) are each set only when they
// differ, so that the partner's signal comes back once and changes nothing.
#include "mainwindow/ToolOptionsStrip.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "render/GLWidget.h"
#include "ui_ColorDropToolWidget.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_MainWindow.h"

namespace {

template <typename Control>
void setIfDifferent(Control* control, int value)
{
    if (control->value() != value)
        control->setValue(value);
}

} // namespace

void ToolOptionsStrip::toolSliderChanged(QObject* from, int value)
{
    ScopedBlock scope("toolSliderChanged");
    if (mWindow.refreshing)
        return;
    // Held for the whole change, so that the partner's signal does not come back here.
    mWindow.refreshing = true;
    Ui_GridToolWidget& grid = *mGrid;
    const int width = from == grid.mLineWidthSlider ? grid.mLineWidthSlider->value() : grid.mLineWidthSpinner->value();
    setIfDifferent(grid.mLineWidthSpinner, width);
    setIfDifferent(grid.mLineWidthSlider, width);
    mApp.mOutlineWidth = grid.mLineWidthSlider->value();
    if (from == mForm.mScrollbarX || from == mForm.mScrollbarY) {
        panFromScrollBar(from, value);
    } else if (from == mCrop->mMaskOpacitySlider) {
        Prefs::instance().FrameMaskOpacity = float(value) * 0.01f;
        Prefs::instance().setCallback();
        mForm.mGLWidget->setNeedsRepaint();
    }
    mForm.mTopArea->window()->repaint();
    mWindow.refreshing = false;
}

// The horizontal bar runs opposite to the pan. A bar without a range moves nothing.
void ToolOptionsStrip::panFromScrollBar(QObject* bar, int value)
{
    const bool horizontal = bar == mForm.mScrollbarX;
    const int maximum = (horizontal ? mForm.mScrollbarX : mForm.mScrollbarY)->maximum();
    if (maximum <= 0)
        return;
    const QMath::Vec4 bounds = mApp.getScrollBounds(); // minX, minY, maxX, maxY
    const float t = float(value) / float(maximum);
    float x = mApp.view().panX(), y = mApp.view().panY();
    if (horizontal)
        x = bounds.x + (1.0f - t) * (bounds.z - bounds.x);
    else
        y = bounds.y + (bounds.w - bounds.y) * t;
    mApp.setPan(x, y);
}

void ToolOptionsStrip::numberBoxChanged(QObject* from, int value)
{
    if (mWindow.refreshing)
        return;
    Ui_GradientToolWidget& gradient = *mGradient;
    Ui_CropToolWidget& crop = *mCrop;
    if (from == gradient.mTolerance || from == gradient.mTolBox) {
        setIfDifferent(gradient.mTolBox, value);
        setIfDifferent(gradient.mTolerance, value);
        mApp.mFillTolerance = float(value) / 100.0f;
        return;
    }
    if (from == mFreeTransform->mSampleMethodBox) {
        Prefs::instance().PixelFreeTranformSampleMode = value;
        Prefs::instance().setCallback();
        return;
    }
    if (from == crop.mWidthBox || from == crop.mHeightBox) {
        mApp.setExportSize(float(crop.mWidthBox->value()), float(crop.mHeightBox->value()));
    } else if (from == crop.mImageCropModeBox) {
        mApp.setExportCropMode(value);
        mWindow.reloadGUIValues(false);
    }
    finishFrameEdit();
}

void ToolOptionsStrip::finishFrameEdit()
{
    mApp.snapFocusFrame();
    mApp.createDocDataUndoState(false, false);
    Util::redrawMainViewport("Main Window numberbox changed", true, false);
}

void ToolOptionsStrip::numberBoxChanged(QObject* from, double)
{
    if (mWindow.refreshing)
        return;
    Ui_LayerTransformToolWidget& form = *mLayerTransform;
    if (from != form.itsmyxbox && from != form.itsyourybox && from != form.mAngleBox && from != form.mScaleXBox &&
        from != form.mScaleYBox)
        return;
    // All five at once: the boxes hold the frame's whole transform.
    Layer::DynamicProps props = mApp.getCurrentLayerDynamicProperties();
    props.x = float(form.itsmyxbox->value());
    props.y = float(form.itsyourybox->value());
    props.angle = float(form.mAngleBox->value());
    props.scaleX = float(form.mScaleXBox->value());
    props.scaleY = float(form.mScaleYBox->value());
    mApp.setDynamicLayerProperty(Layer::DynamicProps::TransformGroup, mApp.getCurrentLayer(), mApp.getCurrentFrame(),
                                 props, false);
}

// Every call re-reads all the boxes, whichever sent. The return-to-previous-tool flag
// is left alone: its box is hidden and the flag is the preference's.
void ToolOptionsStrip::hitCheckBox(QObject* from, int state)
{
    ScopedBlock scope("hitCheckBox");
    if (mWindow.refreshing)
        return;
    Ui_GradientToolWidget& gradient = *mGradient;
    const bool selecting = mApp.usingSelectionTool();
    (selecting ? mApp.mSelectContiguous : mApp.mFillContiguous) = gradient.mContiguousBox->isChecked();
    (selecting ? mApp.mSelectAllLayers : mApp.mFillAllLayers) = gradient.mAllLayersBox->isChecked();
    mApp.mGradientReversed = gradient.mReverseBox->isChecked();
    if (from == mLayerTransform->mAutoPanBox) {
        Prefs::instance().LayerTransformAutoPan = state != 0;
        Prefs::instance().setCallback();
    }

    Ui_ColorDropToolWidget& drop = *mColorDrop;
    mApp.mDropFinalColor = drop.mWYSIWYGBox->isChecked();
    mApp.mDropSampleTexture = drop.mSampleTextureBox->isChecked();
    mApp.mDropSampleColor = drop.mSampleColorBox->isChecked();
    mApp.mDropSampleOpacity = drop.mSampleOpacityBox->isChecked();
    for (QCheckBox* channel : {drop.mSampleTextureBox, drop.mSampleColorBox, drop.mSampleOpacityBox})
        channel->setEnabled(!drop.mWYSIWYGBox->isChecked());
    if (GLWidget* canvas = mForm.mGLWidget) {
        canvas->update();
        canvas->setNeedsRepaint();
    }
    // At least one channel stays sampled; the box's own signal stores the flags.
    if (!drop.mSampleColorBox->isChecked() && !drop.mSampleOpacityBox->isChecked() &&
        !drop.mSampleTextureBox->isChecked())
        (from == drop.mSampleColorBox ? drop.mSampleTextureBox : drop.mSampleColorBox)->setChecked(true);
    Util::redrawMainViewport("Mainwindow checkbox hit", true, false);
}
