/*
 * Checks the byte layout of a stored cel record in both directions. Expected records are assembled
 * by hand with Bytes: a version, a kind from version 7 on, a body that depends on the kind, and
 * the shared trailer. Write tests compare createSaveData with those bytes, read tests feed them to
 * fromData and look at the fields, and refusal tests feed damaged records and require that the cel
 * still saves as before. The builders, modelCel and the 2 x 1 canvas from SetUp describe the same
 * cel, so a change to one has to be matched in the others.
 */
#include "AllocationProbe.h"
#include "DocumentFixture.h"

#include "foundation/UtilCompression.h"
#include "io/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The four bytes all differ, so a record that stored them in another order would not compare
// equal.
constexpr uint32_t kUID = 0x01020304u;
// The content bytes of one cell, colour first. The colour is not zero, so a cel that reads this
// cell has bounds that are not empty.
const unsigned char kCell[12] = {0x11, 0x22, 0x33, 0x44, 5, 6, 0, 0, 0, 0, 0, 0};

// The outline of cell (1, 0), slot 2, as stored.
Bytes outlineRecord()
{
    // Version 4, cell x and y and a line count of 1, then 17 bytes for the line: slot, width, four
    // of colour, seven of links to neighbouring lines and four of order. The first three link
    // bytes are nextDX -1 (0xFF), nextDY 1 and nextSlot 3; the next four are what modelCel leaves
    // at their defaults.
    return Bytes().u8(4).u32(1).u32(0).u8(1)
        .u8(2).u8(128).u32(0x40302010u).u8(0xFF).u8(1).u8(3).u8(0).u8(0).u8(255).u8(0).u32(7);
}

// The trailer with the fields a version has: every legacy field set, layer 0, frame 3.
Bytes trailer(int version, uint32_t target = 0)
{
    // Versions add fields at the end and move none, so each condition appends to what the earlier
    // versions wrote. The order of these blocks is the order in the record.
    Bytes b = Bytes().u8(1).u32(0).str("A").f32(0.5f).f32(0.25f);
    if (version >= 2)
        b.u32(kUID);
    if (version >= 3)
        b.u8(1);
    // The layer is stored plus one: layer 0 becomes 1, and the root layer, -1, becomes 0.
    if (version >= 4)
        b.u32(1);
    if (version >= 5)
        b.u32(3);
    if (version >= 6)
        b.u8(1);
    // The second byte repeats the flag before it and has no effect on reading, but it takes up a
    // place in the record.
    if (version >= 8)
        b.u8(1).u8(1);
    if (version >= 9)
        b.f32(1).f32(2).f32(3).u8(7);
    if (version >= 10)
        b.u32(target);
    return b;
}

// A favel cel over a 2 x 1 canvas: cell (0, 0) painted, cell (1, 0) outlined.
Bytes favelRecord(int version)
{
    Bytes b = Bytes().u8(version);
    // Records before version 7 carry no kind and are read as favel cels.
    if (version >= 7)
        b.u8(0);
    // Left column, top row, width and height, then 2 x 1 cells of twelve bytes. The zero cell is
    // written too: the rectangle has no gaps, and cell (1, 0) has an outline but no colour.
    b.u32(0).u32(0).u32(2).u32(1).raw(kCell, 12).zeros(12);
    if (version >= 8)
        b.u32(1).append(outlineRecord());
    return b.append(trailer(version));
}

// The vector holds its own copy, so bytes taken before a refused read can be compared with the
// cel's bytes after it.
std::vector<unsigned char> bytesOf(const BinaryData& data)
{
    return std::vector<unsigned char>(data.data, data.data + data.size);
}

