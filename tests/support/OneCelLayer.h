#pragma once
// The display modes' fixtures draw one plain layer, adopted by the application but
// under no parent, that shows one empty cell cel at frame 0.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"

namespace testsupport {

inline void addOneCelLayer(Layer*& layer, Cel*& cel)
{
    FavelApp& app = FavelApp::instance();
    layer = new Layer(Layer::LayerPlain);
    app.adoptLayer(layer);
    cel = new Cel(Cel::FavelCel);
    cel->allocate(false);
    cel->mProperties.layer = 0;
    app.adoptCel(cel);
    layer->mCels.push_back(cel);
    app.getKeyFrame(0).celInLayer[0] = cel->mIndex;
}

} // namespace testsupport
