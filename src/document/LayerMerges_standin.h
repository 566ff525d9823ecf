#pragma once
// STAND-IN: for vectorising layers, which is logged and refused, leaving the document
// as it was.
#include "foundation/Loggin.h"

namespace LayerMerges {

inline void refuse(const char* edit, int layer)
{
    Loggin::instance()(LOG_ECHO, "%s of layer %i waits for the conversion of images into cells\n", edit, layer);
}

inline void unrasterizeLayer(int layer, bool) { refuse("Vectorizing", layer); }

} // namespace LayerMerges
