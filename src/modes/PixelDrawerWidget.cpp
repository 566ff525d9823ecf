/*
 * Connects the Squares pane and its separate brush strip to one PixelDrawer. Brush buttons and
 * hardness controls write straight into the mode's fields, and updateUI then copies the mode back
 * into every control. Control signals that arrive while updateUI runs are dropped through
 * mUpdatingUI. The convert button hands over to the mode's conversion and touches no brush
 * setting.
 */
#include "modes/PixelDrawerWidget.h"

#include "document/Favels.h"
#include "foundation/UtilIcons.h"
#include "modes/PixelDrawer.h"

#include "ui_PixelBrushes.h"
#include "ui_PixelDrawer.h"

#include <algorithm>

PixelDrawerWidget::PixelDrawerWidget() : mUi(new Ui_PixelDrawer), mBrushesUi(new Ui_PixelBrushes)
{
    mUi->setupUi(this);
    // The brush controls are built into a widget of their own, so they can be placed apart from
    // the pane.
    mBrushesUi->setupUi(mBrushOptionsWidget);
    // The buttons make their own undo points; the hardness makes one when let go.
    for (QAbstractButton* button : brushButtons())
        hookUpControl(button, false);
    hookUpControl(mUi->mConvertToPixelsButton, false);
    hookUpControl(mBrushesUi->mHardnessSlider, true);
    hookUpControl(mBrushesUi->mHardnessBox, true);
}

PixelDrawerWidget::~PixelDrawerWidget()
{
    delete mBrushesUi;
    delete mUi;
}

// The order matters: updateUI picks the checked button by position, 0 for the square and 1 for the
// circle.
std::array<QAbstractButton*, 2> PixelDrawerWidget::brushButtons() const
{
    return {mBrushesUi->mSquareBrushButton, mBrushesUi->mCircleBrushButton};
}

void PixelDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    mPixelDrawer = dynamic_cast<PixelDrawer*>(drawer);
}

void PixelDrawerWidget::finishInit()
{
    // The icons are recoloured once, however often this is called.
    if (mInitDone)
        return;
    mInitDone = true;
    Util::recolorIconsInStylesheet(mBrushesUi->mCircleBrushButton, {"./Resources/ui/circle_brush.png",
                                                                   "./Resources/ui/circle_brush_selected.png"});
    Util::recolorIconsInStylesheet(mBrushesUi->mSquareBrushButton, {"./Resources/ui/square_brush.png",
                                                                   "./Resources/ui/square_brush_selected.png"});
}

void PixelDrawerWidget::buttonHit()
{
    if (mUpdatingUI || !mPixelDrawer)
        return;
    // Handled first and left at once: the conversion groups its own undo step, so the brush's undo
    // point must not follow it.
    if (sender() == mUi->mConvertToPixelsButton) {
        mPixelDrawer->convertToPixelLayers();
        return;
    }
    // A brush button sets the mode's footprint, one undo point.
    mPixelDrawer->mPixelBrush =
        mBrushesUi->mCircleBrushButton->isChecked() ? PixelDrawer::Circle : PixelDrawer::Square;
    FavelApp::instance().createRenderModeUndoState(false, false);
    updateUI();
}

// The hardness controls set the mode's hardness live, and each other.
void PixelDrawerWidget::controlChanged(const int& value)
{
    if (mUpdatingUI || !mPixelDrawer)
        return;
    // Percent to fraction, 40 giving 0.4. The clamp keeps the field in 0..1, the range loadData
    // accepts.
    mPixelDrawer->mBrushHardness = float(std::clamp(value, 0, 100)) / 100.0f;
    updateUI();
}

void PixelDrawerWidget::updateUI()
{
    if (!mPixelDrawer)
        return;
    mUpdatingUI = true;
    const int brush = mPixelDrawer->mPixelBrush;
    // The buttons are exclusive: to check neither, exclusivity must pause.
    for (QAbstractButton* button : brushButtons()) {
        button->setAutoExclusive(false);
        // The index is 1 for a circle and 0 for anything else, so the second test is what leaves
        // both buttons unchecked for an unknown brush value.
        button->setChecked(button == brushButtons()[size_t(brush == PixelDrawer::Circle)] &&
                           (brush == PixelDrawer::Square || brush == PixelDrawer::Circle));
        button->setAutoExclusive(true);
    }
    const int hardness = int(mPixelDrawer->getBrushHardness() * 100.0f);
    mBrushesUi->mHardnessSlider->setValue(hardness);
    mBrushesUi->mHardnessBox->setValue(hardness);
    // The brush controls are hidden while an image cel is selected.
    mBrushesUi->allTheThings_2->setVisible(!FavelApp::instance().imageCelSelected());
    mUpdatingUI = false;
}
