// The nearest edge, neighbours, brush footprints and the selection's outline that the
// modes answer from their cell tables equal the answers worked out edge by edge and
// cell by cell, in every mode, on canvases that wrap or not, odd-sized, in demo mode
// and with cell records out of place.
#include "GeometryFixture.h"
#include "TestModes.h"

#include "document/FavelList.h"
#include "document/GridLimits.h"
#include "modes/ClassicDrawer.h"
#include "modes/CustomDrawer.h"
#include "modes/PixelDrawer.h"
#include "modes/ShardDrawer.h"
#include "modes/ZuravoDrawer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Square-like cells whose edges lead to other neighbours on even and odd rows.
class RowParityDrawer : public SquareDrawer {
public:
    // Slots 0 and 2 change direction with the row's parity, slots 1 and 3 do not. Slot 0, for
    // instance, leads to direction 0 on even rows and 1 on odd ones. The values are columns of
    // Favel::standardNeighbors, and a slot outside 0 to 3 has no neighbour.
    int getNeighborForLine(int, int y, int slot) override
    {
        static const int directions[2][4] = {{0, 2, 4, 5}, {1, 2, 3, 5}};
        return slot >= 0 && slot < 4 ? directions[y & 1][slot] : -1;
    }
};

// Hexagons that lean by column and lose an edge's neighbour on every third column:
// no two columns alike, so the mode is asked cell by cell.
class LeaningDrawer : public ClassicDrawer {
public:
    // Has to be false, as both the corners and the neighbours below depend on the column.
    bool cellsAlike() override { return false; }
    QMath::Vec3 getFavelPoint(int k, int x, int y) override
    {
        const QMath::Vec3 p = ClassicDrawer::getFavelPoint(k, x, y);
        // Shears the hexagon by its column: in column 2 a corner at y = 0.6 moves 0.06 to the
        // right, in columns 0, 3, 6 and so on nothing moves.
        return QMath::Vec3(p.x + 0.05f * float(x % 3) * p.y, p.y, 0);
    }
    int getNeighborForLine(int x, int y, int slot) override
    {
        // Columns 1, 4, 7 and so on have no neighbour across slot 2. The edge itself is still
        // there for the nearest-edge search and the outline.
        return x % 3 == 1 && slot == 2 ? -1 : ClassicDrawer::getNeighborForLine(x, y, slot);
    }
};

// Hexagons with a single edge, which runs from the first corner to itself.
class OneEdgeDrawer : public ClassicDrawer {
public:
    // The distance search then gets a segment of zero length, and the neighbour search a single
    // slot.
    int numLines() override { return 1; }
};

// A mode to test and its name for failure messages. make returns a new object that the caller
// owns; the tests hand it to a unique_ptr at once, so nothing set on a mode reaches the next case.
struct ModeCase {
    const char* name;
    std::function<FavelDrawer*()> make;
};

const ModeCase kModes[] = {
    {"classic", [] { return new ClassicDrawer; }},   {"custom", [] { return new CustomDrawer; }},
    {"pixel", [] { return new PixelDrawer; }},       {"shards", [] { return new ShardDrawer; }},
    {"zuravo", [] { return new ZuravoDrawer; }},
    {"square", [] { return new SquareDrawer; }},     {"round", [] { return new RoundDrawer; }},
    {"row parity", [] { return new RowParityDrawer; }}, {"leaning", [] { return new LeaningDrawer; }},
    {"one edge", [] { return new OneEdgeDrawer; }},
};

// A canvas box with x1 and y1 exclusive, and the layer's tiling mode in wrap: 0 is none, 1 lets
// neighbours and footprints cross the seam, 2 tiles without letting them cross. The demo flag has
// to be set on the mode by the test, as useCanvas does not apply it.
struct CanvasCase {
    const char* name;
    int x0, y0, x1, y1;
    int wrap;
    bool demo;
    bool misplacedRecords;
};

// The nearest-edge test picks the first two entries by position, so new cases belong after them.
const CanvasCase kCanvases[] = {
    {"whole grid", 0, 0, 32, 32, 0, false, false},
    {"odd rectangle", 3, 2, 29, 27, 0, false, false},
    {"odd rectangle, wrapping", 3, 2, 29, 27, 1, false, false},
    {"small canvas, wrapping", 4, 5, 9, 8, 1, false, false},
    {"tiling that is not wrapping", 3, 2, 29, 27, 2, false, false},
    {"demo canvas, wrapping", 0, 0, 32, 32, 1, true, false},
    {"records out of place", 0, 0, 32, 32, 0, false, true},
};

