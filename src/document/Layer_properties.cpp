// A layer's property rows, the flat per-frame view of its built-in sets, keys,
// which rows the panel shows, and slices (one frame of every row).
#include "document/Layer.h"

#include "document/CelDocument.h"
#include "document/DocData.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {
constexpr float kTransformRange = 99999.0f;
constexpr float kScaleMinimum = -9999.0f;
// Key flags use their two low bits.
constexpr uint8_t kKeyBits = 3;

// Tests against the fixed number of frames a layer stores, whereas inDocument tests against the
// document's current length.
bool validFrame(int frame)
{
    return frame >= 0 && frame < Layer::kFrames;
}

bool inDocument(int frame)
{
    return frame >= 0 && frame < celDocument().getNumAnimationFrames();
}

// The value as stored at one whole frame, without easing. A uniform the set lacks reads as zeros.
QMath::Vec4 stored(const ShaderProperties& set, const char* uniform, size_t frame)
{
    const GUIUniform* u = set.getProperty(uniform);
    return u ? u->values[frame] : QMath::Vec4(0, 0, 0, 0);
}

// The value at a frame that may lie between two whole ones. The set is passed along because
// getValue takes it together with the uniform.
QMath::Vec4 eased(const ShaderProperties& set, const char* uniform, float frame)
{
    const GUIUniform* u = set.getProperty(uniform);
    return u ? u->getValue(frame, &set) : QMath::Vec4(0, 0, 0, 0);
}

// A uniform the set lacks is passed over; no uniform is added.
void store(ShaderProperties& set, const char* uniform, int frame, QMath::Vec4 value)
{
    if (GUIUniform* u = set.getProperty(uniform))
        u->values.set(size_t(frame), value);
}

// Single numbers are stored in all four components, and the readers of such uniforms take x.
QMath::Vec4 scalar(float v)
{
    return QMath::Vec4(v, v, v, v);
}

// Each uniform of a built-in row's group with its value in d.
template <typename Visit> void forEachGroupValue(int row, const Layer::DynamicProps& d, Visit visit)
{
    switch (row) {
    case Layer::OpacityRow:
        visit("Opacity", scalar(d.opacity));
        break;
    case Layer::GlowRow:
        visit("Glow Strength", scalar(d.glow));
        break;
    case Layer::TransformRow:
        visit("X", scalar(d.x));
        visit("Y", scalar(d.y));
        visit("Angle", scalar(d.angle));
        visit("ScaleX", scalar(d.scaleX));
        visit("ScaleY", scalar(d.scaleY));
        break;
    // The grid is the default case, so a caller must pass a built-in row and nothing else.
    default:
        visit("Width", scalar(d.gridWidth));
        visit("Color", d.gridColor);
        break;
    }
}
} // namespace

// Rows run from the built-in sets through the one blend row to the post effects, which start at
// FirstPostEffectRow. The pointer stays owned by the layer, and is null for a row that does not
// exist or a blend mode without a set.
ShaderProperties* Layer::getProperty(int n)
{
    if (n >= 0 && n < kBuiltInSets)
        return &mBuiltIn[size_t(n)];
    // The layer may hold sets for several blend shaders, but only the one named by the current
    // blend mode is a row.
    if (n == BlendRow) {
        ShaderProperties* blend = findBlendSet(mStatic.blendMode);
        if (!blend)
            Util::debuggerBreak("Current blend shader not found!");
        return blend;
    }
    const int post = n - FirstPostEffectRow;
    if (post >= 0 && post < int(mPostEffects.size()))
        return mPostEffects[size_t(post)].get();
    Util::debuggerBreak("Invalid post-process shader");
    return nullptr;
}

// Returns the first set of that name, or null. Changing a set's name therefore changes what the
// blend row finds.
ShaderProperties* Layer::findBlendSet(const std::string& shaderName) const
{
    auto it = std::find_if(mBlendSets.begin(), mBlendSets.end(),
                           [&](const std::shared_ptr<ShaderProperties>& set) { return set->name == shaderName; });
    return it == mBlendSets.end() ? nullptr : it->get();
}

