/*
 * Draws a scene by planning its steps, fitting them around the layer caches, running them on
 * pooled buffers and copying the result into a picture buffer. drawScene leads this and leaves
 * behind the picture slot, the scene size, the limit boxes and the blank flag, which drawGlow then
 * reads, so the glow must follow the scene it belongs to. A view scene can be limited to the box
 * of an edit when the kept picture is whole and was made the same way. Records of which buffers
 * are blank let passes be replaced by clears or skipped.
 */
#include "render/RenderPipeline.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "document/ViewState.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "render/FramebufferOps.h"
#include "render/GLDiagnostics.h"
#include "render/GLProfiler.h"
#include "render/GLResources.h"
#include "render/LayerTraversal.h"
#include "render/ShaderCatalogue.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "render/UtilFBO.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

int slotOf(int id)
{
    switch (id) {
    case RenderStep::kPfxCacheFBO:
        return GLResources::kPfxCache;
    case RenderStep::kLowerCacheFBO:
        return GLResources::kCache;
    case RenderStep::kUpperCacheFBO:
        return GLResources::kUpperCache;
    default:
        // The unsigned comparison rejects negative ids as well as those past the pool, since -1
        // turns into a huge number.
        return unsigned(id) < unsigned(RenderStep::kPoolSize) ? id : -1;
    }
}

const char* kindLabel(int type)
{
    switch (type) {
    case RenderStep::Composite:
        return "Composite";
    case RenderStep::Copy:
        return "Copy";
    case RenderStep::PostProcess:
        return "PostProcess";
    case RenderStep::ClearBackground:
    case RenderStep::ClearZero:
        return "Clear";
    case RenderStep::Clip:
        return "Clip";
    case RenderStep::Draw:
    case RenderStep::DrawComposite:
        return "Draw Layer";
    default:
        // Kinds without a label, such as Overlay and MatchSize, get an empty string and not null,
        // because doRenderStep appends the result to a std::string.
        return "";
    }
}

// Widened before multiplying, so that large sizes do not overflow int.
int64_t pixels(QMath::IVec2 size) { return int64_t(size.x) * int64_t(size.y); }

// The render at s times its size.
void supersample(RenderData& render, int s)
{
    if (s == 1)
        return;
    // At s 2, 800 by 600 at zoom 4 becomes 1600 by 1200 at zoom 8, which shows the same canvas
    // area. The pan is in canvas units and stays as it is.
    render.width *= s;
    render.height *= s;
    render.paddingX *= s;
    render.paddingY *= s;
    render.pixelSnapScale *= float(s);
    render.zoom *= float(s);
}

// How a scene takes the layers below and above the current one: from the caches
// (bit 0 the lower, bit 1 the upper), or -1 when it draws them to capture one.
// Zones composited from a cache round differently from zones drawn in place, so a
// limited scene goes only onto a picture that took them the same way.
int cacheUse(const CachedScene& scene)
{
    // After a capturing scene the view remembers -1, which matches no scene that limitAllowed
    // accepts, so the next view scene is drawn whole.
    if (scene.lowerCaptureStep != -1 || scene.upperCaptureStep != -1)
        return -1;
    return (scene.lowerUsed ? 1 : 0) | (scene.upperUsed ? 2 : 0);
}

} // namespace

// The three pass objects are handed *mHost, so mHost has to be initialised before them.
RenderPipeline::RenderPipeline(GLResources& gl, ShaderCatalogue& shaders, const Document& document,
                               std::unique_ptr<RenderHost> host)
    : mGL(gl), mShaders(shaders), mDocument(document), mHost(std::move(host)), mCels(gl, shaders, document, *mHost),
      mCompositing(gl, shaders, document, *mHost, mCels), mGlow(gl, shaders, document, *mHost, mCels, mCompositing),
      mPictureSlot(GLResources::kAA)
{
}

// The glow box is passed only after a limited scene; null stands for the whole picture. The render
// is taken by value because it is handed on by move.
void RenderPipeline::drawGlow(RenderData render)
{
    mGlow.drawGlow(std::move(render), mPictureSlot, glowIsBlack(mDocument.docData().glowAmount),
                   mLimited ? &mGlowBox : nullptr, mSceneSize);
}

// Null until the slot's buffer has first been made.
TykFBO* RenderPipeline::picture() const { return mGL.targets[size_t(mPictureSlot)].get(); }

