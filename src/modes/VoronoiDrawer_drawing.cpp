// The Voronoi mode's drawing: bodies as fans from the seed, outlines as lines or
// widened quads, the edges custom lines follow and the selection's outline.
#include "modes/VoronoiDrawer.h"

#include "document/DocData.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "document/Cel.h"
#include "foundation/Loggin.h"
#include "render/TykShader.h"
#include "textures/Texturer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Cell textures stored under the mapping the mode adds, "Radially Normalized".
constexpr int kRadialMapping = 129;

} // namespace

// True for a slot that exists, has pixels and uses the radial mapping. The range test comes first
// because the later tests index by the slot; -1 gives false.
bool VoronoiDrawer::radialTexture(int textureId)
{
    const Texturer& store = context().texturer();
    return textureId >= 0 && textureId < store.slotCount() && store.slotHasPixels(textureId)
           && store.favtures[size_t(textureId)].mappingMode == kRadialMapping;
}

// Fills d with what a body or outline pass needs for one tile, and returns false when there is
// nothing to draw. A true result promises a cell with at least one corner, which cellFan relies on
// when it reads points[0].
bool VoronoiDrawer::dataFor(const TileDrawRef& ref, DrawingData& d)
{
    // A favel's own coordinates win over the tile's; the tile's offset below then moves the
    // drawing to where this tile lies.
    const QMath::IVec2 own = ref.favel ? QMath::IVec2(ref.favel->x, ref.favel->y) : QMath::IVec2(ref.x, ref.y);
    if (!GridLimits::contains(own.x, own.y))
        return false;
    // Has to come before cellAt: d.cell points into the records, so they must be up to date before
    // the pointer is taken.
    refresh();
    d.cell = cellAt(own.x, own.y);
    if (!d.cell || d.cell->numPoints == 0)
        return false;
    // Bytes become 0 .. 1, so 51 turns into 0.2.
    const uint8_t* c = ref.favelCopy;
    d.color = QMath::Vec4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
    d.textureId = ref.textureSlot();
    d.offset[0] = ref.offset.x;
    d.offset[1] = ref.offset.y;
    return true;
}

// Cuts each edge into k equal pieces and joins each piece to the seed. The pieces stay on the
// straight edge, so k changes the number of triangles but not the shape: 6 corners with k = 3 give
// 18 triangles, or 54 vertices.
std::vector<QMath::Vec3> VoronoiDrawer::cellFan(const DrawingData& d)
{
    // A radially mapped texture bends within each triangle: more of them keep it smooth.
    int k = 1;
    if (radialTexture(d.textureId) && docData().Favturing)
        k = mRenderData.zoom > 30 || mRenderData.fullRender ? 5 : 3;
    const VoronoiCell& cell = *d.cell;
    const int n = cell.numPoints;
    std::vector<QMath::Vec3> fan;
    fan.reserve(size_t(n * k * 3));
    QMath::Vec3 p = cell.points[0];
    for (int i = 0; i < n; ++i) {
        const QMath::Vec3& a = cell.points[size_t(i)];
        const QMath::Vec3& b = cell.points[size_t((i + 1) % n)];
        for (int j = 1; j <= k; ++j) {
            const float t = float(j) / float(k);
            const QMath::Vec3 q = a * (1 - t) + b * t;
            fan.insert(fan.end(), {QMath::Vec3(), p, q});
            // The next triangle starts exactly where this one ended. At j = k, t is 1 and q is the
            // corner b, so the fan has no gap between edges either.
            p = q;
        }
    }
    return fan;
}

// Makes only per-vertex calls, which are legal between glBegin and glEnd. The coordinate and
// colour are set before the loop because each glVertex takes the values current at that moment.
void VoronoiDrawer::drawCell(const DrawingData& d)
{
    // The draw shader places the cell-relative vertices at texture unit 1's coordinate.
    glMultiTexCoord4f(GL_TEXTURE1, d.cell->position.x + d.offset[0], d.cell->position.y + d.offset[1], 0, 0);
    glColor4f(d.color.x, d.color.y, d.color.z, d.color.w);
    for (const QMath::Vec3& v : cellFan(d))
        glVertex2f(v.x, v.y);
}

void VoronoiDrawer::drawFavelBody(TileDrawRef ref)
{
    DrawingData d;
    if (dataFor(ref, d))
        drawCell(d);
}

