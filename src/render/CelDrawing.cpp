// Drawing one layer's cel into a render-path buffer: pixel scale, oversampling
// tiles and onion skins, the glow source on the second attachment, and the two
// placement operations that carry a buffer rendered for one view into another.
#include "render/CelDrawing.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "document/ViewState.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "geometry/FavelDrawer.h"
#include "render/FramebufferOps.h"
#include "render/GLDiagnostics.h"
#include "render/GLResources.h"
#include "render/RenderHost.h"
#include "render/ShaderCatalogue.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Bits that drawCel clears from drawFlags: these two for each cel it draws, kCellLines just for
// the onion-skin neighbours.
constexpr int kNoGrids = 0x20 | 0x40;
constexpr int kCellLines = 0x80;

void bindNearestOrLinear(GLuint texture, bool nearest)
{
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Filters belong to the texture object and outlast the binding, so they are set at each use;
    // the same buffer may be read with the other filter next time.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

} // namespace

CelDrawing::CelDrawing(GLResources& gl, ShaderCatalogue& shaders, const Document& document, RenderHost& host)
    : mGL(gl), mShaders(shaders), mDocument(document), mHost(host)
{
}

// A frame past a whole one (the previews' 0.001 after it) still shows that one,
// the last one too.
Cel* CelDrawing::onionCel(const Layer& layer, float& f) const
{
    // The frame is changed in place, and the caller goes on with the wrapped number. With 10
    // looping frames, 11 becomes 1 and -1 becomes 9. It wraps once at most: in a one-frame loop, 2
    // becomes 1, which is still outside and yields no cel.
    const int count = mDocument.getNumAnimationFrames();
    if (mDocument.docData().loopPlayback) {
        if (f >= float(count))
            f -= float(count);
        if (f < 0.0f)
            f += float(count);
    }
    if (f < 0.0f || f >= float(count))
        return nullptr;
    // A negative entry in celInLayer means the layer has no cel at that key frame.
    const int index = mDocument.getKeyFrame(int(std::floor(f))).celInLayer[size_t(layer.mNumber)];
    return index < 0 ? nullptr : mDocument.getCelAtIndex(index);
}

// The layer's glow source: its picture scaled by the glow strength, added or laid
// over the glow below.
void CelDrawing::drawGlowSource(const RenderData& render, const RenderData& source)
{
    // Expects the destination buffer to be enabled and the source picture bound as the texture.
    // passGlow adds to the glow already there; otherwise the source's alpha covers part of it.
    const bool additive = render.layer && render.layer->mStatic.passGlow;
    glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawBuffer(GL_COLOR_ATTACHMENT1_EXT);
    superimposeViews(render, source, render.props.glow, 1.0f);
    // Callers go on drawing to the first attachment with ordinary alpha blending, so both settings
    // are put back.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
}

