#pragma once
// The colour maths of the adjustments: one colour's brightness, hue and saturation,
// and the brightness histogram of a list of cells that contrast pivots on.
#include "foundation/QMath.h"

class FavelList;

// The colour with its hue turned by hueShift degrees and its saturation and value
// scaled by the percentages; alpha kept.
QMath::Vec4 processColor(QMath::Vec4 colour, float brightnessPercent, float hueShift, float saturationPercent);

struct Histogram {
    // Reads the cells' brightness, over the canvas colour when the canvas is opaque.
    void fromData(FavelList* list);
    // Draws it in the lower right corner of the canvas's view, with the view's GL context current.
    void draw() const;

    float bins[256] = {};
    float totals[256] = {};
    int32_t count = 0;
    float peak = -9999.0f;
    float total = 0.0f;
};
