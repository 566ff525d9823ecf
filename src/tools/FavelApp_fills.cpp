// Cells that look like a clicked one: the connected region around it or every
// similar cell of the canvas, for the paint bucket, the magic wand and the colour
// searches; the colour groups of a cel; and inverting cell colours.
#include "brush/PixelBrush.h"
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "color/ColorMath.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cstdio>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// The squared colour distance weighted by the more opaque alpha.
bool colorsMatch(const Vec4& p, const Vec4& q, float tolerance)
{
    // Two fully transparent colours have weight 0 and match at any tolerance, whatever their
    // hidden channels hold. Two opaque colours 0.1 apart in one channel give 0.01, which passes a
    // tolerance of 0.2 (0.04).
    const float dr = p.x - q.x, dg = p.y - q.y, db = p.z - q.z, da = p.w - q.w;
    return (dr * dr + dg * dg + db * db + da * da) * std::max(p.w, q.w) <= tolerance * tolerance;
}

// The colour as it shows over an opaque canvas.
Vec4 overCanvas(const Vec4& c, const Vec4& canvas)
{
    // Black at alpha 0.25 over white gives 0.75 in each channel.
    const float a = c.w;
    return Vec4(canvas.x * (1 - a) + c.x * a, canvas.y * (1 - a) + c.y * a, canvas.z * (1 - a) + c.z * a, 1.0f);
}

uint8_t inverted(uint8_t channel) { return uint8_t(255 - channel); }

// The canvas rectangle's cells that lie in the grid: x0, y0, x1, y1 (x1, y1 exclusive).
QMath::Vec4 canvasInGrid(const DocData& doc)
{
    // The canvas may reach past the grid, and cells are indexed straight from these bounds. When
    // the two do not overlap, an end falls at or before its start and the callers' loops run zero
    // times.
    return QMath::Vec4(float(std::max(doc.x0, 0)), float(std::max(doc.y0, 0)),
                       float(std::min(doc.x1, FavelApp::FAVEL_WIDTH)), float(std::min(doc.y1, FavelApp::FAVEL_HEIGHT)));
}

} // namespace

// A select tool adding to the selection may take any canvas cell; other tools only
// cells that may change.
static bool takesAnyCell(FavelApp& app)
{
    BasicDrawingTool* bdt = app.getCurrentToolAsBDT();
    return bdt && bdt->mAction == BDT::Select && bdt->mSelectionMode != BDT::Remove;
}

