// How shards reach the canvas: per-cell bodies and super-shape outlines in the
// base passes (with the halftone look), and two faster body passes for layers
// drawn flat: one band of precomputed corners replayed per tile row, and merged
// runs of same-coloured Zuravos triangles drawn as one large triangle each.
#include "modes/ShardDrawer.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "render/GLDiagnostics.h"
#include "render/TykShader.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Rounds toward minus infinity, where plain division rounds toward zero, so tiles left of or above
// the origin get indexes of their own: with d = 12, 11 gives 0, -1 gives -1 and -13 gives -2. The
// divisor has to be positive.
int floorDiv(int v, int d)
{
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// Texture coordinate 1 of a band row: the vertical offset of its tile.
void setTileRow(int y)
{
    // Sets a current vertex attribute, so it may be called between glBegin and glEnd and holds for
    // the vertices that follow. Row 25 lies in tile row 2 and gets an offset of -12.
    glMultiTexCoord4f(GL_TEXTURE1, 0, float(floorDiv(y, 12)) * -6.0f, 0, 0);
}

} // namespace

// ---- Choice of body path

bool ShardDrawer::canDoTurboDraw()
{
    // The fast passes read stored cells and emit flat triangles, so anything that needs per-cell
    // treatment refuses them: tiling, halftone, or floating cells above the current layer. Without
    // a layer the answer is also no.
    const Layer* layer = mRenderData.layer;
    if (!layer)
        return false;
    DrawerContext& ctx = context();
    const bool floating = !ctx.floatingCells().favels.empty() && layer == currentLayer();
    return layer->mStatic.tilingMode == 0 && !docData().Favturing && !mRenderData.halftone && !floating;
}

TykShader* ShardDrawer::getShader()
{
    // The choice repeats the test of drawBodies because the two body paths fill texture coordinate
    // 1 differently: a cell position and centre in one, a tile row offset in the other. Each
    // shader is fetched on first need and then shared by every drawer of this class.
    static TykShader* standard = nullptr;
    static TykShader* turbo = nullptr;
    if (!canDoTurboDraw()) {
        if (!standard)
            standard = context().drawShader("Standard");
        return standard;
    }
    if (!turbo)
        turbo = context().drawShader("TurboZuravos");
    return turbo;
}

void ShardDrawer::drawBodies()
{
    if (!canDoTurboDraw()) {
        FavelDrawer::drawBodies();
        return;
    }
    // The band has to be current before the pass starts, since emitBandCell reads it without
    // checking the width it was built for.
    _updateVertexData();
    drawBodiesCompressed();
}

// ---- Per-cell bodies of the base pass

QMath::Vec3 ShardDrawer::halftoneCentre(int mode, int tri) const
{
    // The offsets were taken at the construction width of 2/3: x follows the width.
    const Vec3 c = mGroupCentreOffset[mode][tri];
    // At a column width of 2/3 the factor is exactly -1, the same negation y and z get; at 0.57735
    // it is about -0.866, so the centre narrows with the triangles.
    return Vec3(c.x * mColumnWidth * -1.5f, -c.y, -c.z);
}

void ShardDrawer::drawFavelBody(TileDrawRef r)
{
    // The vertices stay relative to the triangle; its place on the canvas travels in the first
    // half of texture coordinate 1 and the super-shape's centre in the second half. A shader used
    // with this path has to add the position itself.
    const int t = tileTri(r.x, r.y);
    const Vec3 p = getPosForFavel(r.x, r.y) + r.offset;
    // The mode is read from the copied bytes through a temporary cell, so a copy that differs from
    // the stored cell is drawn with its own mode.
    Favel cell{};
    cell.setHData(*reinterpret_cast<const Favel::HData*>(r.favelCopy));
    const Vec3 centre = halftoneCentre(cellMode(cell), t);
    glColor4ubv(r.favelCopy);
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, centre.x, centre.y);
    for (int i = 0; i < 3; ++i)
        glVertex2f(mTriPoints[size_t(t)][size_t(i)].x, mTriPoints[size_t(t)][size_t(i)].y);
}

