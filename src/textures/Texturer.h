#pragma once
// The cell-texture store: the document's texture slots, each an image with its
// mapping onto cells, its crop and the GL modes it is drawn with. A cell's texture
// id indexes the slot list; slot 0 is the no-texture slot.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LoadBudget;
class TextureHost;

class Texturer {
public:
    // Mapping modes; 129 and up are the display mode's own (129 + k for its k-th).
    enum TileMode : uint8_t { TILE_LOCAL = 0, TILE_GLOBAL = 1, TILE_ON_TOP = 2, TILE_ON_TOP_HIDE_FAVEL = 3 };
    enum SampleMode : uint8_t { SAMPLE_LINEAR = 0, SAMPLE_NEAREST = 1 };
    enum WrapMode : uint8_t { WRAP_TILE = 0, WRAP_MIRRORED = 1, WRAP_STRETCH_BORDER = 2, WRAP_NO_REPEAT = 3 };
    enum BlendMode : uint8_t { BLEND_MULTIPLY = 0, BLEND_OVERLAY = 1, BLEND_DECAL = 2, BLEND_SUBTRACT = 3 };

    // Slots, slot 0 included; a cell's texture id is one byte.
    static constexpr int kMaxSlots = 255;
    static constexpr int kMinTextureSize = 64;

    // One texture slot.
    struct Favture {
        // RGBA bytes of the crop, owned by one slot: a copy of a slot owns none.
        struct Buffer {
            std::unique_ptr<unsigned char[]> bytes;
            Buffer() = default;
            Buffer(const Buffer&) {}
            Buffer(Buffer&&) = default;
            Buffer& operator=(const Buffer&)
            {
                bytes.reset();
                return *this;
            }
            Buffer& operator=(Buffer&&) = default;
        };

        // The source image; its name is the path it was loaded from.
        ImageData image;
        float rotation = 0.0f; // degrees
        // One texture repeat in the drawer's cell-position units.
        float scale = 10.0f;
        float panX = 0.5f;
        float panY = -0.5f;
        // Cell position to texture coordinate, and back.
        QMath::Matrix matrix;
        QMath::Matrix inverse;
        uint8_t mappingMode = TILE_GLOBAL;
        uint8_t samplingMode = SAMPLE_LINEAR;
        uint8_t wrapMode = WRAP_TILE;
        uint8_t blendMode = BLEND_MULTIPLY;
        uint8_t flipX = 0;
        uint8_t flipY = 0;
        // While textures are on, cells with this texture get no glow.
        uint8_t glowOff = 0;
        float opacity = 1.0f;
        // The crop in source pixels; a width of 0 takes the whole image at the next build.
        int cropX = 0;
        int cropWidth = 0;
        int cropY = 0;
        int cropHeight = 0;
        // The crop is not exactly the whole image.
        uint8_t cropped = 0;
        Buffer croppedBuffer;
        // The image file's path relative to the document folder.
        std::string relativePath;

        Favture() = default;
        Favture(const Favture&) = default;
        Favture& operator=(const Favture&) = default;
        // A slot moved (the list growing or closing up) keeps its buffer.
        Favture(Favture&& other) noexcept : Favture(static_cast<const Favture&>(other))
        {
            croppedBuffer.bytes = std::move(other.croppedBuffer.bytes);
        }
        Favture& operator=(Favture&& other) noexcept
        {
            *this = static_cast<const Favture&>(other);
            croppedBuffer.bytes = std::move(other.croppedBuffer.bytes);
            return *this;
        }

        bool hasPixels() const { return image.hasPixels(); }
        // Rebuilds the cropped buffer from the image and the crop; the store's
        // updateCroppedBuffer also asks for the upload.
        void updateCroppedBuffer();
        void destroy();
    };

    // The slot list as undo keeps it; no slot owns a cropped buffer, images share pixels.
    struct TextureState {
        std::vector<Favture> favtures;
        // The same textures: settings, crops, relative paths and pixels (not file paths or times).
        bool operator==(const TextureState& other) const;
    };

    explicit Texturer(TextureHost& host);
    Texturer(const Texturer&) = delete;
    Texturer& operator=(const Texturer&) = delete;

