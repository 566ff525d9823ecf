// The final output: the tone map of the scene and its glow into the final buffer,
// its enlargement to the view's zoom, and what the canvas draws around and over
// the picture (background, grid, canvas mask, export frame, overlays); with the
// render padding and the canvas rectangle.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilCanvasText.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageFiles.h"
#include "render/GLDiagnostics.h"
#include "render/GLProfiler.h"
#include "render/GLResources.h"
#include "render/RenderDump.h"
#include "render/RenderPadding.h"
#include "render/RenderPipeline.h"
#include "render/RenderStep.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"
#include "tools/ToolBase.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

// These bits are tested against drawFlags or put into it, so they must match the bits that the
// drawers read.
constexpr int kCellBodiesPass = 0x1;
constexpr int kBackgroundPass = 0x4;
constexpr int kVectorGridPass = 0x20;
constexpr int kPixelGridPass = 0x40;
constexpr float kGridFadeVisible = 0.05f;
// Beyond any canvas: the export frame darkens everything outside it.
constexpr float kFar = 100000.0f;
constexpr int kShaderErrorInset = 500;
constexpr int kShaderErrorTop = 45;

// Modes 0 and 2 have a canvas colour behind the picture; in the others finishRender clears to
// transparent.
bool opaqueCanvas(const DocData& doc) { return doc.canvasMode == 0 || doc.canvasMode == 2; }

// Red sits in the lowest byte and alpha in the highest: 0x80FF0000 gives red 0, green 0, blue 1
// and alpha 128/255, about 0.5.
QMath::Vec4 canvasColour(const DocData& doc)
{
    const uint32_t c = doc.canvasColor;
    return QMath::Vec4(float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f,
                       float((c >> 24) & 0xFF) / 255.0f);
}

// Works on whichever texture unit is active, so the caller selects the unit first. With the border
// clamp, a lookup outside the texture returns the border colour instead of smearing the edge
// texels.
void bindClamped(GLuint texture)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
}

// Writes only until the first draw is done, so later frames don't fill the log. The stage is a
// step number from 1 to 4 within finishRender; the last one logged shows how far a first draw got.
void firstFinishStage(bool firstDrawDone, int stage)
{
    if (!firstDrawDone) {
        Loggin::instance()(LOG_INFO, "DRAWING WITH SHADERS:  line %i\n", stage);
        Loggin::instance()(LOG_INFO, "Finish First Draw:  line %i\n", stage);
    }
}

// The pattern repeats once per tile and scrolls with the pan; scale makes it finer.
void backgroundQuad(int across, int up, float scale)
{
    // One unit is one tile, because drawBackground scales by the tile size. The quad hangs down
    // from the origin, so the caller has to put the origin at the top of the view.
    const float u = float(across) * scale, v = float(up) * scale;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(u, 0);
    glVertex2f(float(across), 0);
    glTexCoord2f(u, v);
    glVertex2f(float(across), -float(up));
    glTexCoord2f(0, v);
    glVertex2f(0, -float(up));
    glEnd();
}

// The corner x, y is the upper left one: the height is subtracted, as y grows upwards here.
void frameLoop(float x, float y, float w, float h, float width, float grey)
{
    glLineWidth(width);
    glColor4f(grey, grey, grey, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x, y);
    glVertex2f(x, y - h);
    glVertex2f(x + w, y - h);
    glVertex2f(x + w, y);
    glEnd();
}

} // namespace