void ShardDrawer::drawFavelBodyQuick(TileDrawRef r)
{
    const int t = tileTri(r.x, r.y);
    const Vec3 p = getPosForFavel(r.x, r.y) + r.offset;
    // Same layout as drawFavelBody, but with a zero centre, which spares the mode lookup.
    glMultiTexCoord4f(GL_TEXTURE1, p.x, p.y, 0, 0);
    glColor4ubv(r.favelCopy);
    for (int i = 0; i < 3; ++i)
        glVertex2f(mTriPoints[size_t(t)][size_t(i)].x, mTriPoints[size_t(t)][size_t(i)].y);
}

// ---- Outlines: only the edges on the outline of each cell's super-shape

void ShardDrawer::drawFavelLines(TileDrawRef r)
{
    if (!insideGrid(IVec2(r.x, r.y)))
        return;
    const int t = tileTri(r.x, r.y);
    // The index is used unchecked in the corner, edge and flag tables below, so a bad one is
    // reported and dropped here.
    if (t >= kTileTris) {
        std::printf("invalid tri %i on tile %i, %i\n", t, r.x, r.y);
        return;
    }
    const Vec3 p = getPosForFavel(r.x, r.y) + Vec3(r.offset.x, r.offset.y, 0);
    const bool halftone = mRenderData.halftone, quads = r.qualityLines, plain = r.overrideLines;
    const uint8_t alpha = r.favelCopy[3];
    const float h = halftone ? float(alpha) / 255.0f : 1.0f;
    Favel cell{};
    cell.setHData(*reinterpret_cast<const Favel::HData*>(r.favelCopy));
    // A fully transparent cell takes the drawer's current mode. A painted one keeps its own mode
    // only while mPreserveSuperGrid is set, or while mSuperGrid is set and the lines are not
    // overridden; otherwise the current mode applies to it too.
    int m = alpha != 0 ? cellMode(cell) : mShardMode;
    if (!mPreserveSuperGrid && !(mSuperGrid && !plain))
        m = mShardMode;
    const Vec3 core = halftoneCentre(m, t);
    // Overridden lines and the lit-up grid ignore the halftone shrink and trace the full-size
    // cell.
    const float s = plain || mRenderData.gridLightup ? 1.0f : h;
    const float fade = (mRenderData.gridLightup ? mRenderData.lightupAmount : 1.0f) * mRenderData.onionWeight;
    // The end of an edge as drawn: toward the super-shape's centre on a halftone
    // pass, toward the triangle's own with sci-fi outlines.
    const auto end = [&](Vec3 corner) {
        // On a halftone pass alpha 64 gives s of about 0.25: here the corner keeps a quarter of
        // its distance from the triangle's position, while the other return moves it three
        // quarters of the way to the shared centre. Outside halftone s is 1 and the corner stays
        // put.
        if (mSciFiOutlines || !halftone)
            return p + corner * s;
        return p + corner + (core - corner) * (1 - s);
    };
    // Plain lines set no colour here, so they take whatever colour is current. Quads set theirs
    // for each jittered copy instead.
    if (!quads && !plain)
        glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * fade);
    for (int e = 0; e < 3; ++e) {
        if (!mOutlineEdgeFlags[m][t][e])
            continue;
        const Vec3 a = mTriPoints[size_t(t)][size_t(e)], b = mTriPoints[size_t(t)][size_t((e + 1) % 3)];
        const Vec3 A = end(a), B = end(b);
        // Two vertices per edge in this branch and four in the other, so the primitive the caller
        // has opened must agree with r.qualityLines.
        if (!quads) {
            glVertex3f(A.x, A.y, A.z);
            glVertex3f(B.x, B.y, B.z);
            continue;
        }
        // Inner offsets toward the super-shape's centre, a perpendicular depth of one.
        const Vec3 n = mTriEdgeVectors[size_t(t)][size_t(e)][0];
        // Dividing by the depth gives the vector a component of exactly one along n: with n = (0,
        // 1) and d = (2, 4) the result is (0.5, 1). Scaled by the line width, the band is equally
        // deep at both ends. When the centre lies on the edge's own line there is no depth to
        // divide by, and n itself is used.
        const auto inward = [&](Vec3 corner) {
            const Vec3 d = core - corner;
            const float depth = n.dot(d);
            return std::fabs(depth) > 1e-6f ? d / depth : n;
        };
        const Vec3 na = inward(a) * mLineWidth, nb = inward(b) * mLineWidth;
        for (int j = 0; j < mJitterCount; ++j) {
            const Vec3 o(mJitterOffsets[j].x, mJitterOffsets[j].y, 0);
            glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * mJitterWeights[j] * fade);
            for (const Vec3& q : {A + o, A + na + o, B + nb + o, B + o})
                glVertex3f(q.x, q.y, q.z);
        }
    }
}

