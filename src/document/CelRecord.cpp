// The cel record (version 10) and its compressed form. The cell rectangle is a
// straight copy of 12-byte blocks in both directions. Reading is outside input: a
// record is read whole into a staging value, every size and count checked before
// anything is allocated for it, and the cel changes only when all was accepted.
#include "document/Cel.h"

#include "document/CelBounds.h"
#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/GridLimits.h"
#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilCompression.h"
#include "io/ImageCodec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace {

using celbounds::Span;

// The versions from which fields are present.
constexpr int kUIDFrom = 2;
constexpr int kLegacyFlag2From = 3;
constexpr int kLayerFrom = 4;
constexpr int kFirstFrameFrom = 5;
constexpr int kLegacyFlag3From = 6;
constexpr int kTypeFrom = 7;
constexpr int kOutlinesFrom = 8;
constexpr int kLegacyFlag4From = 8;
constexpr int kImageOffsetFrom = 9;
constexpr int kLegacyValuesFrom = 9;
constexpr int kInstanceTargetFrom = 10;

// No record's rectangle is larger than the largest grid.
constexpr int64_t kMaxSide = GridLimits::kMaxSide;
// The most one cell's outline record takes: 10 bytes and 30 entries of 17.
constexpr int64_t kMaxOutlineRecord = 520;
// Room for the fixed fields, and what a compressed record may inflate to beyond
// its cells, outlines and image.
constexpr int64_t kFixedBytes = 2160;
constexpr int64_t kInflateSlack = int64_t(1) << 20;
// What of a compressed record is inflated to judge its needs: its head and the
// header of an image cel's image.
constexpr int kJudgedHeadBytes = 64 << 10;
// A cell record's cells begin after its version, type and rectangle.
constexpr int kCellsFrom = 18;

bool refuse(const char* format, long long a, long long b = 0)
{
    Loggin::instance()(LOG_ERROR, format, a, b);
    return false;
}

bool readFlag(Util::ByteReader& in)
{
    return Util::readByte(in) != 0;
}

bool readImage(Util::ByteReader& in, int version, ImageData& image)
{
    const uint32_t length = Util::readUInt32(in);
    Loggin::instance()(LOG_ECHO, "Reading %i bytes of compressed image data\n", int(length));
    if (in.ok() && length > in.remaining())
        return refuse("Cel image of %lli bytes, but only %lli remain\n", length, (long long)in.remaining());
    if (int64_t(length) > ImageCodec::kMaxEncodedBytes)
        return refuse("Cel image of %lli bytes is larger than %lli\n", length, ImageCodec::kMaxEncodedBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.consume(length));
    const std::string name = Util::readString(in);
    const int64_t fileTime = Util::readInt64(in);
    int offsetX = image.offsetX, offsetY = image.offsetY;
    if (version >= kImageOffsetFrom) {
        offsetX = Util::readInt16(in);
        offsetY = Util::readInt16(in);
    }
    if (in.failed())
        return false;
    image = length == 0 ? ImageData() : Util::uncompressImage(bytes, length);
    if (length != 0 && !image.hasPixels())
        return refuse("Cel image of %lli bytes could not be decoded\n", length);
    image.name = name;
    image.fileTime = fileTime;
    image.offsetX = offsetX;
    image.offsetY = offsetY;
    return true;
}

