/*
 * Connects the controls of the settings pane to a VoronoiDrawer. An edit arrives in controlChanged
 * or buttonHit, where sender() tells which control moved; the new value goes into the mode with
 * mNeedsPoints raised, so the lattice is rebuilt later and not in the handler. Slider and box
 * edits then redraw the canvas and run updateUI, which copies the mode's values back so that both
 * halves of a pair agree. mUpdatingUI is up during that copy and makes the handlers ignore the
 * signals it causes.
 */
#include "modes/VoronoiDrawerWidget.h"

#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilWidgets.h"
#include "modes/VoronoiDrawer.h"

#include "ui_VoronoiDrawer.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

// The sliders hold thousandths of a setting.
constexpr float kSliderUnits = 1000.0f;

// Slider position 200 reads as the setting 0.2.
float sliderSetting(const QSlider* slider) { return float(slider->value()) / kSliderUnits; }

// Rounded, so that a setting stored just below its thousandth shows that thousandth.
// The slider's own snapping stays out of it: a slider shows the setting, not a stop near it.
void showOnSlider(QSlider* slider, float setting)
{
    // Blocked signals keep this write from coming back as an edit, which would replace the exact
    // setting with its rounded thousandth.
    const QSignalBlocker quiet(slider);
    // A stored 0.29f times 1000 is just under 290; lround gives 290 where a plain cast would give
    // 289.
    slider->setValue(int(std::lround(double(setting) * double(kSliderUnits))));
}

// The box that sent the change being handled keeps what is typed in it.
void showInBox(QDoubleSpinBox* box, float setting, const QObject* from)
{
    if (box != from)
        box->setValue(double(setting));
}

} // namespace

VoronoiDrawerWidget::VoronoiDrawerWidget() : mUi(new Ui_VoronoiDrawer)
{
    mUi->setupUi(this);
    for (QWidget* control : std::initializer_list<QWidget*>{
             mUi->mJitterSlider, mUi->mJitterBox, mUi->mRowOffsetSlider, mUi->mRowOffsetBox, mUi->mWidthSlider,
             mUi->mWidthBox, mUi->mDiagOffsetSlider, mUi->mDiagOffsetBox, mUi->mReseedButton, mUi->mTeskOutlinesBox})
        hookUpControl(control, true);
    // The pointer names the base class's slot, but the slot is virtual, so the override here runs.
    connect(mUi->mPresetBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&FavelDrawerWidget::controlChanged));
    Util::dewheelWidgetContents(this);
}

// Frees only the struct of pointers; the controls themselves are children of this widget and Qt
// deletes them.
VoronoiDrawerWidget::~VoronoiDrawerWidget() { delete mUi; }

void VoronoiDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    // Null for a drawer of another type; the handlers and updateUI then return at once.
    mVoronoiDrawer = dynamic_cast<VoronoiDrawer*>(drawer);
    updateUI();
}

void VoronoiDrawerWidget::updateUI()
{
    if (!mVoronoiDrawer)
        return;
    const VoronoiDrawer& mode = *mVoronoiDrawer;
    // Null outside a signal, in which case no box is spared and each is rewritten.
    const QObject* from = sender();
    mUpdatingUI = true;
    showOnSlider(mUi->mJitterSlider, mode.mJitter);
    showInBox(mUi->mJitterBox, mode.mJitter, from);
    // The current value is shown and not the target, so an update during a glide shows how far it
    // has come.
    showInBox(mUi->mRowOffsetBox, mode.mRowOffset.current, from);
    showOnSlider(mUi->mRowOffsetSlider, mode.mRowOffset.current);
    showOnSlider(mUi->mWidthSlider, mode.mWidth.current);
    showInBox(mUi->mWidthBox, mode.mWidth.current, from);
    showOnSlider(mUi->mDiagOffsetSlider, mode.mDiagonalOffset.current);
    showInBox(mUi->mDiagOffsetBox, mode.mDiagonalOffset.current, from);
    const bool experimental = Prefs::instance().ExpOn;
    mUi->mFavpIcon->setVisible(experimental);
    mUi->mTeskOutlinesBox->setVisible(experimental);
    mUpdatingUI = false;
}

// Compares the target too: a value typed in mid-glide that happens to equal current must still
// stop the glide.
void VoronoiDrawerWidget::setLattice(AnimatedValue& setting, float value)
{
    if (setting.current == value && setting.target == value)
        return;
    setting.jumpTo(value);
    mVoronoiDrawer->mNeedsPoints = true;
}