void Layer::initBuiltInProperties()
{
    // Starting from empty sets keeps a second call from adding the sliders to those already there.
    for (ShaderProperties& set : mBuiltIn)
        set = ShaderProperties();
    ShaderProperties& opacity = mBuiltIn[OpacityRow];
    opacity.name = "Opacity";
    opacity.addFloatSlider("Opacity", 0.0f, 1.0f, 1.0f);
    ShaderProperties& glow = mBuiltIn[GlowRow];
    glow.name = "Glow Strength";
    glow.addFloatSlider("Glow Strength", 0.0f, 2.0f, 1.0f);
    ShaderProperties& transform = mBuiltIn[TransformRow];
    transform.name = "Transform";
    transform.addFloatSlider("X", -kTransformRange, kTransformRange, 0.0f);
    transform.addFloatSlider("Y", -kTransformRange, kTransformRange, 0.0f);
    transform.addFloatSlider("Angle", -kTransformRange, kTransformRange, 0.0f)->type = GUIUniform::Angle;
    transform.addFloatSlider("ScaleX", kScaleMinimum, kTransformRange, 1.0f);
    transform.addFloatSlider("ScaleY", kScaleMinimum, kTransformRange, 1.0f);
    ShaderProperties& grid = mBuiltIn[GridRow];
    grid.name = "Grid";
    grid.enabled = false;
    grid.addFloatSlider("Width", 0.0f, 1.0f, 0.125f);
    // The slider call takes a single number as default, so the type and the four-part colour are
    // put in afterwards, and the values are filled with the same colour.
    GUIUniform* color = grid.addFloatSlider("Color", 0.0f, 1.0f, 0.0f);
    color->type = GUIUniform::Color4;
    color->defaultValue = QMath::Vec4(0.4f, 0.4f, 0.4f, 1.0f);
    color->fill(color->defaultValue);
    updatePointersAndNumbers();
}

// Must follow every change to the lists or assignment of whole sets, since other methods trust a
// set's layer and index. The index counts within the set's own list: the first post effect has
// index 0, though its row is FirstPostEffectRow.
void Layer::updatePointersAndNumbers()
{
    for (int i = 0; i < kBuiltInSets; ++i) {
        mBuiltIn[size_t(i)].index = i;
        mBuiltIn[size_t(i)].layer = this;
    }
    mPropertyRoot.layer = this;
    for (auto* list : {&mBlendSets, &mPostEffects}) {
        for (size_t i = 0; i < list->size(); ++i) {
            (*list)[i]->layer = this;
            (*list)[i]->index = int(i);
        }
    }
}

// Builds the flat form of one frame from the built-in sets, with stored values and key marks. An
// invalid frame gives the defaults.
Layer::DynamicProps Layer::dynamicData(int frame, bool perFrame) const
{
    DynamicProps d;
    if (!validFrame(frame)) {
        Util::debuggerBreak("requesting invalid dynamic data");
        return d;
    }
    // A row that is not animated is read at frame 0 unless perFrame is set. For frame 12 and an
    // unanimated opacity row, that means frame 0 normally and frame 12 with perFrame.
    auto at = [&](int row) { return size_t(mBuiltIn[size_t(row)].animated || perFrame ? frame : 0); };
    // The flag is read at the same frame as the values, so an unanimated row reports the flag of
    // frame 0 at every frame.
    auto keyed = [&](int row) { return mBuiltIn[size_t(row)].keyFlags[at(row)] != 0; };
    const ShaderProperties& transform = mBuiltIn[TransformRow];
    const ShaderProperties& grid = mBuiltIn[GridRow];
    d.opacity = stored(mBuiltIn[OpacityRow], "Opacity", at(OpacityRow)).x;
    d.opacityKey = keyed(OpacityRow);
    d.glow = stored(mBuiltIn[GlowRow], "Glow Strength", at(GlowRow)).x;
    d.glowKey = keyed(GlowRow);
    d.x = stored(transform, "X", at(TransformRow)).x;
    d.y = stored(transform, "Y", at(TransformRow)).x;
    d.angle = stored(transform, "Angle", at(TransformRow)).x;
    d.scaleX = stored(transform, "ScaleX", at(TransformRow)).x;
    d.scaleY = stored(transform, "ScaleY", at(TransformRow)).x;
    d.transformKey = keyed(TransformRow);
    d.gridWidth = stored(grid, "Width", at(GridRow)).x;
    d.gridColor = stored(grid, "Color", at(GridRow));
    d.gridKey = keyed(GridRow);
    return d;
}