// Shared by the write, read and refusal suites through the aliases below, so that each suite
// reports under its own name.
class CelRecordFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The record's rectangle is the canvas, so these numbers are the width 2 and height 1 that
        // favelRecord writes. Another size would change the expected bytes.
        setCanvas(0, 0, 2, 1);
    }

    // The cel the v10 favel record describes.
    Cel* modelCel()
    {
        Cel* cel = addCel(Cel::FavelCel);
        Favel::HData h;
        std::memcpy(&h, kCell, 12);
        cel->favelAt(QMath::IVec2(0, 0))->setHData(h);
        Outline& line = cel->outlines.byIndex(lineIndexFor(1, 0, 2));
        // The line is a reference into the cel's map, and this assignment replaces the whole
        // outline. The links and the order must therefore be set after it.
        line = Outline(0x40302010u, 128, 0, 0);
        line.nextDX = -1;
        line.nextDY = 1;
        line.nextSlot = 3;
        line.order = 7;
        cel->mUID = kUID;
        Cel::Properties& p = cel->mProperties;
        p.name = "A";
        p.opacity = 0.5f;
        p.glowStrength = 0.25f;
        p.legacyFlag2 = p.legacyFlag3 = true;
        p.layer = 0;
        p.firstFrame = 3;
        p.legacyFlag4 = 1;
        p.legacyValues[0] = 1;
        p.legacyValues[1] = 2;
        p.legacyValues[2] = 3;
        p.legacyByte = 7;
        return cel;
    }

    // The size is separate from the vector, so a test can offer a shortened record without copying
    // it.
    static bool read(Cel& cel, const std::vector<unsigned char>& bytes, size_t size)
    {
        return cel.fromData(bytes.data(), unsigned(size));
    }
};

using CelRecordWriteTest = CelRecordFixture;
using CelRecordReadTest = CelRecordFixture;
using CelRecordRefusalTest = CelRecordFixture;

TEST_F(CelRecordWriteTest, GoldenBytesOfAFavelCel)
{
    EXPECT_EQ(bytesOf(modelCel()->createSaveData(false, false)), favelRecord(10).v);
}

TEST_F(CelRecordWriteTest, GoldenBytesOfAnInstanceCel)
{
    Cel* instance = addCel(Cel::InstanceCel);
    instance->mUID = kUID;
    instance->mProperties = modelCel()->mProperties;
    instance->mProperties.instanceTarget = 0xA0B0C0D0u;
    // An instance has no body: the trailer follows the kind directly, and the target takes the
    // record's last four bytes.
    const Bytes expected = Bytes().u8(10).u8(2).append(trailer(10, 0xA0B0C0D0u));
    EXPECT_EQ(bytesOf(instance->createSaveData(false, false)), expected.v);
}

TEST_F(CelRecordWriteTest, GoldenBytesOfAnImageCelAroundItsPicture)
{
    ImageData picture = ImageData::blank(2, 2);
    picture.pixels[0] = 200;
    picture.pixels[3] = 255;
    picture.offsetX = -3;
    picture.offsetY = 5;
    picture.name = "pic.png";
    picture.fileTime = 123456789012LL;
    Cel* cel = modelCel();
    cel->changeType(Cel::ImageCel);
    cel->setImage(picture);

    // Saving comes before the look at the stored image, because saving is what makes the
    // compressed copy. The expected record then takes its picture bytes from that copy, so the
    // test does not depend on what the encoder produces.
    const std::vector<unsigned char> bytes = bytesOf(cel->createSaveData(false, false));
    const ImageData* stored = cel->image();
    ASSERT_NE(stored->compressed, nullptr) << "writing gives the image its compressed copy";
    const Bytes expected = Bytes().u8(10).u8(1).u32(stored->compressedSize)
                               .raw(stored->compressed, stored->compressedSize)
                               .str("pic.png").i64(123456789012LL).i16(-3).i16(5)
                               .append(trailer(10));
    EXPECT_EQ(bytes, expected.v);

    // The cel starts as the other kind, so the read has to change the kind and also give up the
    // favels, which the last check confirms.
    Cel back(Cel::FavelCel);
    ASSERT_TRUE(read(back, bytes, bytes.size()));
    ASSERT_NE(back.image(), nullptr);
    EXPECT_EQ(back.image()->offsetX, -3);
    EXPECT_EQ(back.image()->offsetY, 5);
    EXPECT_EQ(back.image()->name, "pic.png");
    EXPECT_EQ(back.image()->fileTime, 123456789012LL);
    EXPECT_EQ(0, std::memcmp(back.image()->pixels, picture.pixels, 16));
    EXPECT_EQ(back.favels(), nullptr);
}

