#pragma once
// The parameters of one render, passed by value from the document to the render
// pipeline and the display modes.
#include <string>

class Cel;
class Layer;

// STAND-IN: for the render record (oversampling, padding, flags, the layer's values,
// view maths); it holds the target, the view and the fields the cell geometry reads.
struct RenderData {
    RenderData() = default;
    RenderData(int width, int height, float zoom, float panX, float panY)
        : width(width), height(height), zoom(zoom), panX(panX), panY(panY)
    {
    }

    int width = 1024;
    int height = 1024;
    // Target pixels per canvas unit.
    float zoom = 32.0f;
    // The view centre lies at minus the pan, in canvas units.
    float panX = 0.0f;
    float panY = 0.0f;
    int paddingX = 0;
    int paddingY = 0;
    float frame = -1.0f;
    Cel* cel = nullptr;
    Layer* layer = nullptr;
    int drawFlags = 255;
    std::string name;
    // The grid flashes after a change of render options.
    bool gridLightup = false;
    float lightupAmount = 0.0f;
    // Cells shrink with their alpha (copied from the drawn layer).
    bool halftone = false;
    float onionWeight = 1.0f;
};