// Draws the cel, with its onion skins, tile by tile into the shared AA buffer and places each tile
// in the target, or first in a low-resolution intermediate that is enlarged at the end. With
// drawAndComposite the result is blended over the target at the layer's opacity; without it the
// target's content is replaced. Returns whether a drawScene call reported drawing something.
bool CelDrawing::drawCel(RenderData render, TykFBO* target, bool drawAndComposite)
{
    ScopedBlock block("RenderStep:  Draw Cel");
    if (!target)
        return false;
    const float p = render.pixelSnapScale;
    // s is the number of screen pixels per low-resolution pixel: zoom 8 with snap scale 2 gives 4.
    // Zoom 1 with snap scale 2 gives 0.5, so pixel scaling is dropped and the drawers are told so
    // through the zeroed field.
    float s = p != 0.0f ? render.zoom / p : render.zoom;
    const bool pixelScaled = p != 0.0f && s >= 1.0f;
    if (!pixelScaled) {
        render.pixelSnapScale = 0.0f;
        s = 1.0f;
    }
    const int factor = std::max(1, render.oversampling);
    const int pad = render.paddingX;
    // paddingX serves both axes here, as it does in superimposeViews; the two must agree or the
    // placed picture would shift.
    const QMath::IVec2 padded(render.width + 2 * pad, render.height + 2 * pad);
    TykFBO& aa = mGL.made(GLResources::kAA, padded, mHost.glContext());
    if (target == &aa && factor > 1)
        Util::debuggerBreak("Same FBO supplied for target and AA rendering!");

    FavelDrawer* drawer = &mHost.currentDrawer();
    if (!drawer->supportsSVG() && render.plainRender)
        drawer = &mHost.plainDrawer();

    // A target the cel replaces is cleared in the binding that first draws into it,
    // not in one of its own, which costs the renderer a pass; the AA buffer, which the
    // tiles draw into first, at once.
    bool clearPending = !drawAndComposite;
    // The exchange lets the clear happen once, at the first tile; a clear at a later tile would
    // wipe the ones already placed.
    const auto clearTarget = [&] {
        if (std::exchange(clearPending, false))
            Util::clearBuffer(QMath::Vec4(0.0f, 0.0f, 0.0f, 0.0f), false);
    };
    if (!drawAndComposite) {
        target->setSize(padded.x, padded.y);
        if (target == &aa) {
            Util::clearFramebuffer(target, false, mDocument.docData());
            clearPending = false;
        }
    }
    const auto clearUndrawnTarget = [&] {
        if (std::exchange(clearPending, false))
            Util::clearFramebuffer(target, false, mDocument.docData());
    };
    // Each tile clears the buffer before it draws; without a cel to draw, it is left clear.
    const auto nothingToDraw = [&] {
        clearUndrawnTarget();
        aa.setSize(padded.x, padded.y);
        if (&aa != target)
            Util::clearFramebuffer(&aa, false, mDocument.docData());
        return false;
    };
    if (&aa != target)
        aa.setSize(padded.x, padded.y);

    // The low-resolution view of pixel-scale rendering.
    int sw = int(std::ceil(float(render.width) / s)), sh = int(std::ceil(float(render.height) / s));
    // Sizes round up so the small view covers the whole frame. At s = 4, a width of 101 gives 26
    // and a height of 99 gives 25, made even as 26. A padding of 10 gives 3, which becomes 4 with
    // a factor of 2.
    int sp = int(std::ceil(float(pad) / s));
    if (pixelScaled) {
        sw += sw % 2;
        sh += sh % 2;
        sp += sp % factor;
        aa.setSize(sw + 2 * sp, sh + 2 * sp);
    }
    TykFBO* intermediate = target;
    // Enlarged, oversampled pictures are gathered at low resolution first, so that the enlargement
    // happens once, on the finished pixels. The buffer takes the AA buffer's reduced size, because
    // the tiles together fill one such view.
    if (s > 1.0f && factor >= 2) {
        intermediate = &mGL.made(GLResources::kPfxCache, padded, mHost.glContext());
        intermediate->setSize(aa.mWidth, aa.mHeight);
        intermediate->enable();
        intermediate->capture();
        glClear(GL_COLOR_BUFFER_BIT);
        intermediate->disable();
    }
    // True when the tiles blend right into the target; opacity and glow must then be applied per
    // tile, as no later step does it.
    const bool straightIn = intermediate == target && drawAndComposite;

    render.mainView = false;
    if (!render.layer)
        return nothingToDraw();
    render.props = mDocument.getLayerDynamicPropertiesAtFramef(render.layer->mNumber, render.frame);
    // The small addition keeps a frame number just short of a whole one from being cut down:
    // 4.9995 becomes 5.0005 and selects frame 5.
    render.cel = render.layer->getCelAtFrame(int(render.frame + 0.001f));
    if (!render.cel)
        return nothingToDraw();
    // Up to two neighbours are shown on each side; full and analysis renders show none.
    const int onion = render.fullRender || render.analysisRender || !render.layer->mStatic.onionSkin ? 0 : 2;
    TykShader* postDivide = mShaders.getDrawShader("PostDivide");
    const DocData& doc = mDocument.docData();
    bool drew = false;

    RenderData lowRes;
    for (int tx = 0; tx < factor; ++tx) {
        for (int ty = 0; ty < factor; ++ty) {
            RenderData tile = render;
            if (pixelScaled) {
                tile.width = sw;
                tile.height = sh;
                tile.paddingX = tile.paddingY = sp;
                tile.zoom = p;
                // Moves the pan so that, with the offset o, it lands on a whole low-resolution
                // pixel. For p = 2, factor 1 and sp = 4, o is 2; a pan of 3.3 gives 10.6, rounded
                // to 11, and the tile's pan becomes 3.5. superimposeViews makes up for the
                // difference of 0.2 when it places the tile.
                const float o = (1.0f / float(factor)) * (float(sp) / p);
                const float px = std::round((render.panX + o) * p), py = std::round((render.panY + o) * p);
                tile.panX = render.panX - (render.panX + o - px / p);
                tile.panY = render.panY - (render.panY + o - py / p);
            }
            tile.sampleX = tx;
            tile.sampleY = ty;
            // A tile draws a factor-th of the frame across and up over the whole
            // buffer; one outside the limit would write nothing inside it.
            const PixelBox inTile = mLimit ? RedrawRegion::inTile(*mLimit, padded, factor, tx, ty) : PixelBox{};
            if (mLimit && inTile.empty())
                continue;
            if (mLimit)
                tile.pixelLimit = QMath::Vec4(float(inTile.x0), float(inTile.y0), float(inTile.x1), float(inTile.y1));
            aa.enable();
            aa.capture();
            // The scissor here is in the tile's own pixels; after the tile is drawn it goes back
            // to the limit in the target's pixels.
            if (mLimit)
                RedrawRegion::scissor(inTile);
            // The AA buffer is reused for each tile and would otherwise still hold the previous
            // one.
            Util::clearBuffer(QMath::Vec4(0.0f, 0.0f, 0.0f, 0.0f), true);
            bool first = true;
            // Cels are drawn in time order, so later neighbours lie over the current frame and
            // earlier ones beneath it.
            for (int i = -onion; i <= onion; ++i) {
                float f = render.frame + float(i);
                Cel* cel = onionCel(*render.layer, f);
                if (!cel)
                    continue;
                RenderData frame = tile;
                frame.props = mDocument.getLayerDynamicPropertiesAtFramef(render.layer->mNumber, f);
                frame.frame = f;
                frame.cel = cel;
                // The weight falls with distance: an opacity of 0.5 gives 0.25, 0.5, 1, 0.5, 0.25.
                // The current frame gets 1 whatever the preference, since the exponent is 0.
                frame.onionWeight = float(std::pow(Prefs::instance().OnionSkinOpacity, std::abs(i)));
                // Tracks the cels really drawn, not the loop index: if the earliest neighbour has
                // no cel, the next one found counts as the first.
                frame.laterCel = !first;
                first = false;
                // There is one cell texture for all cels, so it has to be brought up to date right
                // before the draw that reads it.
                if (drawer->canDrawFavelsAsTexture(frame))
                    updateFavelTexture(frame);
                frame.drawFlags &= ~kNoGrids;
                if (i != 0)
                    frame.drawFlags &= ~kCellLines;
                ++celsDrawn;
                // drawScene stands first in the expression on purpose: with drew first, the ||
                // would skip the drawing of each cel after the first success.
                drew = drawer->drawScene(frame) || drew;
            }
            aa.disable();
            if (mLimit)
                RedrawRegion::scissor(*mLimit);
            intermediate->enable();
            intermediate->capture();
            if (intermediate == target)
                clearTarget();
            if (postDivide) {
                postDivide->enable();
                postDivide->setIntParameter("inputTexture", 0);
                // Opacity enters here just when blending straight into the target. With an
                // intermediate it is applied in the final placement, and doing both would apply it
                // twice.
                postDivide->setFloatParameter("alpha", straightIn ? render.props.opacity : 1.0f);
            } else {
                Util::debuggerBreak("PostDivide shader wasn't found...things might blend weird");
            }
            glEnable(GL_BLEND);
            // Without compositing, the tile overwrites what lies under it, alpha included.
            glBlendFunc(GL_ONE, GL_ZERO);
            if (straightIn) {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Limits the blend to the picture attachment; the glow attachment gets its own
                // pass with its own blend function.
                glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
            }
            // Nearest sampling keeps the edges of enlarged low-resolution pixels hard.
            bindNearestOrLinear(aa.getTexID(0), pixelScaled);
            // Describes the intermediate as one undivided view. It outlives the loop, because the
            // final enlargement uses it as its source.
            lowRes = tile;
            lowRes.oversampling = 1;
            superimposeViews(intermediate == target ? render : lowRes, tile, 1.0f, 1.0f);
            // Switched off before the glow pass, whose strength travels in the vertex colour and
            // not in a shader parameter.
            TykShader::disable();
            if (!doc.glowOff && straightIn)
                drawGlowSource(render, tile);
            intermediate->disable();
        }
    }
    if (intermediate != target) {
        target->enable();
        target->capture();
        clearTarget();
        glBlendFunc(GL_ONE, GL_ZERO);
        if (drawAndComposite) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        }
        bindNearestOrLinear(intermediate->getTexID(0), true);
        // lowRes still carries the last tile's indices. With oversampling 1, a leftover index of 1
        // would move the picture by a full view width.
        lowRes.sampleX = lowRes.sampleY = 0;
        superimposeViews(render, lowRes, 1.0f, drawAndComposite ? render.props.opacity : 1.0f);
        if (!doc.glowOff)
            drawGlowSource(render, lowRes);
        target->disable();
    }
    // Every tile lay outside the limit.
    clearUndrawnTarget();
    glDisable(GL_TEXTURE_2D);
    glDrawBuffer(GL_BACK);
    // Gives the shared buffer its full size back after a pixel-scaled draw has shrunk it.
    aa.setSize(padded.x, padded.y);
    CHECK_GL_ERRORS("drawCel");
    return drew;
}

