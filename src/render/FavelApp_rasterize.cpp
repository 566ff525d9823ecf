// Rasterising: a cell cel rendered into an image cel at the document's pixel
// resolution, and a plain layer or mask turned into a pixel layer of such cels;
// and back: image cels drawn into cells again.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageCodec.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int kGlowPass = 0x2;
constexpr int kBackgroundPass = 0x4;
constexpr int kEffectsEverywhere = 0;
constexpr int kNoEffects = 3;

// What the render of one cel must leave out, switched off for the render and put
// back however it ends: the layer's transform (drawn live on the image), its
// clipping, its mask and the focus frame.
class LoneCelRender {
public:
    LoneCelRender(FavelApp& app, Layer& layer)
        : mApp(app), mLayer(layer), mTransform(layer.getProperty(Layer::TransformRow)->enabled),
          mClipped(layer.mStatic.clipped), mMask(app.getLayer(layer.mStatic.maskLayer)),
          mMaskVisible(mMask && mMask->mStatic.visible), mFocusFrame(app.getDocData().focusFrame)
    {
        layer.getProperty(Layer::TransformRow)->enabled = false;
        layer.mStatic.clipped = false;
        if (mMask)
            mMask->mStatic.visible = false;
        app.getDocData().focusFrame = DocData::FocusFrame();
    }

    ~LoneCelRender()
    {
        mLayer.getProperty(Layer::TransformRow)->enabled = mTransform;
        mLayer.mStatic.clipped = mClipped;
        if (mMask)
            mMask->mStatic.visible = mMaskVisible;
        mApp.getDocData().focusFrame = mFocusFrame;
    }

    LoneCelRender(const LoneCelRender&) = delete;
    LoneCelRender& operator=(const LoneCelRender&) = delete;

private:
    FavelApp& mApp;
    Layer& mLayer;
    bool mTransform;
    bool mClipped;
    Layer* mMask;
    bool mMaskVisible;
    DocData::FocusFrame mFocusFrame;
};

bool hasPixelResolution(FavelApp& app)
{
    const QMath::IVec2 size = app.getExportPixelSize(false, true);
    if (size.x != 0 || size.y != 0)
        return true;
    Loggin::instance()(LOG_ECHO, "Can't rasterize without a pixel resolution\n");
    return false;
}

std::vector<uint32_t> celIds(const Layer& layer)
{
    std::vector<uint32_t> ids;
    for (const Cel* cel : layer.mCels)
        ids.push_back(cel->mUID);
    return ids;
}

bool isPlainOrMask(const Layer* layer)
{
    return layer && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask);
}

// An image cel with pixels that fit the codec's caps; an empty one is left alone
// silently, an oversized one says so.
bool canUnrasterize(Cel& cel)
{
    const ImageData* image = cel.mType == Cel::ImageCel ? cel.image() : nullptr;
    if (!image || !image->hasPixels())
        return false;
    if (ImageCodec::sizeAllowed(image->width, image->height))
        return true;
    Loggin::instance()(LOG_ECHO, "Can't unrasterize cel %i: its image of %i x %i pixels is too large\n", cel.mIndex,
                       image->width, image->height);
    return false;
}

} // namespace

void FavelApp::rasterizeCel(int index, bool withEffects)
{
    Cel* cel = getCelAtIndex(index);
    if (!cel) {
        Util::debuggerBreak("Trying to rasterize an invalid cel");
        return;
    }
    if (!hasPixelResolution(*this))
        return;
    UndoLinker group(*this, "Rasterize Cel", false);
    if (cel->mType != Cel::FavelCel)
        return;
    if (!cel->favels()) {
        Loggin::instance()(LOG_ECHO, "Can't rasterize an image cel\n");
        return;
    }
    Layer* layer = cel->mProperties.layer >= 0 ? getLayer(cel->mProperties.layer) : nullptr;
    if (!layer) {
        Util::debuggerBreak("No layer found for cel....");
        return;
    }
    ImageData image;
    {
        LoneCelRender alone(*this, *layer);
        RenderData view = getDocumentRasterView(false, true);
        view.name = "Rasterize Cel";
        view.frame = float(cel->mProperties.firstFrame);
        view.cel = cel;
        view.layer = layer;
        view.noParentTransform = true;
        view.drawFlags &= ~(kGlowPass | kBackgroundPass);
        view.postEffectMode = withEffects ? kEffectsEverywhere : kNoEffects;
        Loggin::instance()(LOG_INFO, "Rasterizing to cel at resolution %i x %i\n", view.width, view.height);
        image = drawToBuffer(view, true);
    }
    // drawToBuffer has said why an image could not be made; the cel stays as it was.
    if (!image.hasPixels())
        return;
    // GL reads the bottom row first; an image cel holds its top row first.
    if (!loadImageToCel(cel, image.yFlipped(), QMath::IVec2(0, 0)))
        return;
    postRedraw("Rasterized Layer", false);
}

