/*
 * Works out the colour and size a stroke paints with at a point between two input samples, and
 * answers which kind of stroke is running. StrokePen's colour and sizeAt blend the previous and
 * current pen pressure by t, then pass the result to the ForPressure methods. Without a tablet or
 * a pressure tool they return fixed values instead.
 */
#include "tools/StrokeContext.h"

#include "brush/BasicDrawingTool.h"
#include "color/ColorMath.h"
#include "document/Favels.h"
#include "document/InputState.h"
#include "files/UndoScopes.h"

#include <algorithm>
#include <cmath>

using QMath::Vec4;

Vec4 StrokePen::colour(const InputState& input, float t) const
{
    if (input.usingTablet()) {
        if (pressureTool) {
            t = std::clamp(t, 0.0f, 1.0f);
            return colourForPressure(t * input.penPressure() + (1.0f - t) * input.previousPenPressure());
        }
        return Vec4(foreground.x, foreground.y, foreground.z, brushOpacity);
    }
    return Vec4(foreground.x, foreground.y, foreground.z, opacity);
}

Vec4 StrokePen::colourForPressure(float x) const
{
    Vec4 c1 = foreground, c2 = background;
    c1.w = c2.w = opacity;
    if (pressureMode & FavelApp::PRESSURE_HUE) {
        // Half pressure leaves the hue alone; pressure 0 shifts it by -20 and pressure 1 by +20.
        const float shift = (2.0f * x - 1.0f) * 20.0f;
        c1 = Util::setHue(c1, Util::getHue(c1).x + shift);
        c2 = Util::setHue(c2, Util::getHue(c2).x + shift);
    }
    if (pressureMode & FavelApp::PRESSURE_OPACITY) {
        // A floor of 5% keeps the lightest touch from vanishing: at opacity 1, pressure 0.5 gives
        // 0.525.
        c1.w = opacity * (0.95f * x + 0.05f);
        if (x != 1.0f && imageCel)
            c1.w = c1.w * c1.w * c1.w;
    }
    if (pressureMode & FavelApp::PRESSURE_TWO_COLOR) {
        // Background alone up to a third of full pressure, foreground alone at 1; pressure 0.5
        // gives k = 0.25.
        const float k = std::clamp(1.5f * x - 0.5f, 0.0f, 1.0f);
        c1 = Vec4(c1.x * k + c2.x * (1.0f - k), c1.y * k + c2.y * (1.0f - k), c1.z * k + c2.z * (1.0f - k), c1.w);
    }
    return c1;
}

float StrokePen::floatBrushSizeForPressure(float x) const
{
    const float size = float(brushSize);
    // Squaring keeps light strokes thin, and the size never falls below 1: size 9 at pressure 0.5
    // gives 0.25 * 8 + 1 = 3.
    return (pressureMode & FavelApp::PRESSURE_SIZE) ? x * x * (size - 1.0f) + 1.0f : size;
}

int StrokePen::brushSizeForPressure(float x) const { return int(std::lround(floatBrushSizeForPressure(x))); }

int StrokePen::sizeAt(const InputState& input, float t) const
{
    if (!input.usingTablet() || !pressureTool)
        return brushSize;
    t = std::clamp(t, 0.0f, 1.0f);
    return brushSizeForPressure(t * input.penPressure() + (1.0f - t) * input.previousPenPressure());
}

// Defaulted here because the header only forward-declares UndoRecordScope, which unique_ptr needs
// complete to destroy.
StrokeContext::StrokeContext() = default;
StrokeContext::StrokeContext(StrokeContext&&) noexcept = default;
StrokeContext& StrokeContext::operator=(StrokeContext&&) noexcept = default;
StrokeContext::~StrokeContext() = default;

bool StrokeContext::selecting() const { return hasTool && action == BDT::Select; }

bool StrokeContext::erasing() const { return hasTool && action == BDT::Erase; }

bool StrokeContext::skipsMask() const
{
    return hasTool && (action == BDT::Gradient || action == BDT::Noise || scope == BDT::FillRegion);
}
