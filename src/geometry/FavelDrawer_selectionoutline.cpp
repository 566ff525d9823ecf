// The selection's outline: the border edges of the selected cells as line segments,
// drawn as marching ants, and the pulsing tint of selected cells.
#include "geometry/FavelDrawer.h"

#include "brush/PixelBrush.h"
#include "document/Document.h"
#include "document/GridLimits.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// What the outline asks about every edge of every selected cell, taken once: the
// neighbour direction across each edge by row parity (when the mode's cells are
// alike), the wrap mode and canvas, and the selection's lookup table. Where the
// cells are alike and the layer does not tile, the selection is marked in a table of
// its box grown by a ring, read at a fixed step per edge. The answers are those of
// FavelDrawer::selectedNeighbourAcross.
class SelectedNeighbours {
public:
    // atListedCells: every entry with an index lies at that index's cell, so the
    // lookup table's listed cells are the selected cells.
    SelectedNeighbours(FavelDrawer& mode, int wrapMode, bool atListedCells)
        : mMode(mode), mDocument(mode.context().document()), mDoc(mDocument.getDocData()), mWrap(wrapMode),
          mLines(mode.numLines()), mAlike(mode.cellsAlike() && mLines <= kMaxLines)
    {
        for (int parity = 0; parity < 2 && mAlike; ++parity)
            for (int edge = 0; edge < mLines; ++edge)
                mDirection[parity][edge] = mode.getNeighborForLine(0, parity, edge);
        if (mAlike && mWrap == 0)
            markSelection(atListedCells);
    }

    int lines() const { return mLines; }

    // With the table, every selected cell in rows from top to bottom, each row from
    // left to right (one pass over a table a fraction of the selection's size), where
    // cells whose every neighbour is selected, and which add no edge, are found
    // kChunk at a time and passed over; without it, the selection's cells in its
    // order. Cells off the grid are left out.
    template <typename Visit>
    void forEachSelected(Visit visit) const
    {
        if (mMarks.empty()) {
            for (const ZizIndex& cell : mDocument.getSelectedFavels())
                if (cell.index >= 0)
                    visit(cell.x, cell.y);
            return;
        }
        for (int row = 1; row + 1 < mBox.w; ++row) {
            const int parity = (mBox.y + row) & 1;
            const int64_t start = int64_t(row) * mBox.z;
            for (int column = 1; column + 1 < mBox.z; column += kChunk) {
                const int count = std::min(kChunk, mBox.z - 1 - column);
                const uint64_t own = marksFrom(start + column) & ((uint64_t(1) << count) - 1);
                for (uint64_t edged = own & ~surroundedFrom(start + column, parity); edged != 0; edged &= edged - 1)
                    visit(mBox.x + column + __builtin_ctzll(edged), mBox.y + row);
            }
        }
    }

    // open(edge) for each edge of cell (x, y) in order whose neighbour across is not
    // selected; with the table, the cell's place in it is worked out once for them all.
    template <typename Open>
    void forEachOpenEdge(int x, int y, Open open) const
    {
        if (mMarks.empty()) {
            for (int edge = 0; edge < mLines; ++edge)
                if (!across(x, y, edge))
                    open(edge);
            return;
        }
        const int64_t at = int64_t(y - mBox.y) * mBox.z + (x - mBox.x);
        const int* steps = mStep[y & 1];
        for (int edge = 0; edge < mLines; ++edge)
            if (steps[edge] == kNoNeighbour || !marked(at + steps[edge]))
                open(edge);
    }

private:
    // Whether the neighbour across edge is selected, asked of the lookup table where
    // there are no marks.
    bool across(int x, int y, int edge) const
    {
        const int n = mAlike ? mDirection[y & 1][edge] : mMode.getNeighborForLine(x, y, edge);
        if (n < 0 || n >= 8)
            return false;
        const int* d = Favel::standardNeighbors[std::abs(y % 2)][n];
        QMath::IVec2 cell(x + d[0], y + d[1]);
        if (mWrap != 0)
            cell = QMath::IVec2(wrapInto(cell.x, mDoc.x0, mDoc.x1), wrapInto(cell.y, mDoc.y0, mDoc.y1));
        if (!GridLimits::contains(cell.x, cell.y))
            return false;
        const int64_t at = mDocument.selectionPositionOf(int(cell.x + int64_t(cell.y) * GridLimits::width));
        if (at == -1)
            return false;
        if (mWrap == 0)
            return true;
        // Across a tiling seam a selected cell far away on the canvas is no neighbour.
        const ZizIndex& entry = mDocument.getSelectedFavels()[size_t(at)];
        const float dx = float(entry.x - x), dy = float(entry.y - y);
        return std::sqrt(dx * dx + dy * dy) < 8.0f;
    }

