// The frame driver: one frame of the main canvas, the full redraw of the document
// picture when a change asked for it, a copy's picture when one was asked for, the
// picture under the overlays (kept while the grid and the view stay), the
// optional histogram, the turbo decision, the miter refresh and the render-step dump.
#include "document/Favels.h"

#include "color/ColorAdjustment.h"
#include "document/Cel.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageFiles.h"
#include "render/GLCaps.h"
#include "render/GLDiagnostics.h"
#include "render/GLProfiler.h"
#include "render/GLResources.h"
#include "render/GlowPass.h"
#include "render/LayerTraversal.h"
#include "render/RenderDump.h"
#include "render/RenderFlags.h"
#include "render/RedrawRegion.h"
#include "render/RenderPipeline.h"
#include "render/TykFBO.h"

#include <QFile>

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Only a layer selection of exactly this length is taken as a row locator; any other length, an
// empty one included, leaves render.rowLocator as it was.
constexpr int kLocatorLength = 32;
// Pixels around the changed box that a limited redraw copies into the kept picture.
constexpr int kRegionCopySlack = 2;
// Bit of RenderData::drawFlags. Layer audition switches it off for the scene, and
// drawUnderOverlays() draws the background beneath the presented picture instead.
constexpr int kBackgroundPass = 0x4;
// How far from a written cell the filtered copies between the passes read.
constexpr int kFilteredReads = 4;

double seconds(uint64_t microseconds) { return double(microseconds) * 1e-6; }

// Saves attachment 0 of a buffer below the dump folder.
void dumpBuffer(TykFBO& fbo, const char* name)
{
    // The folders must exist by now; exportRenderSteps() creates them before it asks for a dump.
    Util::saveImage(fbo.toData(0), RenderDump::folder() + "intermediate/" + name, 1.0f, true);
}

// The first draws of the process log their stages, so that a driver that hangs
// on one shows where.
void firstDrawStage(bool firstDrawDone, int stage)
{
    // The last stage logged is the last one reached: 1 before the scene, 2 after it, 3 after the
    // glow, 4 after the final passes. A draw that fails before its end leaves the flag unset, so
    // the next one logs again.
    if (!firstDrawDone)
        Loggin::instance()(LOG_INFO, "First Draw:  line %i\n", stage);
}

// The window's pixels that show box of the combined picture, which is presented
// mirrored as the view is, grown by a pixel for the filtered read.
PixelBox shownOnWindow(PixelBox box, QMath::IVec2 window, bool flipH, bool flipV)
{
    // Mirroring swaps the edges as well as moving them: in a window 800 wide, 100 to 150 becomes
    // 650 to 700, so x0 stays the smaller one.
    if (flipH)
        box = PixelBox{window.x - box.x1, box.y0, window.x - box.x0, box.y1};
    if (flipV)
        box = PixelBox{box.x0, window.y - box.y1, box.x1, window.y - box.y0};
    // Grown first and then held to the window: 650 to 700 becomes 649 to 701, while a box that
    // starts at 0 still starts at 0.
    return PixelBox{std::max(0, box.x0 - 1), std::max(0, box.y0 - 1), std::min(window.x, box.x1 + 1),
                    std::min(window.y, box.y1 + 1)};
}

// Only reports; blending is not switched on again here. Called between the stages of drawToFBO(),
// so the first report tells which stage lost it.
void reportLostBlending()
{
    if (!glIsEnabled(GL_BLEND))
        Util::debuggerBreak("GL_BLEND got switched off!");
}

} // namespace

