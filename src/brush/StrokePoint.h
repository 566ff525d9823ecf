#pragma once
// The records of a pixel stroke: pointer samples on their way to the smoothing, and
// the splots (one stamp of the tip each) it lays along the pointer's path.
#include "foundation/QMath.h"

// One pointer sample.
struct InputPoint {
    QMath::Vec3 pos;       // paintable-area pixels
    float pressure = 1.0f; // 0..1; 1 when the brush ignores pressure
    float time = 0.0f;     // seconds since program start
};

// One stamp of the brush tip.
struct StrokePoint {
    QMath::Vec4 color;
    QMath::Vec3 pos;       // paintable-area pixels
    float size = 0.0f;     // radius in pixels; 0 or less is not drawn
    float hardness = 0.0f;
    float pressure = 1.0f;
    QMath::Vec3 direction; // (0, 0, 0) when the producer has none
    float time = 0.0f;     // seconds since program start
    float distance = 0.0f; // stroke length up to here, in pixels
};
