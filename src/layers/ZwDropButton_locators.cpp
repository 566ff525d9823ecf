// What a drop button does with dragged locators: the kinds each role handles, each
// drop one undo step. Items are resolved before the first change and found again by
// their rows' serials, since removals renumber layers and free rows.
#include "layers/ZwDropButton.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/ShaderProperties.h"

#include <algorithm>
#include <vector>

namespace {

using Locators = std::vector<Locator>;

Locators parseLocators(const std::string& text, bool log)
{
    Locators items;
    for (size_t at = 0; at + Locator::kTextLength <= text.size(); at += Locator::kTextLength) {
        const Locator item(text.substr(at, Locator::kTextLength));
        items.push_back(item);
        if (!log)
            continue;
        if (item.kind == Locator::LayerRowKind)
            Loggin::instance()(LOG_ECHO, "This is layer %i\n", item.layer);
        else if (item.kind == Locator::Property)
            Loggin::instance()(LOG_ECHO, "This is property %i of layer %i\n", item.property, item.layer);
        else if (item.kind == Locator::PropertyKey)
            Loggin::instance()(LOG_ECHO, "This is a key cel on layer %i at frame %i\n", item.layer, item.frame);
    }
    return items;
}

// The distinct live layers the items name (the root is no item), in item order.
std::vector<Layer*> distinctLayers(FavelApp& app, const Locators& items)
{
    std::vector<Layer*> layers;
    for (const Locator& item : items) {
        Layer* layer = item.layer >= 0 ? app.getLayer(item.layer) : nullptr;
        if (layer && layer->rowTag == LayerRow::kAliveTag && std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    }
    return layers;
}

std::vector<uint64_t> serialsOf(const std::vector<Layer*>& layers)
{
    std::vector<uint64_t> serials;
    for (const Layer* layer : layers)
        serials.push_back(layer->rowSerial());
    return serials;
}

Layer* liveLayer(uint64_t serial)
{
    LayerRow* row = LayerRow::findLive(serial);
    return row ? row->asLayer() : nullptr;
}

int positionInParent(const Layer& layer) { return int(layer.getParentSpot() >> 32); }

// Siblings only; a mask is in no parent's list of children.
bool sameParent(FavelApp& app, const Locators& items)
{
    const std::vector<Layer*> layers = distinctLayers(app, items);
    return !layers.empty() && std::all_of(layers.begin(), layers.end(), [&](const Layer* l) {
        return l->mParent == layers.front()->mParent && l->mType != Layer::LayerMask;
    });
}

// Each frame is removed after the earlier ones, so later frames have moved down by
// then; a frame the document refuses to remove moves nothing.
void removeFrames(FavelApp& app, Locators items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const int frame = items[i].frame;
        const int frames = app.getNumAnimationFrames();
        if (frame < 0 || frame >= frames)
            continue;
        app.setFrame(frame);
        app.removeFrame(frame);
        if (app.getNumAnimationFrames() == frames)
            continue;
        for (size_t j = i + 1; j < items.size(); ++j)
            items[j].frame -= items[j].frame > frame ? 1 : 0;
    }
}

void removeSwatches(FavelApp& app, Locators items)
{
    // A swatch's locator holds its row in the layer field and its column in the frame's.
    for (const Locator& item : items)
        app.removePaletteEntry(QMath::IVec2(item.frame, item.layer));
}

void removeProperties(FavelApp&, Locators items)
{
    // Every set is found before the first goes: later post effects move up a row.
    std::vector<std::pair<uint64_t, int>> sets; // serial, row
    for (const Locator& item : items)
        if (ShaderProperties* set = item.resolveProperty())
            sets.emplace_back(set->rowSerial(), item.property);
    for (const auto& [serial, property] : sets) {
        LayerRow* row = LayerRow::findLive(serial);
        ShaderProperties* set = row ? row->asShaderProperties() : nullptr;
        Layer* owner = set ? row->getLayer() : nullptr;
        if (!owner)
            continue;
        Loggin::instance()(LOG_ECHO, "Deleting property %i of layer %i\n", property, owner->mNumber);
        owner->removeProperty(set);
    }
    Util::updateGUIValues(true);
}

void resetPropertyKeys(FavelApp&, Locators items)
{
    for (const Locator& item : items)
        if (ShaderProperties* set = item.resolveProperty())
            item.resolveLayer()->resetPropertyAtFrame(set, item.frame);
}

void removeLayers(FavelApp& app, Locators items)
{
    const std::vector<Layer*> layers = distinctLayers(app, items);
    app.removeStuff(std::vector<LayerRow*>(layers.begin(), layers.end()));
}

// The topmost layer goes into the new group first; each later one goes in below it,
// so the layers keep their order.
void groupLayers(FavelApp& app, Locators items)
{
    std::vector<Layer*> layers = distinctLayers(app, items);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer* a, const Layer* b) { return positionInParent(*a) > positionInParent(*b); });
    const std::vector<uint64_t> serials = serialsOf(layers);
    const int parent = layers.front()->mParent;
    const int top = positionInParent(*layers.front());
    app.setLayer(layers.front()->mNumber);
    Layer* group = app.addLayer(Layer::LayerGroup);
    if (!group)
        return;
    const uint64_t groupSerial = group->rowSerial();
    // Above a current group the new one would go inside it: it belongs beside it.
    if (group->mParent != parent)
        app.moveLayerTimeline(group->mNumber, parent, top + 1);
    for (uint64_t serial : serials) {
        Layer* layer = liveLayer(serial);
        Layer* into = liveLayer(groupSerial);
        if (layer && into)
            app.moveLayerTimeline(layer->mNumber, into->mNumber, 0);
    }
}