void RenderPipeline::updateGlowSampling()
{
    if (mGlow.updateGlowSampling())
        clearCache();
}

TykFBO& RenderPipeline::framebuffer(int slot)
{
    // Asks for the buffer at mSceneSize, so drawScene sets that size before it fetches a buffer.
    return mGL.made(slot, mSceneSize, mHost->glContext());
}

TykFBO* RenderPipeline::getFBO(int id)
{
    const int slot = slotOf(id);
    if (slot >= 0)
        return &framebuffer(slot);
    Loggin& log = Loggin::instance();
    log(LOG_WARN, "Requesting invalid FBO(%i)\n", id);
    log(LOG_WARN, "Render path:  \n");
    // The path is planned again just for this log, without caching, so its steps can differ from
    // those of the scene that asked for the bad id.
    RenderData view = mHost->viewRender();
    for (const RenderStep& step : LayerTraversal(mDocument, view).createRenderPath(-1, false).steps)
        log(LOG_WARN, "%s\n", step.toString(mDocument).c_str());
    Util::debuggerBreak("Requesting more FBOs than we have (%i)", id);
    return nullptr;
}

void RenderPipeline::clearCache()
{
    // The buffers keep their pixels; only the flags that allow their use are dropped.
    mLowerCache.valid = false;
    mUpperCache.valid = false;
}

bool RenderPipeline::cachingUsed(const RenderData& render) const
{
    // A frame such as 12.5 turns caching off. The render's name is compared as text, so the label
    // given to a pan redraw is part of the behaviour, and changing it at the caller would bring
    // caching back during pans.
    return !render.analysisRender && !render.fullRender && cachingEnabled && !Util::animationIsPlaying() &&
           render.frame == std::floor(render.frame) && !Prefs::instance().DisableCaching &&
           render.name != "Pan changed";
}

RenderPath RenderPipeline::planScene(RenderData& render, bool caching)
{
    // The planner is used for one path and then dropped. A render of a single layer or cel is
    // planned without caching.
    LayerTraversal planner(mDocument, render);
    if (render.layer) {
        // The scene stops after the adjustment's own effect.
        if (render.layer->mType == Layer::LayerAdjustment && render.rowLocator.empty())
            render.rowLocator = Locator(Locator::Property, render.layer->mNumber, -1, -1).toString();
        return planner.createRenderPath(render.layer->mNumber, false);
    }
    // drawScene fills in the layer from the cel first, so this is reached when the cel's layer
    // number found no layer.
    if (render.cel)
        return planner.createRenderPath(render.cel->mProperties.layer, false);
    return planner.createRenderPath(-1, caching);
}

// A layer left out is never silent: the canvas warns once until every layer
// fits again, and an off-screen render leaves the list for its caller to
// report.
void RenderPipeline::reportStarvedLayers(const RenderData& render)
{
    const bool view = !render.fullRender && !render.analysisRender;
    if (view && mStarved.empty())
        mWarnedStarved = false;
    // An off-screen render is logged each time and leaves the flag alone, so it cannot use up the
    // view's one warning.
    if (mStarved.empty() || (view && mWarnedStarved))
        return;
    const Layer* first = mDocument.getLayer(mStarved.front());
    const std::string name = first ? first->mStatic.name : "?";
    Loggin::instance()(LOG_WARN, "Render path ran out of buffers:  %i layers left out, the first \"%s\"\n",
                       int(mStarved.size()), name.c_str());
    if (view) {
        mHost->showWarning("Too many nested layers to draw: \"" + name + "\" is left out");
        mWarnedStarved = true;
    }
}

// A limited scene leaves the idle workers as they are, and slot 7 at the final
// picture's size: made again at the next scene's size they would cost more than
// the scene.
void RenderPipeline::sizeWorkers(int mask, QMath::IVec2 size)
{
    GLResources& gl = mGL;
    for (int n = 0; n < RenderStep::kPoolSize; ++n) {
        // Bit n of the mask stands for slot n: mask 5 sizes slots 0 and 2, and slot 7 is added for
        // an unlimited scene. Idle slots that were never made stay unmade.
        if ((mask & (1 << n)) || (n == RenderStep::kPoolSize - 1 && !mLimited))
            framebuffer(n).setSize(size.x, size.y);
        else if (TykFBO* idle = gl.targets[size_t(n)].get(); idle && !mLimited)
            idle->setSize(kIdleSide, kIdleSide);
    }
}