// Draws the pipeline's picture through the final shader, with the glow as a second input, into the
// last target of the pool. finishForViewport picks the result up from that same slot, so this has
// to run first. Without a scene or shader it returns early and leaves the final buffer as it was.
void FavelApp::finishRender(RenderData render)
{
    GLResources& gl = getGLResources();
    TykFBO* scene = mRenderPipeline->picture();
    TykFBO* glow = gl.targets[GLResources::kGlow].get();
    TykShader* shader = mShaders.mFinalShader;
    if (!scene || !shader) {
        Util::debuggerBreak("finishRender needs the scene and the final shader");
        return;
    }
    if (mFrameDriver.liveNaNScreening) {
        nancerCheck(scene, "Tonemapping main input");
        nancerCheck(glow, "Tonemapping glow input");
    }
    const DocData& doc = mDocument.mDocData;
    // The canvas colour goes in only when the mode has one and this render includes the
    // background; a render that leaves the background out gets a transparent clear.
    const bool clearToCanvas = opaqueCanvas(doc) && (render.drawFlags & kBackgroundPass);
    const bool first = mFrameDriver.firstDrawDone;
    glEnable(GL_BLEND);
    glProfCheckpoint("FinishRender");
    ScopedBlock block("finishRender");
    firstFinishStage(first, 1);

    // The target is reused from frame to frame, so its size is set again on each call to follow
    // the render's.
    TykFBO& final = gl.made(RenderStep::kPoolSize - 1, QMath::IVec2(render.width, render.height), mGLContext);
    final.setSize(render.width, render.height);
    final.enable();
    final.capture(1); // the picture only: the output shader writes one colour
    glDisable(GL_DEPTH_TEST);
    shader->enable();
    // The sampler values 0, 1 and 2 are texture unit numbers and must agree with the units the
    // textures are bound to below.
    shader->setIntParameter("inputTex", 0);
    shader->setFloatParameter("testMode", mShaderTestMode ? 1.0f : 0.0f);
    shader->setIntParameter("glowTex", 1);
    shader->setIntParameter("canvasTex", 2);
    shader->setIntParameter("premultOutput", doc.premultiplied ? 1 : 0);
    shader->setInt2Parameter("viewportSize", scene->mWidth, scene->mHeight);
    shader->setIntParameter("glowSizeFactor", getGlowSampling(render));
    shader->setFloatParameter("favelOpacity", 1.0f);
    shader->setFloatParameter("SDRConversionAmount", mUseHDR ? 1.0f : 0.0f);
    // A negative multiplier turns the glow from added light into subtracted light when the
    // document inverts it.
    shader->setFloatParameter("glowMult", doc.glowInvert ? -1.0f : 1.0f);
    firstFinishStage(first, 2);

    glActiveTexture(GL_TEXTURE1);
    // Without a glow target, texture 0 is bound, so the unit doesn't keep a texture from an
    // earlier draw.
    bindClamped(glow ? glow->getTexID(0) : 0);
    if (doc.canvasMode == 2 || doc.canvasMode == 3) {
        glActiveTexture(GL_TEXTURE2);
        bindClamped(gl.canvasTexture);
        Util::debuggerBreak("We shouldn't have canvas textures anymore");
    }
    // Unit 0 is made active last, because the scene is the input the shader reads from there.
    glActiveTexture(GL_TEXTURE0);
    // The picture's colour replaces the cleared colour instead of mixing with it. Blend factors
    // don't apply to a GL_MAX equation, so while the one from setBlendEquations is in force, alpha
    // becomes the larger of the picture's and the clear's.
    glBlendFunc(GL_ONE, GL_ZERO);
    Util::clearBuffer(clearToCanvas ? canvasColour(doc) : QMath::Vec4(0, 0, 0, 0), false);
    glProfCheckpoint("Finish--actual draw");
    drawFBOToViewport(scene, final.mWidth, final.mHeight, 1, 0, 0, render.paddingX, 0, QMath::Vec4(1, 1, 1, 1),
                      QMath::IVec2(0, 0));
    glProfCheckpoint("Finish--cleanup");
    firstFinishStage(first, 3);

    TykShader::disable();
    // Enabling and binding are kept per unit, so each extra unit is switched off by itself; unit 0
    // is active again afterwards, as the fixed-function drawing expects.
    for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1}) {
        glActiveTexture(unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    final.disable();
    glDisable(GL_TEXTURE_2D);
    // The replacing blend would make later translucent drawing opaque, so the usual alpha blend is
    // put back.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    firstFinishStage(first, 4);
}

// Enlarges the final buffer from the zoom it was rendered at to the view's zoom, using worker 0 as
// the destination, then exchanges the two slots. Equal zooms need no enlargement and leave the
// final buffer alone. Both arguments are copies, so the changes made to them here don't reach the
// caller.
void FavelApp::finishForViewport(RenderData view, RenderData rendered)
{
    if (view.zoom == rendered.zoom)
        return;
    GLResources& gl = getGLResources();
    TykFBO* final = gl.targets[size_t(RenderStep::kPoolSize - 1)].get();
    if (!final) {
        Util::debuggerBreak("finishForViewport before a final buffer exists");
        return;
    }
    TykFBO& worker = gl.made(0, QMath::IVec2(view.width, view.height), mGLContext);
    worker.setSize(view.width, view.height);
    worker.enable();
    worker.capture(1); // the enlarged picture only
    Util::clearBuffer(QMath::Vec4(0, 0, 0, 0), true);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, final->getTexID(0));
    // Nearest sampling keeps hard pixel edges where the padding rules ask for it; otherwise the
    // enlargement is smoothed.
    const bool nearest = RenderPadding::enlargesNearest(view.zoom, rendered.zoom, int(rendered.pixelSnapScale));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Both views are laid over each other by their picture areas alone, so padding and
    // oversampling are taken out of the reckoning first.
    view.paddingX = view.paddingY = 0;
    rendered.paddingX = rendered.paddingY = 0;
    rendered.oversampling = 1;
    // Premultiplied colour already contains its alpha. Multiplying by it again would turn white at
    // alpha 0.5, stored as 0.5, into 0.25 and darken soft edges.
    if (mDocument.mDocData.premultiplied)
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    superimposeViews(view, rendered, 1.0f, 1.0f);
    worker.disable();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The filter belongs to the texture object and outlives this call, so linear is set again for
    // later users.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glDisable(GL_TEXTURE_2D);

    // The dump reads the worker before the exchange, while it still sits in slot 0.
    if (mFrameDriver.saveFrame)
        Util::saveImage(worker.toData(0), RenderDump::folder() + "intermediate/enlargement-worker.png",
                        1.0f, true);
    // The enlarged picture becomes the final buffer and worker 0 takes the smaller
    // one: no copy, and the final buffer is not grown to the view beside worker 0.
    std::swap(gl.targets[0], gl.targets[size_t(RenderStep::kPoolSize - 1)]);
    // Both variables still refer to the same objects after the slots are exchanged, so swapping
    // the names as well keeps each name with its slot.
    std::swap(worker.mName, final->mName);
}

