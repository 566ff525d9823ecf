// The frame tool's drags: which part of the frame a press takes, drawing a new
// frame, moving and resizing it, and the snapping and aspect rules that the
// document's frame is kept to.
#include "tools/FrameTool.h"

#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "render/VisualDebug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Screen pixels within which a press takes an edge or corner, and a moved edge meets the canvas's.
constexpr float kGrabPixels = 5.0f;
// Divided by the zoom where it is used, so the reach looks the same on screen at every zoom: at
// zoom 2 it is 5 canvas units.
constexpr float kEdgeSnapPixels = 10.0f;
// An edge-snap distance that counts as none.
constexpr float kFar = 99999.0f;

bool moves(int mode, std::initializer_list<int> modes) { return std::find(modes.begin(), modes.end(), mode) != modes.end(); }
// The numbers are DragMode values. DragMove (0) is in all four lists because it shifts every edge;
// DragNone (-1) and DragNew (9) are in none, so code that wants DragNew has to test for it
// separately.
bool movesLeft(int mode) { return moves(mode, {0, 4, 5, 6}); }
bool movesRight(int mode) { return moves(mode, {0, 1, 2, 8}); }
bool movesTop(int mode) { return moves(mode, {0, 6, 7, 8}); }
bool movesBottom(int mode) { return moves(mode, {0, 2, 3, 4}); }

// Zero counts as positive, so a product with this never collapses to zero.
float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// A layer position (y down) in canvas space (y down).
Vec3 toCanvas(Vec3 pos)
{
    // The layer transform is applied with y up, so y is flipped on the way in and again on the way
    // out.
    const Vec3 up = FavelApp::instance().mCurrentLayerTransform.xformPt(Vec3(pos.x, -pos.y, pos.z));
    return Vec3(up.x, -up.y, up.z);
}

// The raw canvas mouse position with y up.
Vec3 mouseCanvasUp()
{
    Vec3 m = FavelApp::instance().getRawMousePos();
    m.y = -m.y;
    return m;
}

// The fixed export aspect of a crop mode; 0 for none.
float exportAspect(const DocData& doc)
{
    return doc.exportCropMode != 0 && doc.exportWidth > 0.0f && doc.exportHeight > 0.0f
               ? doc.exportWidth / doc.exportHeight
               : 0.0f;
}

bool frameIsEmpty(const DocData::FocusFrame& f) { return f.x0 == f.x1 || f.y0 == f.y1; }

} // namespace

void snapToPixel(float& v)
{
    const DocData& doc = FavelApp::instance().getDocData();
    if (doc.vectorMode == 0 && doc.pixelsPerCell > 0 && doc.pixelScale > 0) {
        const float s = float(doc.pixelsPerCell);
        // Rounds to the nearest 1/s, halves upward: with 4 pixels per cell, 1.3 gives floor(5.7) /
        // 4 = 1.25.
        v = std::floor(s * v + 0.5f) / s;
    }
}

FrameTool::FrameTool()
{
    mHideTopLeftToolbar = true;
    mAltTool = -1;
}

// ---- Press, drag and release

void FrameTool::mouseDown(Vec3 pos, bool)
{
    FavelApp& app = FavelApp::instance();
    VDB::clear();
    app.createDocDataUndoState(true, false);
    mMouseIsDown = true;
    mDownPos = toCanvas(pos);
    startDraggingFocusFrame();
}

void FrameTool::mouseDrag(Vec3 from, Vec3 to)
{
    if (mDragMode == DragNone)
        return;
    mLastPos = to;
    // Both ends are converted before subtracting, so the layer's offset cancels and only its turn
    // and scale affect the movement.
    dragFocusFrame(toCanvas(to) - toCanvas(from));
}

void FrameTool::mouseUp(Vec3, bool)
{
    mDragMode = DragNone;
    mMouseIsDown = false;
    Util::updateGUIValues(true);
    FavelApp::instance().createDocDataUndoState(false, false);
}