void RenderPipeline::drawScene(RenderData render)
{
    ScopedBlock block("drawScene");
    // The settings for the next scene are taken and reset in one go, so they cannot leak into a
    // later scene even when this one returns early. An early return also leaves the view's picture
    // marked as not whole, which forces a full redraw next time.
    const bool view = std::exchange(mNextIsView, false);
    const RedrawLimit limit = std::exchange(mLimit, RedrawLimit());
    mPictureSlot = view ? GLResources::kLastCanvas : GLResources::kAA;
    // Until this scene's picture is in it, the view's buffer is whole only for a
    // scene drawn inside a box.
    const bool keptWhole = view && std::exchange(mViewWhole, false);
    mLimited = false;
    mGlowSourceBlank = false;
    // Done before planning, because a change of sampling clears the caches that cachedScene is
    // about to read.
    if (!render.fullRender && !render.analysisRender && !mDocument.docData().glowOff)
        updateGlowSampling();
    mCompositing.postEffectSeconds = 0.0f;
    // The picture buffer keeps its old pixels in this case.
    if (render.zoom < 0.001f) {
        Loggin::instance()(LOG_ECHO, "****Skip drawscene because zoom is too low (%.2f)\n", double(render.zoom));
        return;
    }
    if (render.name.empty())
        Util::debuggerBreak("No note attached to draw command?!");
    ++gDrawScenes;
    // A frame of -1 is normally replaced by the cel's first frame further down; when that is -1
    // too, frame 0 stands in.
    if (render.frame == -1.0f && render.cel && render.cel->mProperties.firstFrame == -1) {
        Util::debuggerBreak("Why are we even here, at frame -1??");
        render.frame = 0.0f;
    }
    const int gs = mGlow.getGlowSampling(render);
    // Sized from the render before its supersampling, once the scene knows whether
    // it is limited.
    const RenderData glowRender = render;
    // A supersampling of 0 or less counts as 1, which also keeps the later divisions by s valid.
    const int s = std::max(1, render.supersampling);
    supersample(render, s);
    if (render.cel) {
        render.layer = mDocument.getLayer(render.cel->mProperties.layer);
        if (render.frame == -1.0f)
            render.frame = float(render.cel->mProperties.firstFrame);
    }

    const bool caching = cachingUsed(render);
    const RenderPath path = planScene(render, caching);
    mStarved = path.starvedLayers;
    reportStarvedLayers(render);
    // An 800 by 600 render with padding 32 gives 864 by 664; at s 2 it gives 1728 by 1328.
    mSceneSize = QMath::IVec2(render.width + 2 * render.paddingX, render.height + 2 * render.paddingX);
    // Created before cachedScene, which passes the dump's text on to collect the caching verdicts.
    if (mHost->savingFrames() && !render.analysisRender)
        mDump.emplace(mDocument, mHost->layerTreeText(int(render.frame)), render, path);
    CachedScene scene = caching ? cachedScene(path, render, gs, s) : wholeScene(path);
    const TykFBO* kept = mGL.targets[GLResources::kLastCanvas].get();
    // A limited scene replaces part of the kept picture, so that picture must be whole, match this
    // scene in size and have used the caches in the same way. Supersampling and a running dump
    // both force a full scene.
    mLimited = !limit.scene.empty() && keptWhole && kept && kept->mWidth == mSceneSize.x &&
               kept->mHeight == mSceneSize.y && caching && s == 1 && !mDump && cacheUse(scene) == mViewCacheUse &&
               limitAllowed(scene, render);
    if (mLimited) {
        // The steps draw two pixels further out than the box that is copied, since s is 1 here.
        // Pixels at the rim may be built from stale neighbours, and they stay out of the kept
        // picture.
        mLimitBox = RedrawRegion::inFrame(limit.scene, render, true, 2 * s);
        mPictureBox = RedrawRegion::inFrame(limit.scene, render, true, 0);
        mGlowBox = RedrawRegion::inFrame(limit.glow, render, true, 2 * s);
    }
    sizeGlowBuffer(glowRender, gs);
    if (mDump) {
        dumpCachedImages(path, scene);
        mDump->addFinalPath(mDocument, scene);
    }
    // The mask comes from the rewritten steps and not from the planned path, as these are the ones
    // about to run.
    sizeWorkers(RenderPath{scene.steps, scene.resultFBO, {}}.getFBOMask(), mSceneSize);
    if (mLimited)
        mCels.limitTo(&mLimitBox);
    const int result = runSteps(render, scene);
    // Kept for glowIsBlack, which lets drawGlow know that the scene gave no light.
    mGlowSourceBlank = mBlank.known(result);
    const bool copied = copyToPicture(result, s);
    mCels.limitTo(nullptr);
    // The scissor test also confines clears and blits, so leaving it on would cut whatever is
    // drawn next.
    RedrawRegion::noScissor();
    if (view) {
        // When the copy did not happen the picture stays marked as incomplete, so the next view
        // scene cannot be limited. The cache use has to be read before the scene is moved away
        // below.
        mViewWhole = copied;
        mViewCacheUse = cacheUse(scene);
        mLastView = render;
    } else if ((render.fullRender || render.analysisRender) &&
               pixels(mSceneSize) > pixels(QMath::IVec2(mHost->view().windowWidth(), mHost->view().windowHeight()))) {
        // Reached after an off-screen render with more pixels than the window, so that its large
        // buffers do not stay allocated.
        shrinkLargeBuffers();
    }
    mLastScene = std::move(scene);
    if (mDump) {
        RenderDump::saveImage(&framebuffer(mPictureSlot), "intermediate/Favels_Post.png", "Favels_Post");
        mDump->write();
        mDump.reset();
    }
}

