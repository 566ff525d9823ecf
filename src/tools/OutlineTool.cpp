// The outline tool's strokes: presses and drags in the line and area modes, painting
// and erasing lines with their links, the per-line step back and the stroke's end.
#include "tools/OutlineTool.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/OutlineMap.h"
#include "document/StrokeMask.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "geometry/FavelDrawer.h"
#include "tools/EditHost.h"
#include "tools/PathPlanner.h"

#include <algorithm>
#include <cstdio>

using QMath::Vec3;

// Static, so all outline tools share one value. mouseDrag redoes the area only when its new
// tolerance differs from it.
float OutlineTool::lastFillTolerance = 0.0f;

namespace {

constexpr float kLinePickDistance = 100.0f;
// Squared distance under which a segment's end is the stroke's start.
constexpr float kAtStart = 0.0001f;

// Whether erasing path would change anything: it holds a painted line.
bool holdsLines(const Path& path)
{
    // A width of 0 marks an empty slot.
    return std::any_of(path.segments.begin(), path.segments.end(),
                       [](const OutlineGeometry& s) { return s.outline.width != 0; });
}

bool holdsLine(const OutlineMap& map, int lineIndex)
{
    // Uses find rather than indexing, so that asking about a cell doesn't add an entry for it.
    const auto it = map.cells.find(cellOfLineIndex(lineIndex));
    return it != map.cells.end() && it->second.lines[slotOfLineIndex(lineIndex)].width != 0;
}

// Grows with the drag's length on the screen: 200 local units at zoom 2 give 200 * 2 * 0.0025 = 1.
float dragTolerance(Vec3 from, Vec3 to) { return (to - from).length() * FavelApp::instance().getDocData().zoom * 0.0025f; }

} // namespace

OutlineTool::OutlineTool(bool isEraser) : mIsEraser(isEraser) {}

bool OutlineTool::filling() const
{
    const int mode = FavelApp::instance().mGridToolMode;
    return mode == FavelApp::GRID_MODE_FILL || mode == FavelApp::GRID_MODE_FILL_ERASE;
}

bool OutlineTool::erasing() const
{
    // The fill-erase mode counts as both filling and erasing, so code that tells the two apart has
    // to test both.
    const int mode = FavelApp::instance().mGridToolMode;
    return mIsEraser || mode == FavelApp::GRID_MODE_ERASE || mode == FavelApp::GRID_MODE_FILL_ERASE;
}

// ---- Snapshots

void OutlineTool::Snapshot::keep(const OutlineMap& map, QMath::IVec2 key)
{
    // The first copy of a cell wins. A later call in the same step would see lines already
    // changed, and restoring that would not bring back the state before the step.
    for (const Entry& e : entries)
        if (e.key == key)
            return;
    Entry e;
    e.key = key;
    const auto it = map.cells.find(key);
    // Remembers cells that had no entry, so that restore erases them instead of leaving blank
    // ones.
    e.existed = it != map.cells.end();
    if (e.existed)
        e.data = it->second;
    entries.push_back(e);
}

void OutlineTool::Snapshot::restore(OutlineMap& map) const
{
    for (const Entry& e : entries) {
        if (e.existed)
            map.cells[e.key] = e.data;
        else
            map.cells.erase(e.key);
    }
    // The order counter goes back too, so the next line gets the number the undone one had.
    map.maxOrder = maxOrder;
}

size_t OutlineTool::snapshotEntryCount() const
{
    size_t n = 0;
    for (const Snapshot& s : mSnapshots)
        n += s.entries.size();
    return n;
}

// ---- Presses, releases and drags

