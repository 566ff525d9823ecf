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
        const Layer* layer = mCurrentLayer >= 0 && mCurrentLayer < getLayerCount() ? mLayers[size_t(mCurrentLayer)] : nullptr;
        mCurrentLayerTransform = layer ? layer->getTransformf(float(mCurrentFrame), true) : QMath::Matrix();
        mCurrentLayerTransformInverse = mCurrentLayerTransform.inverse();
    } catch (const std::exception&) {
        Util::debuggerBreak("This layer is exceptional!");
    }
}
