// Painting cells: a list of weighted cells becomes colour, texture and outline
// changes on the current cel, each cell keeping the strongest application of the
// stroke, so that overlapping dabs never build up.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "color/ColorMath.h"
#include "document/GridRows.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"
#include "textures/Texturer.h"

#include <algorithm>
#include <climits>
#include <iterator>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

OutlineData emptyOutlines(IVec2 key)
{
    OutlineData od;
    od.key = key;
    return od;
}

// Lowers the lines' alpha by the factor; lines that fade out go.
void fadeOutlines(OutlineData& od, float factor)
{
    for (Outline& line : od.lines) {
        const float alpha = line.color[3] / 255.0f * factor;
        line.color[3] = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
        if (alpha < 1.0f / 255.0f)
            line = Outline();
    }
}

// A listed cell's entry, written in place (weight 1), its column and row read from its
// record where they are its place in a grid of this width (a stored cell's always are),
// so that a drag's cells cost no division each.
void listCell(const Favel& cell, ZizIndex& z, int width)
{
    z.index = cell.index;
    z.weight = 1.0f;
    if (cell.x < 0 || cell.x >= width || cell.index != cell.x + int64_t(cell.y) * width) {
        const ZizIndex derived(cell.index);
        z.x = derived.x;
        z.y = derived.y;
        return;
    }
    z.x = cell.x;
    z.y = cell.y;
}

// A box of cells that widens; empty until the first. Its sides are four numbers:
// held as two pairs, widening one cell packed the pairs into a vector that went
// through the stack, the next cell's load waiting on the store.
struct CellBox {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    bool empty() const { return x0 > x1; }
    IVec2 min() const { return IVec2(x0, y0); }
    IVec2 max() const { return IVec2(x1, y1); }
    void widen(IVec2 cell)
    {
        x0 = std::min(x0, cell.x);
        y0 = std::min(y0, cell.y);
        x1 = std::max(x1, cell.x);
        y1 = std::max(y1, cell.y);
    }
};

// The tool's part of a stroke's settings: the cell drawing tool in use, if any, and
// the tool slot.
StrokeContext toolSettings(const BasicDrawingTool* bdt, int clickMode)
{
    StrokeContext stroke;
    if (bdt) {
        stroke.hasTool = true;
        stroke.action = bdt->mAction;
        stroke.scope = bdt->mScope;
        stroke.selectionMode = bdt->mSelectionMode;
    }
    stroke.eraseSlot = clickMode == FavelApp::ERASE;
    stroke.colorDropSlot = clickMode == FavelApp::COLOR_DROP;
    return stroke;
}

} // namespace

int gModCount = 0;

// Paints cells of one step with a stroke: what each cell would ask of the stroke, the
// input and the application is read once, and the cel's bounds and the grid's stale
// box take the cells it reached and wrote when it finishes.
class FavelApp::StepPainter {
public:
    StepPainter(FavelApp& app, const StrokeContext& stroke)
        : mApp(app), mStroke(stroke), mShown(stroke.cel ? stroke.cel->resolve() : nullptr),
          mNoMask(stroke.skipsMask()), mErasing(stroke.erasing()),
          mFadesOutlines(mErasing && stroke.eraseOutlines),
          mPenColour(stroke.pen.colour(*stroke.input, 1.0f))
    {
        if (app.getMoveBuffer()->hasContent())
            Util::debuggerBreak("Movebuffer should be empty! (%s)", "setFavelColor");
        if (stroke.input->usingTablet()) {
            mPressure = (stroke.pen.pressureMode & PRESSURE_OPACITY) ? stroke.input->penPressure() : 1.0f;
            mRepaint = (stroke.pen.pressureMode & (PRESSURE_HUE | PRESSURE_TWO_COLOR)) != 0;
        }
        mReadsMask = !mNoMask && !mRepaint;
    }

    // The pen's colour at this sample; an eraser takes away its alpha.
    Vec4 penColour() const { return mPenColour; }