void OutlineTool::mouseButton(bool down, Vec3 pos, bool rightButton)
{
    FavelApp& app = FavelApp::instance();
    if (app.showWarningIfWeCantDraw() || !app.getCurrentOutlineData())
        return;
    // The right button steps back on its press; its release does nothing.
    if (rightButton) {
        if (down)
            undoOutline();
        return;
    }
    mMouseIsDown = down;
    if (down)
        mDownPos = pos;
    const Vec3 m = app.getLocalMousePos();
    const Path path = getConnectablePathAtPos(mPath, m, app.getMaxLineDistance(true));
    FavelDrawer& drawer = *app.getCurrentDrawer();
    // The press and the mouse are compared by their nearest lines, not by distance. A release over
    // another line, with just one step taken, adds that line and ends the stroke, so a single drag
    // draws a finished piece.
    const int a = drawer.lineIndexAtPos(mDownPos, 9999), b = drawer.lineIndexAtPos(m, 9999);
    const bool dragOntoAnotherLine = !down && a != b && mStepCounts.size() == 1;
    if (down || dragOntoAnotherLine) {
        // An eraser opens its stroke at its first change, so that a miss records nothing.
        const bool opens = erasing() ? holdsLines(path) && !host().doingStroke() : !path.segments.empty() && mLines.empty();
        if (opens)
            startStroke();
        // An eraser passes noJoin: its lines are neither added to mPath nor linked.
        modifyLines(path, erasing(), false);
    }
    if (dragOntoAnotherLine)
        quitAndKeep();
    // An eraser's stroke adds no lines to step back through: it ends with the button.
    if (!down && erasing() && host().doingStroke() && mLines.empty())
        host().finishStroke();
}

void OutlineTool::mouseDown(Vec3 pos, bool rightButton)
{
    if (!filling()) {
        mouseButton(true, pos, rightButton);
        return;
    }
    if (rightButton)
        return;
    FavelApp& app = FavelApp::instance();
    // The state before the fill is kept so that mouseDrag can return to it for each new tolerance.
    app.copyToPrevoiusState();
    mMouseIsDown = true;
    // While this is set, interrupt returns at once, so nothing raised by the stroke's start can
    // end it through quitAndKeep.
    mIgnoreInterrupts = true;
    mDownPos = pos;
    host().startStroke();
    mIgnoreInterrupts = false;
    outlineFavelArea(mDownPos, 0.0f);
}

void OutlineTool::mouseUp(Vec3 pos, bool rightButton)
{
    if (!filling()) {
        mouseButton(false, pos, rightButton);
        return;
    }
    if (rightButton)
        return;
    // Set by a fill's press, so a release without one finishes nothing.
    if (mMouseIsDown)
        host().finishStroke();
    mMouseIsDown = false;
}

bool OutlineTool::doubleClick(bool rightButton)
{
    if (rightButton)
        undoOutline();
    else
        quitAndKeep();
    return false;
}

void OutlineTool::mouseDrag(Vec3, Vec3 to)
{
    if (!mMouseIsDown)
        return;
    FavelApp& app = FavelApp::instance();
    if (filling()) {
        // Measured from the press, not from the last drag event, so moving back toward the press
        // lowers the tolerance again.
        const float tolerance = dragTolerance(mDownPos, app.getLocalMousePos());
        std::printf("old tolerance:  %.3f.  New:  %.3f\n", double(lastFillTolerance), double(tolerance));
        if (tolerance != lastFillTolerance) {
            // Going back first makes every fill start from the state at the press. Without it,
            // areas from larger tolerances would remain when the drag shrinks.
            app.restorePreviousState();
            outlineFavelArea(mDownPos, tolerance);
        }
        return;
    }
    // Drawing lines ignores drags; those strokes grow by presses and by the release in
    // mouseButton.
    if (!erasing())
        return;
    const Path path = getFilledPathAtPos(to, kLinePickDistance);
    // A drag that began off a line opens its stroke at the first line it erases.
    if (holdsLines(path) && !host().doingStroke())
        startStroke();
    modifyLines(path, true, false);
}

// ---- Painting and erasing lines

