/*
 * Carries two numbers between the pane's controls and the mode it is bound to. A slider or box
 * change goes through apply, which stores the value, recalculates the outline, redraws, and then
 * copies the mode's values back into the sliders and boxes. mUpdatingUI is up during that copy, so
 * the signals that setValue emits end at apply's guard.
 */
#include "modes/PlusDrawerWidget.h"

#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "modes/PlusDrawer.h"

#include "ui_PlusDrawer.h"

#include <cmath>

PlusDrawerWidget::PlusDrawerWidget() : mUi(new Ui_PlusDrawer)
{
    mUi->setupUi(this);
    for (QWidget* control : {static_cast<QWidget*>(mUi->mPlusWidthSlider), static_cast<QWidget*>(mUi->mXShiftSlider),
                             static_cast<QWidget*>(mUi->mShiftBox), static_cast<QWidget*>(mUi->mAmountBox)})
        hookUpControl(control, true);
}

PlusDrawerWidget::~PlusDrawerWidget() { delete mUi; }

void PlusDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    mPlusDrawer = dynamic_cast<PlusDrawer*>(drawer);
    // With no signal being handled, sender() is null, so both slider positions overwrite the new
    // mode's amount and shift.
    controlChanged(0);
}

void PlusDrawerWidget::controlChanged(const int&)
{
    apply(float(mUi->mPlusWidthSlider->value()) * 0.001f, float(mUi->mXShiftSlider->value()) * 0.001f,
          mUi->mPlusWidthSlider, mUi->mXShiftSlider, "PlusDrawer Control chan");
}

void PlusDrawerWidget::controlChanged(const double&)
{
    apply(float(mUi->mAmountBox->value()), float(mUi->mShiftBox->value()), mUi->mAmountBox, mUi->mShiftBox,
          "PlusDrawer control changed");
}

void PlusDrawerWidget::apply(float amount, float shift, const QObject* amountControl, const QObject* shiftControl,
                             const char* reason)
{
    if (mUpdatingUI || !mPlusDrawer)
        return;
    const QObject* from = sender();
    // A slider holds whole thousandths, so storing its partner's value as well would round a shift
    // of 0.1234 to 0.123 while only the amount moves.
    if (!from || from == amountControl)
        mPlusDrawer->mAmount = amount;
    if (!from || from == shiftControl)
        mPlusDrawer->mXShift = shift;
    mPlusDrawer->recalc();
    if (!isHidden()) {
        FavelApp::instance().setLightupGrid();
        drawGL();
        Util::redrawMainViewport(reason, true, false);
    }
    updateUI();
}

void PlusDrawerWidget::updateUI()
{
    if (!mPlusDrawer)
        return;
    mUpdatingUI = true;
    // Rounded: a stored 0.29 shows as 290, not 289.
    mUi->mPlusWidthSlider->setValue(int(std::lround(mPlusDrawer->mAmount / 0.001)));
    mUi->mXShiftSlider->setValue(int(std::lround(mPlusDrawer->mXShift / 0.001)));
    mUi->mAmountBox->setValue(mPlusDrawer->mAmount);
    mUi->mShiftBox->setValue(mPlusDrawer->mXShift);
    mUpdatingUI = false;
}