// The caches as the scene takes them, before it runs.
void RenderPipeline::dumpCachedImages(const RenderPath& path, const CachedScene& scene)
{
    // The lower boundary is an index into the planned path, so the label is looked up there and
    // not in the rewritten steps.
    if (scene.lowerUsed)
        RenderDump::saveImage(getFBO(RenderStep::kLowerCacheFBO), "steps/lowerCachedImage.png",
                              "Cache: " + path.steps[size_t(scene.lowerBoundary)].toString(mDocument));
    if (scene.upperUsed)
        RenderDump::saveImage(getFBO(RenderStep::kUpperCacheFBO), "steps/upperCachedImage.png", "TopCache: ");
}

// Sized to the render and padding over the sampling factor; the glow pass fills
// it, or clears it when the render draws no glow. With the glow off none is made:
// the final pass then reads no light from the empty texture unit.
void RenderPipeline::sizeGlowBuffer(const RenderData& render, int gs)
{
    GLResources& gl = mGL;
    if (mDocument.docData().glowOff && !gl.targets[GLResources::kGlow])
        return;
    // Uses the render from before supersampling, which matches the picture after it is scaled
    // down. Fractions are dropped: 870 pixels at a sampling of 4 give 217.
    const QMath::IVec2 size(int(float(render.width + 2 * render.paddingX) / float(gs)),
                            int(float(render.height + 2 * render.paddingX) / float(gs)));
    gl.made(GLResources::kGlow, size, mHost->glContext()).setSize(size.x, size.y);
}

CachedScene RenderPipeline::cachedScene(const RenderPath& path, const RenderData& render, int gs, int s)
{
    // Cached pictures belong to one glow sampling, so they are dropped before the new value is
    // stored and the caches are offered to the rewrite.
    if (lastGS != gs) {
        std::printf("Clearing cache cuz glow sampling changed\n");
        clearCache();
    }
    lastGS = gs;
    SceneCacheKey view;
    view.width = render.width;
    view.height = render.height;
    view.zoom = render.zoom;
    view.panX = render.panX;
    view.panY = render.panY;
    view.pixelScale = render.pixelSnapScale;
    view.postZoom = render.postZoom;
    // The width and height above are already multiplied, so 400 at twice the size and 800 at
    // normal size both read 800; this field tells them apart.
    view.supersampling = s;
    view.glowSampling = gs;
    return applyVerticalCaching(mDocument, path,
                                {render, view, mLowerCache, mUpperCache, mHost->layerAuditionMode(),
                                 mDump ? mDump->verdicts() : nullptr});
}

