#pragma once
// Colour maths used by every colour control, palette, painting tool and exporter:
// HSV conversion (the QMath::Vec4 members are in foundation/QMath_color.cpp), compositing
// and the paint blend modes, colour names, an inverse-square-root table, cubic
// Bezier curves. Catmull-Rom (Util::cubicInterpolate) is with the maths helpers.
#include "foundation/QMath.h"
#include "foundation/UtilMath.h"

#include <cstdint>
#include <string>

// How a painted colour is put onto a cell or pixel.
enum PaintBlendMode : int {
    PaintBlendNormal = 0,
    PaintBlendReplace = 1,
    PaintBlendMultiply = 2,
    PaintBlendAdditive = 3,
};

// b composited over a.
QMath::Vec4 blendProperly(const QMath::Vec4& a, const QMath::Vec4& b);

namespace Util {

struct ColorAndName {
    // From a 24-bit colour 0xRRGGBB.
    ColorAndName(const std::string& name, unsigned int rgb);

    std::string name;
    float hue;
    float saturation;
    float value;
};

constexpr int kNamedColorCount = 15;
extern const ColorAndName __namedColors[kNamedColorCount];

constexpr int kInvSqrtTableSize = 4096;
// Entry i holds 1 / sqrt(i / 1024); zero until genLookupTables.
extern float invSqrtLUTable[kInvSqrtTableSize];

QMath::Vec4 kRGBToHSV(const QMath::Vec4& color);
// The HSV colour; its first component is the hue. A Vec3 colour has alpha 1.
QMath::Vec4 getHue(const QMath::Vec4& color);
QMath::Vec4 getHue(const QMath::Vec3& color);
// The colour with its hue replaced; a negative hue counts from 360.
QMath::Vec4 setHue(QMath::Vec4 color, float hue);
QMath::Vec3 setHue(const QMath::Vec3& color, float hue);

// Amount 0 gives black, 0.5 the colour, 1 white; alpha unchanged.
QMath::Vec4 lightenOrDarkenColor(const QMath::Vec4& color, float amount);
// Puts source onto destination by the mode; unknown modes change nothing.
void blend(QMath::Vec4& destination, const QMath::Vec4& source, PaintBlendMode mode);
// Four colour bytes (cells, pixels, outlines) as floats, each byte / 255, and back:
// each channel clamped to 0 .. 1, times 255, truncated.
QMath::Vec4 colorFromBytes(const uint8_t* rgba);
void colorToBytes(const QMath::Vec4& color, uint8_t* rgba);
// The nearest table name, with "-ish" appended when it is not close.
std::string nameForColor(const QMath::Vec4& color);

void genLookupTables();
// About 1 / sqrt(x) in steps of 1/1024; x is clamped to the table's 0 .. 4.
float invSqrtLUT(float x);

// A cubic from p0 to p3 with the start handle p1 (offset from p0) and the end
// handle p2 (offset subtracted from p3).
QMath::Vec3 bezier2D(float t, const QMath::Vec3& p0, const QMath::Vec3& p1, const QMath::Vec3& p2,
                     const QMath::Vec3& p3);
QMath::Vec3 bezierDerivative(float t, const QMath::Vec3& p0, const QMath::Vec3& p1, const QMath::Vec3& p2,
                             const QMath::Vec3& p3);
// The curve parameter whose point has that x, by a damped Newton solve.
float getTForX(float x, const QMath::Vec3& p0, const QMath::Vec3& p1, const QMath::Vec3& p2,
               const QMath::Vec3& p3, int iterations);
// The curve evaluated in a frame normalised in x.
QMath::Vec3 bezier2DTest(float t, const QMath::Vec3& p0, const QMath::Vec3& p1, const QMath::Vec3& p2,
                         const QMath::Vec3& p3);
// The cubic from 0 to 1 with inner control values a and b.
float bezier1D(float t, float a, float b);

} // namespace Util