void FavelApp::rasterizeLayer(int number)
{
    Layer* layer = number >= 0 ? getLayer(number) : nullptr;
    if (!isPlainOrMask(layer)) {
        Loggin::instance()(LOG_ECHO, "Trying to rasterize invalid layer!\n");
        return;
    }
    if (layer->mStatic.pixelLayer || !hasPixelResolution(*this))
        return;
    if (!canRenderOffscreen()) {
        Loggin::instance()(LOG_ECHO, "Can't rasterize layer %i without the canvas's GL context\n", number);
        return;
    }
    ScopedBlock block("rasterizeLayer");
    Util::GUISuspender suspended;
    UndoLinker group(*this, "Rasterize Layer", false);
    dropMoveBuffer();
    setCel(number, getCurrentFrame());
    // Cels are drawn at full opacity; the layer's opacity still applies to the images.
    ShaderProperties& opacity = *layer->getProperty(Layer::OpacityRow);
    const bool opacityEnabled = opacity.enabled;
    opacity.enabled = false;

    // A master of instances hands its content to one of them (another layer's when
    // there is one) and keeps an instance of it here.
    for (const uint32_t id : celIds(*layer)) {
        if (Cel* cel = getCelByUID(id, -1))
            moveCelToInstance(cel->mIndex, false, true);
    }
    // Cels showing another layer's cel become copies of it; several instances of
    // one source here share one copy.
    std::map<uint32_t, uint32_t> copies; // source's id: its copy's
    for (const uint32_t id : celIds(*layer)) {
        Cel* cel = getCelByUID(id, -1);
        Cel* source = cel ? cel->resolve() : nullptr;
        if (!source || source == cel || source->mProperties.layer == number)
            continue;
        const auto copy = copies.find(source->mUID);
        if (copy != copies.end()) {
            Cel::Properties props = cel->mProperties;
            props.instanceTarget = copy->second;
            setBasicCelProperties(cel->mIndex, props, true);
            continue;
        }
        Loggin::instance()(LOG_ECHO, "Cloning cel %i because its source is on a different layer\n", cel->mIndex);
        if (Cel* made = deInstanceCel(cel->mIndex))
            copies[source->mUID] = made->mUID;
    }
    for (const uint32_t id : celIds(*layer)) {
        Cel* cel = getCelByUID(id, -1);
        if (cel && cel->mType == Cel::FavelCel)
            rasterizeCel(cel->mIndex, false);
    }
    opacity.enabled = opacityEnabled;
    // A render that failed has said why; its cel keeps its cells, so the layer does.
    const auto keptCells = [](const Cel* cel) { return cel->mType == Cel::FavelCel; };
    if (std::any_of(layer->mCels.begin(), layer->mCels.end(), keptCells)) {
        Loggin::instance()(LOG_ECHO, "Layer %i stays a cell layer: not every cel could be rasterized\n", number);
        return;
    }

    Layer::StaticProps props = layer->mStatic;
    props.pixelLayer = 1;
    props.imageSizeMode = 1;
    // The raster view's own pixels per canvas unit, which a document too large for
    // the GPU has fewer of than it asks for.
    props.pixelsPerCell = getDocumentRasterView(false, true).zoom;
    setStaticLayerProperties(number, props, true);
    rebuildLayerFromCels(number, false);
    for (Cel* cel : layer->mCels)
        cel->trimImage(false);
}

void FavelApp::unrasterizeCel(int index, bool smooth)
{
    Cel* cel = getCelAtIndex(index);
    if (!cel) {
        Util::debuggerBreak("Trying to unrasterize an invalid cel");
        return;
    }
    if (!canUnrasterize(*cel) || !hasPixelResolution(*this))
        return;
    UndoLinker group(*this, "Unrasterize Cel", false);
    const ImageData image = cel->image()->clone();
    setCel(cel->mProperties.layer, cel->mProperties.firstFrame);
    // The conversion writes the current cel; a cel that cannot be made current is left alone.
    if (getCurrentCel() != cel) {
        Loggin::instance()(LOG_ECHO, "Can't unrasterize cel %i: it isn't shown on its layer\n", index);
        return;
    }
    const QMath::Matrix toCanvas = cel->getImageTransform(0);
    CelRecordScope scope(*this, *cel, "Unrasterize Cel");
    scope.placeOn(*cel);
    cel->changeType(Cel::FavelCel);
    if (!cel->favels()) {
        // No memory for the cells (said already): the cel keeps its image.
        cel->changeType(Cel::ImageCel);
        cel->setImage(image);
    } else {
        // The conversion turns the glow off, which belongs to imports, not to this.
        const DocData settings = getDocData();
        derasterizeImage(image, smooth ? Sampled : Scaled, toCanvas);
        getDocData() = settings;
    }
    scope.finish();
    postRedraw("Rasterized Layer", false);
}

void FavelApp::unrasterizeLayer(int number, bool smooth)
{
    Layer* layer = number >= 0 ? getLayer(number) : nullptr;
    if (!isPlainOrMask(layer)) {
        Loggin::instance()(LOG_ECHO, "Trying to unrasterize invalid layer!\n");
        return;
    }
    if (!layer->mStatic.pixelLayer || !hasPixelResolution(*this))
        return;
    // A cell layer holding an image it could not convert would show neither.
    for (Cel* cel : layer->mCels) {
        const ImageData* image = cel->mType == Cel::ImageCel ? cel->image() : nullptr;
        if (image && image->hasPixels() && !canUnrasterize(*cel))
            return;
    }
    const int frame = getCurrentFrame();
    UndoLinker group(*this, "Unrasterize Layer", false);
    setCel(number, frame);
    Layer::StaticProps props = layer->mStatic;
    props.pixelLayer = 0;
    setStaticLayerProperties(number, props, true);
    for (const uint32_t id : celIds(*layer)) {
        if (Cel* cel = getCelByUID(id, -1))
            unrasterizeCel(cel->mIndex, smooth);
    }
    setCel(number, frame);
}
