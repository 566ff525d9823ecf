#pragma once
// The margin every render target carries around its picture, and how a render
// made at one zoom is enlarged to another. Pure rules, no GL.
#include "foundation/QMath.h"

namespace RenderPadding {

// Room for the glow around the cells; 0 with the glow off. Export-quality renders
// blur wider, as if zoomed 10 further.
int glowMargin(float zoom, float glowRadius, bool glowOff, bool exportQuality);

// The padding (x) and the effective padding (y) from the largest layer padding with
// the raster area (fitted) and without it (unfitted), both at least the glow margin.
// The padding grows in steps of 16 so buffer sizes change rarely, and is capped.
QMath::IVec2 combine(int fitted, int unfitted, bool exportQuality);

// Whether enlarging a render from renderedZoom to viewZoom keeps cells crisp
// (NEAREST): whole or large factors, and zooms that are whole multiples of the
// pixel scale (0 when off).
bool enlargesNearest(float viewZoom, float renderedZoom, int pixelScale);

} // namespace RenderPadding