// The kept picture lives in the kCombined target from frame to frame, so a frame that nobody asked
// to redraw only presents it again and draws the overlays. The steps depend on their order: cell
// data is brought up to date first, the kept picture next, then the grid base made from it, and
// the overlays last.
void FavelApp::draw()
{
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    const uint64_t frameStart = profiler.getTimeMicroseconds();
    DrawReport report;
    report.note = mRedrawReason;
    report.stroke = openStroke() != nullptr;
    report.start = float(seconds(frameStart));
    // Both counts start at zero in each frame because the report reads them at the end as this
    // frame's totals.
    mRenderPipeline->gDrawScenes = 0;
    gCelsDrawn = 0;
    // Ends the block that the previous draw() opened just before returning its report, so it
    // measures the time spent outside drawing.
    profiler.closeBlock("betweenDraws");
    ScopedBlock block("FavelApp::draw");
    // Skipped during playback, where the frame shown is mPlaybackFrame and not the document's
    // current one.
    if (!Util::animationIsPlaying())
        updateCombinedCel(mDocument.mCurrentFrame, false);
    if (mOutlinesNeedRecalc)
        recalcOutlines();
    // A blocked draw returns before it takes up any request: the redraw, copy, dump and turbo
    // flags stay set and the next unblocked frame serves them.
    if (mBlocked)
        return;
    glProfBeginFrame();
    glProfCheckpoint("Frame Starty Stuff");
    CHECK_GL_ERRORS("FavelApp::draw start");
    // turboActive() raises gStickTurbo when turbo is to hold from the next frame on. It becomes
    // the pending state here, once, before this frame makes its render data.
    if (gStickTurbo)
        setTurboPending();
    gStickTurbo = false;

    RenderData render = getCurrentRenderData();
    if (mLayerAuditionMode) {
        render.layer = currentLayerOrRoot();
        render.drawFlags &= ~kBackgroundPass;
        const std::string selection = Util::getLayerSelection(false);
        if (selection.size() == size_t(kLocatorLength))
            render.rowLocator = selection;
    }
    render.name = mRedrawReason;
    if (Util::animationIsPlaying())
        render.frame = mPlaybackFrame;
    // The copy renders with a size, zoom and centre of its own and empties the caches before and
    // after. Coming after the canvas redraw, it would throw away what that redraw had cached.
    if (mCopyRequested || mCutRequested)
        copySelectionImageToClipboard();

    // Remembered here because drawToFBO() clears saveFrame when it succeeds, while the picture
    // with the overlays is read back only at the end of this function.
    const bool dump = mFrameDriver.saveFrame;
    if (dump || mNeedsRedraw || mTick.alwaysRedraw) {
        if (mPreviewRefreshPending)
            updatePreview();
        ScopedBlock full("Full Redraw");
        GLResources& gl = getGLResources();
        // The scene's picture changes only a few pixels around the cells; the
        // pixels the glow changes reach as far from them as it carries light.
        const std::optional<CanvasBox> cells = regionRedrawBox(render);
        // Canvas units per pixel, to turn reaches in pixels into canvas distances. The lower bound
        // keeps a zoom of 0 from dividing by zero.
        const float perPixel = 1.0f / std::max(render.zoom, 1e-6f);
        RedrawLimit limit;
        CanvasBox changed;
        // A dump and a constant redraw are drawn whole. The limit then keeps its default value but
        // is still passed on, so limitedScene() has to be asked afterwards whether the scene was
        // really limited.
        if (cells && !dump && !mTick.alwaysRedraw) {
            // For example, at zoom 8 a reach of 24 pixels is 3 units, so cells from x 10 to 12
            // change the picture from 7 to 15. The scene's own box grows by only 4 pixels, half a
            // unit, to 9.5 to 12.5.
            changed = cells->grown(float(regionReach(render)) * perPixel);
            limit = RedrawLimit{cells->grown(float(kFilteredReads) * perPixel), changed};
        }
        if (drawToFBO(render, &limit)) {
            // The last target of the pool holds the finished picture, enlarged for the viewport
            // where that applied, so its size is read after the draw and the kept picture follows
            // it.
            TykFBO& final = *gl.targets[size_t(RenderStep::kPoolSize - 1)];
            TykFBO& combined = gl.made(GLResources::kCombined, QMath::IVec2(final.mWidth, final.mHeight), mGLContext);
            const bool limited = mRenderPipeline->limitedScene();
            combined.setSize(final.mWidth, final.mHeight);
            // The kept picture takes only the changed pixels: around them the limited
            // passes read pixels they did not draw.
            if (limited) {
                // Remembered beyond this block: the grid base below forgets only the window pixels
                // that show this region.
                mFrameDriver.region.lastRegion = RedrawRegion::inFrame(changed, render, false, kRegionCopySlack);
                ++mFrameDriver.region.limitedRedraws;
                RedrawRegion::scissor(mFrameDriver.region.lastRegion);
            }
            copyFBO(&final, &combined, 0, 0);
            RedrawRegion::noScissor();
            report.limited = limited;
        } else {
            // The last picture stays on screen; the next is drawn whole.
            ++mFrameDriver.skippedFrames;
            mFrameDriver.region.key.clear();
            showWarning("The canvas is too large to draw:\nmake the window smaller.");
        }
        // The cells are forgotten after a failed redraw too, so a later limited redraw could not
        // know about them; that is why the failure branch clears the region's key.
        forgetRedrawnCells();
        // Cleared on failure as well: a canvas too large to draw is not tried again until
        // something asks for a redraw, or constant redraw is on.
        mNeedsRedraw = false;
        report.fullRedraw = true;
    }
    CHECK_GL_ERRORS("FavelApp::draw after the redraw");

    // The overlays go straight onto the window's pixels, so they take the same view without the
    // scene's extra samples and padding.
    RenderData overlays = render;
    overlays.oversampling = 1;
    overlays.supersampling = 1;
    overlays.paddingX = overlays.paddingY = 0;
    FavelDrawer* drawer = getCurrentDrawer();
    GridBaseCache& cache = mFrameDriver.gridBase;
    // Tested before fullRedraw, which is set for limited redraws too; the other way round, each
    // limited redraw would discard the whole grid base.
    if (report.limited)
        cache.forgetInside(shownOnWindow(mFrameDriver.region.lastRegion, QMath::IVec2(render.width, render.height),
                                         mView.flipH(), mView.flipV()));
    else if (report.fullRedraw)
        cache.forget();
    // An empty key means that this frame's base may not be kept. It is then drawn directly, with
    // no buffer and no lookup.
    const GridBaseCache::Key key = cache.enabled ? gridBaseKey(overlays) : GridBaseCache::Key();
    const int width = render.width, height = render.height;
    TykFBO* base = key.empty() ? nullptr
                               : &getGLResources().made(GLResources::kGridBase, QMath::IVec2(width, height), mGLContext);
    // A buffer made anew (a new context) or resized holds no kept picture; one the GPU
    // cannot make at the window's size is not used.
    if (base && (base->texturesMade() == 0 || base->mWidth != width || base->mHeight != height)) {
        cache.forget();
        if (!base->setSize(width, height) || base->mWidth != width || base->mHeight != height)
            base = nullptr;
    }
    if (!base) {
        drawUnderOverlays(render, overlays, drawer != nullptr);
    } else {
        // The framebuffer bound on entry is where the frame has to end up, and it need not be
        // number 0. It is bound again once the base has been drawn.
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &target);
        if (!cache.holds(key)) {
            // Where only a box of it is stale, that box is drawn again.
            const std::optional<PixelBox> stale = cache.staleInside(key);
            base->enable();
            if (base->capture()) {
                // A scissor confines glClear as well as drawing, so the clear inside
                // drawUnderOverlays() spares the part of the kept base that is still valid.
                if (stale)
                    RedrawRegion::scissor(*stale);
                // The grid can be asked for outright here: a key that isn't empty implies that
                // there is a drawer.
                drawUnderOverlays(render, overlays, true);
                RedrawRegion::noScissor();
                cache.keep(key);
            }
            base->disable();
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(target));
        }
        // Asked again because the capture may have failed. Nothing was kept in that case and the
        // frame is drawn directly into the target.
        if (cache.holds(key))
            GridBaseCache::present(*base, GLuint(target), width, height);
        else
            drawUnderOverlays(render, overlays, true);
    }

    glProfCheckpoint("Draw Overlay");
    if (drawer) {
        const QMath::Matrix view = getViewportTransform(false);
        glPushMatrix();
        drawer->setupView(overlays);
        glMultMatrixf(view.m);
        drawCanvasMask(overlays);
        glPopMatrix();
        // The canvas mask is drawn in the layer's view, the focus frame and overlay in a view
        // without a layer. The view is therefore set up twice, with the matrix restored in
        // between.
        overlays.layer = nullptr;
        drawer->setupView(overlays);
        glMultMatrixf(view.m);
        drawFocusFrame();
        drawOverlay(overlays);
    }
    if (mFrameDriver.showHistogram) {
        Histogram histogram;
        histogram.fromData(getAllEditableFavels(nullptr));
        histogram.draw();
    }

    CHECK_GL_ERRORS("FavelApp::draw after the overlays");
    glProfEndFrame();
    CHECK_GL_ERRORS("FavelApp::draw end");
    profiler.beginBlock("betweenDraws");

    // More than a query: it can raise gStickTurbo, which the next draw() picks up.
    report.turbo = turboActive();
    report.glowSampling = glowTimes().level;
    report.duration = float(seconds(profiler.getTimeMicroseconds() - frameStart));
    report.scenes = mRenderPipeline->gDrawScenes;
    report.cels = gCelsDrawn;
    // The render path is built only when a report will show it, so ordinary frames don't pay for
    // the traversal.
    if (report.fullRedraw && mFrameDriver.showDrawReports) {
        report.path = LayerTraversal(mDocument, render).createRenderPath(-1, false);
        mFrameDriver.addReport(std::move(report));
    }

    if (dump) {
        const int width = getWindowWidth(), height = getWindowHeight();
        // Four bytes a pixel, 1,920,000 for 800 x 600. A negative window size counts as 0.
        std::vector<unsigned char> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // 4 is OpenGL's default, put back for other code that reads pixels.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        Util::saveImage(pixels.data(), width, height, RenderDump::folder() + "intermediate/final-with-UI.png", 1.0f,
                        true, true);
    }
}