Outline OutlineTool::paintedLine(const Outline& old, bool keepWidth) const
{
    FavelApp& app = FavelApp::instance();
    const QMath::Vec4 c = app.getModifiedColor(1.0f);
    // The conversion drops the fraction: 0.5 becomes 127, and just 1 gives 255.
    const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    const uint8_t width = keepWidth ? old.width : uint8_t(std::clamp(app.mOutlineWidth, 0, 255));
    Outline line;
    // A visible old line is blended under the new colour; an empty or fully clear one is replaced,
    // so its leftover colour doesn't tint the result.
    if (old.width != 0 && old.color[3] != 0) {
        Outline over = old;
        over.color[0] = byte(c.x), over.color[1] = byte(c.y), over.color[2] = byte(c.z), over.color[3] = byte(c.w);
        over.width = width;
        line = Outline::blend(old, over);
    } else {
        line.color[0] = byte(c.x), line.color[1] = byte(c.y), line.color[2] = byte(c.z), line.color[3] = byte(c.w);
        line.width = width;
    }
    line.flagged = 0;
    return line;
}

void OutlineTool::modifyLines(Path path, bool noJoin, bool keepWidth)
{
    ScopedBlock block("modifyLines");
    FavelApp& app = FavelApp::instance();
    // The move buffer goes down first: the map it holds would be emptied under us.
    app.dropMoveBuffer();
    // Fetched after the drop, as the drop can change which lines there are to edit.
    OutlineMap* map = app.getCurrentOutlineData();
    if (!map) {
        Util::debuggerBreak("Modifying lines without modifyable lines");
        return;
    }
    if (Cel* cel = app.getCurrentCel()) {
        if (Cel* shown = cel->resolve())
            shown->openEditing();
    }
    if (path.segments.empty())
        return;
    app.postRedraw("Lines modified", true);
    // Opens a step with no lines yet. Each line joined below adds one, and undoOutline later takes
    // that many back.
    if (host().doingStroke())
        mStepCounts.push_back(0);
    FavelDrawer& drawer = *app.getCurrentDrawer();
    StrokeMask& mask = app.getStrokeMask();
    // A recolouring (keepWidth, the bucket on a line) never erases, whatever the mode.
    const bool erases = erasing() && !keepWidth;
    const bool draws = !erasing() && !filling();
    for (size_t i = 0; i < path.segments.size(); ++i) {
        OutlineGeometry s = path.segments[i];
        const int L = s.lineIndex();
        if (L < 0)
            continue;
        // Erasing an empty slot changes nothing, and adds no entry to the map.
        if (erases && !holdsLine(*map, L))
            continue;
        // The stroke's first line, met again, closes the loop. The mask holds the lines this
        // stroke has touched and skips them, so the closing line needs this exemption.
        const bool closing = !mLines.empty() && L == mLines.front();
        if (mask.line(L) > 0.0f && !closing)
            continue;
        mask.setLine(L, app.input().usingTablet() ? app.input().penPressure() : 1.0f);
        // Read before this line joins the path, so P is the line before it. Drawing A, B, C gives
        // F and P as none and none, then A and none, then A and B: with one segment the front is
        // the sole neighbour.
        const int F = mPath.segments.empty() ? -1 : mPath.segments.front().lineIndex();
        const int P = mPath.segments.size() < 2 ? -1 : mPath.segments.back().lineIndex();
        if (draws) {
            // A closing line changes what the last line's step back must restore.
            if (!closing || mSnapshots.empty()) {
                mSnapshots.emplace_back();
                mSnapshots.back().maxOrder = map->maxOrder;
            }
            Snapshot& snapshot = mSnapshots.back();
            // Linking also changes the first and previous lines, so their cells are saved together
            // with this one's.
            for (const int line : {L, F, P})
                if (line >= 0)
                    snapshot.keep(*map, cellOfLineIndex(line));
        }
        // byIndex gives the map's own slot; the painted result stays in a copy until the order
        // number is set below.
        Outline& slot = map->byIndex(L);
        Outline line = paintedLine(slot, keepWidth);
        if (erases)
            line = Outline();
        const bool last = i + 1 == path.segments.size();
        if (!closing && !noJoin) {
            // Tested against the path as it was before the join, and just for the last segment of
            // the chain.
            const bool atStart = last && !mPath.segments.empty() &&
                                 ((s.start - mPath.segments.front().start).lengthSquared() < kAtStart ||
                                  (s.end - mPath.segments.front().start).lengthSquared() < kAtStart);
            Path single;
            single.segments.push_back(s);
            if (!mPath.joinWith(single)) {
                std::printf("Messed up joining the next outline stroke...forcing it anyway");
                mPath.segments.push_back(s);
            }
            if (atStart) {
                Loggin::instance()(LOG_INFO, "Joining path to the beginning of our current stroke.  Flipping to adjust for this\n");
                // Turns the path round so that its old start is its end, and the stroke goes on
                // from there.
                mPath.reverse();
            }
            mPath.segments.back().outline = line;
            mLines.push_back(L);
            if (!mStepCounts.empty())
                ++mStepCounts.back();
        }
        // A closing line is already painted in this stroke, so it keeps its colour and order.
        // Painting it again would blend the colour over itself.
        if (!closing) {
            // The newest line gets the highest order number. The log call comes after the slot is
            // written because it reads the map.
            line.order = uint32_t(++map->maxOrder);
            slot = line;
            if (app.recordingSpeedpaint())
                app.mSpeedPaintLogger.setLine(L, *map);
        }
        if (noJoin)
            continue;
        // A line pressed again at the path's start closes it without linking to itself.
        const bool connectsFirst = F >= 0 && (closing || drawer.connectLines(map->byIndex(F), map->byIndex(L), F, L));
        const bool connectsLast = P >= 0 && P != F && drawer.connectLines(map->byIndex(P), map->byIndex(L), P, L);
        // Linked at both ends, the stroke is a closed loop and ends by itself. quitAndKeep empties
        // the path, the lines and the step counts, so the loop can't go on afterwards.
        if (connectsFirst && connectsLast && last) {
            std::printf("Complete a loop!\n");
            quitAndKeep();
            map->updateOrderedList(false);
            return;
        }
    }
    // A press that added no line must not leave an empty step, or the next step back would appear
    // to do nothing.
    if (!mStepCounts.empty() && host().doingStroke() && mStepCounts.back() == 0)
        mStepCounts.pop_back();
    map->updateOrderedList(false);
    if (Cel* cel = app.getCurrentCel())
        cel->recalcBounds();
}

