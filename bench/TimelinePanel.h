#pragma once
// The program's timeline panel in a plain window, offscreen, run from the source tree
// (for its pictures), for the benchmarks of its tables and thumbnails.
#include "QuietStdout.h"
#include "animation/Timeline.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "panels/PanelHost.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace bench {

struct TimelinePanel {
    // makeDocument fills the document, which the panel's trees read as they are made.
    TimelinePanel(const char* program, const std::function<void(FavelApp&)>& makeDocument)
    {
        QuietStdout quiet;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::strncpy(name, program, sizeof name - 1);
        argv[0] = name;
        application = std::make_unique<QApplication>(argc, argv);
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        makeDocument(FavelApp::instance());
        window = std::make_unique<QMainWindow>();
        host = std::make_unique<PanelHost>(*window);
        timeline = std::make_unique<Timeline>(*host, window.get());
    }

    int argc = 1;
    char name[32] = {};
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<PanelHost> host;
    std::unique_ptr<Timeline> timeline;
};

// Empties the document (no undo kept) into layers plain layers over frames frames,
// with a key cel every keyEvery frames, held between.
inline void layersWithKeyCels(FavelApp& app, int layers, int frames, int keyEvery)
{
    app.setUndoSuspended(true);
    app.clearLayers();
    app.setNumAnimationFrames(frames);
    for (int i = 0; i < layers; ++i) {
        Layer* layer = new Layer(Layer::LayerPlain);
        app.adoptLayer(layer);
        app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    }
    app.rebuildFramesAndLayers();
    for (int l = 0; l < layers; ++l)
        for (int f = 0; f < frames; f += keyEvery)
            app.createCelAt(l, f, true);
    app.rebuildFramesAndLayers();
}

} // namespace bench
