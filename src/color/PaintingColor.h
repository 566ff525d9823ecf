#pragma once
// The painting colour that the colour controls read and write: the foreground colour,
// or on a mask layer the foreground grey in all three channels.
#include "foundation/QMath.h"

class FavelApp;

namespace PaintingColor {

// Red, green and blue; alpha 1.
QMath::Vec4 get(const FavelApp& app);
// Writes the foreground grey (the mean of the three) on a mask layer, else the
// foreground colour's red, green and blue; its alpha stays.
void set(FavelApp& app, QMath::Vec4 rgb);
// set, then the tool preview and a refresh of every control that shows colours.
void apply(FavelApp& app, QMath::Vec4 rgb);

// The RGB colour of hue (degrees, wrapped), saturation and value, alpha 1.
QMath::Vec4 hsv(float hue, float saturation, float value);

} // namespace PaintingColor
