/*
 * Checks how outline lines blend, how a cell stores them in numbered slots, how a cell turns into
 * a byte record and back, and how a map of cells and a path of segments behave. Small builders
 * make the inputs: one stamps a line with a recognisable number, one pairs a two-line cell with
 * its exact bytes, others make segments and paths. The record tests read the same fixed bytes
 * whole, cut short and altered, so a change of format has to be made in those bytes too. The map
 * tests rest on line indices that combine cell and slot, and on maps that each keep their own cell
 * storage.
 */
#include "DocumentFixture.h"

#include "document/OutlineMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using OutlineBlendTest = DocumentFixture;
using OutlineRecordTest = DocumentFixture;
using OutlineMapTest = DocumentFixture;

// Alpha sits in the top byte of a colour word and red in the lowest. The clear blue therefore has
// alpha 0 and weighs nothing in a blend, though its colour bits are set.
constexpr uint32_t kOpaqueRed = 0xFF0000FFu;
constexpr uint32_t kClearBlue = 0x00FF0000u;

// Stamps one number into a next link, the next slot and the order, so a test can tell from the
// result which line the links came from.
Outline linked(uint32_t color, unsigned char width, int order)
{
    Outline line(color, width, 0, 0);
    line.nextDX = order;
    line.nextSlot = uint8_t(order);
    line.order = uint32_t(order);
    return line;
}

// Each width counts by its line's alpha. Widths 100 and 200 at equal alpha 0x80 give 150, while an
// alpha of 0 against 255 leaves just the opaque line's 200. With both alphas 0 there is no weight
// to divide by and the width is 0. On equal alpha the links come from the line underneath.
TEST_F(OutlineBlendTest, TheMoreOpaqueLineGivesLinksAndAlphaWeightsTheWidth)
{
    struct Case {
        Outline under, over;
        uint32_t color;
        int width, linksOf;
    } cases[] = {
        {linked(kClearBlue, 40, 1), linked(kOpaqueRed, 200, 2), kOpaqueRed, 200, 2},
        {linked(kOpaqueRed, 200, 1), linked(kClearBlue, 40, 2), kOpaqueRed, 200, 1},
        {linked(kClearBlue, 40, 1), linked(kClearBlue, 90, 2), kClearBlue, 0, 1},
        {linked(0x800000FFu, 100, 1), linked(0x80FF0000u, 200, 2), 0, 150, 1},
    };
    for (const Case& c : cases) {
        const Outline blended = Outline::blend(c.under, c.over);
        // A colour of 0 in the table means the mixed colour is not pinned down, as in the
        // half-transparent case.
        if (c.color != 0) {
            EXPECT_EQ(blended.colorWord(), c.color) << std::hex << blended.colorWord();
        }
        EXPECT_EQ(int(blended.width), c.width);
        EXPECT_EQ(int(blended.order), c.linksOf);
        EXPECT_EQ(blended.nextDX, c.linksOf);
    }
}

// The first cell's key wins as soon as it differs from the default one. The key (-1, 7) shows that
// a single negative coordinate does not make a key unset.
TEST_F(OutlineBlendTest, CellBlendTakesTheSecondKeyOnlyForAnUnsetFirst)
{
    OutlineData a, b;
    b.key = QMath::IVec2(3, 4);
    b.lines.edit(7) = Outline(kOpaqueRed, 50, 0, 0);
    const OutlineData unset = OutlineData::blend(a, b);
    EXPECT_EQ(unset.key, QMath::IVec2(3, 4));
    EXPECT_EQ(unset.lines[7].width, 50);
    a.key = QMath::IVec2(-1, 7);
    EXPECT_EQ(OutlineData::blend(a, b).key, QMath::IVec2(-1, 7));
}

// Slot 3 is stored in both cells and slot 20 in the second alone. The expected value for slot 20
// is thus a blend with the empty line that an unstored slot reads as.
TEST_F(OutlineBlendTest, CellBlendMixesEverySlotEitherCellStores)
{
    OutlineData a, b;
    a.lines.edit(3) = linked(0x800000FFu, 100, 1);
    b.lines.edit(3) = linked(0x80FF0000u, 200, 2);
    b.lines.edit(20) = linked(kOpaqueRed, 60, 3);
    const OutlineData mixed = OutlineData::blend(a, b);
    for (int slot = 0; slot < OutlineData::kSlots; ++slot)
        EXPECT_EQ(mixed.lines[slot], Outline::blend(a.lines[slot], b.lines[slot])) << slot;
    // Blending must not store a line for a slot that neither cell holds, even though reading that
    // slot gives an empty one.
    EXPECT_FALSE(mixed.lines.holds(0)) << "two empty slots stay unstored";
}

using OutlineSlotsTest = DocumentFixture;