Vec4 FavelApp::getCanvasColor() const
{
    // The first channel sits in the lowest byte and alpha in the highest: 0x80402010 unpacks to
    // 0x10, 0x20, 0x40, 0x80. Shifting keeps this the same on machines of either byte order.
    const uint32_t c = mDocument.mDocData.canvasColor;
    const uint8_t bytes[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
    return Util::colorFromBytes(bytes);
}

std::vector<WrapZiz> FavelApp::getNeighborsForFavel(WrapZiz cell)
{
    FavelDrawer* drawer = getCurrentDrawer();
    return drawer ? drawer->getNeighborsForFavel(cell) : std::vector<WrapZiz>();
}

// Turns a click into the indices of the cells to fill or select. The result is empty when there is
// no cel or drawer, or when the clicked cell may not be used.
std::vector<ZizIndex> FavelApp::getFillToolIndices(Vec3 pos, float tolerance)
{
    verifySLUT();
    std::vector<ZizIndex> result;
    Cel* cel = getCurrentCel();
    FavelDrawer* drawer = getCurrentDrawer();
    if (!cel || !cel->favels() || !drawer)
        return result;
    const IVec2 at = drawer->indexAtPos(pos);
    const bool anyCell = takesAnyCell(*this);
    Favel* cell = getModifyableFavelAt(at.x, at.y, -1);
    // A select tool that adds may start from a cell outside the present selection, which the
    // stricter lookup above can refuse.
    if (!cell && anyCell)
        cell = getPaintFavelAt(at.x, at.y, -1);
    if (!cell) {
        Loggin::instance()(LOG_INFO, "Can't fill outside the selection\n");
        return result;
    }
    verifySLUT();
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    const bool selecting = bdt && bdt->mAction == BDT::Select;
    // Selecting and filling each keep their own contiguous switch, so changing one leaves the
    // other alone.
    const bool contiguous = selecting ? mSelectContiguous : mFillContiguous;
    // Both searches answer in the same shared list, mFillList. The indices are copied out below
    // before it is reset, and a second search would overwrite the first one's result.
    FavelList* found = contiguous ? getMagicWandSelection(cell, tolerance)
                                  : getFavelsWithColor(Util::colorFromBytes(cell->color), tolerance, cell->texID);
    for (const WrapZiz& entry : found->entries) {
        if (indexIsOnCanvas(entry.favel->index))
            result.push_back(ZizIndex(entry.favel->index));
    }
    found->reset();
    return result;
}

// Grows a region outward from the seed. The list is both result and queue: matching neighbours are
// appended while the loop walks it, until no entry adds another. The list returned is shared and
// holds only until the next search.
FavelList* FavelApp::getMagicWandSelection(Favel* seed, float tolerance)
{
    verifySLUT();
    FavelList* list = gridSizedList(mFillList);
    list->reset();
    FavelDrawer* drawer = getCurrentDrawer();
    if (!seed || !drawer) {
        Loggin::instance()(LOG_ECHO, "***************NULL pointer on magicWand tool!\n");
        return list;
    }
    // The weight of 1 marks a cell as taken; the weightAt test below relies on it to keep the walk
    // from visiting a cell twice and running forever.
    list->uniqueAdd(WrapZiz{seed, IVec2(seed->x, seed->y)}, 1.0f, seed->index);
    // With an empty selection nothing is restricted, so the whole region may be followed.
    const bool anyCell = takesAnyCell(*this) || getSelectedFavels().empty();
    const bool textured = mDocument.mDocData.Favturing != 0;
    // Every cell is compared with the seed and not with the neighbour that led to it, so a
    // gradient cannot carry the region step by step to a far colour.
    const Vec4 target = Util::colorFromBytes(seed->color);
    const FavelDrawer::CellContext context = drawer->cellContext();
    WrapZiz neighbours[FavelDrawer::kLineSlots];
    // The list grows inside the loop, so it is walked by index and its size read anew each time;
    // an iterator could be left dangling by an append.
    for (size_t i = 0; i < list->entries.size(); ++i) {
        int count = 0;
        drawer->getNeighborsForFavel(context, list->entries[i], neighbours, count);
        for (int k = 0; k < count; ++k) {
            const WrapZiz& next = neighbours[k];
            // A neighbour without a cell ends the search, and the caller gets the region found so
            // far.
            if (!next.favel) {
                Loggin::instance()(LOG_ECHO, "******Problem in %s at %i\n", "getMagicWandSelection", 6314);
                return list;
            }
            if (list->weightAt(next.favel->index) >= 1.0f)
                continue;
            // The cell is looked up again by position, so that the selection rule decides whether
            // the region may enter it.
            Favel* cell = anyCell ? getPaintFavelAt(next.pos.x, next.pos.y, -1)
                                  : getModifyableFavelAt(next.pos.x, next.pos.y, -1);
            if (!cell || (textured && cell->texID != seed->texID))
                continue;
            if (colorsMatch(target, Util::colorFromBytes(cell->color), tolerance))
                list->uniqueAdd(WrapZiz{cell, next.pos}, 1.0f, cell->index);
        }
    }
    return list;
}

// Searches the whole canvas rectangle, connected or not. A texture of -1 matches any texture. The
// result lies in the shared mFillList, as for the magic wand.
FavelList* FavelApp::getFavelsWithColor(Vec4 colour, float tolerance, int texture)
{
    FavelList* list = gridSizedList(mFillList);
    list->reset();
    Cel* cel = getCurrentCel();
    const FavelCells cells = cel ? cel->favels() : nullptr;
    if (!cells)
        return list;
    const bool transparent = mDocument.mDocData.canvasMode == 1;
    const Vec4 canvas = getCanvasColor();
    // On an opaque canvas colours are compared as they show: over white, black at alpha 0.5
    // matches an opaque mid grey. On a transparent canvas alpha itself takes part in the
    // comparison.
    if (!transparent)
        colour = overCanvas(colour, canvas);
    const bool anyCell = takesAnyCell(*this) || getSelectedFavels().empty();
    const bool textured = mDocument.mDocData.Favturing != 0 && texture != -1;
    // The walk hands out cells read-only while the list needs writable ones, so indices are
    // gathered first and the cells fetched afterwards.
    std::vector<int64_t> matches;
    cells->forEach(mDocument.mDocData.x0, mDocument.mDocData.x1, mDocument.mDocData.y0, mDocument.mDocData.y1, [&](int x, int y, const Favel& cell) {
        if ((!anyCell && !favelIsSelected(x, y)) || (textured && cell.texID != texture))
            return;
        Vec4 c = Util::colorFromBytes(cell.color);
        bool match = false;
        if (transparent) {
            match = colorsMatch(colour, c, tolerance);
        } else {
            c = overCanvas(c, canvas);
            const float dr = c.x - colour.x, dg = c.y - colour.y, db = c.z - colour.z;
            match = dr * dr + dg * dg + db * db <= tolerance * tolerance;
        }
        if (match)
            matches.push_back(int64_t(y) * FAVEL_WIDTH + x);
    });
    for (int64_t index : matches) {
        Favel& cell = cells[index];
        list->uniqueAdd(WrapZiz{&cell, IVec2(cell.x, cell.y)}, 1.0f, cell.index);
    }
    return list;
}

void FavelApp::selectFavelsWithColor(Vec4 colour, float tolerance, int texture)
{
    FavelList* found = getFavelsWithColor(colour, tolerance, texture);
    // With no match but a selection present the work goes on, and modifyFavels gets an empty list.
    if (found->entries.empty() && getSelectedFavels().empty())
        return;
    std::vector<ZizIndex> cells;
    for (const WrapZiz& entry : found->entries) {
        if (indexIsOnCanvas(entry.favel->index))
            cells.push_back(ZizIndex(entry.favel->index));
    }
    // The found cells are applied as a magic wand stroke. Contiguous selection is off meanwhile,
    // since the matches may lie apart, and both settings are put back only after the stroke has
    // finished.
    const int slot = mClickMode;
    const bool contiguous = mSelectContiguous;
    mSelectContiguous = false;
    mClickMode = MAGIC_WAND;
    modifyFavels(cells, true);
    finishStroke();
    mClickMode = slot;
    mSelectContiguous = contiguous;
}

void FavelApp::floodFill()
{
    // The cells are settled before any is painted, so the new colour cannot affect which ones
    // match.
    const std::vector<ZizIndex> cells = getFillToolIndices(getLocalMousePos(), mFillTolerance);
    Vec4 colour = usingMonoChannelColors() ? Vec4(mForegroundGrey, mForegroundGrey, mForegroundGrey, 1.0f)
                                           : mForegroundColor;
    // The alpha setting replaces whatever alpha the foreground colour carries.
    colour.w = getAlpha();
    const StrokeContext stroke = strokeSettings();
    for (const ZizIndex& entry : cells) {
        Favel* cell = getPaintFavelAt(entry.x, entry.y, -1);
        if (!cell)
            continue;
        setFavelTexID(cell, stroke.texture, false);
        setFavelColor(stroke, cell, colour, 1.0f);
    }
    postRedraw("flood fill", false);
}

// Splits a cel into connected regions of similar colour, each a list of cell indices. Seeds are
// taken row by row, and a cell within tolerance of two seeds goes to the group that reaches it
// first.
std::vector<std::vector<int>> FavelApp::getColorGroupsForCel(int celIndex, float tolerance)
{
    std::vector<std::vector<int>> groups;
    Cel* cel = getCelAtIndex(celIndex);
    const FavelCells cells = cel ? cel->favels() : nullptr;
    FavelDrawer* drawer = getCurrentDrawer();
    if (!cells || !drawer)
        return groups;
    FavelDrawer::CellContext context = drawer->cellContext();
    // The context comes from the current drawer, but the neighbours must be read from the cel
    // asked for, which need not be the current one.
    context.cells = cells;
    // Kept apart from the list's weights because the list is reset for each group, while a cell
    // must stay claimed through all of them.
    std::vector<uint8_t> visited(size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT), 0);
    FavelList* list = gridSizedList(mFillList);
    WrapZiz neighbours[FavelDrawer::kLineSlots];
    const QMath::Vec4 area = canvasInGrid(mDocument.mDocData);
    for (int y = int(area.y); y < int(area.w); ++y) {
        for (int x = int(area.x); x < int(area.z); ++x) {
            const int64_t index = int64_t(y) * FAVEL_WIDTH + x;
            if (visited[size_t(index)])
                continue;
            visited[size_t(index)] = 1;
            // A fully transparent cell starts no group, though one not yet visited can still join
            // a neighbour's group if the tolerance allows.
            if (cells->cell(index).color[3] == 0)
                continue;
            Favel* seed = &cells[index];
            const Vec4 target = Util::colorFromBytes(seed->color);
            std::printf("Adding group for color %s\n", Util::nameForColor(target).c_str());
            list->reset();
            list->uniqueAdd(WrapZiz{seed, IVec2(x, y)}, 1.0f, seed->index);
            for (size_t i = 0; i < list->entries.size(); ++i) {
                int count = 0;
                drawer->getNeighborsForFavel(context, list->entries[i], neighbours, count);
                for (int k = 0; k < count; ++k) {
                    Favel* next = neighbours[k].favel;
                    if (!next) {
                        Util::debuggerBreak("Invalid neighbor!");
                        continue;
                    }
                    if (visited[size_t(next->index)] || !colorsMatch(target, Util::colorFromBytes(next->color), tolerance))
                        continue;
                    // Marked when queued, not when its turn comes, so two neighbours cannot both
                    // add the same cell.
                    visited[size_t(next->index)] = 1;
                    list->uniqueAdd(neighbours[k], 1.0f, next->index);
                }
            }
            std::vector<int> group;
            for (const WrapZiz& entry : list->entries)
                group.push_back(entry.favel->index);
            std::printf("Group has %i favels\n", int(group.size()));
            groups.push_back(std::move(group));
        }
    }
    // The list is shared with the fill and wand searches and is left empty for them.
    list->reset();
    return groups;
}

