#pragma once
// The one colour picker that many clients share (palette swatches, colour boxes,
// display-mode settings): made on first use, with the client that opened it last.
// A client acts on the picker's signals only while it is the current client.
class ColorPicker;
class QWidget;
class ScreenPickerState;

class ColorPickerHost {
public:
    // parent becomes the picker's parent when it is made; samplers (null for none)
    // hears when its screen sampler shows and hides.
    explicit ColorPickerHost(QWidget* parent, ScreenPickerState* samplers = nullptr)
        : mParent(parent), mSamplers(samplers)
    {
    }
    ~ColorPickerHost();
    ColorPickerHost(const ColorPickerHost&) = delete;
    ColorPickerHost& operator=(const ColorPickerHost&) = delete;

    // The picker, made hidden on first use.
    ColorPicker* getColorPicker();
    // Hides the picker, makes it float, sets its opacity and mono-channel options,
    // shows it and gives it the focus.
    void showColorPicker(bool showAlpha, bool mono);
    bool pickerIsVisible() const;

    // Who opened the picker last; clients set it and never clear it.
    const void* mColorPickerClient = nullptr;

private:
    QWidget* mParent;
    ScreenPickerState* mSamplers;
    ColorPicker* mPicker = nullptr;
};
