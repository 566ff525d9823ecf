#pragma once
// The document settings record: canvas rectangle, colours, glow, grid, pixel
// layout, animation timing, export framing and the view. Documents store it as a
// block of 1024 bytes in the machine's (little-endian) order, field by field at
// fixed offsets; the run-time buffers it points at are written as zero and never
// read back.
#include "foundation/QMath.h"

#include <array>
#include <cstdint>
#include <string>

class Settings;

struct DocData {
    static constexpr int kBlockBytes = 1024;
    static constexpr int kMinCanvasCells = 2;
    // Frame rates outside this range are not believed.
    static constexpr float kMinFps = 0.01f;
    static constexpr float kMaxFps = 999.0f;

    struct FocusFrame {
        float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f; // unset while x0 = x1 or y0 = y1
    };

    // Equal in every field that a settings change compares (not the view, the
    // grid switches or the run-time buffers). A NaN is never equal.
    bool operator==(const DocData& other) const;
    bool operator!=(const DocData& other) const { return !(*this == other); }
    // Takes the compared fields from other and leaves the rest alone.
    void updateTo(const DocData& other);

    // The cell wrapped into the canvas rectangle.
    QMath::IVec2 wrapIndex(QMath::IVec2 p) const;
    // The canvas cell shown at a cell position: its own on the canvas, the one the
    // position repeats where the canvas tiles; else none, index -1 and at the position.
    struct ShownCell {
        QMath::IVec2 at;
        int index; // in a grid gridWidth cells wide
    };
    // Inline: moving a selection asks it for every selected cell.
    ShownCell shownCell(QMath::IVec2 p, bool tiles, int gridWidth) const
    {
        if (p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1)
            return {p, p.x + p.y * gridWidth};
        return tiles ? tiledCell(p, gridWidth) : ShownCell{p, -1};
    }
    ShownCell tiledCell(QMath::IVec2 p, int gridWidth) const;
    // The canvas's columns and rows, never fewer than 2.
    int canvasWidth() const;
    int canvasHeight() const;
    // Sets the rectangle inside the cell grid, at least 2 cells each way.
    void setCanvasRect(int left, int top, int right, int bottom);
    // The border cells are cropped ("Trim Canvas Border").
    bool trimCanvasBorder() const { return exportBorders == 0; }

    // The default settings a new document takes where they are given.
    void applyDefaultSettings(Settings& settings);

    void writeBlock(unsigned char* block) const;
    // Takes a 1024-byte block; values that cannot be right (canvas size, frame
    // rate, tweening) are brought into range and logged.
    void readBlock(const unsigned char* block);
    // The most pixels per cell a settings block from outside the file may ask for.
    static constexpr int kMaxOutsidePixelsPerCell = 100;
    // Why a settings block from outside the file (a script's bytes, a replayed
    // recording) can't be taken: a canvas rectangle that holds no cell once clamped
    // into the grid, a canvas mode above 3, pixels per cell outside
    // 1..kMaxOutsidePixelsPerCell, a pixel scale below 1, or a pixel size beyond the
    // grid at that resolution and scale. Empty when it can.
    static std::string refusalOfOutsideBlock(const unsigned char* block);
    // Takes such a block as readBlock does, without its run-time bytes: the buffers,
    // their sizes and the custom glow flag stay this record's.
    void readOutsideBlock(const unsigned char* block);
    // Moves the fields of a block read in the older layout to their present places:
    // bytes 66..87 to 70..91 and 84..120 to 92..128. The run-time buffers stay.
    void shiftOlderLayout();

    int32_t x0 = 0;
    int32_t x1 = 36;
    int32_t y0 = 0;
    int32_t y1 = 36;
    uint32_t gridColor = 0xFF3A3A3Au; // bytes r, g, b, a from the lowest
    float glowAmount = 0.1f;
    float glowRadius = 6.0f;
    uint8_t glowInvert = 0;
    uint32_t canvasColor = 0xFF3F3F3Fu;
    uint8_t canvasMode = 0; // 0 colour, 1 transparent, 2 and 3 a canvas image
    uint8_t glowOff = 0;
    float outlineWidth = 0.05f;
    // Run-time buffers owned by the application.
    unsigned char* GPBuffer = nullptr;
    int32_t glowPatternWidth = 0;
    int32_t glowPatternHeight = 0;
    uint8_t hasCustomGlow = 0;
    uint8_t gridDisabled = 0;
    uint8_t exportBorders = 0;
    unsigned char* CIBuffer = nullptr;
    int32_t CIBufferWidth = 0;
    int32_t CIBufferHeight = 0;
    unsigned char* CIBufferCompressed = nullptr;
    int32_t CIBufferCompressedSize = 0;
    uint8_t Favturing = 0;
    float zoom = 1.0f;
    float viewPanX = -25.0f;
    float viewPanY = 14.0f;
    uint8_t halftone = 0;
    uint8_t reservedByte125 = 0;
    uint8_t showTimeline = 0;
    uint8_t newDocument = 1;
    float fps = 8.0f;
    uint8_t loopPlayback = 0;
    uint8_t pickerFlagA = 0;
    uint8_t pickerFlagB = 0;
    uint8_t exportCropMode = 0;
    float reservedFloat136 = 0.0f;
    float reservedFloat140 = 0.0f;
    uint8_t reservedByte144 = 0;
    float exportWidth = 0.0f;
    float exportHeight = 0.0f;
    uint8_t reservedByte156 = 0;
    FocusFrame focusFrame;
    uint8_t reservedByte176 = 0;
    uint8_t perCelGlow = 0;
    uint8_t perCelOpacity = 0;
    int8_t tweening = 0;
    uint8_t wrapPreview = 0;
    uint8_t propertyLooping = 0; // 0 None, 1 Loop to First, 2 Approach Last
    uint8_t pointGrid = 0;
    int8_t pixelsPerCell = 16;
    uint8_t reservedByte184 = 0;
    int8_t pixelScale = 1;
    uint8_t premultiplied = 0;
    uint8_t sizeInPixels = 0;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    uint8_t antiAliasOff = 0;
    uint8_t vectorMode = 0;
    uint8_t showPixelGrid = 0;
    uint8_t noSquaresOffer = 0;
    // The block as last read: its unnamed bytes survive a round trip, and a block of
    // the older layout keeps what lay where the run-time buffers are now.
    std::array<uint8_t, kBlockBytes> reservedBytes{};
};
