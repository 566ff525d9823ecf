#pragma once
// The row interface of the layer tree and the timeline: a layer, the row that
// heads a layer's property sets, or one property set. Rows are the document's own
// objects, freed by edits, undo and loading, so views hold a row's serial, never its
// address: findLive gives the row while it exists (a serial is never reused), and a
// row found without the tag means their model is stale.
#include "document/Locator.h"

#include <cstdint>
#include <string>

class Layer;
class PropertyRoot;
class ShaderProperties;

// A row's expanded flag. Every change of any row's flag moves one process-wide count,
// so a view can tell without walking its rows that none opened or closed since it
// last followed them.
class ExpandedFlag {
public:
    ExpandedFlag(bool on = false) : mOn(on) {}
    ExpandedFlag(const ExpandedFlag& other) = default;
    ExpandedFlag& operator=(const ExpandedFlag& other) { return *this = bool(other); }
    ExpandedFlag& operator=(bool on);
    operator bool() const { return mOn; }

    static uint64_t changeCount();

private:
    bool mOn;
};

class LayerRow {
public:
    static constexpr int kAliveTag = 111;

    LayerRow();
    // A copy is another row: a serial of its own, registered beside the original.
    LayerRow(const LayerRow& other);
    LayerRow& operator=(const LayerRow& other);
    virtual ~LayerRow();

    // The row of a serial while it exists; null once it was destroyed, and for 0.
    static LayerRow* findLive(uint64_t serial);
    uint64_t rowSerial() const { return mSerial; }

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

    ExpandedFlag expanded;
    int rowTag = kAliveTag;

private:
    uint64_t mSerial;
};