// Copies the cells of the record's rectangle that lie inside the grid, in one
// pass that counts the painted cells and finds the box of those on the canvas.
void copyCells(const char* bytes, int64_t x0, int64_t y0, int64_t w, int64_t h, Cel::Record& content)
{
    FavelGrid& grid = *content.grid;
    const Span canvasColumns = celbounds::columnsOf(content.canvas), canvasRows = celbounds::rowsOf(content.canvas);
    const int64_t firstX = std::max<int64_t>(x0, 0), endX = std::min<int64_t>(x0 + w, grid.width());
    const int64_t firstY = std::max<int64_t>(y0, 0), endY = std::min<int64_t>(y0 + h, grid.height());
    // The rectangle cut where the canvas begins and ends; only the middle piece is on the canvas.
    const auto cuts = [](int64_t first, int64_t end, Span canvas) {
        return std::array<int, 4>{int(first), int(std::clamp<int64_t>(canvas.first, first, std::max(first, end))),
                                  int(std::clamp<int64_t>(canvas.end, first, std::max(first, end))), int(end)};
    };
    const std::array<int, 4> xs = cuts(firstX, endX, canvasColumns), ys = cuts(firstY, endY, canvasRows);
    const size_t rowBytes = size_t(w) * Favel::kHDataBytes;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column] >= xs[column + 1] || ys[row] >= ys[row + 1])
                continue;
            const char* at = bytes + size_t(ys[row] - y0) * rowBytes + size_t(xs[column] - x0) * Favel::kHDataBytes;
            const FavelGrid::Painted painted =
                grid.setRect(xs[column], xs[column + 1], ys[row], ys[row + 1], at, rowBytes);
            content.paintedCells += painted.count;
            if (row == 1 && column == 1 && painted.count > 0) {
                celbounds::widen(content.boundsMin, content.boundsMax, painted.min);
                celbounds::widen(content.boundsMin, content.boundsMax, painted.max);
            }
        }
    }
}

// Reads the outlined cells into the record's map and widens its box by them.
bool readOutlines(Util::ByteReader& in, Cel::Record& content)
{
    OutlineMap& outlines = content.outlines;
    const uint32_t count = Util::readUInt32(in);
    if (in.failed())
        return false;
    if (int64_t(count) > GridLimits::cellCount() || !in.canReadItems(count, OutlineData::kMinRecordBytes))
        return refuse("Cel announces %lli outlined cells; the record or the grid holds fewer\n", count);
    // Each record is read straight into its cell's entry, found by the key at its
    // head; a cell outside the grid is read into a value that is dropped, and the
    // later of two records of a cell wins. A record that fails refuses the whole cel.
    OutlineData dropped;
    for (uint32_t i = 0; i < count; ++i) {
        QMath::IVec2 key;
        const bool kept = OutlineData::peekKey(in, key) && GridLimits::contains(key.x, key.y);
        if (kept)
            celbounds::widen(content.boundsMin, content.boundsMax, key);
        // Written in key order, so each goes at the end.
        OutlineData& into = kept ? outlines.cells.try_emplace(outlines.cells.end(), key)->second : dropped;
        if (!into.fromData(in))
            return false;
    }
    // Records from before lines had orders give them all 0: they are numbered in
    // map order, the order they are drawn in, so that later edits keep it.
    outlines.updateOrderedList(false);
    const bool unordered = std::all_of(outlines.ordered.begin(), outlines.ordered.end(),
                                       [](const OutlineMap::Ordered& o) { return o.outline.order == 0; });
    if (unordered)
        outlines.updateOrderedList(true);
    return true;
}

bool readFavels(Util::ByteReader& in, Cel::Record& content)
{
    const int64_t x0 = int32_t(Util::readUInt32(in)), y0 = int32_t(Util::readUInt32(in));
    const int64_t w = int32_t(Util::readUInt32(in)), h = int32_t(Util::readUInt32(in));
    if (in.failed())
        return false;
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide)
        return refuse("Cel rectangle of %lli x %lli cells refused\n", w, h);
    if (x0 < -kMaxSide || x0 > kMaxSide || y0 < -kMaxSide || y0 > kMaxSide)
        return refuse("Cel rectangle at %lli, %lli refused\n", x0, y0);
    const int64_t needed = w * h * Favel::kHDataBytes;
    if (uint64_t(needed) > in.remaining()) {
        Loggin::instance()(LOG_ERROR,
                           "Not enough data available for reading the cel.  Need at least %lli more, but %llu are "
                           "available\n",
                           (long long)needed, (unsigned long long)in.remaining());
        return false;
    }
    const char* cells = in.consume(uint64_t(needed));
    content.grid = Cel::newGrid(false);
    if (!content.grid)
        return refuse("Out of memory for a cel of %lli x %lli cells\n", GridLimits::width, GridLimits::height);
    copyCells(cells, x0, y0, w, h, content);
    std::printf("This cel had %i filled favels\n", int(content.paintedCells));
    return content.version < kOutlinesFrom || readOutlines(in, content);
}