TEST_F(CelRecordWriteTest, CompressedRecordsRoundTripAndFillTheCache)
{
    Cel* source = modelCel();
    const BinaryData zipped = source->createSaveData(false, true);
    Cel back(Cel::FavelCel);
    ASSERT_TRUE(back.fromCompressedData(zipped));
    EXPECT_TRUE(back.mCompressedCache.valid);
    EXPECT_NE(back.mCompressedCache.data, zipped.data) << "a copy of its own";
    EXPECT_EQ(bytesOf(back.createSaveData(false, false)), favelRecord(10).v);

    // Keeps the address of the cache from the good read: a failed read must leave that very buffer
    // in place, not an equal one.
    const BinaryData cache = back.mCompressedCache;
    const unsigned char text[] = "not a zlib stream at all";
    unsigned char* junk = new unsigned char[sizeof text];
    std::memcpy(junk, text, sizeof text);
    EXPECT_FALSE(back.fromCompressedData(BinaryData(junk, sizeof text)));
    EXPECT_EQ(back.mCompressedCache.data, cache.data);
}

TEST_F(CelRecordReadTest, EveryVersionReadsTheFieldsItHas)
{
    for (int version = 1; version <= 10; ++version) {
        SCOPED_TRACE(version);
        // The cel starts with another kind and with values no record holds. A field missing from a
        // version must keep its value: version 3 brings the UID and legacyFlag2, while layer stays
        // 5 and firstFrame stays 8.
        Cel cel(Cel::ImageCel);
        cel.mUID = 99;
        cel.mProperties.layer = 5;
        cel.mProperties.firstFrame = 8;
        const Bytes record = favelRecord(version);
        ASSERT_TRUE(read(cel, record.v, record.v.size()));
        const Cel::Properties& p = cel.mProperties;
        EXPECT_EQ(cel.mType, Cel::FavelCel);
        EXPECT_EQ(0, std::memcmp(cel.favelAt(QMath::IVec2(0, 0)), kCell, 12));
        EXPECT_EQ(cel.favelAt(QMath::IVec2(0, 0))->index, 0);
        EXPECT_EQ(p.name, "A");
        EXPECT_FLOAT_EQ(p.opacity, 0.5f);
        EXPECT_EQ(cel.mUID, version >= 2 ? kUID : 99u);
        EXPECT_EQ(p.legacyFlag2, version >= 3);
        EXPECT_EQ(p.layer, version >= 4 ? 0 : 5);
        EXPECT_EQ(p.firstFrame, version >= 5 ? 3 : 8);
        EXPECT_EQ(p.legacyFlag3, version >= 6);
        EXPECT_EQ(p.legacyFlag4, version >= 8 ? 1 : 0);
        EXPECT_EQ(cel.getOutline(lineIndexFor(1, 0, 2)).width, version >= 8 ? 128 : 0);
        EXPECT_EQ(cel.outlines.ordered.size(), version >= 8 ? 1u : 0u);
        EXPECT_FLOAT_EQ(p.legacyValues[2], version >= 9 ? 3.0f : 0.0f);
        EXPECT_EQ(p.legacyByte, version >= 9 ? 7 : 0);
        EXPECT_FALSE(cel.mBoundsEmpty);
    }
}