// Brings a coordinate into first..end-1. The second remainder is for negative differences: with 3
// and 29, v = 2 gives -1 % 26 = -1, then 25, then column 28. An empty range gives first instead of
// dividing by zero.
int wrapInto(int v, int first, int end)
{
    const int size = end - first;
    return size > 0 ? first + ((v - first) % size + size) % size : first;
}

// The queries worked out through the mode's virtual members and the application,
// edge by edge and cell by cell.
class Reference {
public:
    // Keeps a reference, so the mode has to outlive this object.
    explicit Reference(FavelDrawer& mode) : mMode(mode) {}

    // Lists neighbours in slot order, which the comparisons rely on. Each pairs the stored record
    // with the position where it is shown; across a seam the two differ, as the position is left
    // unwrapped.
    std::vector<WrapZiz> neighbours(WrapZiz cell) const
    {
        std::vector<WrapZiz> out;
        Cel* cel = app().getCurrentCel();
        if (!cell.favel || !cel || !cel->favels())
            return out;
        const DocData& doc = app().getDocData();
        int x1 = doc.x1, y1 = doc.y1;
        // Demo mode can only shrink the box, and the wrap further down then uses the shrunken size
        // too.
        if (mMode.demoMode()) {
            x1 = std::min(x1, mMode.getDemoCanvasSize().x);
            y1 = std::min(y1, mMode.getDemoCanvasSize().y);
        }
        // Direction and parity come from the record's own x and y, while the offset is added to
        // the shown position. A record that is out of place or shown one canvas further on
        // therefore keeps the neighbours of the row it names.
        const int x = cell.favel->x, y = cell.favel->y;
        const int edges = std::min(mMode.numLines(), int(FavelDrawer::kLineSlots));
        for (int i = 0; i < edges; ++i) {
            const int e = mMode.getNeighborForLine(x, y, i);
            if (e < 0 || e >= 8)
                continue;
            // In C++ an odd negative y leaves a remainder of -1, so abs is needed to keep the
            // table index at 0 or 1.
            const int* d = Favel::standardNeighbors[std::abs(y % 2)][e];
            const QMath::IVec2 shown(cell.pos.x + d[0], cell.pos.y + d[1]);
            const bool inside = shown.x >= doc.x0 && shown.x < x1 && shown.y >= doc.y0 && shown.y < y1;
            // Tiling mode 2 stops at the canvas border here, just like no tiling.
            if (!inside && wrapMode() != 1)
                continue;
            const QMath::IVec2 stored =
                inside ? shown : QMath::IVec2(wrapInto(shown.x, doc.x0, x1), wrapInto(shown.y, doc.y0, y1));
            // The canvas box is not taken to lie within the grid, so the stored cell is checked
            // before it indexes the array.
            if (stored.x < 0 || stored.x >= FavelApp::FAVEL_WIDTH || stored.y < 0 || stored.y >= FavelApp::FAVEL_HEIGHT)
                continue;
            out.push_back(WrapZiz{&cel->favels()[stored.x + stored.y * FavelApp::FAVEL_WIDTH], shown});
        }
        return out;
    }

