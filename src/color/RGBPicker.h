#pragma once
// The "Color" page with which the user sets the painting colour. Two forms, one
// shown at a time: red, green, blue, hue, saturation and value sliders with number
// fields, a hexadecimal field, a preview and the colour's name; or a saturation/value
// field, a hue slider and fifteen similar colours. Every control writes the painting
// colour, then shows the new colour in all controls.
#include "foundation/QMath.h"
#include "panels/FFGItem.h"
#include "ui_AltColorPicker.h"
#include "ui_RGBWidget.h"

#include <memory>
#include <string>
#include <vector>

class QToolButton;

class RGBPicker : public FFGItem {
    Q_OBJECT
public:
    explicit RGBPicker(QWidget* parent);
    ~RGBPicker() override;

    void setColor(QColor colour);
    void updateComponents();
    void updateSliderStyle();
    void setHSVSliders(int h, int s, int v);

    std::unique_ptr<Ui_RGBWidget> mUi;
    std::unique_ptr<Ui_AltColorPicker> mAltUi;
    bool mUpdating = false;
    QColor mColor;
    std::string mLastColorText;
    bool mWritingColorText = false;
    QMath::Vec4 mVariantColors[15];
    std::vector<QToolButton*> mVariantButtons;

public slots:
    void RGBSliderChanged(const int& value);
    void HSVSliderChanged(const int& value);
    void RGBSpinnerChanged(const int& value);
    void HSVSpinnerChanged(const double& value);
    void zizTextChanged(const QString& text);
    void cursorMoved(int oldPosition, int newPosition);
    void buttonPressed();
    void showPicker(int which);
    void satAndValChanged(const float& saturation, const float& value);
    void editingFinished();
    void generateVariants();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Writes the colour to the painting colour, refreshes the tool preview, shows it.
    void applyColor(const QColor& c);
    void clearSpinnerFocus();
    void focusMainWindow();
};
