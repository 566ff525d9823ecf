#pragma once
// What a selection of layer-tree rows is made of, for the commands, drops and
// deletion that act only on some selections.
#include <algorithm>
#include <vector>

class Layer;
class LayerRow;

// Appends the value unless the list holds an equal one; first-seen order is kept.
template <typename T>
void uniqueAdd(std::vector<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

namespace LayerSelection {

// The layer's index in its parent's list of children (0 the bottom); -1 when in none.
int positionInParent(const Layer& layer);

// Not empty, and every row a layer that is not the root.
bool allLayers(const std::vector<LayerRow*>& rows);
// All layers, none of them a mask.
bool allMoveableLayers(const std::vector<LayerRow*>& rows);
// All movable layers under one parent.
bool allSiblingLayers(const std::vector<LayerRow*>& rows);

} // namespace LayerSelection