namespace {

// The transform's values at a frame, eased; the rest of d as it was. Each value is
// that of the first uniform named or labelled so, as eased finds it, all five found
// in one pass: the current layer's matrix is taken at every undo snapshot.
void easeTransform(const ShaderProperties& transform, float frame, Layer::DynamicProps& d)
{
    // A disabled transform leaves d alone; both callers pass a freshly made d, so they get the
    // default transform.
    if (!transform.enabled)
        return;
    // Views, so that a name of another length is passed over without reading it.
    constexpr std::array<std::string_view, 5> names{"X", "Y", "Angle", "ScaleX", "ScaleY"};
    const std::array<float*, 5> fields{&d.x, &d.y, &d.angle, &d.scaleX, &d.scaleY};
    std::array<const GUIUniform*, 5> found{};
    // Counts the names still unmatched, so the walk stops as soon as all five are found.
    size_t left = names.size();
    for (auto u = transform.uniforms.begin(); u != transform.uniforms.end() && left > 0; ++u) {
        const std::string_view label = u->label, name = u->name;
        for (size_t k = 0; k < names.size(); ++k) {
            // A name already found is not taken again, so the first matching uniform wins. The
            // inner loop does not stop at a match: a uniform labelled X and named Y would serve
            // for both.
            if (!found[k] && (label == names[k] || name == names[k])) {
                found[k] = &*u;
                --left;
            }
        }
    }
    // A missing uniform gives 0, as eased does, and this holds for the scales too.
    for (size_t k = 0; k < names.size(); ++k)
        *fields[k] = found[k] ? found[k]->getValue(frame, &transform).x : 0.0f;
}

} // namespace

// Like dynamicData but eased, and with disabled rows replaced by neutral values: opacity 1, glow
// 0, grid width 0. The key marks keep their defaults, and the grid colour is read even when the
// grid is off.
Layer::DynamicProps Layer::dynamicDataf(float frame) const
{
    DynamicProps d;
    const ShaderProperties& opacity = mBuiltIn[OpacityRow];
    const ShaderProperties& glow = mBuiltIn[GlowRow];
    const ShaderProperties& grid = mBuiltIn[GridRow];
    d.opacity = opacity.enabled ? eased(opacity, "Opacity", frame).x : 1.0f;
    d.glow = glow.enabled ? eased(glow, "Glow Strength", frame).x : 0.0f;
    easeTransform(mBuiltIn[TransformRow], frame, d);
    d.gridColor = eased(grid, "Color", frame);
    d.gridWidth = grid.enabled ? eased(grid, "Width", frame).x : 0.0f;
    return d;
}

// Only the transform's values are eased: the current layer's matrix is taken again
// at every undo snapshot.
QMath::Matrix Layer::getTransformf(float frame, bool withParents) const
{
    DynamicProps d;
    easeTransform(mBuiltIn[TransformRow], frame, d);
    const QMath::Matrix own = d.getTransform(mStatic.pivot);
    // The parent's matrix stands on the left. For a layer A in B in C the calls nest to C times B
    // times A, so swapping the factors would change the result.
    return withParents ? getParentTransformf(frame) * own : own;
}

QMath::Matrix Layer::getParentTransformf(float frame) const
{
    const Layer* parent = getParentLayer();
    // A layer without a parent ends the recursion with a default matrix.
    return parent ? parent->getTransformf(frame, true) : QMath::Matrix();
}

