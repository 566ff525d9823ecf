// A cel stores its cells only where one was written: unwritten cells read as the
// blank cell of their place, and what painting, copying, the undo comparison,
// clearing and the record do with a cel is what they do with a plain dense grid.
#include "support/GridSize.h"
#include "support/SmallDocument.h"

#include "document/FavelGrid.h"
#include "document/GridLimits.h"
#include "document/GridRows.h"
#include "files/UndoField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Not a multiple of the tile side: the last column and row of tiles are cut short.
constexpr int kWidth = 40;
constexpr int kHeight = 24;
constexpr size_t kTileBytes = size_t(FavelGrid::kTileSide) * FavelGrid::kTileSide * sizeof(Favel);

Favel::HData content(uint32_t rgba, uint8_t texID = 0, uint8_t shardShape = 0)
{
    Favel::HData h{};
    for (int i = 0; i < 4; ++i)
        h.color[i] = uint8_t(rgba >> (8 * i));
    h.texID = texID;
    h.shardShape = shardShape;
    return h;
}

bool same(const Favel::HData& a, const Favel::HData& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The two grids stored and marked the same tiles and rows, and read as the same cells.
void expectSameGrids(FavelGrid& a, FavelGrid& b, int64_t cells)
{
    EXPECT_EQ(a.touchedTiles(), b.touchedTiles());
    for (size_t number : a.touchedTiles())
        EXPECT_EQ(a.touchedRows(number), b.touchedRows(number)) << "tile " << number;
    for (int64_t index = 0; index < cells; ++index) {
        ASSERT_TRUE(same(a.cell(index).hdata(), b.cell(index).hdata())) << index;
        ASSERT_EQ(a.storedCell(index) != nullptr, b.storedCell(index) != nullptr) << index;
    }
}

// What the cells must read as: every cell's content bytes in row order.
struct DenseGrid {
    std::vector<Favel::HData> cells = std::vector<Favel::HData>(size_t(kWidth) * kHeight);

    Favel::HData& at(int x, int y) { return cells[size_t(x) + size_t(y) * kWidth]; }

    // The cell rectangle of a record of this grid: cells off the grid are zero.
    std::vector<unsigned char> rectangle(int x0, int y0, int x1, int y1)
    {
        std::vector<unsigned char> bytes;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Favel::HData h = GridLimits::contains(x, y) ? at(x, y) : Favel::HData{};
                const auto* raw = reinterpret_cast<const unsigned char*>(&h);
                bytes.insert(bytes.end(), raw, raw + sizeof h);
            }
        }
        return bytes;
    }
};

class CelStorage : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        FavelApp::FAVEL_WIDTH = kWidth; // the base fixture puts the size back
        FavelApp::FAVEL_HEIGHT = kHeight;
        makeDocument(1, 2);
        setCanvas(0, 0, kWidth, kHeight);
        app().setSelectionArea({}, false);
        cel = app().justAddCel(0, 0, Cel::FavelCel);
        ASSERT_NE(cel, nullptr);
        app().setCel(0, 0);
        app().clearUndo();
        app().copyToPrevoiusState();
    }

    static void setCanvas(int x0, int y0, int x1, int y1) { testsupport::setCanvas(x0, y0, x1, y1); }

    void paint(int x, int y, const Favel::HData& h)
    {
        cel->favelAt(QMath::IVec2(x, y))->setHData(h);
        cel->dirtyCache();
        reference.at(x, y) = h;
    }

    // Every cell reads as the reference has it, at its own position, and the record
    // carries the reference's cells of the canvas.
    void expectReference(const std::string& step)
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Favel cell = cel->cellAt(QMath::IVec2(x, y));
                ASSERT_TRUE(same(cell.hdata(), reference.at(x, y))) << step << " at " << x << ", " << y;
                ASSERT_EQ(cell.x, x) << step;
                ASSERT_EQ(cell.y, y) << step;
                ASSERT_EQ(cell.index, x + y * kWidth) << step;
            }
        }
        const DocData& doc = app().getDocData();
        EXPECT_EQ(recordCells(*cel), reference.rectangle(doc.x0, doc.y0, doc.x1, doc.y1)) << step;
    }

    // The cell rectangle of the cel's record: after version, type and four sizes.
    static std::vector<unsigned char> recordCells(Cel& c)
    {
        const DocData& doc = app().getDocData();
        const size_t bytes = size_t(doc.x1 - doc.x0) * size_t(doc.y1 - doc.y0) * Favel::kHDataBytes;
        const BinaryData record = c.createSaveData(true, false);
        EXPECT_GE(size_t(record.size), 18 + bytes);
        return std::vector<unsigned char>(record.data + 18, record.data + 18 + bytes);
    }

    Cel* cel = nullptr;
    DenseGrid reference;
    DenseGrid saved;
};