    // A cell the stroke reached as strongly already keeps what it has, without a call.
    // The reached box takes the cells painted; the box is the caller's, so that a loop
    // over cells keeps it in registers instead of storing and reading it back at every cell.
    void paint(Favel& cell, Vec4 colour, float amount, CellBox& reached)
    {
        StrokeMask::View mask = maskView();
        if (mShown)
            paintShown(cell, &colour, amount, reached, mask, FAVEL_WIDTH);
    }

    // What the pass over a list's cells does to each beyond painting it.
    struct CellPass {
        Vec4 colour;
        bool texturing;
        unsigned char texture;
        // The share of cells scatter leaves alone, out of 99; 0 or less leaves none.
        float unscattered;
        // The mode whose data each cell takes, if it keeps any.
        FavelDrawer* modeData;
    };
    // Paints the list's cells that lie in the grid (and the selection, if any) in turn,
    // each taking one random number for its scatter, in the cells' order; they are
    // drawn a batch at a time, never more than the cells take, and without scatter,
    // where no cell reads its number, the sequence is moved on past them at the end.
    // What the pass reads of the stroke and the grid is held aside: the cells' byte
    // writes could alias it. Given records (the cells' own, in their order), the cells
    // are not looked up.
    void paintCells(const std::vector<ZizIndex>& cells, Favel* const* records, FavelGrid& grid, const CellPass& pass);

    void finish(const CellBox& reached)
    {
        if (!reached.empty()) {
            mShown->expandBounds(reached.min());
            mShown->expandBounds(reached.max());
        }
        if (!mWritten.empty())
            mApp.updateCombinedCelForFavels(mApp.mDocument.mCurrentFrame, mWritten.x0, mWritten.x1 + 1, mWritten.y0,
                                            mWritten.y1 + 1, true, true);
    }

private:
    // The stroke mask's cells where the mask can stop a cell; none (all zero) else.
    StrokeMask::View maskView() const { return mReadsMask ? mStroke.mask->cellView() : StrokeMask::View(); }

    // paint() on the shown cel: mask is maskView(), held by the caller across cells and
    // taken again after a cell is painted, colour null for the cell's own, width the grid's.
    // A cell the mask stops was painted, and reached, earlier in the stroke, so the box is
    // not widened for it: over painted cells that would put four dependent steps on each.
    void paintShown(Favel& cell, const Vec4* colour, float amount, CellBox& reached, StrokeMask::View& mask,
                    int width)
    {
        const IVec2 pos(cell.x, cell.y);
        const int64_t w = int64_t(pos.y) * width + pos.x;
        const float m0 = mask.at(w);
        if (m0 > 0.0f && mPressure * amount <= m0)
            return;
        reached.widen(pos);
        apply(cell, pos, w, colour ? *colour : Util::colorFromBytes(cell.color), amount);
        // Painting a cell writes the mask, which can make its cells again.
        mask = maskView();
    }

    // Paints a reached cell at pos (flat index w) whose mask does not stop the stroke.
    void apply(Favel& cell, IVec2 pos, int64_t w, Vec4 colour, float amount);

    FavelApp& mApp;
    const StrokeContext& mStroke;
    Cel* mShown;
    const bool mNoMask;
    const bool mErasing;
    const bool mFadesOutlines;
    const Vec4 mPenColour;
    float mPressure = 1.0f;
    bool mRepaint = false;
    // Whether a cell the mask holds as strong already is passed over.
    bool mReadsMask = false;
    // The lines of the cell being worked on, while erasing fades them.
    OutlineData mLines;
    CellBox mWritten;
};

