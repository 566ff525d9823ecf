// The GL passes that fill cells: the view, the body pass with its cell textures,
// the cels-as-one-texture shortcut and the textures drawn on top.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "render/GLDiagnostics.h"
#include "render/GLProfiler.h"
#include "render/GLResources.h"
#include "render/TykShader.h"
#include "textures/Texturer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// Holds the result of hexformTexCoord, which returns its address.
QMath::Vec3 gZizCoord;

// Below this many pixels per cell a cel is drawn as one texel per cell.
constexpr float kCellTextureZoom = 1.5f;

// One body vertex as drawFavelBody emits it: the corner offset, the cell centre
// (texture coordinate 1, whose zw, the halftone centre, stay zero) and the cell's
// colour bytes.
struct BodyVertex {
    // drawFavelBodies hands GL the addresses of these members with the struct size as stride, so
    // the types here must match its pointer calls. With 4-byte floats a vertex takes 8 + 16 + 4 =
    // 28 bytes.
    float corner[2];
    float centre[4];
    uint8_t color[4];
};

// Slots in either mode get their texture from drawOnTopTextures. They differ in drawBodies, which
// draws the plain cell for the first and no body for the second.
bool onTopMapping(int mode)
{
    return mode == Texturer::TILE_ON_TOP || mode == Texturer::TILE_ON_TOP_HIDE_FAVEL;
}

// A power of two is returned unchanged: 100 gives 128 and 128 gives 128. Zero and negative values
// give 1.
unsigned nextPowerOfTwo(int n)
{
    unsigned p = 1;
    while (p < unsigned(std::max(n, 1)))
        p <<= 1;
    return p;
}

} // namespace

// A null layer is no mask, so callers need not test for one.
bool FavelDrawer::isMaskLayer(const Layer* layer)
{
    return layer && layer->mType == Layer::LayerMask;
}

// Applies the matrix's x and y part, column by column with the shift in m[12] and m[13]; the z of
// the point is ignored. The result lives in one shared variable, so copy it before the next call
// overwrites it.
const QMath::Vec3* FavelDrawer::hexformTexCoord(QMath::Vec3 const& point, QMath::Vec3 const& offset, bool useOffset,
                                                QMath::Matrix const& m)
{
    const QMath::Vec3 q = useOffset ? point + offset : point;
    gZizCoord = QMath::Vec3(m[0] * q.x + m[4] * q.y + m[12], m[1] * q.x + m[5] * q.y + m[13], m[14]);
    return &gZizCoord;
}

