// The layer tree as a whole: its drawing order.
#include "document/Favels.h"

#include "document/Layer.h"

std::vector<int> FavelApp::getLayerOrder(bool all) const
{
    return getOrder(mDocument.mRootLayer, all);
}