bool FrameTool::interrupt(Interrupt reason)
{
    // A movement of zero runs the drag again with the modifier's new state. As both points are the
    // same, it doesn't matter if mLastPos dates from an earlier drag.
    if (reason == InterruptOption)
        mouseDrag(mLastPos, mLastPos);
    return true;
}

void FrameTool::switchTo(bool temporary)
{
    ToolBase::switchTo(temporary);
    updateUnsnappedFocusFrame();
}

int FrameTool::getCursor(bool)
{
    // Indexed by DragMode from DragMove to DragTopRight; opposite handles share a cursor. While
    // the button is down the mode of the press is used, so passing over another handle changes
    // nothing.
    static const int kCursors[9] = {21, 27, 25, 29, 23, 27, 25, 29, 23};
    const int mode = mMouseIsDown ? mDragMode : getDragModeAtMouse();
    return mode >= 0 && mode < 9 ? kCursors[mode] : 2;
}

// ---- Where the press lands

void FrameTool::startDraggingFocusFrame()
{
    FavelApp& app = FavelApp::instance();
    const Vec3 m = mouseCanvasUp();
    const Vec4 a = app.getCroppedExportArea();
    const DocData::FocusFrame& f = app.getDocData().focusFrame;
    mFrame = Frame{f.x0, f.y0, f.x1, f.y1};
    mDragMode = getDragModeAtMouse();
    if (mDragMode != DragNew) {
        // An existing frame is dragged from the cropped export area, which is x, top y, width and
        // height with y up, hence the subtraction for the bottom.
        mFrame = Frame{a.x, a.y, a.x + a.z, a.y - a.w};
        mAspect = a.z != 0.0f && a.w != 0.0f ? std::fabs(a.z / a.w) : 1.0f;
    }
    // snapFocusFrame places the edge opposite a dragged one from this copy, so it must stay
    // unchanged until the next press.
    mStartFrame = mFrame;
    mGrabOffset = Vec3(m.x - a.x, m.y - a.y, 0);
}

int FrameTool::getDragModeAtMouse() const
{
    FavelApp& app = FavelApp::instance();
    const Vec3 m = mouseCanvasUp();
    const float t = kGrabPixels / app.getDocData().zoom;
    const Vec4 a = app.getCroppedExportArea();
    // Outside the frame by more than the reach, or with no frame at all, a press draws a new one.
    if (frameIsEmpty(app.getDocData().focusFrame) || !(m.x > a.x - t) || !(m.x < a.x + a.z + t) ||
        !(m.y < a.y + t) || !(m.y > a.y - a.w - t))
        return DragNew;
    // In a frame smaller than the reach several edges can match at once; left is then taken before
    // right, and top before bottom.
    const bool left = std::fabs(m.x - a.x) < t, right = std::fabs(m.x - (a.x + a.z)) < t;
    const bool top = std::fabs(m.y - a.y) < t, bottom = std::fabs(m.y - (a.y - a.w)) < t;
    if (left)
        return top ? DragTopLeft : bottom ? DragBottomLeft : DragLeft;
    if (right)
        return top ? DragTopRight : bottom ? DragBottomRight : DragRight;
    return top ? DragTop : bottom ? DragBottom : DragMove;
}

// ---- Movement

