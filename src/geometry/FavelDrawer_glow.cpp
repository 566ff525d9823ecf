// The per-cell glow pass: a glow sprite over every bright cell. The render pipeline
// glows through the draw shader's glow output instead; this pass keeps the mode's
// interface.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "foundation/Loggin.h"
#include "render/GLResources.h"
#include "textures/Texturer.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>

namespace {

// Cells whose texture slot allows glow; one entry per value of the slot byte.
bool gGlowEnabled[256];

} // namespace

// Leaves a GL_QUADS batch open, so until drawGlowEnd closes it only per-vertex calls such as
// glColor4f and glVertex2f are legal; other GL state has to be set beforehand.
void FavelDrawer::drawGlowBegin(bool, bool additive)
{
    DrawerContext& ctx = context();
    const Texturer& store = ctx.texturer();
    const bool texturesOn = docData().Favturing;
    // Built once per pass so the per-cell test is a single lookup. With texturing off, or for
    // slots at or beyond slotCount(), the entry is true and the cell may glow.
    for (int i = 0; i < 256; ++i)
        gGlowEnabled[i] = !(texturesOn && i < store.slotCount() && store.favtures[size_t(i)].glowOff);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_BLEND);
    // Either way the colour is added weighted by its alpha. The separate form also multiplies both
    // alpha terms by zero, so under the add equation the target's alpha ends up 0.
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ZERO);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, ctx.glResources().glowTexture);
    glBegin(GL_QUADS);
}

void FavelDrawer::drawFavelGlow(TileDrawRef ref)
{
    const uint8_t* c = ref.favelCopy;
    if (c[3] == 0 || !gGlowEnabled[ref.textureSlot()])
        return;
    const DocData& doc = docData();
    float rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = doc.glowInvert ? float(255 - c[i]) : float(c[i]);
    // Skips cells whose mean channel is under 1% of 255: (2, 2, 3) averages 2.33 and is dropped,
    // (3, 3, 3) passes. The test follows the inversion, so with glowInvert it is white cells that
    // drop out.
    if ((rgb[0] + rgb[1] + rgb[2]) * 0.33333f < 2.55f)
        return;
    // A wider sprite gets a weaker alpha: radius 8 gives a divisor of 2, halving the strength.
    const float k = (doc.glowAmount * mGlowFactor) / (doc.glowRadius * 0.125f + 1.0f);
    glColor4f(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, float(c[3]) * getGlowMultiplier() * k / 255.0f);
    const QMath::Vec3 centre = getPosForFavel(ref.x, ref.y) + ref.offset;
    const float R = doc.glowRadius;
    glTexCoord2f(0, 1);
    glVertex2f(centre.x - R, centre.y - R);
    glTexCoord2f(1, 1);
    glVertex2f(centre.x + R, centre.y - R);
    glTexCoord2f(1, 0);
    glVertex2f(centre.x + R, centre.y + R);
    glTexCoord2f(0, 0);
    glVertex2f(centre.x - R, centre.y + R);
}

void FavelDrawer::drawGlowEnd(bool)
{
    // Has to come first, since GL rejects the state changes below inside an open batch.
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
}

void FavelDrawer::drawGlow(int width, int height, float zoom, float panX, float panY, bool snap, int downsampling,
                           bool evil)
{
    ScopedBlock block("drawGlow");
    ScopedBlock mode("FavelDrawer");
    DrawerContext& ctx = context();
    const DocData& doc = docData();
    if (doc.glowOff)
        return;
    // Truncates the pan to whole screen pixels: at zoom 4, 1.3 becomes 5 / 4 = 1.25. A zero zoom
    // would divide by zero.
    if (snap && zoom != 0.0f) {
        panX = float(int(panX * zoom)) / zoom;
        panY = float(int(panY * zoom)) / zoom;
    }
    const int factor = std::max(1, downsampling);
    // Rounds up so a partial pixel is kept: width 101 at factor 2 gives 51.
    glViewport(0, 0, (width + factor - 1) / factor, (height + factor - 1) / factor);
    const QMath::Vec4 area = getDrawableArea(RenderData(width, height, zoom, panX, panY), true, true);
    const bool darken = evil && doc.glowInvert;
    // Reverse subtraction takes the inverted colour away from the target, so dark cells darken
    // their surroundings.
    if (darken)
        glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_MAX);
    drawGlowBegin(snap, evil);
    Cel* cel = mRenderData.cel ? mRenderData.cel->resolve() : nullptr;
    if (!cel || !cel->favels())
        cel = ctx.document().getCombinedCel();
    // Must be set before the first drawFavelGlow call, which scales its alpha by it.
    mGlowFactor = mRenderData.props.glow;
    if (FavelCells cells = cel ? cel->favels() : FavelCells()) {
        cells->forEachVisible(int(area.x), int(area.z), int(area.y), int(area.w), [&](int, int, const Favel& f, bool) {
            Favel copy = f;
            drawFavelGlow(&copy, snap);
        });
    }
    for (const TileDrawRef& ref : getWrappedFavels(true))
        drawFavelGlow(ref);
    // Floating cells glow only when the cel being rendered is the current one.
    if (ctx.document().getCurrentCel() == mRenderData.cel) {
        for (Favel& f : ctx.floatingCells().favels)
            drawFavelGlow(&f, snap);
    }
    drawGlowEnd(snap);
    if (darken)
        glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
}