    static constexpr int kMaxLines = 32;
    static constexpr int kNoNeighbour = INT_MIN;
    // The marks one read of a word gives from any cell on.
    static constexpr int kChunk = 56;

    bool marked(int64_t cell) const { return (mMarks[size_t(cell >> 3)] >> (cell & 7)) & 1; }

    // Bit k for the mark of cell + k, for k below kChunk.
    uint64_t marksFrom(int64_t cell) const
    {
        // The first byte is the word's lowest: one read where the machine stores words so.
        uint64_t word;
        std::memcpy(&word, mMarks.data() + (cell >> 3), 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap64(word);
#endif
        return word >> (cell & 7);
    }

    // Bit k set where cell + k's neighbour across every edge is selected, for k below kChunk.
    uint64_t surroundedFrom(int64_t cell, int parity) const
    {
        uint64_t all = ~uint64_t(0);
        for (int edge = 0; edge < mLines; ++edge) {
            const int step = mStep[parity][edge];
            if (step == kNoNeighbour)
                return 0;
            all &= marksFrom(cell + step);
        }
        return all;
    }

    // The table of the selected cells over their box and a ring around it, one bit a
    // cell (a canvas's table stays in the nearest cache while the selection's entries,
    // in whatever order, mark it), and each edge's step in it by row parity; off the
    // grid nothing is marked.
    // A selection of a good part of the canvas is first marked over the canvas's box,
    // without a pass to measure its own (cells outside the selection's box are not
    // marked and add no edge either way); only a cell beyond the canvas sends it on
    // to its own box. Where the lookup table lists the selected cells, none lies
    // beyond the canvas, and the canvas's rows of the table are read in turn instead
    // of the entries in their order.
    void markSelection(bool atListedCells)
    {
        const std::vector<ZizIndex>& selection = mDocument.getSelectedFavels();
        const int64_t canvasCells = int64_t(mDoc.x1 - mDoc.x0) * (mDoc.y1 - mDoc.y0);
        if (int64_t(selection.size()) >= canvasCells / 8) {
            if (atListedCells && markListed())
                return;
            if (markOver(mDoc.x0, mDoc.y0, mDoc.x1 - 1, mDoc.y1 - 1))
                return;
        }
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        for (const ZizIndex& cell : selection) {
            if (cell.index < 0)
                continue;
            x0 = std::min(x0, cell.x);
            y0 = std::min(y0, cell.y);
            x1 = std::max(x1, cell.x);
            y1 = std::max(y1, cell.y);
        }
        if (x0 <= x1)
            markOver(x0, y0, x1, y1);
    }

    // The marks over the canvas's box from the lookup table's rows; false, and no
    // table, when the lookup table is not of the grid's size or the canvas leaves the grid.
    bool markListed()
    {
        const std::vector<int64_t>& lookup = mDocument.selectionLookup();
        const int width = GridLimits::width;
        if (int64_t(lookup.size()) != GridLimits::cellCount() || mDoc.x0 < 0 || mDoc.y0 < 0 ||
            mDoc.x1 > width || mDoc.y1 > GridLimits::height || !boxOver(mDoc.x0, mDoc.y0, mDoc.x1 - 1, mDoc.y1 - 1))
            return false;
        uint8_t* marks = mMarks.data();
        const QMath::IVec4 box = mBox;
        for (int y = mDoc.y0; y < mDoc.y1; ++y) {
            const int64_t* row = lookup.data() + int64_t(y) * width;
            const int64_t at = int64_t(y - box.y) * box.z - box.x;
            for (int x = mDoc.x0; x < mDoc.x1; x += 64)
                orBits(marks, at + x, listedBits(row + x, std::min(64, mDoc.x1 - x)));
        }
        return true;
    }

    // Bit k set where row[k] lists an entry, for k below count (at most 64). The
    // table holds -1 or an entry's position, so the sign tells; a byte a cell first,
    // which the compiler works out many at a time, then eight bytes to eight bits.
    static uint64_t listedBits(const int64_t* row, int count)
    {
        uint8_t listed[64] = {};
        for (int k = 0; k < count; ++k)
            listed[k] = uint8_t(~uint64_t(row[k]) >> 63);
        uint64_t bits = 0;
        for (int group = 0; group < 8; ++group) {
            uint64_t bytes;
            std::memcpy(&bytes, listed + 8 * group, 8);
            bits |= ((bytes * 0x0102040810204080ull) >> 56) << (8 * group);
        }
        return bits;
    }

    // The marks from bit first on take bits' set bits; the nine bytes they reach lie
    // in the table, which ends in a margin past the last cell's byte.
    static void orBits(uint8_t* marks, int64_t first, uint64_t bits)
    {
        uint8_t* bytes = marks + (first >> 3);
        const int shift = int(first & 7);
        for (int byte = 0; byte < 8; ++byte)
            bytes[byte] |= uint8_t((bits << shift) >> (8 * byte));
        if (shift != 0)
            bytes[8] |= uint8_t(bits >> (64 - shift));
    }

    // The marks over the box from (x0, y0) to (x1, y1) inclusive; false, and no
    // table, when a selected cell lies outside it.
    bool markOver(int x0, int y0, int x1, int y1)
    {
        if (!boxOver(x0, y0, x1, y1))
            return false;
        // Held apart from the members, which a byte written through them might change.
        uint8_t* marks = mMarks.data();
        const QMath::IVec4 box = mBox;
        // Entries along a row mark the same byte in turn: their bits are gathered and the
        // byte written once, instead of each write waiting for the one before.
        int64_t byte = 0;
        unsigned bits = 0;
        for (const ZizIndex& cell : mDocument.getSelectedFavels()) {
            if (cell.index < 0)
                continue;
            if (cell.x < x0 || cell.x > x1 || cell.y < y0 || cell.y > y1) {
                mMarks.clear();
                return false;
            }
            const int64_t at = int64_t(cell.y - box.y) * box.z + (cell.x - box.x);
            if (at >> 3 != byte) {
                marks[byte] |= uint8_t(bits);
                byte = at >> 3;
                bits = 0;
            }
            bits |= 1u << (at & 7);
        }
        marks[byte] |= uint8_t(bits);
        return true;
    }

    // An empty table over the box from (x0, y0) to (x1, y1) inclusive and a ring
    // around it, and each edge's step in it.
    bool boxOver(int x0, int y0, int x1, int y1)
    {
        if (x0 > x1 || y0 > y1)
            return false;
        // Every standard neighbour lies one column or row away at most.
        mBox = QMath::IVec4(x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3);
        // The bytes past the last cell's, which a word's read from it reaches.
        mMarks.assign(size_t(mBox.z) * size_t(mBox.w) / 8 + 9, 0);
        for (int parity = 0; parity < 2; ++parity)
            for (int edge = 0; edge < mLines; ++edge) {
                const int n = mDirection[parity][edge];
                const int* d = n >= 0 && n < 8 ? Favel::standardNeighbors[parity][n] : nullptr;
                mStep[parity][edge] = d ? d[0] + d[1] * mBox.z : kNoNeighbour;
            }
        return true;
    }

    static int wrapInto(int v, int lo, int hi)
    {
        const int span = hi - lo;
        return lo + (((v - lo) % span) + span) % span;
    }

    FavelDrawer& mMode;
    Document& mDocument;
    const DocData& mDoc;
    int mWrap;
    int mLines;
    bool mAlike;
    int mDirection[2][kMaxLines] = {};
    std::vector<uint8_t> mMarks;
    // The table's first column and row, and its width and height.
    QMath::IVec4 mBox;
    int mStep[2][kMaxLines] = {};
};

} // namespace

