#include "color/ColorPickerHost.h"

#include "color/ColorPicker.h"

ColorPickerHost::~ColorPickerHost()
{
    // A picker with a parent is deleted with it; one without is the host's.
    if (!mParent)
        delete mPicker;
}

ColorPicker* ColorPickerHost::getColorPicker()
{
    if (!mPicker) {
        mPicker = new ColorPicker(mParent, mSamplers);
        mPicker->hide();
    }
    return mPicker;
}

void ColorPickerHost::showColorPicker(bool showAlpha, bool mono)
{
    ColorPicker* picker = getColorPicker();
    picker->hide();
    picker->setFloating(true);
    picker->setShowAlphaChannel(showAlpha);
    picker->mMonoChannel = mono;
    picker->show();
    picker->setFocus();
}

bool ColorPickerHost::pickerIsVisible() const { return mPicker && mPicker->isVisible(); }
