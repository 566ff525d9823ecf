// What menus and the radial menu ask of an action before they show it: whether it
// is available, checked or the current tool, its name with the live value, and
// where its drag bar stands.
#include "brush/PixelBrush.h"
#include "commands/ActionContext.h"
#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"

#include <QString>

#include <cmath>
#include <initializer_list>

namespace Akt {
namespace {

FavelApp& app() { return FavelApp::instance(); }

// The lookup gives null when the current tool is not a pixel brush, so the brush preset, hardness
// drag and flow drag actions are unavailable for every other tool.
bool usingGPUBrush()
{
    PixelBrush* tool = app().getCurrentToolAsPixelBrush();
    return tool && tool->usingGPUBrushTool();
}

bool cellSelection() { return !app().getSelectedFavels().empty(); }
// Counts pixel and Favel selections alike; callers that need selected Favels in particular use
// cellSelection() instead.
bool selection() { return PixelBrush::hasPixelSelection() || cellSelection(); }

// False when there is no current layer, whatever types are listed. A negated call is therefore
// true without a layer, which is why DuplicateLayer tests currentLayer() first.
bool layerTypeIs(std::initializer_list<Layer::LayerType> types)
{
    Layer* layer = currentLayer();
    if (!layer)
        return false;
    for (Layer::LayerType type : types)
        if (layer->mType == type)
            return true;
    return false;
}

// Reads the values as they stand at the current frame, so the opacity and glow shown for a layer
// can change as the playhead moves.
Layer::DynamicProps currentLayerValues()
{
    return app().getLayerDynamicPropertiesAtFrame(app().getCurrentLayer(), app().getCurrentFrame());
}

bool animationMode() { return app().getDocData().showTimeline != 0; }

// The pattern must hold exactly one floating-point conversion, since value is passed as a double;
// integer labels call asprintf themselves with %i.
std::string format(const char* pattern, double value) { return QString::asprintf(pattern, value).toStdString(); }

// Rounds to the nearest whole number instead of cutting off: 0.256 gives 26, not 25.
int percent(float value) { return int(std::lround(value * 100.0f)); }

} // namespace

// An action without a case here counts as available, so one that depends on a selection, layer or
// mode needs its own entry.
bool actionIsAvailable(Action a)
{
    FavelApp& f = app();
    switch (a) {
    case SelectNone: case ExpandSelection: case ContractSelection: case SelectBorder: case FillSelection:
    case FocusFrameSelection: case LayerFromSelection:
        return selection();
    // Feathering needs an image cel but accepts either kind of selection, while outlining needs a
    // cel that is not an image and selected Favels.
    case FeatherSelection: return currentCelIsImage() && selection();
    case OutlineSelection: return !currentCelIsImage() && cellSelection();
    case AdjustColors: return currentLayer() && f.getCurrentCelInLayer(-1);
    case ReapplyAdjustment: return window().canApplyAdjustmentAgain();
    case BrushPresetsMenu: case BrushHardnessDrag: case BrushFlowDrag: return usingGPUBrush();
    case BrushHardnessUp: case BrushHardnessDown: return f.hardnessSupported();
    case Outline: return !currentCelIsImage();
    case CycleOutline: return f.usingOutlineTool();
    case ZoomPixel: case ZoomPixelTemp: return f.getDocData().pixelScale > 1;
    case ClearFocusFrame: {
        const DocData::FocusFrame& frame = f.getDocData().focusFrame;
        // The frame counts as cleared only when its corners coincide. From (5,5) to (5,9) the x
        // values match but the y values differ, so it can still be cleared.
        return frame.x0 != frame.x1 || frame.y0 != frame.y1;
    }
    case ImportImageSequence: case ImportSpritesheet: case InsertFrame: case DeleteFrame: case DeleteCel:
        return animationMode();
    // ConvertLayer depends on the same two layer types in liveNameForAction, which otherwise
    // labels it "Can't Rasterize"; change both together.
    case InsertEmptyCel: case InsertKeyCel: case InsertEmptyKeyCel: case ConvertLayer:
        return layerTypeIs({Layer::LayerPlain, Layer::LayerMask});
    case NewLayerMask: {
        Layer* layer = currentLayer();
        // A mask cannot carry a mask, and a layer that already has one is not offered a second.
        return layer && layer->mType != Layer::LayerMask && !layer->getMaskLayer();
    }
    case DuplicateLayer: return currentLayer() && !layerTypeIs({Layer::LayerRoot, Layer::LayerMask});
    case DeleteLayer: return currentLayer() != nullptr;
    case MergeLayer: return app().canMergeCurrentLayer();
    default: return true;
    }
}

// Covers the same eight actions as actionIsCheckable; one added only there would always show as
// unchecked through the default.
bool actionIsChecked(Action a)
{
    FavelApp& f = app();
    const DocData& doc = f.getDocData();
    switch (a) {
    case ToggleCirclePicker: return f.circlePickerIsVisible();
    case ToggleSnapTargets: return Prefs::instance().ShowSnapTargets;
    // The document stores grid and glow as "off" flags, so both are negated to make a check mark
    // mean visible.
    case ToggleGrid: return !doc.gridDisabled;
    case TogglePixelGrid: return doc.showPixelGrid != 0;
    case ToggleGlow: return !doc.glowOff;
    case ToggleAnimationMode: return animationMode();
    case ToggleOnion: {
        Layer* layer = currentLayer();
        return layer && layer->mStatic.onionSkin;
    }
    case ToggleLayerAudition: return f.layerAuditionMode();
    default: return false;
    }
}

// Several actions can be active for one slot: with the gradient tool current, FillTool,
// CycleFillTool and Gradient all return true.
bool actionIsActiveTool(Action a)
{
    FavelApp& f = app();
    const int t = f.getCurrentToolSlot();
    auto in = [t](std::initializer_list<int> tools) {
        for (int tool : tools)
            if (tool == t)
                return true;
        return false;
    };
    switch (a) {
    case Brush: case BrushAndCycle: return t == FavelApp::PAINT;
    // Three dropper actions share one tool slot and the flags tell them apart. mDropHalf takes
    // precedence over mDropOnce, so exactly one of the three is active while the slot is current.
    case ColorDropper: return t == FavelApp::COLOR_DROP && !f.mDropOnce && !f.mDropHalf;
    case OnceDropper: return t == FavelApp::COLOR_DROP && f.mDropOnce && !f.mDropHalf;
    case OnceHalfDropper: return t == FavelApp::COLOR_DROP && f.mDropHalf;
    case FillTool: case CycleFillTool: return in({FavelApp::FILL, FavelApp::GRADIENT, FavelApp::NOISE});
    case ShapeTool: case CycleShapeTool: return in({FavelApp::LINE, FavelApp::SIMPLE_POLYGON, FavelApp::TWO_AXIS_POLYGON});
    // This is not a tool; it is shown as active for as long as the snap targets are visible.
    case ToggleSnapTargets: return Prefs::instance().ShowSnapTargets;
    case Outline: return in({FavelApp::GRID_PAINT, FavelApp::GRID_ERASE});
    case SelectionTool: case CycleSelectTool:
        return in({FavelApp::SELECT, FavelApp::MARQUEE_SELECT, FavelApp::LASSO_SELECT, FavelApp::POLYGON_SELECT,
                   FavelApp::MAGIC_WAND});
    case ZoomTool: return in({FavelApp::ZOOM_IN, FavelApp::ZOOM_OUT});
    case Pan: case OncePan: return t == FavelApp::PAN;
    case FloodFill: case Gradient: case Noise: case Line: case SimpleShape: case TwoAxisShape: case Erase:
    case MarqueeSelect: case MagicWand: case BrushSelect: case LassoSelect: case PolySelect: case FrameTool:
    case FreeTransform: case LayerTransform: case QuickSelectTool:
        // These actions each own a single slot, so the slot table can answer for them. Group
        // actions and those spanning several slots need the explicit lists above.
        return getActionForTool(t) == a;
    default: return false;
    }
}

// Starts from the fixed GUI name and replaces or extends it with current state, so the result must
// be fetched again whenever the label is shown.
std::string liveNameForAction(Action a)
{
    FavelApp& f = app();
    const std::string name = GUINameForAction(a);
    switch (a) {
    case RevColorPicker: return "";
    case BrushSizeDrag: return QString::asprintf("Brush Size (%i)", f.getBrushSize()).toStdString();
    case BrushOpacityDrag: return format("Brush Opacity (%.0f)", f.getAlpha() * 100.0);
    case BrushHardnessDrag: return format("Brush Hardness (%.0f)", app().getBrushHardness() * 100.0);
    case BrushFlowDrag: return format("Brush Flow (%.0f)", f.getFlow() * 100.0);
    case ToggleSnapTargets: return Prefs::instance().ShowSnapTargets ? "Hide Snap Targets" : "Show Snap Targets";
    case ZoomDrag: return format("Zoom Drag (%.0f)", f.getTargetZoom());
    case Export: return animationMode() ? "Export Animation" : "Export Image";
    case ToggleAnimationMode: return animationMode() ? "Layers" : "Timeline";
    case TabColor: case TabPalette: case TabTexture: case TabDocument: case TabShape: case TabGlow:
    case TabPreview: case TabBrush: case TabInfo: {
        static const char* const kTabs[] = {"Colors", "Palette", "Texture", "Document", "Shape",
                                            "Glow",   "Preview", "Brush Editor", "Info"};
        // Indexed by distance from TabColor, so the tab ids must stay consecutive and in the order
        // of kTabs: TabBrush is 7 past TabColor and gives "Brush Editor".
        return kTabs[a - TabColor];
    }
    case PrevFrame: case NextFrame:
        // Frames are numbered from zero internally and from one on screen. Both actions show the
        // current frame, not their destination: at frame 0 the label is "Next Frame (1)".
        return QString::asprintf("%s (%i)", name.c_str(), f.getCurrentFrame() + 1).toStdString();
    case ToggleOnion: return actionIsChecked(a) ? "Disable Onion" : "Enable Onion";
    case NextLayer: case PrevLayer: {
        Layer* layer = currentLayer();
        // Without a current layer the parentheses stay empty, as in "Next Layer ()".
        return name + " (" + (layer ? layer->mStatic.name : std::string()) + ")";
    }
    case ConvertLayer:
        if (!layerTypeIs({Layer::LayerPlain, Layer::LayerMask}))
            return "Can't Rasterize";
        return currentLayerIsPixel() ? "Vectorize Layer" : "Rasterize Layer";
    case LayerOpacityDrag: return QString::asprintf("Layer Opacity (%i)", percent(currentLayerValues().opacity)).toStdString();
    case LayerGlowDrag: return QString::asprintf("Layer Glow (%i)", percent(currentLayerValues().glow)).toStdString();
    default: return name;
    }
}

// Despite the name, the result is a fraction rather than a percentage: brush size 25 with a
// maximum of 100 gives 0.25.
float getDragPercent(Action a)
{
    FavelApp& f = app();
    switch (a) {
    case BrushSizeDrag: return float(f.getBrushSize()) / float(f.getMaxBrushSize());
    case BrushOpacityDrag: return f.getAlpha();
    case BrushHardnessDrag: return app().getBrushHardness();
    case BrushFlowDrag: return f.getFlow();
    case LayerOpacityDrag: return currentLayerValues().opacity;
    case LayerGlowDrag: return currentLayerValues().glow;
    // Zoom has no fraction to report; the negative value sets it apart from a drag standing at 0
    // and from the 0 that other actions get.
    case ZoomDrag: return -1.0f;
    default: return 0.0f;
    }
}

} // namespace Akt