TEST_F(OutlineSlotsTest, SlotsReadEmptyUntilWrittenAndKeepTheirLinesWhereTheyAre)
{
    OutlineSlots slots;
    // Reading through the index operator gives an empty line and stores nothing, which is why
    // holds() is still false afterwards. Storing is left to edit().
    EXPECT_EQ(slots[29], Outline());
    EXPECT_FALSE(slots.holds(29));
    // Lines stored out of slot order, each held while the next ones are stored.
    std::vector<Outline*> held;
    const int order[] = {29, 0, 7, 3, 12, 1};
    for (int slot : order) {
        // The pointers are kept across later edit() calls, so storage that moved its lines while
        // growing would leave them dangling and fail the address check below.
        held.push_back(&slots.edit(slot));
        *held.back() = linked(kOpaqueRed, uint8_t(slot + 1), slot);
    }
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i], &slots.edit(order[i])) << "a stored line does not move";
        // Widths were written as slot + 1, so slot 29 must read 30 and slot 0 reads 1, which no
        // unwritten slot would.
        EXPECT_EQ(int(slots[order[i]].width), order[i] + 1);
    }
    std::vector<int> visited, widths;
    slots.forEach([&](int slot, const Outline& line) {
        visited.push_back(slot);
        // The visitor gets the stored line itself, not a copy, so the addresses must agree.
        EXPECT_EQ(&line, &slots[slot]);
    });
    // Plain iteration gives no slot number, so the slot is recovered from the width: 30 - 1 is
    // slot 29.
    for (const Outline& line : slots)
        widths.push_back(line.width - 1);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 3, 7, 12, 29})) << "slot order";
    EXPECT_EQ(widths, visited);
}

TEST_F(OutlineSlotsTest, CopiesAreEqualAndApartAndAStoredEmptyLineEqualsNone)
{
    OutlineSlots slots;
    for (int slot = 0; slot < OutlineData::kSlots; ++slot)
        slots.edit(slot) = linked(kOpaqueRed, 9, slot);
    OutlineSlots copy = slots;
    EXPECT_EQ(copy, slots);
    // Changing one line of the copy must leave slot 17 of the source at width 9, so the two share
    // no line.
    copy.edit(17).width = 1;
    EXPECT_NE(copy, slots);
    EXPECT_EQ(int(slots[17].width), 9);

    OutlineSlots moved = std::move(copy);
    EXPECT_EQ(int(moved[17].width), 1);
    // A value that was moved from can still be assigned to and then equals its new source.
    copy = moved;
    EXPECT_EQ(copy, moved);

    // Equality goes by what the slots read as, not by which are stored: an empty line written into
    // slot 4 equals a slot never written.
    OutlineSlots none, storedEmpty;
    storedEmpty.edit(4) = Outline();
    EXPECT_EQ(none, storedEmpty);
    slots.clear();
    EXPECT_EQ(slots, none);
    EXPECT_FALSE(slots.holds(0));
}

// Slots filled to each count about the boundaries of where lines are kept (the
// first two in the slots themselves, then blocks of 4, 8 and 16), in slot order
// from the back so that places and slots differ.
TEST_F(OutlineSlotsTest, LinesStayPutAsSlotsFillAndMovesCarryThemAndLeaveTheSourceEmpty)
{
    // Builds the expected value afresh, from the last slot down: the first line goes to slot 29
    // with width 1, the second to slot 28 with width 2.
    const auto filled = [](int count) {
        OutlineSlots slots;
        for (int i = 0; i < count; ++i)
            slots.edit(OutlineData::kSlots - 1 - i) = linked(kOpaqueRed, uint8_t(i + 1), i);
        return slots;
    };
    // The blocks fill up at 2, then 2 + 4 = 6, 14 and 30 lines. The counts 3, 7 and 15 are the
    // first to need the next block, and 30 fills every slot.
    for (const int count : {1, 2, 3, 6, 7, 14, 15, 29, 30}) {
        SCOPED_TRACE(count);
        OutlineSlots slots;
        std::vector<const Outline*> held;
        for (int i = 0; i < count; ++i) {
            // The address is taken when the slot is first stored. The second edit() on the next
            // line must find that same line, not add another.
            held.push_back(&slots.edit(OutlineData::kSlots - 1 - i));
            slots.edit(OutlineData::kSlots - 1 - i) = linked(kOpaqueRed, uint8_t(i + 1), i);
        }
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(held[size_t(i)], &slots[OutlineData::kSlots - 1 - i]) << "a stored line does not move";
        const OutlineSlots expected = filled(count);
        ASSERT_EQ(slots, expected);

        // A move carries every line, into a new value or over one holding more or fewer.
        OutlineSlots constructed(std::move(slots));
        EXPECT_EQ(constructed, expected);
        // The targets hold nothing, a few lines or all 30, so the assignment has to give up a
        // smaller and a larger store than the one it takes over.
        for (const int before : {0, 3, 30}) {
            OutlineSlots assigned = filled(before);
            // For counts below 30 the source has no line in slot 0, so this one would show up in
            // the comparison if the assignment left old lines behind.
            assigned.edit(0) = linked(kClearBlue, 77, 9);
            assigned = std::move(constructed);
            EXPECT_EQ(assigned, expected) << "over " << before;
            EXPECT_EQ(constructed, OutlineSlots()) << "over " << before;
            // Hands the lines back, so the next round again starts from a full source. It also
            // checks that a value just moved from can be a move target.
            constructed = std::move(assigned);
        }
        // The reference makes source and target the same object. A move that first emptied its
        // target would lose every line here.
        OutlineSlots& self = constructed;
        constructed = std::move(self);
        EXPECT_EQ(constructed, expected) << "moved onto itself";

        // The source is empty and its lines come back empty when it is filled again.
        EXPECT_EQ(slots, OutlineSlots());
        EXPECT_FALSE(slots.holds(OutlineData::kSlots - 1));
        // edit() on an emptied value must start from a fresh line. Memory used again without a
        // reset would bring back old widths and links.
        for (int i = 0; i < OutlineData::kSlots; ++i)
            EXPECT_EQ(slots.edit(i), Outline()) << "slot " << i;
        constructed.clear();
        // The same holds after clear(): slot 29 was filled for every count, so an old line would
        // be seen here.
        EXPECT_EQ(constructed.edit(OutlineData::kSlots - 1), Outline());
    }
}

