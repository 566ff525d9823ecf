#pragma once
// The cell-texture store: the images mapped onto cells, by texture number.
#include "foundation/BinaryData.h"
#include "foundation/QMath.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// STAND-IN: for the texture store (images, GL textures, the texture panel's
// presets); it keeps only the list of textures by name, which undo compares, and
// a document's texture block as read, written back unchanged.
class Texturer {
public:
    enum TileMode { Local = 0, Global = 1, OnTop = 2, OnTopHideFavel = 3 };
    enum BlendMode { Multiply = 0, Overlay = 1, Decal = 2, Subtract = 3 };

    struct Favture {
        std::string name;
        // How the slot is drawn: the mapping (TileMode), the blend (BlendMode), its
        // strength, the glow-off flag, and the matrix from cell positions to
        // texture coordinates with its inverse.
        uint8_t mappingMode = Global;
        uint8_t blendMode = Multiply;
        float opacity = 1.0f;
        bool glowOff = false;
        float scale = 10.0f;
        QMath::Matrix matrix = QMath::Matrix();
        QMath::Matrix inverse = QMath::Matrix();
        // STAND-IN: for the slot's image; set where a slot has pixels to draw.
        bool hasPixels = false;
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
    // Whether the slot exists and its image has pixels.
    bool slotHasPixels(int slot) const { return slot >= 0 && slot < slotCount() && favtures[size_t(slot)].hasPixels; }
    // Slot 0's matrix for an index outside the list (the identity for an empty list).
    const QMath::Matrix& getTextureMatrix(int slot) const;
    // The identity for an index outside the list.
    QMath::Matrix getTextureMatrixInverse(int slot) const;
    // Binds the slot's GL texture with the blend and texture-environment state of its
    // modes; the default state for a slot without pixels.
    void setupStateForTexture(int slot);
    // The state the render pipeline expects between passes.
    static void resetTextureState();
    // The largest scale among the On Top slots; 0 without one.
    float getMaxOnTopFavtureSize() const;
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
    void addImage(const std::string& name)
    {
        favtures.emplace_back();
        favtures.back().name = name;
    }
    // Reloads the texture images that changed on disk; none are loaded yet.
    void update(float dt) {}

    std::vector<Favture> favtures;

private:
    std::vector<unsigned char> mSavedBlock;
};