    // Grows a footprint ring by ring, adding the neighbours of the last ring's cells. On hexagons
    // far from a border radius 3 gives 1 + 6 + 12 = 19 cells. Radii 0 and 1 both give the centre
    // alone, and anything above 12 counts as 12.
    void footprint(QMath::Vec3 p, int radius, FavelList& list) const
    {
        radius = std::min(radius, 12);
        const QMath::IVec2 cell = mMode.indexAtPos(p);
        const DocData& doc = app().getDocData();
        // The centre is tested against the document's box, not the demo-sized one that neighbours
        // uses.
        const bool inside = cell.x >= doc.x0 && cell.x < doc.x1 && cell.y >= doc.y0 && cell.y < doc.y1;
        if (wrapMode() != 1 && !inside)
            return;
        const QMath::IVec2 stored = doc.wrapIndex(cell);
        Cel* cel = app().getCurrentCel();
        if (!cel || !cel->favels() || stored.x < 0 || stored.x >= FavelApp::FAVEL_WIDTH || stored.y < 0 ||
            stored.y >= FavelApp::FAVEL_HEIGHT)
            return;
        Favel* centre = &cel->favels()[stored.x + stored.y * FavelApp::FAVEL_WIDTH];
        // A record with an index outside the grid cannot be a centre, so the list stays as it was.
        if (centre->index < 0 || centre->index >= FavelApp::FAVEL_WIDTH * FavelApp::FAVEL_HEIGHT)
            return;
        // Cells are told apart by the index in the record, not by where they are stored, so two
        // records with the same index compete for one entry.
        list.uniqueAdd(WrapZiz{centre, cell}, 1.0f, centre->index);
        // The first ring starts at entry 0 and so takes in whatever the list held before. A filled
        // list grows from all its cells, not just from the new centre.
        size_t ringStart = 0, ringEnd = list.entries.size();
        for (int ring = 1; ring < radius; ++ring) {
            // The loop adds to the list it reads, hence the index in place of an iterator and the
            // fixed ringEnd. Cells found now wait for the next ring.
            for (size_t i = ringStart; i < ringEnd; ++i)
                for (const WrapZiz& n : neighbours(list.entries[i]))
                    list.uniqueAdd(n, 1.0f, n.favel->index);
            ringStart = ringEnd;
            ringEnd = list.entries.size();
        }
    }

    // The nearest slot of a cell and its distance.
    int nearestSlot(QMath::IVec2 cell, QMath::Vec3 q, float& limit) const
    {
        // Slot ends come relative to the cell's centre and are moved by it before measuring.
        const QMath::Vec3 centre = mMode.getPosForFavel(cell.x, cell.y);
        int best = -1;
        for (int i = 0; i < std::min(mMode.numLines(), int(FavelDrawer::kLineSlots)); ++i) {
            QMath::Vec3 start, end, unused0, unused1;
            mMode.getFavelLine(cell.x, cell.y, i, start, end, unused0, unused1, 0, 0);
            start += centre;
            end += centre;
            const float d = QMath::Vec3::pointRayDistanceLimited(q, start, end - start, nullptr);
            // limit goes in as the largest distance allowed and comes out as the nearest found.
            // Because the comparison is strict, the lower slot wins a tie and an edge at exactly
            // the limit is not taken.
            if (d < limit) {
                best = i;
                limit = d;
            }
        }
        return best;
    }

    // Uses the cell under the point even when it is off the canvas. Points have y downwards and
    // cell positions upwards, hence the flipped y for the distance.
    OutlineIndex wrappedLineIndexAtPos(QMath::Vec3 p, float limit) const
    {
        const QMath::IVec2 cell = mMode.indexAtPos(p);
        const int slot = nearestSlot(cell, QMath::Vec3(p.x, -p.y, p.z), limit);
        return slot < 0 ? OutlineIndex(0, 0, -1) : OutlineIndex(cell, slot);
    }

    // Packs cell and slot into one number, index * kLineSlots + slot, or gives -1 when there is no
    // cell or no edge within the limit. As limit is passed by value, the caller's copy stays as it
    // was.
    int lineIndexAtPos(QMath::Vec3 p, float limit) const
    {
        const int index = mMode.getFavelIndex(p);
        if (index < 0)
            return -1;
        const QMath::IVec2 cell(index % FavelApp::FAVEL_WIDTH, index / FavelApp::FAVEL_WIDTH);
        const int slot = nearestSlot(cell, QMath::Vec3(p.x, -p.y, p.z), limit);
        return slot < 0 ? -1 : index * FavelDrawer::kLineSlots + slot;
    }

private:
    static FavelApp& app() { return FavelApp::instance(); }
    static int wrapMode()
    {
        // A current layer number out of range falls back to layer -1, and no layer at all counts
        // as not tiling.
        const int n = app().getCurrentLayer();
        const Layer* layer = n >= 0 && n < app().getLayerCount() ? app().getLayer(n) : app().getLayer(-1);
        return layer ? layer->mStatic.tilingMode : 0;
    }

    FavelDrawer& mMode;
};