void FavelDrawer::calcSelectionOutline()
{
    mSelectionOutline.clear();
    // Undo and redo ask after every step, most often with nothing selected: that
    // answer is not worth timing.
    if (context().document().getSelectedFavels().empty())
        return;
    ScopedBlock block("calcSelectionOutline");
    const SelectedNeighbours neighbours(*this, currentWrapMode(), mSelectionAtListedCells);
    // Alike cells share cell (0, 0)'s edges, taken once.
    struct Edge {
        QMath::Vec3 start, end;
    };
    std::vector<Edge> alike;
    const auto edgeOf = [this](int x, int y, int i) {
        Edge e;
        QMath::Vec3 startOffset, endOffset;
        getFavelLine(x, y, i, e.start, e.end, startOffset, endOffset, 0, 0);
        return e;
    };
    if (cellsAlike())
        for (int i = 0; i < neighbours.lines(); ++i)
            alike.push_back(edgeOf(0, 0, i));
    // A mode with a cell map gives its centres through it, as its own query would.
    const CellMap map = cellMap();
    neighbours.forEachSelected([&](int x, int y) {
        QMath::Vec3 c;
        bool placed = false;
        neighbours.forEachOpenEdge(x, y, [&](int i) {
            if (!placed)
                c = map.kind != CellMap::None ? map.centre(x, y) : getPosForFavel(x, y), placed = true;
            const Edge e = alike.empty() ? edgeOf(x, y, i) : alike[size_t(i)];
            mSelectionOutline.push_back(c + e.start);
            mSelectionOutline.push_back(c + e.end);
        });
    });
    // A transformed tiling layer shows its copies beyond the canvas, where the outline follows them.
    const Layer* layer = currentLayer();
    if (currentWrapMode() != 0 && layer && layer->hasTransform())
        return;
    const QMath::Vec3 t = getCanvasTopLeft();
    const QMath::Vec3 s = context().document().getCanvasSize();
    for (QMath::Vec3& p : mSelectionOutline) {
        p.x = std::min(t.x + s.x, std::max(t.x, p.x));
        p.y = std::min(t.y, std::max(t.y - s.y, p.y));
    }
}

