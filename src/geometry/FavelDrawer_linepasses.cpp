// The GL passes that draw lines over the cells: the grid lines of every cell, the
// artist's custom outlines with their mitred ends, and the square guide grid.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "document/ViewState.h"
#include "foundation/Loggin.h"
#include "render/GLDiagnostics.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Packs a cell and three switches into a TileDrawRef by value. The switches mean what the
// receiving overload makes of them: the line pass reads quality as wide and overrideLines as
// plain. The cell is dereferenced unchecked, so callers test for null first.
FavelDrawer::TileDrawRef refFor(Favel* favel, bool quality, bool overrideLines, bool enabled)
{
    FavelDrawer::TileDrawRef ref;
    // Drawing reads this snapshot of the first kHDataBytes, such as byte 3 for the halftone size,
    // rather than the live cell.
    std::memcpy(ref.favelCopy, favel, Favel::kHDataBytes);
    ref.x = favel->x;
    ref.y = favel->y;
    ref.favel = favel;
    ref.overrideLines = overrideLines;
    ref.enabled = enabled;
    ref.qualityLines = quality;
    return ref;
}

} // namespace

void FavelDrawer::drawFavelBody(Favel* favel, bool quality, bool overrideLines, bool enabled)
{
    if (favel)
        drawFavelBody(refFor(favel, quality, overrideLines, enabled));
}

void FavelDrawer::drawFavelLines(Favel* favel, bool wide, bool plain, bool jitter)
{
    if (favel)
        drawFavelLines(refFor(favel, wide, plain, jitter));
}

void FavelDrawer::drawFavelGlow(Favel* favel, bool quality)
{
    if (favel)
        drawFavelGlow(refFor(favel, quality, false, true));
}

// Opens the batch that drawFavelLines fills. Until drawLinesEnd closes it, GL accepts little
// beyond vertex and colour calls, which is why the blend, texture and point size state is set up
// first. The width is kept in mLineWidth for the wide quads and lineOffsetScale.
void FavelDrawer::drawLinesBegin(bool wide, float width)
{
    mLineWidth = width;
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(2);
    // The primitive must match what drawFavelLines emits: four vertices per quad when wide,
    // otherwise two per edge, which also work as separate dots at the corners.
    glBegin(wide ? GL_QUADS : mRenderData.gridAsDots ? GL_POINTS : GL_LINES);
}

// Only the point size is put back. Blending, line smoothing and the disabled lighting and
// texturing stay as drawLinesBegin left them.
void FavelDrawer::drawLinesEnd(bool)
{
    glEnd();
    glPointSize(1);
}

// Emits one cell's edges into the batch that is already open, so it may only run between
// drawLinesBegin and drawLinesEnd, with the same wide setting.
void FavelDrawer::drawFavelLines(TileDrawRef ref)
{
    const bool plain = ref.overrideLines, wide = ref.qualityLines;
    const QMath::Vec3 origin = getPosForFavel(ref.x, ref.y) + QMath::Vec3(ref.offset.x, ref.offset.y, 0);
    // In halftone mode the outline shrinks around the cell's own position by byte 3 of the copy:
    // 51 gives 51 / 255 = 0.2 of full size. Light-up and plain drawing keep the full size.
    float scale = mRenderData.halftone ? ref.favelCopy[3] / 255.0f : 1.0f;
    if (mRenderData.gridLightup || plain)
        scale = 1.0f;
    const float fade = (mRenderData.gridLightup ? mRenderData.lightupAmount : 1.0f) * mRenderData.onionWeight;
    const int edges = numLines();
    if (wide) {
        for (int i = 0; i < edges; ++i) {
            const QMath::Vec3 a = getFavelPoint(i, ref.x, ref.y) * scale + origin;
            const QMath::Vec3 b = getFavelPoint((i + 1) % edges, ref.x, ref.y) * scale + origin;
            // The quad lies between the edge and the same edge moved by its corner vectors times
            // the line width.
            const QMath::Vec3 a2 = a + cornerMiter(ref.x, ref.y, i, 0) * mLineWidth;
            const QMath::Vec3 b2 = b + cornerMiter(ref.x, ref.y, i, 1) * mLineWidth;
            // Each quad is repeated at small offsets with a share of the alpha. Line alpha 0.8,
            // weight 0.25 and fade 0.5 give 0.1 for that copy.
            for (int j = 0; j < mJitterCount; ++j) {
                const QMath::Vec3 o(mJitterOffsets[j].x, mJitterOffsets[j].y, 0);
                glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * mJitterWeights[j] * fade);
                for (const QMath::Vec3& p : {a + o, a2 + o, b2 + o, b + o})
                    glVertex3f(p.x, p.y, p.z);
            }
        }
        return;
    }
    // Plain lines keep whatever colour is current, so the caller has to set it.
    if (!plain)
        glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * fade);
    for (int i = 0; i < edges; ++i) {
        const QMath::Vec3 a = getFavelPoint(i, ref.x, ref.y) * scale + origin;
        const QMath::Vec3 b = getFavelPoint((i + 1) % edges, ref.x, ref.y) * scale + origin;
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(b.x, b.y, b.z);
    }
}