QMath::Vec3 ShardDrawer::getModifiedShardPoint(int corner, const Favel* cell, float k)
{
    const Vec3 p = calcPosForFavel(cell->x, cell->y);
    // Alpha and k together set the size: alpha 128 with k = 1 gives about 0.5, which moves each
    // corner half way to the super-shape's centre. The result depends on mRenderData.halftone, so
    // a caller outside a render pass has to set that first.
    const float s = mRenderData.halftone ? float(cell->color[3]) * k * 0.00392156862745098f : 1.0f;
    const int t = tileTri(cell->x, cell->y);
    const Vec3 target = halftoneCentre(cellMode(*cell), t);
    // The double remainder accepts negative corners as well: -1 becomes 2.
    const Vec3 q = mTriPoints[size_t(t)][size_t(((corner % 3) + 3) % 3)];
    return p + q + (target - q) * (1 - s);
}

// ---- The fast passes

void ShardDrawer::_updateVertexData()
{
    const int columns = GridLimits::width;
    // Rebuilt only when the column width or the grid width changes. Twelve rows are enough because
    // emitBandCell reduces the row modulo 12 and setTileRow supplies the rest of the height.
    if (mColumnWidth == mBandWidth && mBandColumns == columns)
        return;
    mBandWidth = mColumnWidth;
    mBandColumns = columns;
    mBandCorners.assign(size_t(columns) * 12 * 6, 0.0f);
    for (int r = 0; r < 12; ++r)
        for (int x = 0; x < columns; ++x) {
            const Vec3 p = getPosForFavel(x, r);
            const int t = tileTri(x, r);
            float* out = &mBandCorners[size_t(r * columns + x) * 6];
            for (int i = 0; i < 3; ++i) {
                out[2 * i] = p.x + mTriPoints[size_t(t)][size_t(i)].x;
                out[2 * i + 1] = p.y + mTriPoints[size_t(t)][size_t(i)].y;
            }
        }
}

const std::array<std::array<Vec3, 3>, ShardDrawer::kRunTriangles>& ShardDrawer::runTriangles()
{
    // The returned reference is to a member that a later call rewrites when the column width has
    // changed.
    if (mRunWidth == mColumnWidth)
        return mRunTriangles;
    mRunWidth = mColumnWidth;
    const float w = mColumnWidth;
    // Four triangles, each with a vertical side two units long and its tip 3 columns away: the
    // first two share the side at 3w, the other two have theirs at 0 and 6w.
    const std::array<Vec3, 3> base[4] = {{Vec3(0, 0), Vec3(3 * w, -1), Vec3(3 * w, 1)},
                                          {Vec3(6 * w, 0), Vec3(3 * w, -1), Vec3(3 * w, 1)},
                                          {Vec3(0, 0), Vec3(3 * w, -1), Vec3(0, -2)},
                                          {Vec3(6 * w, 0), Vec3(3 * w, -1), Vec3(6 * w, -2)}};
    // Five bands, each two units below the last, with the four shapes repeated 6 columns to the
    // right. Index 13 is band 1, k = 5: the second shape moved by (6w, -2). The order is fixed, as
    // the compressed entries refer to triangles by this index.
    for (int band = 0; band < 5; ++band)
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < 3; ++i)
                mRunTriangles[size_t(8 * band + k)][size_t(i)] =
                    base[k % 4][size_t(i)] + Vec3(k < 4 ? 0 : 6 * w, -2.0f * float(band));
    return mRunTriangles;
}

