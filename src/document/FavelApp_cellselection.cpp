// The cell selection: the selected cells in selection order (mSelection), and a
// lookup table from grid cell to its position in that list (mSLUT), so that
// membership, adding and removing a cell take constant time.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

int64_t gridCells() { return int64_t(FavelApp::FAVEL_WIDTH) * FavelApp::FAVEL_HEIGHT; }

// Seconds since program start on the profiler's clock, in whole steps of 10 microseconds.
double clockSeconds() { return double(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 1e-5; }

// Single-cell edits keep the table in step with the list; the floating cells'
// records are parallel to the list, so they must not be floating.
void reportFloatingCells(FavelApp& app, const char* operation)
{
    if (app.getMoveBuffer()->hasContent())
        Util::debuggerBreak("Movebuffer should be empty! (%s)", operation);
}

} // namespace

bool FavelApp::favelIsSelected(int x, int y) const
{
    const int n = mCurrentLayer;
    const Layer* layer = n >= 0 && n < getLayerCount() ? mLayers[size_t(n)] : mRootLayer;
    QMath::IVec2 cell(x, y);
    if (layer && layer->mStatic.tilingMode == 1)
        cell = mDocData.wrapIndex(cell);
    else if (x < mDocData.x0 || x >= mDocData.x1 || y < mDocData.y0 || y >= mDocData.y1)
        return false;
    if (cell.x < 0 || cell.x >= FAVEL_WIDTH || cell.y < 0 || cell.y >= FAVEL_HEIGHT)
        return false;
    const size_t index = size_t(cell.x) + size_t(cell.y) * size_t(FAVEL_WIDTH);
    return index < mSLUT.size() && mSLUT[index] != -1;
}

bool FavelApp::selectionCoversCanvas() const
{
    const int64_t canvas = int64_t(mDocData.x1 - mDocData.x0) * (mDocData.y1 - mDocData.y0);
    return int64_t(mSelection.size()) == canvas;
}

void FavelApp::appendToSelection(const ZizIndex& entry)
{
    mSLUT[size_t(entry.index)] = int64_t(mSelection.size());
    mSelection.push_back(entry);
}

void FavelApp::selectFavel(Favel* cell, bool force)
{
    reportFloatingCells(*this, "selectFavel");
    const int index = cell->index;
    if (index < 0 || index >= gridCells() || size_t(index) >= mSLUT.size())
        return;
    if ((!force && mSLUT[size_t(index)] != -1) || selectionCoversCanvas())
        return;
    appendToSelection(ZizIndex(index));
}

void FavelApp::selectFavel(const ZizIndex& entry)
{
    reportFloatingCells(*this, "selectFavel");
    if (entry.index < 0 || entry.index >= gridCells() || size_t(entry.index) >= mSLUT.size())
        return;
    const int64_t at = mSLUT[size_t(entry.index)];
    if (at != -1) {
        float& weight = mSelection[size_t(at)].weight;
        weight = std::max(weight, entry.weight);
        return;
    }
    appendToSelection(entry);
}

void FavelApp::deselectFavel(int x, int y)
{
    reportFloatingCells(*this, "deselectFavel");
    if (x < 0 || y < 0 || x >= FAVEL_WIDTH || y >= FAVEL_HEIGHT || mSelection.empty())
        return;
    const size_t index = size_t(x) + size_t(y) * size_t(FAVEL_WIDTH);
    if (index >= mSLUT.size() || mSLUT[index] == -1)
        return;
    // The last entry fills the gap; its slot is written before the removed cell's,
    // so that removing the last entry itself leaves its slot at -1.
    const int64_t at = mSLUT[index];
    mSelection[size_t(at)] = mSelection.back();
    mSelection.pop_back();
    // A list taken as it is may hold entries outside the grid, which have no slot.
    const int moved = size_t(at) < mSelection.size() ? mSelection[size_t(at)].index : -1;
    if (moved >= 0 && size_t(moved) < mSLUT.size())
        mSLUT[size_t(moved)] = at;
    mSLUT[index] = -1;
}