::testing::AssertionResult sameCells(const std::vector<WrapZiz>& actual, const std::vector<WrapZiz>& expected)
{
    // Settles the sizes first, so the loop can index both lists.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " cells, expected " << expected.size();
    // Both the record and the shown position must agree: one stored cell seen on either side of a
    // seam counts as two different answers.
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i].favel != expected[i].favel || actual[i].pos != expected[i].pos)
            return ::testing::AssertionFailure() << "cell " << i << " at (" << actual[i].pos.x << ", " << actual[i].pos.y
                                                 << "), expected (" << expected[i].pos.x << ", " << expected[i].pos.y
                                                 << ")";
    return ::testing::AssertionSuccess();
}

// The lists hold the same cells in the same order with the same weights and index
// bounds, and a reset of the first leaves none of its weights behind.
::testing::AssertionResult sameListingThroughReset(FavelList& actual, const FavelList& expected)
{
    // Empties the first list once cells, bounds and weights have matched. A mismatch before that
    // returns with the list still filled.
    if (::testing::AssertionResult cells = sameCells(actual.entries, expected.entries); !cells)
        return cells;
    if (actual.minIndex != expected.minIndex || actual.maxIndex != expected.maxIndex)
        return ::testing::AssertionFailure() << "indices " << actual.minIndex << " to " << actual.maxIndex
                                             << ", expected " << expected.minIndex << " to " << expected.maxIndex;
    for (const WrapZiz& cell : expected.entries)
        if (actual.weightAt(cell.favel->index) != expected.weightAt(cell.favel->index))
            return ::testing::AssertionFailure() << "weight " << actual.weightAt(cell.favel->index) << " at index "
                                                 << cell.favel->index;
    // The entries are copied because the reset clears them, and their indices are needed
    // afterwards to look up the weights.
    const std::vector<WrapZiz> listed = actual.entries;
    actual.reset();
    for (const WrapZiz& cell : listed)
        if (actual.weightAt(cell.favel->index) != 0.0f)
            return ::testing::AssertionFailure() << "index " << cell.favel->index << " still weighed after a reset";
    return ::testing::AssertionSuccess();
}

class TabledQueriesTest : public GeometryTest {
protected:
    // Sets up one canvas on the cel and layer that all cases of a test share. The records are put
    // out of place last, after the allocation. Anything derived from the canvas, such as a cell
    // context, has to be taken after this call.
    void useCanvas(const CanvasCase& c)
    {
        cel->allocate(false);
        setCanvas(c.x0, c.y0, c.x1, c.y1);
        setWrap(c.wrap);
        if (c.misplacedRecords) {
            // Footprints tell cells apart by this index, so (16, 14) now clashes with cell (3, 2)
            // if both are reached.
            cellAt(16, 14).index = 3 + 2 * kSide; // the index of another cell
            cellAt(12, 17).y = 18;                // a row of the other parity
            // No footprint can start from this cell, though neighbours still lists it.
            cellAt(20, 12).index = -1;
        }
    }

    // Every mode whose footprints grow neighbour by neighbour, on every canvas. The
    // shard mode's footprints grow by whole super-shapes, the squares' are squares and
    // discs, the Zuravos ones take chosen neighbours (tests/modes).
    void forEachGrowingMode(const std::function<void(const CanvasCase&, FavelDrawer&, const Reference&)>& check)
    {
        for (const ModeCase& m : kModes)
            for (const CanvasCase& c : kCanvases) {
                SCOPED_TRACE(std::string(m.name) + ", " + c.name);
                // Each case gets its own mode. The casts below also skip any mode derived from the
                // three named.
                std::unique_ptr<FavelDrawer> mode(m.make());
                if (dynamic_cast<ShardDrawer*>(mode.get()) || dynamic_cast<PixelDrawer*>(mode.get()) ||
                    dynamic_cast<ZuravoDrawer*>(mode.get()))
                    continue;
                mode->setDemoMode(c.demo);
                useCanvas(c);
                check(c, *mode, Reference(*mode));
                // An ASSERT inside check returns from the callback alone. Without this test the
                // loops would carry on after a fatal failure.
                if (HasFatalFailure())
                    return;
            }
    }

    // Pointer-space points around and beyond the canvas, many near its middle.
    static std::vector<QMath::Vec3> points(int count, float from, float to)
    {
        // The fixed seed repeats the same points on each run, so a failure can be reproduced.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(from, to), middle(10.0f, 22.0f);
        std::vector<QMath::Vec3> out;
        for (int i = 0; i < count; ++i) {
            std::uniform_real_distribution<float>& d = i % 2 ? across : middle;
            // Two declarations in a row fix the order of the draws; as arguments of one call their
            // order would be unspecified.
            const float x = d(random), y = d(random);
            // from and to count cells: columns are kW wide and rows 1 high, so x alone is scaled.
            out.emplace_back(x * kW, y, 0);
        }
        return out;
    }
};

} // namespace

