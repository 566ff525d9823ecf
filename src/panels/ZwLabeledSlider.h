#pragma once
// A horizontal slider that paints its name (the status tip) inside the groove and
// maps its integer position to a shown, "adjusted" value through a power curve, a
// multiplier and an offset. Forms configure it through dynamic properties set after
// construction ("labelOffset", "powerWeighting", "postMultiply"), read on first use.
#include <QSlider>

class ZwLabeledSlider : public QSlider {
public:
    explicit ZwLabeledSlider(QWidget* parent = nullptr);

    virtual void initProperties();
    virtual float adjustedValue();
    float sliderValueToAdjustedValue(int position);
    int adjustedValueToSliderValue(float adjusted);
    void setAdjustedValue(float adjusted) { setValue(adjustedValueToSliderValue(adjusted)); }

    int mLabelOffset = 0;
    bool mPropertiesRead = false;
    double mPowerWeighting = 1.0;
    double mPostMultiply = 1.0;
    double mPostAdd = 0.0;
    int mLabelDY = 0;
    int mLabelDX = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void readPropertiesOnce();
    // The multiplier in force: one at or below 0.0001 counts as 1.
    double multiplier() const;
    // The name over the groove, on a painter of this widget.
    void drawLabel(QPainter& painter);
};