// The lower bound on the width keeps a zero width from dividing by zero. Zoom 20 with width 2
// gives 10.
float FavelDrawer::lineOffsetScale() { return context().view().zoom() / std::max(mLineWidth, 0.01f); }

void FavelDrawer::drawLines(bool wide, bool jitter)
{
    CHECK_GL_ERRORS("drawLines");
    if (!mRenderData.cel)
        return;
    ScopedBlock block("drawLines");
    // The halftone flag may be cleared below, so the whole render state is saved and put back at
    // the end. A return in between would skip that and also leave the GL batch open.
    const RenderData saved = mRenderData;
    DrawerContext& ctx = context();
    drawLinesBegin(wide, mLineWidth);
    Layer* layer = mRenderData.layer;
    const int tiling = layer ? layer->mStatic.tilingMode : 0;
    const bool wraps = tiling == 1;
    // Only thin lines get the cel frame. Tiling 2 then limits the grid to the current cel's bounds
    // and draws a box after the batch.
    const bool celFrame = !wide && tiling == 2;
    QMath::Vec4 area = getDrawableArea(mRenderData, false, !wraps);
    Cel* current = ctx.document().getCurrentCel() ? ctx.document().getCurrentCel()->resolve() : nullptr;
    // The cel's maximum is inclusive and the area's is exclusive, hence the + 1: bounds 3 to 7
    // become 3 to 8 and draw columns 3 to 7.
    if (celFrame && current && !(layer && layer->mStatic.pixelLayer)) {
        area = QMath::Vec4(float(current->mBoundsMin.x), float(current->mBoundsMin.y), float(current->mBoundsMax.x + 1),
                           float(current->mBoundsMax.y + 1));
    }
    narrowOversizeArea(area);
    Cel* cel = mRenderData.cel->resolve();
    FavelCells cells = cel ? cel->favels() : FavelCells();
    calcDrawtimeLinePoints(wide, jitter);
    // When this is false, cells with zero alpha get no lines. Light-up or a missing layer turns it
    // on whatever the other settings are.
    bool drawAll = mRenderData.gridLightup || !layer || (!layer->mStatic.hideGridOnEmpty && !mRenderData.halftone);
    // An image cel has no cells: every cell of the area gets its lines.
    if (!cells) {
        // With no cells there is no alpha to size the outlines by, so halftone must be off here.
        mRenderData.halftone = false;
        drawAll = true;
    }
    const float fade = (mRenderData.gridLightup ? mRenderData.lightupAmount : 1.0f) * mRenderData.onionWeight;
    glColor4f(mLineColor.x, mLineColor.y, mLineColor.z, mLineColor.w * fade);

    const DocData& doc = docData();
    // At least 1, because both are divisors below and an empty canvas would give 0.
    const int W = std::max(1, doc.x1 - doc.x0), H = std::max(1, doc.y1 - doc.y0);
    const QMath::Vec3 spacing = wrapSpacing(mRenderData.cel);
    for (int i = int(area.y); float(i) < area.w; ++i) {
        for (int j = int(area.x); float(j) < area.z; ++j) {
            int x = j, y = i, tx = 0, ty = 0;
            if (wraps) {
                // The second modulo brings negative remainders back into range. With x0 = 0 and W
                // = 10, column -3 gives (-3 + 10) % 10 = 7.
                x = doc.x0 + int(((int64_t(j) - doc.x0) % W + W) % W);
                y = doc.y0 + int(((int64_t(i) - doc.y0) % H + H) % H);
                // Floor, not truncation: with W = 10, column -3 gives tile -1, where truncation
                // would give tile 0 and draw over the canvas itself.
                tx = int(std::floor(double(j) / W));
                ty = int(std::floor(double(i) / H));
            }
            // Must come before the flat index, since a column past the grid's width would name a
            // cell in another row.
            if (!GridLimits::contains(x, y))
                continue;
            const int64_t index = x + int64_t(y) * GridLimits::width;
            const Favel content = cells ? cells->cell(index) : Favel{};
            if (!drawAll && content.color[3] == 0)
                continue;
            mSceneDrewSomething = true;
            TileDrawRef ref;
            std::memcpy(ref.favelCopy, &content, Favel::kHDataBytes);
            ref.x = x;
            ref.y = y;
            // Tile rows count downwards while world y grows upwards, hence the minus.
            ref.offset = QMath::Vec3(float(tx) * spacing.x, -(float(ty) * spacing.y), 0);
            ref.favel = cells ? cells->storedCell(index) : nullptr;
            ref.overrideLines = 0;
            ref.enabled = jitter;
            ref.qualityLines = wide;
            drawFavelLines(ref);
        }
    }
    // Floating cells join the same batch after the grid, at their own x and y, with no tile offset
    // set.
    for (Favel& favel : ctx.floatingCells().favels) {
        if (drawAll || favel.color[3] != 0)
            drawFavelLines(&favel, wide, false, jitter);
    }
    drawLinesEnd(wide);
    // Has to follow drawLinesEnd, as the line width cannot change inside a batch. The bounds hold
    // left, top, width and height: (2, 5, 4, 3) spans x 2 to 6 and y 5 down to 2.
    if (celFrame && current) {
        const QMath::Vec4 b = current->getPreciseBounds();
        glLineWidth(2.0f);
        glColor3f(mLineColor.x, mLineColor.y, mLineColor.z);
        glBegin(GL_LINE_LOOP);
        glVertex2f(b.x, b.y);
        glVertex2f(b.x + b.z, b.y);
        glVertex2f(b.x + b.z, b.y - b.w);
        glVertex2f(b.x, b.y - b.w);
        glEnd();
    }
    mRenderData = saved;
    CHECK_GL_ERRORS("drawLines");
}

