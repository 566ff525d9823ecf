// Nudges of floating cells against a slow reference of the same move kept here: the
// entries moved one by one, the lookup table listed in the selection's order, the
// records placed and measured, and the outline asked edge by edge of each selected
// cell. A table of display modes, tiling and non-tiling canvases and selections
// (the whole canvas, a ring with a hole touching the canvas's edges, a few cells,
// scattered cells in a shuffled order, runs down columns of random lengths) is
// nudged each way by one and several steps, off the canvas and back, a tiling
// canvas on after it stops tiling, and then dropped; the selection alone is nudged
// the same way, and also with cells listed twice.
#include "PaintingFixture.h"

#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kGrid = 24;

struct Reference {
    std::vector<ZizIndex> entries;
    std::vector<int64_t> table;
    std::vector<Favel> records;
    QMath::IVec2 min, max;
};

// The move as the program made it before: every entry in order, listed in order.
Reference referenceMove(FavelApp& app, QMath::IVec2 delta)
{
    Reference ref;
    ref.entries = app.getSelectedFavels();
    ref.records = app.getMoveBuffer()->favels;
    ref.records.resize(ref.entries.size());
    const bool tiles = app.getLayer(0)->mStatic.tilingMode == 1;
    const DocData& canvas = app.getDocData();
    FavelDrawer* drawer = app.getCurrentDrawer();
    ref.table.assign(size_t(kGrid * kGrid), -1);
    ref.min = QMath::IVec2(9999, 9999);
    ref.max = QMath::IVec2(-9999, -9999);
    for (size_t i = 0; i < ref.entries.size(); ++i) {
        ZizIndex& entry = ref.entries[i];
        const QMath::IVec2 to = drawer->moveIndex(QMath::IVec2(entry.x, entry.y), delta);
        const DocData::ShownCell shown = canvas.shownCell(to, tiles, kGrid);
        entry.x = to.x;
        entry.y = to.y;
        entry.index = shown.index;
        entry.weight = 1.0f;
        if (shown.index >= 0)
            ref.table[size_t(shown.index)] = int64_t(i);
        Favel& record = ref.records[i];
        record.index = shown.index;
        record.x = int16_t(shown.at.x);
        record.y = int16_t(shown.at.y);
        if (record.color[3] != 0) {
            ref.min = QMath::IVec2(std::min(ref.min.x, shown.at.x), std::min(ref.min.y, shown.at.y));
            ref.max = QMath::IVec2(std::max(ref.max.x, shown.at.x), std::max(ref.max.y, shown.at.y));
        }
    }
    return ref;
}

// Whether the cell across the edge is selected, asked of the lookup table.
bool selectedAcross(FavelApp& app, FavelDrawer& mode, int x, int y, int edge, bool wrap)
{
    const int n = mode.getNeighborForLine(x, y, edge);
    if (n < 0 || n >= 8)
        return false;
    const int* d = Favel::standardNeighbors[std::abs(y % 2)][n];
    QMath::IVec2 cell(x + d[0], y + d[1]);
    const DocData& doc = app.getDocData();
    if (wrap)
        cell = doc.wrapIndex(cell);
    if (cell.x < 0 || cell.y < 0 || cell.x >= kGrid || cell.y >= kGrid)
        return false;
    const int64_t at = app.selectionPositionOf(cell.x + cell.y * kGrid);
    if (at == -1)
        return false;
    const ZizIndex& other = app.getSelectedFavels()[size_t(at)];
    return !wrap || std::hypot(float(other.x - x), float(other.y - y)) < 8.0f;
}

