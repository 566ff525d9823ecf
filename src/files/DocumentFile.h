#pragma once
// The document file: its framing constants, a document read from a file before it
// replaces the open one, and a document gathered to be written. Reading fills a
// DocumentLoad from the bytes alone; only when all of it was accepted does the
// application install it. Writing takes a DocumentSave, which lends the open
// document's records, and makes the bytes from it alone.
#include "document/Cel.h"
#include "document/DocData.h"
#include "document/GridLimits.h"
#include "document/Favel.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "document/OutlineMap.h"
#include "foundation/BinaryData.h"
#include "foundation/LoadBudget.h"
#include "foundation/Refusal.h"
#include "io/ExportSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LoadBudget;
namespace Util {
class ByteWriter;
class FileReplacement;
} // namespace Util

namespace DocumentFile {

constexpr char kMagic[] = "FAVELS!";
constexpr int kMagicBytes = 7;
constexpr int kVersion = 13;
// The newest version whose rules the reader knows; newer files are read with them.
constexpr int kNewestKnownVersion = 13;
// Files of this version end with the version block; older ones may lack it.
constexpr int kFirstVersionEndingWithVersionBlock = 13;
// Files of this version keep every layer and cel as a record of its own; older ones
// name layers only through their cels and may keep the first cel in the grid.
constexpr int kFirstVersionWithLayerRecords = 13;
constexpr int kMaxLegacySide = GridLimits::kMaxSide;
constexpr int kMaxModeNameBytes = 1023;
// Versions 0 to 2 place their grid records on a 256-wide grid.
constexpr int kOldGridSide = 256;
constexpr int kMaxOldGridRecords = 65536;
// Offsets in the settings record of the sizes that belong to the glow and canvas
// blocks; the record itself keeps them beside its run-time buffers.
constexpr int kGlowWidthAt = 56;
constexpr int kGlowHeightAt = 60;
constexpr int kCanvasImageWidthAt = 80;
constexpr int kCanvasImageHeightAt = 84;
constexpr int kCanvasImageBytesAt = 104;
// A glow pattern larger than this on either side is not believed.
constexpr int kMaxGlowSide = 4096;
// The largest file the reader takes.
constexpr int64_t kMaxFileBytes = INT32_MAX - 1;

// Both answer the user's choice; the reader asks only through them.
struct Questions {
    // A file of a newer version than this program knows.
    std::function<bool()> readNewerVersion;
    // A canvas larger than the grid (width, height in cells).
    std::function<bool(int, int)> openCroppedCanvas;
};

struct ModeState {
    std::string name;
    bool current = false;
    std::vector<char> state;
};

// A legacy grid record and the cell it goes to in the first cel.
struct GridCell {
    int x = 0;
    int y = 0;
    Favel::HData value{};
};

struct DocumentLoad {
    int version = 0;
    bool hasMagic = false;
    // How the file was opened: the autosave file, as an untitled copy, and whether it could be written.
    bool autosave = false;
    bool asCopy = false;
    bool writable = false;
    // Flags the load pass reports on.
    bool untitled = false;
    bool newerVersion = false;
    bool repaired = false;
    bool canvasBlockSeen = false;
    // The file was refused for the memory it needs, not for damage.
    bool overBudget = false;
    // The file was refused with neither the magic nor a legacy grid that could be read:
    // it is no document at all, not a damaged one.
    bool notADocument = false;
    // What the parse judged the load will allocate; the texture block is charged by its reader.
    LoadBudget charge;
    // The names of the textures whose images could not be decoded.
    std::vector<std::string> texturesNotLoaded;

    // The settings record as read (raw, for the repairs that work on its bytes) and parsed.
    std::vector<unsigned char> rawSettings;
    DocData settings;
    std::vector<GridCell> grid;
    OutlineMap legacyOutlines;
    std::vector<ModeState> modes;

    // Blocks. A null cel or layer slot keeps what the new document has there.
    ExportSettings exportSettings;
    bool hasExportSettings = false;
    std::vector<unsigned char> glowPattern;
    ImageData canvasImage;
    std::vector<unsigned char> canvasImageCompressed;
    std::vector<std::unique_ptr<Cel>> cels;
    std::unique_ptr<Layer> root;
    std::vector<std::unique_ptr<Layer>> layers;
    std::map<int, KeyFrame> frames;
    int frameCount = 1;
    std::vector<char> textureBlock;
    bool hasTextureBlock = false;
    std::vector<char> paletteBlock;
    bool hasPaletteBlock = false;
    bool binarySpeedPaint = false;
    int writerVersion = 0;
    std::string writerVersionText;
};

// Parses a whole document. False, with the reason in problem, for a file that is
// damaged before its blocks or that the user declined; damaged or unknown blocks
// are skipped, and they and a file cut short among its blocks are noted in
// load.repaired.
bool parse(const char* bytes, uint64_t size, const Questions& ask, DocumentLoad& load, std::string& problem);

// Charges to the budget what reading these framed blocks will allocate, as the
// parser does before it reads them.
void chargeBlocks(const char* bytes, uint64_t size, LoadBudget& budget);

// The open document gathered for writing. The records are the document's own,
// lent for the write; what lives outside the format (the display modes, the
// textures, the palette, the script log) comes as the bytes of its block.
struct DocumentSave {
    // The legacy grid's one cell, which readers put at the canvas origin.
    Favel::HData origin{};
    const DocData* settings = nullptr;
    std::vector<ModeState> modes;
    // The canvas image is written while the canvas background shows it.
    bool canvasImage = false;
    const ExportSettings* exportSettings = nullptr;
    std::vector<Cel*> cels;
    Layer* root = nullptr;
    std::vector<Layer*> layers;
    std::vector<const KeyFrame*> frames;
    BinaryData textureBlock;
    // What reading the blocks the parser does not charge will need: the texture
    // store's, which its own reader charges.
    LoadBudget charge;
    BinaryData paletteBlock;
    std::string speedPaint;
    int writerVersion = 0;
    std::string writerVersionText;
};

// Writes the document, appended to out, its cell cels' records deflated when
// compressed is set (made on the worker pool where they are not cached). With a
// file, out goes to it a piece at a time and is emptied. Refused, with the reason,
// when a record cannot be written, when a piece cannot be written to the file, and
// when reading the file back would be refused for its size or the memory it needs:
// then nothing more is written, and the file must not be committed.
Util::Result write(DocumentSave& save, bool compressed, Util::ByteWriter& out, Util::FileReplacement* file = nullptr);

} // namespace DocumentFile