// Two lines of cell (2, 5): slot 0 with links back and forth, slot 29 flagged.
OutlineData twoLines()
{
    OutlineData data;
    data.key = QMath::IVec2(2, 5);
    Outline& first = data.lines.edit(0);
    // The last two arguments, 9 and 9, appear nowhere in twoLinesRecord(). They show that the
    // round trip compares equal without them.
    first = Outline(0x40302010u, 255, 9, 9);
    first.nextDX = -1;
    first.nextDY = 1;
    first.nextSlot = 3;
    first.order = 7;
    Outline& last = data.lines.edit(29);
    last = Outline(0xFF000000u, 1, 0, 0);
    last.prevDX = 2;
    last.prevSlot = 4;
    last.flagged = 1;
    return data;
}

// The bytes twoLines() must give. The head is version 4, the key as two 32-bit numbers and the
// line count, 10 bytes in all. Each line then takes 17: slot, width, colour, next link (dx, dy,
// slot), previous link (the same three), flag and order. A dx of -1 is stored as 0xFF, and 255 is
// the slot of a link that was not set. The whole record has 10 + 2 * 17 = 44 bytes.
const Bytes& twoLinesRecord()
{
    static const Bytes bytes = Bytes()
                                   .u8(4).u32(2).u32(5).u8(2)
                                   .u8(0).u8(255).u32(0x40302010u).u8(0xFF).u8(1).u8(3).u8(0).u8(0).u8(255).u8(0).u32(7)
                                   .u8(29).u8(1).u32(0xFF000000u).u8(0).u8(0).u8(255).u8(2).u8(0).u8(4).u8(1).u32(0);
    return bytes;
}

// Copies the bytes out before the writer is destroyed, in the type that Bytes keeps, so records
// compare with a plain equality.
std::vector<unsigned char> written(const OutlineData& data)
{
    Util::ByteWriter out;
    data.toData(out);
    const auto* b = reinterpret_cast<const unsigned char*>(out.data());
    return std::vector<unsigned char>(b, b + out.size());
}

TEST_F(OutlineRecordTest, GoldenBytesAndRoundTrip)
{
    const OutlineData data = twoLines();
    // Comparing with fixed bytes catches a change made alike in writer and reader, which a round
    // trip alone would let through.
    EXPECT_EQ(written(data), twoLinesRecord().v);

    OutlineData back;
    Util::ByteReader in(twoLinesRecord().v.data(), twoLinesRecord().v.size());
    ASSERT_TRUE(back.fromData(in));
    // The reader must stop exactly behind the record, or whatever follows it in a stream would be
    // read from the wrong place.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back, data);
    EXPECT_EQ(back.lines[0].nextDX, -1);
    EXPECT_EQ(back.lines[29].flagged, 1);
    EXPECT_EQ(back.lines[0].spareA, 0) << "spares are not stored";
}

// The key is seen without reading: a cel reads each record into its cell's entry.
TEST_F(OutlineRecordTest, PeekingGivesTheKeyOfAWholeHeadAndReadsNothing)
{
    const std::vector<unsigned char>& full = twoLinesRecord().v;
    // The lengths are nothing, one byte short of a whole head, exactly a head, and everything. A
    // key shows from the third on, and until then the caller's key keeps its old value of (-7,
    // -7).
    for (const size_t size : {size_t(0), size_t(OutlineData::kMinRecordBytes - 1), size_t(OutlineData::kMinRecordBytes),
                              full.size()}) {
        Util::ByteReader in(full.data(), size);
        QMath::IVec2 key(-7, -7);
        const bool seen = OutlineData::peekKey(in, key);
        EXPECT_EQ(seen, size >= size_t(OutlineData::kMinRecordBytes)) << size;
        EXPECT_EQ(key, seen ? QMath::IVec2(2, 5) : QMath::IVec2(-7, -7)) << size;
        // A peek leaves the offset at 0 and does not mark the reader failed even when it finds too
        // little, so the caller can still read the record or try something else.
        EXPECT_EQ(in.offset(), 0u) << size;
        EXPECT_FALSE(in.failed()) << size;
    }
    Util::ByteReader failed(full.data(), full.size());
    failed.fail();
    QMath::IVec2 key;
    EXPECT_FALSE(OutlineData::peekKey(failed, key)) << "a failed reader has no record to show";
}