TEST_F(CelStorage, UnwrittenCellsReadAsTheBlankCellOfTheirPlaceAndReadingStoresNothing)
{
    for (const bool filled : {false, true}) {
        Cel fresh(Cel::FavelCel);
        fresh.allocate(filled);
        const Favel::HData blank = content(filled ? 0xFFFFFFFFu : 0u);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Favel cell = fresh.cellAt(QMath::IVec2(x, y));
                ASSERT_TRUE(same(cell.hdata(), blank)) << x << ", " << y;
                ASSERT_EQ(cell.index, x + y * kWidth);
            }
        }
        EXPECT_EQ(fresh.cellAt(QMath::IVec2(kWidth, 0)).colorWord(), 0u) << "off the grid";
        int visited = 0;
        fresh.favels()->forEach(-3, kWidth + 3, -3, kHeight + 3, [&](int x, int y, const Favel& cell) {
            EXPECT_TRUE(cell.x == x && cell.y == y && cell.index == x + y * kWidth) << x << ", " << y;
            ++visited;
        });
        EXPECT_EQ(visited, kWidth * kHeight) << "the grid's cells, each once";
        fresh.recalcBounds();
        EXPECT_EQ(fresh.mBoundsEmpty, !filled);
        fresh.doColorListUpdate();
        EXPECT_EQ(fresh.mColorCount, filled ? 1 : 0);
        DenseGrid white;
        for (Favel::HData& h : white.cells)
            h = blank;
        EXPECT_EQ(recordCells(fresh), white.rectangle(0, 0, kWidth, kHeight));
        EXPECT_EQ(fresh.favels()->storedBytes(), 0u) << filled;
    }

    // The combined cel, the undo comparison and the file's origin cell read the current cel.
    app().updateCombinedCel(0, true);
    app().addUndoState(UndoField::Stroke, "Paint");
    app().finishUndoState();
    EXPECT_EQ(app().getUndoCount(), 0) << "nothing changed";
    EXPECT_EQ(cel->favels()->storedBytes(), 0u);
    EXPECT_EQ(app().getCombinedCel()->favels()->storedBytes(), 0u);
}

TEST_F(CelStorage, PaintedCellsCostTheirTilesAndStayWhereTheyAre)
{
    Favel* first = cel->favelAt(QMath::IVec2(1, 1));
    first->setHData(content(0xFF0000FFu));
    paint(2, 1, content(0xFF00FF00u));
    paint(15, 15, content(0xFFFF0000u));
    paint(kWidth - 1, kHeight - 1, content(0xFFFFFFFFu));
    EXPECT_LE(cel->favels()->storedBytes(), 2 * kTileBytes + 1024) << "two tiles and their table";
    for (int x = 16; x < kWidth; ++x)
        paint(x, 0, content(0x80808080u));
    EXPECT_EQ(first->colorWord(), 0xFF0000FFu) << "a stored cell does not move";
    EXPECT_EQ(app().getCelForFavel(first), cel);
    Favel copy = *first;
    EXPECT_EQ(app().getCelForFavel(&copy), nullptr);
}

TEST_F(CelStorage, EditsGiveWhatADenseGridGives)
{
    const int right = kWidth - 1, bottom = kHeight - 1;
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"paint the corners, the edges and both sides of tile seams",
         [&] {
             const int spots[][2] = {{0, 0},      {right, 0},  {0, bottom}, {right, bottom}, {20, 0},
                                     {0, 12},     {right, 12}, {20, bottom}, {15, 15},       {16, 16},
                                     {31, 15},    {32, 16}};
             uint8_t n = 0;
             for (const auto& spot : spots) {
                 ++n;
                 paint(spot[0], spot[1], content(0xFF000000u | n, n, uint8_t(n % 3)));
             }
         }},
        {"a stroke records the cells it changed, in order",
         [&] {
             saved = reference;
             app().addUndoState(UndoField::Stroke, "Paint");
             paint(5, 5, content(0xFF123456u));                 // a new tile
             paint(0, 0, reference.at(0, 0));                   // painted again, unchanged
             paint(right, bottom, content(0u));                 // erased
             paint(33, 20, content(0xFF000000u, 0, 2));         // the cut-short tile
             app().finishUndoState();
             const UndoField* record = app().getUndoState(app().getUndoCount() - 1);
             ASSERT_NE(record, nullptr);
             std::vector<int> changed;
             for (int i = 0; i < kWidth * kHeight; ++i) {
                 if (!same(saved.cells[size_t(i)], reference.cells[size_t(i)]))
                     changed.push_back(i);
             }
             ASSERT_EQ(record->pieces.size(), changed.size());
             for (size_t k = 0; k < changed.size(); ++k) {
                 EXPECT_EQ(record->pieces[k].index, changed[k]);
                 EXPECT_TRUE(same(record->pieces[k].before, saved.cells[size_t(changed[k])]));
                 EXPECT_TRUE(same(record->pieces[k].after, reference.cells[size_t(changed[k])]));
             }
         }},
        {"undo the stroke",
         [&] {
             app().undo(false);
             std::swap(saved, reference);
         }},
        {"redo the stroke",
         [&] {
             app().redo(false);
             std::swap(saved, reference);
         }},
        {"a copy on the next frame has the cells and is its own",
         [&] {
             Cel* original = cel;
             cel = app().justDuplicateCel(original->mIndex, 0, 1);
             ASSERT_NE(cel, nullptr);
             ASSERT_NE(cel->favels(), original->favels());
             app().setCel(0, 1);
             const Favel::HData before = original->cellAt(QMath::IVec2(7, 7)).hdata();
             paint(7, 7, content(0xFFABCDEFu));
             EXPECT_TRUE(same(original->cellAt(QMath::IVec2(7, 7)).hdata(), before));
         }},
        {"the canvas shifted partly off the grid, recorded and read back",
         [&] {
             setCanvas(3, -3, kWidth + 5, 20); // starting inside a tile
             const BinaryData record = cel->createSaveData(false, false);
             ASSERT_TRUE(cel->fromData(record.data, unsigned(record.size)));
             for (int y = 0; y < kHeight; ++y) {
                 for (int x = 0; x < kWidth; ++x) {
                     if (x < 3 || y >= 20)
                         reference.at(x, y) = Favel::HData{}; // the record holds the canvas only
                 }
             }
         }},
        {"clearing the cel",
         [&] {
             setCanvas(0, 0, kWidth, kHeight);
             app().clear(true, false, false);
             for (Favel::HData& h : reference.cells) {
                 std::fill(h.color, h.color + 4, 0); // the shard shape stays
                 h.texID = 0;
             }
         }},
    };
    expectReference("a new cel");
    for (const auto& [name, step] : steps) {
        step();
        expectReference(name);
    }
}