// Draws the bound texture where the source view lies within the destination view. Both are
// compared in canvas units, which allows different zooms, pans and sizes. The caller chooses the
// buffer, texture, shader and blend function; the matrices, viewport and colour are overwritten
// here.
void CelDrawing::superimposeViews(const RenderData& destination, const RenderData& source, float colourScale,
                                float alpha)
{
    const float k = float(std::max(1, source.oversampling));
    // A tile's extent and centre in canvas units. For a source 100 wide, unpadded, at zoom 2 with
    // oversampling 2, across is 25 and tile 0 is centred at -12.5, so it spans -25 to 0. In a
    // destination of the same width, zoom and pan, that becomes -1 to 0, the left half.
    const float across = float(2 * source.paddingX + source.width) / source.zoom / k;
    const float up = float(2 * source.paddingX + source.height) / source.zoom / k;
    const float cx = ((float(source.sampleX) + 0.5f) / k - 0.5f) * across * k - source.panX;
    const float cy = ((float(source.sampleY) + 0.5f) / k - 0.5f) * up * k - source.panY;
    const int fullWidth = 2 * destination.paddingX + destination.width;
    const int fullHeight = 2 * destination.paddingX + destination.height;
    const float dw = float(fullWidth) / destination.zoom, dh = float(fullHeight) / destination.zoom;
    const float left = (cx - across / 2 + destination.panX) * 2 / dw, right = (cx + across / 2 + destination.panX) * 2 / dw;
    const float bottom = (cy - up / 2 + destination.panY) * 2 / dh, top = (cy + up / 2 + destination.panY) * 2 / dh;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glViewport(0, 0, fullWidth, fullHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(colourScale, colourScale, colourScale, alpha);
    glEnable(GL_BLEND);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, top);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glEnd();
    CHECK_GL_ERRORS("superimposeViews");
}