TEST_F(OutlineRecordTest, ACellWithoutLinesIsTenBytes)
{
    OutlineData empty;
    empty.key = QMath::IVec2(1, 2);
    const std::vector<unsigned char> bytes = written(empty);
    // One version byte, two 4-byte coordinates and a count of 0 make the ten bytes.
    EXPECT_EQ(bytes, Bytes().u8(4).u32(1).u32(2).u8(0).v);
    OutlineData back;
    // The target already has a line in slot 3. Reading must replace the contents and not merge
    // into them, or this line would survive.
    back.lines.edit(3).width = 9;
    Util::ByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(back.fromData(in));
    EXPECT_EQ(back, empty);
}

// Versions only append to a line's entry: version 1 has width and colour, version 2 adds six link
// bytes, version 3 the flag. Fields a version lacks must read as the constructor leaves them.
TEST_F(OutlineRecordTest, OlderVersionsReadTheFieldsTheyHave)
{
    struct Case {
        int version;
        Bytes entry;
        Outline expected;
    };
    Outline v1(0x01020304u, 9, 0, 0);
    Outline v2 = v1;
    v2.nextDX = -2;
    v2.nextSlot = 5;
    v2.prevDY = 3;
    v2.prevSlot = 1;
    Outline v3 = v2;
    v3.flagged = 1;
    const Bytes common = Bytes().u8(9).u32(0x01020304u);
    // 0xFE is -2 as a signed byte. Then come next dy 0 and next slot 5, followed by previous dx 0,
    // dy 3 and slot 1, matching the links set above.
    const Bytes links = Bytes().u8(0xFE).u8(0).u8(5).u8(0).u8(3).u8(1);
    const Case cases[] = {
        {1, Bytes().append(common), v1},
        {2, Bytes().append(common).append(links), v2},
        {3, Bytes().append(common).append(links).u8(1), v3},
    };
    for (const Case& c : cases) {
        // The head gives the version, key (0, 0) and one line. The 6 is that line's slot, which
        // precedes the entry in every version.
        const Bytes record = Bytes().u8(c.version).u32(0).u32(0).u8(1).u8(6).append(c.entry);
        OutlineData back;
        Util::ByteReader in(record.v.data(), record.v.size());
        ASSERT_TRUE(back.fromData(in)) << c.version;
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(back.lines[6], c.expected) << c.version;
        EXPECT_EQ(back.lines[6].flagged, c.expected.flagged);
    }
}

// A record cut at any byte is refused and leaves the target at its default. After 10 bytes the
// head is complete and announces two lines, yet even the key (2, 5) must not stay behind.
TEST_F(OutlineRecordTest, EveryPrefixIsRefused)
{
    const std::vector<unsigned char>& full = twoLinesRecord().v;
    for (size_t n = 0; n < full.size(); ++n) {
        OutlineData back;
        Util::ByteReader in(full.data(), n);
        EXPECT_FALSE(back.fromData(in)) << n;
        EXPECT_EQ(back, OutlineData()) << n;
    }
}

TEST_F(OutlineRecordTest, LyingRecordsAreRefusedAndForeignSlotsSkipped)
{
    // A full version 4 entry without its slot byte, which each use puts in front.
    const Bytes entry = Bytes().u8(9).u32(1).u8(0).u8(0).u8(255).u8(0).u8(0).u8(255).u8(0).u32(0);
    // All 31 entries are really there and their slots lie within 0 to 29, slot 0 coming twice.
    // Only the count is out of range, so it alone must cause the refusal.
    Bytes manySlots = Bytes().u8(4).u32(0).u32(0).u8(31);
    for (int i = 0; i < 31; ++i)
        manySlots.u8(i % 30).append(entry);
    const struct {
        const char* what;
        Bytes record;
    } refused[] = {
        {"newer version", Bytes().u8(5).u32(0).u32(0).u8(0)},
        {"version 0", Bytes().u8(0).u32(0).u32(0).u8(0)},
        {"31 lines", manySlots},
        {"an entry past the end", Bytes().u8(4).u32(0).u32(0).u8(2).u8(1).append(entry)},
    };
    for (const auto& c : refused) {
        OutlineData back;
        Util::ByteReader in(c.record.v.data(), c.record.v.size());
        EXPECT_FALSE(back.fromData(in)) << c.what;
        // The reader is marked failed as well, so code that goes on with the same reader learns of
        // the refusal too.
        EXPECT_TRUE(in.failed()) << c.what;
    }

    // Slots run from 0 to 29, so 30 and 200 belong to no line. Their entries are read past and
    // dropped, which is why the reader still ends at the end and the cell stays without a line.
    const Bytes foreign = Bytes().u8(4).u32(0).u32(0).u8(2).u8(30).append(entry).u8(200).append(entry);
    OutlineData back;
    Util::ByteReader in(foreign.v.data(), foreign.v.size());
    ASSERT_TRUE(back.fromData(in));
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(back.hasLine());
}