namespace {

// Which steps of the scene lead to its result: from the last step back, a step
// counts when it writes a buffer a later counted step reads (or the result); it
// then reads its sources, and a step that overwrites its target needs nothing of
// what the target held. The rewrite around the caches leaves steps whose pictures
// nothing reads.
std::vector<bool> stepsThatCount(const CachedScene& scene)
{
    // Say the result is buffer 2 and the last step overwrites 2 from buffers 1 and 0. The needed
    // list becomes 1 and 0, so an earlier step that writes 5 is passed over, while one that writes
    // 1 counts and adds its own sources.
    std::vector<bool> counts(scene.steps.size(), false);
    std::vector<int> needed{scene.resultFBO};
    auto isNeeded = [&](int id) { return std::find(needed.begin(), needed.end(), id) != needed.end(); };
    auto need = [&](int id) {
        if (id != RenderStep::kNoFBO && !isNeeded(id))
            needed.push_back(id);
    };
    const int last = std::min(scene.lastStep, int(scene.steps.size()) - 1);
    for (int i = last; i >= scene.firstStep; --i) {
        const RenderStep& step = scene.steps[size_t(i)];
        if (!isNeeded(step.dstFBO))
            continue;
        counts[size_t(i)] = true;
        // The target is removed before the sources are added, so a step that also reads its own
        // target puts it back. The list holds no duplicates, which is why one erase is enough.
        if (step.overwritesTarget())
            needed.erase(std::find(needed.begin(), needed.end(), step.dstFBO));
        need(step.srcFBO);
        need(step.auxFBO);
        need(step.lowerFBO);
    }
    return counts;
}

} // namespace

bool RenderPipeline::limitAllowed(const CachedScene& scene, const RenderData& render) const
{
    // A capture has to fill the whole cache, while a limited scene would draw just a part of it.
    if (scene.lowerCaptureStep != -1 || scene.upperCaptureStep != -1)
        return false;
    // Zoom 8 over a pixel scale of 4 gives 2 and refuses the limit; zoom 3 gives 0.75 and passes.
    // A scale of 0 means off and must not be divided by.
    if (render.pixelSnapScale != 0.0f && render.zoom / render.pixelSnapScale >= 1.0f)
        return false;
    // The small addition turns a frame stored as 11.9999 into 12 and not 11.
    const int frame = int(render.frame + 0.001f);
    const std::vector<bool> counts = stepsThatCount(scene);
    for (int i = scene.firstStep; i <= scene.lastStep && i < int(scene.steps.size()); ++i) {
        const RenderStep& step = scene.steps[size_t(i)];
        if (!counts[size_t(i)])
            continue;
        // An effect can carry a change beyond the box of the edited cells, so one counted effect
        // step refuses the limit. Steps whose pictures go unread were passed over above.
        if (step.type == RenderStep::PostProcess || step.type == RenderStep::Overlay)
            return false;
        const Layer* layer = step.layerNum >= -1 ? mDocument.getLayer(step.layerNum) : nullptr;
        if (layer && (layer->hasActivePostShaders() || layer->mType == Layer::LayerAdjustment))
            return false;
        const bool draws = step.type == RenderStep::Draw || step.type == RenderStep::DrawComposite;
        // A missing layer is acceptable for a clear or a copy but not for a draw. Drawn layers
        // must show the current cel, without onion skin or transform, for the box to cover the
        // change.
        if (draws && (!layer || !mDocument.celResolvesToCurrentCel(layer->getCelAtFrame(frame)) ||
                      layer->mStatic.onionSkin || layer->hasTransform()))
            return false;
    }
    return true;
}

int RenderPipeline::runSteps(const RenderData& render, const CachedScene& scene)
{
    // A capture starts from an empty cache: until its copy has run, nothing may
    // use it.
    if (scene.lowerCaptureStep != -1)
        mLowerCache.valid = false;
    // The upper cache is outside the worker pool, so sizeWorkers does not size it.
    if (scene.upperCaptureStep != -1) {
        mUpperCache.valid = false;
        framebuffer(GLResources::kUpperCache).setSize(mSceneSize.x, mSceneSize.y);
    }
    // Marks from the last scene no longer describe the pooled buffers, and skipBlankPass would act
    // on them.
    mBlank.forgetAll();
    const Locator stopAt = render.rowLocator.empty() ? Locator() : Locator(render.rowLocator);
    for (int i = scene.firstStep; i <= scene.lastStep && i < int(scene.steps.size()); ++i) {
        const RenderStep& step = scene.steps[size_t(i)];
        const bool ran = doRenderStep(render, step);
        if (mDump && RenderStep::validFBO(step.dstFBO)) {
            char name[32];
            std::snprintf(name, sizeof name, "steps/Step%02i.png", i);
            RenderDump::saveImage(getFBO(step.dstFBO), name, step.toString(mDocument));
        }
        // Validity is granted by the capture step itself, and only if it ran; a step that fails
        // its check leaves the cache invalid. The padding and key are stored with it to describe
        // what was captured.
        if (ran && i == scene.lowerCaptureStep)
            mLowerCache = SceneCache{true, render.paddingX, scene.lowerKey};
        if (ran && i == scene.upperCaptureStep)
            mUpperCache = SceneCache{true, render.paddingX, scene.upperKey};
        // A locator naming a layer's property ends the scene after that layer's effect step, and
        // the buffer named by that step becomes the result in place of the scene's own.
        if (stopAt.kind == Locator::Property && stopAt.layer == step.layerNum && step.type == RenderStep::PostProcess)
            return step.dstFBO;
    }
    return scene.resultFBO;
}