bool readTrailer(Util::ByteReader& in, Cel::Record& content)
{
    const int v = content.version;
    Cel::Properties& p = content.properties;
    p.legacyFlag = readFlag(in);
    content.index = int32_t(Util::readUInt32(in));
    p.name = Util::readString(in);
    p.opacity = Util::readFloat32(in);
    p.glowStrength = Util::readFloat32(in);
    if (v >= kUIDFrom)
        content.uid = Util::readUInt32(in);
    if (v >= kLegacyFlag2From)
        p.legacyFlag2 = readFlag(in);
    if (v >= kLayerFrom)
        p.layer = int16_t(Util::readUInt32(in) - 1);
    if (v >= kFirstFrameFrom)
        p.firstFrame = int16_t(Util::readUInt32(in));
    if (v >= kLegacyFlag3From)
        p.legacyFlag3 = readFlag(in);
    if (v >= kLegacyFlag4From) {
        p.legacyFlag4 = readFlag(in) ? 1 : 0;
        Util::readByte(in); // a second copy of legacyFlag3
    }
    if (v >= kLegacyValuesFrom) {
        for (float& value : p.legacyValues)
            value = Util::readFloat32(in);
        p.legacyByte = uint8_t(Util::readByte(in));
    }
    if (v >= kInstanceTargetFrom)
        p.instanceTarget = Util::readUInt32(in);
    if (in.failed()) {
        Loggin::instance()(LOG_ERROR, "Cel record ends inside its properties\n");
        return false;
    }
    if (content.index < -1 || content.index >= GridLimits::kMaxCels)
        return refuse("Cel index %lli refused\n", content.index);
    if (p.layer < -1 || p.layer >= GridLimits::kMaxLayers)
        return refuse("Cel layer %lli refused\n", p.layer);
    if (p.firstFrame < 0 || p.firstFrame >= GridLimits::kMaxFrames)
        return refuse("Cel first frame %lli refused\n", p.firstFrame);
    return true;
}

bool readFields(Util::ByteReader& in, Cel::Record& content)
{
    content.version = static_cast<signed char>(Util::readByte(in));
    if (in.failed())
        return false;
    if (content.version < 1 || content.version > Cel::kRecordVersion)
        return refuse("Cel record version %lli is not one this program reads (up to %lli)\n", content.version,
                      Cel::kRecordVersion);
    const int type = content.version >= kTypeFrom ? int(static_cast<signed char>(Util::readByte(in))) : 0;
    if (in.failed())
        return false;
    content.type = Cel::CelType(type);
    bool ok = true;
    if (type == Cel::ImageCel)
        ok = readImage(in, content.version, content.image);
    else if (type == Cel::FavelCel)
        ok = readFavels(in, content);
    else if (type != Cel::InstanceCel)
        ok = refuse("Invalid type %lli found in cel version %lli\n", type, content.version);
    return ok && readTrailer(in, content);
}

} // namespace

void Cel::writeImage(Util::ByteWriter& out)
{
    const uint32_t length = mImage.compressed ? mImage.compressedSize : 0;
    Util::writeUInt32(length, out);
    out.writeBytes(mImage.compressed, length);
    Util::writeString(mImage.name, out);
    Util::writeInt64(mImage.fileTime, out);
    Util::writeInt16(short(mImage.offsetX), out);
    Util::writeInt16(short(mImage.offsetY), out);
}

void Cel::writeFavels(Util::ByteWriter& out)
{
    const DocData& doc = celDocument().getDocData();
    const int w = std::max(0, doc.x1 - doc.x0), h = std::max(0, doc.y1 - doc.y0);
    Util::writeUInt32(unsigned(doc.x0), out);
    Util::writeUInt32(unsigned(doc.y0), out);
    Util::writeUInt32(unsigned(w), out);
    Util::writeUInt32(unsigned(h), out);
    // Only the part of the rectangle that lies on the grid has cells; the rest is zero.
    const size_t rowBytes = size_t(w) * Favel::kHDataBytes;
    char* cells = out.grow(rowBytes * size_t(h));
    const FavelCells grid = favels();
    const int gridWidth = grid ? grid->width() : 0, gridHeight = grid ? grid->height() : 0;
    const int firstX = std::clamp(doc.x0, 0, gridWidth), endX = std::clamp(doc.x0 + w, 0, gridWidth);
    const int firstY = std::clamp(doc.y0, 0, gridHeight), endY = std::clamp(doc.y0 + h, 0, gridHeight);
    if (firstX >= endX || firstY >= endY) {
        std::memset(cells, 0, rowBytes * size_t(h));
    } else {
        const size_t left = size_t(firstX - doc.x0) * Favel::kHDataBytes;
        const size_t inside = size_t(endX - firstX) * Favel::kHDataBytes;
        for (int y = doc.y0; y < doc.y0 + h; ++y) {
            char* row = cells + size_t(y - doc.y0) * rowBytes;
            if (y < firstY || y >= endY) {
                std::memset(row, 0, rowBytes);
            } else {
                std::memset(row, 0, left);
                std::memset(row + left + inside, 0, rowBytes - left - inside);
            }
        }
        grid->getRect(firstX, endX, firstY, endY, cells + size_t(firstY - doc.y0) * rowBytes + left, rowBytes);
    }
    Util::writeUInt32(unsigned(outlines.cells.size()), out);
    for (const auto& [key, data] : outlines.cells)
        data.toData(key, out);
}