TEST_F(CelRecordReadTest, ImageOffsetsArriveWithVersionNine)
{
    ImageData picture = ImageData::blank(1, 1);
    picture.pixels[3] = 255;
    Util::compressImage(picture, "png");
    // Version 7 is the first that can hold an image, as earlier records have no kind.
    for (const int version : {7, 8, 9}) {
        Bytes record = Bytes().u8(version).u8(1).u32(picture.compressedSize)
                           .raw(picture.compressed, picture.compressedSize).str("").i64(0);
        if (version >= 9)
            record.i16(-3).i16(5);
        record.append(trailer(version));
        Cel cel(Cel::ImageCel);
        // Records without offsets take them from the image the cel already had, so versions 7 and
        // 8 must end with 11 and 12.
        ImageData old = ImageData::blank(1, 1);
        old.offsetX = 11;
        old.offsetY = 12;
        cel.setImage(old);
        ASSERT_TRUE(read(cel, record.v, record.v.size())) << version;
        EXPECT_EQ(cel.image()->offsetX, version >= 9 ? -3 : 11) << version;
        EXPECT_EQ(cel.image()->offsetY, version >= 9 ? 5 : 12) << version;
    }
}

TEST_F(CelRecordReadTest, TheRootLayerIsStoredAsZero)
{
    Cel* cel = modelCel();
    cel->mProperties.layer = -1;
    const std::vector<unsigned char> bytes = bytesOf(cel->createSaveData(false, false));
    Cel back(Cel::FavelCel);
    ASSERT_TRUE(read(back, bytes, bytes.size()));
    EXPECT_EQ(back.mProperties.layer, -1);
    // After the layer come the frame (4), three flag bytes (3), the three values (12), legacyByte
    // (1) and the target (4), 24 bytes in all. With its own 4 bytes the layer starts 28 from the
    // end, and a field added to the trailer changes this sum.
    const size_t layerAt = bytes.size() - 4 - 1 - 12 - 3 - 4 - 4; // counted back from the end
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + layerAt, bytes.begin() + layerAt + 4),
              (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST_F(CelRecordReadTest, ARectangleLargerThanTheGridKeepsWhatFitsAndIsReadWhole)
{
    const int side = kSide + 4;
    // The rectangle covers columns -2 to kSide + 1 and rows 0 to kSide + 3, so two columns are
    // lost on each side and four rows at the bottom. Each cell holds its column and row in the
    // record as its first two colour bytes, which shows where it landed.
    Bytes record = Bytes().u8(10).u8(0).u32(uint32_t(-2)).u32(0).u32(side).u32(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            record.u8(x).u8(y).u8(1).u8(255).zeros(8);
    record.u32(0).append(trailer(10));
    Cel cel(Cel::FavelCel);
    ASSERT_TRUE(read(cel, record.v, record.v.size())) << "the trailer follows all the cells";
    EXPECT_EQ(cel.mProperties.name, "A");
    const Favel* corner = cel.favelAt(QMath::IVec2(0, 0));
    EXPECT_EQ(corner->color[0], 2) << "column 0 is the record's third";
    const Favel* last = cel.favelAt(QMath::IVec2(kSide - 1, kSide - 1));
    EXPECT_EQ(last->color[0], kSide + 1);
    EXPECT_EQ(last->color[1], kSide - 1);
    EXPECT_EQ(last->x, kSide - 1) << "positions are the grid's own";
}

TEST_F(CelRecordReadTest, OutlinesOutsideTheGridAreDroppedAndACellListedTwiceKeepsItsLastRecord)
{
    const auto outline = [](uint32_t x, uint32_t y, int slot, int width) {
        return Bytes().u8(4).u32(x).u32(y).u8(1)
            .u8(uint8_t(slot)).u8(uint8_t(width)).u32(0xFF0000FFu).u8(0).u8(0).u8(255).u8(0).u8(0).u8(255).u8(0).u32(0);
    };
    // An empty cell rectangle, then four outline records. Two lie off the grid, one to the right
    // and one above, and the other two name cell (1, 0), so a single cell remains.
    Bytes record = Bytes().u8(10).u8(0).u32(0).u32(0).u32(0).u32(0).u32(4);
    record.append(outline(1, 0, 2, 128)).append(outline(kSide + 3, 0, 0, 50)).append(outline(1, 0, 4, 99));
    record.append(outline(0, uint32_t(-1), 1, 60)).append(trailer(10));
    Cel cel(Cel::FavelCel);
    ASSERT_TRUE(read(cel, record.v, record.v.size()));
    ASSERT_EQ(cel.outlines.cells.size(), 1u);
    EXPECT_EQ(cel.getOutline(lineIndexFor(1, 0, 4)).width, 99);
    EXPECT_EQ(cel.getOutline(lineIndexFor(1, 0, 2)).width, 0) << "the later record replaces the whole cell";
    EXPECT_EQ(cel.outlines.cells.begin()->second.key, QMath::IVec2(1, 0));
    EXPECT_EQ(cel.outlines.ordered.size(), 1u);
}

TEST_F(CelRecordReadTest, LinesWithoutStoredOrdersAreNumberedInMapOrderAndStoredOrdersStay)
{
    struct Line {
        uint32_t x;
        int slot;
        // A version 3 line ends before the order and takes 13 bytes instead of 17.
        int version; // 3: the order is not stored
        uint32_t order;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines; // in key order, as written
        std::vector<uint32_t> orders; // read, in the draw list's order
        int maxOrder;
    };
    // Three lines without orders become 0, 1 and 2 in key order. Stored orders 5 and 2 are kept
    // and the draw list sorts them to 2, 5, with 5 as the highest. A lone line at the first index
    // with order 7 must not be renumbered to 0.
    const Case cases[] = {
        {"records without orders", {{0, 0, 3, 0}, {1, 4, 3, 0}, {2, 2, 3, 0}}, {0, 1, 2}, 2},
        {"one line at the first index keeps its order", {{0, 0, 4, 7}}, {7}, 7},
        {"stored orders are drawn by", {{0, 0, 4, 5}, {1, 2, 4, 2}}, {2, 5}, 5},
        {"one line of order 0", {{1, 3, 4, 0}}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes record = Bytes().u8(10).u8(0).u32(0).u32(0).u32(0).u32(0).u32(uint32_t(c.lines.size()));
        for (const Line& line : c.lines) {
            record.u8(uint8_t(line.version)).u32(line.x).u32(0).u8(1);
            record.u8(uint8_t(line.slot)).u8(100).u32(0xFF0000FFu).u8(0).u8(0).u8(255).u8(0).u8(0).u8(255).u8(0);
            if (line.version >= 4)
                record.u32(line.order);
        }
        record.append(trailer(10));
        Cel cel(Cel::FavelCel);
        ASSERT_TRUE(read(cel, record.v, record.v.size()));
        std::vector<uint32_t> orders;
        for (const OutlineMap::Ordered& entry : cel.outlines.ordered) {
            orders.push_back(entry.outline.order);
            EXPECT_EQ(cel.getOutline(entry.lineIndex).order, entry.outline.order) << "the map holds the draw list's order";
        }
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(cel.outlines.maxOrder, c.maxOrder);
    }
}

TEST_F(CelRecordReadTest, OnlyTheCanvasRectangleTravels)
{
    // The end column and row are exclusive: columns 3 to 8 and rows 2 to 6 are stored. The bounds
    // read back are inclusive, so their maximum is (8, 6).
    setCanvas(3, 2, 9, 7);
    Cel* source = addCel(Cel::FavelCel);
    paint(source, 3, 2, 0xFF000001u);
    paint(source, 8, 6, 0xFF000002u);
    paint(source, 9, 6, 0xFF000003u); // right of the canvas
    const std::vector<unsigned char> bytes = bytesOf(source->createSaveData(false, false));
    Cel back(Cel::FavelCel);
    ASSERT_TRUE(read(back, bytes, bytes.size()));
    EXPECT_EQ(back.favelAt(QMath::IVec2(3, 2))->colorWord(), 0xFF000001u);
    EXPECT_EQ(back.favelAt(QMath::IVec2(8, 6))->colorWord(), 0xFF000002u);
    EXPECT_EQ(back.favelAt(QMath::IVec2(9, 6))->colorWord(), 0u);
    EXPECT_EQ(back.mBoundsMin, QMath::IVec2(3, 2));
    EXPECT_EQ(back.mBoundsMax, QMath::IVec2(8, 6));
}

TEST_F(CelRecordReadTest, TheRepeatedLegacyFlagIsIgnored)
{
    std::vector<unsigned char> bytes = favelRecord(10).v;
    const size_t repeat = bytes.size() - 4 - 1 - 12 - 1; // before target, byte, values, repeat
    Cel a(Cel::FavelCel), b(Cel::FavelCel);
    ASSERT_TRUE(read(a, bytes, bytes.size()));
    bytes[repeat] ^= 1;
    ASSERT_TRUE(read(b, bytes, bytes.size()));
    // Saving both cels compares all stored fields at once, so the flipped byte would show wherever
    // it had been taken in.
    EXPECT_EQ(bytesOf(a.createSaveData(false, false)), bytesOf(b.createSaveData(false, false)));
}

TEST_F(CelRecordRefusalTest, EveryPrefixOfEachKindIsRefusedAndTheCelKept)
{
    ImageData picture = ImageData::blank(1, 1);
    picture.pixels[3] = 255;
    Util::compressImage(picture, "png");
    const Bytes records[] = {
        favelRecord(10),
        Bytes().u8(10).u8(1).u32(picture.compressedSize).raw(picture.compressed, picture.compressedSize)
            .str("p").i64(1).i16(1).i16(1).append(trailer(10)),
        Bytes().u8(10).u8(2).append(trailer(10, 5)),
    };
    Cel* cel = modelCel();
    const std::vector<unsigned char> before = bytesOf(cel->createSaveData(false, false));
    for (const Bytes& record : records) {
        // The whole record must read first. Otherwise the refusals below could come from a mistake
        // in the record instead of its missing end.
        Cel check(Cel::FavelCel);
        ASSERT_TRUE(read(check, record.v, record.v.size()));
        // One cel takes all the refused reads, so anything a partial read had changed would remain
        // and show in the comparison after the loops.
        for (size_t n = 0; n < record.v.size(); ++n)
            ASSERT_FALSE(read(*cel, record.v, n)) << n << " of " << record.v.size();
    }
    EXPECT_EQ(bytesOf(cel->createSaveData(false, false)), before);
    EXPECT_FALSE(cel->fromData(nullptr, 40));
}

TEST_F(CelRecordRefusalTest, LyingRecordsAreRefusedWithoutALargeAllocation)
{
    auto favels = [](uint32_t x0, uint32_t y0, uint32_t w, uint32_t h) {
        return Bytes().u8(10).u8(0).u32(x0).u32(y0).u32(w).u32(h);
    };
    // All 31 lines of 17 bytes are present and a trailer is added in the table, so the refusal has
    // to come from the line count and not from a short record.
    Bytes outlines31 = favels(0, 0, 0, 0).u32(1).u8(4).u32(0).u32(0).u8(31);
    outlines31.zeros(31 * 17);
    // Many entries claim more than follows: 100 x 100 cells need 120000 bytes where 1000 are
    // given. For 16384 x 16384 cells the size is 3221225472 bytes, more than a signed 32-bit
    // integer holds, so a size computed in one would wrap.
    const struct {
        const char* what;
        Bytes record;
    } lies[] = {
        {"newer version", Bytes().u8(11).u8(0)},
        {"version 0", Bytes().u8(0).u8(0)},
        {"negative version", Bytes().u8(0xF0).u8(0)},
        {"type 3", Bytes().u8(10).u8(3).append(trailer(10))},
        {"type -1", Bytes().u8(10).u8(0xFF).append(trailer(10))},
        {"negative width", favels(0, 0, uint32_t(-2), 1).zeros(64)},
        {"negative height", favels(0, 0, 1, uint32_t(-1)).zeros(64)},
        {"huge width", favels(0, 0, 0x7FFFFFFF, 1).zeros(64)},
        {"area beyond 32 bits", favels(0, 0, 16384, 16384).zeros(64)},
        {"cells past the end", favels(0, 0, 100, 100).zeros(1000)},
        {"a far corner", favels(0x7FFFFFF0, 0, 1, 1).zeros(64)},
        {"outline count past the end", favels(0, 0, 0, 0).u32(0xFFFFFFFFu).zeros(64)},
        {"31 lines in a cell", outlines31.append(trailer(10))},
        {"image past the end", Bytes().u8(10).u8(1).u32(0xFFFFFFF0u).zeros(64)},
        {"image that is no picture", Bytes().u8(10).u8(1).u32(8).zeros(8).str("").i64(0).i16(0).i16(0).append(trailer(10))},
        {"a name without its end", favels(0, 0, 0, 0).u32(0).u8(1).u32(0).u8('A').u8('B')},
        {"a layer past the table", favels(0, 0, 0, 0).u32(0).u8(1).u32(0).str("").f32(1).f32(1).u32(1).u8(0).u32(5000)},
        {"an index past the table", favels(0, 0, 0, 0).u32(0).u8(1).u32(4096).str("").f32(1).f32(1)},
    };
    // A probe that saw nothing would pass the size limit below for every record, so a known 2 MiB
    // allocation is measured first. The block ends this probe before the reads begin.
    if (AllocationProbe::available()) {
        AllocationProbe probe;
        std::unique_ptr<char[]> big(new char[size_t(2) << 20]);
        ASSERT_GE(probe.largest(), size_t(2) << 20) << "the probe sees allocations";
    }
    Cel* cel = modelCel();
    const std::vector<unsigned char> before = bytesOf(cel->createSaveData(false, false));
    for (const auto& lie : lies) {
        // A new probe for each record, so the largest allocation belongs to that read alone. The
        // limit of 1 MiB means a claimed size must be checked against the bytes present before
        // memory is requested for it.
        AllocationProbe probe;
        EXPECT_FALSE(read(*cel, lie.record.v, lie.record.v.size())) << lie.what;
        if (AllocationProbe::available()) {
            EXPECT_LT(probe.largest(), size_t(1) << 20) << lie.what;
        }
    }
    EXPECT_EQ(bytesOf(cel->createSaveData(false, false)), before);

    // Entry 5 is the negative width. The compressed stream itself is valid, so the refusal comes
    // from the record inside it. The index follows the order of the table.
    const BinaryData zippedLie = Util::zipData(lies[5].record.v.data(), int(lies[5].record.v.size()));
    EXPECT_FALSE(cel->fromCompressedData(zippedLie));
    EXPECT_EQ(bytesOf(cel->createSaveData(false, false)), before);
}

TEST_F(CelRecordRefusalTest, AnInstanceWithoutTargetStillReads)
{
    const Bytes record = Bytes().u8(10).u8(2).append(trailer(10, 0));
    Cel cel(Cel::FavelCel);
    // Gives the cel cells first, so the missing favels at the end show that reading an instance
    // drops them. A target of 0 is accepted and simply resolves to no cel.
    cel.allocate(false);
    ASSERT_TRUE(read(cel, record.v, record.v.size()));
    EXPECT_EQ(cel.mType, Cel::InstanceCel);
    EXPECT_EQ(cel.resolve(), nullptr);
    EXPECT_EQ(cel.favels(), nullptr);
}

} // namespace
