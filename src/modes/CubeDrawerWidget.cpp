/*
 * Links the pane's slider, colour button and preview boxes to the selected light of a CubeDrawer.
 * User input reaches the mode through controlChanged, buttonHit and colorChanged, and updateUI
 * carries the mode's values back to the controls. Until setDrawer supplies a CubeDrawer, the
 * handlers change nothing.
 */
#include "modes/CubeDrawerWidget.h"

#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "modes/CubeDrawer.h"

#include "ui_CubeDrawer.h"

#include <cstdio>

CubeDrawerWidget::CubeDrawerWidget() : mUi(new Ui_CubeDrawer)
{
    mUi->setupUi(this);
    mGLWidget = mUi->mGLWidget;
    hookUpControl(mUi->mLocalitySlider, true);
    // The colour and the preview's colour make no undo point.
    for (QWidget* control : {static_cast<QWidget*>(mUi->mColorPickButton), static_cast<QWidget*>(mUi->mColorBox),
                             static_cast<QWidget*>(mUi->mWhiteBox)})
        hookUpControl(control, false);
    // Moves without a button reach the mode too.
    setMouseTracking(true);
}

// This frees only the struct of pointers; the controls are children of this widget and are deleted
// with it.
CubeDrawerWidget::~CubeDrawerWidget() { delete mUi; }

void CubeDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    // Null for any other kind of mode, which the other methods test for.
    mCubeDrawer = dynamic_cast<CubeDrawer*>(drawer);
}

void CubeDrawerWidget::updateUI()
{
    if (!mCubeDrawer)
        return;
    // setValue can signal a change, and controlChanged would then write the rounded slider value
    // back: a locality of 0.456 shows as 45 and would turn into 0.45.
    mUpdatingUI = true;
    mUi->mLocalitySlider->setValue(int(mCubeDrawer->getCurrentLocality() * 100));
    mUi->mWhiteBox->setChecked(!mCubeDrawer->getUseColorPreview());
    mUi->mColorBox->setChecked(mCubeDrawer->getUseColorPreview());
    Util::setWidgetBG(mUi->mColorPickButton, mCubeDrawer->getCurrentColor());
    mUpdatingUI = false;
}

void CubeDrawerWidget::controlChanged(const int&)
{
    if (mUpdatingUI || !mCubeDrawer)
        return;
    mCubeDrawer->setCurrentLocality(float(mUi->mLocalitySlider->value()) * 0.01f);
    drawGL();
    Util::redrawMainViewport("CubeDrawer control changed", true, false);
}

void CubeDrawerWidget::buttonHit()
{
    std::printf("Cube drawer button hit!\n");
    if (!mCubeDrawer)
        return;
    const QObject* from = sender();
    if (from == mUi->mColorPickButton) {
        showColorPicker();
    } else if (from == mUi->mColorBox || from == mUi->mWhiteBox) {
        // Both boxes end here but only mColorBox is read, so the two have to behave as an
        // exclusive pair.
        mCubeDrawer->setUseColorPreview(mUi->mColorBox->isChecked());
        drawGL();
    }
}

void CubeDrawerWidget::showColorPicker()
{
    Loggin::instance()(4, "Cube drawer show color picker!\n");
    if (!mCubeDrawer)
        return;
    // Read before the picker opens, so that it starts at the light's colour even if opening it
    // reports another.
    const QMath::Vec4 c = mCubeDrawer->getCurrentColor();
    FavelDrawerWidget::showColorPicker();
    startPickerAt(c);
}

void CubeDrawerWidget::colorChanged(const QColor& color)
{
    // Ignores colours picked while this pane isn't the picker's client.
    if (!isColorClient() || !mCubeDrawer)
        return;
    const QMath::Vec4 v(float(color.redF()), float(color.greenF()), float(color.blueF()), 1.0f);
    mCubeDrawer->colorChanged(v);
    Util::setWidgetBG(mUi->mColorPickButton, v);
    Util::redrawMainViewport("CubeDrawer color changed", true, false);
    drawGL();
}