void Cel::writeTrailer(Util::ByteWriter& out)
{
    const Properties& p = mProperties;
    Util::writeByte(char(p.legacyFlag), out);
    Util::writeUInt32(unsigned(mIndex), out);
    Util::writeString(p.name, out);
    Util::writeFloat32(p.opacity, out);
    Util::writeFloat32(p.glowStrength, out);
    Util::writeUInt32(mUID, out);
    Util::writeByte(char(p.legacyFlag2), out);
    Util::writeUInt32(unsigned(int(p.layer) + 1), out);
    Util::writeUInt32(unsigned(int(p.firstFrame)), out);
    Util::writeByte(char(p.legacyFlag3), out);
    Util::writeByte(char(p.legacyFlag4), out);
    Util::writeByte(char(p.legacyFlag3), out);
    for (float value : p.legacyValues)
        Util::writeFloat32(value, out);
    Util::writeByte(char(p.legacyByte), out);
    Util::writeUInt32(p.instanceTarget, out);
}

void Cel::writeRecord(Util::ByteWriter& out)
{
    Util::writeByte(char(kRecordVersion), out);
    Util::writeByte(char(mType), out);
    if (mType == ImageCel)
        writeImage(out);
    else if (mType == FavelCel)
        writeFavels(out);
    writeTrailer(out);
}

int64_t Cel::recordBound() const
{
    const DocData& doc = celDocument().getDocData();
    const int64_t cells = int64_t(std::max(0, doc.x1 - doc.x0)) * std::max(0, doc.y1 - doc.y0);
    int64_t maxBytes = int64_t(mProperties.name.size()) + cells * Favel::kHDataBytes + kFixedBytes +
                       int64_t(outlines.cells.size()) * kMaxOutlineRecord;
    if (mType == ImageCel)
        maxBytes += int64_t(mImage.compressedSize) + int64_t(mImage.name.size());
    return maxBytes;
}

bool Cel::appendRecord(Util::ByteWriter& out)
{
    if (mType == ImageCel && mImage.hasPixels() && !mImage.compressed) {
        ImageData copy = mImage;
        Util::compressImage(copy, "png");
        mImage = copy;
    }
    const int64_t maxBytes = recordBound();
    Loggin::instance()(LOG_INFO, "Cel %i writing its record (%lli bytes max for everything)\n", mIndex,
                       (long long)maxBytes);
    if (maxBytes > INT_MAX) {
        Util::debuggerBreak("Cel %i's record of up to %lli bytes is too large to store", mIndex, (long long)maxBytes);
        return false;
    }
    out.makeRoom(size_t(maxBytes));
    writeRecord(out);
    return true;
}

BinaryData Cel::createSaveData(bool skipHash, bool compressed)
{
    ScopedBlock block("createSaveData");
    if (compressed && mCompressedCache.valid)
        return mCompressedCache;
    Util::ByteWriter out;
    if (!appendRecord(out))
        return BinaryData();
    BinaryData record = out.toBinaryData(skipHash || compressed);
    if (!compressed)
        return record;
    mCompressedCache = Util::zipData(record);
    return mCompressedCache;
}