bool RenderPipeline::copyToPicture(int resultFBO, int s)
{
    // Returning false tells drawScene that the picture does not hold this scene.
    if (!RenderStep::validFBO(resultFBO))
        return false;
    TykFBO& result = *getFBO(resultFBO);
    TykFBO& picture = framebuffer(mPictureSlot);
    if (mDump)
        RenderDump::saveImage(&result, "intermediate/AACopy0.png", "AACopy0");
    // The result includes the padding, so a width of 1728 at s 2 gives a picture 864 wide, padding
    // included.
    const QMath::IVec2 size(result.mWidth / s, result.mHeight / s);
    picture.setSize(size.x, size.y);
    // Around the picture's box the passes read pixels they did not draw.
    if (mLimited)
        RedrawRegion::scissor(mPictureBox);
    if (s == 1) {
        // Attachment 0 holds the colours and attachment 1 the glow; the glow pass needs both from
        // the same scene.
        copyFBO(&result, &picture, 0, 0);
        copyFBO(&result, &picture, 1, 1);
    } else {
        downsample(result, picture, size);
    }
    if (mDump)
        RenderDump::saveImage(&picture, "intermediate/AACopy2.png", "AACopy2");
    return true;
}

// Drawing the larger picture at the smaller size filters it down.
void RenderPipeline::downsample(TykFBO& result, TykFBO& picture, QMath::IVec2 size)
{
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, result.getTexID(i));
        // Linear filtering is on just for this draw. At s 2 each target pixel's centre falls on
        // the corner shared by four source pixels, so it gets their average.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        Util::drawFramebufferInto(result, i, picture, i, size, QMath::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
        // The filter setting applies to whichever texture is bound, and the draw in between may
        // have bound another, so the source is bound again before it goes back to NEAREST.
        glBindTexture(GL_TEXTURE_2D, result.getTexID(i));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Slot 7 keeps its size for the final pass; the other workers and the effect
// cache go back to idle.
void RenderPipeline::shrinkLargeBuffers()
{
    GLResources& gl = mGL;
    for (int slot = 0; slot <= GLResources::kPfxCache; ++slot) {
        // Slots that were never made are null and are passed over.
        TykFBO* fbo = gl.targets[size_t(slot)].get();
        if (fbo && slot != RenderStep::kPoolSize - 1)
            fbo->setSize(kIdleSide, kIdleSide);
    }
}

// Takes the render by value, since the frame and layer are set for this step alone and must not
// carry over to the next. The return value says whether the step took effect, which runSteps needs
// before it declares a cache valid.
bool RenderPipeline::doRenderStep(RenderData render, const RenderStep& step)
{
    if (!step.verifyStep(mDocument))
        return false;
    CHECK_GL_ERRORS("doRenderStep");
    Util::checkFramebuffers();
    glProfCheckpoint("Renderstep Cleanup");
    glProfCheckpoint(std::string("RenderStep: ") + kindLabel(step.type));
    ScopedBlock block(std::string("RenderStep:  ") + kindLabel(step.type));
    if (render.frame == -1.0f) {
        Util::debuggerBreak("Renderdata has no frame");
        render.frame = float(mDocument.getCurrentFrame());
    }
    // Layer -1 is looked up like an ordinary layer, while lower numbers mean that the step belongs
    // to no layer.
    render.layer = step.layerNum == -1  ? mDocument.getLayer(-1)
                   : step.layerNum < 0 ? nullptr
                                       : mDocument.getLayer(step.layerNum);
    const bool ran = runStep(render, step);
    glProfCheckpoint("Post-Renderstep");
    return ran;
}