// With halftone on, an alpha of 0.5 draws the outline at half size. The plain outline and the
// lit-up grid keep the full size.
float VoronoiDrawer::outlineScale(const DrawingData& d, bool plain) const
{
    // Halftone shrinks the outline with the cell's alpha about its seed.
    return mRenderData.halftone && !plain && !mRenderData.gridLightup ? d.color.w : 1.0f;
}

std::vector<QMath::Vec3> VoronoiDrawer::outlineCorners(const DrawingData& d, bool plain) const
{
    const float s = outlineScale(d, plain);
    const QMath::Vec3 origin = d.cell->position + QMath::Vec3(d.offset[0], d.offset[1], 0);
    std::vector<QMath::Vec3> corners;
    corners.reserve(size_t(d.cell->numPoints));
    for (const QMath::Vec3& p : d.cell->points)
        corners.push_back(origin + p * s);
    return corners;
}

// Emits the outline as four vertices per edge when wide, otherwise as two per edge. The plain form
// sets no colour, so its lines take whatever colour is current.
void VoronoiDrawer::drawCellLines(const DrawingData& d, bool wide, bool plain, bool sampled)
{
    const std::vector<QMath::Vec3> corners = outlineCorners(d, plain);
    const int n = int(corners.size());
    const float fade = (mRenderData.gridLightup ? mRenderData.lightupAmount : 1.0f) * mRenderData.onionWeight;
    // At scale 0 all corners meet in the seed, yet the unscaled miters would still give the quads
    // an area, so a fully transparent halftone cell is left out.
    if (wide && outlineScale(d, plain) != 0.0f) {
        const int samples = sampled ? mJitterCount : 1;
        for (int i = 0; i < n; ++i) {
            const int next = (i + 1) % n;
            const QMath::Vec3 a = corners[size_t(i)], b = corners[size_t(next)];
            // Miters point inward, so the band lies inside the cell. They are longer than 1 at a
            // corner to keep the band's thickness even: at a square corner the miter is 1 in both
            // directions, and a line width of 0.05 moves the corner by 0.05 in x and in y.
            const QMath::Vec3 a2 = a + d.cell->miters[size_t(i)] * mLineWidth;
            const QMath::Vec3 b2 = b + d.cell->miters[size_t(next)] * mLineWidth;
            for (int j = 0; j < samples; ++j) {
                const QMath::Vec3 o(mJitterOffsets[j].x, mJitterOffsets[j].y, 0);
                // A sampled pass draws every offset copy at full weight; otherwise the single
                // copy, at offset 0, carries the first weight.
                const float weight = sampled ? 1.0f : mJitterWeights[0];
                glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * mRenderData.onionWeight * weight);
                for (const QMath::Vec3& p : {a + o, a2 + o, b2 + o, b + o})
                    glVertex3f(p.x, p.y, p.z);
            }
        }
    }
    if (!wide && !plain) {
        glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * fade);
        for (int i = 0; i < n; ++i) {
            glVertex3f(corners[size_t(i)].x, corners[size_t(i)].y, 0);
            glVertex3f(corners[size_t((i + 1) % n)].x, corners[size_t((i + 1) % n)].y, 0);
        }
    }
    if (plain) {
        for (int i = 0; i < n; ++i) {
            glVertex3f(corners[size_t(i)].x, corners[size_t(i)].y, 0);
            glVertex3f(corners[size_t((i + 1) % n)].x, corners[size_t((i + 1) % n)].y, 0);
        }
    }
}

// The tile's flags choose the style: qualityLines the wide quads, overrideLines the plain lines
// and enabled the repeated samples.
void VoronoiDrawer::drawFavelLines(TileDrawRef ref)
{
    DrawingData d;
    if (dataFor(ref, d))
        drawCellLines(d, ref.qualityLines != 0, ref.overrideLines != 0, ref.enabled != 0);
}

// Turns on the radial mapping only for a radially mapped texture while texturing is on; other
// slots get just the base class's setup.
void VoronoiDrawer::prepShader(int textureSlot)
{
    FavelDrawer::prepShader(textureSlot);
    TykShader* shader = getShader();
    if (!shader || textureSlot == -1 || !mRenderData.Favturing || !radialTexture(textureSlot))
        return;
    shader->setFloatParameter("voronoiRadialNormalizing", 1.0f);
    shader->setFloatParameter("favtureLocality", 1.0f);
}

// Clears the switch so that later draws with this shader do not inherit the radial mapping.
void VoronoiDrawer::deprepShader()
{
    if (TykShader* shader = getShader())
        shader->setFloatParameter("voronoiRadialNormalizing", 0.0f);
}

