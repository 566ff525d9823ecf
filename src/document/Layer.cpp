#include "document/Layer.h"

#include "document/Cel.h"

// STAND-IN: for the layer's per-frame table, which the document rebuild fills.
Cel* Layer::getCelAtFrame(int frame) const
{
    Cel* shown = nullptr;
    for (Cel* cel : mCels) {
        const int first = cel->mProperties.firstFrame;
        if (first <= frame && (!shown || first > shown->mProperties.firstFrame))
            shown = cel;
    }
    return shown;
}
