// Rasterizing a cell cel: the cel rendered alone at the document's pixel resolution
// becomes its image, so that it draws as before under the layer's transform,
// clipping and mask, which stay out of the picture.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Layer.h"
#include "document/RenderData.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "io/ImageFiles.h"
#include "layers/ShaderProperties.h"

namespace {

// The glow and background passes stay out of the cel's picture.
constexpr int kGlowAndBackgroundPasses = 0x2 | 0x4;
constexpr int kEffectsWhereTheyStand = 0;
constexpr int kNoEffects = 3;

// What the renderer would apply to the cel on top of its own picture, turned off
// while it lives: the layer's transform, its clipping and its mask, and the focus frame.
class DrawnAlone {
public:
    DrawnAlone(FavelApp& app, Layer& layer)
        : mDoc(app.getDocData()), mLayer(layer),
          mMask(app.getLayer(layer.mStatic.maskLayer >= 0 ? layer.mStatic.maskLayer : -2)),
          mFocus(mDoc.focusFrame), mTransformOn(layer.getProperty(Layer::TransformRow)->enabled),
          mClipped(layer.mStatic.clipped), mMaskVisible(mMask && mMask->mStatic.visible)
    {
        mLayer.getProperty(Layer::TransformRow)->enabled = false;
        mLayer.mStatic.clipped = false;
        if (mMask)
            mMask->mStatic.visible = false;
        mDoc.focusFrame = DocData::FocusFrame{};
    }
    ~DrawnAlone()
    {
        mLayer.getProperty(Layer::TransformRow)->enabled = mTransformOn;
        mLayer.mStatic.clipped = mClipped;
        if (mMask)
            mMask->mStatic.visible = mMaskVisible;
        mDoc.focusFrame = mFocus;
    }
    DrawnAlone(const DrawnAlone&) = delete;
    DrawnAlone& operator=(const DrawnAlone&) = delete;

private:
    DocData& mDoc;
    Layer& mLayer;
    Layer* mMask;
    DocData::FocusFrame mFocus;
    bool mTransformOn;
    bool mClipped;
    bool mMaskVisible;
};

} // namespace

void FavelApp::rasterizeCel(int index, bool withEffects)
{
    Cel* cel = getCelAtIndex(index);
    if (index < 0 || index >= getCelCount() || !cel) {
        Util::debuggerBreak("Trying to rasterize an invalid cel");
        return;
    }
    const QMath::IVec2 pixels = getExportPixelSize(false, true);
    if (pixels.x <= 0 || pixels.y <= 0) {
        Loggin::instance()(LOG_ECHO, "Can't rasterize without a pixel resolution\n");
        return;
    }
    if (cel->mType != Cel::FavelCel)
        return;
    if (!cel->favels()) {
        Loggin::instance()(LOG_ECHO, "Can't rasterize an image cel\n");
        return;
    }
    Layer* layer = cel->mProperties.layer >= 0 && cel->mProperties.layer < getLayerCount()
                       ? getLayer(cel->mProperties.layer)
                       : nullptr;
    if (!layer) {
        Util::debuggerBreak("No layer found for cel....");
        return;
    }
    RenderData view = getDocumentRasterView(false, true);
    view.name = "Rasterize Cel";
    view.cel = cel;
    view.layer = layer;
    view.frame = float(cel->mProperties.firstFrame);
    view.noParentTransform = true;
    view.drawFlags &= ~kGlowAndBackgroundPasses;
    view.postEffectMode = withEffects ? kEffectsWhereTheyStand : kNoEffects;
    ImageData image;
    {
        DrawnAlone alone(*this, *layer);
        Loggin::instance()(2, "Rasterizing to cel at resolution %i x %i\n", view.width, view.height);
        image = drawToBuffer(view, true);
    }
    // The render's rows run bottom up; the file's, as the cel's, top down.
    const std::string path = Loggin::logDirectory() + "temp.png";
    if (!image.hasPixels() || !Util::saveImage(image, path, 1.0f, true)) {
        Loggin::instance()(LOG_ECHO, "Cel %i could not be rendered to rasterize it\n", index);
        return;
    }
    UndoLinker linker("Rasterize Cel", false);
    if (loadImageToCel(cel, path, QMath::IVec2(0, 0)))
        postRedraw("Rasterized Layer", false);
}