void duplicateLayers(FavelApp& app, Locators items)
{
    for (uint64_t serial : serialsOf(distinctLayers(app, items))) {
        Layer* layer = liveLayer(serial);
        if (!layer)
            continue;
        app.setLayer(layer->mNumber);
        if (Layer* copy = app.duplicateLayer(layer->mNumber, layer->mParent, positionInParent(*layer) + 1))
            app.setLayer(copy->mNumber);
    }
}

// Cel removals leave layer numbers alone: each cel is looked up when its turn comes.
void removeCels(FavelApp& app, Locators items)
{
    for (const Locator& item : items) {
        const Layer* layer = item.layer >= 0 ? app.getLayer(item.layer) : nullptr;
        if (const Cel* cel = layer ? layer->getKeyCelAtFrame(item.frame) : nullptr)
            app.removeCel(cel->mIndex);
    }
}

struct Handling {
    int kind;
    int role;
    const char* verb; // the log line before the step, "verb count noun"; null for none
    const char* noun;
    const char* one;   // the undo step's name for one locator and for several
    const char* many;
    void (*run)(FavelApp&, Locators);
    bool (*takes)(FavelApp&, const Locators&);
};

bool always(FavelApp&, const Locators&) { return true; }

const Handling kHandlings[] = {
    {Locator::Frame, ZwDropButton::Trash, "Remove", "frames", "Delete Frames", "Delete Frames", removeFrames, always},
    {Locator::ColorSwatch, ZwDropButton::Trash, nullptr, nullptr, "Remove Color Swatch", "Remove Color Swatch", removeSwatches,
     always},
    {Locator::Property, ZwDropButton::Trash, "Deleting", "Properties", "Delete/Reset Property",
     "Delete/Reset Properties", removeProperties, always},
    {Locator::PropertyKey, ZwDropButton::Trash, "Deleting", "Property Keys", "Delete Property Key",
     "Delete Property Keys", resetPropertyKeys, always},
    {Locator::LayerRowKind, ZwDropButton::Trash, "Deleting", "layers", "Delete Layer", "Delete Layers", removeLayers,
     always},
    {Locator::LayerRowKind, ZwDropButton::Folder, nullptr, nullptr, "Create Group From Selection", "Create Group From Selection",
     groupLayers, sameParent},
    {Locator::LayerRowKind, ZwDropButton::Duplicate, "Duplicate", "layers", "Duplicate Layer", "Duplicate Layers",
     duplicateLayers, always},
    {Locator::KeyCel, ZwDropButton::Trash, "Remove", "cels", "Delete Cel", "Delete Cels", removeCels, always},
};

const Handling* handlingFor(const Locators& items, int role)
{
    if (items.empty() || std::any_of(items.begin(), items.end(), [&](const Locator& l) { return l.kind != items[0].kind; }))
        return nullptr;
    for (const Handling& h : kHandlings)
        if (h.kind == items[0].kind && h.role == role)
            return &h;
    return nullptr;
}

} // namespace

bool ZwDropButton::handleLocatorData(const std::string& text, bool testOnly)
{
    if (text.size() < Locator::kTextLength) {
        Util::debuggerBreak("Bad data passed in LocatorData");
        return false;
    }
    if (!testOnly)
        Loggin::instance()(LOG_ECHO, "DropButton got locator data [%s]\n", text.c_str());
    const Locators items = parseLocators(text, !testOnly);
    FavelApp& app = FavelApp::instance();
    const Handling* handling = handlingFor(items, mRole);
    if (!handling || !handling->takes(app, items))
        return false;
    if (testOnly)
        return true;
    if (handling->verb)
        Loggin::instance()(LOG_ECHO, "%s %i %s\n", handling->verb, int(items.size()), handling->noun);
    UndoLinker step(app, items.size() > 1 ? handling->many : handling->one, false);
    handling->run(app, items);
    return true;
}
