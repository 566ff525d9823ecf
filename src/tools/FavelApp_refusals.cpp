// Whether the current cel can take an edit, and the warning that says why not.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"

// Tests run from the layer inwards to its cel, that cel's content and the frame, and the first
// that fails gives the reason. Later tests use the layer and cel without a null check, so they
// must stay below the ones that return on null.
std::string FavelApp::reasonWeCantDraw()
{
    // With three layers, -1 to 2 reach getLayer, while 3 gives null and the first message.
    Layer* layer = mDocument.mCurrentLayer >= -1 && mDocument.mCurrentLayer < getLayerCount() ? getLayer(mDocument.mCurrentLayer) : nullptr;
    if (!layer)
        return "No layer selected, please select a standard layer";
    switch (layer->mType) {
    case Layer::LayerPlain:
    case Layer::LayerMask: break;
    case Layer::LayerAdjustment: return "Can't draw on an adjustment layer, please select a standard layer";
    case Layer::LayerGroup: return "Can't draw on a layer group, please select a standard layer";
    case Layer::LayerRoot: return "Can't draw on Document Properties layer, please select a standard layer";
    default: return "Can't draw on selected layer, please select a standard layer";
    }
    Cel* cel = getCurrentCel();
    if (!cel)
        return "Can't modify an empty animation cel, add or select a key cel in the timeline";
    if (layer->mStatic.locked)
        return "Can't modify a locked layer";
    if (!layer->isVisible() && !layerAuditionMode())
        return "Can't modify a hidden layer";
    Cel* content = cel->resolve();
    const bool imageCel = content && content->mType == Cel::ImageCel;
    // Null content leaves imageCel false and is refused here; an image cel passes without cells.
    if (!imageCel && !(content && content->favels()))
        return "Can't draw on an image layer, please select a standard layer";
    if (imageCel && !PixelBrush::currentImage())
        return "This tool requires a pixel layer.";
    // A cel starting at frame 6 is refused at frame 5 and accepted at 6.
    if (mDocument.mCurrentFrame < cel->mProperties.firstFrame) {
        Loggin::instance()(LOG_ECHO, "Can't paint because current frame is %i, but current cel's frame = %i\n",
                           mDocument.mCurrentFrame, int(cel->mProperties.firstFrame));
        return "Create an animation cel here first";
    }
    return "";
}

// True means refused: modifyFavels returns on it before it opens a stroke or writes a cell.
bool FavelApp::showWarningIfWeCantDraw()
{
    const std::string reason = reasonWeCantDraw();
    if (!reason.empty())
        showWarning(reason);
    return !reason.empty();
}
