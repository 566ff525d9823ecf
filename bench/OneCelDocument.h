#pragma once
// The document several benchmarks draw or paint on: one plain layer showing one empty
// cell cel on frame 0.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "support/EmptyDocument.h"
#include "QuietStdout.h"

namespace bench {

// Empties the application's document and adds the layer and its cel as the program
// adds a layer, so that the layer tree, the frame table and the cels agree and no
// check breaks into a timing; no undo record is kept. The cel, current.
inline Cel* addOneCelLayer(FavelApp& app)
{
    testsupport::emptiedDocument();
    const bool suspended = app.undoSuspended();
    app.setUndoSuspended(true);
    Layer* layer = app.addLayer(Layer::LayerPlain);
    app.setUndoSuspended(suspended);
    return layer ? layer->mCels.front() : nullptr;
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

// A side x side grid whose canvas is the whole grid.
inline void useGridAsCanvas(int side)
{
    FavelApp::FAVEL_WIDTH = side;
    FavelApp::FAVEL_HEIGHT = side;
    DocData& doc = FavelApp::instance().getDocData();
    doc.x0 = doc.y0 = 0;
    doc.x1 = doc.y1 = side;
}

// The Classic mode over a side x side grid whose canvas is the whole grid, showing one
// empty cel; made by the first call, which fixes the side for the benchmark program.
inline FavelDrawer& classicModeOver(int side)
{
    static FavelDrawer* drawer = [side] {
        QuietStdout quiet;
        useGridAsCanvas(side);
        FavelApp& app = FavelApp::instance();
        addOneCelLayer(app);
        return app.getCurrentDrawer();
    }();
    return *drawer;
}

} // namespace bench
