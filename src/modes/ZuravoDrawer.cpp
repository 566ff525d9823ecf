// The Zuravos Classic mode's geometry, selection, brushes, drawing and state block.
#include "modes/ZuravoDrawer.h"

#include "document/DocData.h"
#include "document/FavelList.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "modes/ModeStateBlock.h"
#include "modes/ZuravoDrawerWidget.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Lays out strips of triangles of two kinds and answers where a cell lies, which cell a point
// hits, what borders it and how it is drawn. recalcLines turns width, pitch, rotation and
// alignment into the corner points, line offsets and strip shift that the other methods share, so
// it has to run after those settings change, as loading and shuffling do. Cell positions and hit
// testing use the same stripShift and must stay exact opposites. With rotation on, strips run
// along columns instead of rows, and the two axes trade places throughout.
constexpr unsigned char kStateVersion = 3;

// Rows are GridLimits::width apart whatever the canvas size, so an index stays valid for a cell
// when the canvas is resized.
int flatIndexOf(int x, int y) { return y * GridLimits::width + x; }

// A unit vector, or the vector itself when it has no length.
Vec3 unitOrSelf(Vec3 v)
{
    const float l = v.length();
    return l != 0.0f ? v / l : v;
}

} // namespace

ZuravoDrawer::ZuravoDrawer()
{
    // The pane has to exist before the updateUI call at the end.
    setUI(DrawerPane::make<ZuravoDrawerWidget>());
    if (Settings& settings = Settings::instance(); settings.loadAttempted()) {
        // These defaults are read before the checks below, which matter because the width is later
        // used as a divisor in getFavelIndices.
        settings.getValue("zuravoWidth", mWidth);
        settings.getValue("zuravoOffset", mRowOffset);
        settings.getValue("deskewByDefault", mDeskew);
    }
    // A default the geometry cannot take keeps the built-in value.
    if (!std::isfinite(mWidth) || mWidth <= 0.0f)
        mWidth = kUnitWidth;
    if (!std::isfinite(mRowOffset))
        mRowOffset = 1.0f;
    mUI->updateUI();
}

// ---- Geometry

void ZuravoDrawer::recalcLines()
{
    mPositionsDirty = true;
    // Each triangle is one unit tall with a side of length w, and q slides its upper and lower
    // edges apart. Width 1 and pitch 1 give q = 0.25: the edge at 0.5 moves by 0.25 and the one at
    // -0.5 by -0.25.
    const float w = mWidth, q = float(double(w) * double(mPitch) / 4.0);
    const Vec3 corners[6] = {Vec3(-q, -0.5f, 0),         Vec3(q, 0.5f, 0),          Vec3(q - w / 2, 0.5f, 0),
                             Vec3(-w / 2 - q, -0.5f, 0), Vec3(q + w / 2, 0.5f, 0), Vec3(w / 2 - q, -0.5f, 0)};
    for (int i = 0; i < 6; ++i)
        mPoints[i] = mRotated ? Vec3(-corners[i].y, corners[i].x, 0) : corners[i];
    // The pitch slants the triangles in either case; only with alignment preserved does it also
    // shift whole strips against one another.
    mRowShift = mPitch;
    if (!mPreserveAlignment) {
        mRowShift = 0.0f;
        mDeskewPeriod = 0;
    } else if (mPitch == 0.0f) {
        mDeskewPeriod = 0;
    } else {
        // In double: a tiny pitch gives a period far beyond any canvas, not an int overflow.
        const double m = std::ceil(std::fabs(double(float(2.0 * (1.0 / double(mPitch))))));
        const DocData& doc = docData();
        const int h = mRotated ? doc.x1 : doc.y1;
        // Rounded down to an even count so that a period starts on an even strip: m = 7 gives 6.
        // Zero means no correction, as when the canvas has too few strips. The cast to int happens
        // only once m is known to fit in the canvas.
        mDeskewPeriod = double(h / 2) >= m ? 2 * (int(m) / 2) : 0;
    }
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < 2; ++p) {
            // Line i runs from corner i to corner i + 1. The tables are indexed by offset kind,
            // then by 3 * p + i, then by start or end.
            const Vec3 Q = corner(p, i);
            const Vec3 prev = unitOrSelf(corner(p, i + 2) - Q), next = unitOrSelf(corner(p, i + 1) - Q);
            Vec3 n = 0.5f * prev + 0.5f * next;
            n.normalize();
            // The sine of half the corner's angle, signed by winding. Dividing the bisector by it
            // gives a vector that lies one unit from both edges: a 60 degree corner has sine 0.5
            // and so a vector of length 2.
            const float c = n.y * next.x - next.y * n.x;
            Vec3 miter = c != 0.0f ? n / c : n;
            if (p == 0)
                miter = -1.0f * miter;
            const int slot = 3 * p + i;
            mLineTables[1][slot][0] = miter;
            // The same corner also ends the previous line, so both lines share one joint and their
            // thick outlines meet without a gap.
            mLineTables[1][3 * p + (i + 2) % 3][1] = miter;
            Vec3 u(next.y, -next.x, 0);
            // Turns the perpendicular towards the cell's own origin, whichever way the corners
            // run.
            if (Q.dot(u) > 0)
                u = -1.0f * u;
            u = unitOrSelf(u);
            mLineTables[0][slot][0] = mLineTables[0][slot][1] = u;
            mLineTables[2][slot][0] = prev;
            mLineTables[2][slot][1] = next;
        }
    // Last, because the outline depends on the geometry just computed.
    calcSelectionOutline();
}

