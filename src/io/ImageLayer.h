#pragma once
// One finished image of an export as the multi-image writers take it: a PSD layer
// or an animation frame, with what the layer's record says of it.
#include "foundation/ImageData.h"

#include <string>

struct ImageLayer {
    // No pixel has red, green and blue all different with one of them above 1.
    bool colorless = false;
    bool hidden = false;
    // Placed on the canvas by its offset; may hold only its compressed copy.
    ImageData image;
    std::string name;
    float opacity = 1.0f;
    // 0 normal, 1 additive, 2 multiply, 3 subtractive.
    int blendMode = 0;
    // The frame stays on screen under the next one.
    bool keepUnderNext = false;
};
