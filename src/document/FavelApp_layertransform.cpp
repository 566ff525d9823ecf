#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <exception>

// The tools map the mouse through the current layer's transform; it is cached here.
void FavelApp::updateLayerTransform()
{
    if (!getCurrentDrawer())
        return;
    try {
        const Layer* layer = mDocument.mCurrentLayer >= 0 && mDocument.mCurrentLayer < getLayerCount() ? mDocument.mLayers[size_t(mDocument.mCurrentLayer)] : nullptr;
        mCurrentLayerTransform = layer ? layer->getTransformf(float(mDocument.mCurrentFrame), true) : QMath::Matrix();
        mCurrentLayerTransformInverse = mCurrentLayerTransform.inverse();
    } catch (const std::exception&) {
        Util::debuggerBreak("This layer is exceptional!");
    }
}