// Sideways shift of an even strip, in units where 2 is one full width. With de-skew, strips count
// from 0 and every full period takes back 2, which is two columns and so keeps the triangle kinds
// in step. Pitch 0.5 has period 4: strip 4 shifts by 2, less 2, giving 0. Without de-skew, the
// shift is counted from half of the canvas's y1.
float ZuravoDrawer::stripShift(int tE)
{
    const int c0 = mDeskew ? 0 : docData().y1 / 2;
    float u = float(tE - c0) * mRowShift;
    if (mDeskew && mDeskewPeriod != 0) {
        const int n = tE / mDeskewPeriod;
        // The correction opposes the shift, so a negative pitch is brought back towards zero as
        // well.
        u = u < 0 ? u + float(2 * n) : u - float(2 * n);
    }
    return u;
}

Vec3 ZuravoDrawer::calcPosForFavel(int x, int y)
{
    // t is the strip and a the place along it; columns are half a width apart. With width 1, row
    // offset 1 and no pitch, unrotated cell (3, 1) lies at (3 + 1) * 0.5 = 2 along, giving (2,
    // -1).
    const int t = mRotated ? x : y, a = mRotated ? y : x;
    const int p = t % 2, tE = t - p;
    const float u = stripShift(tE);
    const float x0 = (float(a) + mRowOffset * float(p)) * mWidth * 0.5f;
    const float along = float(double(x0) - 0.5 * double(float(p) * mRowShift + u) * double(mWidth));
    return mRotated ? Vec3(float(t), -along, 0) : Vec3(along, -float(t), 0);
}

Vec3 ZuravoDrawer::getFavelPoint(int k, int x, int y) { return corner(kindOf(x, y), ((k % 3) + 3) % 3); }

void ZuravoDrawer::getFavelLine(int x, int y, int slot, Vec3& start, Vec3& end, Vec3& startOffset, Vec3& endOffset,
                                int startKind, int endKind)
{
    const int p = kindOf(x, y), line = ((slot % 3) + 3) % 3;
    start = corner(p, line);
    end = corner(p, line + 1);
    const auto table = [&](int kind, int which) {
        return kind >= 0 && kind < 3 ? mLineTables[kind][3 * p + line][which] : Vec3();
    };
    startOffset = table(startKind, 0);
    endOffset = table(endKind, 1);
}

