#pragma once
// The scene executor: turns one set of render parameters into a finished
// picture in the context's AA framebuffer, or for the view's scenes in a buffer
// of their own (the last canvas framebuffer) that keeps it between frames. It plans the render path, rewrites
// it around the lower and upper caches (vertical caching), sizes the worker
// framebuffers to what the path names, runs each step and copies the result
// into the AA framebuffer. It owns the caches' state; the framebuffers are the
// GL core's, made when first used at the size of the render. It holds the passes
// the steps run (cel drawing, compositing, glow) and hands them the document, the
// GL objects, the shaders and the program's side (RenderHost) it is built from.
#include "document/RenderData.h"
#include "foundation/QMath.h"
#include "render/BlankBuffers.h"
#include "render/CelDrawing.h"
#include "render/Compositing.h"
#include "render/GlowPass.h"
#include "render/RenderDump.h"
#include "render/RenderHost.h"
#include "render/RedrawRegion.h"
#include "render/RenderStep.h"
#include "render/VerticalCache.h"

#include <memory>
#include <optional>
#include <vector>

class Document;
class ShaderCatalogue;
class TykFBO;
struct GLResources;

class RenderPipeline {
public:
    // The size an unused worker shrinks to.
    static constexpr int kIdleSide = 8;

    RenderPipeline(GLResources& gl, ShaderCatalogue& shaders, const Document& document,
                   std::unique_ptr<RenderHost> host);

    CelDrawing& cels() { return mCels; }
    Compositing& compositing() { return mCompositing; }
    GlowPass& glow() { return mGlow; }
    // The glow image of the last scene (or of a render) into the Glow framebuffer.
    void drawGlow(RenderData render);
    // The glow sampling follows the smoothed times; a sparser one empties the caches.
    void updateGlowSampling();

    void drawScene(RenderData render);
    // The next scene is the view's: its picture goes into the view's own buffer,
    // which nothing else draws into. With a scene box in limit, it is drawn only
    // inside that box onto the picture kept from the last view scene, where its
    // path allows (limitAllowed) and that picture is whole; the glow of the same
    // render then keeps to the limit's glow box. For one scene.
    void viewNextScene(const RedrawLimit& limit)
    {
        mNextIsView = true;
        mLimit = limit;
    }
    // Whether the last scene was drawn only inside its box.
    bool limitedScene() const { return mLimited; }
    // The buffer that holds the last scene's picture: the view's own for the
    // view's scenes, else the AA framebuffer; null while that is not made.
    TykFBO* picture() const;
    // Runs one step; false when it was broken and skipped, or lacked a buffer.
    bool doRenderStep(RenderData render, const RenderStep& step);
    // The framebuffer of a step's buffer id, made at the render's size when first
    // asked for; null, with a report, for an id that names none.
    TykFBO* getFBO(int id);
    // Draws attachment sourceAttachment of source into attachment
    // targetAttachment of target, centred: a smaller source gets a transparent
    // border, a larger one is cropped around its centre.
    void copyFBO(TykFBO* source, TykFBO* target, int sourceAttachment, int targetAttachment);
    void clearFBO(TykFBO* buffer, bool toBackground);
    void clearCache();