void ShardDrawer::emitBandCell(int x, int y)
{
    // Needs x within 0 to mBandColumns - 1, and a setTileRow call for the same y beforehand, or
    // the cell lands in the first tile row.
    const float* c = &mBandCorners[size_t(mod12(y) * mBandColumns + x) * 6];
    glVertex2f(c[0], c[1]);
    glVertex2f(c[2], c[3]);
    glVertex2f(c[4], c[5]);
}

void ShardDrawer::drawBodiesFast()
{
    Cel* cel = mRenderData.cel ? mRenderData.cel->resolve() : nullptr;
    const FavelCells cells = cel ? cel->favels() : FavelCells();
    // A band built for another grid width would be indexed wrongly, so nothing is drawn with it.
    // Testing cells first also keeps a null cel from being dereferenced.
    if (!cells || cel->mBoundsEmpty || mBandColumns != GridLimits::width)
        return;
    const QMath::Vec4 area = getDrawableArea(mRenderData, false, true);
    float xmin = std::max(area.x, float(cel->mBoundsMin.x - 2)), ymin = std::max(area.y, float(cel->mBoundsMin.y - 2));
    const float xmax = std::min(area.z, float(cel->mBoundsMax.x + 2)),
                ymax = std::min(area.w, float(cel->mBoundsMax.y + 2));
    // When the visible area and the painted bounds do not overlap, the minimum is pulled down to
    // the maximum instead of leaving an inverted range.
    xmin = std::min(xmin, xmax);
    ymin = std::min(ymin, ymax);
    drawBodiesBegin(mRenderData.fullRender);
    // drawBodiesBegin leaves a primitive open. OpenGL rejects program and uniform changes between
    // glBegin and glEnd, so it is closed around prepShader and a triangle batch is opened
    // afterwards.
    glEnd();
    prepShader(-1);
    glBegin(GL_TRIANGLES);
    int drawn = 0;
    // The small addition keeps a right edge such as 11.9995 from being truncated to 11, which
    // would lose the last column.
    const int x0 = std::max(int(xmin), 0), x1 = std::min(int(xmax + 0.001f), GridLimits::width);
    for (int y = std::max(int(ymin), 0); float(y) < ymax && y < GridLimits::height; ++y) {
        setTileRow(y);
        for (int x = x0; x < x1; ++x) {
            const Favel f = cells->cell(x + int64_t(y) * GridLimits::width);
            if (!f.isPainted())
                continue;
            glColor4ubv(f.color);
            emitBandCell(x, y);
            ++drawn;
        }
    }
    mFavelsDrawn += drawn;
    mSceneDrewSomething = mSceneDrewSomething || drawn != 0;
    drawBodiesEnd(mRenderData.fullRender);
    glFlush();
}