TEST_F(OutlineMapTest, ByIndexCreatesItsCellButAnIndexOffTheGridTouchesNothing)
{
    OutlineMap map;
    // Asking for an index on the grid creates the cell and sets its key, so a caller can write to
    // the line at once.
    map.byIndex(lineIndexFor(3, 2, 5)).width = 12;
    ASSERT_EQ(map.cells.count(QMath::IVec2(3, 2)), 1u);
    EXPECT_EQ(map.cells[QMath::IVec2(3, 2)].lines[5].width, 12);
    EXPECT_EQ(map.cells[QMath::IVec2(3, 2)].key, QMath::IVec2(3, 2));

    // Two negative indices, one in the first row past the grid and one further out.
    for (const int bad : {-5, -1, lineIndexFor(0, kSide, 0), lineIndexFor(kSide - 1, kSide + 3, 29)}) {
        Outline& scratch = map.byIndex(bad);
        EXPECT_FALSE(scratch.hasLine()) << bad;
        // Writing through the returned reference reaches no cell, and the next call with a bad
        // index hands out an empty line again. Nothing may be kept in it.
        scratch.width = 99;
        EXPECT_EQ(map.cells.size(), 1u) << bad;
        EXPECT_FALSE(map.byIndex(bad).hasLine()) << "the scratch line starts fresh";
    }
}

// The shown cell is set equal to the real one. The slot is narrowed to a signed byte, so -1 can be
// passed to make a segment that belongs to no line.
OutlineGeometry segment(int x, int y, int slot, QMath::Vec3 start, QMath::Vec3 end, Outline style = Outline())
{
    OutlineGeometry s;
    s.x = s.shownX = x;
    s.y = s.shownY = y;
    s.slot = int8_t(slot);
    s.start = start;
    s.end = end;
    s.outline = style;
    return s;
}

TEST_F(OutlineMapTest, AddPathLaysSegmentsOverTheMapAndSkipsForeignOnes)
{
    OutlineMap map;
    map.byIndex(lineIndexFor(1, 1, 2)) = Outline(kClearBlue, 30, 0, 0);
    Path path;
    // The first segment replaces the line already in cell (1, 1), the second creates cell (4, 0).
    // The other three have slot -1, column -1 and a row past the grid, and must add nothing, which
    // leaves two cells.
    path.segments = {segment(1, 1, 2, {}, {}, Outline(kOpaqueRed, 100, 0, 0)),
                     segment(4, 0, 0, {}, {}, Outline(kOpaqueRed, 50, 0, 0)),
                     segment(4, 0, -1, {}, {}, Outline(kOpaqueRed, 50, 0, 0)),
                     segment(-1, 0, 0, {}, {}, Outline(kOpaqueRed, 50, 0, 0)),
                     segment(0, kSide, 0, {}, {}, Outline(kOpaqueRed, 50, 0, 0))};
    map.addPath(path);
    EXPECT_EQ(map.cells.size(), 2u);
    EXPECT_EQ(map.cells[QMath::IVec2(1, 1)].lines[2].width, 100);
    EXPECT_EQ(map.cells[QMath::IVec2(4, 0)].lines[0].width, 50);
}