    SceneCache& lowerCache() { return mLowerCache; }
    SceneCache& upperCache() { return mUpperCache; }
    // The last scene's rewritten path, and the layers it had to leave out because
    // the pool ran out of buffers.
    const CachedScene& lastScene() const { return mLastScene; }
    const std::vector<int>& lastStarvedLayers() const { return mStarved; }
    // The render of the main view's picture that the last canvas framebuffer
    // holds; none before the first.
    const std::optional<RenderData>& lastView() const { return mLastView; }
    // Scenes drawn since the count was last reset (the frame driver reports it).
    int gDrawScenes = 0;
    // Off while "Disable Caching (Temporary)" is checked.
    bool cachingEnabled = true;
    // Passes whose inputs are known blank are replaced by clears (tests switch it
    // off to compare pictures).
    bool skipBlankPasses = true;
    // Whether the glow scattered from the last scene's picture is black: its glow
    // attachment holds only clears and the glow amount is finite, or the amount is
    // zero (the scatter multiplies each tap's light by it).
    bool glowIsBlack(float amount) const;
    // The scene being drawn writes the render-step dump (previews never do, so
    // that the files all tell of the view's scene).
    bool dumping() const { return mDump.has_value(); }

private:
    bool cachingUsed(const RenderData& render) const;
    // A scene may be drawn inside a box when every pass it runs reads its buffers
    // only near the pixel it writes and every picture it reads is whole: the caches
    // it uses serve and it captures none (a capture inside a scissor would keep a
    // picture with a hole), the only cel whose picture reaches the result is the
    // current one (whose edits the box holds), untransformed, without onion skins
    // or pixel scaling, and no layer of it has post effects (whose reach is not
    // bounded here: those scenes are drawn whole).
    bool limitAllowed(const CachedScene& scene, const RenderData& render) const;
    RenderPath planScene(RenderData& render, bool caching);
    void reportStarvedLayers(const RenderData& render);
    void sizeGlowBuffer(const RenderData& render, int gs);
    // The path rewritten around the caches; gs is the glow sampling factor, s the
    // supersampling factor.
    CachedScene cachedScene(const RenderPath& path, const RenderData& render, int gs, int s);
    void dumpCachedImages(const RenderPath& path, const CachedScene& scene);
    // The composite's buffers, as the glow pass finds them, named after the layer.
    void dumpComposite(const RenderData& render, TykFBO* buffer, const char* role);
    void sizeWorkers(int mask, QMath::IVec2 size);
    // Runs the scene's steps, marking a cache filled once its capture step has run;
    // returns the buffer that then holds the picture.
    int runSteps(const RenderData& render, const CachedScene& scene);
    bool runStep(const RenderData& render, const RenderStep& step);
    // The step's pass replaced by the clear that leaves the same pixels, when its
    // inputs are known to add nothing; false when the pass must run.
    bool skipBlankPass(const RenderData& render, const RenderStep& step, TykFBO* target, TykFBO* source,
                       TykFBO* aux);
    // What the step leaves in its target, when it ran its pass.
    BlankBuffers::Content contentAfter(const RenderStep& step) const;
    // The result into the picture's buffer (inside the picture's box when
    // limited); false when the scene has no result.
    bool copyToPicture(int resultFBO, int supersampling);
    void downsample(TykFBO& result, TykFBO& picture, QMath::IVec2 size);
    // After an off-screen render larger than the canvas, so that an export does not
    // keep its buffers.
    void shrinkLargeBuffers();
    TykFBO& framebuffer(int slot);

    GLResources& mGL;
    ShaderCatalogue& mShaders;
    const Document& mDocument;
    std::unique_ptr<RenderHost> mHost;
    CelDrawing mCels;
    Compositing mCompositing;
    GlowPass mGlow;
    SceneCache mLowerCache;
    SceneCache mUpperCache;
    // The glow sampling factor of the previous cached scene.
    int lastGS = 0;
    // Render size plus padding on each side, for buffers made during the scene.
    QMath::IVec2 mSceneSize{kIdleSide, kIdleSide};
    CachedScene mLastScene;
    std::vector<int> mStarved;
    bool mWarnedStarved = false;
    std::optional<RenderDump> mDump;
    std::optional<RenderData> mLastView;
    BlankBuffers mBlank;
    bool mGlowSourceBlank = false;
    bool mNextIsView = false;
    RedrawLimit mLimit;
    // The slot of the last scene's picture (the AA framebuffer's before the first).
    int mPictureSlot;
    // Whether the view's buffer holds the last view scene's whole picture.
    bool mViewWhole = false;
    // How the last view scene took the layers below and above the current one
    // (cacheUse).
    int mViewCacheUse = -1;
    bool mLimited = false;
    // The last scene's boxes in the pixels of its padded frame: where its passes
    // draw, the part of it copied into the picture, and where the glow draws.
    PixelBox mLimitBox, mPictureBox, mGlowBox;
};