// Inverts the selected cells, or the whole canvas when nothing is selected. An image cel has no
// cells to walk and goes to PixelBrush.
void FavelApp::invert()
{
    if (showWarningIfWeCantDraw())
        return;
    if (imageCelSelected()) {
        PixelBrush::invert();
        return;
    }
    const int slot = mClickMode;
    // Set before startStroke so that the stroke begins under the invert mode; the user's mode
    // returns once the cells are done.
    mClickMode = INVERT_COLOR;
    startStroke();
    auto invertCell = [](Favel& cell) {
        // Only the three colour channels turn, 200 becoming 55; alpha stays, so transparent cells
        // remain transparent.
        for (int c = 0; c < 3; ++c)
            cell.color[c] = inverted(cell.color[c]);
    };
    const FavelCells cells = getCurrentCel()->favels();
    if (getSelectedFavels().empty()) {
        const QMath::Vec4 area = canvasInGrid(mDocument.mDocData);
        for (int y = int(area.y); y < int(area.w); ++y) {
            for (int x = int(area.x); x < int(area.z); ++x)
                invertCell(cells[int64_t(y) * FAVEL_WIDTH + x]);
        }
    } else {
        for (const ZizIndex& entry : getSelectedFavels()) {
            // Selection entries without a cell to paint are skipped.
            if (Favel* cell = getPaintFavelAt(entry.x, entry.y, -1))
                invertCell(*cell);
        }
    }
    postCelUpdate();
    mClickMode = slot;
    finishStroke();
    postRedraw("Inverted colors", false);
}