// Undoes calcPosForFavel for a point whose y grows downwards: first the strip, then the odd
// strip's offset, the strip shift and the slant, and last the side of the sloping edge. The result
// is not limited to the canvas, so callers check or clamp it before reading a cell.
ZizIndex ZuravoDrawer::getFavelIndices(Vec3 pos)
{
    const float A = mRotated ? pos.y : pos.x, B = mRotated ? pos.x : pos.y;
    // Strips are centred on whole numbers, so adding a half makes s the strip and f the depth
    // within it, from 0 to 1.
    const float t = B + 0.5f;
    const int s = int(t);
    const float f = std::fmod(t, 1.0f);
    const int p = s % 2, sE = s - p;
    float a = A / mWidth;
    if (p != 0)
        a -= mRowOffset * 0.5f;
    // calcPosForFavel subtracts this shift, so it is added back here; a change to one has to be
    // made in the other.
    const float a2 = a + 0.5f * (float(p) * mRowShift + stripShift(sE));
    // The slant within a strip comes from the pitch itself, not from mRowShift, since the
    // triangles lean even when the strips are not aligned. Its sign turns with the rotation.
    const float k = mPitch * (mRotated ? 0.5f : -0.5f);
    const float v = 2.0f * float(a2 - (f - 0.5f) * k);
    int c = int(v);
    const int m = int(std::fmod(v, 2.0f));
    const float g = std::fmod(std::fmod(v, 2.0f), 1.0f);
    // Decides whether the point lies past the sloping edge inside its half-width box; the edge
    // leans one way in even boxes and the other way in odd ones. With width 1 and no pitch or
    // rotation, (0.4, 0.3) gives strip 0, f = 0.8 and v = 0.8; 0.8 exceeds 1 - 0.8, so the column
    // becomes 1.
    if ((m == 1 && g > f) || (m == 0 && g > 1.0f - f))
        ++c;
    ZizIndex out;
    out.x = mRotated ? s : c;
    out.y = mRotated ? c : s;
    out.index = flatIndexOf(out.x, out.y);
    return out;
}

bool ZuravoDrawer::insideCanvas(int x, int y)
{
    const DocData& doc = docData();
    return x >= doc.x0 && x < doc.x1 && y >= doc.y0 && y < doc.y1;
}

// Returns -1 outside the canvas, which getFavelgon relies on to ignore such points.
int ZuravoDrawer::getFavelIndex(Vec3 p)
{
    const ZizIndex at = getFavelIndices(p);
    if (!insideCanvas(at.x, at.y))
        return -1;
    return flatIndexOf(std::clamp(at.x, 0, GridLimits::width - 1), std::clamp(at.y, 0, GridLimits::height - 1));
}

IVec2 ZuravoDrawer::indexAtPos(Vec3 p)
{
    const ZizIndex at = getFavelIndices(p);
    return IVec2(at.x, at.y);
}

int ZuravoDrawer::getNeighborForLine(int x, int y, int line)
{
    const int b = kindOf(x, y);
    if (line < 0 || line > 2)
        return -1;
    if (!mRotated) {
        if (line != 1)
            return line == 0 ? 2 : 5;
        return (y & 1) ? (b ? 4 : 0) : (b ? 3 : 1);
    }
    if (line == 0)
        return b ? 3 : 4;
    if (line == 2)
        return b ? 1 : 0;
    return (x & 1) ? b + 3 : (b ? 0 : 1);
}

// Gives null for a null cell, a bad line or a neighbour off the canvas, so calls can be chained
// without checks in between, as getFavelgon does.
Favel* ZuravoDrawer::getNeighbor(Favel* cell, int line)
{
    if (!cell)
        return nullptr;
    const int n = getNeighborForLine(cell->x, cell->y, line);
    if (n < 0)
        return nullptr;
    // The offsets differ between even and odd rows, with or without rotation, so the row's parity
    // picks the half of the table.
    const int* d = Favel::standardNeighbors[std::abs(cell->y % 2)][n];
    const int x = cell->x + d[0], y = cell->y + d[1];
    const FavelCells cells = currentCells();
    if (!insideCanvas(x, y) || !insideGrid(IVec2(x, y)) || !cells)
        return nullptr;
    return &cells[flatIndexOf(x, y)];
}

