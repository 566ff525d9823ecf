// Questions tools, panels and the file code ask about cels and layers.
#include "document/Document.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

// Here -1 stands for the current layer, not for the root. The cel comes from the current frame's
// row of the frame table, so the answer is null when the layer, its slot or the frame is out of
// range, which includes a current layer that is itself negative.
Cel* Document::getCurrentCelInLayer(int layer) const
{
    const int n = layer == -1 ? mCurrentLayer : layer;
    if (n < 0 || n >= getLayerCount() || n >= KeyFrame::kLayerSlots || mCurrentFrame < 0 || mCurrentFrame >= mFrameCount)
        return nullptr;
    return getCelAtIndex(mFrames[size_t(mCurrentFrame)].celInLayer[n]);
}

// Scans the whole cel table. Of cels that start on the same frame, the one earlier in the table
// wins, because only a strictly smaller first frame replaces it.
Cel* Document::getFirstCelInLayer(int layer) const
{
    Cel* first = nullptr;
    for (Cel* cel : mCels) {
        if (cel->mProperties.layer == layer && (!first || cel->mProperties.firstFrame < first->mProperties.firstFrame))
            first = cel;
    }
    return first;
}

// A cell does not know its cel, so each cel's grid is asked in turn whether it holds this very
// cell. The index is read first, so the pointer must still point at a live cell.
Cel* Document::getCelForFavel(Favel* favel) const
{
    const int64_t cells = int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT;
    if (!favel || favel->index < 0 || favel->index >= cells)
        return nullptr;
    for (Cel* cel : mCels) {
        if (const FavelCells grid = cel->favels(); grid && grid->holds(favel))
            return cel;
    }
    return nullptr;
}

// Instances name their target by UID, not by table index, so the index is turned into a cel first.
// Only direct instances are listed: an instance of an instance is not followed. An index without a
// cel gives an empty list.
std::vector<Cel*> Document::getInstancesOfCel(int index) const
{
    std::vector<Cel*> instances;
    const Cel* target = getCelAtIndex(index);
    if (!target)
        return instances;
    for (Cel* cel : mCels) {
        if (cel->mType == Cel::InstanceCel && cel->mProperties.instanceTarget == target->mUID)
            instances.push_back(cel);
    }
    return instances;
}

// With no layer to ask, this and currentLayerHidden both answer false, so a missing layer counts
// as neither locked nor hidden.
bool Document::currentLayerLocked() const
{
    const Layer* layer = currentLayerOrRoot();
    return layer && layer->mStatic.locked;
}

bool Document::currentLayerHidden() const
{
    const Layer* layer = currentLayerOrRoot();
    return layer && !layer->mStatic.visible;
}

// The spot is a parent layer in x, any negative value meaning the root, and a position among that
// parent's children in y. So (-1, 2) gives the root's third child. Each failure is reported and
// answered with -1.
int Document::layerSpotToLayerID(QMath::IVec2 spot) const
{
    if (spot.x >= getLayerCount()) {
        Util::debuggerBreak("Bad parent layer");
        return -1;
    }
    const Layer* parent = spot.x < 0 ? mRootLayer : mLayers[size_t(spot.x)];
    if (!parent || (parent->mType != Layer::LayerGroup && parent->mType != Layer::LayerRoot)) {
        Util::debuggerBreak("Infertile parent layer");
        return -1;
    }
    if (spot.y < 0 || spot.y >= int(parent->mChildren.size())) {
        Util::debuggerBreak("Bad position in parent");
        return -1;
    }
    return parent->mChildren[size_t(spot.y)];
}

// For an unknown layer the caller gets default properties, after layerForProperties has reported
// it.
Layer::DynamicProps Document::getLayerDynamicPropertiesAtFrame(int layer, int frame) const
{
    if (const Layer* found = layerForProperties(layer))
        return found->dynamicData(frame, false);
    return Layer::DynamicProps();
}

Layer::DynamicProps Document::getLayerDynamicPropertiesAtFramef(int layer, float frame) const
{
    if (const Layer* found = layerForProperties(layer))
        return found->dynamicDataf(frame);
    return Layer::DynamicProps();
}

Layer::DynamicProps Document::getCurrentLayerDynamicProperties() const
{
    return getLayerDynamicPropertiesAtFrame(mCurrentLayer, mCurrentFrame);
}

const Layer* Document::layerForProperties(int layer) const
{
    const Layer* found = getLayer(layer);
    if (!found)
        Util::debuggerBreak("There's no layer.  THERE'S NO LAYER!  Needed is %i, count is %i)", layer, getLayerCount());
    return found;
}