Cel::Record Cel::startRecord() const
{
    Record record;
    record.properties = mProperties;
    record.index = mIndex;
    record.uid = mUID;
    record.image.offsetX = mImage.offsetX;
    record.image.offsetY = mImage.offsetY;
    record.boundsMin = celbounds::noBoundsMin();
    record.canvas = celbounds::canvasOf(celDocument().getDocData());
    return record;
}

bool Cel::readRecord(const unsigned char* data, unsigned int size, Record& record)
{
    Loggin::instance()(LOG_ECHO, "Reading cel data from %i bytes\n", int(size));
    Util::ByteReader in(data, data ? size : 0);
    if (readFields(in, record))
        return true;
    Loggin::instance()(LOG_ERROR, "Cel record of %u bytes refused; the cel is unchanged\n", size);
    return false;
}

bool Cel::fromData(const unsigned char* data, unsigned int size)
{
    ScopedBlock block("fromData--Cel");
    Record record = startRecord();
    if (!readRecord(data, size, record))
        return false;
    install(record);
    return true;
}

void Cel::install(Record& content)
{
    dirtyCache();
    releaseFavels("fromData");
    mType = content.type;
    mFavels = std::move(content.grid);
    mImage = mType == ImageCel ? content.image : ImageData();
    outlines = std::move(content.outlines);
    mProperties = content.properties;
    mIndex = content.index;
    mUID = content.uid;
    mReportedMissingTarget = false;
    if (mType == InstanceCel && mProperties.instanceTarget == 0)
        Util::debuggerBreak("Instance cel loaded with no instance target");
    std::fill(mTexNeedsUpload, mTexNeedsUpload + kGLSlots, 1);
    // A cell cel's box was found as its record was read.
    if (mType == FavelCel && mFavels)
        setBox(content.boundsMin, content.boundsMax);
    else
        recalcBounds();
    closeEditing();
    mPreciseBoundsStale = true;
}

namespace {

// A record's bytes front to back: a plain record's straight from its block, a
// compressed one's inflated a piece at a time, so that a look at its cells holds
// no more than one band of rows.
class RecordBytes {
public:
    RecordBytes(const unsigned char* data, unsigned int size, bool compressed)
        : mPlain(data, data && !compressed ? size : 0)
    {
        if (compressed)
            mStream = std::make_unique<Util::InflateStream>(data, data ? int64_t(size) : 0);
    }
    // The next count bytes, valid until the next call; null once the record ends before them.
    const unsigned char* next(size_t count)
    {
        if (!mStream)
            return mPlain.consumeUnsigned(count);
        mPiece.resize(count);
        return mStream->read(mPiece.data(), count) ? mPiece.data() : nullptr;
    }

private:
    Util::ByteReader mPlain;
    std::unique_ptr<Util::InflateStream> mStream;
    std::vector<unsigned char> mPiece;
};

// What an outlined cell may take: its map node and a line of the draw list for every slot.
constexpr uint64_t kOutlinedCellBytes = sizeof(std::pair<const QMath::IVec2, OutlineData>) + 4 * sizeof(void*) +
                                        OutlineData::kSlots * sizeof(OutlineMap::Ordered);

// A cell record's cells go to the tiles of the grid that hold a byte that is not
// zero; its outlines to the outline map. A compressed record is inflated whole
// before it is read.
void chargeCells(RecordBytes& in, int version, bool compressed, LoadBudget& budget)
{
    const unsigned char* rect = in.next(16);
    if (!rect)
        return;
    const int64_t x0 = int32_t(Util::loadUInt32(rect)), y0 = int32_t(Util::loadUInt32(rect + 4));
    const int64_t w = int32_t(Util::loadUInt32(rect + 8)), h = int32_t(Util::loadUInt32(rect + 12));
    // The reader refuses these, with nothing allocated.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || std::abs(x0) > kMaxSide || std::abs(y0) > kMaxSide)
        return;
    const size_t rowBytes = size_t(w) * Favel::kHDataBytes;
    if (compressed)
        budget.pass(kCellsFrom + uint64_t(h) * rowBytes + kFixedBytes);
    const int gridWidth = GridLimits::width, gridHeight = GridLimits::height;
    const int64_t firstX = std::clamp<int64_t>(x0, 0, gridWidth), endX = std::clamp<int64_t>(x0 + w, 0, gridWidth);
    constexpr int64_t side = FavelGrid::kTileSide;
    int64_t tiles = 0;
    // Band by band of the grid's tile rows; rows off the grid are passed over a tile's height at a time.
    for (int64_t y = y0, end = y0 + h; y < end && rowBytes > 0;) {
        const bool onGrid = y >= 0 && y < gridHeight;
        const int64_t bandEnd = onGrid  ? std::min({end, int64_t(gridHeight), (y / side + 1) * side})
                                : y < 0 ? std::min({end, int64_t(0), y + side})
                                        : std::min(end, y + side);
        const auto* rows = reinterpret_cast<const char*>(in.next(size_t(bandEnd - y) * rowBytes));
        if (!rows)
            return;
        if (onGrid && firstX < endX)
            tiles += FavelGrid::tilesToStore(int(firstX), int(endX), int(bandEnd - y),
                                             rows + size_t(firstX - x0) * Favel::kHDataBytes, rowBytes);
        y = bandEnd;
    }
    budget.keep(FavelGrid::bytesForTiles(gridWidth, gridHeight, tiles));
    if (version < kOutlinesFrom)
        return;
    if (const unsigned char* count = in.next(4))
        budget.keep(std::min<uint64_t>(Util::loadUInt32(count), uint64_t(GridLimits::cellCount())) *
                    kOutlinedCellBytes);
}

// An image cel keeps its compressed image and the pixels it decodes to.
void chargeImage(RecordBytes& in, bool compressed, LoadBudget& budget)
{
    const unsigned char* field = in.next(4);
    if (!field)
        return;
    const uint32_t length = Util::loadUInt32(field);
    budget.keep(length);
    // A compressed record is inflated only as far as the image's header.
    const size_t judged = compressed ? std::min<size_t>(length, kJudgedHeadBytes) : length;
    if (const unsigned char* image = in.next(judged))
        ImageCodec::chargeDecode(image, judged, budget);
}

} // namespace