TEST_F(CelStorage, TheRecordOfASparseCelIsTheRecordOfTheSameCellsAllStored)
{
    paint(3, 2, content(0xFF000001u, 4, 1));
    paint(kWidth - 1, 0, content(0xFF000002u));
    Cel dense(Cel::FavelCel);
    dense.allocate(false);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            dense.favelAt(QMath::IVec2(x, y))->setHData(reference.at(x, y));
    }
    ASSERT_GE(dense.favels()->storedBytes(), size_t(kWidth) * kHeight * sizeof(Favel));
    dense.mUID = cel->mUID;
    dense.mIndex = cel->mIndex;
    dense.mProperties = cel->mProperties;
    for (const auto& canvas : {std::vector<int>{0, 0, kWidth, kHeight}, std::vector<int>{3, -4, kWidth + 6, 30}}) {
        setCanvas(canvas[0], canvas[1], canvas[2], canvas[3]);
        cel->dirtyCache();
        dense.dirtyCache();
        const BinaryData sparseRecord = cel->createSaveData(false, false);
        const BinaryData denseRecord = dense.createSaveData(false, false);
        EXPECT_EQ(std::vector<unsigned char>(sparseRecord.data, sparseRecord.data + sparseRecord.size),
                  std::vector<unsigned char>(denseRecord.data, denseRecord.data + denseRecord.size));
    }
}

// Reading a record finds the box of the painted cells on the canvas as it copies
// them: the same box recalculating finds, whatever the canvas was when the record
// was written and is when it is read.
TEST_F(CelStorage, ARecordReadFindsTheBoundsThatRecalculatingFinds)
{
    struct Case {
        const char* what;
        std::vector<int> written, read;
        bool painted;
        bool outlined = false;
    };
    const Case cases[] = {
        {"the whole grid both times", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, true},
        {"read on a smaller canvas", {0, 0, kWidth, kHeight}, {5, 3, 30, 20}, true},
        {"written past the grid's edges", {-3, -4, kWidth + 6, 30}, {0, 0, kWidth, kHeight}, true},
        {"written from a patch inside one tile", {1, 1, 6, 5}, {0, 0, kWidth, kHeight}, true},
        {"only unpainted content", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, false},
        {"outlined cells beside the painted ones", {5, 3, 30, 20}, {5, 3, 30, 20}, true, true},
        {"only outlined cells", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, false, true},
    };
    for (const Case& c : cases) {
        reference = DenseGrid();
        cel->allocate(false);
        paint(0, 10, content(0, 7)); // content, but no colour: stored, not painted
        if (c.painted) {
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {17, 4}, {33, 21}, {kWidth - 1, 15}, {6, 23}})
                paint(x, y, content(0xFF000000u + uint32_t(x * 64 + y)));
        }
        cel->outlines.clear();
        if (c.outlined) {
            // Off the canvas of their case, and outside the painted cells' box.
            for (const auto& [x, y, slot] : std::vector<std::tuple<int, int, int>>{{1, 0, 2}, {kWidth - 1, 22, 0}, {9, 1, 5}})
                cel->outlines.byIndex(lineIndexFor(x, y, slot)) = Outline(0xFF00FFFFu, 128, 0, 0);
            cel->outlines.updateOrderedList(true);
        }
        setCanvas(c.written[0], c.written[1], c.written[2], c.written[3]);
        const BinaryData record = cel->createSaveData(true, false);
        const std::vector<unsigned char> cells = recordCells(*cel);
        setCanvas(c.read[0], c.read[1], c.read[2], c.read[3]);
        Cel back(Cel::FavelCel);
        ASSERT_TRUE(back.fromData(record.data, unsigned(record.size))) << c.what;
        const QMath::IVec2 min = back.mBoundsMin, max = back.mBoundsMax;
        const bool empty = back.mBoundsEmpty;
        back.recalcBounds();
        EXPECT_EQ(empty, back.mBoundsEmpty) << c.what;
        EXPECT_EQ(empty, !c.painted && !c.outlined) << c.what;
        if (!empty) {
            EXPECT_EQ(min, back.mBoundsMin) << c.what;
            EXPECT_EQ(max, back.mBoundsMax) << c.what;
        }
        setCanvas(c.written[0], c.written[1], c.written[2], c.written[3]);
        EXPECT_EQ(recordCells(back), cells) << c.what;
    }
}