void FavelApp::StepPainter::apply(Favel& cell, IVec2 pos, int64_t w, Vec4 colour, float amount)
{
    OutlineMap& outlines = mShown->outlines;
    OutlineData& od = mLines;
    if (mFadesOutlines) {
        const auto found = outlines.cells.find(pos);
        od = found != outlines.cells.end() ? found->second : emptyOutlines(IVec2(-1, -1));
    }
    if (!mNoMask) {
        StrokeMask& mask = *mStroke.mask;
        const float m0 = mask.cell(w);
        const float m1 = mPressure * amount;
        if (m1 <= m0 && !mRepaint) {
            if (m0 > 0.0f)
                return;
        } else {
            // A stronger application starts again from the cell as it was before the stroke.
            if (const std::optional<Favel> before = mApp.mUndo.previousFavel(w))
                std::copy(before->color, before->color + 4, cell.color);
            const OutlineMap& previousLines = mApp.mUndo.previousOutlines();
            const auto found = mFadesOutlines ? previousLines.cells.find(pos) : previousLines.cells.end();
            if (found != previousLines.cells.end())
                od = found->second;
        }
        mask.setCell(w, m1);
    }
    const Vec4 cur = Util::colorFromBytes(cell.color);
    Vec4 result = cur;
    if ((!mStroke.maskLayer && mErasing) || colour.w == 0.0f) {
        const float e = mPenColour.w * amount;
        const float f = 1.0f - e;
        result.w *= f;
        if (mStroke.blendMode == 1 && mStroke.blendModesAllowed)
            result.w = e;
        if (e == 1.0f)
            result = Vec4();
        if (mFadesOutlines && od.hasLine()) {
            if (e == 1.0f) {
                outlines.cells[pos] = emptyOutlines(pos);
            } else {
                fadeOutlines(od, f);
                outlines.cells[pos] = od;
            }
        }
    } else {
        colour.w *= amount;
        if (mStroke.blendModesAllowed)
            Util::blend(result, colour, PaintBlendMode(mStroke.blendMode));
        else
            result = blendProperly(cur, colour);
    }
    if (!mApp.needsRedraw())
        mApp.postRedraw("Favel color changed", false);
    if (mStroke.eraseSlot && !mStroke.eraseCells)
        return;
    Util::colorToBytes(result, cell.color);
    ++gModCount;
    if (!mNoMask)
        mWritten.widen(pos);
}

void FavelApp::StepPainter::paintCells(const std::vector<ZizIndex>& cells, Favel* const* records, FavelGrid& grid,
                                       const CellPass& pass)
{
    const bool selection = !mApp.getSelectedFavels().empty();
    const int64_t gridCells = int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT;
    // Indices and columns are compared unsigned: a negative one lies past the end.
    const auto paints = [&](const ZizIndex& entry) {
        return uint64_t(int64_t(entry.index)) < uint64_t(gridCells) &&
               (!selection || mApp.favelIsSelected(entry.x, entry.y));
    };
    const bool texturing = pass.texturing;
    const unsigned char texture = pass.texture;
    FavelDrawer* const modeData = pass.modeData;
    Cel* const shown = mShown;
    StrokeMask::View mask = maskView();
    const int gridWidth = grid.width(), width = FAVEL_WIDTH;
    CellBox reached;
    GridRows rows(grid);
    const ZizIndex* const entries = cells.data();
    const size_t count = cells.size();
    // The cell of the list's entry i: its record where the listing handed it, else
    // found by its column and row where they are its index's.
    const auto listed = [records](size_t i) -> Favel& { return *records[i]; };
    const auto found = [&](size_t i) -> Favel& {
        const ZizIndex& entry = entries[i];
        const bool placed =
            unsigned(entry.x) < unsigned(gridWidth) && entry.index == entry.x + int64_t(entry.y) * gridWidth;
        return placed ? rows.at(entry.x, entry.y) : grid.at(int64_t(entry.index));
    };
    // Paints a cell that lies in the grid; painted is false where scatter leaves it as it is.
    const auto paintCell = [&](Favel& cell, float weight, bool painted) {
        if (texturing && painted && cell.texID != texture)
            mApp.setFavelTexID(&cell, texture, false);
        if (modeData)
            modeData->updateModeSpecificData(cell);
        if (shown)
            paintShown(cell, painted ? &pass.colour : nullptr, weight, reached, mask, width);
    };
    // The scatter's bookkeeping lives in a loop of its own: the usual pass, without
    // scatter, keeps what each cell reads in registers.
    const auto unscattered = [&](auto&& cellAt) {
        size_t painting = 0;
        for (size_t i = 0; i < count; ++i) {
            if (paints(entries[i])) {
                ++painting;
                paintCell(cellAt(i), entries[i].weight, true);
            }
        }
        Util::skipRandom(painting);
    };
    if (pass.unscattered <= 0.0f) {
        if (records)
            unscattered(listed);
        else
            unscattered(found);
    } else {
        size_t undrawn = size_t(std::count_if(cells.begin(), cells.end(), paints));
        int scatter[64];
        size_t next = 0, drawn = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!paints(entries[i]))
                continue;
            if (next == drawn) {
                drawn = std::min(undrawn, std::size(scatter));
                Util::randomInts(scatter, drawn);
                undrawn -= drawn;
                next = 0;
            }
            // The numbers are never negative.
            paintCell(records ? listed(i) : found(i), entries[i].weight, float(scatter[next++] % 100) >= pass.unscattered);
        }
    }
    finish(reached);
}