// The outline edge by edge: the selected cells row by row where the mode's cells are
// alike and the layer does not tile, else in the selection's order; held to the canvas.
std::vector<QMath::Vec3> referenceOutline(FavelApp& app)
{
    FavelDrawer& mode = *app.getCurrentDrawer();
    const bool wrap = app.getLayer(0)->mStatic.tilingMode != 0;
    std::vector<QMath::IVec2> cells;
    for (const ZizIndex& entry : app.getSelectedFavels())
        if (entry.index >= 0)
            cells.push_back(QMath::IVec2(entry.x, entry.y));
    if (!wrap && mode.cellsAlike()) {
        std::sort(cells.begin(), cells.end(),
                  [](QMath::IVec2 a, QMath::IVec2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    }
    std::vector<QMath::Vec3> outline;
    for (const QMath::IVec2 c : cells)
        for (int edge = 0; edge < mode.numLines(); ++edge) {
            if (selectedAcross(app, mode, c.x, c.y, edge, wrap))
                continue;
            const QMath::Vec3 p = mode.getPosForFavel(c.x, c.y);
            QMath::Vec3 start, end, startOffset, endOffset;
            mode.getFavelLine(c.x, c.y, edge, start, end, startOffset, endOffset, 0, 0);
            outline.push_back(p + start);
            outline.push_back(p + end);
        }
    const QMath::Vec3 t = mode.getCanvasTopLeft();
    const QMath::Vec3 s = app.getCanvasSize();
    for (QMath::Vec3& p : outline) {
        p.x = std::min(t.x + s.x, std::max(t.x, p.x));
        p.y = std::min(t.y, std::max(t.y - s.y, p.y));
    }
    return outline;
}

std::string entryText(const std::vector<ZizIndex>& entries)
{
    std::string out;
    for (const ZizIndex& z : entries)
        out += std::to_string(z.index) + "@" + std::to_string(z.x) + "," + std::to_string(z.y) + "w" +
               std::to_string(z.weight) + ";";
    return out;
}

std::string recordBytes(const std::vector<Favel>& records)
{
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Favel));
}

std::string pointText(const std::vector<QMath::Vec3>& points)
{
    std::string out;
    for (const QMath::Vec3& p : points)
        out += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ";";
    return out;
}

enum class Shape { WholeCanvas, RingWithHole, FewCells, Scattered, RandomRuns, RepeatedCells };

struct Case {
    const char* mode;
    bool tiling;
    bool canvasOnGrid; // the canvas covers the grid, else it sits inside it
    Shape shape;
    bool floating = true; // the cells move with the selection, else it moves alone
};

class NudgeIdentityTest : public PaintingFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        mLarger.set(kGrid);
        replaceCel(Cel::FavelCel);
        app().updateSLUT();
        app().getMoveBuffer()->clear();
    }

    void TearDown() override
    {
        app().getMoveBuffer()->clear();
        app().getLayer(0)->mStatic.tilingMode = 0;
        app().setCurrentDrawer("Standard");
        app().setSelectionArea({}, true);
        mLarger.restore();
        PaintingFixture::TearDown();
    }

    testsupport::GridSize mLarger;

    // Painted cells in a pattern, some left blank, every few with an outline entry.
    void paintCanvas()
    {
        const DocData& doc = app().getDocData();
        for (int y = doc.y0; y < doc.y1; ++y)
            for (int x = doc.x0; x < doc.x1; ++x) {
                if ((x * 7 + y * 3) % 5 == 0)
                    continue;
                paint(cel, x, y, 0xFF000000u | uint32_t(x * 10 + 1) | (uint32_t(y * 10 + 1) << 8));
                if ((x + y) % 6 == 0)
                    outlineCell(x, y);
            }
    }

    void select(Shape shape)
    {
        const DocData& doc = app().getDocData();
        auto add = [](int x, int y) { app().selectFavel(cellAt(x, y, 0.5f)); };
        switch (shape) {
        case Shape::WholeCanvas:
            app().selectAllFavels(true, false);
            break;
        case Shape::RingWithHole:
            for (int x = doc.x0; x < doc.x0 + 9; ++x)
                for (int y = doc.y0; y < doc.y0 + 7; ++y)
                    if (x < doc.x0 + 3 || x > doc.x0 + 5 || y < doc.y0 + 2 || y > doc.y0 + 4)
                        add(x, y);
            for (int y = doc.y0; y < doc.y1; ++y)
                add(doc.x1 - 1, y);
            break;
        case Shape::FewCells:
            add(doc.x0, doc.y0 + 1);
            add(doc.x0 + 4, doc.y0 + 4);
            add(doc.x1 - 1, doc.y1 - 1);
            break;
        case Shape::Scattered:
            for (int k = 0; k < 160; ++k) {
                const int i = (k * 37 + 11) % ((doc.x1 - doc.x0) * (doc.y1 - doc.y0));
                add(doc.x0 + i % (doc.x1 - doc.x0), doc.y0 + i / (doc.x1 - doc.x0));
            }
            break;
        case Shape::RandomRuns: {
            // Columns in no order, each run shorter or longer than the one before it, so
            // that a nudge's blocks of runs are cut short and runs overlap cells taken.
            std::mt19937 random(20261229);
            const int w = doc.x1 - doc.x0, h = doc.y1 - doc.y0;
            for (int k = 0; k < 40; ++k) {
                const int x = doc.x0 + int(random() % unsigned(w));
                const int y = doc.y0 + int(random() % unsigned(h));
                const int length = 1 + int(random() % unsigned(h));
                for (int row = y; row < std::min(doc.y1, y + length); ++row)
                    add(x, row);
            }
            break;
        }
        case Shape::RepeatedCells: {
            // The canvas, then some of its cells again: each cell lists its last entry.
            app().selectAllFavels(true, false);
            std::vector<ZizIndex> entries = app().getSelectedFavels();
            const size_t canvas = entries.size();
            for (size_t k = 0; k < 40; ++k)
                entries.push_back(entries[(k * 37 + 5) % canvas]);
            app().setSelectionArea(entries, true);
            break;
        }
        }
    }
};