TEST_F(OutlineMapTest, DrawListRenumbersInMapOrderOrKeepsStoredOrdersStably)
{
    OutlineMap map;
    // Stored orders are 0 for cell (5, 1) and 4 for both (2, 1) and (9, 0). The tie is there to
    // test stability, since row 0 comes before row 1 in the map.
    map.byIndex(lineIndexFor(5, 1, 3)) = linked(kOpaqueRed, 10, 0);
    map.byIndex(lineIndexFor(2, 1, 7)) = linked(kOpaqueRed, 10, 4);
    map.byIndex(lineIndexFor(9, 0, 1)) = linked(kOpaqueRed, 10, 4);
    map.byIndex(lineIndexFor(9, 0, 0)) = linked(kOpaqueRed, 0, 0); // no line
    map.byIndex(lineIndexFor(2, 1, 7)).flagged = 1;
    // Writing to the cells directly goes round the grid check in byIndex(), so the list itself has
    // to leave this cell out.
    map.cells[QMath::IVec2(-1, 3)].lines.edit(0) = linked(kOpaqueRed, 10, 1); // a key off the grid

    map.updateOrderedList(false);
    std::vector<int> order;
    for (const auto& o : map.ordered)
        order.push_back(o.lineIndex);
    // With stored orders kept, order 0 comes first and the two lines of order 4 follow in map
    // order: (9, 0), then (2, 1). The line of width 0 and the cell off the grid are missing.
    EXPECT_EQ(order, (std::vector<int>{lineIndexFor(5, 1, 3), lineIndexFor(9, 0, 1), lineIndexFor(2, 1, 7)}));
    EXPECT_EQ(map.maxOrder, 4);
    EXPECT_TRUE(map.hasFlagged);

    map.updateOrderedList(true);
    order.clear();
    for (const auto& o : map.ordered)
        order.push_back(o.lineIndex);
    // Renumbering ignores the stored orders and counts through the map by row, then column: (9, 0)
    // gets 0, (2, 1) gets 1 and (5, 1) gets 2, so the highest order drops from 4 to 2.
    EXPECT_EQ(order, (std::vector<int>{lineIndexFor(9, 0, 1), lineIndexFor(2, 1, 7), lineIndexFor(5, 1, 3)}));
    EXPECT_EQ(map.ordered[2].outline.order, 2u);
    EXPECT_EQ(map.maxOrder, 2);

    map.byIndex(lineIndexFor(5, 1, 3)).width = 77;
    // Brings the changed width into the list entry, which keeps its place at position 2.
    map.updateDrawCache();
    EXPECT_EQ(map.ordered[2].outline.width, 77);

    map.updateOrderedList(false);
    map.clear();
    EXPECT_TRUE(map.cells.empty());
    EXPECT_TRUE(map.ordered.empty());
}

// A map's cells live in its own storage: whatever copies, moves and swaps pass
// between two maps, and whichever of them is dropped first, the survivor reads
// its cells and takes new ones.
TEST_F(OutlineMapTest, CellsOutliveCopiesMovesAndSwapsInEitherOrderOfDestruction)
{
    using Maps = std::pair<std::unique_ptr<OutlineMap>, std::unique_ptr<OutlineMap>>;
    // Gives a cell a width that can be worked out again from its position. The + 1 keeps cell (0,
    // 0) from getting 0, which counts as no line.
    const auto width = [](const QMath::IVec2& cell) { return uint8_t(cell.y * kSide + cell.x + 1); };
    // Every cell of the rows from y0 on.
    const auto filled = [&width](int y0, int rows) {
        auto map = std::make_unique<OutlineMap>();
        for (int y = y0; y < y0 + rows; ++y) {
            for (int x = 0; x < kSide; ++x) {
                map->byIndex(lineIndexFor(x, y, 0)) = Outline(kOpaqueRed, width({x, y}), 0, 0);
                map->byIndex(lineIndexFor(x, y, 9)) = Outline(kClearBlue, 3, 0, 0);
            }
        }
        return map;
    };
    // Each operation leaves in `second` the cells of the first map (rows 0 to 4);
    // `first` is then whatever the operation leaves it.
    struct Case {
        const char* name;
        void (*apply)(Maps&);
    };
    const Case cases[] = {
        {"copy construction", [](Maps& m) { m.second = std::make_unique<OutlineMap>(*m.first); }},
        {"copy assignment", [](Maps& m) { *m.second = *m.first; }},
        {"move construction", [](Maps& m) { m.second = std::make_unique<OutlineMap>(std::move(*m.first)); }},
        {"move assignment", [](Maps& m) { *m.second = std::move(*m.first); }},
        {"swap of maps", [](Maps& m) { std::swap(*m.first, *m.second); }},
        {"swap of cells", [](Maps& m) { m.first->cells.swap(m.second->cells); }},
    };
    for (const Case& c : cases) {
        for (const bool firstDiesFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (firstDiesFirst ? ", source dropped first" : ", target dropped first"));
            // The first map covers rows 0 to 4 and the second rows 8 and 9, so cells left over
            // from the old target would change the count checked below.
            Maps maps{filled(0, 5), filled(8, 2)};
            c.apply(maps);
            std::unique_ptr<OutlineMap>& survivor = firstDiesFirst ? maps.second : maps.first;
            (firstDiesFirst ? maps.first : maps.second).reset();
            // What the first map holds now depends on the operation: its own cells after a copy,
            // rows 8 and 9 after a swap. The check is therefore only that it takes a new cell, and
            // (7, 7) lies in neither filling.
            if (!firstDiesFirst) {
                // The source of a move or swap is still a map to fill.
                survivor->byIndex(lineIndexFor(7, 7, 7)).width = 9;
                EXPECT_EQ(survivor->cells[QMath::IVec2(7, 7)].lines[7].width, 9);
                continue;
            }
            ASSERT_EQ(survivor->cells.size(), size_t(5 * kSide));
            for (const auto& [cell, data] : survivor->cells) {
                EXPECT_EQ(data.key, cell);
                EXPECT_EQ(data.lines[0].width, width(cell));
                EXPECT_EQ(data.lines[9].colorWord(), kClearBlue);
            }
            // A cell dropped leaves room that the next cell takes.
            survivor->cells.erase(QMath::IVec2(0, 1));
            // One cell was erased and two are added, so the count is 5 * kSide - 1 + 2.
            survivor->byIndex(lineIndexFor(5, 12, 4)).width = 5;
            survivor->byIndex(lineIndexFor(6, 12, 4)).width = 6;
            ASSERT_EQ(survivor->cells.size(), size_t(5 * kSide + 1));
            // The two new cells in row 12 have their line in slot 4, with their column (5 or 6) as
            // width. All others must still hold the width from the filling in slot 0.
            for (const auto& [cell, data] : survivor->cells)
                EXPECT_EQ(data.lines[cell.y == 12 ? 4 : 0].width, cell.y == 12 ? cell.x : width(cell));
        }
    }
}

