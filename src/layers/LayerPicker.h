#pragma once
// The layer picker: the list of the document's cels with their icons.

// STAND-IN: for the layer picker panel; it has no list, so there are no icons to rebuild.
class LayerPicker {
public:
    void updateIconForCel(int) {}
    void update(float) {}
};
