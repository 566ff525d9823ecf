// The outline tool's preview on the canvas: the chain the eraser would take, or the
// chains a press could add with their side markers, drawn in the current layer's space.
#include "tools/OutlineTool.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilIcons.h"
#include "geometry/FavelDrawer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

using QMath::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

// Works on its own copy, since normalize changes the vector in place.
Vec3 unit(Vec3 v)
{
    v.normalize();
    return v;
}

// The grey half ellipse on a chain's normal side, at its midpoint.
void drawSideMarker(const Path& chain, float r)
{
    // The chain must have at least one segment; drawOverlay skips empty ones before it calls this.
    const Vec3 mid = chain.midPoint();
    const Vec3 along = unit(chain.segments.back().end - chain.segments.front().start);
    const Vec3 normal = unit(chain.segments[chain.segments.size() / 2].normal);
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k <= 16; ++k) {
        const float angle = float(k) * kPi / 16.0f;
        // The arc starts r along the chain and 0.2r out, peaks at exactly r out when k is 8, and
        // ends r back along the chain, so it floats slightly off the line.
        const Vec3 p = mid + along * (r * std::cos(angle)) + normal * (r * (0.8f * std::sin(angle) + 0.2f));
        glVertex2f(p.x, p.y);
    }
    glEnd();
}

// Two short strokes at each segment's midpoint, pointing back along the drawing direction.
void drawDirectionTicks(const Path& chain, float r)
{
    const QMath::Vec4 accent = Util::getUIHighlightColor();
    glColor3f(accent.x, accent.y, accent.z);
    glBegin(GL_LINES);
    for (const OutlineGeometry& s : chain.segments) {
        const Vec3 m = (s.start + s.end) * 0.5f, d = unit(s.end - s.start), n = unit(s.normal);
        // Both tips lie r back along d and r to either side of it, which makes an open arrowhead.
        for (const Vec3& tip : {m - (n + d) * r, m - (d - n) * r}) {
            glVertex2f(m.x, m.y);
            glVertex2f(tip.x, tip.y);
        }
    }
    glEnd();
}

} // namespace

// Erasing shows the filled chain under the mouse in grey and returns; otherwise the candidate
// chains are drawn, with the one a press would add moved to the end of the list so that it lies on
// top. Both ways out pop the matrix pushed here.
void OutlineTool::drawOverlay()
{
    FavelApp& app = FavelApp::instance();
    const Layer* layer = app.getLayer(app.getCurrentLayer());
    if (filling() || app.imageCelSelected() || !layer ||
        (layer->mType != Layer::LayerPlain && layer->mType != Layer::LayerMask))
        return;
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const Vec3 mouse = app.getLocalMousePos();
    glPushMatrix();
    glMultMatrixf(app.mCurrentLayerTransform.m);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (erasing()) {
        Path preview;
        for (OutlineGeometry s : getFilledPathAtPos(mouse, 100.0f).segments) {
            if (s.outline.width == 0)
                continue;
            // s is a copy, so the grey and the fixed width go to the preview and the map's lines
            // keep their own look.
            s.outline.color[0] = s.outline.color[1] = s.outline.color[2] = 127;
            s.outline.color[3] = 255;
            s.outline.width = 50;
            preview.segments.push_back(s);
        }
        // While erasing and with an empty current path, previewOnPath hands the lines back
        // unchanged, so the grey survives.
        drawPathPreview(preview, Path());
        glPopMatrix();
        return;
    }
    const bool drawsOn = !mIsEraser;
    std::vector<Path> chains = drawer.getPotentialLines(mouse, drawsOn ? mPath : Path(), mPath.segments.size() > 3);
    const Path pressed = getConnectablePathAtPos(mPath, mouse, 100.0f, drawsOn ? &chains : nullptr);
    const auto at = std::find_if(chains.begin(), chains.end(),
                                 [&pressed](const Path& c) { return c.segments == pressed.segments; });
    // Has to be settled before the reordering below, which changes what at points to.
    const bool planned = !pressed.segments.empty() && at == chains.end();
    // The chain a press adds is drawn last, a planned one in the last candidate's place.
    if (!pressed.segments.empty()) {
        if (planned) {
            if (chains.empty())
                chains.push_back(pressed);
            else
                chains.back() = pressed;
        } else {
            // The loop below knows the pressed chain only by its last place. With three candidates
            // and the first one pressed, the first and third trade places and none is lost.
            std::iter_swap(at, chains.end() - 1);
        }
    }
    const QMath::Matrix& m = app.mCurrentLayerTransform;
    // The lengths of the layer's transformed x and y axes; the root of their product is the
    // layer's mean scale. Scales of 2 and 8 give 16 and so 4, and at zoom 2 s becomes 8.
    const float axes = Vec3(m.m[0], m.m[1], m.m[2]).length() * Vec3(m.m[4], m.m[5], m.m[6]).length();
    const float s = std::clamp(app.getDocData().zoom * std::sqrt(axes), 1.0f, 100000.0f);
    // Dividing by s keeps the markers about the same size on screen. The lower clamp of 1 stops
    // them growing further when zoomed far out and rules out a division by zero.
    const float r = drawer.getOutlineSelectionRadius() * 80.0f / s;
    for (size_t i = 0; i < chains.size(); ++i) {
        const Path& chain = chains[i];
        if (chain.segments.empty())
            continue;
        const bool isPressed = !pressed.segments.empty() && i + 1 == chains.size();
        // One planned chain turns off the side markers and ticks of the other chains too.
        if (!planned)
            drawSideMarker(chain, r);
        // Sets the weight of the ticks that follow; the preview itself is made of quads.
        glLineWidth(isPressed ? 2.0f : 1.0f);
        drawPathPreview(chain, mPath);
        if (drawsOn && !planned)
            drawDirectionTicks(chain, r);
    }
    glLineWidth(1.0f);
    glPopMatrix();
}