// Fills the view with the repeating background tile in window pixels, under matrices of its own
// that are popped at the end. The size comes from loadBGPattern.
void FavelApp::drawBackground(RenderData render)
{
    render.paddingX = render.paddingY = 0;
    glProfCheckpoint("Background");
    ScopedBlock block("drawBackground");
    const GLResources& gl = getGLResources();
    const int bw = gl.backgroundWidth, bh = gl.backgroundHeight;
    // A tile size of zero, as when no background was loaded, would divide by zero below.
    if (bw <= 0 || bh <= 0 || render.width <= 0 || render.height <= 0)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, gl.backgroundTexture);
    glDisable(GL_LIGHTING);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Shifting by whole tiles changes nothing, so only the remainder is kept: a pan of 300 pixels
    // over a 128 pixel tile leaves 44. It also keeps the coordinates small however far the view is
    // panned.
    const float ox = std::fmod(render.panX * render.zoom, float(bw));
    const float oy = std::fmod(render.zoom * render.panY, float(bh));
    // One extra tile makes up for the rounded-down division and one for the shift. At width 1000
    // and tile 128 that is 7 + 2 = 9 tiles, or 1152 pixels, which still reach past 1000 when moved
    // left by 127.
    const int across = render.width / bw + 2, up = render.height / bh + 2;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, render.width, 0, render.height, -1, 1);
    glViewport(0, 0, render.width, render.height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(ox, float(render.height) + oy, 0);
    glScalef(float(bw), float(bh), 1);
    glColor4f(1, 1, 1, 1);
    backgroundQuad(across, up, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // While the zoom eases, a ten times finer copy fades in over it.
    const float speed = mView.zoom() > 0.0f ? std::fabs(mView.zoomVelocity()) / mView.zoom() : 0.0f;
    // The speed is relative to the zoom, so the fade looks alike at any zoom: 0.02 gives an
    // opacity of 0.4, and 0.05 or more is fully opaque.
    if (speed != 0.0f) {
        // Lifts the copy slightly towards the viewer so that it isn't level with the first quad in
        // depth.
        glTranslatef(0, 0, 0.1f);
        glColor4f(1, 1, 1, std::min(1.0f, 20.0f * speed));
        backgroundQuad(across, up, 10.0f);
    }
    // Each pop acts on the current matrix mode, so the modelview goes first, then the projection,
    // and the mode ends on modelview for later drawing.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
}

// Has the current drawer run a scene pass of its own, with drawFlags replaced by the grid bits so
// that nothing else is drawn again.
void FavelApp::drawGrid(RenderData render)
{
    glPushMatrix();
    const DocData& doc = mDocument.mDocData;
    const bool vectorGrid = !doc.gridDisabled, pixelGrid = doc.showPixelGrid != 0;
    FavelDrawer* drawer = getCurrentDrawer();
    // The grid goes with the cell bodies: a render without them gets none. A light-up above the
    // visible threshold also calls the drawer when both grids are switched off, with flags of 0.
    if (drawer && (vectorGrid || pixelGrid || mLightupAmount > kGridFadeVisible) && (render.drawFlags & kCellBodiesPass)) {
        RenderData grid = render;
        grid.drawFlags = (vectorGrid ? kVectorGridPass : 0) | (pixelGrid ? kPixelGridPass : 0);
        // A frame of -1 takes the editing branch below even in a full render.
        if (render.fullRender && render.frame != -1.0f) {
            Util::debuggerBreak("Regular grid shouldn't show up on a HQ render");
            grid.cel = getCelAtIndex(-1);
        } else {
            // The grid is drawn straight to the view, so the render's padding and oversampling
            // must not shift or scale it.
            grid.paddingX = grid.paddingY = 0;
            grid.mainView = true;
            grid.laterCel = true;
            grid.oversampling = 1;
            Layer* layer = currentLayerOrRoot();
            grid.layer = layer;
            grid.cel = getCurrentCelInLayer(-1);
            // With no layer, -1 stands in as the layer number.
            grid.props = getLayerDynamicPropertiesAtFrame(layer ? layer->mNumber : -1, mDocument.mCurrentFrame);
            grid.gridAsDots = doc.pointGrid != 0;
        }
        drawer->drawScene(grid);
    }
    glPopMatrix();
}

void FavelApp::drawCanvasMask(RenderData render)
{
    glProfCheckpoint("Canvas Mask");
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->drawCanvasMask(render);
}

void FavelApp::drawFocusFrame()
{
    const DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    // A frame without width or height counts as no frame, and nothing is darkened.
    if (f.x0 == f.x1 || f.y0 == f.y1)
        return;
    const QMath::Vec4 r = getCroppedExportArea();
    // The area gives its upper left corner and its size, so the second corner lies below, at y
    // minus the height.
    QMath::Vec3 a(r.x, r.y, 0), b(r.x + r.z, r.y - r.w, 0);
    // The strip below joins a to the far lower left corner and b to the far upper right, so a must
    // hold the smaller coordinates; otherwise the quads would cross.
    Util::sortRect(a, b);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor4f(0.25f, 0.25f, 0.25f, Prefs::instance().FrameMaskOpacity);
    // Pairs of a far corner and a near corner run around the frame. Five pairs make four quads,
    // the fifth repeating the first to close the ring, and the inside stays uncovered.
    glBegin(GL_QUAD_STRIP);
    for (const QMath::Vec3& p : {QMath::Vec3(-kFar, -kFar, 0), a, QMath::Vec3(-kFar, kFar, 0), QMath::Vec3(a.x, b.y, 0),
                                 QMath::Vec3(kFar, kFar, 0), b, QMath::Vec3(kFar, -kFar, 0), QMath::Vec3(b.x, a.y, 0),
                                 QMath::Vec3(-kFar, -kFar, 0), a})
        glVertex2f(p.x, p.y);
    glEnd();
    // The wide dark line goes first and the thin light one over it, so a dark rim remains on both
    // sides and the frame shows on light and dark pictures.
    frameLoop(r.x, r.y, r.z, r.w, 2.0f, 0.2f);
    frameLoop(r.x, r.y, r.z, r.w, 1.0f, 0.6f);
}

// Draws over the finished picture in order, later items on top. An exception skips the rest of the
// block and is logged instead of ending the frame; the radial menu stands outside the block and is
// drawn either way.
void FavelApp::drawOverlay(RenderData render)
{
    ScopedBlock block("drawOverlay");
    try {
        FavelDrawer* drawer = getCurrentDrawer();
        if (drawer)
            drawer->drawSelectionOutline();
        if (favelUnderMouse()) {
            // Black at width 3 comes first, then grey at width 1, so the second pass leaves a dark
            // outline showing.
            for (const float grey : {0.0f, 0.5f}) {
                glLineWidth(grey == 0.0f ? 3.0f : 1.0f);
                glColor4f(grey, grey, grey, 1.0f);
                glEnable(GL_LINE_SMOOTH);
                glEnable(GL_BLEND);
                glDisable(GL_DEPTH_TEST);
                if (mShaderTestMode && drawer)
                    drawer->drawDebugStuff();
            }
        }
        if (ToolBase* tool = getActiveTool())
            tool->drawOverlay();
        drawDropPreview();
        // The text goes in as an argument, not as the format, because shader messages may contain
        // percent signs.
        if (Prefs::instance().ShowShaderErrors && !mShaderErrorText.empty())
            Util::drawPrettyText(render.width - kShaderErrorInset, kShaderErrorTop, "%s", mShaderErrorText.c_str());
    } catch (const std::exception&) {
        Loggin::instance()(LOG_ECHO, "Caught exception in FavelApp::drawOverlay()\n");
    }
    drawRadialMenu();
}

// Finds the largest margin that the glow or any layer asks for, once with fitting and once
// without, and lets RenderPadding choose from the two. With a glow margin of 20 and layers asking
// for 35 and 10, the result is 35.
QMath::IVec2 FavelApp::getRenderPadding(const RenderData& rd)
{
    const DocData& doc = getDocData();
    const int margin = RenderPadding::glowMargin(rd.zoom, doc.glowRadius, doc.glowOff != 0, rd.fullRender);
    int fitted = margin, unfitted = margin;
    // Starts at -1, not 0, so that the entry under that index is counted along with the numbered
    // layers.
    for (int n = -1; n < getLayerCount(); ++n) {
        const Layer* layer = getLayer(n);
        if (!layer)
            continue;
        fitted = std::max(fitted, layer->getRenderPadding(rd, true));
        unfitted = std::max(unfitted, layer->getRenderPadding(rd, false));
    }
    return RenderPadding::combine(fitted, unfitted, rd.fullRender);
}

// Packs the upper left corner into x and y and the size into z and w. There must be a current
// drawer when this is called.
QMath::Vec4 FavelApp::getCanvasArea()
{
    const QMath::Vec3 corner = getCurrentDrawer()->getCanvasTopLeft(), size = getCanvasSize();
    return QMath::Vec4(corner.x, corner.y, size.x, size.y);
}
