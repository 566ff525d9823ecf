#pragma once
// The keyed parameters of one shader on a layer: every uniform's value on each of
// the 2048 frames, which frames are keys, and the tween from each key to the next.
// A loaded shader's own set is the template from which layers take the uniforms'
// declarations. Frame 0 is always a key.
#include "foundation/BinaryData.h"
#include "layers/GUIUniform.h"
#include "layers/KeyFlags.h"
#include "layers/LayerRow.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Layer;
class TykShader;

namespace Util {
class ByteReader;
}

class ShaderProperties : public LayerRow {
public:
    static constexpr int kFrames = GUIUniform::kFrames;
    static constexpr int kRecordVersion = 5;
    enum Kind { BuiltIn = 0, BlendShader = 1, PostEffect = 2 };

    // One frame of a set; a shader's preset has the same form, named after the preset.
    struct Slice {
        std::map<std::string, QMath::Vec4> values; // by uniform name
        bool key = false;
        bool enabled = true;
        bool animated = false;
        int tween = 0;
        std::string name;
    };

    ShaderProperties();
    // A keyed copy of a loaded shader's template: its uniforms at their defaults.
    explicit ShaderProperties(const TykShader* shader);
    // The same of a template given by its declarations; null gives an empty set.
    static ShaderProperties keyedCopy(const ShaderProperties* declarations);

    // The Float uniform of that name, appended at its default on every frame when
    // the set has none of that name.
    GUIUniform* addFloatSlider(const std::string& uniformName, float min, float max, float def);
    // The first uniform whose label or name is exactly the text, or null.
    GUIUniform* getProperty(const std::string& name);
    const GUIUniform* getProperty(const std::string& name) const;

    bool hasKeyAtFrame(int frame) const override;
    Locator locator(int frame) override;

    // Refills every uniform's frames between and after keys.
    void interpolate();
    // Interpolates unless the set is filled for the timeline's present length and
    // looping. Whatever writes keys or values without interpolating marks it stale.
    void refill();
    void markStale()
    {
        filledFrames = 0;
        ++sStaleMarks;
    }
    // Counts the sets made or marked stale, so that a pass over many sets can tell
    // that none of them became stale since it last filled them all.
    static unsigned staleMarks() { return sStaleMarks; }
    // Keys targetFrame with the source's tween and values at sourceFrame.
    void copyKeyframe(const ShaderProperties* source, int sourceFrame, int targetFrame);
    // Keys the frame with the source's frame-0 values, matching uniforms by label.
    void copyOneFrame(const ShaderProperties& source, int frame);
    // Every frame of every uniform back to its default.
    void defaultolate();
    // Drops the key at the frame; frame 0 keeps its key and takes the defaults.
    void resetAtFrame(int frame);
    // Takes the source's declarations, appending the uniforms this set lacks, and
    // its padding and description.
    void copyMetaData(const ShaderProperties& source);
    bool hasMatchingUniforms(const ShaderProperties* other) const;

    // The border in whole pixels that the effect needs at the frame.
    int getPaddingValue(int frame, float scale, int unused) const;
    // A preset declaration of the values at the frame.
    std::string getPresetText(float frame) const;

    Slice getSlice(float frame) const;
    // Moves the frame and the later ones one on (frame 2047 drops off) and puts
    // the slice there; false, unchanged, for a bad frame or a slice that does not
    // fit this set.
    bool insertSlice(const Slice& slice, int frame);
    // Takes the frame out, moving the later ones one back.
    Slice removeSlice(int frame);

    static std::string nameForTweenType(int type);

    // The record (ShaderPropertiesRecord.cpp). Writing keys frame 0.
    BinaryData toData();
    // Replaces the set's content with a record's and interpolates. A record that
    // is damaged, lies about its counts or comes from a newer version gives false
    // and leaves the set as it was.
    bool fromData(const char* data, unsigned int length);
    bool read(Util::ByteReader& in);

    std::string name = "I need a name, dawwwwwg";
    std::vector<GUIUniform> uniforms;
    std::vector<Slice> presets;
    float paddingValue = 0.0f;
    int index = -1;
    bool enabled = true;
    bool animated = false;
    std::string paddingUniform;
    std::string description;
    int paddingMode = 0; // 0 none, 1 canvas units, 2 pixels, 3 canvas from a uniform, 4 pixels from a uniform
    int kind = BuiltIn;
    Layer* layer = nullptr; // the owner, not owned
    KeyFlags keyFlags;
    FrameTable<int8_t> tweens;

private:
    static inline unsigned sStaleMarks = 0;
    // The timeline length and looping of the last interpolation; 0 frames when stale.
    int filledFrames = 0;
    bool filledWrap = false;

    void setValue(GUIUniform& u, int frame, QMath::Vec4 value);
    void interpolateUniform(GUIUniform& u, int lastShownKey, int frameCount, bool wrap);
    void integrate(GUIUniform& u);
};
