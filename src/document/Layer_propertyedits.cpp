// Edits of a layer's property rows that the user makes from the panels, each in
// its own undo record.
#include "document/Layer.h"

#include "document/Favels.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"

#include <memory>
#include <utility>

namespace {
FavelApp& app()
{
    return FavelApp::instance();
}

// A record of this layer's post effects, whichever layer is current; none while
// undo is being applied. It keeps the effects as they are now.
struct EffectsRecord {
    // Must be constructed before the effects are changed, since the old state is taken here;
    // close() follows the change and takes the new one.
    EffectsRecord(Layer& layer, const std::string& name)
        : layer(layer), scope(app(), UndoField::ModifyPostProcessSettings, name)
    {
        if (UndoField* record = scope.record()) {
            record->layerData.layer = layer.mNumber;
            record->layerData.oldShaderData = layer.getPostShaderData();
        }
    }
    // Finishing takes the current layer's effects, so this layer's are stored after it.
    void close()
    {
        scope.finish();
        if (UndoField* record = scope.record())
            record->layerData.newShaderData = layer.getPostShaderData();
    }
    // Held by reference, so the layer must outlive the record.
    Layer& layer;
    UndoRecordScope scope;
};

// Keeps the values and drops only the key marks of all four groups.
Layer::DynamicProps withoutKeys(Layer::DynamicProps d)
{
    d.opacityKey = d.glowKey = d.transformKey = d.gridKey = false;
    return d;
}
} // namespace

void Layer::resetPropertyAtFrame(ShaderProperties* p, int frame)
{
    if (!p)
        return;
    // The change is handed over as a callback, so that editPropertySlice can run it as part of the
    // edit of that frame.
    app().editPropertySlice(frame, [&] { p->resetAtFrame(frame); });
}

void Layer::copyPropertyKeyframe(const ShaderProperties* from, ShaderProperties* to, int fromFrame, int toFrame)
{
    // Copying a key onto itself is no edit, so it does not reach editPropertySlice. The same row
    // at another frame is allowed.
    if (!from || !to || (from == to && fromFrame == toFrame))
        return;
    if (!to->hasMatchingUniforms(from)) {
        Util::debuggerBreak("Trying to copy property key, but uniforms don't match\n");
        return;
    }
    if (to->getLayer() != this) {
        Util::debuggerBreak("Why isn't this being called on the right layer??");
        return;
    }
    app().editPropertySlice(toFrame, [&] { to->copyKeyframe(from, fromFrame, toFrame); });
}

// What removal means depends on the kind: a post effect is erased, a blend set stays stored while
// the blend mode returns to Normal, and a built-in row, which cannot go, is reset to its defaults.
void Layer::removeProperty(ShaderProperties* p)
{
    if (!p || p->getLayer() != this) {
        Util::debuggerBreak("Trying to delete a property that's not ours--bad!");
        return;
    }
    if (p->kind == ShaderProperties::PostEffect) {
        // The stored pointer is compared as well as the range, so an outdated index cannot remove
        // a different effect.
        if (p->index < 0 || p->index >= int(mPostEffects.size()) || mPostEffects[size_t(p->index)].get() != p) {
            Util::debuggerBreak("Trying to delete non-existent post shader");
            return;
        }
        EffectsRecord record(*this, "Remove Post Effect");
        removePostShader(p->index); // p is gone from here on
        record.close();
        return;
    }
    // A copy is edited and handed to the application; mStatic is not written here directly.
    StaticProps props = mStatic;
    if (p->kind == ShaderProperties::BlendShader) {
        props.blendMode = "Normal";
        app().setStaticLayerProperties(mNumber, props, true);
        return;
    }
    UndoLinker link(app(), "Reset Layer Property", false);
    const int row = p->index;
    // Starts at 1 because frame 0 stays a key and receives the defaults at the end.
    for (int f = 1; f < kFrames; ++f) {
        if (std::as_const(p->keyFlags)[size_t(f)])
            app().setDynamicLayerProperty(row, mNumber, f, withoutKeys(dynamicData(f, true)), true);
    }
    // Off is the grid's initial state, as initBuiltInProperties sets it.
    if (row == GridRow && p->enabled) {
        app().editPropertySlice(app().getCurrentFrame(), [&] { p->enabled = false; });
    }
    // The pivot belongs to the static settings, so resetting the dynamic values would not reach
    // it.
    if (row == TransformRow) {
        props.pivot = QMath::Vec3(0, 0, 0);
        app().setStaticLayerProperties(mNumber, props, true);
    }
    app().setDynamicLayerProperty(row, mNumber, 0, DynamicProps(), true);
    app().setFrame(app().getCurrentFrame());
}

// Only the kind of p is checked, not its owner, so an effect of another layer can be copied onto
// the end of this one's list.
ShaderProperties* Layer::copyPFXShader(const ShaderProperties* p, int)
{
    Loggin::instance()(LOG_ECHO, "Copy PFX shader\n");
    if (!p || p->kind != ShaderProperties::PostEffect) {
        Loggin::instance()(LOG_ECHO, "Invalid shader sent to copyPFXShader\n");
        return nullptr;
    }
    EffectsRecord record(*this, "Copy Post Effect");
    auto copy = std::make_shared<ShaderProperties>(*p);
    copy->index = int(mPostEffects.size());
    copy->kind = ShaderProperties::PostEffect;
    mPostEffects.push_back(copy);
    // The copy still carries the layer pointer of p, which this sets to the present layer.
    updatePointersAndNumbers();
    record.close();
    Util::redrawMainViewport("Copied PFX shader", true, false);
    // The list keeps ownership; the pointer is good only while the effect stays in it.
    return copy.get();
}