TEST_P(NudgeIdentityTest, EachNudgeMovesEntriesTableRecordsAndOutlineAsTheReferenceAndTheDropMatches)
{
    const Case c = GetParam();
    app().setCurrentDrawer(c.mode);
    app().getLayer(0)->mStatic.tilingMode = c.tiling ? 1 : 0;
    if (c.canvasOnGrid)
        app().getDocData().setCanvasRect(0, 0, kGrid, kGrid);
    else
        app().getDocData().setCanvasRect(3, 2, 21, 19);
    paintCanvas();
    select(c.shape);
    app().moveSelection(0, 0, c.floating, false);
    ASSERT_EQ(app().getMoveBuffer()->hasContent(), c.floating);

    Reference expected;
    auto nudge = [&](QMath::IVec2 step) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        // moveSelection takes y up; the grid's rows run down.
        expected = referenceMove(app(), QMath::IVec2(step.x, -step.y));
        app().moveSelection(step.x, step.y, c.floating, false);
        ASSERT_EQ(entryText(app().getSelectedFavels()), entryText(expected.entries));
        for (int i = 0; i < kGrid * kGrid; ++i)
            ASSERT_EQ(app().selectionPositionOf(i), expected.table[size_t(i)]) << "cell " << i;
        if (std::string(c.mode) != "Voronoi") {
            ASSERT_EQ(pointText(app().getCurrentDrawer()->selectionOutline()), pointText(referenceOutline(app())));
        }
        if (!c.floating)
            return;
        const MoveBuffer& floating = *app().getMoveBuffer();
        ASSERT_EQ(recordBytes(floating.favels), recordBytes(expected.records));
        QMath::IVec2 min = expected.min, max = expected.max;
        for (const auto& entry : floating.outlines.cells) {
            min = QMath::IVec2(std::min(min.x, entry.first.x), std::min(min.y, entry.first.y));
            max = QMath::IVec2(std::max(max.x, entry.first.x), std::max(max.y, entry.first.y));
        }
        EXPECT_EQ(floating.mMin, min);
        EXPECT_EQ(floating.mMax, max);
    };
    // Each way by one and by several steps, past the canvas's edges and back.
    const QMath::IVec2 nudges[] = {{1, 0},  {1, 0},  {0, 1},  {-1, 0}, {0, -1}, {3, 0},  {0, 3},  {-5, 0},
                                   {0, -5}, {-4, 0}, {0, -2}, {2, 1},  {-1, 3}, {7, -1}, {-7, 2}, {1, 0}};
    for (const QMath::IVec2 step : nudges) {
        nudge(step);
        if (HasFatalFailure())
            return;
    }
    // Cells shown where a tiling canvas repeats them lie off it once it stops tiling.
    if (c.tiling) {
        nudge(QMath::IVec2(9, 4));
        app().getLayer(0)->mStatic.tilingMode = 0;
        nudge(QMath::IVec2(1, 1));
        nudge(QMath::IVec2(-10, -5));
    }
    if (HasFatalFailure() || !c.floating)
        return;

    // The records dropped where the reference placed them.
    std::vector<uint32_t> before;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            before.push_back(colour(x, y));
    app().dropMoveBuffer();
    const DocData& doc = app().getDocData();
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            const Favel* mine = nullptr;
            for (const Favel& r : expected.records)
                if (r.index >= 0 && r.x == x && r.y == y)
                    mine = &r;
            const bool onCanvas = x >= doc.x0 && x < doc.x1 && y >= doc.y0 && y < doc.y1;
            if (mine && onCanvas && mine->color[3] == 255)
                EXPECT_EQ(colour(x, y), mine->colorWord()) << x << "," << y;
            else if (!mine)
                EXPECT_EQ(colour(x, y), before[size_t(x + y * kGrid)]) << x << "," << y;
        }
}

