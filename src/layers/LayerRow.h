#pragma once
// The row interface of the layer tree and the timeline: a layer, the row that
// heads a layer's property sets, or one property set. Views check rowTag before
// they follow a row pointer; a row without the tag means their model is stale.
#include "document/Locator.h"

#include <string>

class Layer;
class PropertyRoot;
class ShaderProperties;

class LayerRow {
public:
    static constexpr int kAliveTag = 111;

    LayerRow() = default;
    LayerRow(const LayerRow&) = default;
    LayerRow& operator=(const LayerRow&) = default;
    virtual ~LayerRow() { rowTag = 0; }

    virtual Layer* asLayer() { return nullptr; }
    virtual PropertyRoot* asPropertyRoot() { return nullptr; }
    virtual bool hasKeyAtFrame(int frame) const { return false; }
    // The layer the row belongs to; null, reported, for an unknown kind of row.
    virtual Layer* getLayer();
    virtual bool isAncestorOf(LayerRow* row) { return false; }
    virtual Locator locator(int frame) = 0;

    ShaderProperties* asShaderProperties();
    // "name(number)", then ": Property Root" or ": " and the shader name; "No layer".
    std::string getDescription();

    bool expanded = false;
    int rowTag = kAliveTag;
};