// Steps in (column, row): two columns keep a triangle's kind.
Vec3 ZuravoDrawer::upMovement() { return mRotated ? Vec3(0, 2, 0) : Vec3(0, 1, 0); }
Vec3 ZuravoDrawer::downMovement() { return mRotated ? Vec3(0, -2, 0) : Vec3(-2, -1, 0); }
Vec3 ZuravoDrawer::rightMovement() { return mRotated ? Vec3(1, 2, 0) : Vec3(2, 0, 0); }
Vec3 ZuravoDrawer::leftMovement() { return mRotated ? Vec3(-1, 0, 0) : Vec3(-2, 0, 0); }

// Bounds of the border cells' corners in pointer space; with cells extending outside
// the canvas, narrowed to the inner points of the border cells unless pitched strips
// stay aligned without de-skew.
std::pair<Vec3, Vec3> ZuravoDrawer::getExportOriginAndSize()
{
    ScopedBlock block("getExportOriginAndSize");
    const DocData& doc = docData();
    const int W = doc.x1, H = doc.y1;
    float minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
    const auto widen = [&](int c, int r) {
        const Vec3 p = getPosForFavel(c, r);
        for (int k = 0; k < 3; ++k) {
            const Vec3 K = getFavelPoint(k, c, r);
            minX = std::min(minX, p.x + K.x), maxX = std::max(maxX, p.x + K.x);
            minY = std::min(minY, -(p.y + K.y)), maxY = std::max(maxY, -(p.y + K.y));
        }
    };
    // The outermost corners belong to border cells, so walking the four sides is enough and the
    // interior is skipped.
    for (int c = 0; c < W; ++c)
        widen(c, 0), widen(c, H - 1);
    for (int r = 0; r < H; ++r)
        widen(0, r), widen(W - 1, r);
    const bool extending = doc.trimCanvasBorder();
    if (extending && !(mPreserveAlignment && mPitch != 0.0f && !mDeskew)) {
        if (mRotated)
            for (int c = 0; c < W; ++c) {
                // Runs after the widening, so it can only pull the bounds inwards, to the
                // innermost such corner found along the border. The last cell's kind comes from
                // its parity: with ten rows, row 9 gives kind 1.
                minY = std::max(minY, -getPosForFavel(c, 0).y - corner(0, 0).y);
                maxY = std::min(maxY, -getPosForFavel(c, H - 1).y - corner((H - 1) & 1, 0).y);
            }
        else
            for (int r = 0; r < H; ++r) {
                minX = std::max(minX, getPosForFavel(0, r).x + corner(0, 0).x);
                maxX = std::min(maxX, getPosForFavel(W - 1, r).x + corner((W - 1) & 1, 0).x);
            }
    }
    // The origin's y is turned back from pointer space, and a size below 0.5 is raised to 0.5.
    return {Vec3(minX, -minY, 0), Vec3(std::max(0.5f, maxX - minX), std::max(0.5f, maxY - minY), 0)};
}

// ---- Selection and brushes

