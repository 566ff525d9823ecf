#pragma once
// The cell-texture store: the images mapped onto cells, by texture number.
#include <string>
#include <vector>

// STAND-IN: for the texture store (images, GL textures, the texture panel's
// presets); it keeps only the list of textures by name, which undo compares.
class Texturer {
public:
    struct Favture {
        std::string name;
        bool operator==(const Favture& other) const { return name == other.name; }
    };
    using TextureState = std::vector<Favture>;

    TextureState copyState() const { return favtures; }

    std::vector<Favture> favtures;
};