TEST_F(TabledQueriesTest, NeighboursEqualThoseFoundEdgeByEdge)
{
    for (const ModeCase& m : kModes)
        for (const CanvasCase& c : kCanvases) {
            SCOPED_TRACE(std::string(m.name) + ", " + c.name);
            std::unique_ptr<FavelDrawer> mode(m.make());
            mode->setDemoMode(c.demo);
            useCanvas(c);
            const Reference reference(*mode);
            // Taken after the demo mode and canvas are set, then shared by all cells of the case,
            // as nothing in the loops changes either.
            const FavelDrawer::CellContext context = mode->cellContext();
            // Every cell where it is stored, and seen one canvas further right and down.
            const QMath::IVec2 across(c.x1 - c.x0, c.y1 - c.y0);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    for (const QMath::IVec2 shown : {QMath::IVec2(x, y), QMath::IVec2(x, y) + across}) {
                        // On the odd rectangle the shift is (26, 25), so the shown row has the
                        // other parity than the record's. Neighbours have to follow the record.
                        const WrapZiz cell{&cellAt(x, y), shown};
                        const std::vector<WrapZiz> expected = reference.neighbours(cell);
                        // One entry per slot is enough, since a slot leads to at most one
                        // neighbour.
                        WrapZiz found[FavelDrawer::kLineSlots];
                        int count = -1;
                        mode->getNeighborsForFavel(context, cell, found, count);
                        ASSERT_TRUE(sameCells(std::vector<WrapZiz>(found, found + count), expected)) << x << ", " << y;
                        // The overload that makes do without a context has to give the same list
                        // in the same order.
                        ASSERT_TRUE(sameCells(mode->getNeighborsForFavel(cell), expected)) << x << ", " << y;
                    }
        }
}

TEST_F(TabledQueriesTest, FootprintsEqualThoseGrownNeighbourByNeighbour)
{
    // 0 and 1 should both give the centre alone, and 13 the same cells as 12.
    const int radii[] = {0, 1, 2, 3, 5, 12, 13};
    forEachGrowingMode([&](const CanvasCase&, FavelDrawer& mode, const Reference& reference) {
        FavelList list, expected;
        for (const QMath::Vec3& p : points(16, -3.0f, 35.0f))
            for (const int radius : radii) {
                // Needed because footprints grow from whatever the lists already hold.
                list.reset();
                expected.reset();
                mode.getFavelgon(p, radius, &list);
                reference.footprint(p, radius, expected);
                ASSERT_TRUE(sameListingThroughReset(list, expected))
                    << "radius " << radius << " at " << p.x << ", " << p.y;
            }
    });
}

TEST_F(TabledQueriesTest, SegmentsEqualTheirStepsFootprintsGrownAndMerged)
{
    // The segment's dabs are taken straight into its list from the ring order; the
    // reference grows each step's footprint on its own and merges it, step by step
    // as the segment takes them.
    const int sizes[] = {1, 2, 4, 13};
    forEachGrowingMode([&](const CanvasCase& c, FavelDrawer& mode, const Reference& reference) {
        const std::vector<QMath::Vec3> ends = points(12, -3.0f, 35.0f);
        FavelList list, expected, step;
        for (const int size : sizes) {
            // getFavelsBetween takes no size, so the brush size goes in through the application.
            app().setBrushSize(size);
            for (size_t i = 0; i + 1 < ends.size(); ++i) {
                // Every third a single dab, the others up to a few cells long.
                const QMath::Vec3 a = ends[i], b = i % 3 == 0 ? a : a + (ends[i + 1] - a) * 0.3f;
                // list is not reset here: the comparison that ended the previous step emptied it.
                mode.getFavelsBetween(a, b, &list);
                expected.reset();
                // Three steps per column width over the length rounded up: 4.2 long with columns 1
                // wide gives 5 * 3 = 15 steps, so 16 points. A single dab keeps n at 1, which also
                // avoids dividing by zero; its second point falls in the same cell and is skipped.
                int n = 1;
                if (a != b)
                    n = std::max(1, int(double(int((b - a).length() + 1.0f)) * (3.0 / double(mode.getColumnWidth()))));
                // A value no step's cell has, so the first step is not mistaken for a repeat.
                QMath::IVec2 last(INT_MIN, INT_MIN);
                for (int k = 0; k <= n; ++k) {
                    // The slight pull towards the origin, 30 becoming 29.9997, can decide the cell
                    // of a point on a border, so it is part of what is compared.
                    const QMath::Vec3 p = (a + (b - a) * (float(k) / float(n))) * 0.99999f;
                    const QMath::IVec2 cell = mode.indexAtPos(p);
                    const DocData& doc = app().getDocData();
                    const bool inside = cell.x >= doc.x0 && cell.x < doc.x1 && cell.y >= doc.y0 && cell.y < doc.y1;
                    if ((c.wrap != 1 && !inside) || cell == last)
                        continue;
                    // Steps off the canvas do not get here, so a segment that leaves and comes
                    // back to the same cell does not take it twice.
                    last = cell;
                    step.reset();
                    // Grown in a list of its own: in expected the growth would start from the
                    // earlier dabs as well and widen them.
                    reference.footprint(p, size, step);
                    for (const WrapZiz& listed : step.entries)
                        expected.uniqueAdd(listed, 1.0f, listed.favel->index);
                }
                ASSERT_TRUE(sameListingThroughReset(list, expected))
                    << "size " << size << " from " << a.x << ", " << a.y << " to " << b.x << ", " << b.y;
            }
        }
    });
}