StrokeContext FavelApp::strokeSettings()
{
    StrokeContext stroke = toolSettings(getCurrentToolAsBDT(), mClickMode);
    stroke.pen = strokePen();
    stroke.scatter = getScatter();
    stroke.texture = currentTextureIndex();
    stroke.blendMode = mPaintBlendMode;
    stroke.blendModesAllowed = paintBlendModesAllow();
    stroke.eraseOutlines = mEraseOutlines;
    stroke.eraseCells = mEraseFavels;
    const Layer* layer = currentLayerOrRoot();
    stroke.maskLayer = layer && layer->mType == Layer::LayerMask;
    stroke.input = &mInput;
    stroke.drawer = getCurrentDrawer();
    stroke.cel = getCurrentCel();
    stroke.mask = stroke.drawer ? &getStrokeMask() : nullptr;
    return stroke;
}

// The texture painting puts on cells: the store's current slot (0 = no texture).
unsigned char FavelApp::currentTextureIndex()
{
    return static_cast<unsigned char>(std::clamp(getTexturer().getCurrentIndex(), 0, Texturer::kMaxSlots - 1));
}

bool FavelApp::paintBlendModesAllow()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return !(bdt && bdt->mAction == BDT::Select) && mClickMode != ERASE && mClickMode != COLOR_DROP;
}

Vec4 FavelApp::getModifiedColor(float t) { return strokePen().colour(mInput, t); }

Favel* FavelApp::getPaintFavelAt(int x, int y, int celIndex)
{
    Cel* cel = celIndex == -1 ? getCurrentCel() : getCelAtIndex(celIndex);
    const FavelCells cells = cel ? cel->favels() : nullptr;
    if (!cells)
        return nullptr;
    const int x0 = mDocument.mDocData.x0, x1 = mDocument.mDocData.x1, y0 = mDocument.mDocData.y0, y1 = mDocument.mDocData.y1;
    const Layer* layer = getLayer(cel->mProperties.layer);
    if (!layer || layer->mStatic.tilingMode != 1) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1)
            return nullptr;
    } else {
        const int w = x1 - x0, h = y1 - y0;
        x = x0 + ((x - x0) % w + w) % w;
        y = y0 + ((y - y0) % h + h) % h;
    }
    if (x < 0 || x >= FAVEL_WIDTH || y < 0 || y >= FAVEL_HEIGHT)
        return nullptr;
    return &cells[int64_t(y) * FAVEL_WIDTH + x];
}