// Writes one frame to the flat copy and to the built-in rows, which must agree. With overwrite,
// every group is written, keyed or not; without it, only the groups that d marks as keyed reach
// the rows.
void Layer::setTimeData(const DynamicProps& d, int frame, bool overwrite, bool noInterpolate)
{
    if (!validFrame(frame)) {
        Util::debuggerBreak("Setting invalid key data");
        return;
    }
    DynamicProps flat = d;
    // Without overwrite the stored frame is the starting point, and copyKeyData merges d into it,
    // so the frame is not simply replaced.
    if (!overwrite) {
        flat = std::as_const(mDynamic)[size_t(frame)];
        flat.copyKeyData(d);
    }
    mDynamic.set(size_t(frame), flat);
    if (d.opacityKey || overwrite)
        writeGroup(OpacityRow, d, frame, d.opacityKey, noInterpolate);
    if (d.glowKey || overwrite)
        writeGroup(GlowRow, d, frame, d.glowKey, noInterpolate);
    // A disabled transform row takes values only when overwrite is set, even if d marks the
    // transform as keyed.
    if ((d.transformKey || overwrite) && (mBuiltIn[TransformRow].enabled || overwrite))
        writeGroup(TransformRow, d, frame, d.transformKey, noInterpolate);
    if (d.gridKey || overwrite)
        writeGroup(GridRow, d, frame, d.gridKey, noInterpolate);
}

// Stores one group's values at the frame, sets its key flag, and then either fills between the
// keys or marks the set stale.
void Layer::writeGroup(int row, const DynamicProps& d, int frame, bool keyed, bool noInterpolate)
{
    ShaderProperties& set = mBuiltIn[size_t(row)];
    forEachGroupValue(row, d, [&](const char* uniform, QMath::Vec4 value) { store(set, uniform, frame, value); });
    // Frame 0 is a key whatever the caller asks, so a row has a key to start from.
    set.keyFlags.set(size_t(frame), keyed || frame == 0 ? 1 : 0);
    // A caller that writes many frames can pass noInterpolate and avoid a filling for each one.
    if (noInterpolate)
        set.markStale();
    else
        set.interpolate();
}

// What setTimeData of the defaults on every frame, keyed at frame 0 alone, leaves.
void Layer::resetTimeData()
{
    // Two templates: the defaults without keys for all frames, and the same values with every
    // group keyed for frame 0.
    DynamicProps later;
    DynamicProps first = later;
    first.opacityKey = first.glowKey = first.transformKey = first.gridKey = true;
    mDynamic.fill(later);
    mDynamic.set(0, first);
    for (int row = 0; row < kBuiltInSets; ++row) {
        ShaderProperties& set = mBuiltIn[size_t(row)];
        // Values are filled for the whole row at once, so each row is interpolated once and not
        // once per frame.
        forEachGroupValue(row, later, [&](const char* uniform, QMath::Vec4 value) {
            if (GUIUniform* u = set.getProperty(uniform))
                u->values.fill(value);
        });
        // All flags are cleared before frame 0 is set; in the other order the key at 0 would be
        // lost.
        set.keyFlags.fill(0);
        set.keyFlags.set(0, 1);
        set.markStale();
        set.interpolate();
    }
}

void Layer::fillFromKeys()
{
    for (int r = 0; r < getPropertyCount(); ++r) {
        if (ShaderProperties* p = getProperty(r))
            p->refill();
    }
}

// Looks at the flag alone, so it can be true for a row that is not animated;
// hasPropertyKeysAtFrame passes such rows over.
bool Layer::propertyIsKeyAtFrame(const ShaderProperties* p, int frame) const
{
    return p && inDocument(frame) && p->keyFlags[size_t(frame)] != 0;
}

bool Layer::hasPropertyKeysAtFrame(int frame)
{
    if (!inDocument(frame))
        return false;
    for (int r = 0; r < getPropertyCount(); ++r) {
        const ShaderProperties* p = getProperty(r);
        // Only the low two bits count: flags 1, 2 and 3 are keys here, while a flag of 4 alone is
        // not.
        if (p && p->animated && (p->keyFlags[size_t(frame)] & kKeyBits))
            return true;
    }
    return false;
}

