// Baking a layer's keyed transform: a layer with cels moves its cells and outlines
// through it, a group or the root hands it down to its children so that the picture
// stays the same; the transform is then reset. One undo group.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "layers/ShaderProperties.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kMatrixTolerance = 0.01f;

bool sameMatrix(const QMath::Matrix& a, const QMath::Matrix& b)
{
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(a[i] - b[i]) <= kMatrixTolerance))
            return false;
    }
    return true;
}

// The image re-sampled in place: each pixel takes what the transform showed over
// it, sampled as the layer draws its images; what moves off the image is cut.
void bakeIntoImage(FavelApp& app, Layer& layer, Cel& cel)
{
    const ImageData& before = *cel.image();
    ImageData after = ImageData::blank(before.width, before.height);
    if (!after.hasPixels())
        return;
    after.offsetX = before.offsetX;
    after.offsetY = before.offsetY;
    const QMath::Matrix pixelToCanvas = cel.getImageTransform(1);
    const QMath::Matrix moved =
        pixelToCanvas.inverse() * layer.getTransformi(cel.mProperties.firstFrame, false) * pixelToCanvas;
    const QMath::Matrix source = moved.inverse();
    const auto method = layer.mStatic.imageFilter ? ImageData::SAMPLE_BILINEAR : ImageData::SAMPLE_NEAREST;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const QMath::Vec3 from = source.xformPt(QMath::Vec3(float(x), float(y), 0.0f));
            const uint32_t rgba = before.samplePixel(from.x, from.y, method);
            std::memcpy(after.pixels + (int64_t(y) * after.width + x) * 4, &rgba, 4);
        }
    app.setCel(layer.mNumber, cel.mProperties.firstFrame);
    CelRecordScope scope(app, cel, "Bake Layer Transform");
    cel.setImage(after);
}

// The cells and outlines of each cell cel move through the layer's transform at the
// cel's key frame, snapped to the current grid so that cells land on cells; images
// are re-sampled.
void bakeIntoCels(FavelApp& app, Layer& layer)
{
    FavelDrawer* drawer = app.getCurrentDrawer();
    const std::vector<Cel*> cels = layer.mCels;
    for (Cel* cel : cels) {
        if (cel && cel->mType == Cel::ImageCel && cel->image() && cel->image()->hasPixels())
            bakeIntoImage(app, layer, *cel);
        if (!cel || cel->mType != Cel::FavelCel || !cel->favels() || !drawer)
            continue;
        app.setCel(layer.mNumber, cel->mProperties.firstFrame);
        // Left open until the next cel's record, or the bake's next record.
        UndoRecordScope(app, UndoField::Stroke, "Visual convert layer").release();
        Layer::DynamicProps props = layer.dynamicData(cel->mProperties.firstFrame, true);
        QMath::Vec3 position(props.x, props.y, 0.0f), scale(props.scaleX, props.scaleY, 1.0f);
        drawer->snapLayerTransformToGrid(position, props.angle, scale);
        props.x = position.x;
        props.y = position.y;
        props.scaleX = scale.x;
        props.scaleY = scale.y;
        const QMath::Vec3 pivot = drawer->snapToRotationAxis(layer.mStatic.pivot);
        FavelDrawer::visualConvert(cel, props.getTransform(pivot), drawer, drawer);
        cel->dirtyCache();
    }
}

// Each child takes the group's transform into its own at every frame the group or
// the child keys it; a child without a transform of its own takes the group's pivot
// and values as they are.
void handToChildren(FavelApp& app, Layer& group)
{
    const ShaderProperties* groupRow = group.getProperty(Layer::TransformRow);
    const std::vector<int> children = group.mChildren;
    for (int number : children) {
        Layer* child = app.getLayer(number);
        if (!child)
            continue;
        const bool own = child->hasTransform();
        if (!own) {
            Layer::StaticProps props = child->mStatic;
            props.pivot = group.mStatic.pivot;
            app.setStaticLayerProperties(number, props, true);
        }
        const ShaderProperties* childRow = child->getProperty(Layer::TransformRow);
        // Every product is taken before the first key changes the child's tweening.
        std::vector<int> frames;
        std::vector<QMath::Matrix> combined;
        for (int f = 0; f < app.getNumAnimationFrames(); ++f) {
            if (!group.propertyIsKeyAtFrame(groupRow, f) && !(own && child->propertyIsKeyAtFrame(childRow, f)))
                continue;
            frames.push_back(f);
            combined.push_back(group.getTransformi(f, false) * child->getTransformi(f, false));
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            Layer::DynamicProps props = child->dynamicData(frames[i], true);
            if (own) {
                props.setTransform(combined[i], child->mStatic.pivot);
            } else {
                const Layer::DynamicProps from = group.dynamicData(frames[i], true);
                props.x = from.x;
                props.y = from.y;
                props.angle = from.angle;
                props.scaleX = from.scaleX;
                props.scaleY = from.scaleY;
            }
            props.transformKey = true;
            app.setDynamicLayerProperty(Layer::TransformRow, number, frames[i], props, true);
            if (!sameMatrix(child->getTransformi(frames[i], false), combined[i]))
                Util::debuggerBreak("Different matrices!");
        }
    }
}

} // namespace

void FavelApp::bakeLayerTransform(int layer)
{
    if (layer < -1 || layer >= getLayerCount()) {
        Util::debuggerBreak("Trying to bake a transform into an invalid layer");
        return;
    }
    Layer* target = getLayer(layer);
    if (!target || target->mType == Layer::LayerAdjustment) {
        Loggin::instance()(LOG_ECHO, "Only layers with cels or children can have their transform baked\n");
        return;
    }
    const bool withCels = target->mType == Layer::LayerPlain || target->mType == Layer::LayerMask;
    const int frame = mDocument.mCurrentFrame;
    UndoLinker linker(*this, "Bake Layer Transform", false);
    Loggin::instance()(LOG_ECHO, "Baking transform in to layer %i\n", layer);
    if (withCels)
        bakeIntoCels(*this, *target);
    else
        handToChildren(*this, *target);
    setCel(layer >= 0 ? layer : mDocument.mCurrentLayer, frame);
    target->removeProperty(target->getProperty(Layer::TransformRow));
}