// The step's kind, on buffers the check has found valid.
bool RenderPipeline::runStep(const RenderData& render, const RenderStep& step)
{
    // Every scene buffer holds the padded frame at the scene's size.
    if (mLimited)
        RedrawRegion::scissor(mLimitBox);
    TykFBO* target = getFBO(step.dstFBO);
    TykFBO* source = step.srcFBO != RenderStep::kNoFBO ? getFBO(step.srcFBO) : nullptr;
    TykFBO* aux = step.auxFBO != RenderStep::kNoFBO ? getFBO(step.auxFBO) : nullptr;
    // A skipped pass still reports success, because the target already holds what the pass would
    // have drawn. The skip keeps the blank marks up to date itself, so the lines below are not
    // needed for it.
    if (skipBlankPass(render, step, target, source, aux))
        return true;
    // The effect cache is every pass's scratch buffer.
    mBlank.set(RenderStep::kPfxCacheFBO, BlankBuffers::Content::Unknown);
    // Set after the scratch buffer's mark, so that a step writing into the effect cache itself
    // keeps its own result as the mark.
    mBlank.set(step.dstFBO, contentAfter(step));
    const bool groupOrRoot =
        !render.layer || render.layer->mType == Layer::LayerGroup || render.layer->mType == Layer::LayerRoot;
    switch (step.type) {
    case RenderStep::Copy:
        copyFBO(source, target, 0, 0);
        if (step.copyGlow)
            copyFBO(source, target, 1, 1);
        return true;
    case RenderStep::ClearZero:
    case RenderStep::ClearBackground:
        // A clear also brings the buffer to the scene's size, so the steps that follow draw into
        // the right dimensions.
        target->setSize(mSceneSize.x, mSceneSize.y);
        clearFBO(target, step.type == RenderStep::ClearBackground);
        return true;
    case RenderStep::Draw:
    case RenderStep::DrawComposite:
        mCels.drawCel(render, target, step.type == RenderStep::DrawComposite);
        return true;
    case RenderStep::PostProcess:
        mCompositing.postProcessBuffer(render, source, &framebuffer(GLResources::kAA), dumping());
        return true;
    case RenderStep::Composite: {
        mCompositing.compositeBuffers(render, source, aux, target);
        const bool visible = !render.layer || render.layer->mStatic.visible;
        const bool dumpGlow = mDump && visible && !mDocument.docData().glowOff;
        if (dumpGlow) {
            dumpComposite(render, target, "Dest");
            dumpComposite(render, aux, "Existing");
        }
        // The glow from below is copied first and the layer's own glow is added onto it
        // afterwards; in the other order the copy would wipe out the layer's share. A hidden layer
        // leaves just the glow from below.
        copyFBO(aux, target, 1, 1);
        if (dumpGlow)
            dumpComposite(render, source, "incoming");
        // A group's buffer already carries collected glow in attachment 1, while an ordinary
        // layer's glow is taken from its colours in attachment 0.
        if (visible)
            mGlow.compositeGlow(render, source, target, groupOrRoot ? 1 : 0, 1);
        return true;
    }
    case RenderStep::Clip: {
        TykFBO* lower = step.lowerFBO != RenderStep::kNoFBO ? getFBO(step.lowerFBO) : nullptr;
        mCompositing.clipFBO(source, aux, lower, target, 0, step.clipMode, step.opacity);
        // Matches Composite, which reads attachment 1 for groups and the root. A step without a
        // layer counts as groupOrRoot too, so it is excluded by the first test.
        if (render.layer && groupOrRoot)
            mCompositing.clipFBO(source, aux, lower, target, 1, step.clipMode, step.opacity);
        return true;
    }
    case RenderStep::Overlay:
        target->enable();
        target->capture();
        // Plain alpha blending over what the target already holds; the step's colour is passed
        // along with the texture.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Util::drawTextureCentred(source->getTexID(0), QMath::IVec2(target->mWidth, target->mHeight),
                    QMath::IVec2(target->mTexWidth, target->mTexHeight),
                    QMath::Vec4(step.color[0], step.color[1], step.color[2], step.color[3]));
        target->disable();
        return true;
    case RenderStep::MatchSize:
        // This step carries over the size and no pixels, so without a source there is nothing to
        // match and it reports that it did not run.
        if (!source) {
            Util::debuggerBreak("Invalid FBO for size-matching");
            return false;
        }
        target->setSize(source->mWidth, source->mHeight);
        return true;
    default:
        return false;
    }
}