void VoronoiDrawerWidget::setJitter(float value)
{
    if (mVoronoiDrawer->mJitter == value)
        return;
    mVoronoiDrawer->mJitter = value;
    mVoronoiDrawer->mNeedsPoints = true;
}

// A sender that is none of the four sliders, such as the preset box, changes nothing here.
void VoronoiDrawerWidget::applySliderEdit(const QObject* from)
{
    VoronoiDrawer& mode = *mVoronoiDrawer;
    if (from == mUi->mJitterSlider)
        setJitter(sliderSetting(mUi->mJitterSlider));
    else if (from == mUi->mRowOffsetSlider)
        setLattice(mode.mRowOffset, sliderSetting(mUi->mRowOffsetSlider));
    else if (from == mUi->mWidthSlider)
        setLattice(mode.mWidth, sliderSetting(mUi->mWidthSlider));
    else if (from == mUi->mDiagOffsetSlider)
        setLattice(mode.mDiagonalOffset, sliderSetting(mUi->mDiagOffsetSlider));
}

void VoronoiDrawerWidget::applyBoxEdit(const QObject* from)
{
    VoronoiDrawer& mode = *mVoronoiDrawer;
    if (from == mUi->mJitterBox)
        setJitter(float(mUi->mJitterBox->value()));
    else if (from == mUi->mRowOffsetBox)
        setLattice(mode.mRowOffset, float(mUi->mRowOffsetBox->value()));
    else if (from == mUi->mWidthBox)
        setLattice(mode.mWidth, float(mUi->mWidthBox->value()));
    else if (from == mUi->mDiagOffsetBox)
        setLattice(mode.mDiagonalOffset, float(mUi->mDiagOffsetBox->value()));
}

void VoronoiDrawerWidget::redrawCanvas()
{
    if (isHidden())
        return;
    FavelApp& app = FavelApp::instance();
    app.pan(0, 0);
    drawGL();
    Util::redrawMainViewport("VoronoiDrawer control changed", true, false);
    app.setLightupGrid();
}

// The sliders, the outline check box and the preset box.
void VoronoiDrawerWidget::controlChanged(const int&)
{
    if (mUpdatingUI || !mVoronoiDrawer)
        return;
    const QObject* from = sender();
    applySliderEdit(from);
    if (from == mUi->mPresetBox) {
        // Going back to "Preset..." is reported again; that name matches no preset.
        mVoronoiDrawer->goToPreset(mUi->mPresetBox->currentText().toStdString());
        // Resting on entry 0 lets the same preset be picked twice in a row; currentIndexChanged is
        // sent only when the index changes.
        mUi->mPresetBox->setCurrentIndex(0);
    }
    redrawCanvas();
    if (from == mUi->mTeskOutlinesBox)
        mVoronoiDrawer->setTeskLines(mUi->mTeskOutlinesBox->isChecked());
    updateUI();
    Util::redrawMainViewport("Voronoidrawer control changed", true, true);
    repaint();
    createSpeedPaintEntry();
}

// The number boxes.
void VoronoiDrawerWidget::controlChanged(const double&)
{
    if (mUpdatingUI || !mVoronoiDrawer)
        return;
    applyBoxEdit(sender());
    redrawCanvas();
    updateUI();
    createSpeedPaintEntry();
    Util::redrawMainViewport("VoronoiDrawer control changed", true, true);
}

void VoronoiDrawerWidget::buttonHit()
{
    if (mUpdatingUI || !mVoronoiDrawer || sender() != mUi->mReseedButton)
        return;
    // The jitter is a hash of this seed and the cell, so a new seed moves the seed points while
    // the lattice settings stay as they are.
    mVoronoiDrawer->mSeed = uint32_t(Util::randomInt());
    mVoronoiDrawer->mNeedsPoints = true;
    mVoronoiDrawer->calcJitter();
    FavelApp& app = FavelApp::instance();
    Util::redrawMainViewport("VoronoiDrawer button hit", true, false);
    app.setLightupGrid();
    app.createRenderModeUndoState(false, false);
}

void VoronoiDrawerWidget::triggerUndoState()
{
    // The canvas size is adjusted first, so the base class's step runs with the adjusted size.
    FavelApp::instance().adjustCanvasSize();
    FavelDrawerWidget::triggerUndoState();
}
