#pragma once
// One user-settable uniform of an effect: its declaration and its value on each
// of the document's frames.
#include "document/GridLimits.h"
#include "foundation/QMath.h"
#include "layers/FrameTable.h"

#include <string>
#include <vector>

class ShaderProperties;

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
    static constexpr int kFrames = GridLimits::kMaxFrames;

    // The value at a possibly fractional frame of the owning set, eased from the
    // earlier key by that key's tween.
    QMath::Vec4 getValue(float frame, const ShaderProperties* owner) const;
    // Takes the declaration (type, range, default, label, comment, name, choices);
    // the values, lastKey and flag stay.
    void copyMetaData(const GUIUniform& source);
    // Every frame holds the value.
    void fill(QMath::Vec4 value);

    std::string label;   // the name with "_" shown as blanks; frame copies match by it
    std::string comment; // tool tip
    std::string name;    // the GLSL uniform; slices and presets match by it
    std::vector<std::string> enumWords;
    int type = Float;
    float min = 0.0f;
    float max = 1.0f;
    QMath::Vec4 defaultValue{1.0f, 1.0f, 1.0f, 1.0f};
    int lastKey = 0;
    bool flag = false; // kept in the record, read back unchanged
    FrameTable<QMath::Vec4> values;
};
