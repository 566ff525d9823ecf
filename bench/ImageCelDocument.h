#pragma once
// The document the pixel benchmarks paint on: one plain layer on a grid x grid canvas
// showing an empty image cel on frame 0, current, with no undo record kept.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"

#include <vector>

namespace bench {

// The image cel, or null when it could not be made.
inline Cel* addImageCelLayer(FavelApp& app, int grid)
{
    app.setUndoSuspended(true);
    FavelApp::FAVEL_WIDTH = FavelApp::FAVEL_HEIGHT = grid;
    app.clearCels();
    app.clearLayers();
    app.getLayer(-1)->mChildren.clear();
    app.getDocData().setCanvasRect(0, 0, grid, grid);
    Layer* layer = new Layer(Layer::LayerPlain);
    app.adoptLayer(layer);
    app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    std::vector<KeyFrame> one(1);
    app.replaceFrames(one.data(), 1);
    app.rebuildFramesAndLayers();
    return app.justAddCel(0, 0, Cel::ImageCel);
}

} // namespace bench