// Gives one edge relative to the seed, with the inward offset of each end for an outline of width
// 1. The four outputs are left untouched when the cell is outside the grid or has no polygon, so a
// caller must not rely on them being set.
void VoronoiDrawer::getFavelLine(int column, int row, int line, QMath::Vec3& start, QMath::Vec3& end,
                                 QMath::Vec3& startOffset, QMath::Vec3& endOffset, int startKind, int endKind)
{
    if (currentWrapMode() == 1) {
        const QMath::IVec2 wrapped = docData().wrapIndex(QMath::IVec2(column, row));
        column = wrapped.x;
        row = wrapped.y;
    }
    if (!GridLimits::contains(column, row))
        return;
    refresh();
    const VoronoiCell* cell = cellAt(column, row);
    if (!cell || cell->numPoints == 0)
        return;
    const int n = cell->numPoints;
    // Accepts any line number, negative ones included: with 6 edges, -1 becomes 5 and 7 becomes 1.
    const int i = ((line % n) + n) % n, i2 = (i + 1) % n;
    start = cell->points[size_t(i)];
    end = cell->points[size_t(i2)];
    startOffset = cell->miters[size_t(i)];
    endOffset = cell->miters[size_t(i2)];
    // A plain end is square, along the edge's normal; only a joined end follows the corner.
    if (!mTeskLines) {
        // Both ends use the normal of the same edge i, which makes the end cut perpendicular to
        // it. With mTeskLines on, the miters stay at both ends.
        if (startKind == 0)
            startOffset = cell->normals[size_t(i)];
        if (endKind == 0)
            endOffset = cell->normals[size_t(i)];
    }
}

void VoronoiDrawer::setTeskLines(bool on)
{
    if (on == mTeskLines)
        return;
    mTeskLines = on;
    // getFavelLine answers differently after the switch, so whatever was built from its edges has
    // to be told. The early return above spares that work when nothing changed.
    context().cellShapesChanged();
}

// Collects the edges between selected and unselected cells as pairs of points, start then end, in
// world space.
void VoronoiDrawer::calcSelectionOutline()
{
    ScopedBlock block("calcSelectionOutline");
    mSelectionOutline.clear();
    refresh();
    const bool wrap = currentWrapMode() == 1;
    Document& document = context().document();
    const DocData& doc = docData();
    for (const ZizIndex& entry : document.getSelectedFavels()) {
        if (entry.index < 0)
            continue;
        // Shape and neighbours come from the stored cell, but the entry keeps its unwrapped
        // position, so a copy selected on another tile is outlined where it lies.
        const QMath::IVec2 stored = wrap ? doc.wrapIndex(QMath::IVec2(entry.x, entry.y)) : QMath::IVec2(entry.x, entry.y);
        if (!GridLimits::contains(stored.x, stored.y)) {
            std::printf("bad cell in voronoi outline:  %i, %i (%i)\n", entry.x, entry.y, -1);
            continue;
        }
        const VoronoiCell* cell = cellAt(stored.x, stored.y);
        if (!cell)
            continue;
        const QMath::Vec3 p = calcPosForFavel(entry.x, entry.y);
        for (int i = 0; i < cell->numPoints; ++i) {
            QMath::IVec2 n = cell->neighbors[size_t(i)];
            if (wrap)
                n = doc.wrapIndex(n);
            // A neighbour off the grid cannot be selected, so its edge is drawn. It must not reach
            // the index below, where x = -1 in row 1 would stand for the last cell of row 0.
            if (GridLimits::contains(n.x, n.y)) {
                const int64_t at = document.selectionPositionOf(int(n.x + int64_t(n.y) * GridLimits::width));
                // A selected copy on the same tile hides the edge; one across a seam does not.
                if (at != -1) {
                    const ZizIndex& other = document.getSelectedFavels()[size_t(at)];
                    // On a wrapped canvas 20 cells wide, columns 0 and 19 are neighbours but 19
                    // apart, so both keep their edge at the seam; true neighbours lie well under 8
                    // apart.
                    if (std::hypot(float(other.x - entry.x), float(other.y - entry.y)) < 8.0f)
                        continue;
                }
            }
            QMath::Vec3 start, end, startOffset, endOffset;
            getFavelLine(stored.x, stored.y, i, start, end, startOffset, endOffset, 0, 0);
            mSelectionOutline.push_back(p + start);
            mSelectionOutline.push_back(p + end);
        }
    }
    const Layer* layer = currentLayer();
    // The clamp below uses the canvas rectangle, which does not fit the tiles of a transformed
    // layer, so those points stay as they are.
    if (wrap && layer && layer->hasTransform())
        return;
    const QMath::Vec3 t = getCanvasTopLeft();
    const QMath::Vec3 s = document.getCanvasSize();
    // World y grows upward and the canvas hangs down from its top left. With the corner at (0, 0)
    // and a size of 10 by 8, the point (10.3, -8.4) moves to (10, -8).
    for (QMath::Vec3& q : mSelectionOutline) {
        q.x = std::min(t.x + s.x, std::max(t.x, q.x));
        q.y = std::min(t.y, std::max(t.y - s.y, q.y));
    }
}

