// Parsing a document file into a DocumentLoad: the header, the legacy grid and
// outlines, the settings record, the display modes' states and the tagged blocks.
// Nothing here touches the open document. Every count, length and rectangle is
// checked against the bytes that remain, the grid and the tables' limits before
// anything is allocated for it.
#include "files/DocumentFile.h"

#include "document/CelBounds.h"
#include "document/GridLimits.h"
#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilCompression.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilVersion.h"
#include "foundation/WorkerPool.h"
#include "io/ImageCodec.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

namespace DocumentFile {
namespace {

constexpr int kGridRecordBytes = Favel::kHDataBytes;
constexpr int kSlots = 30;
// Offsets within the settings record that the glow repair takes from.
constexpr int kGridOffAt = 65;
constexpr int kExportBordersAt = 66;
// A tag is logged at most this long.
constexpr int kLoggedTagChars = 64;

int32_t readInt32LE(Util::ByteReader& in)
{
    const auto* at = reinterpret_cast<const unsigned char*>(in.consume(4));
    if (!at)
        return 0;
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

int32_t int32At(const std::vector<unsigned char>& bytes, int offset)
{
    Util::ByteReader in(bytes.data() + offset, 4);
    return readInt32LE(in);
}

// "Layer 12" with prefix "Layer " gives 12; anything but plain decimal digits gives -1.
int blockNumber(const std::string& tag, size_t prefixLength)
{
    size_t at = prefixLength;
    while (at < tag.size() && tag[at] == ' ')
        ++at;
    if (at == tag.size() || tag.size() - at > 6)
        return -1;
    int number = 0;
    for (; at < tag.size(); ++at) {
        if (tag[at] < '0' || tag[at] > '9')
            return -1;
        number = number * 10 + (tag[at] - '0');
    }
    return number;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A version-0 file carries no settings record: these are the settings it was drawn with.
DocData versionZeroSettings()
{
    const std::vector<unsigned char> zero(DocData::kBlockBytes, 0);
    DocData settings;
    settings.readBlock(zero.data());
    settings.setCanvasRect(0, 0, 48, 48);
    settings.gridColor = 0xFF2B2B2Bu;
    settings.glowAmount = 0.1f;
    settings.glowRadius = 6.0f;
    settings.canvasColor = 0xFF000000u;
    settings.outlineWidth = 0.05f;
    settings.fps = 8.0f;
    settings.pixelsPerCell = 16;
    settings.pixelScale = 1;
    return settings;
}

struct Parser {
    Parser(Util::ByteReader bytes, const Questions& questions, DocumentLoad& into, std::string& why)
        : in(bytes), ask(questions), load(into), problem(why)
    {
    }

    Util::ByteReader in;
    const Questions& ask;
    DocumentLoad& load;
    std::string& problem;
    Loggin& log = Loggin::instance();
    int gridWidth = 0;
    int64_t gridRecordCount = 0;
    std::vector<Favel::HData> gridRecords;
    bool endsWithVersionBlock = false;

    bool damaged(const std::string& why)
    {
        problem = why;
        log(LOG_WARN, "Refusing the file: %s\n", why.c_str());
        return false;
    }
    // A block that cannot be used is left out; the user hears of it at the end.
    void skipBlock(const char* why, const std::string& tag)
    {
        log(LOG_ERROR, "%s (block %.*s)\n", why, kLoggedTagChars, tag.c_str());
        load.repaired = true;
    }

    bool run()
    {
        return header() && grid() && settings() && placeGrid() && outlines() && modes() && fitsBudget() && blocks();
    }

    bool header()
    {
        const uint64_t size = in.size();
        if (size >= uint64_t(kMagicBytes) && std::memcmp(in.data(), kMagic, kMagicBytes) == 0) {
            in.skip(kMagicBytes);
            load.hasMagic = true;
            load.version = uint8_t(Util::readByte(in));
            if (in.failed())
                return damaged("it ends after its first bytes");
        } else {
            log(LOG_ECHO, "THIS IS AN OLD FAVELS FILE!  Using legacy mode!\n");
        }
        if (load.version > kNewestKnownVersion) {
            log(LOG_WARN, "This Favels version is too new.  Need an update to read it\n");
            if (!ask.readNewerVersion || !ask.readNewerVersion())
                return false;
            load.version = kNewestKnownVersion;
            load.untitled = true;
        }
        return true;
    }

    bool grid()
    {
        const int32_t width = readInt32LE(in), height = readInt32LE(in);
        // Without the magic, the grid's size is all that tells an old document from other files.
        load.notADocument = !load.hasMagic;
        if (in.failed())
            return damaged("it ends before its cell grid");
        if (width < 0 || height < 0 || width > kMaxLegacySide || height > kMaxLegacySide) {
            log(LOG_WARN, "This is an invalid favel file!\n");
            return damaged(Util::swf("its cell grid of %i x %i cells is impossible", width, height));
        }
        load.notADocument = false;
        const int64_t records = int64_t(width) * height;
        gridWidth = width;
        gridRecordCount = records;
        // A short file leaves the rest of the grid empty.
        const int64_t present = std::min<int64_t>(records, int64_t(in.remaining() / kGridRecordBytes));
        gridRecords.resize(size_t(present));
        in.readBytes(gridRecords.data(), uint64_t(present) * kGridRecordBytes);
        log(LOG_ECHO, "%i bytes left now (of %i).  Red %i of %i favels\n", int(in.remaining()), int(in.size()),
            int(present), int(records));
        if (present < records)
            in.skip(in.remaining());
        if (!load.hasMagic && !in.atEnd())
            load.version = uint8_t(Util::readByte(in));
        log(LOG_INFO, "This is a version %i file\n", load.version);
        if (load.version > kNewestKnownVersion)
            return damaged(Util::swf("its version %i is unknown", load.version));
        return true;
    }

    bool settings()
    {
        if (load.version == 0) {
            load.settings = versionZeroSettings();
            load.rawSettings.assign(DocData::kBlockBytes, 0);
            load.settings.writeBlock(load.rawSettings.data());
            return true;
        }
        const char* block = in.consume(DocData::kBlockBytes);
        if (!block)
            return damaged("it ends inside its document settings");
        load.rawSettings.assign(block, block + DocData::kBlockBytes);
        const int64_t width = int64_t(int32At(load.rawSettings, 4)) - int32At(load.rawSettings, 0);
        const int64_t height = int64_t(int32At(load.rawSettings, 12)) - int32At(load.rawSettings, 8);
        log(LOG_INFO, "read doc data (%i): size:  %lli x %lli\n", DocData::kBlockBytes, (long long)width,
            (long long)height);
        load.settings.readBlock(load.rawSettings.data());
        load.settings.glowPatternWidth = int32At(load.rawSettings, kGlowWidthAt);
        load.settings.glowPatternHeight = int32At(load.rawSettings, kGlowHeightAt);
        if (width > GridLimits::width || height > GridLimits::height) {
            const int w = int(std::min<int64_t>(width, INT32_MAX)), h = int(std::min<int64_t>(height, INT32_MAX));
            if (!ask.openCroppedCanvas || !ask.openCroppedCanvas(w, h))
                return false;
            load.untitled = true;
        }
        return true;
    }

    // The legacy grid's records go to the first cel: old files on a 256-wide grid,
    // later ones row by row from the canvas origin. Cells outside the grid are dropped.
    bool placeGrid()
    {
        const bool oldLayout = load.version <= 2;
        if (oldLayout && gridRecordCount > kMaxOldGridRecords)
            return damaged(Util::swf("its cell grid of %lli cells is larger than old files held",
                                     (long long)gridRecordCount));
        const int64_t width = oldLayout ? kOldGridSide : std::max(gridWidth, 1);
        const int64_t x0 = oldLayout ? 0 : load.settings.x0, y0 = oldLayout ? 0 : load.settings.y0;
        for (size_t i = 0; i < gridRecords.size(); ++i) {
            const int64_t x = x0 + int64_t(i) % width, y = y0 + int64_t(i) / width;
            if (GridLimits::contains(x, y))
                load.grid.push_back(GridCell{int(x), int(y), gridRecords[i]});
        }
        gridRecords = {};
        return true;
    }

    // Outlines of versions 2 to 11, one record per outlined edge; later files keep them in the cels.
    bool outlines()
    {
        if (in.remaining() < 4)
            return true;
        const int32_t count = readInt32LE(in);
        if (load.version < 2 || load.version > 11)
            return true;
        const int fields = load.version <= 4 ? 1 : load.version <= 8 ? 2 : 3;
        const uint64_t recordBytes = uint64_t(fields) * 4 + 5;
        if (count < 0 || !in.canReadItems(uint64_t(count), recordBytes))
            return damaged(Util::swf("it announces %i outlines that are not there", count));
        for (int32_t i = 0; i < count; ++i) {
            int64_t column = 0, row = 0;
            int slot = 0;
            if (fields == 1) {
                const int64_t edge = readInt32LE(in);
                const int64_t cell = edge / 6;
                column = cell % GridLimits::width;
                row = cell / GridLimits::width;
                slot = int(edge % 6);
                if (edge < 0)
                    row = -1;
            } else if (fields == 2) {
                const int64_t cell = readInt32LE(in);
                column = cell % 512;
                row = cell / 512;
                slot = readInt32LE(in);
                if (cell < 0)
                    row = -1;
            } else {
                column = readInt32LE(in);
                row = readInt32LE(in);
                slot = readInt32LE(in);
            }
            // An edge number outside the cell's slots becomes its first edge.
            if (slot < 0 || slot >= kSlots)
                slot = 0;
            const uint32_t color = uint32_t(readInt32LE(in));
            const auto width = static_cast<unsigned char>(Util::readByte(in));
            if (GridLimits::contains(column, row))
                load.legacyOutlines.byIndex(int((row * GridLimits::width + column) * kSlots + slot)) =
                    Outline(color, width, 0, 0);
        }
        load.legacyOutlines.updateOrderedList(true);
        return true;
    }

    bool modes()
    {
        if (load.version < 4)
            return true;
        const int32_t count = readInt32LE(in);
        log(LOG_INFO, "This file was saved with %i sets of drawer data\n", count);
        // Each entry holds at least its name length, current byte and a 5-byte state.
        if (in.failed() || count < 0 || !in.canReadItems(uint64_t(count), 10))
            return damaged(Util::swf("it announces %i display modes that are not there", count));
        for (int32_t i = 0; i < count; ++i) {
            ModeState mode;
            const int32_t nameLength = readInt32LE(in);
            if (nameLength < 0 || nameLength > kMaxModeNameBytes || !in.canRead(uint64_t(nameLength) + 5))
                return damaged(Util::swf("a display mode's name of %i bytes is impossible", nameLength));
            const char* name = in.consume(uint64_t(nameLength));
            mode.name.assign(name, size_t(nameLength));
            mode.current = Util::readByte(in) != 0;
            Util::ByteReader peek(in.data() + in.offset(), in.remaining());
            const int32_t stateLength = readInt32LE(peek);
            log(LOG_INFO, "this one is called %s, its size is %i.  Current? %s\n", mode.name.c_str(), stateLength,
                mode.current ? "yes" : "no");
            if (stateLength < 5 || uint64_t(stateLength) > in.remaining()) {
                log(LOG_WARN, "Found a problem with the file.  %i bytes requested, but %i are left\n", stateLength,
                    int(in.remaining()));
                return damaged(Util::swf("the state of display mode %s is damaged", mode.name.c_str()));
            }
            const char* state = in.consume(uint64_t(stateLength));
            mode.state.assign(state, state + stateLength);
            load.modes.push_back(std::move(mode));
        }
        return true;
    }

    // What reading the blocks will allocate, added up from their framing and
    // records before any of them is read (kept in the load, which the texture
    // store's reader adds to); a file that needs more than a load may have is
    // refused whole.
    bool fitsBudget()
    {
        LoadBudget& budget = load.charge;
        budget.keep(in.size());
        if (load.version >= 5)
            chargeBlocks(in, budget);
        if (budget.fits())
            return true;
        load.overBudget = true;
        return damaged(budget.refusal("a document"));
    }

    // One block's framing: its tag, ended by a zero byte, then its length and bytes.
    struct Block {
        enum Framing { End, Framed, TagWithoutEnd, BadLength } framing = End;
        std::string tag;
        int32_t length = 0;
    };

    // Reads a block's tag and length; a framed block's bytes are next in the reader.
    static Block nextBlock(Util::ByteReader& reader)
    {
        Block block;
        if (reader.atEnd())
            return block;
        const char* start = reader.data() + reader.offset();
        const char* end = static_cast<const char*>(std::memchr(start, 0, size_t(reader.remaining())));
        if (!end) {
            block.framing = Block::TagWithoutEnd;
            return block;
        }
        block.tag.assign(start, size_t(end - start));
        reader.skip(block.tag.size() + 1);
        block.length = readInt32LE(reader);
        const bool fits = !reader.failed() && block.length >= 0 && uint64_t(block.length) <= reader.remaining();
        block.framing = fits ? Block::Framed : Block::BadLength;
        return block;
    }

    // The cel records are charged side by side, as the reader reads them: a look at
    // a compressed record's cells inflates it.
    static void chargeBlocks(Util::ByteReader walk, LoadBudget& budget)
    {
        struct CelBlock {
            const unsigned char* bytes;
            uint32_t length;
            bool compressed;
        };
        std::vector<CelBlock> cels;
        for (Block b = nextBlock(walk); b.framing == Block::Framed; b = nextBlock(walk)) {
            const uint32_t length = uint32_t(b.length);
            const auto* bytes = reinterpret_cast<const unsigned char*>(walk.consume(length));
            // Every block is read into an allocation of its own size, which the load may keep.
            budget.keep(length);
            if (startsWith(b.tag, "Layer")) {
                const CelBlock cel{bytes, length, startsWith(b.tag, "LayerCompressed")};
                const BinaryData head = cel.compressed ? Util::unzipHead(bytes, length, 2) : BinaryData();
                // An image's decoder is not shared: its record is charged on this thread.
                if (cel.compressed ? isImageRecord(head.data, head.size) : isImageRecord(bytes, length))
                    Cel::chargeRecord(bytes, length, cel.compressed, budget);
                else
                    cels.push_back(cel);
            } else if (b.tag == "CanvasImageCompressed") {
                // Decoded once; the document keeps a copy of the pixels beside the load's.
                ImageCodec::chargeDecode(bytes, length, budget, 2);
            }
        }
        std::vector<LoadBudget> charges(cels.size());
        Util::forEachInParallel(cels.size(), [&](size_t i) {
            Cel::chargeRecord(cels[i].bytes, cels[i].length, cels[i].compressed, charges[i]);
        });
        budget.addSideBySide(charges, Util::parallelWays());
    }

    bool blocks()
    {
        if (load.version < 5)
            return true;
        load.cels.resize(1);
        load.layers.resize(1);
        for (;;) {
            const Block b = nextBlock(in);
            if (b.framing == Block::End)
                break;
            if (b.framing == Block::TagWithoutEnd) {
                skipBlock("The file ends inside a block's tag", "");
                break;
            }
            const std::string& tag = b.tag;
            const int32_t length = b.length;
            log(LOG_INFO, "Handling block %.*s from savefile [%i bytes].  %i bytes left\n", kLoggedTagChars,
                tag.c_str(), length, int(in.remaining()));
            if (b.framing == Block::BadLength) {
                log(LOG_WARN,
                    "Got an invalid data block size in the file.  %i bytes requested, %i bytes left.  Stopping reading\n",
                    length, int(in.remaining()));
                load.repaired = true;
                break;
            }
            // A block of its own size: a record reader that strays past its block
            // reads outside this allocation, where the sanitizers see it.
            std::unique_ptr<unsigned char[]> block(new unsigned char[size_t(length)]);
            in.readBytes(block.get(), uint64_t(length));
            if (startsWith(tag, "Layer"))
                queueCel(tag, std::move(block), uint32_t(length));
            else
                dispatch(tag, block.get(), uint32_t(length));
            endsWithVersionBlock = tag == "VersionData";
        }
        readCels();
        // The writer ends with the version block; a file without it was cut short.
        if (load.version >= kFirstVersionEndingWithVersionBlock && !endsWithVersionBlock) {
            log(LOG_ERROR, "The file does not end with its version block\n");
            load.repaired = true;
        }
        return true;
    }

    void dispatch(const std::string& tag, const unsigned char* bytes, uint32_t length)
    {
        if (tag == "GlowBufferRaw")
            glowBlock(bytes, length);
        else if (tag == "SpeedPaintDataString")
            ;
        else if (tag == "BinarySpeedPaintData") {
            log(LOG_INFO, "Reading %i bytes of binary speedpaint data\n", int(length));
            load.binarySpeedPaint = true;
        } else if (tag == "CanvasImageCompressed")
            canvasImageBlock(bytes, length);
        else if (tag == "FavtureData") {
            log(LOG_INFO, "Handling Favture data\n");
            load.textureBlock.assign(bytes, bytes + length);
            load.hasTextureBlock = true;
        } else if (tag == "Palette") {
            log(LOG_INFO, "Handling Palette data\n");
            load.paletteBlock.assign(bytes, bytes + length);
            load.hasPaletteBlock = true;
        } else if (tag == "ExportSettings") {
            log(LOG_INFO, "Handling Export Settings data\n");
            load.hasExportSettings = load.exportSettings.fromData(bytes, length);
        } else if (tag == "RootLayer")
            rootBlock(bytes, length);
        else if (startsWith(tag, "Track"))
            layerBlock(tag, blockNumber(tag, 5), bytes, length);
        else if (startsWith(tag, "Frame"))
            frameBlock(tag, blockNumber(tag, 5), bytes, length);
        else if (tag == "VersionData")
            versionBlock(bytes, length);
        else
            skipBlock("Not sure how to handle this block", tag);
    }

    bool glowSizeMatches(int32_t width, int32_t height, uint32_t length) const
    {
        return width > 0 && height > 0 && width <= kMaxGlowSide && height <= kMaxGlowSide &&
               int64_t(width) * height * 4 == int64_t(length);
    }

    void glowBlock(const unsigned char* bytes, uint32_t length)
    {
        DocData& doc = load.settings;
        log(LOG_INFO, "Handling glow buffer size %i x %i\n", doc.glowPatternWidth, doc.glowPatternHeight);
        if (!glowSizeMatches(doc.glowPatternWidth, doc.glowPatternHeight, length)) {
            log(LOG_WARN, "Glow size doesn't match.  Might be the FVDV6 Windows bug.  This file is version %i\n",
                load.version);
            // Some writers put the fields from byte 27 on four bytes too early.
            std::vector<unsigned char> moved = load.rawSettings;
            std::memmove(moved.data() + 31, load.rawSettings.data() + 27, 70);
            const int32_t width = int32At(moved, kGlowWidthAt), height = int32At(moved, kGlowHeightAt);
            log(LOG_INFO, "new size:  %i x %i\n", width, height);
            if (!glowSizeMatches(width, height, length)) {
                skipBlock("The glow pattern does not fit its size", "GlowBufferRaw");
                return;
            }
            log(LOG_INFO, "Fixed it!\n");
            doc.glowPatternWidth = width;
            doc.glowPatternHeight = height;
            doc.gridDisabled = moved[kGridOffAt];
            doc.exportBorders = moved[kExportBordersAt];
        }
        load.glowPattern.assign(bytes, bytes + length);
        doc.hasCustomGlow = 1;
    }

    // The canvas image is kept as PNG; nothing else is decoded from this block.
    void canvasImageBlock(const unsigned char* bytes, uint32_t length)
    {
        log(LOG_INFO, "Handling canvas image buffer (%i bytes)\n", int(length));
        load.canvasBlockSeen = true;
        if (ImageCodec::sniffType(bytes, length) != ImageFileType::PNG) {
            skipBlock("The canvas image is not a PNG image", "CanvasImageCompressed");
            return;
        }
        ImageData image = Util::uncompressImage(bytes, length);
        if (!image.hasPixels()) {
            skipBlock("The canvas image could not be decoded", "CanvasImageCompressed");
            return;
        }
        if (load.version == 6)
            std::swap(image.pixels[0], image.pixels[2]);
        load.canvasImage = image;
        load.canvasImageCompressed.assign(bytes, bytes + length);
    }

    // A cel block, read with the others once every block is in: their records are
    // inflated and read on the worker pool, then placed in the order of the file.
    struct PendingCel {
        std::string tag;
        bool compressed = false;
        BinaryData bytes;
        std::unique_ptr<Cel> cel;
        Cel::Record record;
        bool read = false;
        // An image cel's record is read on this thread: its image decoder is not shared.
        BinaryData imageRecord;
        std::exception_ptr failure;
    };
    std::vector<PendingCel> pendingCels;

    void queueCel(const std::string& tag, std::unique_ptr<unsigned char[]> bytes, uint32_t length)
    {
        const bool compressed = startsWith(tag, "LayerCompressed");
        const int number = blockNumber(tag, compressed ? 15 : 5);
        log(LOG_INFO, "Reading %i bytes of %s data for cel %i\n", int(length),
            compressed ? "compressed" : "uncompressed", number);
        if (number < 0 || number >= GridLimits::kMaxCels) {
            skipBlock("Invalid cel number!  Skipping...", tag);
            return;
        }
        PendingCel pending;
        pending.tag = tag;
        pending.compressed = compressed;
        // The compressed block becomes the cel's cache, so only it needs a hash.
        pending.bytes = BinaryData(bytes.release(), int(length), !compressed);
        // The record names the cel's id: drawing a unique one would search the open
        // document's cels for every cel read.
        pending.cel = std::make_unique<Cel>(Cel::FavelCel, 0u);
        pending.cel->mProperties.name = "From Save";
        pending.record = pending.cel->startRecord();
        // Its box is of the cells on this document's canvas, not the open one's.
        pending.record.canvas = celbounds::canvasOf(load.settings);
        pendingCels.push_back(std::move(pending));
    }

    static bool isImageRecord(const unsigned char* record, int64_t size)
    {
        return size >= 2 && record[0] >= 7 && record[1] == Cel::ImageCel;
    }

    // Touches only the pending cel's own record.
    static void readOnWorker(PendingCel& p)
    {
        try {
            const BinaryData record = p.compressed ? Cel::inflateRecord(p.bytes) : p.bytes;
            if (isImageRecord(record.data, record.size))
                p.imageRecord = record;
            else
                p.read = record.valid && Cel::readRecord(record.data, unsigned(record.size), p.record);
        } catch (...) {
            p.failure = std::current_exception();
        }
    }

    void readCels()
    {
        Util::forEachInParallel(pendingCels.size(), [this](size_t i) { readOnWorker(pendingCels[i]); });
        for (PendingCel& p : pendingCels)
            placeCel(p);
        pendingCels.clear();
    }

    void placeCel(PendingCel& p)
    {
        if (p.failure) {
            // Out of memory reading a plain record refuses the file, as anywhere in the load.
            if (!p.compressed)
                std::rethrow_exception(p.failure);
            log(LOG_WARN, "Caught an exception when loading cel from compressed data\n");
        } else if (p.imageRecord.valid) {
            p.read = Cel::readRecord(p.imageRecord.data, unsigned(p.imageRecord.size), p.record);
        }
        if (!p.read) {
            if (p.compressed)
                Util::debuggerBreak("Decompressing cel failed!");
            skipBlock("The cel's record is damaged", p.tag);
            return;
        }
        Cel& cel = *p.cel;
        cel.install(p.record);
        if (p.compressed)
            cel.mCompressedCache = p.bytes;
        const int number = blockNumber(p.tag, p.compressed ? 15 : 5);
        const size_t slot = std::min(size_t(number), load.cels.size());
        cel.mIndex = int32_t(slot);
        if (cel.mProperties.layer == -1)
            cel.mProperties.layer = int16_t(slot);
        if (slot == load.cels.size())
            load.cels.push_back(std::move(p.cel));
        else
            load.cels[slot] = std::move(p.cel);
    }

    void rootBlock(const unsigned char* bytes, uint32_t length)
    {
        log(LOG_INFO, "Reading root layer\n");
        auto root = std::make_unique<Layer>(Layer::LayerRoot);
        if (!root->fromData(reinterpret_cast<const char*>(bytes), length) || root->mType != Layer::LayerRoot) {
            skipBlock("The root layer's record is damaged", "RootLayer");
            return;
        }
        root->mNumber = -1;
        load.root = std::move(root);
    }

    void layerBlock(const std::string& tag, int number, const unsigned char* bytes, uint32_t length)
    {
        log(LOG_INFO, "Reading data for layer %i\n", number);
        if (number < 0 || number >= GridLimits::kMaxLayers) {
            skipBlock("Invalid layer number!  Skipping...", tag);
            return;
        }
        const size_t slot = std::min(size_t(number), load.layers.size());
        auto layer = std::make_unique<Layer>(Layer::LayerPlain);
        layer->mStatic.name = "From Save";
        if (!layer->fromData(reinterpret_cast<const char*>(bytes), length) || layer->mType == Layer::LayerRoot) {
            skipBlock("The layer's record is damaged", tag);
            return;
        }
        if (layer->mNumber != int(slot)) {
            Util::debuggerBreak("Recreating layers--wrong number!");
            layer->mNumber = int(slot);
        }
        if (slot == load.layers.size())
            load.layers.push_back(std::move(layer));
        else
            load.layers[slot] = std::move(layer);
    }

    void frameBlock(const std::string& tag, int number, const unsigned char* bytes, uint32_t length)
    {
        log(LOG_INFO, "Reading data for frame %i\n", number);
        if (number < 0 || number >= GridLimits::kMaxFrames) {
            skipBlock("Invalid frame number!  Skipping...", tag);
            return;
        }
        KeyFrame frame;
        if (!frame.fromData(bytes, length)) {
            skipBlock("The frame's record is damaged", tag);
            return;
        }
        frame.number = number;
        load.frames[number] = frame;
        load.frameCount = std::max(load.frameCount, number + 1);
    }

    void versionBlock(const unsigned char* bytes, uint32_t length)
    {
        if (length < 6) {
            skipBlock("The version block is too short", "VersionData");
            return;
        }
        Util::ByteReader in(bytes + 1, 4);
        load.writerVersion = readInt32LE(in);
        const char* text = reinterpret_cast<const char*>(bytes + 5);
        load.writerVersionText.assign(text, strnlen(text, length - 6));
        if (load.writerVersion > Util::getVersionCombined()) {
            load.newerVersion = true;
            load.untitled = true;
        }
    }
};

} // namespace

bool parse(const char* bytes, uint64_t size, const Questions& ask, DocumentLoad& load, std::string& problem)
{
    ScopedBlock profile("parseDocument");
    problem.clear();
    return Parser(Util::ByteReader(bytes, size), ask, load, problem).run();
}

void chargeBlocks(const char* bytes, uint64_t size, LoadBudget& budget)
{
    Parser::chargeBlocks(Util::ByteReader(bytes, size), budget);
}

} // namespace DocumentFile