void FavelDrawer::calcSelectionOutlineAtListedCells()
{
    mSelectionAtListedCells = true;
    calcSelectionOutline();
    mSelectionAtListedCells = false;
}

uint16_t FavelDrawer::marchingAntsPattern(int phase)
{
    constexpr uint16_t kAnts = 0x1F1F;
    const int d = ((phase % 16) + 16) % 16;
    return uint16_t((kAnts << d) | (kAnts >> (16 - d)));
}

void FavelDrawer::drawSelectionOutline()
{
    ScopedBlock block("drawSelectionOutline");
    DrawerContext& ctx = context();
    const bool pixels = PixelBrush::hasPixelSelection();
    if (!pixels && !ctx.document().hasFavelSelection())
        return;
    glPushMatrix();
    glMultMatrixf(ctx.currentLayerTransform().m);
    if (pixels) {
        PixelBrush::drawPixelSelectionOutline();
        glPopMatrix();
        return;
    }
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    const int factor = int(std::min(3.0f, docData().zoom / 20.0f));
    // Whole tens of microseconds, so the ants move 12 steps a second.
    const double seconds = double(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 0.00001;
    const uint16_t pattern = marchingAntsPattern(int(seconds * 12.0));
    auto drawLines = [this](float grey) {
        glColor3f(grey, grey, grey);
        glBegin(GL_LINES);
        for (const QMath::Vec3& p : mSelectionOutline)
            glVertex3f(p.x, p.y, p.z);
        glEnd();
    };
    glLineWidth(2.0f);
    drawLines(1.0f);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(std::max(1, factor), pattern);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawLines(0.0f);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(2.0f);
    glPopMatrix();
}

QMath::Vec4 FavelDrawer::modColorToSelected(QMath::Vec4 color)
{
    const float t = context().selectionAnimationTime();
    const QMath::Vec4 hsv = QMath::Vec4::RGBToHSV(color);
    const float s = std::clamp(hsv.y, 0.05f, 0.95f), v = std::clamp(hsv.z, 0.05f, 0.95f);
    color.setSaturation(s + 0.05f * std::sin(9.0f * t));
    color.setValue(v + 0.05f * std::sin(10.0f * t));
    return color;
}
