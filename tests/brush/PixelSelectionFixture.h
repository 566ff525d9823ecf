#pragma once
// The pixel brush fixture with the pixel selection and the floating pixels emptied
// around each test, and helpers that read and write pixels and weights in the
// selection's own coordinates (offsets from the paintable area's corner).
#include "PixelBrushFixture.h"

#include "files/UndoField.h"

#include <array>
#include <cstring>
#include <vector>

class PixelSelectionFixture : public PixelBrushFixture {
public:
    using RGBA = std::array<unsigned char, 4>;

protected:
    void SetUp() override
    {
        PixelBrushFixture::SetUp();
        PixelBrush::reset();
        PixelBrush::updateSelectionLookup();
        area = PixelBrush::gatherSharedData();
    }

    void TearDown() override
    {
        PixelBrush::reset();
        PixelBrushFixture::TearDown();
    }

    // The selection becomes these pixels (selection coordinates) with their weights.
    static void select(const std::vector<SelectionPixel>& pixels)
    {
        PixelBrush::pixelSelection = pixels;
        PixelBrush::previousPixelSelection = pixels;
        PixelBrush::updateSelectionLookup();
    }
    // A w x h block of weight 1 from (x, y).
    static std::vector<SelectionPixel> block(int x, int y, int w, int h)
    {
        std::vector<SelectionPixel> pixels;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                pixels.push_back({int16_t(i), int16_t(j), 1.0f});
        return pixels;
    }
    float weight(int x, int y) const
    {
        return PixelBrush::pixelSelectionLookup[size_t(int64_t(y) * area.width + x)];
    }
    // The image pixel under selection coordinates (x, y); the image may have moved.
    static RGBA pixel(int x, int y)
    {
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        const ImageData& image = *info.image;
        const int ix = info.minX + x, iy = info.minY + y;
        RGBA c{0, 0, 0, 0};
        if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height)
            std::memcpy(c.data(), image.pixels + (int64_t(iy) * image.width + ix) * 4, 4);
        return c;
    }
    static void setPixel(int x, int y, RGBA c)
    {
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        ImageData& image = *info.image;
        std::memcpy(image.pixels + (int64_t(info.minY + y) * image.width + info.minX + x) * 4, c.data(), 4);
        image.clearHash();
        info.cel->dirtyCache();
    }
    // Every pixel of the image, for exact comparisons across undo and redo.
    static std::vector<unsigned char> imageBytes()
    {
        const ImageData* image = PixelBrush::currentImage();
        std::vector<unsigned char> bytes(image->pixels, image->pixels + image->byteCount());
        bytes.push_back(static_cast<unsigned char>(image->width));
        bytes.push_back(static_cast<unsigned char>(image->offsetX));
        return bytes;
    }
    static size_t count(const std::vector<SelectionPixel>& s) { return s.size(); }

    PixelBrush::PixelSharedInfo area;
};