bool RenderPipeline::glowIsBlack(float amount) const
{
    // A blank source gives no light at a finite amount, but zero times infinity is NaN, so a
    // non-finite amount takes the full pass. An amount of 0 is black whatever the source holds.
    // Turning skipBlankPasses off disables both shortcuts.
    return skipBlankPasses && ((mGlowSourceBlank && std::isfinite(amount)) || amount == 0.0f);
}

BlankBuffers::Content RenderPipeline::contentAfter(const RenderStep& step) const
{
    switch (step.type) {
    case RenderStep::ClearZero:
        return BlankBuffers::Content::Blank;
    case RenderStep::ClearBackground:
        return BlankBuffers::background(mDocument.docData());
    // Drawn or copied content is not examined, so a copy of a blank buffer counts as unknown too;
    // that costs a pass but never gives a wrong picture.
    default:
        return BlankBuffers::Content::Unknown;
    }
}

// A layer that draws nothing leaves its own buffer cleared and the buffer it is
// drawn onto as it was. A blank layer composited by the Normal blend gives back
// what lay under it when that is blank or the opaque background (source-over
// with zero coverage over alpha 0 or 1 is exact), and adds no glow. The dump
// shows every pass as it runs, so nothing is skipped while it is written.
bool RenderPipeline::skipBlankPass(const RenderData& render, const RenderStep& step, TykFBO* target, TykFBO* source,
                                   TykFBO* aux)
{
    const bool skippable =
        step.type == RenderStep::Draw || step.type == RenderStep::DrawComposite || step.type == RenderStep::Composite;
    // A weight that is not finite could turn zero coverage into NaN, so such a layer goes through
    // the real pass.
    if (!skippable || !skipBlankPasses || mDump || !render.layer || !finiteWeights(*render.layer, render.frame))
        return false;
    using Content = BlankBuffers::Content;
    switch (step.type) {
    case RenderStep::Draw:
    case RenderStep::DrawComposite:
        // Picked-up cells can appear over a cel that is empty itself, so the test has to know
        // about them.
        if (!layerDrawsNothing(*render.layer, int(render.frame + 0.001f), mHost->cellsFloating()))
            return false;
        // Draw replaces its target, so the skip must still clear it. DrawComposite adds to its
        // target, which therefore keeps both pixels and mark, and a blank buffer stays known as
        // blank across several empty layers.
        if (step.type == RenderStep::Draw) {
            target->setSize(mSceneSize.x, mSceneSize.y);
            clearFBO(target, false);
            mBlank.set(step.dstFBO, Content::Blank);
        }
        return true;
    case RenderStep::Composite: {
        const Content lower = mBlank.of(step.auxFBO);
        // The target takes the source's size but the lower buffer's content, so the shortcut needs
        // both to be equally large.
        if (mBlank.of(step.srcFBO) != Content::Blank || lower == Content::Unknown ||
            source->mWidth != aux->mWidth || source->mHeight != aux->mHeight)
            return false;
        ShaderProperties properties;
        // The blend is resolved as it stands for this layer, and the shader must exist as well;
        // otherwise the ordinary composite decides what happens.
        if (compositeBlend(render.layer, properties) != "Normal" || !mShaders.getBlendShader("Normal"))
            return false;
        target->setSize(source->mWidth, source->mHeight);
        clearFBO(target, lower == Content::Background);
        // Passing the lower buffer's mark on lets the next blank layer above be skipped in the
        // same way.
        mBlank.set(step.dstFBO, lower);
        return true;
    }
    default:
        return false;
    }
}

void RenderPipeline::dumpComposite(const RenderData& render, TykFBO* buffer, const char* role)
{
    // A step without a layer gives names such as "glow-(No Layer)-Dest"; a layer's name goes in
    // sanitized, as it becomes part of a file name.
    const std::string name = "glow-" + (render.layer ? render.layer->sanitizedName() : "(No Layer)") + "-" + role;
    RenderDump::saveImage(buffer, "intermediate/" + name + ".png", name);
}

void RenderPipeline::copyFBO(TykFBO* source, TykFBO* target, int sourceAttachment, int targetAttachment)
{
    Util::copyFramebuffer(source, target, sourceAttachment, targetAttachment);
}

void RenderPipeline::clearFBO(TykFBO* buffer, bool toBackground)
{
    // The document's data goes along because a clear to the background depends on its settings.
    Util::clearFramebuffer(buffer, toBackground, mDocument.docData());
}
