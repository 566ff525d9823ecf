#pragma once
// The one raster image type: 8-bit RGBA pixels (bytes R, G, B, A, rows from the
// top) behind a light handle. Copies share the pixel buffer through a counted
// block; clone() makes a deep copy.
#include "foundation/QMath.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The block shared by every copy of one pixel buffer.
struct ImageShare {
    int refCount = 1;
    // 0 means not computed yet; code that changes the pixels sets it back to 0.
    unsigned int hash = 0;
    // Every compressed copy the group owns (one copy may replace its compressed
    // copy while others still point at the old one); freed with the group.
    std::vector<unsigned char*> compressedCopies;
};

class ImageData {
public:
    enum PixelSamplingMethod { SAMPLE_NEAREST = 0, SAMPLE_BILINEAR = 1, SAMPLE_BICUBIC = 2 };

    // The largest image the program allocates: 2^28 pixels (1 GiB).
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

    ImageData() = default;
    // With copy the image gets its own copy of the pixels, otherwise it adopts
    // the array (made with new[]). A size beyond kMaxPixels, or a failed
    // allocation, gives an image without pixels.
    ImageData(unsigned char* pixels, int width, int height, bool copy);
    ImageData(const ImageData& other);
    ImageData& operator=(const ImageData& other);
    ~ImageData();

    // A new image of that size whose pixels are all zero; without pixels when
    // the size is impossible or the memory is not there.
    static ImageData blank(int width, int height);

    // Releases this copy's share; the last share frees the buffers unless external.
    void minusRef();
    ImageData clone() const;

    int64_t pixelCount() const { return int64_t(width) * int64_t(height); }
    int64_t byteCount() const { return pixelCount() * 4; }
    bool hasPixels() const { return pixels != nullptr; }

    // The pixel hash, offset included, stored in the shared block.
    void calcHash();
    // The stored hash, computed first when it is 0.
    unsigned int getHash();
    // Marks the pixels as changed.
    void clearHash();

    // Replaces the compressed copy; the old one is freed once no copy refers to it.
    void setCompressed(unsigned char* bytes, uint32_t size);

    // The box of non-zero pixels in canvas pixels; size (0, 0) when there is none.
    void calcBounds(QMath::IVec2& position, QMath::IVec2& size) const;
    ImageData yFlipped() const;
    // A zero-filled image of the given rectangle holding the overlapping part of this one.
    ImageData remap(QMath::IVec2 offset, int newWidth, int newHeight) const;
    // remap to the smallest rectangle holding this image and the canvas pixels a and b.
    ImageData remapToContainCanvasPixels(QMath::IVec2 a, QMath::IVec2 b) const;

    // A packed pixel (bytes R, G, B, A in memory order) at a position in pixels,
    // pixel centres at whole numbers; 0 outside the image.
    uint32_t samplePixel(float x, float y, PixelSamplingMethod method) const;
    // Catmull-Rom sample on premultiplied channels, components 0..1.
    QMath::Vec4 bicubicSample(float x, float y) const;

    // The XOR of the two images' pixel words at each canvas pixel (0 outside an
    // image), cut to the changed words. XORing it into either image gives the other.
    ImageData makeDelta(const ImageData& other) const;
    ImageData makeDelta_sameSize(const ImageData& other) const;
    ImageData makeDelta_subset(const ImageData& inner) const;
    // XORs a delta into this image over the overlap of the two rectangles.
    void applyDelta(const ImageData& delta);

    // Distinct R, G, B values among pixels with a non-zero alpha.
    int getColorCount() const;
    // Those values (low 24 bits of the packed pixel) as keys, each with the value 1.
    void getColorList(std::map<unsigned int, int>& list) const;
    // Visible pixels per packed value with the alpha byte forced to 255.
    std::map<unsigned int, int> getDetailedColorCount() const;

    std::string name;
    int64_t fileTime = 0;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    unsigned char* compressed = nullptr;
    uint32_t compressedSize = 0;
    bool valid = false;
    float aspect = 1.0f;
    ImageShare* shared = nullptr;
    // The buffers belong to someone else: the last release frees only the shared block.
    bool external = false;

private:
    void destroy();
    uint32_t word(int x, int y) const;
    // Whether the canvas pixel lies on this image.
    bool covers(int canvasX, int canvasY) const;
    // Visits the packed value of every pixel with a non-zero alpha.
    template <typename Visit> void forEachVisible(Visit visit) const;
};
