// STAND-IN: for the layer-property edits of the layer edits (their undo records,
// script events, frame-table rebuilds and redraws); these only store the change.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

namespace {
// Returns a pointer into d, so callers can both read and set the flag. The row is used unchecked
// as an index from 0 to 3; setDynamicLayerProperty rejects other rows first.
bool* keyOf(Layer::DynamicProps& d, int row)
{
    bool* keys[] = {&d.opacityKey, &d.glowKey, &d.transformKey, &d.gridKey};
    return keys[row];
}

// The stored values with one row's group (values and key) taken from the given ones.
Layer::DynamicProps withGroup(Layer::DynamicProps stored, int row, Layer::DynamicProps given)
{
    const bool key = *keyOf(given, row);
    // Only the chosen group's flag is up during the copy, even if the caller left it false; given
    // is a by-value copy, so the caller's flags survive.
    given.opacityKey = given.glowKey = given.transformKey = given.gridKey = false;
    *keyOf(given, row) = true;
    stored.copyKeyData(given);
    *keyOf(stored, row) = key;
    return stored;
}
} // namespace

bool FavelApp::setStaticLayerProperties(int layer, const Layer::StaticProps& props, bool force)
{
    // -1 is a valid number here; with 3 layers, -1 to 2 pass and 3 gives null.
    Layer* target = layer >= -1 && layer < getLayerCount() ? getLayer(layer) : nullptr;
    if (!target) {
        Loggin::instance()(LOG_ECHO, "Invalid layer %i for setStaticLayerProperties (%i layers)\n", layer,
                           getLayerCount());
        return false;
    }
    // Checked before the assignment, so a refusal leaves mStatic untouched.
    if (!props.fitsStaticBlock()) {
        Util::debuggerBreak("Layer %i's settings would outgrow their record", layer);
        return false;
    }
    target->mStatic = props;
    target->getPropertiesForBlendShader(props.blendMode);
    return true;
}

void FavelApp::setDynamicLayerProperty(int row, int layer, int frame, bool force, const Layer::DynamicProps& values)
{
    if (row < Layer::OpacityRow || row > Layer::GridRow) {
        Util::debuggerBreak("Setting invalid layer property");
        return;
    }
    Layer* target = layer >= -1 && layer < getLayerCount() ? getLayer(layer) : nullptr;
    if (!target) {
        Util::debuggerBreak("Bad layer for setDynamicLayerProperties");
        return;
    }
    if (frame < 0 || frame >= getNumAnimationFrames()) {
        Util::debuggerBreak("Bad frame for setDynamicLayerProperties");
        return;
    }
    // A property that isn't animated lives at frame 0: an edit at frame 7 is read from and written
    // to 0.
    const int at = target->mBuiltIn[size_t(row)].animated ? frame : 0;
    target->setTimeData(withGroup(target->dynamicData(at, true), row, values), at, true, false);
}
