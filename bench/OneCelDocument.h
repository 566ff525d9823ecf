#pragma once
// The document several benchmarks draw or paint on: one plain layer showing one empty
// cell cel on frame 0.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"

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

} // namespace bench