void ShardDrawer::drawBodiesCompressed()
{
    Cel* cel = mRenderData.cel ? mRenderData.cel->resolve() : nullptr;
    Cel* current = context().document().getCurrentCel();
    // The current layer, and any layer whose cel resolves to the same one as the current cel, is
    // drawn from the cells themselves rather than from the compressed copy.
    if (mRenderData.layer == currentLayer() || (current && cel == current->resolve())) {
        drawBodiesFast();
        return;
    }
    if (!cel)
        return;
    const Cel::ShardGeometry g = cel->getCompressedGeometry();
    // Geometry that is not valid, or too short for even one entry, falls back to the cell-by-cell
    // pass.
    if (!g.cells.valid || g.cells.size < Cel::ShardGeometry::kEntryBytes) {
        drawBodiesFast();
        return;
    }
    ScopedBlock block("drawBodiesCompressed");
    const QMath::Vec4 area = getDrawableArea(mRenderData, false, true);
    const int xmin = int(std::max(area.x, float(g.x0))), xmax = int(std::min(area.z, float(g.x1)));
    const int ymin = int(std::max(area.y, float(g.y0))), ymax = int(std::min(area.w, float(g.y1)));
    if (xmin > xmax || ymin > ymax)
        return;
    const auto& runs = runTriangles();
    drawBodiesBegin(mRenderData.fullRender);
    glEnd();
    prepShader(-1);
    glBegin(GL_TRIANGLES);
    // The GL colour and the value in last have to start out equal. Otherwise a first entry of
    // colour 0 would count as unchanged and be drawn in a colour left over from earlier.
    glColor4f(0, 0, 0, 0);
    uint32_t last = 0;
    int drawn = 0;
    // The geometry's bounds are inclusive, hence the + 1 here and the <= in both loops.
    const int columns = g.x1 - g.x0 + 1;
    for (int y = ymin; y <= ymax; ++y) {
        setTileRow(y);
        for (int x = xmin; x <= xmax;) {
            // Entries lie row by row from (x0, y0). With x0 = 10 and x1 = 19, column 12 of the
            // fourth row is entry 3 * 10 + 2 = 32.
            const unsigned char* e =
                g.cells.data + (int64_t(y - g.y0) * columns + (x - g.x0)) * Cel::ShardGeometry::kEntryBytes;
            const uint32_t colour = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 | uint32_t(e[3]) << 24;
            if (colour != last) {
                glColor4ubv(e);
                last = colour;
            }
            // A merged run uses a prepared triangle, moved right by whole tiles: x = 30 lies in
            // tile 2 and shifts by 24 columns. An entry without a run, or with an index past the
            // table, is drawn as a single cell if the band has that column.
            if (e[4] && e[5] < kRunTriangles) {
                const float dx = float(floorDiv(x, 12)) * 12 * mColumnWidth;
                for (const Vec3& q : runs[e[5]])
                    glVertex2f(q.x + dx, q.y);
            } else if (x < mBandColumns) {
                emitBandCell(x, y);
            }
            // Counts entries, so a merged run adds one however many cells it spans.
            ++drawn;
            // The seventh byte is the number of further cells to skip: 0 moves on by one cell, 5
            // by six. Being unsigned, it cannot stall the loop.
            x += e[6] + 1;
        }
    }
    mFavelsDrawn += drawn;
    mSceneDrewSomething = mSceneDrewSomething || drawn != 0;
    drawBodiesEnd(mRenderData.fullRender);
    glFlush();
}

// ---- Debug overlay: the tile triangles' centres and the tile grid

void ShardDrawer::drawDebugStuff()
{
    glPointSize(5);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_POINTS);
    for (const auto& tri : mTriPoints)
        glVertex2f(tri[3].x, tri[3].y);
    glEnd();
    glPointSize(1);
    const float across = 12 * mColumnWidth, down = 12 * getRowHeight();
    glBegin(GL_LINES);
    // Six lines each way enclose five by five tiles, running right and down from the origin.
    for (int e = 0; e <= 5; ++e) {
        glVertex2f(float(e) * across, 0);
        glVertex2f(float(e) * across, -5 * down);
        glVertex2f(0, -float(e) * down);
        glVertex2f(5 * across, -float(e) * down);
    }
    glEnd();
}
