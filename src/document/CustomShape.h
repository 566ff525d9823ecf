#pragma once
// The record of a user-defined cell shape as a new one holds it; the custom-shape
// mode reads and writes it (XML element names in the comments).
#include "foundation/QMath.h"

#include <cstdint>
#include <string>
#include <vector>

struct CustomShape {
    std::string name;                 // "name"
    std::vector<QMath::Vec3> points;  // "point"
    float rowOffset = 0.5f;           // "offset"
    float columnAspect = 1.0f;        // "spacing"
    float verticalSpacing = 1.0f;     // "vSpacing"
    uint8_t colHFlip = 0;
    uint8_t colVFlip = 0;
    uint8_t rowHFlip = 0;
    uint8_t rowVFlip = 0;
    float colAngleDelta = 0.0f;
    float rowAngleDelta = 0.0f;
    // The display mode gives these two flags and the second text their meaning.
    uint8_t firstFlag = 0;
    uint8_t secondFlag = 1;
    std::string secondText;
};