// ---- Stepping back and ending the stroke

void OutlineTool::undoOutline()
{
    FavelApp& app = FavelApp::instance();
    app.mScripting.pushLogEvent("SP_UndoOutline");
    if (mLines.empty())
        return;
    OutlineMap* map = app.getCurrentOutlineData();
    // One step back undoes a whole press: with step counts 2 and 1 the first call removes one line
    // and the second removes two.
    const int n = mStepCounts.empty() ? 1 : mStepCounts.back();
    for (int k = 0; k < n && !mLines.empty(); ++k) {
        const int line = mLines.back();
        // Clears the mask so that the line can be drawn again in the same stroke.
        app.getStrokeMask().setLine(line, 0.0f);
        if (!mSnapshots.empty()) {
            // Snapshots are undone from the newest backwards. Neighbouring lines share cells, so
            // another order would bring back links to lines already removed.
            if (map)
                mSnapshots.back().restore(*map);
            mSnapshots.pop_back();
        }
        mPath.removeSegment(line);
        mLines.pop_back();
        // With no lines left the stroke is over, and the host is told so it doesn't stay open.
        if (mLines.empty()) {
            Loggin::instance()(LOG_INFO, "Outline stroke canceled cuz it was deleted all the way\n");
            host().finishStroke();
        }
    }
    if (map)
        map->updateOrderedList(false);
    if (!mStepCounts.empty())
        mStepCounts.pop_back();
    app.postRedraw("Outline step back", true);
}

void OutlineTool::quitAndKeep()
{
    // Finishes the host's stroke just when lines were drawn. The painted lines stay in the map;
    // what is cleared is the record needed to step back, so the next press starts afresh.
    if (!mLines.empty())
        host().finishStroke();
    mSnapshots.clear();
    mLines.clear();
    mStepCounts.clear();
    mPath.segments.clear();
}

