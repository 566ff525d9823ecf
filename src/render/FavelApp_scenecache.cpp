#include "document/Favels.h"

#include "render/RenderPipeline.h"

// Made on first use: the cache flags are initialised before the constructor's
// body.
bool& FavelApp::cacheFlag(bool upper)
{
    if (!mRenderPipeline)
        mRenderPipeline = std::make_unique<RenderPipeline>(*this);
    return upper ? mRenderPipeline->upperCache().valid : mRenderPipeline->lowerCache().valid;
}

void FavelApp::drawScene(RenderData render)
{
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