// Joins the preview to one line of the current path, lets the drawer work out the mitres, then
// takes that line out again. If the two do not touch or cannot be joined, the preview comes back
// without these mitres.
Path OutlineTool::previewOnPath(Path preview, const Path& current, FavelDrawer& drawer) const
{
    if (preview.segments.empty())
        return preview;
    if (!erasing()) {
        for (OutlineGeometry& s : preview.segments)
            s.outline = paintedLine(Outline(), false);
    }
    if (current.segments.empty())
        return preview;
    // Only the preview's first segment is tested, so a preview has to begin at the path. If it
    // does not touch the path's last line, the first line is tried.
    const OutlineGeometry& anchor = current.segments.back().isTouching(preview.segments.front()) != 0
                                        ? current.segments.back()
                                        : current.segments.front();
    Path joined;
    joined.segments.push_back(anchor);
    if (anchor.isTouching(preview.segments.front()) == 0 || !joined.joinWith(preview))
        return preview;
    // The anchor must still be in place here, or the preview's line next to it would be mitred as
    // a free end.
    drawer.calcMitersForPath(joined);
    // The preview went on after the anchor or before it. Joining relinks the anchor,
    // so it no longer equals the line it was: it is taken out by its place.
    std::vector<OutlineGeometry>& s = joined.segments;
    const OutlineGeometry& first = s.front();
    const bool anchorFirst = first.x == anchor.x && first.y == anchor.y && first.slot == anchor.slot;
    s.erase(anchorFirst ? s.begin() : s.end() - 1);
    return joined;
}

void OutlineTool::drawPathPreview(Path preview, const Path& current)
{
    if (preview.segments.empty())
        return;
    FavelApp& app = FavelApp::instance();
    FavelDrawer& drawer = *app.getCurrentDrawer();
    drawer.setCurrentRenderData(app.getCurrentRenderData());
    const FavelDrawer::LayerTiling tiling = drawer.getOverallLayerTiling(app.getLayer(app.getCurrentLayer()));
    preview = previewOnPath(std::move(preview), current, drawer);
    // The block stays open over all lines and tiles, so GL state calls such as glLineWidth must
    // stay out of the loop.
    glBegin(GL_QUADS);
    for (size_t i = 0; i < preview.segments.size(); ++i) {
        const OutlineGeometry& g = preview.segments[i];
        if (i == 0 && !current.segments.empty() && g.outline.color[3] != 255)
            continue;
        Outline line = g.outline;
        // A flipped segment runs against its slot's own direction, so its two mitres trade places
        // for drawing by slot.
        line.startMiter = g.flipped ? g.endMiter : g.startMiter;
        line.endMiter = g.flipped ? g.startMiter : g.endMiter;
        for (int tx = tiling.first.x; tx < tiling.first.x + tiling.count.x; ++tx)
            for (int ty = tiling.first.y; ty < tiling.first.y + tiling.count.y; ++ty) {
                // With first.x -1, count.x 3 and spacing.x 32, the line is drawn at x offsets -32,
                // 0 and 32. Tile rows count against the y axis, hence the minus.
                const Vec3 offset = g.wrapOffset + Vec3(float(tx) * tiling.spacing.x, -(float(ty) * tiling.spacing.y), 0);
                drawer.drawCustomLine(g.x, g.y, g.slot, line, offset);
            }
    }
    glEnd();
}