// A rectangle written whole stores the tiles that hold a cell other than the blank
// one, a run of them at a time, and reports the painted cells; on a grid wider than
// one run, with cut-short tiles at the right and the bottom and a rectangle that
// starts inside a tile or covers whole tiles, each cell reads back as written, at
// its own place, one at a time and as a rectangle.
TEST(FavelGridRect, AWrittenRectangleReadsBackAndStoresOnlyTilesThatAreNotBlank)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 70 + 7, height = side + 4;
    for (const auto& [filled, x0, y0] : {std::tuple(false, 5, 3), std::tuple(true, 5, 3), std::tuple(false, 0, 0),
                                         std::tuple(true, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << "from " << x0 << ", " << y0);
        FavelGrid grid(width, height, filled);
        const Favel::HData blank = content(filled ? 0xFFFFFFFFu : 0u);
        const size_t rowBytes = size_t(width - x0) * Favel::kHDataBytes;
        std::vector<Favel::HData> written(size_t(width - x0) * size_t(height - y0), blank);
        const auto at = [&](int x, int y) -> Favel::HData& { return written[size_t(x - x0) + size_t(y - y0) * (width - x0)]; };
        // Painted cells in the first tile, about the run's end, in the last, cut-short
        // tile and in the bottom band; a cell of content but no colour.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {x0, y0}, {side * 63 + 2, 7}, {side * 64, 7}, {side * 65 + 15, 15}, {width - 1, height - 1}, {40, side + 1}})
            at(x, y) = content(0xFF000000u + uint32_t(x + y), uint8_t(x % 7));
        at(side * 30, 9) = content(0, 9);
        FavelGrid::Painted expected;
        std::vector<bool> tileWritten(size_t((width + side - 1) / side) * 2);
        const auto tileOf = [&](int x, int y) { return size_t(x / side) + size_t(y / side) * ((width + side - 1) / side); };
        for (int y = y0; y < height; ++y) {
            for (int x = x0; x < width; ++x) {
                if (!same(at(x, y), blank))
                    tileWritten[tileOf(x, y)] = true;
                if (at(x, y).color[0] | at(x, y).color[1] | at(x, y).color[2] | at(x, y).color[3]) {
                    ++expected.count;
                    expected.min = QMath::IVec2(std::min(expected.min.x, x), std::min(expected.min.y, y));
                    expected.max = QMath::IVec2(std::max(expected.max.x, x), std::max(expected.max.y, y));
                }
            }
        }
        const FavelGrid::Painted painted =
            grid.setRect(x0, width, y0, height, reinterpret_cast<const char*>(written.data()), rowBytes);
        EXPECT_EQ(painted.count, expected.count) << filled;
        EXPECT_EQ(painted.min, expected.min) << filled;
        EXPECT_EQ(painted.max, expected.max) << filled;
        FavelGrid copy(grid);
        for (FavelGrid* g : {&grid, &copy}) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int64_t index = x + int64_t(y) * width;
                    const Favel cell = g->cell(index);
                    const Favel::HData want = x >= x0 && y >= y0 ? at(x, y) : blank;
                    ASSERT_TRUE(same(cell.hdata(), want)) << filled << " at " << x << ", " << y;
                    ASSERT_TRUE(cell.x == x && cell.y == y && cell.index == index) << x << ", " << y;
                    ASSERT_EQ(g->storedCell(index) != nullptr, tileWritten[tileOf(x, y)]) << x << ", " << y;
                }
            }
        }
        std::vector<Favel::HData> read(written.size());
        grid.getRect(x0, width, y0, height, reinterpret_cast<char*>(read.data()), rowBytes);
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_TRUE(same(read[i], written[i])) << "cell " << i << " of the rectangle";
        // Written again blank: the stored tiles take the blank content and stay stored.
        const std::vector<Favel::HData> blanks(written.size(), blank);
        const Favel* kept = grid.storedCell(side * 64);
        EXPECT_EQ(grid.setRect(x0, width, y0, height, reinterpret_cast<const char*>(blanks.data()), rowBytes).count,
                  filled ? int64_t(blanks.size()) : 0);
        EXPECT_EQ(grid.storedCell(side * 64 + 7 * width), kept + 7 * side);
        EXPECT_TRUE(same(grid.cell(side * 64 + 7 * width).hdata(), blank));
    }
}

