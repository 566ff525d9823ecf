// STAND-IN: for what the tool framework answers the input routing: whether the
// current layer and cel can be drawn on (hidden layers are never paintable, as the
// tool option that allows it does not exist), the paint colour (without pressure
// dynamics), the refresh of a tool's action preview and the tablet eraser switch.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "document/Cel.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"

namespace {

// The reason the current layer and cel can't take the active tool; null when they can.
const char* cantDrawReason(FavelApp& app)
{
    Layer* layer = app.getCurrentLayer() >= 0 ? app.getLayer(app.getCurrentLayer()) : nullptr;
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
    Cel* cel = app.getCurrentCel();
    if (!cel)
        return "Can't modify an empty animation cel, add or select a key cel in the timeline";
    if (layer->mStatic.locked)
        return "Can't modify a locked layer";
    if (!layer->mStatic.visible)
        return "Can't modify a hidden layer";
    Cel* content = cel->resolve();
    ToolBase* tool = app.getActiveTool();
    const bool pixelTool = tool && tool->isPixelTool();
    const bool imageCel = content && content->mType == Cel::ImageCel;
    if (imageCel && !pixelTool)
        return "Can't draw on an image layer, please select a standard layer";
    if (!imageCel && pixelTool)
        return "This tool requires a pixel layer.";
    if (app.getCurrentFrame() < cel->mProperties.firstFrame)
        return "Create an animation cel here first";
    return nullptr;
}

} // namespace

bool FavelApp::showWarningIfWeCantDraw()
{
    const char* reason = cantDrawReason(*this);
    if (reason)
        showWarning(reason);
    return reason != nullptr;
}

QMath::Vec4 FavelApp::getModifiedColor(float)
{
    const Layer* layer = mCurrentLayer >= 0 ? getLayer(mCurrentLayer) : nullptr;
    QMath::Vec4 color = mForegroundColor;
    if (layer && layer->mType == Layer::LayerMask)
        color = QMath::Vec4(mForegroundGrey, mForegroundGrey, mForegroundGrey, 1.0f);
    color.w = mBrushOpacity;
    return color;
}

void FavelApp::updateToolActionPreview()
{
    if (BasicDrawingTool* bdt = getCurrentToolAsBDT())
        bdt->updatePreviewablePreview();
}

void FavelApp::setUsingTabletEraser(bool on)
{
    if (on == usingTabletEraser())
        return;
    Loggin::instance()(LOG_TABLET, "setting tablet eraser to %i.  Doing stroke = %i\n", int(on), int(doingStroke()));
    mInput.setUsingTabletEraser(on);
    ToolBase* selected = getTool(mSelectedClickMode, imageCelSelected());
    const int eraser = selected ? selected->getTabletEraserTool() : -1;
    if (on && eraser != -1)
        setTempTool(ClickMode(eraser));
    else if (!on)
        setTempTool(ClickMode(mSelectedClickMode));
}
