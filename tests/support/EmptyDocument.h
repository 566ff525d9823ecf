#pragma once
// The application's document emptied for a test or a benchmark: no layers, cels or
// history, one frame long, the root current; or emptied unrecorded.
#include "document/Favels.h"
#include "document/Layer.h"

#include <vector>

namespace testsupport {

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

// The document emptied of layers and cels, one frame long, recording no history while
// the benchmark builds its own; the history and the current place are left as they were.
inline FavelApp& clearedUnrecordedDocument()
{
    FavelApp& app = FavelApp::instance();
    app.setUndoSuspended(true);
    app.clearCels();
    app.clearLayers();
    app.getLayer(-1)->mChildren.clear();
    std::vector<KeyFrame> one(1);
    app.replaceFrames(one.data(), 1);
    return app;
}

} // namespace testsupport