    // ---- the slots ----
    int slotCount() const { return int(favtures.size()); }
    // Whether the slot exists and its image has pixels to draw.
    bool slotHasPixels(int index) const { return validIndex(index) && favtures[size_t(index)].hasPixels(); }
    int getCurrentIndex() const { return mCurrentIndex; }
    void setCurrentIndex(int index) { mCurrentIndex = index; }
    // Appends a slot with the image file (none for "") and makes it current; true when
    // it did. Nothing at kMaxSlots, nor for a file that can't be read, which an alert
    // reports.
    bool addImage(std::string path);
    // Loads an image file into a slot (a new one for an index outside the list); true
    // when a file was given and loaded.
    bool replaceImage(int index, std::string path);
    // Removes a slot and renumbers the cells as one undo step; slot 0 only loses its image.
    void removeTexture(int index);
    // Removes every slot, slot 0 included.
    void clearAll();
    void calcXforms();
    // The slot's matrix; slot 0's for an index outside the list.
    const QMath::Matrix& getTextureMatrix(int index) const;
    // The identity for an index outside the list.
    QMath::Matrix getTextureMatrixInverse(int index) const;
    void updateCompositeTexture();
    // The slot's cropped buffer rebuilt and uploaded at the next draw.
    void updateCroppedBuffer(int index);
    int getTextureSize() const { return mTextureSize; }
    void setTextureSize(int size);

    // ---- live update: image files checked about once a second ----
    bool getLiveUpdate() const { return mLiveUpdate; }
    void setLiveUpdate(bool on) { mLiveUpdate = on; }
    void update(float dt);
    void reloadImages();
    bool reloadFavture(int index, bool force);

    // ---- the document block and undo states (TexturerBlock.cpp) ----
    BinaryData createSaveData() const;
    // Replaces the slots by the block's; true when it was read to its end. Slot 0
    // exists afterwards whatever the block held. A slot whose image cannot be decoded
    // (damaged, or refused for its size) keeps its settings without an image; the
    // image's name is added to notLoaded.
    bool fromData(const unsigned char* data, unsigned int length, std::vector<std::string>* notLoaded = nullptr);
    // Adds to the budget what reading the block will allocate: each kept slot's
    // image, its pixels and its crop, judged from the image's header.
    static void chargeBlock(const unsigned char* data, unsigned int length, LoadBudget& budget);
    TextureState copyState() const;
    void restoreState(const TextureState& state);

    // ---- drawing state (TexturerGL.cpp); GL context current ----
    static const char* nameForDefaultMappingMode(TileMode mode);
    static const char* nameForWrapMode(WrapMode mode);
    static const char* nameForBlendMode(BlendMode mode);
    static const char* nameForSamplingMode(SampleMode mode);
    static bool canUseBlendMode(BlendMode mode);
    // Filters, border and wrapping of the bound 2-D texture for the slot.
    void setParametersForFavture(int index);
    // Binds the slot's texture and sets the blend and texture-environment state for its cells.
    void setupStateForTexture(int index);
    static void resetTextureState();
    float getMaxOnTopFavtureSize() const;

    // ---- defaults files and tiles (TexturerDefaults.cpp) ----
    void loadDefaultsForTexture(int index);
    void splitSelectionIntoTiles(int columns, int rows, bool nearest);
    bool importTileMap(std::string path, int columns, int rows, bool nearest);

    // Slot 0 first; the Texture panel edits the current slot's fields in place, then
    // calls calcXforms or updateCroppedBuffer.
    std::vector<Favture> favtures;

private:
    bool validIndex(int index) const { return index >= 0 && index < slotCount(); }
    // replaceImage with the image read from path; a failed read (no pixels for a
    // path) leaves the slot's image.
    bool placeImage(int index, const std::string& path, const ImageData& loaded);
    void logMatrix(int index, const QMath::Matrix& m, float aspect, int level) const;

    TextureHost& mHost;
    int mCurrentIndex = 0;
    bool mLiveUpdate = false;
    float mLiveUpdateCountdown = 1.0f;
    int mTextureSize = 512;
};
