// The frame driver: one frame of the main canvas, the full redraw of the document
// picture when a change asked for it, a copy's picture when one was asked for, the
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
#include "render/LayerTraversal.h"
#include "render/RenderDump.h"
#include "render/RenderFlags.h"
#include "render/RenderPipeline.h"
#include "render/TykFBO.h"

#include <QFile>

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLocatorLength = 32;
constexpr int kBackgroundPass = 0x4;

double seconds(uint64_t microseconds) { return double(microseconds) * 1e-6; }

// Saves attachment 0 of a buffer below the dump folder.
void dumpBuffer(TykFBO& fbo, const char* name)
{
    Util::saveImage(fbo.toData(0), RenderDump::folder() + "intermediate/" + name, 1.0f, true);
}

// The first draws of the process log their stages, so that a driver that hangs
// on one shows where.
void firstDrawStage(bool firstDrawDone, int stage)
{
    if (!firstDrawDone)
        Loggin::instance()(LOG_INFO, "First Draw:  line %i\n", stage);
}

void reportLostBlending()
{
    if (!glIsEnabled(GL_BLEND))
        Util::debuggerBreak("GL_BLEND got switched off!");
}

} // namespace

void FavelApp::draw()
{
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    const uint64_t frameStart = profiler.getTimeMicroseconds();
    DrawReport report;
    report.note = mRedrawReason;
    report.stroke = openStroke() != nullptr;
    report.start = float(seconds(frameStart));
    mRenderPipeline->gDrawScenes = 0;
    gCelsDrawn = 0;
    profiler.closeBlock("betweenDraws");
    ScopedBlock block("FavelApp::draw");
    if (!Util::animationIsPlaying())
        updateCombinedCel(mDocument.mCurrentFrame, false);
    if (mOutlinesNeedRecalc)
        recalcOutlines();
    if (mBlocked)
        return;
    glProfBeginFrame();
    glProfCheckpoint("Frame Starty Stuff");
    CHECK_GL_ERRORS("FavelApp::draw start");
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
    if (mCopyRequested || mCutRequested)
        copySelectionImageToClipboard();

    const bool dump = mFrameDriver.saveFrame;
    if (dump || mNeedsRedraw || mTick.alwaysRedraw) {
        if (mPreviewRefreshPending)
            updatePreview();
        ScopedBlock full("Full Redraw");
        GLResources& gl = getGLResources();
        if (drawToFBO(render)) {
            TykFBO& final = *gl.targets[size_t(RenderStep::kPoolSize - 1)];
            TykFBO& combined = gl.made(GLResources::kCombined, QMath::IVec2(final.mWidth, final.mHeight), mGLContext);
            combined.setSize(final.mWidth, final.mHeight);
            copyFBO(&final, &combined, 0, 0);
        } else {
            // The last picture stays on screen.
            ++mFrameDriver.skippedFrames;
            showWarning("The canvas is too large to draw:\nmake the window smaller.");
        }
        mNeedsRedraw = false;
        report.fullRedraw = true;
    }
    CHECK_GL_ERRORS("FavelApp::draw after the redraw");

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
    if (mDocument.mDocData.premultiplied)
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (TykFBO* combined = getGLResources().targets[GLResources::kCombined].get())
        drawFBOToViewport(combined, render.width, render.height, 1, 0, 0, 0, 0, QMath::Vec4(1, 1, 1, 1),
                          QMath::IVec2(0, 0));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    CHECK_GL_ERRORS("FavelApp::draw after presenting");
    render.oversampling = 1;
    render.supersampling = 1;
    render.paddingX = render.paddingY = 0;
    glProfCheckpoint("Draw Overlay and Grid");
    if (drawer) {
        const QMath::Matrix view = getViewportTransform(false);
        glPushMatrix();
        drawer->setupView(render);
        glMultMatrixf(view.m);
        drawGrid(render);
        drawCanvasMask(render);
        glPopMatrix();
        render.layer = nullptr;
        drawer->setupView(render);
        glMultMatrixf(view.m);
        drawFocusFrame();
        drawOverlay(render);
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

    report.turbo = turboActive();
    report.glowSampling = glowTimes().level;
    report.duration = float(seconds(profiler.getTimeMicroseconds() - frameStart));
    report.scenes = mRenderPipeline->gDrawScenes;
    report.cels = gCelsDrawn;
    if (report.fullRedraw && mFrameDriver.showDrawReports) {
        report.path = LayerTraversal(mDocument, render).createRenderPath(-1, false);
        mFrameDriver.addReport(std::move(report));
    }

    if (dump) {
        const int width = getWindowWidth(), height = getWindowHeight();
        std::vector<unsigned char> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        Util::saveImage(pixels.data(), width, height, RenderDump::folder() + "intermediate/final-with-UI.png", 1.0f,
                        true, true);
    }
}

bool FavelApp::drawToFBO(RenderData render)
{
    glProfCheckpoint("Start drawToFBO");
    ScopedBlock block("drawToFBO");
    glEnable(GL_BLEND);
    const QMath::IVec2 wanted(render.width + 2 * render.paddingX, render.height + 2 * render.paddingX);
    const QMath::IVec2 allowed = Util::modifyBufferSizeToWork(wanted);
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
        drawScene(render);
        if (!render.analysisRender)
            mFrameDriver.addSceneTimes(float(seconds(quickprof::clockMicroseconds() - start)), mRenderPipeline->compositing().postEffectSeconds);
    }
    reportLostBlending();
    firstDrawStage(firstDone, 2);

    render.supersampling = 1;
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->setupView(render);
    if (!render.plainRender) {
        drawGlow(render);
    } else if (TykFBO* glow = gl.targets[GLResources::kGlow].get()) {
        glow->enable();
        glow->capture();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glow->disable();
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    reportLostBlending();
    firstDrawStage(firstDone, 3);

    finishRender(render);
    if (mFrameDriver.saveFrame)
        dumpBuffer(final, "final.png");
    if (!render.fullRender) {
        finishForViewport(view, render);
        if (mFrameDriver.saveFrame)
            dumpBuffer(*gl.targets[size_t(RenderStep::kPoolSize - 1)], "final-enlarged.png");
    }
    reportLostBlending();
    firstDrawStage(firstDone, 4);

    mFrameDriver.firstDrawDone = true;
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
    in.reducible = mDocument.mDocData.vectorMode || !mDocument.mDocData.antiAliasOff;
    in.playing = mPlaybackFrame >= 0.0f && mPlaybackFrame < float(mDocument.mFrameCount);
    in.sticky = mTick.turboPending;
    in.frameSeconds = mFrameDriver.sceneSeconds + glowTimes().glowSeconds;
    in.interaction = mTick.turboTime;
    const FrameDriver::Turbo verdict = FrameDriver::turbo(in);
    if (verdict == FrameDriver::Turbo::StickFromNextFrame)
        gStickTurbo = true;
    return verdict == FrameDriver::Turbo::On;
}

void FavelApp::recalcOutlines()
{
    ScopedBlock block("recalcOutlines");
    if (!mOutlinesNeedRecalc)
        return;
    mOutlinesNeedRecalc = false;
    for (Cel* cel : mDocument.mCels) {
        Cel* content = cel ? cel->resolve() : nullptr;
        if (!content || content->outlines.cells.empty())
            continue;
        content->calculateOutlineMiters();
        content->mPreviewNote = "Miters recalculated";
    }
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->recalculateMiters(getMoveBuffer()->outlines);
}

void FavelApp::exportRenderSteps()
{
    const std::string folder = RenderDump::folder();
    for (const char* sub : {"steps/", "intermediate/"}) {
        for (const std::string& file : Util::listDir(folder + sub, false))
            QFile::remove(QString::fromStdString(folder + sub + file));
    }
    for (const char* sub : {"", "steps", "intermediate"})
        Util::createDirectory(folder + sub);
    mFrameDriver.saveFrame = true;
    mTick.turboPending = false;
    mTick.turboTime = 0.0f;
    mRedrawReason = "Exporting render steps";
    mNeedsRedraw = true;
    Util::openURL("file:/" + folder);
}