void FavelApp::deselectFavel(Favel* cell)
{
    reportFloatingCells(*this, "deselectFavel");
    if (mSelection.empty() || cell->x < 0 || cell->y < 0 || cell->x >= FAVEL_WIDTH || cell->y >= FAVEL_HEIGHT)
        return;
    if (getPaintFavelAt(cell->x, cell->y, -1))
        deselectFavel(cell->x, cell->y);
}

void FavelApp::setSelectionArea(const std::vector<ZizIndex>& cells, bool asIs)
{
    if (asIs) {
        mSelection = cells;
        updateSLUT();
        return;
    }
    mSLUT.assign(size_t(gridCells()), -1);
    mSelection.clear();
    for (const ZizIndex& cell : cells) {
        if (cell.index >= 0 && cell.index < gridCells() && mSLUT[size_t(cell.index)] == -1)
            appendToSelection(cell);
    }
    verifySLUT();
    selectionChanged();
}

void FavelApp::selectAllFavels(bool quiet, bool paintedOnly)
{
    if (showWarningIfWeCantDraw())
        return;
    const bool alreadyAll = selectionCoversCanvas() && !mSelection.empty() && mSelection.front().index == 0;
    if (alreadyAll && getMoveBuffer()->favels.empty() && !paintedOnly)
        return;
    UndoLinker group("Select All", false);
    dropMoveBuffer();
    Cel* cel = getCurrentCel();
    FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells && getCombinedCel())
        cells = getCombinedCel()->favels();
    if (paintedOnly && !mSelection.empty())
        selectNone(false);
    UndoField* record = nullptr;
    if (!quiet) {
        record = addUndoState(UndoField::Select, "Select All");
        mScripting.pushLogEvent("SelectAll");
    }
    const size_t before = mSelection.size();
    try {
        addCanvasCells(cells, paintedOnly);
    } catch (const std::bad_alloc& e) {
        rollBackSelectAll(before, record, e.what());
        return;
    }
    if (!quiet)
        finishUndoState();
    selectionChanged();
}

// Column by column, so that the selection order runs down each column in turn.
void FavelApp::addCanvasCells(FavelCells cells, bool paintedOnly)
{
    const DocData& doc = mDocData;
    const int64_t canvas = int64_t(std::max(0, doc.x1 - doc.x0)) * std::max(0, doc.y1 - doc.y0);
    mSelection.reserve(mSelection.size() + size_t(std::min(canvas, gridCells())));
    for (int x = doc.x0; x < doc.x1; ++x) {
        for (int y = doc.y0; y < doc.y1; ++y) {
            const int64_t index = int64_t(x) + int64_t(y) * FAVEL_WIDTH;
            if (index < 0 || size_t(index) >= mSLUT.size() || mSLUT[size_t(index)] != -1)
                continue;
            if (paintedOnly && (!cells || cells->cell(index).color[3] == 0))
                continue;
            appendToSelection(ZizIndex(int(index)));
        }
    }
}

// The cells added since before leave the selection again, the half-made record
// goes, and the user is told; the document and the program carry on.
void FavelApp::rollBackSelectAll(size_t before, UndoField* record, const char* what)
{
    Loggin::instance()(LOG_ERROR, "Couldn't allocate memory for the select all:  %s\n", what);
    for (size_t i = before; i < mSelection.size(); ++i)
        mSLUT[size_t(mSelection[i].index)] = -1;
    mSelection.resize(before);
    mSelection.shrink_to_fit();
    if (record && getUndoCount() > 0 && getUndoState(getUndoCount() - 1) == record && !record->finished)
        popUndoState();
    selectionChanged();
    Util::showAlert("Favels has run out of memory and couldn't select everything.  The selection is as it was.  "
                    "Try reducing Max Canvas Size in preferences.");
}

