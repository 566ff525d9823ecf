// STAND-IN: for the frame, cel and pixel-layer edits (with their undo states, script
// events, previews and the rebuild of the frame tables); these only grow the
// tables, as repairing an instance link needs.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <algorithm>

namespace {
constexpr int kNewImageSide = 2;
} // namespace

void FavelApp::addFrame(int count)
{
    mFrameCount = std::min(kMaxFrames, mFrameCount + std::max(0, count));
}

Cel* FavelApp::addCel(int layer, int frame, Cel::CelType type)
{
    bool isKey = false;
    Layer* owner = layer >= 0 && layer < getLayerCount() ? mLayers[size_t(layer)] : nullptr;
    if (!owner || frame < 0 || frame >= mFrameCount || getCelCount() >= kMaxCels ||
        (getCel(layer, frame, isKey) && isKey)) {
        Loggin::instance()(LOG_WARN, "Can't add a cel at layer %i, frame %i\n", layer, frame);
        return nullptr;
    }
    Cel* cel = new Cel(type);
    if (type == Cel::FavelCel)
        cel->allocate(owner->mType == Layer::LayerMask);
    else if (type == Cel::ImageCel)
        cel->setImage(ImageData::blank(kNewImageSide, kNewImageSide));
    adoptCel(cel);
    cel->mProperties.name = "Cel " + std::to_string(getCelCount());
    cel->mProperties.layer = int16_t(layer);
    cel->mProperties.firstFrame = int16_t(frame);
    owner->mCels.push_back(cel);
    owner->mFrames.resize(size_t(mFrameCount));
    for (int f = frame; f < mFrameCount; ++f) {
        Cel* shown = getCel(layer, f, isKey);
        if (f > frame && shown && isKey)
            break;
        mFrames[size_t(f)].celInLayer[layer] = cel->mIndex;
        owner->mFrames[size_t(f)] = Layer::PerFrameData{cel, f == frame};
    }
    return cel;
}

Layer* FavelApp::addLayerWithCel(Layer* layer, Cel::CelType type)
{
    if (adoptLayer(layer) >= 0 && addCel(layer->mNumber, 0, type))
        return layer;
    if (layer->mNumber >= 0)
        mLayers.pop_back();
    delete layer;
    return nullptr;
}

Layer* FavelApp::addPixelLayer(bool filter)
{
    Layer* layer = new Layer(Layer::LayerPlain);
    layer->mStatic.pixelLayer = 1;
    return addLayerWithCel(layer, Cel::ImageCel);
}
