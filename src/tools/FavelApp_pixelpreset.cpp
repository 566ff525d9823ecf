// The pixel preset of the current tool and the settings read and written through it:
// hardness, shape, type, and the user's presets a brush file adds to.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"

#include <algorithm>
#include <cmath>

namespace {

// The pixel tool whose brush is the preset; null before the tools are made.
PixelBrush* presetTool(FavelApp& app)
{
    int slot = FavelApp::PAINT;
    if (app.getCurrentToolSlot() == FavelApp::SELECT)
        slot = FavelApp::SELECT;
    else if (app.getCurrentToolSlot() == FavelApp::ERASE && !Prefs::instance().LinkedBrushes)
        slot = FavelApp::ERASE;
    return static_cast<PixelBrush*>(app.getTool(slot, true));
}

} // namespace

const Brush& FavelApp::getCurrentPixelBrushPrototype()
{
    // Before the tools are made the default brush stands in, made once and never
    // destroyed: its texture handle is not to be released after GL has gone.
    static const Brush* const noTools = new Brush();
    const PixelBrush* tool = presetTool(*this);
    return tool ? tool->mBrush : *noTools;
}

void FavelApp::setCurrentPixelBrushPrototype(const Brush& brush)
{
    PixelBrush* tool = presetTool(*this);
    if (!tool)
        return;
    tool->setBrushPrototype(brush);
    PixelBrush::updateBrushPreviewIcon();
    updateToolActionPreview();
}

float FavelApp::getBrushHardness() { return getCurrentPixelBrushPrototype().hardness; }

void FavelApp::setBrushHardness(float hardness)
{
    Brush brush = getCurrentPixelBrushPrototype();
    brush.hardness = std::clamp(hardness, 0.0f, 1.0f);
    setCurrentPixelBrushPrototype(brush);
    PixelBrush::updateBrushPreviewIcon();
    Util::updateGUIValues(false);
}

void FavelApp::nudgeBrushHardness(bool up)
{
    if (!imageCelSelected())
        return;
    // The steps stop once at 0.925, the hardest soft edge.
    constexpr float kStop = 0.925f;
    const float h = getBrushHardness();
    float next;
    if (up)
        next = h < kStop && h + 0.2f > kStop ? kStop : h + 0.2f;
    else if (h > kStop + 1e-5f)
        next = kStop;
    else if (std::fabs(h - kStop) <= 1e-5f)
        next = 0.8f;
    else
        next = h - 0.2f;
    setBrushHardness(next);
}

BrushShape FavelApp::getBrushShape() { return getCurrentPixelBrushPrototype().shape; }

void FavelApp::setBrushShape(BrushShape shape)
{
    if (int(shape) < 0 || int(shape) > 2)
        return;
    Brush brush = getCurrentPixelBrushPrototype();
    brush.shape = shape;
    setCurrentPixelBrushPrototype(brush);
}

void FavelApp::setCurrentPixelBrushType(BrushType type)
{
    Brush brush = getCurrentPixelBrushPrototype();
    brush.setBrushType(type);
    setCurrentPixelBrushPrototype(brush);
    Util::updateGUIValues(false);
}

void FavelApp::cycleCurrentPixelBrushType()
{
    setCurrentPixelBrushType(BrushType((int(getCurrentPixelBrushPrototype().getBrushType()) + 1) % 3));
}

bool FavelApp::hardnessSupported()
{
    const PixelBrush* tool = getCurrentToolAsPixelBrush();
    return tool && !tool->isFavelsSelector() && getCurrentPixelBrushPrototype().supportsHardness;
}

bool FavelApp::currentToolSupportsFlow()
{
    if (!getCurrentToolAsPixelBrush() || (mClickMode != PAINT && mClickMode != ERASE))
        return false;
    const Brush brush = getCurrentPixelBrushPrototype();
    return brush.subPixel && brush.supportsFlow;
}

int FavelApp::getPressureMode()
{
    PixelBrush* tool = getCurrentToolAsPixelBrush();
    return tool && imageCelSelected() ? tool->mBrush.penPressure : mPressureMode;
}

void FavelApp::setPressureMode(int mode)
{
    PixelBrush* tool = getCurrentToolAsPixelBrush();
    if (!tool || !imageCelSelected()) {
        mPressureMode = mode;
        return;
    }
    Brush brush = tool->mBrush;
    brush.penPressure = mode;
    tool->setBrushPrototype(brush);
}

bool FavelApp::importBrushes(const std::string& path)
{
    const std::vector<Brush> brushes = Brush::readBrushFile(path);
    if (brushes.empty())
        return false;
    PixelBrush::userBrushPresets.insert(PixelBrush::userBrushPresets.end(), brushes.begin(), brushes.end());
    return true;
}
