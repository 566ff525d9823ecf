// The selection commands: Select All (its quick repeat on the profiler clock takes
// the painted cells), inversion, the cells in a rectangle or lasso, and what follows
// a change of the selection.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <cmath>
#include <new>

namespace {

// Seconds since program start on the profiler's clock, in whole steps of 10 microseconds.
double clockSeconds() { return double(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 1e-5; }

} // namespace

void FavelApp::deselectFavel(Favel* cell)
{
    mDocument.reportFloatingCells("deselectFavel");
    if (mDocument.mSelection.empty() || cell->x < 0 || cell->y < 0 || cell->x >= FAVEL_WIDTH || cell->y >= FAVEL_HEIGHT)
        return;
    if (getPaintFavelAt(cell->x, cell->y, -1))
        deselectFavel(cell->x, cell->y);
}

void FavelApp::selectAllFavels(bool quiet, bool paintedOnly)
{
    if (showWarningIfWeCantDraw())
        return;
    const bool alreadyAll = selectionCoversCanvas() && !mDocument.mSelection.empty() && mDocument.mSelection.front().index == 0;
    if (alreadyAll && getMoveBuffer()->favels.empty() && !paintedOnly)
        return;
    UndoLinker group(*this, "Select All", false);
    dropMoveBuffer();
    Cel* cel = getCurrentCel();
    FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells && getCombinedCel())
        cells = getCombinedCel()->favels();
    if (paintedOnly && !mDocument.mSelection.empty())
        selectNone(false);
    UndoRecordScope scope(*this, UndoField::Select, "Select All", !quiet);
    if (!quiet)
        mScripting.pushLogEvent("SelectAll");
    const size_t before = mDocument.mSelection.size();
    try {
        addCanvasCells(cells, paintedOnly);
    } catch (const std::bad_alloc& e) {
        scope.release();
        rollBackSelectAll(before, scope.record(), e.what());
        return;
    }
    scope.finish();
    selectionChanged();
}

// The cells added since before leave the selection again, the half-made record
// goes, and the user is told; the document and the program carry on.
void FavelApp::rollBackSelectAll(size_t before, UndoField* record, const char* what)
{
    Loggin::instance()(LOG_ERROR, "Couldn't allocate memory for the select all:  %s\n", what);
    for (size_t i = before; i < mDocument.mSelection.size(); ++i)
        mDocument.mSLUT[size_t(mDocument.mSelection[i].index)] = -1;
    mDocument.mSelection.resize(before);
    mDocument.mSelection.shrink_to_fit();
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
    if (timestamp > 0.0 && now - timestamp < 0.5 && !mDocument.mSelection.empty())
        paintedOnly = true;
    timestamp = now;
    if (imageCelSelected()) {
        PixelBrush::selectAll(paintedOnly);
        return;
    }
    selectAllFavels(quiet, paintedOnly);
}

void FavelApp::invertSelection()
{
    if (imageCelSelected()) {
        PixelBrush::invertSelection();
        return;
    }
    if (mDocument.mSelection.empty()) {
        selectAllFavels(false, false);
        return;
    }
    UndoLinker group(*this, "Invert Selection", false);
    dropMoveBuffer();
    const std::vector<ZizIndex> previous = mDocument.mSelection;
    selectAllFavels(false, false);
    {
        UndoRecordScope scope(*this, UndoField::Select, "Invert");
        for (const ZizIndex& cell : previous)
            deselectFavel(cell.x, cell.y);
        selectionChanged();
    }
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
void FavelApp::selectionChanged(bool atListedCells)
{
    PixelBrush::selectionChanged();
    FavelDrawer* drawer = getCurrentDrawer();
    if (drawer && atListedCells)
        drawer->calcSelectionOutlineAtListedCells();
    else if (drawer)
        drawer->calcSelectionOutline();
}