// Two maps never draw on one store after a move, so each may be used on a thread of its own.
TEST_F(OutlineMapTest, MovedAndSwappedMapsShareNoStorage)
{
    OutlineMap a, b;
    a.byIndex(lineIndexFor(1, 1, 1)).width = 4;
    b.byIndex(lineIndexFor(2, 1, 1)).width = 4;
    OutlineMap moved(std::move(a));
    a.byIndex(lineIndexFor(3, 1, 1)).width = 4;
    // Allocators that compare unequal cannot free each other's memory, so this shows that the map
    // moved from went on with a store of its own.
    EXPECT_NE(a.cells.get_allocator(), moved.cells.get_allocator());
    b = std::move(moved);
    moved.byIndex(lineIndexFor(4, 1, 1)).width = 4;
    EXPECT_NE(moved.cells.get_allocator(), b.cells.get_allocator());
    EXPECT_NE(a.cells.get_allocator(), b.cells.get_allocator());
    std::swap(a, b);
    EXPECT_NE(a.cells.get_allocator(), b.cells.get_allocator());
    const OutlineMap copy(a);
    EXPECT_NE(copy.cells.get_allocator(), a.cells.get_allocator());
    // The cells follow the moves: (1, 1) went from a to moved, then to b, and the swap brought it
    // back to a. Cell (3, 1), added to a after the first move, is now in b.
    EXPECT_EQ(a.cells.begin()->first, QMath::IVec2(1, 1));
    EXPECT_EQ(b.cells.begin()->first, QMath::IVec2(3, 1));
}

using OutlinePathTest = DocumentFixture;