Favel* FavelApp::getModifyableFavelAt(int x, int y, int celIndex)
{
    if (!getSelectedFavels().empty() && !favelIsSelected(x, y))
        return nullptr;
    return getPaintFavelAt(x, y, celIndex);
}

bool FavelApp::indexIsOnCanvas(int index) const
{
    const int x = index % FAVEL_WIDTH, y = index / FAVEL_WIDTH;
    return x >= mDocument.mDocData.x0 && x < mDocument.mDocData.x1 && y >= mDocument.mDocData.y0 && y < mDocument.mDocData.y1;
}

void FavelApp::setFavelTexID(Favel* cell, unsigned char id, bool)
{
    if (cell->texID == id)
        return;
    cell->texID = id;
    if (!needsRedraw())
        postRedraw("Modify favel texID", false);
}

void FavelApp::modifyFavels(const std::vector<ZizIndex>& cells, bool openStroke)
{
    modifyFavels(cells, openStroke, nullptr);
}

void FavelApp::paintBetween(Vec3 a, Vec3 b, std::vector<ZizIndex>& cells, bool openStroke)
{
    // Nothing the painting asks before it writes the cells touches the grid, so the
    // records the listing found are still the cells'.
    static std::vector<Favel*> records;
    const bool found = listCellsBetween(a, b, cells, &records);
    modifyFavels(cells, openStroke, found ? records.data() : nullptr);
}

void FavelApp::modifyFavels(const std::vector<ZizIndex>& cells, bool openStroke, Favel* const* records)
{
    if (showWarningIfWeCantDraw())
        return;
    Cel* cel = getCurrentCel();
    const FavelCells grid = cel ? cel->favels() : nullptr;
    if (!grid) {
        Util::debuggerBreak("Painting favels without a favel array");
        return;
    }
    // An open stroke paints with what it read when it started: of the settings only the
    // tool in use is read again, and the mask is kept to the grid's shape, as each
    // event's whole settings kept it.
    const bool painting = this->openStroke() != nullptr;
    const StrokeContext settings = painting ? toolSettings(getCurrentToolAsBDT(), mClickMode) : strokeSettings();
    if (painting && getCurrentDrawer())
        getStrokeMask();
    if (!settings.hasTool)
        return;
    if (settings.selecting()) {
        if (settings.colorDropSlot)
            return;
        if (openStroke)
            startStroke();
        for (const ZizIndex& entry : cells) {
            if (settings.selectionMode != BDT::Remove)
                selectFavel(entry);
            else if (favelIsSelected(entry.x, entry.y))
                deselectFavel(entry.x, entry.y);
        }
        selectionChanged();
        if (openStroke)
            verifySLUT();
        return;
    }
    if (settings.action != BDT::Paint && settings.action != BDT::Erase)
        return;
    if (openStroke && !doingStroke()) {
        // Opening a stroke may write the grid: the cells are looked up afresh.
        startStroke();
        records = nullptr;
    }
    if (cells.empty())
        return;
    const StrokeContext* open = this->openStroke();
    const StrokeContext& stroke = open ? *open : settings;
    if (getMoveBuffer()->hasContent())
        Util::debuggerBreak("Painting favels with active moveBuffer");
    StepPainter painter(*this, stroke);
    Vec4 colour = painter.penColour();
    if (stroke.eraseSlot)
        colour = stroke.maskLayer ? Vec4(stroke.pen.background.x, stroke.pen.background.y, stroke.pen.background.z, colour.w)
                                  : Vec4();
    // What every cell reads of the stroke, read once.
    StepPainter::CellPass pass;
    pass.colour = colour;
    pass.texturing = !stroke.erasing();
    pass.texture = stroke.texture;
    pass.unscattered = stroke.scatter * 99.0f;
    // Only a mode that keeps data of its own in the cells is asked about each: a call
    // per cell would make every cell read again what the pass holds.
    pass.modeData = stroke.drawer && stroke.drawer->keepsModeSpecificData() ? stroke.drawer : nullptr;
    painter.paintCells(cells, records, *grid, pass);
    if (stroke.erasing() && stroke.eraseOutlines) {
        if (Cel* shown = cel->resolve())
            shown->outlines.updateDrawCache();
    }
}