TEST_F(TabledQueriesTest, FootprintsAddedToAFilledListGrowFromAllItsCells)
{
    const Reference reference(drawer());
    FavelList list, expected;
    // Both lists start with the same far-off cell, whose growth cannot meet that around (16, 16).
    for (FavelList* l : {&list, &expected})
        l->uniqueAdd(WrapZiz{&cellAt(3, 3), QMath::IVec2(3, 3)}, 1.0f, cellAt(3, 3).index);
    drawer().getFavelgon(pointerCentre(16, 16), 3, &list);
    reference.footprint(pointerCentre(16, 16), 3, expected);
    EXPECT_TRUE(sameCells(list.entries, expected.entries));
    // Radius 3 is 1 + 6 + 12 = 19 cells around (16, 16) and as many around the cell that was there
    // before.
    EXPECT_EQ(list.entries.size(), 19u + 19u);

    // Entries dropped without a reset keep their weights, which the growth respects.
    list.entries.clear();
    expected.entries.clear();
    // The new centre lies within the footprint just dropped, so it already carries a weight when
    // the growth starts.
    drawer().getFavelgon(pointerCentre(16, 15), 4, &list);
    reference.footprint(pointerCentre(16, 15), 4, expected);
    EXPECT_TRUE(sameCells(list.entries, expected.entries));
}

TEST_F(TabledQueriesTest, NearestEdgeEqualsTheOneFoundEdgeByEdge)
{
    // The first takes whichever edge is nearest; the smaller ones leave more and more points with
    // no edge at all.
    const float limits[] = {9999.0f, 0.5f, 0.2f, 0.05f};
    // Where distances tie or nearly tie: the centre, corners, edge middles, the
    // lines from the centre through the corners, and just outside the corners.
    std::vector<QMath::Vec3> special;
    // The third cell lies far outside the grid, where floats are about 0.0001 apart and near ties
    // are most easily decided by rounding.
    for (const QMath::IVec2 cell : {QMath::IVec2(10, 10), QMath::IVec2(9, 11), QMath::IVec2(2600, 1900)}) {
        const QMath::Vec3 c = pointerCentre(cell.x, cell.y);
        special.push_back(c);
        for (int k = 0; k < 6; ++k) {
            // The next corner wraps from 5 back to 0. The y is negated below because the points
            // have y downwards.
            const QMath::Vec3 a = Favel::zizPoints[k], b = Favel::zizPoints[(k + 1) % 6];
            for (const float t : {1.0f, 0.999f, 0.6f, 0.3f, 0.01f, 1.001f, 1.05f})
                special.push_back(c + QMath::Vec3(a.x * t, -a.y * t, 0));
            // Half the sum of two neighbouring corners is the middle of the edge between them.
            special.push_back(c + QMath::Vec3((a.x + b.x) * 0.5f, -(a.y + b.y) * 0.5f, 0));
        }
    }
    for (const ModeCase& m : kModes)
        for (const CanvasCase& c : {kCanvases[0], kCanvases[1]}) {
            SCOPED_TRACE(std::string(m.name) + ", " + c.name);
            std::unique_ptr<FavelDrawer> mode(m.make());
            useCanvas(c);
            const Reference reference(*mode);
            std::vector<QMath::Vec3> all = points(600, -3.0f, 35.0f);
            const std::vector<QMath::Vec3> far = points(200, 1500.0f, 3000.0f);
            all.insert(all.end(), far.begin(), far.end());
            // The three cells add 3 * (1 + 6 * 8) = 147 points to the 800 random ones.
            all.insert(all.end(), special.begin(), special.end());
            for (const QMath::Vec3& p : all) {
                float nearest = 9999.0f;
                // Run for its effect on nearest, which goes in as 9999 and comes out as the
                // distance of the closest edge. The slot is not needed.
                reference.nearestSlot(mode->indexAtPos(p), QMath::Vec3(p.x, -p.y, 0), nearest);
                // Also a limit at exactly the nearest distance, which no edge is nearer than.
                for (const float limit : {limits[0], limits[1], limits[2], limits[3], nearest}) {
                    ASSERT_EQ(mode->wrappedLineIndexAtPos(p, limit), reference.wrappedLineIndexAtPos(p, limit))
                        << p.x << ", " << p.y << " within " << limit;
                    ASSERT_EQ(mode->lineIndexAtPos(p, limit), reference.lineIndexAtPos(p, limit))
                        << p.x << ", " << p.y << " within " << limit;
                }
            }
        }
}