// An entry one column left of the grid, first in the list, listed at the cell its
// column and row name as a flat index (the end of the row above, whose own entry
// comes later and lists it): a nudge right takes that cell's entry off the canvas
// and brings the one listed away onto the canvas, where it alone is listed.
TEST_F(NudgeIdentityTest, AnEntryListedAwayFromItsCellIsListedWhereTheNudgeTakesIt)
{
    app().getDocData().setCanvasRect(0, 0, kGrid, kGrid);
    app().selectAllFavels(true, false);
    std::vector<ZizIndex> entries = app().getSelectedFavels();
    ZizIndex away;
    away.x = -1;
    away.y = 5;
    away.index = away.x + away.y * kGrid;
    entries.insert(entries.begin(), away);
    app().setSelectionArea(entries, true);
    ASSERT_GT(app().selectionPositionOf(away.index), 0);

    const Reference expected = referenceMove(app(), QMath::IVec2(1, 0));
    app().moveSelection(1, 0, false, false);
    ASSERT_EQ(entryText(app().getSelectedFavels()), entryText(expected.entries));
    for (int i = 0; i < kGrid * kGrid; ++i)
        ASSERT_EQ(app().selectionPositionOf(i), expected.table[size_t(i)]) << "cell " << i;
}

// Every mode with floating cells; the selection alone in the standard mode.
std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const char* mode : {"Standard", "Pixel", "Shards", "Voronoi"})
        for (const bool tiling : {false, true})
            for (const bool onGrid : {false, true})
                for (const Shape shape :
                     {Shape::WholeCanvas, Shape::RingWithHole, Shape::FewCells, Shape::Scattered, Shape::RandomRuns})
                    out.push_back({mode, tiling, onGrid, shape});
    for (const bool tiling : {false, true})
        for (const Shape shape :
             {Shape::WholeCanvas, Shape::RingWithHole, Shape::Scattered, Shape::RandomRuns, Shape::RepeatedCells})
            out.push_back({"Standard", tiling, false, shape, false});
    return out;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    static const char* shapes[] = {"WholeCanvas", "RingWithHole", "FewCells", "Scattered", "RandomRuns",
                                   "RepeatedCells"};
    return std::string(info.param.mode) + (info.param.tiling ? "Tiling" : "Plain") +
           (info.param.canvasOnGrid ? "OnGrid" : "Inside") + shapes[int(info.param.shape)] +
           (info.param.floating ? "" : "SelectionAlone");
}

INSTANTIATE_TEST_SUITE_P(Modes, NudgeIdentityTest, ::testing::ValuesIn(cases()), caseName);

} // namespace