void FrameTool::dragFocusFrame(Vec3 delta)
{
    FavelApp& app = FavelApp::instance();
    DocData& doc = app.getDocData();
    const Vec3 m = app.getRawMousePos();
    if (mDragMode == DragNew) {
        // k is width over height, 0 for free. Shift asks for a square, but a crop mode's export
        // aspect takes precedence, with or without Shift.
        float k = app.shiftDown() ? 1.0f : 0.0f;
        if (const float fixed = exportAspect(doc))
            k = fixed;
        Vec3 p = mDownPos, q = m;
        snapToPixel(p.x), snapToPixel(p.y), snapToPixel(q.x), snapToPixel(q.y);
        const float dx = q.x - p.x, dy = q.y - p.y;
        if (k != 0.0f && std::fabs(dx) > 0.01f && std::fabs(dy) > 0.01f) {
            // The side that is too short grows, so the frame still reaches the mouse. With k = 2,
            // a drag of 10 by -3 becomes 10 by -5, and one of 4 by 3 becomes 6 by 3.
            if (std::fabs(dx / dy) > k)
                q.y = p.y + std::fabs(dx / k) * sign(dy);
            else
                q.x = p.x + std::fabs(k * dy) * sign(dx);
        }
        if (app.optionDown())
            p = mDownPos * 2.0f - q;
        Util::sortRect(p, q);
        mFrame = Frame{p.x, -p.y, q.x, -q.y};
        doc.focusFrame = DocData::FocusFrame{p.x, q.x, -q.y, -p.y};
        return;
    }
    const Vec4 canvas = app.getCanvasArea();
    const float e = kEdgeSnapPixels / app.getTargetZoom();
    const bool edge = mDragMode != DragMove;
    // The mouse is tested, not the frame's edge. X and Y below mean something only when the
    // matching flag is set.
    const bool snapsX = edge && (std::fabs(m.x - canvas.x) < e || std::fabs(m.x - canvas.x - canvas.z) < e);
    const float X = std::fabs(m.x - canvas.x) < e ? canvas.x : canvas.x + canvas.z;
    // The mouse has y down and the canvas area y up, so the signs differ from the x test. For a
    // canvas with top 0 and height 100, a mouse at y 97 gives Y = 100, stored as a bottom of -100.
    const bool snapsY = edge && (std::fabs(m.y + canvas.y) < e || std::fabs(m.y + canvas.y - canvas.w) < e);
    const float Y = std::fabs(m.y + canvas.y) < e ? -canvas.y : canvas.w - canvas.y;
    if (movesLeft(mDragMode))
        mFrame.left = snapsX ? X : mFrame.left + delta.x;
    if (movesRight(mDragMode))
        mFrame.right = snapsX ? X : mFrame.right + delta.x;
    if (movesTop(mDragMode))
        mFrame.top = snapsY ? -Y : mFrame.top - delta.y;
    if (movesBottom(mDragMode))
        mFrame.bottom = snapsY ? -Y : mFrame.bottom - delta.y;
    if (mDragMode == DragMove) {
        const float width = mFrame.right - mFrame.left, height = mFrame.top - mFrame.bottom;
        // Placed from the mouse and the grab offset instead of by adding deltas, so a frame pulled
        // away from a canvas edge returns to its place under the mouse.
        mFrame.left = m.x - mGrabOffset.x;
        mFrame.top = -m.y - mGrabOffset.y;
        mFrame.right = mFrame.left + width;
        mFrame.bottom = mFrame.top - height;
        // Flush with the nearer canvas edge once within reach.
        const auto nearer = [](float a, float b) {
            a = std::clamp(a, -kFar, kFar), b = std::clamp(b, -kFar, kFar);
            return std::fabs(a) < std::fabs(b) ? a : b;
        };
        // Gaps to the left and right canvas edges. On a canvas from 0 to 100, a frame from 3 to 43
        // has gaps of -3 and 57, so it shifts by -3 to 0 to 40.
        const float sx = nearer(canvas.x - mFrame.left, canvas.x + canvas.z - mFrame.right);
        if (std::fabs(sx) < e) {
            mFrame.left += sx, mFrame.right += sx;
            std::printf("snap X while moving!\n");
        }
        const float sy = nearer(canvas.y - mFrame.top, canvas.y - canvas.w - mFrame.bottom);
        if (std::fabs(sy) < e) {
            mFrame.top += sy, mFrame.bottom += sy;
            std::printf("snap Y while moving!\n");
        }
    }
    snapFocusFrame();
}

// ---- The document's frame

