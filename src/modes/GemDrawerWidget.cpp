/*
 * Couples the pane's sliders, number boxes and colour buttons to one GemDrawer. An edit arrives
 * through a controlChanged overload, passes through apply into the mode's setters, and comes back
 * through updateUI so that slider and box agree. While updateUI writes to the controls,
 * mUpdatingUI keeps their change signals from being taken as new edits. A colour button records in
 * the mode which colour is being picked, then opens the picker on that colour.
 */
#include "modes/GemDrawerWidget.h"

#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "modes/GemDrawer.h"

#include "ui_GemWidget.h"

#include <cmath>

GemDrawerWidget::GemDrawerWidget() : mUi(new Ui_GemWidget)
{
    mUi->setupUi(this);
    for (QWidget* control : {static_cast<QWidget*>(mUi->mWidthSlider), static_cast<QWidget*>(mUi->mBandSlider),
                             static_cast<QWidget*>(mUi->mWidthBox), static_cast<QWidget*>(mUi->mBandBox)})
        hookUpControl(control, true);
    // The colour buttons make no undo point: the colours are not edits of the drawing.
    connect(mUi->mColorPickButton, &QAbstractButton::clicked, this, &GemDrawerWidget::buttonHit);
    connect(mUi->mOuterColorButton, &QAbstractButton::clicked, this, &GemDrawerWidget::buttonHit);
}

GemDrawerWidget::~GemDrawerWidget() { delete mUi; }

void GemDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    // Null when the drawer is another kind of mode; apply, updateUI and buttonHit then do nothing.
    mGemDrawer = dynamic_cast<GemDrawer*>(drawer);
}

void GemDrawerWidget::controlChanged(const int&)
{
    // The sliders count in hundredths: 35 becomes 0.35.
    apply(float(mUi->mBandSlider->value()) * 0.01f, float(mUi->mWidthSlider->value()) * 0.01f, mUi->mBandSlider,
          mUi->mWidthSlider);
}

void GemDrawerWidget::controlChanged(const double&)
{
    apply(float(mUi->mBandBox->value()), float(mUi->mWidthBox->value()), mUi->mBandBox, mUi->mWidthBox);
}

void GemDrawerWidget::apply(float band, float width, const QObject* bandControl, const QObject* widthControl)
{
    if (mUpdatingUI || !mGemDrawer)
        return;
    const QObject* from = sender();
    // A slider holds whole hundredths, so writing back the untouched one would round a finer value
    // typed into its box. With no sender, as in a direct call, both values are taken.
    if (!from || from == bandControl)
        mGemDrawer->setBand(band);
    if (!from || from == widthControl)
        mGemDrawer->setWidth(width);
    if (!isHidden())
        Util::redrawMainViewport("GemDrawer Control Changed", true, false);
    // The setters hold values to their range, so the controls are read back from the mode.
    updateUI();
}

void GemDrawerWidget::updateUI()
{
    if (!mGemDrawer)
        return;
    mUpdatingUI = true;
    // Rounded: a stored 0.35 shows as 35, not 34.
    mUi->mWidthSlider->setValue(int(std::lround(mGemDrawer->getWidth() * 100.0)));
    mUi->mBandSlider->setValue(int(std::lround(mGemDrawer->getBand() * 100.0)));
    mUi->mWidthBox->setValue(mGemDrawer->getWidth());
    mUi->mBandBox->setValue(mGemDrawer->getBand());
    Util::setWidgetBG(mUi->mColorPickButton, mGemDrawer->getInnerColor());
    Util::setWidgetBG(mUi->mOuterColorButton, mGemDrawer->getOuterColor());
    mUpdatingUI = false;
}

void GemDrawerWidget::buttonHit()
{
    const QObject* from = sender();
    if (!mGemDrawer || (from != mUi->mColorPickButton && from != mUi->mOuterColorButton))
        return;
    const bool outer = from == mUi->mOuterColorButton;
    const QMath::Vec4 c = outer ? mGemDrawer->getOuterColor() : mGemDrawer->getInnerColor();
    mGemDrawer->mPickingOuterColor = outer;
    showColorPicker();
    startPickerAt(c);
}
