#pragma once
// The parameters of one render: target size, view, oversampling, frame, the layer
// being drawn and mode flags. Passed by value from the document to the render
// pipeline, the drawers and the exporters.
#include "document/Layer.h"
#include "foundation/QMath.h"

#include <string>

class Cel;

struct RenderData {
    RenderData() = default;
    RenderData(int width, int height, float zoom, float panX, float panY);
    // The export form.
    RenderData(float zoom, int oversampling, bool glowOnly);

    // The zoom times the square root of the layer transform's area scale.
    float effectiveZoom() const;
    // Shifts the pan so that the canvas origin falls on a whole pixel.
    void snapToPixel();
    // x and y snapped to the target's pixel grid.
    QMath::Vec3 pixelAlignPoint(QMath::Vec3 p) const;
    // Canvas to target pixels for the current oversampling pass; withLayer
    // multiplies the layer's transform on the right.
    QMath::Matrix getLayerToPixelMatrix(bool withLayer) const;

    int width = 1024;
    int height = 1024;
    float zoom = 32.0f;
    float panX = 0.0f;
    float panY = 0.0f;
    int oversampling = 2;
    int outputScale = 1;
    bool fullRender = false;
    bool Favturing = false;
    bool exactPan = false;
    int sampleX = 0;
    int sampleY = 0;
    float frame = -1.0f;
    QMath::Vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool noShortcuts = false;
    bool turbo = false;
    float aspect = 1.0f;
    int paddingX = 0;
    int paddingY = 0;
    Cel* cel = nullptr;
    Layer* layer = nullptr;
    Layer::DynamicProps props;
    float subpixelX = 0.0f;
    float subpixelY = 0.0f;
    bool analysisRender = false;
    int drawFlags = 255;
    std::string name;
    bool glowOnly = false;
    bool noParentTransform = false;
    float pixelSnapScale = 0.0f;
    float postZoom = 1.0f;
    // Renders at this many times the size and filters the picture down.
    int supersampling = 1;
    // 0 every layer, group and adjustment runs its own effects where it stands; 1
    // each plain layer carries those of its affectors too; 3 none.
    int postEffectMode = 0;
    // The locator text of an effect row: the scene stops right after that layer's
    // effects. Empty for the whole scene.
    std::string rowLocator;
    // Read by the drawers: a fading onion-skin copy, the halftone cell bodies and
    // the grid's light-up after a change.
    float onionWeight = 1.0f;
    bool halftone = false;
    bool gridLightup = false;
    float lightupAmount = 0.0f;
    // No clipping, post effects or glow; cells drawn without their textures.
    bool plainRender = false;
    // The cel is drawn over earlier ones without clearing.
    bool laterCel = false;
    // Grid lines drawn as points.
    bool gridAsDots = false;
    // Grid-line opacity applies (the main view, and export-quality scenes).
    bool mainView = false;
    // The render covers the export area only.
    bool exportArea = false;
    // The target's pixels (x0, y0, x1, y1, bottom up) that a scissor leaves the
    // render to write, empty (x1 <= x0) for all: the drawers then leave out the
    // cells that reach none of them.
    QMath::Vec4 pixelLimit{0.0f, 0.0f, 0.0f, 0.0f};
};
