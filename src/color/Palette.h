#pragma once
// The document palette: a grid of swatches ten columns wide that the artist fills by
// hand, from files, from pictures or while painting, and the colours painted with
// most recently. Its save data is the document block "Palette", the state of palette
// undo records and, byte for byte, the own palette file.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"
#include "foundation/Refusal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Colours as RGBA8 words: red in the least significant byte, alpha in the most.
// Packing clamps each channel to 0..1, multiplies by 255 and truncates.
uint32_t packRGBA8(const QMath::Vec4& color);
QMath::Vec4 unpackRGBA8(uint32_t word);
// The colour packed and unpacked.
QMath::Vec4 quantizeColor(const QMath::Vec4& color);

// One swatch. value is carried through save data, files and copies; nothing reads it.
struct PaletteEntry {
    QMath::Vec4 color;
    int32_t gridX = 0;
    int32_t gridY = 0;
    float value = 0.0f;
};

namespace PaletteLimits {
// Cells a palette fills by itself: rows 0..1023 of ten columns.
constexpr int kColumns = 10;
constexpr int kRows = 1024;
constexpr int kMaxColors = kColumns * kRows;
// Stored positions may use the sixteen columns of the Game of Life area.
constexpr int kStoredColumns = 16;
// No palette file we read is larger.
constexpr int64_t kMaxFileBytes = int64_t(4) << 20;
} // namespace PaletteLimits

// Which cells of rows 0..1023 by columns 0..9 are taken, to place new colours at the
// first free one, row by row. Taking cells one after another costs a single pass.
class PaletteCells {
public:
    PaletteCells();
    void mark(int x, int y);
    // The first free cell, now taken; (0, 0) with a warning when the grid is full.
    QMath::IVec2 takeFirstFree();

private:
    std::vector<bool> mTaken;
    int mFirstFree = 0;
};

// A swatch of the colour quantised with alpha 1 at the first free cell.
PaletteEntry makeSwatch(const QMath::Vec4& color, PaletteCells& cells);

// A value copy of a palette, used for files, presets and the palette-from-image dialog.
class PaletteData {
public:
    PaletteData() = default;
    // Entry i: the colour with alpha 1 at column i mod 10, row i div 10.
    explicit PaletteData(const std::vector<unsigned int>& colors);

    void addColor(QMath::Vec4 color);
    // Own-format bytes: the entries of the save data, read by the record's version.
    Util::Result fromData(const unsigned char* bytes, unsigned int length);
    // Any supported file, chosen by extension; this record is unchanged on a refusal.
    Util::Result loadFile(const std::string& path);
    Util::Result loadGimpFormat(const std::string& text);
    // The swatches of an .aco file; the refusal says why none could be read.
    static Util::Result importPhotoshopPalette(const std::string& path, PaletteData& out);
    // The colours that cover at least a thousandth of the image.
    void loadFromImage(const ImageData& image);
    // Squares of cell pixels in a one-pixel white frame, one transparent pixel apart.
    ImageData generatePreview(int cell) const;
    Util::Result exportGimpPalette(const std::string& path) const;
    Util::Result exportPhotoshopPalette(const std::string& path) const;

    std::string name;
    std::vector<PaletteEntry> entries;

private:
    PaletteCells cells() const;
    Util::Result readOwnFormat(const std::string& path);
    Util::Result readGimpFile(const std::string& path);
    Util::Result readImage(const std::string& path);
};

// CIE L*a*b* (D65) to sRGB, unclamped.
QMath::Vec3 lab2rgb(float L, float a, float b);

class Palette {
public:
    Palette() = default;
    Palette(Palette&&) = default;
    Palette& operator=(Palette&&) = default;

    // Releases every entry; options and recent colours stay.
    void clear();
    BinaryData createSaveData() const;
    // Replaces the palette by save data; a refused record changes nothing.
    bool fromData(const unsigned char* bytes, unsigned int length);
    PaletteData toPaletteData() const;
    // The entries of the data as they stand; options and recent colours stay.
    void fromData(const PaletteData& data);

    PaletteEntry* addColor(QMath::Vec4 color);
    PaletteEntry* atGridPos(QMath::IVec2 cell) const;
    PaletteEntry* getEntryForColor(QMath::Vec4 color, bool add);
    void removeEntry(PaletteEntry* entry);
    void generateGradient(PaletteEntry* from, PaletteEntry* to, bool overwrite);
    // The canvas colour (an RGBA8 word) when it is shown, else light grey.
    QMath::Vec4 getBackgroundColor(uint32_t canvasColor) const;
    void GOL();
    void addRecentColor(QMath::Vec4 color);

    Util::Result writeFile(const std::string& path) const;
    // Any supported file; the palette changes only when the file was sound.
    Util::Result readFile(const std::string& path);
    Util::Result importGimpPalette(const std::string& path);
    Util::Result importPhotoshopPalette(const std::string& path);
    Util::Result exportPhotoshopPalette(const std::string& path) const;

    const std::vector<std::unique_ptr<PaletteEntry>>& entries() const { return mEntries; }
    const std::vector<uint32_t>& recentColors() const { return mRecentColors; }

    static constexpr int kMaxRecentColors = 16;

    std::vector<std::unique_ptr<PaletteEntry>> mEntries;
    // Newest first.
    std::vector<uint32_t> mRecentColors;
    bool mAutoFill = true;
    bool mShowBackgroundColor = false;
    bool mUseHSVGradients = false;

private:
    PaletteCells cells() const;
    PaletteEntry* append(const PaletteEntry& entry);
    Util::Result takeSaveData(const unsigned char* bytes, uint64_t length);
};
