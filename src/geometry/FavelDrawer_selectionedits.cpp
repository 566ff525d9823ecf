// The cell selection grown and shrunk by one ring of cells, and the band between two
// selections. Each marks cells in a scratch table of the grid and lists the marked
// cells of the canvas, row by row with weight 1; the edits that install them as the
// selection are the application's (src/tools/FavelApp_selectionrings.cpp).
#include "geometry/FavelDrawer.h"

#include "document/Document.h"
#include "foundation/Loggin.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using Marks = std::vector<char>;

size_t flat(QMath::IVec2 cell) { return size_t(cell.x) + size_t(cell.y) * size_t(GridLimits::width); }

// Into [lo, hi); remainders truncate toward zero, so the second modulo makes them non-negative.
int wrapInto(int v, int lo, int hi)
{
    const int span = hi - lo;
    return lo + (((v - lo) % span) + span) % span;
}

// The cell the selection marks for a cell of the grid: on a tiling layer, the canvas
// cell that shows it.
QMath::IVec2 shownCell(QMath::IVec2 cell, int wrapMode, const DocData& doc)
{
    return wrapMode == 0 ? cell : doc.wrapIndex(cell);
}

Marks marksOf(const std::vector<ZizIndex>& selection)
{
    Marks marks(size_t(GridLimits::width) * size_t(GridLimits::height), 0);
    for (const ZizIndex& cell : selection)
        if (cell.index >= 0 && size_t(cell.index) < marks.size())
            marks[size_t(cell.index)] = 1;
    return marks;
}

Marks selectionMarks(const Document& document) { return marksOf(document.getSelectedFavels()); }

// The marked canvas cells, row by row.
std::vector<ZizIndex> markedCells(const Marks& marks, const DocData& doc)
{
    std::vector<ZizIndex> cells;
    for (int y = doc.y0; y < doc.y1; ++y)
        for (int x = doc.x0; x < doc.x1; ++x)
            if (QMath::IVec2 cell(x, y); GridLimits::contains(x, y) && marks[flat(cell)])
                cells.emplace_back(int(flat(cell)));
    return cells;
}

// The selection's marks, as cells, after visit(cell, mark) has seen each selected cell
// of the grid; mark(cell, value) sets the mark of the canvas cell that shows a grid cell.
template <typename Visit> std::vector<ZizIndex> remarkedSelection(const Document& document, int wrap, Visit visit)
{
    Marks marks = selectionMarks(document);
    const DocData& doc = document.docData();
    const auto mark = [&](QMath::IVec2 cell, char value) {
        const QMath::IVec2 shown = shownCell(cell, wrap, doc);
        if (GridLimits::contains(shown.x, shown.y))
            marks[flat(shown)] = value;
    };
    for (const ZizIndex& cell : document.getSelectedFavels())
        if (cell.index >= 0)
            visit(cell, mark);
    return markedCells(marks, doc);
}

} // namespace

std::optional<QMath::IVec2> FavelDrawer::neighbourAcross(int x, int y, int edge)
{
    const int n = getNeighborForLine(x, y, edge);
    if (n < 0 || n >= 8)
        return std::nullopt;
    const int* d = Favel::standardNeighbors[std::abs(y % 2)][n];
    QMath::IVec2 cell(x + d[0], y + d[1]);
    if (currentWrapMode() != 0) {
        const DocData& doc = docData();
        cell = QMath::IVec2(wrapInto(cell.x, doc.x0, doc.x1), wrapInto(cell.y, doc.y0, doc.y1));
    }
    if (!insideGrid(cell))
        return std::nullopt;
    return cell;
}

// Across a tiling seam a selected cell far away on the canvas is no neighbour.
bool FavelDrawer::selectedNeighbourAcross(int x, int y, int edge)
{
    const std::optional<QMath::IVec2> cell = neighbourAcross(x, y, edge);
    if (!cell)
        return false;
    DrawerContext& ctx = context();
    const int64_t at = ctx.document().selectionPositionOf(int(flat(*cell)));
    if (at == -1)
        return false;
    if (currentWrapMode() == 0)
        return true;
    const ZizIndex& entry = ctx.document().getSelectedFavels()[size_t(at)];
    const float dx = float(entry.x - x), dy = float(entry.y - y);
    return std::sqrt(dx * dx + dy * dy) < 8.0f;
}

std::vector<ZizIndex> FavelDrawer::contractedSelection()
{
    ScopedBlock block("contractSelection");
    const Document& document = context().document();
    return remarkedSelection(document, currentWrapMode(), [&](const ZizIndex& cell, auto mark) {
        for (int i = 0; i < numLines(); ++i) {
            if (!selectedNeighbourAcross(cell.x, cell.y, i)) {
                mark(QMath::IVec2(cell.x, cell.y), 0);
                break;
            }
        }
    });
}

std::vector<ZizIndex> FavelDrawer::expandedSelection()
{
    ScopedBlock block("expandSelection");
    const Document& document = context().document();
    return remarkedSelection(document, currentWrapMode(), [&](const ZizIndex& cell, auto mark) {
        for (int i = 0; i < numLines(); ++i) {
            const std::optional<QMath::IVec2> next = neighbourAcross(cell.x, cell.y, i);
            if (!next || document.selectionPositionOf(int(flat(*next))) != -1)
                continue;
            mark(*next, 1);
        }
    });
}

std::vector<ZizIndex> FavelDrawer::selectionBand(const std::vector<ZizIndex>& before, bool outward)
{
    const Marks earlier = marksOf(before);
    const Marks now = selectionMarks(context().document());
    // The band is the larger set less the smaller one.
    Marks band = outward ? now : earlier;
    const Marks& smaller = outward ? earlier : now;
    for (size_t i = 0; i < band.size(); ++i)
        band[i] = band[i] && !smaller[i];
    return markedCells(band, docData());
}
