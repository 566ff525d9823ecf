// Keys, frame copies, metadata, padding, presets and slices of a parameter set.
#include "layers/ShaderProperties.h"

#include "document/CelDocument.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "render/ShaderAnnotations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {
constexpr int kLastFrame = ShaderProperties::kFrames - 1;
// Paddings beyond this many pixels are not believed.
constexpr float kMaxPadding = 65536.0f;

bool validFrame(int frame)
{
    return frame >= 0 && frame <= kLastFrame;
}

int sliceFrame(float frame)
{
    const float f = std::floor(frame + 0.001f);
    return f >= 0.0f ? int(std::min(f, float(kLastFrame))) : 0; // NaN reads frame 0
}

// "%f" without the trailing zeros, keeping one digit after the point.
std::string presetNumber(float value)
{
    // Room enough for any float: the largest has 39 digits before the point, plus a sign, the
    // point and 6 decimals.
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    std::string s = text;
    // "0.500000" becomes "0.5" and "2.000000" becomes "2.0".
    while (s.size() > 3 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    return s;
}

// Frame and the later ones move one on, frame keeping its value; the last drops off.
template <typename Table> void shiftOn(Table& table, int frame)
{
    table.insert(size_t(frame), std::as_const(table)[size_t(frame)]);
}

// The later frames move one back over frame; the last keeps its value.
template <typename Table> void shiftBack(Table& table, int frame)
{
    // With four frames a, b, c, d, taking out frame 1 would leave a, c, d, d.
    table.erase(size_t(frame), std::as_const(table)[size_t(kLastFrame)]);
}
} // namespace

ShaderProperties::ShaderProperties()
{
    keyFlags.set(0, 1);
    // A new set has not been filled yet, so it counts as stale for passes that compare
    // staleMarks().
    ++sStaleMarks;
}

ShaderProperties ShaderProperties::keyedCopy(const ShaderProperties* declarations)
{
    ShaderProperties set = declarations ? *declarations : ShaderProperties();
    // The copy brings the template's keys and tweens along. They are cleared down to the key at
    // frame 0, so that interpolate() spreads the values of frame 0 over the whole length.
    set.keyFlags.fill(0);
    set.keyFlags.set(0, 1);
    set.tweens.fill(0);
    set.animated = true;
    set.interpolate();
    return set;
}

GUIUniform* ShaderProperties::addFloatSlider(const std::string& uniformName, float min, float max, float def)
{
    // A uniform already there, matched by label or name, is returned with its own range and
    // default; the arguments are then ignored.
    if (GUIUniform* existing = getProperty(uniformName))
        return existing;
    GUIUniform u;
    u.type = GUIUniform::Float;
    u.label = uniformName;
    u.name = uniformName;
    u.min = min;
    u.max = max;
    u.defaultValue = QMath::Vec4(def, def, def, def);
    u.fill(u.defaultValue);
    // Growing the vector can move the uniforms, so pointers got earlier from this method or
    // getProperty may no longer hold.
    uniforms.push_back(std::move(u));
    markStale();
    return &uniforms.back();
}

bool ShaderProperties::hasKeyAtFrame(int frame) const
{
    return validFrame(frame) && keyFlags[size_t(frame)] != 0;
}

Locator ShaderProperties::locator(int frame)
{
    // A negative frame names the property as a whole, any other frame its key or the lack of one.
    const int kindOfRow = frame < 0 ? Locator::Property : hasKeyAtFrame(frame) ? Locator::PropertyKey
                                                                              : Locator::PropertyNonKey;
    // Sets of each kind are numbered from their own start: the post effect with index 2 gets
    // FirstPostEffectRow + 2, a built-in set its plain index.
    const int row = kind == BlendShader ? Layer::BlendRow : kind == PostEffect ? Layer::FirstPostEffectRow + index
                                                                               : index;
    return Locator(kindOfRow, layer ? layer->mNumber : -1, frame, row);
}