// One cell written with set leaves what a one-cell rectangle leaves: the same contents,
// the same tiles stored and the same tiles touched, on a blank and a filled grid, for
// the blank cell, a painted one and one of content but no colour, where a tile is
// stored and where none is.
TEST(FavelGridRect, OneCellSetLeavesWhatItsRectangleLeaves)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 3 + 5, height = side * 2 + 3;
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "blank");
        const Favel::HData blank = content(filled ? 0xFFFFFFFFu : 0u);
        FavelGrid bySet(width, height, filled), byRect(width, height, filled);
        const std::vector<std::pair<int64_t, Favel::HData>> writes{
            {3, content(0xFF0000FFu)},          {5, blank},
            {side + 2, blank},                  {2 * side + 1 + width * side, content(0, 4)},
            {width * height - 1, content(0x80808080u, 2)}, {width * height - 1, blank}};
        for (const auto& [index, cell] : writes) {
            bySet.set(index, cell);
            const int x = int(index % width), y = int(index / width);
            byRect.setRect(x, x + 1, y, y + 1, reinterpret_cast<const char*>(&cell), sizeof cell);
        }
        expectSameGrids(bySet, byRect, int64_t(width) * height);
    }
}

// Cells written as one list leave what their writes one by one leave, whatever the
// list's order: runs along a row that cross a tile's edge or the row's end, a run of
// blanks before a painted cell in a tile not stored, a run of blanks alone, repeats,
// runs in the next row, two rows on and back in a row before, and a stroke's block
// across a tile corner in row order, written three times: blank but for one cell, then
// painted, storing its tiles, then painted again into its stored rows, as an undo
// writes it.
TEST(FavelGridRect, CellsWrittenAsOneListLeaveWhatTheirOneCellSetsLeave)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 3 + 5, height = side * 2 + 3;
    const int64_t rowEnd = int64_t(width) * side - 2; // the last two cells of row side - 1
    std::vector<int64_t> block;
    for (int pass = 0; pass < 3; ++pass)
        for (int y = side - 3; y < side + 4; ++y)
            for (int x = side - 5; x < side + 5; ++x)
                block.push_back(x + int64_t(y) * width);
    const std::vector<std::vector<int64_t>> lists{block,
        {side - 2, side - 1, side, side + 1, side + 2},
        {rowEnd, rowEnd + 1, rowEnd + 2, rowEnd + 3},
        {2 * side + 4, 2 * side + 5, 2 * side + 6, 7, 3, 2 * side + 5},
        {int64_t(width) * (side + 1) + 1, int64_t(width) * (side + 1) + 2, int64_t(width) * height - 1},
        {width * 2 + 3, width * 3 + 1, width * 3 + 2, width * 4 - 1, width * 4, width * 6 + 4, width * 2 + 9,
         width * 3 + 40}};
    for (const bool filled : {false, true}) {
        const Favel::HData blank = content(filled ? 0xFFFFFFFFu : 0u);
        for (size_t l = 0; l < lists.size(); ++l) {
            SCOPED_TRACE(std::string(filled ? "filled, list " : "blank, list ") + std::to_string(l));
            const std::vector<int64_t>& indices = lists[l];
            // Blank but for the third cell of the list, and the last one in the last list.
            std::vector<Favel::HData> cells(indices.size(), blank);
            cells[2] = content(0xFF0000FFu, 3);
            for (size_t i = indices.size() / 3; l == 0 && i < indices.size(); ++i)
                cells[i] = content(0xFF000000u + uint32_t(i), uint8_t(i));
            FavelGrid bySet(width, height, filled), byList(width, height, filled);
            for (size_t i = 0; i < indices.size(); ++i)
                bySet.set(indices[i], cells[i]);
            byList.setEach(
                indices.size(), [&](size_t i) { return indices[i]; },
                [&](size_t i) -> const Favel::HData& { return cells[i]; });
            expectSameGrids(bySet, byList, int64_t(width) * height);
        }
        // A list of blanks alone stores nothing.
        FavelGrid untouched(width, height, filled);
        untouched.setEach(
            3, [](size_t i) { return int64_t(i); }, [&](size_t) -> const Favel::HData& { return blank; });
        EXPECT_TRUE(untouched.untouched());
    }
}