std::vector<ZizIndex> ZuravoDrawer::getFavelsInRect(Vec3 a, Vec3 b)
{
    ScopedBlock block("getFavelsInRect");
    const Vec3 lo(std::min(a.x, b.x), std::min(a.y, b.y), 0), hi(std::max(a.x, b.x), std::max(a.y, b.y), 0);
    const ZizIndex first = getFavelIndices(lo), last = getFavelIndices(hi);
    const DocData& doc = docData();
    // Unlike std::clamp, this stays defined when low exceeds high; high then wins.
    const auto clampTo = [](int v, int low, int high) { return std::min(std::max(v, low), high); };
    // One extra cell on each side lets triangles that merely reach into the rectangle be tested as
    // well.
    const int c0 = clampTo(first.x - 1, doc.x0, doc.x1 - 1), c1 = clampTo(last.x + 1, doc.x0, doc.x1 - 1);
    const int r0 = clampTo(first.y - 1, doc.y0, doc.y1 - 1), r1 = clampTo(last.y + 1, doc.y0, doc.y1 - 1);
    std::vector<ZizIndex> out;
    if (c0 > c1)
        return out;
    const Vec3 loHi(lo.x, hi.y, 0), hiLo(hi.x, lo.y, 0);
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r) {
            const Vec3 p = getPosForFavel(c, r);
            // Catches cells lying wholly inside the rectangle, which none of its sides crosses;
            // the four side tests below catch those on the border. The position's y is negated
            // because the rectangle is in pointer space.
            const bool inside = lo.x <= p.x && p.x <= hi.x && lo.y <= -p.y && -p.y <= hi.y;
            const IVec2 cell(c, r);
            if (inside || lineIntersectsFavel(lo, hiLo, cell) || lineIntersectsFavel(lo, loHi, cell) ||
                lineIntersectsFavel(hi, loHi, cell) || lineIntersectsFavel(hi, hiLo, cell))
                out.emplace_back(flatIndexOf(c, r));
        }
    return out;
}

void ZuravoDrawer::flipSelection(bool horizontal, bool vertical)
{
    std::vector<Favel>& cells = context().floatingCells().favels;
    if (!cells.empty()) {
        int minX = 10000, maxX = -10000, minY = 10000, maxY = -10000;
        for (const Favel& f : cells) {
            minX = std::min(minX, int(f.x)), maxX = std::max(maxX, int(f.x));
            minY = std::min(minY, int(f.y)), maxY = std::max(maxY, int(f.y));
        }
        // r notes which axis carries the strips, and k is the column step that odd strips sit
        // ahead by, counted as a whole step or none.
        const int r = mRotated ? 1 : 0, k = getRowOffset() >= 0.1f ? 1 : 0;
        // The sums are adjusted so that mirroring along a strip keeps a cell's parity and
        // mirroring across strips flips it. Unrotated columns 2 to 5 give 7 + 1 = 8, so 2 goes to
        // 6 and 5 to 3; rows 0 to 2 give 3, so 0 goes to 3.
        const int sx = minX + maxX + (maxX - minX + r) % 2, sy = minY + maxY + (maxY - minY + 1 - r) % 2;
        std::vector<Favel> kept;
        kept.reserve(cells.size());
        for (Favel f : cells) {
            int x = f.x, y = f.y;
            if (horizontal) {
                // Rotated, the y step tests the old x, so it has to come before x is replaced.
                // Unrotated, even rows move 2 * k further because odd rows already sit k ahead.
                if (mRotated)
                    y += (x & 1) ? k : -k, x = sx - x;
                else
                    x = sx - x + ((y & 1) ? 0 : 2 * k);
            }
            if (vertical) {
                // The same rules with the axes exchanged: a strip changing parity gains or loses
                // the step k, again decided from the old row before y is replaced.
                if (mRotated)
                    y = sy - y + ((x & 1) ? 0 : 2 * k);
                else
                    x += (y & 1) ? k : -k, y = sy - y;
            }
            // A cell mirrored off the canvas has no place to go: it leaves the selection.
            if (!insideCanvas(x, y) || !insideGrid(IVec2(x, y)))
                continue;
            f.x = int16_t(x), f.y = int16_t(y);
            // The stored index has to follow the new position, or the cell would still refer to
            // its old place.
            f.index = flatIndexOf(x, y);
            kept.push_back(f);
        }
        cells.swap(kept);
    }
    calcSelectionOutline();
}

