#pragma once
// One drag from a start point to an end point turned into one colour per cell: the
// position of each target gives a parameter t in 0 .. 1 (along the drag, around the
// start, a fixed noise pattern, the target's place in the list), and the colour is
// the mix of the two colours at t, or one colour that encodes the drag's direction
// as a surface normal. The caller puts the cells back as they were at the stroke's
// start and applies the whole gradient again at every drag step.
#include "brush/SelectionPixel.h"
#include "foundation/QMath.h"

#include <cstdint>
#include <vector>

class FavelList;

// The noise hash of the point (v[0], v[1]), in 0 .. 1: fixed to the canvas.
float quickVecHash(const float* v);

class Gradient {
public:
    enum Type : int32_t { Linear = 0, Radial = 1, Noise = 2, ListPosition = 3, VectorColor = 4 };

    explicit Gradient(Type type) : mType(type) {}
    virtual ~Gradient() = default;

    // The noise terms of the drag vector, turned by the current layer's transform.
    virtual void precalculate(QMath::Vec3 start, QMath::Vec3 end, float zoom);
    // Paints the listed cells at full strength; start, end and the cells' positions
    // are in the display mode's space (y reversed to the canvas). The program's
    // random source is seeded from the start point while the gradient is applied,
    // and reseeded after it with a value drawn before.
    virtual void apply(FavelList* list, QMath::Vec3 start, QMath::Vec3 end);
    // Blends the gradient into the current image's pixels (image pixel coordinates,
    // weighted) from the start to the end pixel; pixels off the image stay as they are.
    void apply(const std::vector<SelectionPixel>& pixels, QMath::Vec3 start, QMath::Vec3 end);
    virtual float getT(const QMath::Vec3& start, const QMath::Vec3& end, const QMath::Vec3& p, float zoom);
    virtual QMath::Vec4 getColorAtT(float t);
    // A normal-map colour: straight up for no drag, tilting toward the drag's
    // direction as it grows to 100 screen pixels.
    QMath::Vec4 getVectorColor(QMath::Vec3 start, QMath::Vec3 end);

    // The gradient of the tool options: noise or the chosen type, from the foreground
    // colour (or grey) at the paint opacity to the background one or to transparent,
    // swapped when reversed and swap allows it.
    static Gradient fromSettings(bool noise, bool swap);
    // The random seed of a gradient started at that point, and the colour at t.
    static uint32_t seedFor(QMath::Vec3 start);
    QMath::Vec4 colorAt(double t, const QMath::Vec4& vectorColor) const;

    QMath::Vec4 mColorA{1.0f, 0.4f, 0.4f, 0.8f};
    QMath::Vec4 mColorB{0.5f, 0.7f, 1.0f, 1.0f};
    Type mType;
};
