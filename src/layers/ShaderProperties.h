#pragma once
// STAND-IN: for the keyed effect parameters of the layers panel (ShaderProperties,
// GUIUniform): only the fields the shader loader fills and reads, and a plain
// per-frame value lookup in place of the keyed tweening.
#include "foundation/QMath.h"

#include <map>
#include <string>
#include <vector>

class Layer;
class ShaderProperties;

// One user-settable uniform of an effect.
struct GUIUniform {
    enum Kind {
        Int = 0,
        Float = 1,
        Checkbox = 2,
        Color4 = 3,
        Texture = 4,
        Const_Int = 5,
        Angle = 6,
        Vec4 = 7,
        Enum = 8,
        Integral = 9,
        Color3 = 10,
        Range = 11,
    };
    static constexpr int kFrames = 2048;

    GUIUniform() : values(kFrames) {}

    // The value at a possibly fractional frame of the owning set.
    QMath::Vec4 getValue(float frame, const ShaderProperties* owner) const;

    std::string label;   // shown to the user
    std::string comment; // tool tip
    std::string name;    // the GLSL uniform
    std::vector<std::string> enumWords;
    int type = Float;
    float minimum = 0.0f;
    float maximum = 1.0f;
    QMath::Vec4 defaultValue{1.0f, 1.0f, 1.0f, 1.0f};
    int lastKeyFrame = 0;
    unsigned char flags = 1;
    std::vector<QMath::Vec4> values;
};

// The keyed parameter set of one blend or post-effect shader.
class ShaderProperties {
public:
    // The values of a set at one frame; for a preset, its name and values.
    struct Slice {
        std::map<std::string, QMath::Vec4> values;
        std::string name;
        bool keyed = false;
        bool enabled = true;
        bool animated = false;
        unsigned char tween = 0;
    };

    ShaderProperties() : keyFlags(GUIUniform::kFrames, 0), tweens(GUIUniform::kFrames, 0) { keyFlags[0] = 1; }

    // The first uniform whose label or variable name is exactly name, or null.
    GUIUniform* getProperty(const std::string& name);
    const GUIUniform* getProperty(const std::string& name) const;

    std::string name = "Shader Properties";
    std::vector<GUIUniform> uniforms;
    std::vector<Slice> presets;
    std::string description;
    int paddingMode = 0; // 0 none, 1 canvas units, 2 pixels, 3 canvas from a uniform, 4 pixels from a uniform
    float paddingValue = 0.0f;
    std::string paddingUniform;
    unsigned char enabled = 1;
    unsigned char animated = 0;
    std::vector<unsigned char> keyFlags;
    std::vector<unsigned char> tweens;
    Layer* layer = nullptr;
};