// Draws just the outlines whose flag matches layering, so covering them all takes one call with
// each value. Depth testing is off, so later entries of the ordered list paint over earlier ones.
void FavelDrawer::drawCustomLines(OutlineMap* map, bool blend, bool layering)
{
    if (!map || map->ordered.empty())
        return;
    ScopedBlock block("drawCustomLines");
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setupBlendMode(blend);
    glDisable(GL_TEXTURE_2D);
    CHECK_GL_ERRORS("drawCustomLines");
    const int usableSlots = std::min(numLines(), int(kLineSlots));
    const LayerTiling t = getOverallLayerTiling(mRenderData.layer);
    const DocData& doc = docData();
    glBegin(GL_QUADS);
    for (const OutlineMap::Ordered& entry : map->ordered) {
        const Outline& outline = entry.outline;
        if (outline.width == 0 || (outline.flagged != 0) != layering || entry.lineIndex < 0)
            continue;
        const QMath::IVec2 cell = cellOfLineIndex(entry.lineIndex);
        const int x = cell.x, y = cell.y, slot = slotOfLineIndex(entry.lineIndex);
        // A slot beyond the shape's edges must be dropped, because getFavelLine wraps it: on a
        // four-sided cell slot 4 would land on edge 0.
        if (t.count.x <= 0 || x < doc.x0 || x >= doc.x1 || y < doc.y0 || y >= doc.y1 || slot >= usableSlots)
            continue;
        // One copy per tile: first -1 with count 3 draws tiles -1, 0 and 1.
        for (int tx = t.first.x; tx < t.first.x + t.count.x; ++tx) {
            for (int ty = t.first.y; ty < t.first.y + t.count.y; ++ty) {
                drawCustomLine(x, y, slot, outline, QMath::Vec3(float(tx) * t.spacing.x, -(float(ty) * t.spacing.y), 0));
                mSceneDrewSomething = true;
            }
        }
    }
    glEnd();
    CHECK_GL_ERRORS("drawCustomLines");
}