// Sets the clear values, the blending and both matrices for a render, but clears nothing itself. A
// zoom below 0.001 returns before any GL state changes, leaving the previous view in force.
void FavelDrawer::setupView(RenderData const& rd)
{
    if (rd.zoom < 0.001f) {
        Loggin::instance()(LOG_ECHO, "****Skip setupview because zoom is too low\n");
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    const uint32_t bg = docData().canvasColor;
    // The mask test comes first, so a mask clears to opaque white whatever the flags say. The
    // canvas colour keeps red in its lowest byte: 0x0000FF is pure red.
    if (isMaskLayer(rd.layer))
        glClearColor(1, 1, 1, 1);
    else if (!(rd.drawFlags & 0x4))
        glClearColor(0, 0, 0, 0);
    else
        glClearColor(float(bg & 0xFF) / 255.0f, float((bg >> 8) & 0xFF) / 255.0f, float((bg >> 16) & 0xFF) / 255.0f, 1);
    glClearDepth(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with y upwards and the padding on both sides. getDrawableArea inverts
    // the same layer matrix over the same padded size, so a change to one must be made in the
    // other or the listed cells no longer match the view.
    glOrtho(0, rd.width + 2 * rd.paddingX, 0, rd.height + 2 * rd.paddingX, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    QMath::Matrix m = rd.getLayerToPixelMatrix(true);
    glLoadMatrixf(&m[0]);
    glDisable(GL_LIGHTING);
}

void FavelDrawer::setupBlendMode(bool)
{
    // Framebuffers are always in use here, so only a transparent canvas without
    // shaders blends premultiplied colour.
    DrawerContext& ctx = context();
    const bool premultiplied = docData().canvasMode == 1 && !ctx.shadersLoaded();
    // GL_ONE takes the source colour as already multiplied by its alpha; GL_SRC_ALPHA does that
    // multiplication while blending.
    glBlendFunc(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Looked up until found and then kept for the rest of the run, so the shader object must outlive
// all drawing. A failed lookup is tried again on the next call.
TykShader* FavelDrawer::getShader()
{
    static TykShader* shader = nullptr;
    if (!shader)
        shader = context().drawShader("Standard");
    return shader;
}

void FavelDrawer::setCommonUniforms(TykShader& shader)
{
    const DocData& doc = docData();
    shader.setFloatParameter("layerOpacity", mRenderData.props.opacity);
    shader.setFloatParameter("favelOpacity", 1.0f);
    shader.setFloatParameter("useAttribs", 0.0f);
    shader.setFloatParameter("halftone", mRenderData.halftone ? 1.0f : 0.0f);
    shader.setFloatParameter("overallOpacity", mRenderData.onionWeight);
    shader.setIntParameter("evilBlend", doc.glowInvert);
    CHECK_GL_ERRORS("prepShader");
    // A product, so either factor at zero turns the glow off: 0.5 on the layer and 0.8 in the
    // document give 0.4.
    shader.setFloatParameter("glowStrength", mRenderData.props.glow * doc.glowAmount);
    shader.setIntParameter("favtureID", 0);
    shader.setFloatParameter("isMask", isMaskLayer(mRenderData.layer) ? 1.0f : 0.0f);
}

// On success the shader is left enabled and the caller has to disable it, as drawFavelsAsTexture
// does. On null nothing has been enabled.
TykShader* FavelDrawer::enableImageCelShader()
{
    static TykShader* shader = nullptr;
    if (!shader)
        shader = context().drawShader("ImageCel");
    if (!shader) {
        Util::debuggerBreak("Couldn't find image shader");
        return nullptr;
    }
    shader->enable();
    shader->setFloatParameter("glowStrength", mRenderData.props.glow * docData().glowAmount);
    shader->setIntParameter("imageTex", 0);
    shader->setFloatParameter("isMask", isMaskLayer(mRenderData.layer) ? 1.0f : 0.0f);
    shader->setFloatParameter("layerOpacity", mRenderData.props.opacity);
    shader->setFloatParameter("overallOpacity", mRenderData.onionWeight);
    return shader;
}

// Loads the uniforms for one texture slot, with -1 meaning no texture. Call it with no primitive
// open, because GL rejects uniform changes and error queries between glBegin and glEnd.
void FavelDrawer::prepShader(int textureSlot)
{
    TykShader* shader = getShader();
    if (!shader) {
        Util::debuggerBreak("Draw shader not found");
        return;
    }
    CHECK_GL_ERRORS("prepShader");
    setCommonUniforms(*shader);
    const Texturer& store = context().texturer();
    // A slot the store does not hold draws untextured.
    const bool known = textureSlot >= 0 && textureSlot < store.slotCount();
    // Null for -1 and for any number past the store's end, so the index is never used unchecked.
    const Texturer::Favture* slot = known ? &store.favtures[size_t(textureSlot)] : nullptr;
    if (!slot || !mRenderData.Favturing) {
        shader->setIntParameter("favtureBlend", 0);
        shader->setFloatParameter("favturesOn", 0.0f);
    } else {
        shader->setIntParameter("favtureBlend", slot->blendMode);
        // A slot that has no pixels yet is switched off here whatever its opacity.
        shader->setFloatParameter("favturesOn", store.slotHasPixels(textureSlot) ? slot->opacity : 0.0f);
    }
    shader->setFloatParameter("voronoiRadialNormalizing", 0.0f);
    if (textureSlot == -1) {
        shader->setMatrixParameter("favtureMat", QMath::Matrix());
        shader->setFloatParameter("favtureLocality", 1.0f);
    } else {
        shader->setMatrixParameter("favtureMat", store.getTextureMatrix(textureSlot));
        // The pixel test comes first, so the slot is read only when it has pixels; otherwise the
        // mapping falls back to local.
        const bool local = !store.slotHasPixels(textureSlot) || slot->mappingMode == Texturer::TILE_LOCAL;
        shader->setFloatParameter("favtureLocality", local ? 1.0f : 0.0f);
    }
    CHECK_GL_ERRORS("prepShader");
    shader->setFloatParameter("usePointLookup", 0.0f);
}

// Returns with a primitive open. Each pass in drawBodies ends it, changes state and opens the
// next, and drawBodiesEnd ends the last one.
void FavelDrawer::drawBodiesBegin(bool quality)
{
    if (TykShader* shader = getShader())
        shader->enable();
    setupBlendMode(quality);
    glEnable(GL_TEXTURE_2D);
    DrawerContext& ctx = context();
    const std::vector<GLuint>& favtures = ctx.glResources().favtures;
    // The test for an empty list guards the favtures[0] below; texture 0 unbinds instead.
    const bool textured = docData().Favturing && !mRenderData.plainRender && !favtures.empty();
    glBindTexture(GL_TEXTURE_2D, textured ? favtures[0] : 0);
    CHECK_GL_ERRORS("drawBodiesBegin");
    glBegin(GLenum(getPrimitiveType()));
}

// Needs an open primitive. GL takes the current colour and texture coordinates at each glVertex2f,
// so both are set first. The eight vertices are the four-cornered halves 0-1-2-3 and 0-3-4-5 of
// the six-cornered cell, and hold only the offset from its centre.
void FavelDrawer::drawFavelBody(TileDrawRef ref)
{
    const QMath::Vec3 p = getPosForFavel(ref.x, ref.y);
    glMultiTexCoord4f(GL_TEXTURE1, p.x + ref.offset.x, p.y + ref.offset.y, 0, 0);
    glColor4ubv(ref.favelCopy);
    for (int k : {0, 1, 2, 3, 0, 3, 4, 5})
        glVertex2f(Favel::zizPoints[k].x, Favel::zizPoints[k].y);
}

// Draws the cells of one slot, or the whole list when textureSlot is negative. It is entered with
// no primitive open and returns with one open on both paths.
void FavelDrawer::drawFavelBodies(const TileDrawList& list, int textureSlot)
{
    const GLenum primitive = GLenum(getPrimitiveType());
    if (!bodiesFromCornerTable()) {
        glBegin(primitive);
        for (unsigned i = 0; i < list.count; ++i) {
            const TileDrawRef& ref = list.items[i];
            if (textureSlot >= 0 && ref.textureSlot() != textureSlot)
                continue;
            // The quick form serves only untextured passes without halftone.
            if (textureSlot >= 0 || mRenderData.halftone)
                drawFavelBody(ref);
            else
                drawFavelBodyQuick(ref);
        }
        return;
    }
    // The vertices drawFavelBody gives, from one array: far fewer GL calls.
    static std::vector<BodyVertex> vertices;
    // clear keeps the memory, so later passes reuse it. With eight vertices a cell, 1000 cells
    // take 8000 vertices.
    vertices.clear();
    vertices.reserve(size_t(list.count) * 8);
    for (unsigned i = 0; i < list.count; ++i) {
        const TileDrawRef& ref = list.items[i];
        if (textureSlot >= 0 && ref.textureSlot() != textureSlot)
            continue;
        const QMath::Vec3 p = getPosForFavel(ref.x, ref.y);
        BodyVertex v{{0, 0}, {p.x + ref.offset.x, p.y + ref.offset.y, 0, 0}, {ref.favelCopy[0], ref.favelCopy[1], ref.favelCopy[2], ref.favelCopy[3]}};
        for (int k : {0, 1, 2, 3, 0, 3, 4, 5}) {
            v.corner[0] = Favel::zizPoints[k].x;
            v.corner[1] = Favel::zizPoints[k].y;
            vertices.push_back(v);
        }
    }
    // vertices[0] does not exist when no cell uses this slot.
    if (!vertices.empty()) {
        // Saves the client array state, so the pop below undoes the enables and pointers for later
        // drawing.
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // The cell centre has to arrive on texture unit 1, where drawFavelBody sends it too.
        glClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // These are addresses in our own memory, so no buffer may be bound to GL_ARRAY_BUFFER, or
        // GL would read them as offsets into it. glDrawArrays has read the data by the time it
        // returns, so the vector can be refilled afterwards.
        glVertexPointer(2, GL_FLOAT, sizeof(BodyVertex), vertices[0].corner);
        glTexCoordPointer(4, GL_FLOAT, sizeof(BodyVertex), vertices[0].centre);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BodyVertex), vertices[0].color);
        glDrawArrays(primitive, 0, GLsizei(vertices.size()));
        glClientActiveTexture(GL_TEXTURE0);
        glPopClientAttrib();
    }
    // Each body pass leaves a primitive open for the next to end.
    glBegin(primitive);
}

// glEnd comes first: it closes the primitive the last pass left open, and the error check and
// state changes after it are not allowed inside one.
void FavelDrawer::drawBodiesEnd(bool)
{
    glEnd();
    CHECK_GL_ERRORS("drawBodiesEnd");
    deprepShader();
    if (getShader())
        TykShader::disable();
    if (docData().Favturing)
        glDisable(GL_TEXTURE_2D);
}

// Takes the one-texture shortcut when it applies. Otherwise it refreshes the cell lists and draws
// the visible cells, then the floating ones over them, with one pass per texture slot because each
// slot needs its own state.
void FavelDrawer::drawBodies()
{
    if (canDrawFavelsAsTexture(mRenderData)) {
        mSceneDrewSomething = true;
        drawFavelsAsTexture();
        return;
    }
    ScopedBlock block("drawBodies");
    updateDrawableFavels(mRenderData, false);
    drawBodiesBegin(mRenderData.fullRender);
    glMultiTexCoord4f(GL_TEXTURE1, 0, 0, 0, 0);
    glTexCoord2f(0, 0);

    DrawerContext& ctx = context();
    Texturer& store = ctx.texturer();
    const bool textured = docData().Favturing && !mRenderData.plainRender;
    mFavelsDrawn += int(mVisibleTiles.count + mMoveBufferTiles.count);
    // One past the highest slot used in either list: slots 0, 2 and 5 give 6. Empty lists still
    // give one pass.
    int slotEnd = 1;
    if (textured) {
        for (const TileDrawList* list : {&mVisibleTiles, &mMoveBufferTiles}) {
            for (unsigned i = 0; i < list->count; ++i)
                slotEnd = std::max(slotEnd, list->items[i].textureSlot() + 1);
        }
    }
    for (const TileDrawList* list : {&mVisibleTiles, &mMoveBufferTiles}) {
        if (list->count > 0)
            mSceneDrewSomething = true;
        if (!textured) {
            // Closes the primitive left by drawBodiesBegin or by the previous list, since the
            // texture cannot be changed inside one.
            glEnd();
            CHECK_GL_ERRORS("drawBodies");
            prepShader(-1);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, ctx.glResources().whiteTexture);
            CHECK_GL_ERRORS("drawBodies");
            drawFavelBodies(*list, -1);
            continue;
        }
        for (int t = 0; t < slotEnd; ++t) {
            glEnd();
            prepShader(t);
            CHECK_GL_ERRORS("drawBodies");
            // Slot numbers come from the cells and may have no pixels in the store, so that is
            // tested before the slot is read.
            const int mapping = store.slotHasPixels(t) ? int(store.favtures[size_t(t)].mappingMode) : int(Texturer::TILE_LOCAL);
            if (mapping == Texturer::TILE_ON_TOP) {
                // The cells keep their plain colour; their texture follows on top.
                glDisable(GL_TEXTURE_2D);
                if (TykShader* shader = getShader())
                    shader->setFloatParameter("favturesOn", 0.0f);
            } else {
                store.setupStateForTexture(t);
                // The body is left out, but an empty primitive is still opened so that the next
                // glEnd has one to close.
                if (mapping == Texturer::TILE_ON_TOP_HIDE_FAVEL) {
                    glBegin(GL_QUADS);
                    continue;
                }
            }
            CHECK_GL_ERRORS("drawBodies");
            drawFavelBodies(*list, t);
        }
    }
    drawBodiesEnd(mRenderData.fullRender);
    Texturer::resetTextureState();
    CHECK_GL_ERRORS("drawBodies");
    glProfCheckpoint("Grid");
}

// Allows the shortcut only where cells need no shapes, textures or halftone. The current cel with
// a selection is refused too, as drawFavelsAsTexture does not draw the floating cells. A zoom of
// exactly 1.5 pixels per cell still draws bodies.
bool FavelDrawer::canDrawFavelsAsTexture(RenderData rd)
{
    DrawerContext& ctx = context();
    const DocData& doc = docData();
    if (!ctx.document().getSelectedFavels().empty() && ctx.document().getCurrentCel() == rd.cel)
        return false;
    if (!rd.cel || rd.cel->mType != Cel::FavelCel || rd.fullRender || doc.Favturing || doc.halftone || !rd.layer)
        return false;
    return rd.effectiveZoom() < kCellTextureZoom;
}

// Draws one canvas-sized quad per tile from cellTexture, which has to hold the cel's cells
// already, as nothing here fills it.
void FavelDrawer::drawFavelsAsTexture()
{
    ScopedBlock block("drawFavelsAsTexture");
    DrawerContext& ctx = context();
    if (!enableImageCelShader())
        return;
    const DocData& doc = docData();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, ctx.glResources().cellTexture);
    // The texture has one texel per cell and power-of-two sides, so the grid may fill only part of
    // it. A grid 500 wide sits in 512 texels, and column 100 is at u = 100 / 512, about 0.195.
    const float tw = float(nextPowerOfTwo(GridLimits::width)), th = float(nextPowerOfTwo(GridLimits::height));
    const float u0 = float(doc.x0) / tw, v0 = float(doc.y0) / th, u1 = float(doc.x1) / tw, v1 = float(doc.y1) / th;
    const LayerTiling t = getOverallLayerTiling(nullptr);
    const QMath::Vec3 canvas = ctx.document().getCanvasSize();
    glBegin(GL_QUADS);
    for (int i = t.first.x; i < t.first.x + t.count.x; ++i) {
        for (int j = t.first.y; j < t.first.y + t.count.y; ++j) {
            // v0, the first row, goes to the top edge, because rows grow downwards while y grows
            // upwards.
            const float left = t.origin.x + float(i) * t.spacing.x, top = t.origin.y - float(j) * t.spacing.y;
            glColor4f(1, 1, 1, mRenderData.onionWeight);
            glTexCoord2f(u0, v0);
            glVertex2f(left, top);
            glTexCoord2f(u1, v0);
            glVertex2f(left + canvas.x, top);
            glTexCoord2f(u1, v1);
            glVertex2f(left + canvas.x, top - canvas.y);
            glTexCoord2f(u0, v1);
            glVertex2f(left, top - canvas.y);
        }
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    TykShader::disable();
    CHECK_GL_ERRORS("drawFavelsAsTexture");
}

// Reads the lists of the last updateDrawableFavels call, so it belongs after drawBodies. The
// shortcut there, which skips that update, is taken only with Favturing off, and then this pass
// returns at once.
void FavelDrawer::drawOnTopTextures()
{
    DrawerContext& ctx = context();
    if (!docData().Favturing)
        return;
    ScopedBlock block("drawOnTopTextures");
    CHECK_GL_ERRORS("drawOnTopTextures");
    Texturer& store = ctx.texturer();
    for (const TileDrawList* list : {&mVisibleTiles, &mMoveBufferTiles}) {
        for (int t = 0; t < store.slotCount(); ++t) {
            const Texturer::Favture& slot = store.favtures[size_t(t)];
            // Tested before setup, so slots with nothing to lay on top cost no state change and no
            // walk through the list.
            if (!store.slotHasPixels(t) || !onTopMapping(slot.mappingMode))
                continue;
            store.setupStateForTexture(t);
            const float o = slot.opacity;
            glBegin(GL_QUADS);
            for (unsigned i = 0; i < list->count; ++i) {
                const TileDrawRef& ref = list->items[i];
                if (ref.textureSlot() != t)
                    continue;
                const float r = ref.favelCopy[0] / 255.0f, g = ref.favelCopy[1] / 255.0f, b = ref.favelCopy[2] / 255.0f;
                // Cell alpha and slot opacity multiply: 128 / 255 with an opacity of 0.5 gives
                // about 0.25.
                const float a = ref.favelCopy[3] / 255.0f * o;
                QMath::Vec4 colour(r, g, b, a);
                // Subtracting puts the alpha into the colour, so red 0.8 at alpha 0.5 becomes 0.4
                // with alpha 1. A decal ignores the cell's colour and alpha and keeps only the
                // slot's opacity.
                if (slot.blendMode == Texturer::BLEND_SUBTRACT)
                    colour = QMath::Vec4(r * a, g * a, b * a, 1);
                else if (slot.blendMode == Texturer::BLEND_DECAL)
                    colour = QMath::Vec4(1, 1, 1, o);
                quadat(getPosForFavel(ref.x, ref.y) + ref.offset, colour, uint8_t(t));
            }
            glEnd();
            Texturer::resetTextureState();
        }
    }
    glDisable(GL_TEXTURE_2D);
    CHECK_GL_ERRORS("drawOnTopTextures");
    // Puts back GL's default mode, in which fixed-function texturing multiplies the texture by the
    // current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Emits four vertices into the GL_QUADS primitive the caller has open. The inverse texture matrix
// takes the texture's unit square back to units around the cell, so the quad covers one whole
// texture and may be larger than the cell.
void FavelDrawer::quadat(QMath::Vec3 position, QMath::Vec4 color, unsigned char textureSlot)
{
    const QMath::Matrix m = context().texturer().getTextureMatrixInverse(textureSlot);
    // The onion weight scales alpha for every blend mode, so a subtracting quad with alpha 1 and a
    // weight of 0.3 is drawn at 0.3.
    glColor4f(color.x, color.y, color.z, color.w * mRenderData.onionWeight);
    for (const QMath::Vec3& uv : {QMath::Vec3(0, 0, 0), QMath::Vec3(1, 0, 0), QMath::Vec3(1, 1, 0), QMath::Vec3(0, 1, 0)}) {
        glTexCoord2f(uv.x, uv.y);
        glVertex2f(m[0] * uv.x + m[4] * uv.y + m[12] + position.x, m[1] * uv.x + m[5] * uv.y + m[13] + position.y);
    }
}
