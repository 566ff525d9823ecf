// One cel of one render: the passes in their order, image cels and the mask that
// fades everything outside the canvas.
#include "geometry/FavelDrawer.h"

#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Document.h"
#include "document/Layer.h"
#include "document/ViewState.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "render/GLDiagnostics.h"
#include "render/GLProfiler.h"
#include "render/TykShader.h"
#include "tools/MoveBuffer.h"

#include <GL/glew.h>

#include <exception>

namespace {

// Pass mask bits.
constexpr int kBodies = 0x1;
// Not drawn here: its presence keeps the colour buffer from being cleared before the cells.
constexpr int kBackground = 0x4;
constexpr int kCustomLines = 0x8;
constexpr int kOnTopTextures = 0x10;
// On the main view this grid uses the document's colour and ignores the layer's grid row.
constexpr int kVectorGrid = 0x20;
constexpr int kPixelGrid = 0x40;
constexpr int kCellLines = 0x80;

// Grid lines are left out below this many pixels per cell, except in export renders.
constexpr float kMinGridZoom = 4.0f;

QMath::Vec4 gridColour(uint32_t word)
{
    // Red is the lowest byte and alpha the highest: 0x80FF0000 becomes red 0, green 0, blue 1 and
    // alpha 128 / 255, about 0.5.
    return QMath::Vec4(float(word & 0xFF) / 255.0f, float((word >> 8) & 0xFF) / 255.0f,
                       float((word >> 16) & 0xFF) / 255.0f, float(word >> 24) / 255.0f);
}

} // namespace