// Stretches one attachment of the buffer over a cell of a tiles by tiles grid in the viewport, so
// tiles must not be 0. The origin moves the visible window across that picture. Blending is left
// as the caller set it.
void CelDrawing::drawFBOToViewport(TykFBO* fbo, int width, int height, int tiles, int tileX, int tileY, int inset,
                                 int attachment, QMath::Vec4 colour, QMath::IVec2 origin)
{
    ScopedBlock block("drawFBOToViewport");
    if (!fbo)
        return;
    glEnable(fbo->mTarget);
    glBindTexture(fbo->mTarget, fbo->getTexID(attachment));
    glTexParameteri(fbo->mTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(fbo->mTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(origin.x, origin.x + width, origin.y, origin.y + height, -1, 1);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The view's flips are applied to the combined buffer alone, by swapping texture coordinates;
    // other buffers are shown as stored.
    const bool combined = fbo == mGL.targets[GLResources::kCombined].get();
    const float flipX = combined && mHost.view().flipH() ? 1.0f : 0.0f, flipY = combined && mHost.view().flipV() ? 1.0f : 0.0f;
    const bool rectangle = fbo->mTarget != GL_TEXTURE_2D;
    // Rectangle textures are addressed in texels, others from 0 to 1. There, 800 used columns of a
    // 1024-wide texture give 0.78125, which leaves out the unused part.
    const float u = rectangle ? float(fbo->mTexWidth) : float(fbo->mWidth) / float(std::max(1, fbo->mTexWidth));
    const float v = rectangle ? float(fbo->mTexHeight) : float(fbo->mHeight) / float(std::max(1, fbo->mTexHeight));
    // The inset widens the cell on both sides: for width 800, 2 tiles, tileX 1 and inset 3, the
    // quad runs from 397 to 803.
    const float x0 = float(tileX) / float(tiles) * float(width) - float(inset);
    const float x1 = float(tileX + 1) / float(tiles) * float(width) + float(inset);
    const float y0 = float(tileY) / float(tiles) * float(height) - float(inset);
    const float y1 = float(tileY + 1) / float(tiles) * float(height) + float(inset);
    const float uLeft = u * flipX, uRight = u * (1 - flipX), vBottom = v * flipY, vTop = v * (1 - flipY);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_QUADS);
    glTexCoord2f(uLeft, vBottom);
    glVertex2f(x0, y0);
    glTexCoord2f(uRight, vBottom);
    glVertex2f(x1, y0);
    glTexCoord2f(uRight, vTop);
    glVertex2f(x1, y1);
    glTexCoord2f(uLeft, vTop);
    glVertex2f(x0, y1);
    glEnd();
    glDisable(fbo->mTarget);
    CHECK_GL_ERRORS("drawFBOToViewport");
}

// The cel's cell colours, one texel per cell; while the same cel stays, only the
// edited rectangle with a margin of two cells is sent again.
void CelDrawing::updateFavelTexture(const RenderData& render)
{
    ScopedBlock block("updateFavelTexture");
    const FavelGrid* grid = render.cel ? render.cel->favels().get() : nullptr;
    if (!grid)
        return;
    if (!mGL.cellTexture)
        glGenTextures(1, &mGL.cellTexture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mGL.cellTexture);
    // The next power of two at or above n: 256 stays 256 and 300 becomes 512.
    auto power = [](int n) {
        int p = 1;
        while (p < n)
            p *= 2;
        return n < 0 ? 0 : p;
    };
    const int tw = power(Document::FAVEL_WIDTH), th = power(Document::FAVEL_HEIGHT);
    const DocData& doc = mDocument.docData();
    int x0 = std::clamp(doc.x0, 0, Document::FAVEL_WIDTH), x1 = std::clamp(doc.x1, 0, Document::FAVEL_WIDTH);
    int y0 = std::clamp(doc.y0, 0, Document::FAVEL_HEIGHT), y1 = std::clamp(doc.y1, 0, Document::FAVEL_HEIGHT);
    // A partial upload needs a texture that already holds this very grid at this size; otherwise
    // the whole grid is sent and the storage created anew.
    const bool stored = mCellTextureGrid == grid && mCellTextureSize == QMath::IVec2(tw, th);
    if (stored) {
        const QMath::Vec4& dirty = mDocument.gridUploadRect();
        // The ranges exclude their upper end. Edits from 10 to 14 give 8 to 16, cut to the
        // document's own bounds.
        x0 = std::min(tw - 1, std::max(x0, int(dirty.x) - 2));
        x1 = std::min(std::max(int(dirty.z) + 2, 0), x1);
        y0 = std::min(th - 1, std::max(y0, int(dirty.y) - 2));
        y1 = std::min(std::max(int(dirty.w) + 2, 0), y1);
        // Comes after the last use of dirty, a reference into the document whose rectangle this
        // call may change.
        mHost.markGridUploaded();
    } else {
        x0 = y0 = 0;
        x1 = Document::FAVEL_WIDTH;
        y1 = Document::FAVEL_HEIGHT;
    }
    if (x0 < x1 && y0 < y1) {
        // A partial upload packs just the rectangle's rows, a full one uses rows as wide as the
        // texture. For x from 8 to 16 a row has 8 texels, and cell x = 10 in the second row lands
        // at index 10.
        const int rowLength = stored ? x1 - x0 : tw;
        // Zeroed first, so places that forEach does not visit are sent as 0 and not as leftovers
        // of the previous upload.
        mCellTexels.assign(size_t(rowLength) * size_t(stored ? y1 - y0 : th), 0u);
        grid->forEach(x0, x1, y0, y1, [&](int x, int y, const Favel& cell) {
            const size_t at = stored ? size_t(y - y0) * size_t(rowLength) + size_t(x - x0)
                                     : size_t(y) * size_t(tw) + size_t(x);
            mCellTexels[at] = cell.colorWord();
        });
        if (stored)
            glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, mCellTexels.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, mCellTexels.data());
    }
    if (!stored) {
        // The texels are cells: never blended with their neighbours, nor wrapped.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Remembered for the next call, where the same grid and size allow the partial path.
    mCellTextureGrid = grid;
    mCellTextureSize = QMath::IVec2(tw, th);
    glDisable(GL_TEXTURE_2D);
    CHECK_GL_ERRORS("updateFavelTexture");
}