void OutlineTool::startStroke()
{
    mIgnoreInterrupts = true;
    host().startStroke();
    mIgnoreInterrupts = false;
}

bool OutlineTool::interrupt(Interrupt reason)
{
    // Answers before looking at any state, which protects a stroke that is just being opened.
    if (mIgnoreInterrupts)
        return true;
    const bool drawing = !mLines.empty();
    switch (reason) {
    case InterruptUndo:
    case InterruptDelete:
        // With a stroke in progress, undo and delete step back one press and return false; without
        // one they return true and the tool does nothing.
        if (!drawing)
            return true;
        undoOutline();
        return false;
    case InterruptEscape:
    case InterruptEnter:
        if (!drawing)
            return true;
        quitAndKeep();
        return false;
    case InterruptDocumentChanged:
    // The lines and snapshots belong to the cel being left, so the stroke ends before they could
    // be applied to another one.
    case InterruptCelChanged: quitAndKeep(); return true;
    default: return true;
    }
}

void OutlineTool::switchAway(bool temporary)
{
    // A temporary switch keeps the unfinished stroke, so it can be continued on return.
    if (!temporary)
        quitAndKeep();
}

int OutlineTool::getCursor(bool precise)
{
    if (precise)
        return 2;
    // Tested before filling, so the fill-erase mode shows the erasing cursor.
    if (erasing())
        return 15;
    return filling() ? 6 : ToolBase::getCursor(false);
}

// ---- Which chain a press takes

Path OutlineTool::getConnectablePathAtPos(Path current, Vec3 pos, float maxDistance,
                                          const std::vector<Path>* candidates)
{
    // Erasing needs no connection to the current path, just painted lines near the position.
    if (erasing())
        return getFilledPathAtPos(pos, maxDistance);
    FavelDrawer& drawer = *FavelApp::instance().getCurrentDrawer();
    std::vector<Path> asked;
    if (!candidates) {
        asked = drawer.getPotentialLines(pos, current, current.segments.size() > 3);
        candidates = &asked;
    }
    const Path under = drawer.pathAtPos(pos, current, maxDistance);
    // The chain under the mouse is taken only if it equals one of the candidates segment for
    // segment.
    for (const Path& c : *candidates)
        if (c.segments == under.segments)
            return under;
    // Otherwise a stroke in progress is led to the position by a connecting path. With no stroke
    // the result is empty, which modifyLines treats as nothing to do.
    if (!current.segments.empty() && !mIsEraser)
        return getConnectingPath(current, pos, mSnapshots.size() < 2);
    return Path();
}

Path OutlineTool::getFilledPathAtPos(Vec3 pos, float maxDistance)
{
    FavelApp& app = FavelApp::instance();
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const OutlineMap* map = app.getCurrentOutlineData();
    // Fills in a segment's stored line from the map. A segment whose cell has no entry keeps the
    // outline it came with.
    const auto painted = [map](OutlineGeometry& s) {
        if (!map)
            return;
        const auto it = map->cells.find(QMath::IVec2(s.x, s.y));
        if (it != map->cells.end() && s.slot >= 0)
            s.outline = it->second.lines[s.slot];
    };
    Path path = drawer.pathAtPos(pos, Path(), maxDistance);
    for (OutlineGeometry& s : path.segments)
        painted(s);
    const bool anyPainted = std::any_of(path.segments.begin(), path.segments.end(),
                                        [](const OutlineGeometry& s) { return s.outline.width != 0; });
    // When the chain found has nothing to erase, the nearest single line is tried, so an eraser
    // slightly off a line still hits it.
    if (erasing() && !anyPainted) {
        const int line = drawer.lineIndexAtPos(pos, 9999);
        if (line >= 0) {
            OutlineGeometry single = drawer.getOutlineGeometry(line, Outline());
            painted(single);
            if (single.outline.width != 0) {
                Path nearest;
                nearest.segments.push_back(single);
                return nearest;
            }
        }
    }
    // May hold no painted line at all; callers test that with holdsLines before opening a stroke.
    return path;
}
