/*
 * Answers what a selection of rows consists of, each check building on the one before: layers
 * other than the root, then no masks among them, then one common parent. An empty selection fails
 * them all.
 */
#include "layers/LayerSelection.h"

#include "document/Layer.h"

#include <algorithm>

namespace LayerSelection {

int positionInParent(const Layer& layer)
{
    // The position is the upper 32 bits, so 3 << 32 gives 3; -1 is passed on.
    const int64_t spot = layer.getParentSpot();
    return spot == -1 ? -1 : int(spot >> 32);
}

bool allLayers(const std::vector<LayerRow*>& rows)
{
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](LayerRow* row) {
        const Layer* layer = row->asLayer();
        return layer && layer->mType != Layer::LayerRoot;
    });
}

bool allMoveableLayers(const std::vector<LayerRow*>& rows)
{
    return allLayers(rows) &&
           std::none_of(rows.begin(), rows.end(), [](LayerRow* row) { return row->asLayer()->mType == Layer::LayerMask; });
}

bool allSiblingLayers(const std::vector<LayerRow*>& rows)
{
    if (!allMoveableLayers(rows))
        return false;
    const int parent = rows.front()->asLayer()->mParent;
    return parent >= -1 && std::all_of(rows.begin(), rows.end(), [&](LayerRow* row) { return row->asLayer()->mParent == parent; });
}

} // namespace LayerSelection
