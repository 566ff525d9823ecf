/*
 * Links the X-el pane's slider and number box to the mode's block width. Both controlChanged
 * overloads convert to a full width and meet in setBlockWidth, which stores half of it, rebuilds
 * the corners, redraws if the pane is showing and refreshes both controls under the mUpdatingUI
 * guard.
 */
#include "modes/ZuravoPlusDrawerWidget.h"

#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "modes/ZuravoPlusDrawer.h"

#include "ui_ZuravoPlusDrawer.h"

#include <cmath>

ZuravoPlusDrawerWidget::ZuravoPlusDrawerWidget() : mUi(new Ui_ZuravoPlusDrawer)
{
    mUi->setupUi(this);
    hookUpControl(mUi->mWidthBox, true);
    hookUpControl(mUi->mWidthSlider, true);
    // Slider position 1000 is a block width of 1, where a block is square. The position and its
    // adjusted value go in together, keeping the two lists equally long.
    mUi->mWidthSlider->mStopPositions.push_back(1000);
    mUi->mWidthSlider->mStopValues.push_back(mUi->mWidthSlider->sliderValueToAdjustedValue(1000));
    // The shards mode has no conversion from X-els: a prompt would promise one.
    mUi->mConvertButton->setEnabled(false);
}

ZuravoPlusDrawerWidget::~ZuravoPlusDrawerWidget() { delete mUi; }

void ZuravoPlusDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    // Only stores the mode; the controls keep their old values until updateUI runs.
    mDrawer = drawer;
    mZuravoPlusDrawer = dynamic_cast<ZuravoPlusDrawer*>(drawer);
}

void ZuravoPlusDrawerWidget::controlChanged(const double& value)
{
    if (!mUpdatingUI)
        setBlockWidth(float(value), "X-el control changed");
}

void ZuravoPlusDrawerWidget::controlChanged(const int& value)
{
    if (!mUpdatingUI)
        setBlockWidth(float(value) * 0.001f, "X-elDrawer control changed");
}

void ZuravoPlusDrawerWidget::setBlockWidth(float width, const char* reason)
{
    if (!mZuravoPlusDrawer)
        return;
    // A width of 0.08 halves to 0.04, below the minimum, and is refused; the updateUI at the end
    // then puts the old width back.
    mZuravoPlusDrawer->setColumnWidth(width * 0.5f);
    mZuravoPlusDrawer->calcPoints();
    if (!isHidden()) {
        FavelApp& app = FavelApp::instance();
        app.pan(0, 0);
        drawGL();
        Util::redrawMainViewport(reason, true, false);
        app.setLightupGrid();
    }
    updateUI();
}

void ZuravoPlusDrawerWidget::updateUI()
{
    if (!mZuravoPlusDrawer)
        return;
    mUpdatingUI = true;
    const double width = 2.0 * double(mZuravoPlusDrawer->getColumnWidth());
    mUi->mWidthSlider->setValue(int(std::lround(width * 1000.0)));
    mUi->mWidthBox->setValue(width);
    mUpdatingUI = false;
}
