#pragma once
// STAND-IN: for merging and vectorising layers and for layers made from
// a selection: no layer can be merged yet, and the others are logged and refused,
// leaving the document as it was.
#include "foundation/Loggin.h"

namespace LayerMerges {

inline void refuse(const char* edit, int layer)
{
    Loggin::instance()(LOG_ECHO, "%s of layer %i waits for pixel layers and merging\n", edit, layer);
}

inline bool canMergeCurrentLayer() { return false; }
inline void mergeLayerDown(int layer) { refuse("Merging", layer); }
inline void unrasterizeLayer(int layer, bool) { refuse("Vectorizing", layer); }
inline void addLayerFromSelection(int layer) { refuse("A layer from the selection", layer); }

} // namespace LayerMerges