void FavelApp::setFavelColor(const StrokeContext& stroke, Favel* cell, Vec4 colour, float amount)
{
    StepPainter painter(*this, stroke);
    CellBox reached;
    painter.paint(*cell, colour, amount, reached);
    painter.finish(reached);
}

void FavelApp::getIndicesBetweenpoint(Vec3 a, Vec3 b, std::vector<ZizIndex>& result)
{
    listCellsBetween(a, b, result, nullptr);
}

bool FavelApp::listCellsBetween(Vec3 a, Vec3 b, std::vector<ZizIndex>& result, std::vector<Favel*>* records)
{
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer) {
        result.clear();
        return false;
    }
    if (mClickMode == GRID_PAINT || mClickMode == GRID_ERASE) {
        result.clear();
        const int n = int((a - b).length() + 1.0f);
        const int steps = 4 * n;
        for (int i = 0; i <= steps; ++i) {
            const Vec3 p = a + (b - a) * (float(i) / float(steps));
            const int line = drawer->lineIndexAtPos(p, getMaxLineDistance(true));
            const bool listed = std::any_of(result.begin(), result.end(), [&](const ZizIndex& z) { return z.index == line; });
            if (line != -1 && !listed)
                result.push_back(ZizIndex(line));
        }
        return false;
    }
    const float hardness = drawer->getBrushHardness();
    // A hard brush's segment of one footprint (most drag events') is written as it is
    // found; the list merges footprints and weighs the cells of a soft one.
    if (hardness == 1.0f && drawer->getRingIndicesBetween(a, b, result, records))
        return records != nullptr;
    result.clear();
    FavelList* list = gridSizedList(mLineList);
    drawer->getFavelsBetween(a, b, list);
    const StrokeContext* stroke = openStroke();
    const StrokePen pen = stroke ? stroke->pen : strokePen();
    const int n = int(list->entries.size());
    // Each entry is written in place at the end, and taken back where it lies off the
    // canvas: an entry built aside and copied in whole would be read back before its
    // field stores could be, and room filled with blank entries first costs a pass of
    // its own; the stores could alias what each cell reads, read once here.
    result.reserve(size_t(n));
    const WrapZiz* const entries = list->entries.data();
    const DocData& canvas = mDocument.mDocData;
    const int width = GridLimits::width, x0 = canvas.x0, x1 = canvas.x1, y0 = canvas.y0, y1 = canvas.y1;
    for (int i = 0; i < n; ++i) {
        const WrapZiz& entry = entries[i];
        ZizIndex& z = result.emplace_back();
        listCell(*entry.favel, z, width);
        if (z.x < x0 || z.x >= x1 || z.y < y0 || z.y >= y1) {
            result.pop_back();
            continue;
        }
        if (hardness != 1.0f) {
            Vec3 c = drawer->getPosForFavel(entry.pos.x, entry.pos.y);
            c.y = -c.y;
            float d = QMath::Vec3::pointRayDistanceLimited(c, a, b - a, nullptr);
            if ((c - a).length() < 0.001f || (c - b).length() < 0.001f)
                d = 0.0f;
            else if (a == b)
                d = (c - a).length();
            const float t = n < 2 ? 1.0f : float(i) / float(n - 1);
            const float size = float(pen.sizeAt(mInput, t));
            const float soft = size * 0.5f * (1.0f - hardness);
            z.x = entry.pos.x;
            z.y = entry.pos.y;
            const float reach = std::min(soft, std::max(0.0f, size * 0.5f + 0.125f - d));
            z.weight = soft > 0.0f ? std::clamp(reach / soft, 0.0f, 1.0f) : 1.0f;
        }
    }
    return false;
}
