#pragma once
// The document several benchmarks draw or paint on: one plain layer showing one empty
// cell cel on frame 0.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "QuietStdout.h"

namespace bench {

// Adds the layer and its cel to the application's document; the cel.
inline Cel* addOneCelLayer(FavelApp& app)
{
    Layer* layer = new Layer(Layer::LayerPlain);
    app.adoptLayer(layer);
    Cel* cel = new Cel(Cel::FavelCel);
    cel->allocate(false);
    cel->mProperties.layer = 0;
    app.adoptCel(cel);
    layer->mCels.push_back(cel);
    app.getKeyFrame(0).celInLayer[0] = cel->mIndex;
    return cel;
}

// A plain layer on top of the root showing a new empty cell cel on frame 0; the cel.
inline Cel* addRootCelLayer(FavelApp& app)
{
    Layer* layer = new Layer(Layer::LayerPlain);
    app.adoptLayer(layer);
    app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    Cel* cel = new Cel(Cel::FavelCel);
    cel->allocate(false);
    cel->mProperties.layer = layer->mNumber;
    app.adoptCel(cel);
    layer->mCels.push_back(cel);
    app.getKeyFrame(0).celInLayer[size_t(layer->mNumber)] = cel->mIndex;
    return cel;
}

// The Classic mode over a side x side grid whose canvas is the whole grid, showing one
// empty cel; made by the first call, which fixes the side for the benchmark program.
inline FavelDrawer& classicModeOver(int side)
{
    static FavelDrawer* drawer = [side] {
        QuietStdout quiet;
        FavelApp::FAVEL_WIDTH = side;
        FavelApp::FAVEL_HEIGHT = side;
        FavelApp& app = FavelApp::instance();
        DocData& doc = app.getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = side;
        addOneCelLayer(app);
        return app.getCurrentDrawer();
    }();
    return *drawer;
}

} // namespace bench