void ShaderProperties::copyKeyframe(const ShaderProperties* source, int sourceFrame, int targetFrame)
{
    if (!source || !validFrame(sourceFrame) || !validFrame(targetFrame)) {
        Util::debuggerBreak("copyKeyframe:  bad set or frame (%i to %i)", sourceFrame, targetFrame);
        return;
    }
    keyFlags.set(size_t(targetFrame), 1);
    tweens.set(size_t(targetFrame), source->tweens[size_t(sourceFrame)]);
    if (hasMatchingUniforms(source)) {
        for (size_t i = 0; i < uniforms.size(); ++i)
            uniforms[i].values.set(size_t(targetFrame), source->uniforms[i].values[size_t(sourceFrame)]);
    } else {
        Util::debuggerBreak("Trying to copy data between mismatched shaderProperties");
    }
    // The frames around the new key still hold values worked out from the old keys until this
    // runs.
    interpolate();
}

void ShaderProperties::copyOneFrame(const ShaderProperties& source, int frame)
{
    if (!validFrame(frame)) {
        Util::debuggerBreak("copyOneFrame:  bad frame %i", frame);
        return;
    }
    keyFlags.set(size_t(frame), 1);
    for (const GUIUniform& from : source.uniforms) {
        for (GUIUniform& to : uniforms) {
            // An enum keeps its choice at frame 0, so it goes there whatever the target frame.
            // Uniforms whose label the source lacks keep their values.
            if (to.label == from.label)
                to.values.set(to.type == GUIUniform::Enum ? 0 : size_t(frame), from.values[0]);
        }
    }
    interpolate();
    celDocument().markFramePreview(frame, "Shader Properties Changed");
}

void ShaderProperties::defaultolate()
{
    // Only values change: keys and tweens stay where they are.
    for (GUIUniform& u : uniforms)
        u.fill(u.defaultValue);
    interpolate();
}

void ShaderProperties::resetAtFrame(int frame)
{
    if (!validFrame(frame))
        return;
    // Frame 0 must stay a key, so its values are replaced. Elsewhere dropping the key is enough,
    // since interpolate() then fills the frame from the keys that remain.
    if (frame == 0) {
        for (GUIUniform& u : uniforms)
            u.values.set(0, u.defaultValue);
    } else {
        keyFlags.set(size_t(frame), 0);
    }
    tweens.set(size_t(frame), 0);
    interpolate();
}

void ShaderProperties::copyMetaData(const ShaderProperties& source)
{
    for (const GUIUniform& from : source.uniforms) {
        // A uniform found by its label keeps its values and takes only the declaration. A missing
        // one is copied whole and then reset to its default on every frame, so that none of the
        // source's values come along. Uniforms the source lacks stay.
        auto here = std::find_if(uniforms.begin(), uniforms.end(),
                                 [&](const GUIUniform& u) { return u.label == from.label; });
        if (here != uniforms.end()) {
            here->copyMetaData(from);
        } else {
            uniforms.push_back(from);
            uniforms.back().fill(from.defaultValue);
        }
    }
    paddingValue = source.paddingValue;
    paddingMode = source.paddingMode;
    paddingUniform = source.paddingUniform;
    description = source.description;
    markStale(); // new uniforms and changed types
}

bool ShaderProperties::hasMatchingUniforms(const ShaderProperties* other) const
{
    // With the counts equal, each name of the other set must occur here; order and types are not
    // compared.
    if (!other || other->uniforms.size() != uniforms.size())
        return false;
    return std::all_of(other->uniforms.begin(), other->uniforms.end(), [this](const GUIUniform& theirs) {
        return std::any_of(uniforms.begin(), uniforms.end(),
                           [&](const GUIUniform& mine) { return mine.name == theirs.name; });
    });
}

int ShaderProperties::getPaddingValue(int frame, float scale, int) const
{
    if (!enabled || paddingMode == 0)
        return 0;
    // Modes 3 and 4 start from 0, so they give no padding when their uniform is missing. A named
    // uniform that does exist replaces the value in every mode.
    float v = paddingMode == 1 || paddingMode == 2 ? paddingValue : 0.0f;
    const GUIUniform* source = paddingUniform.empty() ? nullptr : getProperty(paddingUniform);
    if (source)
        v = source->values[size_t(std::clamp(frame, 0, kLastFrame))].x;
    // Canvas units are scaled to pixels: in mode 1 a padding of 10 at scale 0.25 gives 2.5, which
    // rounds to 3.
    if (paddingMode == 1 || paddingMode == 3)
        v *= scale;
    if ((paddingMode == 3 || paddingMode == 4) && !source)
        Util::debuggerBreak("Variable padding, but we don't have the variable\n");
    // NaN and infinity must be gone before the conversion to int, where they have no defined
    // result; the clamp below then keeps the number within range.
    if (!std::isfinite(v))
        return 0;
    return int(std::floor(std::clamp(v, -kMaxPadding, kMaxPadding) + 0.5f));
}