// The code tells which ends meet: 1 is this end on the other's start, 2 this start on its end, 3
// both starts, 4 both ends, 5 both points in either direction. The last case has matching points
// but a cell five columns away, and gives 0.
TEST_F(OutlinePathTest, TouchingCodes)
{
    const OutlineGeometry a = segment(0, 0, 0, {0, 0}, {1, 0});
    struct Case {
        OutlineGeometry other;
        int code;
    } cases[] = {
        {a, 5},
        {segment(0, 0, 1, {1, 0}, {0, 0}), 5},
        {segment(0, 0, 1, {0, 0}, {0, 1}), 3},
        {segment(0, 0, 1, {0, 1}, {0, 0}), 2},
        {segment(0, 0, 1, {1, 0}, {2, 0}), 1},
        {segment(0, 0, 1, {1, 1}, {1, 0}), 4},
        {segment(0, 0, 1, {3, 3}, {4, 4}), 0},
        {segment(5, 0, 1, {1, 0}, {0, 0}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a.isTouching(c.other), c.code);
}

Path pathOf(std::vector<OutlineGeometry> segments)
{
    Path path;
    path.segments = std::move(segments);
    return path;
}

// The test paths run along x, so the start values show order and direction together: a segment
// from 1 to 2 left the wrong way round would report 2.
std::vector<float> startXs(const Path& path)
{
    std::vector<float> xs;
    for (const auto& s : path.segments)
        xs.push_back(s.start.x);
    return xs;
}

TEST_F(OutlinePathTest, SortOrdersAChainHeadToTailAndRefusesLoops)
{
    // Middle, then the two ends, two of them pointing the wrong way.
    Path chain = pathOf({segment(1, 0, 0, {2, 0}, {1, 0}), segment(0, 0, 0, {1, 0}, {0, 0}),
                         segment(2, 0, 0, {2, 0}, {3, 0})});
    ASSERT_TRUE(chain.isConnected());
    ASSERT_TRUE(chain.sort());
    EXPECT_EQ(startXs(chain), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(chain.segments[2].end.x, 3);

    // Both segments end at x = 1, so one has to be turned round. Either direction of the whole
    // path is accepted, as long as the first ends where the second starts.
    Path pair = pathOf({segment(0, 0, 0, {2, 0}, {1, 0}), segment(0, 0, 1, {0, 0}, {1, 0})});
    ASSERT_TRUE(pair.sort());
    EXPECT_EQ(pair.segments[0].end.x, pair.segments[1].start.x);

    Path triangle = pathOf({segment(0, 0, 0, {0, 0}, {1, 0}), segment(0, 0, 1, {1, 0}, {0, 1}),
                            segment(0, 0, 2, {0, 1}, {0, 0})});
    // A loop counts as connected, so the refusal comes from sort() itself: no segment has a free
    // end to start from.
    EXPECT_TRUE(triangle.isConnected());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(triangle.sort());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sorting of line loops isn't supported at the moment!\n");

    Path apart = pathOf({segment(0, 0, 0, {0, 0}, {1, 0}), segment(0, 0, 1, {5, 5}, {6, 5})});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(apart.sort());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't sort...not connected\n");
}

// The other path may fit behind or in front, as it is or reversed. All four combinations must end
// as the same run from 0 over 1 to 2.
TEST_F(OutlinePathTest, JoinWithFitsTheOtherPathOnEitherEnd)
{
    const OutlineGeometry a = segment(0, 0, 0, {0, 0}, {1, 0}), aBack = segment(0, 0, 0, {1, 0}, {0, 0});
    const OutlineGeometry b = segment(1, 0, 0, {1, 0}, {2, 0}), bBack = segment(1, 0, 0, {2, 0}, {1, 0});
    const struct {
        Path self, other;
    } cases[] = {
        {pathOf({a}), pathOf({b})},
        {pathOf({a}), pathOf({bBack})},
        {pathOf({b}), pathOf({a})},
        {pathOf({b}), pathOf({aBack})},
    };
    for (const auto& c : cases) {
        Path joined = c.self;
        ASSERT_TRUE(joined.joinWith(c.other));
        EXPECT_EQ(startXs(joined), (std::vector<float>{0, 1}));
    }
    // An empty path takes over the other one, and joining an empty path succeeds without a change.
    // Paths that do not meet are refused and the first stays as it was.
    Path empty;
    ASSERT_TRUE(empty.joinWith(pathOf({b})));
    EXPECT_EQ(empty.segments.size(), 1u);
    ASSERT_TRUE(empty.joinWith(Path()));
    EXPECT_EQ(empty.segments.size(), 1u);
    Path lone = pathOf({a});
    EXPECT_FALSE(lone.joinWith(pathOf({segment(5, 5, 0, {7, 7}, {8, 8})})));
    EXPECT_EQ(lone.segments.size(), 1u);
}

TEST_F(OutlinePathTest, RemoveReverseAndMidPoint)
{
    Path path = pathOf({segment(0, 0, 0, {0, 0}, {2, 0}), segment(1, 0, 3, {2, 0}, {2, 4})});
    // The average of the segments' middles, (1, 0) and (2, 2), regardless of their lengths of 2
    // and 4.
    EXPECT_EQ(path.midPoint(), QMath::Vec3(1.5f, 1.0f, 0));
    path.reverse();
    EXPECT_EQ(path.segments[0].start, QMath::Vec3(2, 4, 0));
    EXPECT_TRUE(path.segments[0].flipped);
    // Removal goes by the full line index, so slot 1 of cell (0, 0) does not match the segment in
    // slot 0 of that cell.
    EXPECT_FALSE(path.removeSegment(lineIndexFor(0, 0, 1)));
    EXPECT_TRUE(path.removeSegment(lineIndexFor(1, 0, 3)));
    ASSERT_EQ(path.segments.size(), 1u);
    EXPECT_EQ(path.segments[0].x, 0);
    EXPECT_EQ(Path().midPoint(), QMath::Vec3());
}

// From (5, 4) the nearest point of the segment is its end (2, 0), giving 5 from the sides 3 and 4.
// From (5, 0) to the middle (1, 0) it is 4. The normal points to +y, so points with negative y lie
// behind; with frontOnly set they find no segment and get 999, as with an empty path.
TEST_F(OutlinePathTest, BestDistanceByMethodAndFacing)
{
    OutlineGeometry s = segment(0, 0, 0, {0, 0}, {2, 0});
    s.normal = QMath::Vec3(0, 1, 0);
    const Path path = pathOf({s});
    const struct {
        QMath::Vec3 p;
        Path::SelectionMethod method;
        bool frontOnly;
        float distance;
    } cases[] = {
        {{1, 3}, Path::SegmentDistance, true, 3},       {{5, 4}, Path::SegmentDistance, false, 5},
        {{5, 0}, Path::SegmentMidPointDistance, false, 4}, {{1, -3}, Path::SegmentDistance, true, 999},
        {{1, -3}, Path::SegmentDistance, false, 3},     {{1, 2}, Path::MidPointDistance, true, 2},
        {{1, -2}, Path::MidPointDistance, true, 999},   {{1, -2}, Path::MidPointDistance, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(path.bestDistanceFromPoint(c.p, c.method, c.frontOnly).x, c.distance);
    EXPECT_FLOAT_EQ(Path().bestDistanceFromPoint({0, 0}, Path::SegmentDistance, false).x, 999);
}

} // namespace