// The settings arrive by value, so changes here do not reach the caller. The result tells whether
// a pass drew something, and after an exception it still reports what was drawn before the throw.
bool FavelDrawer::drawScene(RenderData rd)
{
    mSceneDrewSomething = false;
    try {
        ScopedBlock block("drawScene");
        ScopedBlock mode("(FavelDrawer)");
        DrawerContext& ctx = context();
        const DocData& doc = docData();
        mLineColor = gridColour(doc.gridColor);
        CHECK_GL_ERRORS("drawScene");
        if (rd.fullRender)
            rd.mainView = true;
        setupView(rd);
        // True only when grids are the sole passes asked for: the vector grid, the pixel grid or
        // both.
        if (rd.drawFlags == 0x20 || rd.drawFlags == 0x40 || rd.drawFlags == 0x60) {
            QMath::Matrix view = ctx.view().viewportTransform(false);
            glMultMatrixf(&view[0]);
        }
        // The helpers read this member copy, not the local settings, so it has to be filled before
        // the first of them runs.
        mRenderData = rd;
        mRenderData.halftone = rd.layer && rd.layer->mStatic.halftone;
        Cel* cel = rd.cel ? rd.cel->resolve() : nullptr;
        if (cel && (rd.drawFlags & kPixelGrid)) {
            PixelBrush::drawPixelGrid(rd);
            mSceneDrewSomething = true;
        }
        if (cel && cel->mType == Cel::ImageCel) {
            if (!rd.layer)
                Util::debuggerBreak("Views with cels always need a layer too!\n");
            if (rd.drawFlags & kBodies) {
                CHECK_GL_ERRORS("drawScene");
                drawImageCel();
                CHECK_GL_ERRORS("drawScene");
                mSceneDrewSomething = true;
            }
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const bool hasCells = cel && cel->favels();
        if (hasCells) {
            // A later cel is drawn over the earlier ones of the same render, so it must not wipe
            // the colour buffer.
            if (!(rd.drawFlags & kBackground) && !rd.laterCel) {
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            // A mask layer starts from opaque white, replacing the transparent clear just above.
            if (isMaskLayer(rd.layer) && !rd.laterCel) {
                glClearColor(1, 1, 1, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            // Depth is cleared for later cels as well, so depths left by an earlier cel cannot
            // reject their fragments.
            glClear(GL_DEPTH_BUFFER_BIT);
            CHECK_GL_ERRORS("drawScene");
            // The jitter distance shrinks as the view is magnified: at zoom 4 it is 0.25.
            calcJitter(1.0f / rd.zoom);
            // Custom lines are drawn twice, here before the bodies and again after the grid, told
            // apart by the last argument. Outlines of floating cells go along only with the
            // current cel.
            if (rd.drawFlags & kCustomLines) {
                drawCustomLines(&cel->outlines, rd.fullRender, true);
                if (cel == ctx.document().getCurrentCel())
                    drawCustomLines(&ctx.floatingCells().outlines, rd.fullRender, true);
            }
            if (rd.drawFlags & kBodies)
                drawBodies();
        }
        {
            ScopedBlock grid("Grid--cpu");
            mLineColor = gridColour(doc.gridColor);
            mLineWidth = float(rd.oversampling);
            mLineOverride = 0;
            bool quads = rd.fullRender || Prefs::instance().HQLinePreview;
            // Outside full renders, oversampling of 2 or more switches the second pass off; turbo
            // switches it off everywhere.
            bool second = !rd.turbo && !(rd.oversampling >= 2 && !rd.fullRender);
            if ((rd.drawFlags & kVectorGrid) && rd.mainView) {
                quads = second = false;
            } else if (rd.layer) {
                // A layer draws grid lines only if its grid row exists and is enabled; width 0 is
                // the signal that skips drawing below. Without a layer, the document's colour and
                // the oversampling width stay in force.
                const ShaderProperties* row = rd.layer->getProperty(Layer::GridRow);
                if (row && row->enabled) {
                    mLineWidth = rd.props.gridWidth;
                    mLineColor = rd.props.gridColor;
                } else {
                    mLineWidth = 0;
                }
            }
            // At an effective zoom of 3.9 a layer's grid disappears on screen, while a full render
            // keeps it at the same zoom.
            if (rd.layer && rd.effectiveZoom() < kMinGridZoom && !rd.fullRender)
                mLineWidth = 0;
            if (mLineWidth != 0 && (rd.drawFlags & (kVectorGrid | kCellLines))) {
                CHECK_GL_ERRORS("drawScene");
                glLineWidth(mLineWidth);
                // Changed in the member only: drawLines and the later passes see the new value,
                // while the local settings keep the original one.
                mRenderData.mainView = !quads;
                drawLines(quads, second);
            }
            CHECK_GL_ERRORS("drawScene");
        }
        if (!mRenderData.plainRender && (rd.drawFlags & kOnTopTextures) && hasCells) {
            // Without the body pass the lists still hold an earlier render's cells.
            if (!(rd.drawFlags & kBodies))
                updateDrawableFavels(mRenderData, false);
            // Drawn after the grid, so these textures cover its lines, and before the second round
            // of custom lines, which cover them.
            drawOnTopTextures();
        }
        CHECK_GL_ERRORS("drawScene");
        glProfCheckpoint("Custom Lines");
        if (hasCells && (rd.drawFlags & kCustomLines)) {
            drawCustomLines(&cel->outlines, rd.fullRender, false);
            if (cel == ctx.document().getCurrentCel())
                drawCustomLines(&ctx.floatingCells().outlines, rd.fullRender, false);
        }
        CHECK_GL_ERRORS("drawScene");
    } catch (const std::exception&) {
        Loggin::instance()(LOG_ECHO, "Caught an exception in FavelDrawer::drawScene()\n");
    }
    return mSceneDrewSomething;
}

void FavelDrawer::drawImageCel()
{
    Cel* cel = mRenderData.cel ? mRenderData.cel->resolve() : nullptr;
    if (!cel)
        return;
    DrawerContext& ctx = context();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, cel->texID());
    const GLint filter = mRenderData.layer && mRenderData.layer->mStatic.imageFilter ? GL_LINEAR : GL_NEAREST;
    // Filters belong to the texture object, so they are set on each draw; two layers showing the
    // same image may want different ones.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    QMath::Matrix m = cel->getImageTransform(2);
    const bool current = cel == ctx.document().getCurrentCel();
    // During a stroke the current image is drawn by the brush's overlay under the image transform,
    // in place of the tiled quads below. The matrix is popped before the move buffer is drawn.
    if (current && !mRenderData.fullRender && PixelBrush::mDoingStroke) {
        glPushMatrix();
        glMultMatrixf(&m[0]);
        PixelBrush::overlayStrokeBuffer(mRenderData, false);
        glPopMatrix();
        PixelBrush::drawMoveBuffer();
        return;
    }
    // The extent of the unit square's far corner without the translation. A plain scale of 200 by
    // 100 has m[0] = 200, m[5] = 100 and zeros in the other two, giving (200, 100).
    const QMath::Vec3 size(m[0] + m[4], m[1] + m[5], 0);
    const LayerTiling t = getOverallLayerTiling(nullptr);
    glEnable(GL_BLEND);
    if (!enableImageCelShader())
        return;
    glBegin(GL_QUADS);
    // One quad per visible tile. With first.x = -1, count.x = 3, origin 0 and spacing 200, the
    // left edges are -200, 0 and 200; rows go downwards because y points up.
    for (int i = t.first.x; i < t.first.x + t.count.x; ++i) {
        for (int j = t.first.y; j < t.first.y + t.count.y; ++j) {
            mSceneDrewSomething = true;
            glColor4f(1, 1, 1, mRenderData.onionWeight);
            const float left = t.origin.x + float(i) * t.spacing.x, top = t.origin.y - float(j) * t.spacing.y;
            glTexCoord2f(0, 0);
            glVertex2f(left, top);
            glTexCoord2f(1, 0);
            glVertex2f(left + size.x, top);
            glTexCoord2f(1, 1);
            glVertex2f(left + size.x, top - size.y);
            glTexCoord2f(0, 1);
            glVertex2f(left, top - size.y);
        }
    }
    glEnd();
    // The floating pixels are drawn before the shader is disabled.
    if (current)
        PixelBrush::drawMoveBuffer();
    TykShader::disable();
    glDisable(GL_TEXTURE_2D);
}

void FavelDrawer::drawCanvasMask(RenderData rd)
{
    ScopedBlock block("drawCanvasMask");
    DrawerContext& ctx = context();
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CHECK_GL_ERRORS("drawCanvasMask");
    glDisable(GL_TEXTURE_2D);
    const QMath::Vec4 colour = ctx.canvasMaskColor();
    // A wrap preview of 0 gives an opaque mask and 127 an invisible one; 64 gives about 0.5.
    glColor4f(colour.x, colour.y, colour.z, 1.0f - float(docData().wrapPreview) / 127.0f);
    QMath::Vec3 size = ctx.document().getCanvasSize(), corner = getCanvasTopLeft();
    const float p = rd.pixelSnapScale;
    // Cuts the size down to whole steps of 1 / p: with p = 2 a width of 10.7 becomes int(21.4) / 2
    // = 10.5.
    if (p > 1.0f)
        size = QMath::Vec3(float(int(size.x * p)) / p, float(int(size.y * p)) / p, 0);
    // The export area takes the place of the canvas rectangle, so the snapped size above no longer
    // counts.
    if (rd.exportArea) {
        const QMath::Vec4 area = ctx.croppedExportArea();
        corner = QMath::Vec3(area.x, area.y, 0);
        size = QMath::Vec3(area.z, area.w, 0);
    }
    glPushMatrix();
    GLint viewport[4];
    // Saved because the viewport may be changed below; the last line of the function restores it.
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!rd.exportArea)
        glViewport(0, 0, ctx.view().windowWidth() + 1, ctx.view().windowHeight() + 1);
    const float e = 1.0f / rd.zoom;
    const float L = corner.x, R = corner.x + size.x, T = corner.y, B = T - size.y;
    // Left, right, above and below the canvas, reaching to 5000 units. The upper and lower bands
    // span only the canvas width plus e, so the blended bands overlap in thin strips and not over
    // whole corners. With R = 100 and e = 0.5 the right band starts at 99.5.
    const float bands[4][4][2] = {
        {{L, 5000}, {L, -5000}, {-5000, -5000}, {-5000, 5000}},
        {{5000, 5000}, {5000, -5000}, {R - e, -5000}, {R - e, 5000}},
        {{L - e, T - e}, {R + e, T - e}, {R + e, T + 5000}, {L - e, T + 5000}},
        {{L - e, B}, {R + e, B}, {R + e, B - 5000}, {L - e, B - 5000}},
    };
    glBegin(GL_QUADS);
    for (const auto& band : bands) {
        for (const auto& v : band)
            glVertex3f(v[0], v[1], 1);
    }
    glEnd();
    glPopMatrix();
    CHECK_GL_ERRORS("drawCanvasMask");
    // Depth writes were needed only for the bands; they are turned off again for whatever is drawn
    // next.
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
