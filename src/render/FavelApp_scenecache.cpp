// The scene and its passes under the application's names: each forwards to the
// render pipeline or to one of the passes it holds.
#include "document/Favels.h"

#include "render/AppRenderHost.h"
#include "render/RenderPipeline.h"

// Made on first use: the cache flags are initialised before the constructor's
// body. The shaders it is handed are made later in the construction; nothing
// reads them before the first scene.
RenderPipeline& FavelApp::madePipeline()
{
    // Only the first call builds the pipeline; later ones hand back the same object. The functions
    // below that use mRenderPipeline directly don't build it, so a call through here must have
    // come before them.
    if (!mRenderPipeline)
        mRenderPipeline = std::make_unique<RenderPipeline>(getGLResources(), mShaders, mDocument,
                                                           std::make_unique<AppRenderHost>(*this));
    return *mRenderPipeline;
}

// Hands out a reference to the valid flag inside the pipeline's own cache, so writing to the
// result changes what the pipeline reads. It goes through madePipeline because it can be called
// while the application's members are still being initialised.
bool& FavelApp::cacheFlag(bool upper)
{
    return upper ? madePipeline().upperCache().valid : madePipeline().lowerCache().valid;
}

// Like cacheFlag, this is a live reference: a caller that sets it to zero resets the count the cel
// pass itself holds.
int& FavelApp::celsDrawnCounter() { return madePipeline().cels().celsDrawn; }

void FavelApp::drawScene(RenderData render)
{
    // The last canvas image is marked out of date before the scene is drawn, so it can't pass for
    // the picture of this render. The other forwards here leave that flag alone, including
    // doRenderStep, which runs a single step.
    mLastCanvasImage.valid = false;
    mRenderPipeline->drawScene(std::move(render));
}

bool FavelApp::doRenderStep(RenderData render, const RenderStep& step)
{
    return mRenderPipeline->doRenderStep(std::move(render), step);
}

TykFBO* FavelApp::getFBO(int id) { return mRenderPipeline->getFBO(id); }

void FavelApp::copyFBO(TykFBO* source, TykFBO* target, int sourceAttachment, int targetAttachment)
{
    mRenderPipeline->copyFBO(source, target, sourceAttachment, targetAttachment);
}

void FavelApp::clearFBO(TykFBO* buffer, bool toBackground) { mRenderPipeline->clearFBO(buffer, toBackground); }

void FavelApp::clearCache() { mRenderPipeline->clearCache(); }

// Drawing of cels and buffers goes to the pipeline's cels() pass, while the layer, clip and post
// effect work further down goes to compositing(). The render data arrives by value and is moved
// on, so the caller's own copy stays as it was.
bool FavelApp::drawCel(RenderData render, TykFBO* target, bool onTop)
{
    return mRenderPipeline->cels().drawCel(std::move(render), target, onTop);
}

void FavelApp::superimposeViews(const RenderData& destination, const RenderData& source, float colourScale,
                                float alpha)
{
    mRenderPipeline->cels().superimposeViews(destination, source, colourScale, alpha);
}

void FavelApp::drawFBOToViewport(TykFBO* fbo, int width, int height, int tiles, int tileX, int tileY, int inset,
                                 int attachment, QMath::Vec4 colour, QMath::IVec2 origin)
{
    mRenderPipeline->cels().drawFBOToViewport(fbo, width, height, tiles, tileX, tileY, inset, attachment, colour,
                                              origin);
}

void FavelApp::updateFavelTexture(const RenderData& render) { mRenderPipeline->cels().updateFavelTexture(render); }

void FavelApp::compositeBuffers(RenderData render, TykFBO* layerBuffer, TykFBO* lowerBuffer, TykFBO* destination)
{
    mRenderPipeline->compositing().compositeBuffers(std::move(render), layerBuffer, lowerBuffer, destination);
}

void FavelApp::processLayer(RenderData render, Layer* layer, const ShaderProperties& properties, TykShader* shader,
                            TykFBO* destination, TykFBO* input, int lowerTexture, int pass, int attachment,
                            QMath::Vec4 region, float strength)
{
    mRenderPipeline->compositing().processLayer(std::move(render), layer, properties, shader, destination, input,
                                                lowerTexture, pass, attachment, region, strength);
}

void FavelApp::postProcessBuffer(RenderData render, TykFBO* target, TykFBO* swap)
{
    // The pipeline's dumping state is handed over as an argument here; the caller of
    // postProcessBuffer has no say in it.
    mRenderPipeline->compositing().postProcessBuffer(std::move(render), target, swap, mRenderPipeline->dumping());
}

void FavelApp::clipFBO(TykFBO* input, TykFBO* clip, TykFBO* lower, TykFBO* destination, int attachment, int clipMode,
                       float maskOpacity)
{
    mRenderPipeline->compositing().clipFBO(input, clip, lower, destination, attachment, clipMode, maskOpacity);
}