// Draws into whichever framebuffer is bound, the window's or the grid base, and within the scissor
// the caller has set. The background and picture use render, the grid uses overlays; without grid
// or a drawer it stops after the picture.
void FavelApp::drawUnderOverlays(const RenderData& render, const RenderData& overlays, bool grid)
{
    const QMath::Vec3 workspace = mFrameDriver.workspaceColour;
    glClearColor(workspace.x, workspace.y, workspace.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FavelDrawer* drawer = getCurrentDrawer();
    if (!render.fullRender) {
        if (mDocument.mDocData.canvasMode == 1 || mDocument.mDocData.canvasMode == 3 || mLayerAuditionMode)
            drawBackground(render);
        if (drawer)
            drawer->setupView(render);
    }

    glProfCheckpoint("Present to Screen");
    glEnable(GL_BLEND);
    // Premultiplied colours already carry their alpha. Half-opaque white is stored as 0.5 and adds
    // 0.5; multiplied by alpha again it would add only 0.25 and show dark edges.
    if (mDocument.mDocData.premultiplied)
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The target doesn't exist until a redraw has succeeded; until then only the workspace colour
    // and background show.
    if (TykFBO* combined = getGLResources().targets[GLResources::kCombined].get())
        drawFBOToViewport(combined, render.width, render.height, 1, 0, 0, 0, 0, QMath::Vec4(1, 1, 1, 1),
                          QMath::IVec2(0, 0));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CHECK_GL_ERRORS("FavelApp::draw after presenting");
    if (!grid || !drawer)
        return;
    glProfCheckpoint("Draw Grid");
    // The grid's line state stays with it, so that what is drawn over it finds the
    // same state whether the grid was drawn or its kept picture copied.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    drawer->setupView(overlays);
    glMultMatrixf(getViewportTransform(false).m);
    drawGrid(overlays);
    glPopMatrix();
    glPopAttrib();
}

// Names all that the kept base depends on except the picture's own pixels, whose changes draw()
// reports through forget() and forgetInside(). A new setting that alters what drawUnderOverlays()
// draws must be added to the key, or a stale base is presented.
GridBaseCache::Key FavelApp::gridBaseKey(const RenderData& overlays)
{
    const DocData& doc = mDocument.mDocData;
    const FavelDrawer* drawer = getCurrentDrawer();
    // While the zoom is moving, nearly every frame would have a key of its own, and keeping the
    // base would cost a copy that is never used again.
    if (!drawer || doc.gridDisabled || doc.showPixelGrid || overlays.fullRender || mView.zoomVelocity() != 0.0f)
        return {};
    const QMath::Matrix view = getViewportTransform(false);
    const QMath::Vec3 workspace = mFrameDriver.workspaceColour;
    const Cel* cel = getCurrentCel();
    GridBaseCache::Key key(view.m, view.m + 16);
    // Flags become 0 or 1, and the cel and drawer count by address, not by content. A double holds
    // whole numbers exactly up to 2^53.
    key.insert(key.end(), {double(overlays.width), double(overlays.height), double(overlays.zoom),
                           double(overlays.panX), double(overlays.panY), double(overlays.pixelSnapScale),
                           double(overlays.postZoom), double(overlays.drawFlags), double(overlays.frame),
                           double(workspace.x), double(workspace.y), double(workspace.z), double(doc.canvasMode),
                           double(doc.premultiplied), double(doc.pointGrid), double(doc.gridColor),
                           double(mLightupAmount), double(mLayerAuditionMode), double(mView.flipH()),
                           double(mView.flipV()), double(mDocument.mCurrentLayer), double(mDocument.mCurrentFrame),
                           double(reinterpret_cast<uintptr_t>(cel)), double(reinterpret_cast<uintptr_t>(drawer))});
    return key;
}

// How far from a written cell the passes of a limited redraw read: the glow's
// reach and a few pixels for the filtered copies between the passes.
int FavelApp::regionReach(const RenderData& render)
{
    const DocData& doc = mDocument.mDocData;
    // In pixels, so a caller working in canvas units divides by the zoom. A glow reach of 20 gives
    // 24.
    return GlowPass::glowReach(render, doc.glowRadius, doc.glowOff != 0, getGlowSampling(render)) + kFilteredReads;
}

// Leaves the finished picture in the last target of the pool. False means that the buffers could
// not be had and no scene was drawn. render is a copy because its size and sampling change along
// the way; a null limit draws everything.
bool FavelApp::drawToFBO(RenderData render, const RedrawLimit* limit)
{
    glProfCheckpoint("Start drawToFBO");
    ScopedBlock block("drawToFBO");
    glEnable(GL_BLEND);
    // The padding lies on both sides: 800 pixels with a padding of 16 need a buffer 832 wide.
    const QMath::IVec2 wanted(render.width + 2 * render.paddingX, render.height + 2 * render.paddingX);
    const QMath::IVec2 allowed = Util::modifyBufferSizeToWork(wanted);
    // A size that had to be cut down is refused, not drawn smaller, since the picture would no
    // longer match the view.
    if (allowed.x < wanted.x || allowed.y < wanted.y) {
        std::printf("Max FBO size is %i x %i and we're trying to draw to a bigger one (%i x %i)\n", allowed.x,
                    allowed.y, wanted.x, wanted.y);
        return false;
    }
    if (!render.fullRender && mDocument.mDocData.vectorMode) {
        render.pixelSnapScale = 0.0f;
        render.postZoom = 1.0f;
    }
    render.postZoom = std::max(render.postZoom, 1.0f);
    // Keeps the size the viewport expects. With a post zoom above 1 the scene may be rendered at a
    // reduced size, and finishForViewport() needs both descriptions to enlarge it.
    const RenderData view = render;
    if (render.postZoom > 1.0f && render.pixelSnapScale >= 1.0f)
        render = FrameDriver::atPostZoom(render);
    render.width = std::max(render.width, 1);
    render.height = std::max(render.height, 1);

    GLResources& gl = getGLResources();
    const QMath::IVec2 padded(render.width + 2 * render.paddingX, render.height + 2 * render.paddingX);
    TykFBO& aa = gl.made(GLResources::kAA, padded, mGLContext);
    TykFBO& final = gl.made(RenderStep::kPoolSize - 1, QMath::IVec2(render.width, render.height), mGLContext);
    if (!aa.setSize(padded.x, padded.y) || !final.setSize(render.width, render.height)) {
        Loggin::instance()(LOG_WARN, "Couldn't size the framebuffers for a %i x %i render\n", padded.x, padded.y);
        return false;
    }

    const bool firstDone = mFrameDriver.firstDrawDone;
    firstDrawStage(firstDone, 1);
    {
        ScopedBlock panel("Draw single panel");
        glProfCheckpoint("Enable Draw FBO");
        glProfCheckpoint("Clear Buffer");
        glProfCheckpoint("Prepare drawScene");
        const uint64_t start = quickprof::clockMicroseconds();
        // Has to come before drawScene(), as it applies to the next scene only.
        if (limit)
            mRenderPipeline->viewNextScene(*limit);
        drawScene(render);
        // Analysis renders are left out because the scene time recorded here feeds the turbo
        // decision, which should follow what the canvas costs.
        if (!render.analysisRender)
            mFrameDriver.addSceneTimes(float(seconds(quickprof::clockMicroseconds() - start)), mRenderPipeline->compositing().postEffectSeconds);
    }
    reportLostBlending();
    firstDrawStage(firstDone, 2);

    // The passes after the scene work at one sample a pixel, so the view is set up again for that
    // size.
    render.supersampling = 1;
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->setupView(render);
    if (!render.plainRender) {
        drawGlow(render);
    } else if (TykFBO* glow = gl.targets[GLResources::kGlow].get()) {
        // A plain render draws no glow, so the target is cleared; otherwise it would still hold
        // the light of an earlier render.
        glow->enable();
        glow->capture();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glow->disable();
    }
    reportLostBlending();
    firstDrawStage(firstDone, 3);

    // The final passes read only the pixel they write and its neighbours.
    const bool limited = limit && mRenderPipeline->limitedScene();
    if (limited)
        RedrawRegion::scissor(RedrawRegion::inFrame(limit->glow, render, false, 2));
    finishRender(render);
    RedrawRegion::noScissor();
    if (mFrameDriver.saveFrame)
        dumpBuffer(final, "final.png");
    if (!render.fullRender) {
        // The same box is converted again with view, because the enlarged picture has other pixel
        // coordinates than the one finishRender() worked on.
        if (limited)
            RedrawRegion::scissor(RedrawRegion::inFrame(limit->glow, view, false, 2));
        finishForViewport(view, render);
        RedrawRegion::noScissor();
        if (mFrameDriver.saveFrame)
            dumpBuffer(*gl.targets[size_t(RenderStep::kPoolSize - 1)], "final-enlarged.png");
    }
    reportLostBlending();
    firstDrawStage(firstDone, 4);

    mFrameDriver.firstDrawDone = true;
    // Reached only on success, so a dump that was asked for outlives a draw that failed.
    mFrameDriver.saveFrame = false;
    if (gWriteShaderLogs)
        saveShaderLogs();
    return true;
}

bool FavelApp::turboActive()
{
    FrameDriver::TurboInputs in;
    in.forced = mFrameDriver.forceTurbo;
    in.allowed = Prefs::instance().AllowTurboMode;
    // Turbo has something to save only in vector mode or with antialiasing on.
    in.reducible = mDocument.mDocData.vectorMode || !mDocument.mDocData.antiAliasOff;
    // With 24 frames, 0 and 23.5 count as playing, -1 and 24 do not.
    in.playing = mPlaybackFrame >= 0.0f && mPlaybackFrame < float(mDocument.mFrameCount);
    in.sticky = mTick.turboPending;
    in.frameSeconds = mFrameDriver.sceneSeconds + glowTimes().glowSeconds;
    in.interaction = mTick.turboTime;
    const FrameDriver::Turbo verdict = FrameDriver::turbo(in);
    // Not made pending at once: this can be called in the middle of a frame, and that frame should
    // finish at the quality it began with.
    if (verdict == FrameDriver::Turbo::StickFromNextFrame)
        gStickTurbo = true;
    return verdict == FrameDriver::Turbo::On;
}

void FavelApp::recalcOutlines()
{
    ScopedBlock block("recalcOutlines");
    if (!mOutlinesNeedRecalc)
        return;
    // Cleared first, so the cels are gone through once for each time the flag is raised.
    mOutlinesNeedRecalc = false;
    for (Cel* cel : mDocument.mCels) {
        Cel* content = cel ? cel->resolve() : nullptr;
        if (!content || content->outlines.cells.empty())
            continue;
        content->calculateOutlineMiters();
        content->mPreviewNote = "Miters recalculated";
    }
    // Floating cells belong to the move buffer and not to a cel, so the loop above does not reach
    // their outlines.
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->recalculateMiters(getMoveBuffer()->outlines);
}

// Only prepares the dump; the next draw() renders and writes it, which is also when the opened
// folder fills.
void FavelApp::exportRenderSteps()
{
    const std::string folder = RenderDump::folder();
    // Old files go first, or steps left from a longer export would mix with the new ones.
    for (const char* sub : {"steps/", "intermediate/"}) {
        for (const std::string& file : Util::listDir(folder + sub, false))
            QFile::remove(QString::fromStdString(folder + sub + file));
    }
    // The empty name comes first and makes the dump folder itself, the parent of the other two.
    for (const char* sub : {"", "steps", "intermediate"})
        Util::createDirectory(folder + sub);
    mFrameDriver.saveFrame = true;
    // Both turbo states are reset so that the exported steps are not rendered at turbo's reduced
    // quality because of a recent interaction.
    mTick.turboPending = false;
    mTick.turboTime = 0.0f;
    mRedrawReason = "Exporting render steps";
    mNeedsRedraw = true;
    Util::openURL("file:/" + folder);
}