void FavelApp::selectAll(bool quiet, bool paintedOnly)
{
    ScopedBlock block("selectAll");
    static double timestamp = 0.0;
    const double now = clockSeconds();
    if (timestamp > 0.0 && now - timestamp < 0.5 && !mSelection.empty())
        paintedOnly = true;
    timestamp = now;
    if (imageCelSelected()) {
        Loggin::instance()(LOG_ECHO, "Select All on an image cel waits for the pixel selection\n");
        return;
    }
    selectAllFavels(quiet, paintedOnly);
}

void FavelApp::invertSelection()
{
    if (imageCelSelected()) {
        Loggin::instance()(LOG_ECHO, "Invert Selection on an image cel waits for the pixel selection\n");
        return;
    }
    if (mSelection.empty()) {
        selectAllFavels(false, false);
        return;
    }
    UndoLinker group("Invert Selection", false);
    dropMoveBuffer();
    const std::vector<ZizIndex> previous = mSelection;
    selectAllFavels(false, false);
    addUndoState(UndoField::Select, "Invert");
    for (const ZizIndex& cell : previous)
        deselectFavel(cell.x, cell.y);
    selectionChanged();
    finishUndoState();
    updateSLUT();
    copyToPrevoiusState();
}

std::vector<ZizIndex> FavelApp::getFavelsInRect(QMath::Vec3 a, QMath::Vec3 b)
{
    ScopedBlock block("getFavelsInRect");
    // Written so that a NaN coordinate counts as a difference.
    const bool same = a.x == b.x && a.y == b.y && a.z == b.z;
    FavelDrawer* drawer = getCurrentDrawer();
    return same || !drawer ? std::vector<ZizIndex>() : drawer->getFavelsInRect(a, b);
}

namespace {

// Drops each point within 0.1 of the point after it (the first follows the last);
// the point that moves into a dropped one's place is not tested again.
void pruneCloseLassoPoints(std::vector<QMath::Vec3>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        const QMath::Vec3 d = points[(i + 1) % points.size()] - points[i];
        if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.01f)
            points.erase(points.begin() + std::ptrdiff_t(i));
    }
}

// The unit normal of a segment in x and y, (dy, -dx) / length; zero for no length.
QMath::Vec3 segmentNormal(QMath::Vec3 a, QMath::Vec3 b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    return length > 0.0f ? QMath::Vec3(dy / length, -dx / length, 0.0f) : QMath::Vec3(0.0f, 0.0f, 0.0f);
}

} // namespace

std::vector<ZizIndex> FavelApp::getFavelsInLasso(std::vector<QMath::Vec3> points)
{
    ScopedBlock block("getFavelsInLasso");
    pruneCloseLassoPoints(points);
    FavelDrawer* drawer = getCurrentDrawer();
    if (points.size() < 3 || !drawer)
        return {};
    // Which side of the first edge is inside, so that every edge can move 0.1 inward
    // and cells whose centres lie on the lasso line stay out.
    const QMath::Vec3 n = segmentNormal(points[0], points[1]);
    const QMath::Vec3 mid = (points[0] + points[1]) * 0.5f;
    const QMath::Vec3 probe(mid.x + n.x * 0.01f, mid.y + n.y * 0.01f, mid.z);
    const float inward = Util::pointInsidePolygon(probe, points.data(), int(points.size())) ? 0.1f : -0.1f;
    for (size_t i = 0; i < points.size(); ++i) {
        QMath::Vec3& a = points[i];
        QMath::Vec3& b = points[(i + 1) % points.size()];
        const QMath::Vec3 shift = segmentNormal(a, b) * inward;
        a.x += shift.x;
        a.y += shift.y;
        b.x += shift.x;
        b.y += shift.y;
    }
    return drawer->getFavelsInLasso(points);
}

// The pixel tools and the current display mode's outline follow the selection.
void FavelApp::selectionChanged()
{
    PixelBrush::selectionChanged();
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->calcSelectionOutline();
}
