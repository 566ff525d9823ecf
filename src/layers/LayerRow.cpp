// The rows of the layer tree: what layer each belongs to, and their descriptions.
#include "layers/LayerRow.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "layers/PropertyRoot.h"
#include "layers/ShaderProperties.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {
// The live rows by serial. Rows may be made on the file workers, hence the lock.
struct LiveRows {
    std::mutex lock;
    std::unordered_map<uint64_t, LayerRow*> rows;
    uint64_t lastSerial = 0;
};

LiveRows& liveRows()
{
    static LiveRows* live = new LiveRows; // outlives the rows destroyed at exit
    return *live;
}

uint64_t enter(LayerRow* row)
{
    LiveRows& live = liveRows();
    std::lock_guard<std::mutex> hold(live.lock);
    const uint64_t serial = ++live.lastSerial;
    live.rows.emplace(serial, row);
    return serial;
}

std::atomic<uint64_t> gExpandedChanges{0};
} // namespace

ExpandedFlag& ExpandedFlag::operator=(bool on)
{
    if (on != mOn) {
        mOn = on;
        ++gExpandedChanges;
    }
    return *this;
}

uint64_t ExpandedFlag::changeCount() { return gExpandedChanges; }

LayerRow::LayerRow() : mSerial(enter(this)) {}

LayerRow::LayerRow(const LayerRow& other) : expanded(other.expanded), rowTag(other.rowTag), mSerial(enter(this)) {}

LayerRow& LayerRow::operator=(const LayerRow& other)
{
    expanded = other.expanded;
    rowTag = other.rowTag;
    return *this;
}

LayerRow::~LayerRow()
{
    rowTag = 0;
    LiveRows& live = liveRows();
    std::lock_guard<std::mutex> hold(live.lock);
    live.rows.erase(mSerial);
}

LayerRow* LayerRow::findLive(uint64_t serial)
{
    LiveRows& live = liveRows();
    std::lock_guard<std::mutex> hold(live.lock);
    auto it = live.rows.find(serial);
    return it == live.rows.end() ? nullptr : it->second;
}

Layer* LayerRow::getLayer()
{
    if (Layer* self = asLayer())
        return self;
    if (ShaderProperties* set = asShaderProperties())
        return set->layer;
    if (PropertyRoot* root = asPropertyRoot())
        return root->layer;
    Util::debuggerBreak("Bad subtype of LayerRow?!");
    return nullptr;
}

ShaderProperties* LayerRow::asShaderProperties()
{
    // Of the three kinds of row, what is neither a layer nor a property root is a set;
    // the views ask this of every row they paint, where a cast's type walk would cost.
    return asLayer() || asPropertyRoot() ? nullptr : static_cast<ShaderProperties*>(this);
}

std::string LayerRow::getDescription()
{
    Layer* layer = getLayer();
    if (!layer)
        return "No layer";
    std::string text = layer->mStatic.name + "(" + std::to_string(layer->mNumber) + ")";
    if (asPropertyRoot())
        text += ": Property Root";
    else if (ShaderProperties* set = asShaderProperties())
        text += ": " + set->name;
    return text;
}

bool PropertyRoot::isAncestorOf(LayerRow* row)
{
    ShaderProperties* set = row ? row->asShaderProperties() : nullptr;
    return set && layer && set->getLayer() == layer;
}

Locator PropertyRoot::locator(int frame)
{
    return Locator(Locator::PropertyRootKind, layer ? layer->mNumber : -1, frame, -1);
}