// Collects a triangular brush: the cell alone, then its three neighbours, then a further ring from
// size 3. The list's uniqueAdd deals with cells reached by more than one route.
void ZuravoDrawer::getFavelgon(Vec3 pos, int size, FavelList* list)
{
    const int i = getFavelIndex(pos);
    const FavelCells cells = currentCells();
    if (i < 0 || !list || !cells)
        return;
    Favel* z = &cells[i];
    std::vector<Favel*> found{z};
    if (size >= 2)
        for (int line = 0; line < 3; ++line)
            found.push_back(getNeighbor(z, line));
    if (size >= 3) {
        Favel* e4 = getNeighbor(found[1], 1);
        Favel* e5 = getNeighbor(found[3], 1);
        found.push_back(e4);
        found.push_back(e5);
        for (int line = 0; line < 3; ++line) {
            found.push_back(getNeighbor(e4, line));
            found.push_back(getNeighbor(e5, line));
        }
    }
    for (Favel* f : found)
        if (f)
            list->uniqueAdd(WrapZiz{f, IVec2(f->x, f->y)}, 1.0f, flatIndexOf(f->x, f->y));
}

std::vector<FavelDrawer::TileDrawRef> ZuravoDrawer::getWrappedFavels(bool forGlow)
{
    ScopedBlock block("getWrappedFavels");
    // Wrapped copies are supplied for the glow pass only; other passes get an empty list.
    return forGlow ? FavelDrawer::getWrappedFavels(true) : std::vector<TileDrawRef>{};
}

// ---- Drawing: body corners relative to the cell, its position as texture unit 1's
// coordinate (the body shader shrinks a cell by its alpha with alpha-as-size); lines
// in world space, shrunk here.

void ZuravoDrawer::drawFavelBody(TileDrawRef ref)
{
    const Vec3 p = getPosForFavel(ref.x, ref.y) + ref.offset;
    // Colour and texture coordinate are set before the corners because OpenGL attaches the current
    // values to a vertex when glVertex is called.
    glColor4ubv(ref.favelCopy);
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    const int kind = kindOf(ref.x, ref.y);
    for (int k = 0; k < 3; ++k)
        glVertex2f(corner(kind, k).x, corner(kind, k).y);
}

void ZuravoDrawer::drawFavelLines(TileDrawRef ref)
{
    const Vec3 p = getPosForFavel(ref.x, ref.y) + Vec3(ref.offset.x, ref.offset.y, 0);
    // In halftone mode the outline shrinks with the cell's alpha to match its body: an alpha of 51
    // draws it at a fifth of its size.
    const float scale = mRenderData.halftone ? float(ref.favelCopy[3]) / 255.0f : 1.0f;
    const int kind = kindOf(ref.x, ref.y);
    const Vec3 c[3] = {corner(kind, 0) * scale, corner(kind, 1) * scale, corner(kind, 2) * scale};
    const bool jitter = ref.enabled != 0 && mJitterCount > 1;
    // Enabled cells are drawn once per jitter sample, 16 at most, with the line's alpha weighted
    // per sample; others are drawn once, without an offset.
    const int n = jitter ? std::min(mJitterCount, 16) : 1;
    const float w = mLineWidth;
    for (int j = 0; j < n; ++j) {
        const float alpha = mLineColor.w * (jitter ? mJitterWeights[j] : 1.0f);
        glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, alpha);
        const Vec3 o = p + Vec3(mJitterOffsets[j].x, mJitterOffsets[j].y, 0) * (jitter ? 1.0f : 0.0f);
        // Quality lines emit four vertices per edge, a strip between the edge and its offset by
        // the line width; plain lines emit two. The caller's primitive type has to match.
        if (ref.qualityLines) {
            for (int i = 0; i < 3; ++i) {
                const Vec3 a = c[i] + o, b = c[(i + 1) % 3] + o;
                const Vec3 ma = mLineTables[1][3 * kind + i][0] * w, mb = mLineTables[1][3 * kind + i][1] * w;
                glVertex2f(a.x, a.y);
                glVertex2f(a.x + ma.x, a.y + ma.y);
                glVertex2f(b.x + mb.x, b.y + mb.y);
                glVertex2f(b.x, b.y);
            }
            continue;
        }
        for (const auto& e : {std::make_pair(0, 1), std::make_pair(2, 1), std::make_pair(0, 2)}) {
            glVertex2f(c[e.first].x + o.x, c[e.first].y + o.y);
            glVertex2f(c[e.second].x + o.x, c[e.second].y + o.y);
        }
    }
}