// Cells looked up a tile's row at a time are the cells at() gives, and the lookups leave
// the tiles stored and the rows marked that at() leaves, in the same order: a cluster
// across tile edges in no row order, rows of three tiles, lookups whose rows share a
// slot (row 0 of the fourth tile column and row 1 of the first) met in turn and again,
// the last cell of the grid; on a blank and a filled grid, with tiles stored before.
TEST(FavelGridRect, CellsLookedUpByRowsAreThoseOfAtAndMarkWhatItMarks)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 4 + 3, height = side * 2 + 5;
    const std::vector<std::vector<QMath::IVec2>> lists{
        {{side, side}, {side - 1, side}, {side, side - 1}, {side + 1, side + 1}, {side - 2, side + 2},
         {side - 1, side - 2}, {side, side}},
        {{side - 3, 4}, {2 * side + 2, 4}, {side + 7, 4}, {2 * side + 2, 5}},
        {{3 * side, 0}, {1, 1}, {3 * side + 2, 0}, {2, 1}, {3 * side, 0}},
        {{width - 1, height - 1}, {0, 0}, {width - 1, height - 2}}};
    for (const bool filled : {false, true}) {
        for (size_t l = 0; l < lists.size(); ++l) {
            SCOPED_TRACE(std::string(filled ? "filled, list " : "blank, list ") + std::to_string(l));
            FavelGrid byAt(width, height, filled), byRows(width, height, filled);
            for (FavelGrid* grid : {&byAt, &byRows}) {
                grid->set(side + int64_t(width) * side, content(0x01020304u));
                grid->clearTouched();
            }
            GridRows rows(byRows);
            for (size_t i = 0; i < lists[l].size(); ++i) {
                const QMath::IVec2 p = lists[l][i];
                Favel& expected = byAt.at(p.x, p.y);
                Favel& found = rows.at(p.x, p.y);
                ASSERT_EQ(found.x, p.x);
                ASSERT_EQ(found.y, p.y);
                ASSERT_EQ(found.index, p.x + p.y * width);
                const Favel::HData written = content(0xFF000000u + uint32_t(i), uint8_t(i));
                expected.setHData(written);
                found.setHData(written);
            }
            expectSameGrids(byAt, byRows, int64_t(width) * height);
        }
    }
}

// A copy of the grid taken before some writes and then given the rows they touched
// equals the grid cell for cell, whichever way the writes went: each marks the rows
// it wrote in its tiles (a single cell's write that row alone), and the copy, which
// stores every tile, takes only those rows.
// A run is the row's cells from a column to the end of their tile, or of the grid, in
// order and in their places; writing it marks its row.
TEST(FavelGridRect, ARowRunIsTheCellsOfItsRowToTheEndOfTheirTile)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 3 + 5, height = side + 3;
    const struct {
        int x, y, count;
    } cases[] = {{0, 0, side}, {side + 5, 9, side - 5}, {3 * side + 1, side + 2, 4}, {width - 1, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        FavelGrid grid(width, height, false);
        int count = 0;
        Favel* run = grid.rowRun(c.x, c.y, count);
        ASSERT_EQ(count, c.count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(run[i].x, c.x + i);
            EXPECT_EQ(run[i].index, c.x + i + c.y * width);
            run[i].setHData(content(0xFF000000u + uint32_t(i)));
        }
        for (int64_t index = 0; index < int64_t(width) * height; ++index) {
            const int x = int(index % width), y = int(index / width);
            const bool inRun = y == c.y && x >= c.x && x < c.x + count;
            ASSERT_EQ(grid.cell(index).colorWord(), inRun ? 0xFF000000u + uint32_t(x - c.x) : 0u) << x << ", " << y;
        }
        ASSERT_EQ(grid.touchedTiles().size(), 1u);
        EXPECT_EQ(grid.touchedRows(grid.touchedTiles().front()), 1u << (c.y % side));
    }
}

TEST(FavelGridRect, ACopyGivenTheTouchedRowsEqualsTheGridAfterAnyWrites)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 3 + 5, height = side * 2 + 3;
    const Favel::HData red = content(0xFF0000FFu), grey = content(0x80808080u, 2);
    struct Case {
        const char* what;
        std::function<void(FavelGrid&)> write;
        std::vector<int> rows; // the rows written, exactly, where the case lists them
    };
    const std::vector<Case> cases{
        {"set", [&](FavelGrid& g) { g.set(side + 2 + int64_t(width) * (side + 1), red); }, {side + 1}},
        {"at", [&](FavelGrid& g) { g.at(2 * side + int64_t(width) * 5).setHData(grey); }, {5}},
        {"a rectangle across tile rows",
         [&](FavelGrid& g) {
             const std::vector<Favel::HData> cells(4 * 6, grey);
             g.setRect(side - 2, side + 2, side - 3, side + 3, reinterpret_cast<const char*>(cells.data()),
                       4 * sizeof(Favel::HData));
         },
         {side - 3, side - 2, side - 1, side, side + 1, side + 2}},
        {"every stored cell", [&](FavelGrid& g) { g.forEachStored([&](Favel& f) { f.setHData(red); }); }, {}},
        {"the last row of the short tile row", [&](FavelGrid& g) { g.set(int64_t(width) * height - 1, grey); },
         {height - 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FavelGrid grid(width, height, false);
        // Every tile stored, so that the copy holds them all and copies rows, not tiles.
        for (int y = 0; y < height; y += side)
            for (int x = 0; x < width; x += side)
                grid.set(x + int64_t(y) * width, content(0x01010101u));
        FavelGrid copy(grid);
        grid.clearTouched();
        c.write(grid);
        for (size_t number : grid.touchedTiles()) {
            const QMath::IVec4 r = grid.tileRect(number);
            unsigned expected = 0;
            for (int row : c.rows)
                if (row >= r.y && row < r.w)
                    expected |= 1u << (row - r.y);
            if (!c.rows.empty())
                EXPECT_EQ(grid.touchedRows(number), expected) << "tile " << number;
        }
        copy.copyTouched(grid);
        for (int64_t index = 0; index < int64_t(width) * height; ++index)
            ASSERT_TRUE(same(copy.cell(index).hdata(), grid.cell(index).hdata())) << index;
    }
}

} // namespace