void FrameTool::updateUnsnappedFocusFrame()
{
    const DocData::FocusFrame& f = FavelApp::instance().getDocData().focusFrame;
    mFrame = Frame{f.x0, f.y0, f.x1, f.y1};
}

void FrameTool::snapFocusFrame()
{
    FavelApp& app = FavelApp::instance();
    DocData& doc = app.getDocData();
    DocData::FocusFrame& f = doc.focusFrame;
    const int b = mDragMode;
    // Starts again from the unsnapped frame at each call. With DragNone no later step changes an
    // edge, so the document gets a plain copy.
    f = DocData::FocusFrame{mFrame.left, mFrame.right, mFrame.top, mFrame.bottom};
    // d is width over height, 0 for free; Shift keeps the aspect the frame had at the press.
    float d = !app.shiftDown() || b == DragNone ? 0.0f : b == DragNew ? 1.0f : mAspect;
    if (const float fixed = exportAspect(doc))
        d = fixed;
    if (movesLeft(b))
        snapToPixel(f.x0);
    if (movesRight(b))
        snapToPixel(f.x1);
    if (movesTop(b) || b == DragNew)
        snapToPixel(f.y0);
    if (movesBottom(b))
        snapToPixel(f.y1);
    const bool symmetric = app.optionDown() && b != DragNone && b != DragMove;
    const float twice = symmetric ? 2.0f : 1.0f;
    if (d != 0.0f && f.x1 - f.x0 != 0.0f && f.y1 - f.y0 != 0.0f) {
        if (moves(b, {DragBottomRight, DragBottomLeft, DragTopLeft, DragTopRight, DragNew})) {
            // The wider of the current width and the one the height asks for. With d = 2, a 30 by
            // 20 frame becomes 40 by 20; the dragged corner's side takes the difference.
            const float w = std::max(f.x1, f.x0 - (f.y1 - f.y0) * d);
            if (b == DragBottomRight || b == DragTopRight)
                f.x1 = w;
            else
                f.x0 = f.x1 - (w - f.x0);
            const float D = (f.x1 - f.x0) / d;
            if (b == DragTopLeft || b == DragTopRight)
                f.y0 = f.y1 + D;
            else
                f.y1 = f.y0 - D;
        }
        // The excess of width over d times height, taken equally from both sides. With d = 2, a 40
        // by 20 frame whose bottom moves 5 down gets width 50. With Option the height will end at
        // 30 once mirrored below, and doubling the excess gives the matching 60.
        const float E = (d * (f.y1 - f.y0) + (f.x1 - f.x0)) * twice;
        if (b == DragBottom || b == DragTop) {
            f.x1 -= E / 2.0f;
            f.x0 += E / 2.0f;
        } else if (b == DragRight || b == DragLeft) {
            const float F = (f.y0 - f.y1 - (f.x1 - f.x0) / d) * twice;
            f.y1 += F / 2.0f;
            f.y0 -= F / 2.0f;
        }
    }
    // The edge across from a moved one stays where it began, or mirrors it about the start centre.
    if (b == DragMove || b == DragNone)
        return;
    // Must follow the aspect step, since mirroring uses the moved edge's final position.
    const Frame& s = mStartFrame;
    const auto opposite = [symmetric](float start, float moved, float otherStart) {
        // With Option, a left edge dragged from 10 to 4 on a frame ending at 50 puts the right at
        // 50 + 10 - 4 = 56, keeping the centre at 30.
        return symmetric ? start + otherStart - moved : start;
    };
    if (movesLeft(b))
        f.x1 = opposite(s.right, f.x0, s.left);
    if (movesRight(b))
        f.x0 = opposite(s.left, f.x1, s.right);
    if (movesTop(b) || b == DragNew)
        f.y1 = opposite(s.bottom, f.y0, s.top);
    if (movesBottom(b))
        f.y0 = opposite(s.top, f.y1, s.bottom);
}