// ---- State block: version 3, width, X-shift, pitch (big-endian floats), de-skew,
// rotation and alignment bytes. Version 1 has width and X-shift; version 2 adds the
// pitch, de-skew and rotation.

void ZuravoDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    write(out, mWidth);
    write(out, mRowOffset);
    write(out, mPitch);
    write(out, uint8_t(mDeskew));
    write(out, uint8_t(mRotated));
    write(out, uint8_t(mPreserveAlignment));
    finishStateBlock(out, start);
}

bool ZuravoDrawer::loadData(const char* data, int& offset, int length)
{
    unsigned char version = 0;
    Util::ByteReader in;
    // A block that cannot be opened leaves the settings untouched.
    if (!ModeStateBlock::open(getName(), data, offset, length, version, in))
        return false;
    // Starting values for fields that an older or shorter block lacks. The alignment flag is not
    // reset, so a version 2 block keeps the current one.
    mPitch = 0.0f;
    mDeskew = false;
    mRotated = true;
    // A field the block ends inside keeps its value, as do the ones after it.
    const auto flag = [&](bool& value) {
        unsigned char b = value ? 1 : 0;
        if (read(in, b))
            value = b != 0;
    };
    if (version >= 1) {
        float width = mWidth, shift = mRowOffset;
        read(in, width);
        read(in, shift);
        // A width or a shift past the settings' keeps the current one.
        if (width >= kLeastWidth && width <= kGreatestWidth)
            mWidth = width;
        if (shift >= kLeastRowOffset && shift <= kGreatestRowOffset)
            mRowOffset = shift;
    }
    if (version >= 2) {
        float pitch = mPitch;
        read(in, pitch);
        // An excessive pitch is limited rather than dropped, so 3 loads as 1; NaN and infinity are
        // dropped first, as clamping would let NaN through.
        if (std::isfinite(pitch))
            mPitch = std::clamp(pitch, -1.0f, 1.0f);
        flag(mDeskew);
        flag(mRotated);
        if (version >= 3)
            flag(mPreserveAlignment);
    } else {
        // Version 1 predates rotation, so its blocks load unrotated.
        mRotated = false;
    }
    // Comes before the state is shown, so that what is displayed uses the loaded geometry.
    recalcLines();
    showLoadedState("ZuravoDrawer loaded data");
    return true;
}

TiXmlElement* ZuravoDrawer::toXML()
{
    auto* element = new TiXmlElement(getName());
    element->SetAttribute("version", "1");
    element->LinkEndChild(Util::makeElementWithNameAndValue("rowOffset", mRowOffset));
    element->LinkEndChild(Util::makeElementWithNameAndValue("width", mWidth));
    auto* points = new TiXmlElement("points");
    // These are the computed corners of the first triangle kind, with pitch and rotation already
    // applied, so they reflect the last recalcLines.
    for (int k = 0; k < 3; ++k)
        points->LinkEndChild(Util::makeElementWithNameAndValue("point", corner(0, k)));
    element->LinkEndChild(points);
    return element;
}

void ZuravoDrawer::shuffle()
{
    mRotated = (std::rand() & 1) != 0;
    const float r = float(double(std::rand()) / 2147483647.0);
    // Squaring favours gentle slants: 0.5 becomes 0.25. About two shuffles in three then drop the
    // pitch altogether.
    mPitch = r * r;
    if (Util::randomChance(0.66f))
        mPitch = 0.0f;
    if (Util::randomChance(0.5f))
        mPitch = -mPitch;
    mPreserveAlignment = Util::randomChance(0.666f);
    mDeskew = false;
    // Lands between 0.5 and 2. The row offset is not shuffled and keeps its value.
    mWidth = float(double(std::rand()) * 1.5 / 2147483647.0 + 0.5);
    recalcLines();
    mUI->updateUI();
}