// A rectangle reads back every byte of each content in its place, whatever the
// length of its rows and where in a tile they start and end: the twelve bytes of a
// cell differ from one another and from those of its neighbours, and nothing is
// written past the rectangle.
TEST(FavelGridRect, ARectangleReadsBackEveryByteOfEachContentAtAnyStartAndLength)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 3, height = 2;
    FavelGrid grid(width, height, false);
    std::vector<Favel::HData> written(size_t(width) * height);
    for (size_t i = 0; i < written.size(); ++i) {
        auto* bytes = reinterpret_cast<unsigned char*>(&written[i]);
        for (int b = 0; b < Favel::kHDataBytes; ++b)
            bytes[b] = uint8_t(i * Favel::kHDataBytes + size_t(b) + 1);
    }
    grid.setRect(0, width, 0, height, reinterpret_cast<const char*>(written.data()), size_t(width) * Favel::kHDataBytes);
    const Favel::HData guard = content(0xA5A5A5A5u, 0xA5, 0xA5);
    for (int x0 = 0; x0 <= side; ++x0) {
        for (int x1 = x0; x1 <= width; ++x1) {
            const size_t columns = size_t(x1 - x0);
            std::vector<Favel::HData> read(columns * height + 1, guard);
            grid.getRect(x0, x1, 0, height, reinterpret_cast<char*>(read.data()), columns * Favel::kHDataBytes);
            for (int y = 0; y < height; ++y) {
                for (size_t i = 0; i < columns; ++i)
                    ASSERT_EQ(std::memcmp(&read[size_t(y) * columns + i], &written[size_t(y) * width + size_t(x0) + i],
                                          Favel::kHDataBytes),
                              0)
                        << "columns " << x0 << " to " << x1 << ", cell " << i << " of row " << y;
            }
            ASSERT_TRUE(same(read.back(), guard)) << "columns " << x0 << " to " << x1;
        }
    }
}

// The painted cells a written rectangle reports are those with a colour, and their
// box is found whichever rows hold its edges: shapes whose left and right edges lie
// in different rows, and in tiles written whole, in part and a second time.
TEST(FavelGridRect, ThePaintedCountAndBoxAreThoseOfTheCellsWithAColour)
{
    constexpr int side = FavelGrid::kTileSide;
    constexpr int width = side * 3, height = side * 2;
    struct Case {
        const char* what;
        std::function<bool(int, int)> painted;
    };
    const Case cases[] = {
        {"a diamond, widest in its middle row", [](int x, int y) { return std::abs(x - 20) + std::abs(y - 15) < 9; }},
        {"a falling diagonal", [](int x, int y) { return x == y + 3; }},
        {"a rising diagonal", [](int x, int y) { return x + y == 40; }},
        {"a row's ends in other rows than its middle",
         [](int x, int y) { return (y == 4 && x == 30) || (y == 9 && x == 17) || (y == 20 && x == 41); }},
        {"one cell in a tile's last column and row", [](int x, int y) { return x == 31 && y == 15; }},
        {"every cell", [](int, int) { return true; }},
        {"none", [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        for (const auto& [x0, y0] : {std::pair(0, 0), std::pair(3, 5)}) {
            SCOPED_TRACE(testing::Message() << c.what << " from " << x0 << ", " << y0);
            const size_t rowBytes = size_t(width - x0) * Favel::kHDataBytes;
            std::vector<Favel::HData> written;
            FavelGrid::Painted expected;
            for (int y = y0; y < height; ++y) {
                for (int x = x0; x < width; ++x) {
                    const bool painted = c.painted(x, y);
                    // Content without a colour beside the painted cells is not painted.
                    written.push_back(painted ? content(0x80000000u + uint32_t(x)) : content(0, uint8_t(x % 2)));
                    if (painted) {
                        ++expected.count;
                        expected.min = QMath::IVec2(std::min(expected.min.x, x), std::min(expected.min.y, y));
                        expected.max = QMath::IVec2(std::max(expected.max.x, x), std::max(expected.max.y, y));
                    }
                }
            }
            FavelGrid grid(width, height, false);
            // The second time every tile is stored already.
            for (int time = 0; time < 2; ++time) {
                const FavelGrid::Painted painted =
                    grid.setRect(x0, width, y0, height, reinterpret_cast<const char*>(written.data()), rowBytes);
                EXPECT_EQ(painted.count, expected.count) << time;
                EXPECT_EQ(painted.min, expected.min) << time;
                EXPECT_EQ(painted.max, expected.max) << time;
            }
        }
    }
}

// The box a look from each side finds equals the box of every painted cell the
// rectangle holds, in grids filled or not, with tiles stored blank, for rectangles
// over the whole grid, inside it, beyond it and empty.
// Column order visits what row order visits, each cell once, stored or blank, and
// stores nothing.
TEST(FavelGridRect, ColumnOrderVisitsTheRectanglesCellsColumnByColumn)
{
    constexpr int width = FavelGrid::kTileSide * 3 + 5, height = FavelGrid::kTileSide * 2 + 7;
    FavelGrid grid(width, height, false);
    grid.at(17 + 20 * width).setHData(content(0xFF0000FFu));
    grid.at(2 + 38 * width).setHData(content(0x00FF00FFu));
    const size_t stored = grid.storedBytes();
    for (const QMath::IVec4 r : {QMath::IVec4(0, 0, width, height), QMath::IVec4(-4, 13, 30, height + 4)}) {
        std::vector<std::tuple<int, int, int, uint32_t>> rows, columns;
        const auto keep = [](auto& into) {
            return [&into](int x, int y, const Favel& f) { into.emplace_back(x, y, f.index, f.colorWord()); };
        };
        grid.forEach(r.x, r.z, r.y, r.w, keep(rows));
        grid.forEachByColumn(r.x, r.z, r.y, r.w, keep(columns));
        ASSERT_EQ(columns.size(), rows.size());
        EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end())) << "x outside, y inside";
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(columns, rows);
    }
    EXPECT_EQ(grid.storedBytes(), stored);
}