namespace {

// The selection's outline worked out over the whole grid, cell by cell and edge by
// edge through the mode's virtual members: the edges of selected cells whose
// neighbour across is not selected (across a tiling seam, a selected cell farther
// than 8 cells is no neighbour), held to the canvas box unless a transformed layer
// tiles. Segments sorted, as the walk's order is not the selection's.
std::vector<std::array<float, 4>> sortedSegments(const std::vector<QMath::Vec3>& points)
{
    // Points pair up as start and end. An edge listed the other way round would count as
    // different, and duplicates are kept, so the number of times an edge is drawn is compared too.
    std::vector<std::array<float, 4>> segments;
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        segments.push_back({points[i].x, points[i].y, points[i + 1].x, points[i + 1].y});
    std::sort(segments.begin(), segments.end());
    return segments;
}

std::vector<std::array<float, 4>> wholeGridOutline(FavelDrawer& mode, int wrap, bool transformed)
{
    FavelApp& app = FavelApp::instance();
    const DocData& doc = app.getDocData();
    // The bounds test has to come first: (-1, 1) would otherwise give the index of the last cell
    // in row 0.
    const auto selected = [&](int x, int y) {
        return GridLimits::contains(x, y) && app.selectionPositionOf(x + y * FavelApp::FAVEL_WIDTH) != -1;
    };
    std::vector<QMath::Vec3> points;
    for (int y = 0; y < FavelApp::FAVEL_HEIGHT; ++y)
        for (int x = 0; x < FavelApp::FAVEL_WIDTH; ++x) {
            if (!selected(x, y))
                continue;
            for (int i = 0; i < mode.numLines(); ++i) {
                // An edge without a neighbour, given by a value outside 0 to 7, skips the test
                // below and is part of the outline whatever else is selected.
                const int n = mode.getNeighborForLine(x, y, i);
                if (n >= 0 && n < 8) {
                    const int* d = Favel::standardNeighbors[std::abs(y % 2)][n];
                    QMath::IVec2 next(x + d[0], y + d[1]);
                    // Any tiling mode wraps here, 2 included, unlike in Reference::neighbours,
                    // where 1 alone does.
                    if (wrap != 0)
                        next = QMath::IVec2(wrapInto(next.x, doc.x0, doc.x1), wrapInto(next.y, doc.y0, doc.y1));
                    // Measured between stored cells. On the canvas from 3 to 29, column 28 leads
                    // to column 3, 25 away, so the edge is kept. On the one from 4 to 9, column 8
                    // leads to 4, only 4 away, and the edge between two selected cells is dropped.
                    const float dx = float(next.x - x), dy = float(next.y - y);
                    if (selected(next.x, next.y) && (wrap == 0 || std::sqrt(dx * dx + dy * dy) < 8.0f))
                        continue;
                }
                const QMath::Vec3 c = mode.getPosForFavel(x, y);
                QMath::Vec3 start, end, unused0, unused1;
                mode.getFavelLine(x, y, i, start, end, unused0, unused1, 0, 0);
                points.push_back(c + start);
                points.push_back(c + end);
            }
        }
    // Clamping moves points but drops none: an edge beyond the box stays in the list, flattened
    // onto the border. The top left corner has the largest y, so the box runs down from t.y.
    if (wrap == 0 || !transformed) {
        const QMath::Vec3 t = mode.getCanvasTopLeft();
        const QMath::Vec3 s = app.getCanvasSize();
        for (QMath::Vec3& p : points) {
            p.x = std::min(t.x + s.x, std::max(t.x, p.x));
            p.y = std::min(t.y, std::max(t.y - s.y, p.y));
        }
    }
    return sortedSegments(points);
}

} // namespace

