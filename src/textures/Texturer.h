#pragma once
// The cell-texture store: the images mapped onto cells, by texture number.
#include "foundation/BinaryData.h"

#include <cstring>
#include <string>
#include <vector>

// STAND-IN: for the texture store (images, GL textures, the texture panel's
// presets); it keeps only the list of textures by name, which undo compares, and
// a document's texture block as read, written back unchanged.
class Texturer {
public:
    struct Favture {
        std::string name;
        bool operator==(const Favture& other) const { return name == other.name; }
    };
    using TextureState = std::vector<Favture>;

    // A slot's image as the GL set-up uploads it: cropped RGBA bytes.
    struct PreparedImage {
        std::vector<unsigned char> rgba;
        int width = 0;
        int height = 0;
        // 1 samples the nearest texel (no mipmaps); others filter.
        int samplingMode = 0;
    };

    TextureState copyState() const { return favtures; }

    int slotCount() const { return int(favtures.size()); }
    // The slot's prepared image; null while it has none (no slot has one yet).
    const PreparedImage* preparedImage(int slot) const { return nullptr; }
    // Sets the sampling and wrap of the bound texture for the slot.
    void setParametersForFavture(int slot);
    // Empties the store and turns cell textures off; a new document adds its empty slot.
    void clearAll()
    {
        favtures.clear();
        mSavedBlock.clear();
    }
    BinaryData createSaveData() const
    {
        auto* bytes = new unsigned char[mSavedBlock.size() + 1];
        if (!mSavedBlock.empty())
            std::memcpy(bytes, mSavedBlock.data(), mSavedBlock.size());
        return BinaryData(bytes, int(mSavedBlock.size()));
    }
    void fromData(const unsigned char* data, unsigned int length)
    {
        mSavedBlock.assign(data, data ? data + length : data);
    }
    void addImage(const std::string& name) { favtures.push_back(Favture{name}); }
    // STAND-IN: for loading an image file into slot n (a new slot when n is past the
    // end) and the slot painting puts on cells; it records the path only.
    bool replaceImage(int n, std::string path)
    {
        if (n < 0)
            return false;
        if (n >= slotCount())
            addImage(path);
        else
            favtures[size_t(n)].name = path;
        return true;
    }
    int mCurrentFavture = 0;
    // Reloads the texture images that changed on disk; none are loaded yet.
    void update(float dt) {}

    std::vector<Favture> favtures;

private:
    std::vector<unsigned char> mSavedBlock;
};