TEST(FavelGridRect, ThePaintedBoxIsTheBoxOfThePaintedCellsOfTheRectangle)
{
    constexpr int width = FavelGrid::kTileSide * 5 + 3, height = FavelGrid::kTileSide * 4;
    const Favel::HData red = content(0xFF0000FFu), blank{};
    // Each with one colour byte set, and a cell with a texture and a shard shape but no colour.
    const Favel::HData onlyRed = content(0x01u), onlyGreen = content(0x0100u), onlyBlue = content(0x010000u),
                       onlyAlpha = content(0x01000000u), colourless = content(0u, 7, 3);
    const struct {
        const char* what;
        bool filled;
        std::vector<std::pair<QMath::IVec2, Favel::HData>> cells;
    } cases[] = {
        {"nothing written", false, {}},
        {"one cell", false, {{{40, 30}, red}}},
        {"a tile stored blank beside cells far apart",
         false,
         {{{5, 5}, blank}, {{82, 2}, red}, {{17, 60}, red}, {{50, 33}, red}}},
        {"cells in tile corners", false, {{{15, 16}, red}, {{16, 47}, red}, {{79, 0}, red}}},
        {"edges each painted by one colour byte, a colourless cell beyond them",
         false,
         {{{20, 4}, onlyRed}, {{8, 36}, onlyGreen}, {{60, 41}, onlyBlue}, {{33, 55}, onlyAlpha}, {{82, 63}, colourless},
          {{0, 0}, colourless}}},
        {"a filled grid", true, {}},
        {"a filled grid with cells made blank", true, {{{0, 0}, blank}, {{82, 63}, blank}, {{40, 0}, blank}}},
    };
    const QMath::IVec4 rects[] = {{0, 0, width, height}, {3, 7, 61, 50}, {-5, -5, width + 9, height + 9},
                                  {41, 31, 41, 40}, {18, 3, 19, 62}, {0, 61, width, 62}};
    for (const auto& c : cases) {
        FavelGrid grid(width, height, c.filled);
        for (const auto& [at, value] : c.cells)
            grid.at(at.x + int64_t(at.y) * width).setHData(value);
        for (const QMath::IVec4 r : rects) {
            SCOPED_TRACE(testing::Message() << c.what << ", columns " << r.x << ".." << r.z << ", rows " << r.y << ".."
                                            << r.w);
            FavelGrid::Painted expected;
            grid.forEach(r.x, r.z, r.y, r.w, [&](int x, int y, const Favel& cell) {
                if (!cell.isPainted())
                    return;
                expected.min = QMath::IVec2(std::min(expected.min.x, x), std::min(expected.min.y, y));
                expected.max = QMath::IVec2(std::max(expected.max.x, x), std::max(expected.max.y, y));
            });
            const FavelGrid::Painted box = grid.paintedBox(r.x, r.z, r.y, r.w);
            EXPECT_EQ(box.min, expected.min);
            EXPECT_EQ(box.max, expected.max);
        }
    }
}
