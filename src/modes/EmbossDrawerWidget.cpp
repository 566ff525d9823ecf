/*
 * Carries edits from the pane's sliders and number boxes into the mode, then shows what the mode
 * kept. A value signal enters one of the controlChanged overloads, goes through apply to the
 * mode's setters, and ends in updateUI, which fills in both sets of controls. The mUpdatingUI flag
 * stops that refill from starting another round.
 */
#include "modes/EmbossDrawerWidget.h"

#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "modes/EmbossDrawer.h"

#include "ui_EmbossWidget.h"

#include <cmath>

EmbossDrawerWidget::EmbossDrawerWidget() : mUi(new Ui_EmbossWidget)
{
    // The form's widgets become children of this pane and go with it, so the destructor deletes
    // only the form object.
    mUi->setupUi(this);
    // The colour button makes no undo point: the picked colour does.
    connect(mUi->mColorPickButton, &QAbstractButton::clicked, this, &EmbossDrawerWidget::buttonHit);
    for (QWidget* control : {static_cast<QWidget*>(mUi->mPhiSlider), static_cast<QWidget*>(mUi->mThetaSlider),
                             static_cast<QWidget*>(mUi->mAmountSlider), static_cast<QWidget*>(mUi->mAmountBox),
                             static_cast<QWidget*>(mUi->mThetaBox), static_cast<QWidget*>(mUi->mPhiBox)})
        hookUpControl(control, true);
    // Move events now arrive with no button held, so the mode can follow a hovering pointer.
    setMouseTracking(true);
}

EmbossDrawerWidget::~EmbossDrawerWidget() { delete mUi; }

void EmbossDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    // Null for a mode of another kind, which turns apply, buttonHit and updateUI into no-ops.
    mEmbossDrawer = dynamic_cast<EmbossDrawer*>(drawer);
    // The int argument picks the slider overload; outside a signal there is no sender, so all
    // three slider positions are written to the mode.
    controlChanged(0);
}

void EmbossDrawerWidget::controlChanged(const int&)
{
    apply(float(mUi->mAmountSlider->value()) * 0.01f, float(mUi->mThetaSlider->value()),
          float(mUi->mPhiSlider->value()), mUi->mAmountSlider, mUi->mThetaSlider, mUi->mPhiSlider);
}

void EmbossDrawerWidget::controlChanged(const double&)
{
    apply(float(mUi->mAmountBox->value()), float(mUi->mThetaBox->value()), float(mUi->mPhiBox->value()),
          mUi->mAmountBox, mUi->mThetaBox, mUi->mPhiBox);
}

void EmbossDrawerWidget::apply(float amount, float theta, float phi, const QObject* amountControl,
                               const QObject* thetaControl, const QObject* phiControl)
{
    // A refill emits value signals too: without this test an angle of 30.4, shown as 30 on its
    // slider, would be stored as 30.
    if (mUpdatingUI || !mEmbossDrawer)
        return;
    const QObject* from = sender();
    if (!from || from == amountControl)
        mEmbossDrawer->setAmount(amount);
    if (!from || from == thetaControl)
        mEmbossDrawer->setTheta(theta);
    if (!from || from == phiControl)
        mEmbossDrawer->setPhi(phi);
    if (!isHidden())
        Util::redrawMainViewport("EmbossDrawer control changed", true, false);
    // Dividing by 57.3 turns degrees into radians, nearly enough. The result has unit length:
    // angle 90 with height 0 gives about (0, 1, 0), height 90 about (0, 0, 1).
    const double t = mEmbossDrawer->getTheta() / 57.3, p = mEmbossDrawer->getPhi() / 57.3;
    mEmbossDrawer->setLightVector(
        QMath::Vec4(float(std::cos(t) * std::cos(p)), float(std::sin(t) * std::cos(p)), float(std::sin(p)), 0));
    updateUI();
}

void EmbossDrawerWidget::buttonHit()
{
    if (sender() != mUi->mColorPickButton || !mEmbossDrawer)
        return;
    const QMath::Vec4 c = mEmbossDrawer->getLightColor();
    // Opening comes first because it makes this pane the picker's client, and colour signals from
    // other panes' picks are ignored.
    showColorPicker();
    startPickerAt(c);
}

void EmbossDrawerWidget::updateUI()
{
    if (!mEmbossDrawer)
        return;
    mUpdatingUI = true;
    const float amount = mEmbossDrawer->getAmount(), theta = mEmbossDrawer->getTheta(), phi = mEmbossDrawer->getPhi();
    // Rounded: a stored 0.29 shows as 29, not 28.
    mUi->mAmountSlider->setValue(int(std::lround(amount * 100.0)));
    mUi->mThetaSlider->setValue(int(std::lround(theta)));
    mUi->mPhiSlider->setValue(int(std::lround(phi)));
    mUi->mAmountBox->setValue(amount);
    mUi->mThetaBox->setValue(theta);
    mUi->mPhiBox->setValue(phi);
    Util::setWidgetBG(mUi->mColorPickButton, mEmbossDrawer->getLightColor());
    mUpdatingUI = false;
}