// Writes one cell as an SVG polygon element with its fill and, where the grid has a width, a
// stroke. The string is empty when the favel has no layer or the cell would show nothing.
std::string VoronoiDrawer::getFavelBodySVG(Favel* favel, RenderData, ExportSettings settings)
{
    Document& document = context().document();
    Cel* cel = favel ? document.getCelForFavel(favel) : nullptr;
    Layer* layer = cel ? document.layerOf(*cel) : nullptr;
    if (!layer)
        return std::string();
    const QMath::Vec4 c(favel->color[0] / 255.0f, favel->color[1] / 255.0f, favel->color[2] / 255.0f,
                        favel->color[3] / 255.0f);
    const bool halftone = layer->mStatic.halftone;
    const Layer::DynamicProps props = layer->dynamicData(document.getCurrentFrame(), true);
    const float gridWidth = layer->mBuiltIn[Layer::GridRow].enabled ? props.gridWidth : 0.0f;
    // A fully transparent cell is still written when its grid line shows, unless the layer hides
    // the grid on empty cells.
    if (c.w == 0 && (gridWidth == 0 || layer->mStatic.hideGridOnEmpty))
        return std::string();
    const float z = settings.zoom;
    const QMath::Vec3 p = getPosForFavel(favel->x, favel->y);
    const QMath::Vec3 size = document.getCanvasSize();
    const float maxX = float(int(z * size.x)), maxY = float(int(z * size.y));
    const VoronoiCell* cell = cellAt(favel->x, favel->y);
    // Halftone turns opacity into size: layer opacity 0.5 and alpha 0.5 shrink the polygon to a
    // quarter and leave its fill opaque. Without halftone the same numbers give a full-size
    // polygon with fill-opacity 0.25.
    const float shrink = halftone ? props.opacity * c.w : 1.0f;
    std::string svg = "<polygon points=\"";
    char text[160];
    for (int k = 0; cell && k < cell->numPoints; ++k) {
        const QMath::Vec3 q = getFavelPoint(k, favel->x, favel->y) * shrink;
        // SVG's y runs downward, hence the sign: at zoom 20 a world y of -1.5 becomes 30.
        float x = (p.x + q.x) * z, y = -((p.y + q.y) * z);
        if (settings.svgSnap) {
            x = std::round(x);
            y = std::round(y);
        }
        // The limit is applied after the snapping, so rounding cannot push a corner past the right
        // or bottom edge.
        std::snprintf(text, sizeof text, "%.2f,%.2f ", double(std::min(x, maxX)), double(std::min(y, maxY)));
        svg += text;
    }
    std::snprintf(text, sizeof text, "\" style=\"fill:#%s;", c.toZiz().substr(0, 6).c_str());
    svg += text;
    const float fillOpacity = halftone ? 1.0f : props.opacity * c.w;
    // An opacity of 1 is SVG's default and is left out.
    if (fillOpacity != 1.0f) {
        std::snprintf(text, sizeof text, "fill-opacity:%.2f", double(fillOpacity));
        svg += text;
    }
    // SVG centres a stroke on the path, so the width is doubled to leave gridWidth on the inner
    // side: zoom 20 and width 0.05 give a stroke of 2, with 1 inside.
    const float strokeWidth = z * gridWidth * 2 * (halftone ? c.w * 0.5f : 1.0f);
    if (strokeWidth != 0) {
        std::snprintf(text, sizeof text, ";stroke:#%s;stroke-width:%.2f;stroke-opacity:%.2f",
                      props.gridColor.toZiz().substr(0, 6).c_str(), double(strokeWidth), double(props.gridColor.w));
        svg += text;
    }
    return svg + "\" />\n";
}
