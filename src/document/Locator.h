#pragma once
// The address of one row of the layer tree or one cell of the timeline, with a
// fixed 32-character text form; strings of such texts carry selections, drags
// and the clipboard.
#include <cstdint>
#include <string>

class Layer;
class ShaderProperties;

struct Locator {
    enum Kind : int8_t {
        Invalid = 0,
        LayerRowKind = 1,
        Property = 2,
        PropertyRootKind = 3,
        KeyCel = 4,
        EmptyCel = 5,
        PropertyKey = 6,
        PropertyNonKey = 7,
        Frame = 8,
        ColorSwatch = 9,
        LoopStart = 10,
        LoopEnd = 11,
    };
    static constexpr std::size_t kTextLength = 32;
    // Beyond this magnitude a number has no text form.
    static constexpr int kMaxTextNumber = 9999;

    Locator() = default;
    Locator(int kind, int layer, int frame, int property);
    // Reads the first 32 characters: four numbers as printf's "%i" writes and reads
    // them. Shorter or unreadable text gives the invalid locator.
    explicit Locator(const std::string& text);

    bool operator==(const Locator& o) const
    {
        return kind == o.kind && layer == o.layer && frame == o.frame && property == o.property;
    }
    bool operator!=(const Locator& o) const { return !(*this == o); }

    // Exactly 32 characters, or empty when a number exceeds 9999 in magnitude.
    std::string toString() const;
    // Readable, for messages and logs.
    std::string getDescription() const;
    static std::string nameForKind(int kind);

    // The layer or property set the locator names, or null.
    Layer* resolveLayer() const;
    ShaderProperties* resolveProperty() const;

    int8_t kind = Invalid;
    int layer = -1;
    int frame = -1;
    int property = -1;
};
