#pragma once
// The application's document emptied for a benchmark: no layers, cels or history,
// one frame long, the root current.
#include "document/Favels.h"
#include "document/Layer.h"

#include <vector>

namespace bench {

inline FavelApp& emptiedDocument()
{
    FavelApp& app = FavelApp::instance();
    app.setLayerAndFrameDirectly(-1, 0);
    app.clearCels();
    app.freeDeletedCels();
    app.clearLayers();
    app.getLayer(-1)->mChildren.clear();
    std::vector<KeyFrame> one(1);
    app.replaceFrames(one.data(), 1);
    app.clearUndo();
    return app;
}

} // namespace bench