void Cel::chargeRecord(const unsigned char* data, unsigned int size, bool compressed, LoadBudget& budget)
{
    RecordBytes in(data, size, compressed);
    const unsigned char* head = in.next(1);
    const int version = head ? static_cast<signed char>(head[0]) : 0;
    if (version < 1 || version > kRecordVersion)
        return;
    const unsigned char* typeField = version >= kTypeFrom ? in.next(1) : nullptr;
    if (version >= kTypeFrom && !typeField)
        return;
    const int type = typeField ? static_cast<signed char>(typeField[0]) : int(FavelCel);
    budget.keep(sizeof(Cel));
    if (type == FavelCel)
        chargeCells(in, version, compressed, budget);
    else if (type == ImageCel)
        chargeImage(in, compressed, budget);
}

BinaryData Cel::inflateRecord(const BinaryData& compressed)
{
    const int64_t limit = std::min<int64_t>(
        INT_MAX, GridLimits::cellCount() * (Favel::kHDataBytes + kMaxOutlineRecord) + ImageCodec::kMaxEncodedBytes + kInflateSlack);
    // A cell record's head gives its rectangle, so its cells are inflated in place.
    int64_t expected = 0;
    const BinaryData head = compressed.valid ? Util::unzipHead(compressed.data, compressed.size, kCellsFrom) : BinaryData();
    if (head.valid && head.size == kCellsFrom && head.data[0] >= kTypeFrom && head.data[1] == FavelCel) {
        const int64_t w = int32_t(Util::loadUInt32(head.data + 10)), h = int32_t(Util::loadUInt32(head.data + 14));
        if (w >= 0 && h >= 0 && w <= kMaxSide && h <= kMaxSide)
            expected = kCellsFrom + w * h * Favel::kHDataBytes + kFixedBytes;
    }
    return Util::unzipData(compressed, limit, true, expected);
}

bool Cel::fromCompressedData(const BinaryData& data)
{
    try {
        const BinaryData record = inflateRecord(data);
        if (!record.valid || !fromData(record.data, unsigned(record.size)))
            return false;
        mCompressedCache = data.clone();
        return true;
    } catch (const std::exception&) {
        Loggin::instance()(LOG_WARN, "Caught STD exception when loading cel from compressed data\n");
    } catch (...) {
        Loggin::instance()(LOG_WARN, "Caught unknown exception when loading cel from compressed data\n");
    }
    return false;
}
