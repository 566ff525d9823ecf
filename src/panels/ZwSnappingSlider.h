#pragma once
// A labelled slider that snaps to the stop values listed in its "sliderStops"
// property while dragged (Shift turns snapping off) and reports a stop's exact value
// when it sits on one.
#include "panels/ZwLabeledSlider.h"

#include <vector>

class ZwSnappingSlider : public ZwLabeledSlider {
    Q_OBJECT
public:
    explicit ZwSnappingSlider(QWidget* parent = nullptr);

    void initProperties() override;
    float adjustedValue() override;

    std::vector<int> mStopPositions;
    std::vector<float> mStopValues;
    bool mShiftHeld = false;

    // Set while a snap moves a slider, so that the nested change is not snapped again.
    static bool noEmit;

signals:
    // Follows every value change with the final, snapped or not, position.
    void valueSnapped(const int& position);

public slots:
    void valueChanged(const int& position);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The nearest stop closer than 10 pixels, the first of equally near ones; -1 for none.
    int snapTarget(int position) const;
};