TEST_F(TabledQueriesTest, TheSelectionOutlineEqualsTheOneWorkedOutOverTheWholeGrid)
{
    using QMath::IVec2;
    // The block is 7 by 6 cells, and the ring its outermost 22.
    std::vector<IVec2> block, ring, canvas;
    for (int y = 10; y < 16; ++y)
        for (int x = 8; x < 15; ++x) {
            block.emplace_back(x, y);
            if (x == 8 || x == 14 || y == 10 || y == 15)
                ring.emplace_back(x, y);
        }
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            canvas.emplace_back(x, y);
    // Rows long enough that runs of inner cells are passed over, broken by a hole and a notch.
    std::vector<IVec2> wide;
    // Two cells are left out: (13, 8) inside becomes the hole, (20, 3) in the top row the notch.
    for (int y = 3; y < 15; ++y)
        for (int x = 2; x < 28; ++x)
            if (!(x == 13 && y == 8) && !(x == 20 && y == 3))
                wide.emplace_back(x, y);
    // The seam case uses columns 3 and 28 and rows 2 and 26, the outermost ones of the odd
    // rectangle, so its cells meet across the wrap.
    const struct {
        const char* name;
        std::vector<IVec2> cells;
    } selections[] = {
        {"one cell", {{10, 10}}},
        {"a block", block},
        {"a ring around a hole", ring},
        {"scattered", {{1, 1}, {2, 1}, {5, 9}, {6, 10}, {20, 3}, {20, 4}, {30, 30}}},
        {"the grid's corners and edges", {{0, 0}, {31, 0}, {0, 31}, {31, 31}, {0, 15}, {31, 16}}},
        {"both sides of a seam", {{3, 5}, {28, 5}, {4, 2}, {4, 26}, {9, 5}, {4, 5}}},
        {"everything", canvas},
        {"a wide block with a hole and a notch", wide},
    };
    for (const ModeCase& m : kModes)
        for (const CanvasCase& c : kCanvases)
            for (const bool transformed : {false, true}) {
                // A transform changes the outline only on a tiling layer.
                if (c.demo || c.misplacedRecords || (transformed && c.wrap == 0))
                    continue;
                std::unique_ptr<FavelDrawer> mode(m.make());
                useCanvas(c);
                // Written for both values, as the layer is shared by all cases and would otherwise
                // keep the last transform.
                layer->mDynamic[0].x = transformed ? 0.5f : 0.0f;
                for (const auto& s : selections) {
                    SCOPED_TRACE(std::string(m.name) + ", " + c.name + (transformed ? ", transformed" : "") + ", " +
                                 s.name);
                    std::vector<ZizIndex> list;
                    for (const IVec2 cell : s.cells)
                        list.emplace_back(cell.x + cell.y * FavelApp::FAVEL_WIDTH);
                    // Has to come before both outlines: the mode's is calculated from this
                    // selection, and wholeGridOutline asks the application for it cell by cell.
                    app().setSelectionArea(list, false);
                    mode->calcSelectionOutline();
                    // Both sides are sorted, so what counts is the set of edges and how often each
                    // occurs, not the order of the walk.
                    ASSERT_EQ(sortedSegments(mode->selectionOutline()), wholeGridOutline(*mode, c.wrap, transformed));
                }
            }
    // The layer and the application's selection outlast the modes made here, so both are put back
    // at the end.
    layer->mDynamic[0].x = 0.0f;
    app().setSelectionArea({}, false);
}