bool Layer::propertyIsVisibile(const ShaderProperties* p) const
{
    if (!p)
        return false;
    // The kind is settled before the index is looked at, because blend sets and post effects count
    // their index in their own lists, where it could equal a built-in row's number.
    if (p->kind == ShaderProperties::BlendShader)
        return mStatic.blendMode != "Normal";
    if (p->kind == ShaderProperties::PostEffect)
        return true;
    switch (p->index) {
    case OpacityRow:
        return mType != LayerRoot;
    case GlowRow:
        return mType != LayerAdjustment && mType != LayerRoot && mType != LayerMask &&
               !celDocument().getDocData().glowOff;
    case TransformRow:
        return mType != LayerAdjustment;
    case GridRow:
        return hasCels() && mStatic.pixelLayer == 0;
    default:
        return false;
    }
}

bool Layer::anyPropertyIsVisible()
{
    // A mask layer or the root is enough by itself, so the rows are not looked at.
    if (getMaskLayer() || mType == LayerRoot)
        return true;
    for (int r = 0; r < getPropertyCount(); ++r) {
        if (propertyIsVisibile(getProperty(r)))
            return true;
    }
    return false;
}

// Copies one frame of each row, in row order, plus the flat copy. insertSlice depends on that
// order and on the layer number.
Layer::Slice Layer::getSlice(int frame) const
{
    Slice slice;
    slice.layer = mNumber;
    for (int r = 0; r < getPropertyCount(); ++r) {
        const ShaderProperties* p = getProperty(r);
        // A row without a set still adds an empty slice, so the entries behind it stay at their
        // row numbers.
        slice.rows.push_back(p ? p->getSlice(float(frame)) : ShaderProperties::Slice());
    }
    if (validFrame(frame))
        slice.flat = mDynamic[size_t(frame)];
    return slice;
}

Layer::Slice Layer::removeSlice(int frame)
{
    Slice removed;
    removed.layer = mNumber;
    for (int r = 0; r < getPropertyCount(); ++r) {
        ShaderProperties* p = getProperty(r);
        removed.rows.push_back(p ? p->removeSlice(frame) : ShaderProperties::Slice());
    }
    if (validFrame(frame)) {
        // The flat frame is saved before the erase, which changes what stands at this index.
        removed.flat = std::as_const(mDynamic)[size_t(frame)];
        mDynamic.erase(size_t(frame), DynamicProps());
    }
    return removed;
}

// The flat copies move with the rows, so that the record and hasTransform find the
// keys where the rows now have them.
void Layer::insertFlatFrame(const DynamicProps& d, int frame)
{
    mDynamic.insert(size_t(frame), d);
}

bool Layer::insertSlice(const Slice& s, int frame)
{
    // A slice goes back only to the layer with the number it was taken from.
    if (s.layer != mNumber) {
        Util::debuggerBreak("Bad slice number");
        return false;
    }
    // The loop below indexes the slice by row number, so there must be exactly one entry for each
    // present row.
    if (int(s.rows.size()) != getPropertyCount()) {
        Util::debuggerBreak("Wrong number of property rows in slice");
        return false;
    }
    for (int r = 0; r < getPropertyCount(); ++r) {
        ShaderProperties* p = getProperty(r);
        // Equal counts do not prove equal rows: the blend mode or the effects may have changed
        // since the slice was taken.
        if (!p || s.rows[size_t(r)].name != p->name) {
            Util::debuggerBreak("Slice shader name mismatch");
            return false;
        }
        p->insertSlice(s.rows[size_t(r)], frame);
    }
    if (validFrame(frame))
        insertFlatFrame(s.flat, frame);
    return true;
}

void Layer::insertBlankSlice(int frame)
{
    for (int r = 0; r < getPropertyCount(); ++r) {
        if (ShaderProperties* p = getProperty(r)) {
            ShaderProperties::Slice blank = p->getSlice(float(frame));
            // The new frame repeats the values found at that place but is not a key. Inserting at
            // 5 repeats what frame 5 held and pushes the old frame 5, with its key, to 6.
            blank.key = false;
            p->insertSlice(blank, frame);
        }
    }
    if (validFrame(frame)) {
        // Like the rows, the new frame holds the values of the one it pushed on; frame 0 stays keyed.
        DynamicProps held = std::as_const(mDynamic)[size_t(frame)];
        if (frame != 0)
            held.opacityKey = held.glowKey = held.transformKey = held.gridKey = false;
        insertFlatFrame(held, frame);
    }
}