std::string ShaderProperties::getPresetText(float frame) const
{
    const size_t f = size_t(sliceFrame(frame));
    std::string text = "#define PRESET_name ";
    bool first = true;
    for (const GUIUniform& u : uniforms) {
        // All components go into one flat list in the order of the uniforms: two Float uniforms at
        // 0.5 and 2 give "0.5, 2.0".
        const int count = ShaderAnnotations::componentCount(u.type);
        for (int c = 0; c < count; ++c) {
            if (!first)
                text += ", ";
            text += presetNumber(u.values[f][c]);
            first = false;
        }
    }
    return text;
}

ShaderProperties::Slice ShaderProperties::getSlice(float frame) const
{
    const size_t f = size_t(sliceFrame(frame));
    Slice slice;
    slice.name = name;
    slice.enabled = enabled;
    slice.animated = animated;
    // A frame that is not a key still gives its filled-in values, with key false; the switches
    // copied above belong to the whole set.
    slice.key = keyFlags[f] != 0;
    slice.tween = tweens[f];
    for (const GUIUniform& u : uniforms)
        slice.values[u.name] = u.values[f];
    return slice;
}

bool ShaderProperties::insertSlice(const Slice& slice, int frame)
{
    if (!validFrame(frame)) {
        Util::debuggerBreak("insertSlice:  bad frame number");
        return false;
    }
    if (slice.name != name) {
        Util::debuggerBreak("insertSlice:  name mismatch");
        return false;
    }
    // Every check comes before the first change, so a refused slice leaves the set untouched; it
    // also ensures that at() below finds each name.
    for (const GUIUniform& u : uniforms) {
        if (!slice.values.count(u.name)) {
            Util::debuggerBreak("insertSlice:  property not found\n");
            return false;
        }
    }
    for (GUIUniform& u : uniforms) {
        // Values, keys and tweens all shift by the same frame, or keys would no longer stand at
        // their values. A slice that is not a key leaves its values out, since interpolate() works
        // them out again.
        shiftOn(u.values, frame);
        if (slice.key)
            u.values.set(size_t(frame), slice.values.at(u.name));
    }
    shiftOn(keyFlags, frame);
    shiftOn(tweens, frame);
    keyFlags.set(size_t(frame), slice.key ? 1 : 0);
    tweens.set(size_t(frame), int8_t(slice.tween));
    // A slice without a key put at frame 0 would leave the set with no key there. The frame is
    // made one and keeps the value that the shift left in it, that of the former frame 0.
    keyFlags.set(0, 1);
    enabled = slice.enabled;
    animated = slice.animated;
    interpolate();
    return true;
}

ShaderProperties::Slice ShaderProperties::removeSlice(int frame)
{
    if (!validFrame(frame)) {
        Util::debuggerBreak("removeSlice:  bad frame number %i", frame);
        return Slice();
    }
    // Read before the shifts, which overwrite this frame with the next one. Whole frames up to
    // 2047 are exact as floats, so the same frame is read.
    Slice removed = getSlice(float(frame));
    for (GUIUniform& u : uniforms)
        shiftBack(u.values, frame);
    shiftBack(keyFlags, frame);
    shiftBack(tweens, frame);
    keyFlags.set(0, 1); // whatever moved down, frame 0 stays a key
    interpolate();
    return removed;
}

std::string ShaderProperties::nameForTweenType(int type)
{
    static const char* const kNames[] = {"Linear",           "Ease In",          "Ease Out", "S-Curve",
                                         "Step (At End)",    "Step (Immediate)", "Z-Curve",  ""};
    // The position is the tween type's number, so 3 is "S-Curve"; the check keeps other numbers
    // from reading outside the array.
    return type >= 0 && type <= 7 ? kNames[type] : "<Tween type error!>";
}