// Runs inside the caller's quad batch, so it emits four vertices or none. A partial quad would
// shift all those after it.
void FavelDrawer::drawCustomLine(int x, int y, int slot, Outline outline, QMath::Vec3 const& tileOffset)
{
    if (outline.width == 0)
        return;
    const QMath::Vec3 origin = getPosForFavel(x, y) + QMath::Vec3(tileOffset.x, tileOffset.y, 0);
    QMath::Vec3 a, b, m0, m1;
    // spareA and spareB pick the row of the offset table for each end: 0 for the straight normal,
    // 1 for the mitre.
    getFavelLine(x, y, slot, a, b, m0, m1, outline.spareA, outline.spareB);
    const float dx = b.x - a.x, dy = b.y - a.y;
    if (dx * dx + dy * dy < 0.01f)
        return;
    // A zero vector means that no mitre was stored, and the table's offset stays.
    if (outline.startMiter.lengthSquared() > 0.0f)
        m0 = QMath::Vec3(outline.startMiter.x, outline.startMiter.y, m0.z);
    if (outline.endMiter.lengthSquared() > 0.0f)
        m1 = QMath::Vec3(outline.endMiter.x, outline.endMiter.y, m1.z);
    const QMath::Vec3 A(origin.x + a.x, origin.y + a.y, 0), B(origin.x + b.x, origin.y + b.y, 0);
    const float t = float(outline.width) / 255.0f;
    // The width is a fraction of the mitre vector, held back at each corner so the inner side does
    // not cross itself. Width 204 gives 0.8, and a corner limit of 0.6 cuts that end to 0.6.
    float e0 = std::min(cornerLimit(slot), t);
    float e1 = std::min(t, cornerLimit((slot + 1) % numLines()));
    glColor4f(outline.color[0] / 255.0f, outline.color[1] / 255.0f, outline.color[2] / 255.0f,
              outline.color[3] / 255.0f * mRenderData.onionWeight);
    const float ps = mRenderData.pixelSnapScale;
    // Rounds the start's extent to whole snap steps, at least one, less a quarter step, and uses
    // it for both ends. With ps = 10, 0.3 becomes 3 steps and then 2.75 / 10 = 0.275.
    if (ps > 0.0f) {
        const float p = std::clamp(std::round(e0 * ps), 1.0f, 100.0f);
        e0 = e1 = (p - 0.25f) / ps;
    }
    // The points go around the quad; another order would make the sides cross.
    for (const QMath::Vec3& p : {A, A + m0 * e0, B + m1 * e1, B})
        glVertex2f(p.x, p.y);
}

void FavelDrawer::drawSquareGrid()
{
    const int p = int(mRenderData.pixelSnapScale);
    // The fine grid appears only when its steps are more than about four pixels wide: p = 8 needs
    // a zoom above 32. A snap scale below 1 truncates to 0 and returns early, before the divisions
    // by p.
    const bool dense = p != 0 && 4 * p < int(mRenderData.zoom);
    glLineWidth(dense ? 2.0f : 1.0f);
    glColor4f(0.75f, 0.75f, 0.75f, 1);
    glBegin(GL_LINES);
    for (int y = 25; y >= -199; --y) {
        glVertex2f(-25, float(y));
        glVertex2f(200, float(y));
    }
    for (int x = -25; x <= 199; ++x) {
        glVertex2f(float(x), 25);
        glVertex2f(float(x), -200);
    }
    glEnd();
    if (!dense)
        return;
    glLineWidth(1.0f);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    const float step = 1.0f / float(p);
    // Rounding the centre to a multiple of 1 / p keeps the fine lines on fixed positions while
    // panning: panX 1.3 with p = 4 gives -1.25.
    const float cx = -std::round(mRenderData.panX * float(p)) / float(p);
    const float cy = -std::round(mRenderData.panY * float(p)) / float(p);
    // Half the steps that fit the view's width, as the loop runs to both sides: 800 / 40 * 8 = 160
    // gives 80. The horizontal lines use the same count.
    const int lines = int(float(mRenderData.width) / mRenderData.zoom * float(p)) / 2;
    glBegin(GL_LINES);
    for (int i = -lines; i <= lines; ++i) {
        glVertex2f(cx + float(i) * step, cy - 100);
        glVertex2f(cx + float(i) * step, cy + 100);
        glVertex2f(cx - 100, cy + float(i) * step);
        glVertex2f(cx + 100, cy + float(i) * step);
    }
    glEnd();
}
