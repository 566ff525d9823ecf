#pragma once
// The row under which a layer's property sets appear in the layer tree.
#include "layers/LayerRow.h"

class PropertyRoot : public LayerRow {
public:
    PropertyRoot* asPropertyRoot() override { return this; }
    Layer* getLayer() override { return layer; }
    // True for the property sets of this root's layer.
    bool isAncestorOf(LayerRow* row) override;
    Locator locator(int frame) override;

    Layer* layer = nullptr; // not owned
};
