// Running actions: what each does, what a double tap of its key does, and how a
// held action ends.
#include "brush/BasicDrawingTool.h"
#include "brush/Brush.h"
#include "brush/PixelBrush.h"
#include "commands/ActionContext.h"
#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "commands/KeyBindings.h"
#include "commands/SelectionDialogs.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>

using QMath::Vec4;

namespace Akt {
namespace {

// Not owned: nothing here deletes it, so a window must be uninstalled with null before it goes
// away. While it is null, window() answers the no-op default.
ActionWindow* installedWindow = nullptr;

FavelApp& app() { return FavelApp::instance(); }

void tool(FavelApp::ClickMode mode) { app().setTool(mode); }

// t = 1 makes the foreground white and the background black; a mask layer paints
// with grey values, which change the same way.
void setBlackAndWhite(float t)
{
    // Each value moves the fraction t of its way to the target. At t = 0.5 a foreground grey of
    // 0.4 becomes 0.4 + 0.6 * 0.5 = 0.7 and a background grey of 0.4 becomes 0.2; t = 0 changes
    // nothing.
    FavelApp& a = app();
    if (a.usingMonoChannelColors()) {
        a.mForegroundGrey += (1.0f - a.mForegroundGrey) * t;
        a.mBackgroundGrey -= a.mBackgroundGrey * t;
    } else {
        const Vec4 fg = a.mForegroundColor, bg = a.mBackgroundColor;
        // The colour channels move as the greys do, but w is passed through, so alpha stays as the
        // user set it.
        a.mForegroundColor = Vec4(fg.x + (1.0f - fg.x) * t, fg.y + (1.0f - fg.y) * t, fg.z + (1.0f - fg.z) * t, fg.w);
        a.mBackgroundColor = Vec4(bg.x * (1.0f - t), bg.y * (1.0f - t), bg.z * (1.0f - t), bg.w);
    }
    a.updateToolActionPreview();
}

// The flag is a reference into the document's data, so the flip takes effect at once; the undo
// state is created after it. Some of these flags mean "off" (gridDisabled, glowOff), and there 1
// hides the thing.
void toggleDocSetting(uint8_t& flag)
{
    flag = flag ? 0 : 1;
    app().createDocDataUndoState(false, false);
    Util::redrawMainViewport("Grid toggled", true, false);
}

void selectBorder()
{
    // Asked once and kept, so that the dialog and the operation after it agree on whether pixels
    // or favels are meant.
    const bool pixels = currentCelIsImage();
    const std::optional<BorderChoice> choice = askSelectBorder(pixels);
    // An empty choice means there is nothing to apply, and the selection stays as it is.
    if (!choice)
        return;
    if (pixels)
        PixelBrush::selectBorder(choice->width, choice->outside);
    else
        app().selectBorder(choice->width, choice->outside);
}

// An image cel has its selection in PixelBrush, any other in the application, so the kind of the
// current cel picks which of the two is changed.
void expandOrContract(bool expand)
{
    if (currentCelIsImage())
        expand ? PixelBrush::expandSelection() : PixelBrush::contractSelection();
    else
        expand ? app().expandSelection() : app().contractSelection();
}

// Takes a plain function pointer, so the lambdas passed in can't capture anything. The step's own
// answer is dropped, and without a current drawer nothing happens.
void subgrid(bool (*step)(FavelDrawer&))
{
    if (FavelDrawer* mode = app().getCurrentDrawer())
        step(*mode);
}

void importFrames()
{
    const std::vector<std::string> files =
        Util::openMultipleFiles("Import Frames", app().getDocumentDirectory(), Util::imageFiles());
    // No chosen file leaves the list empty, and the window is not asked to import.
    if (!files.empty())
        window().importMultipleImages(files);
}

void deleteCel(int layer, int frame)
{
    // getCel fills isKey through its reference. A key cel is removed by its own index; any other
    // spot, including one without a cel, is removed by layer and frame.
    bool isKey = false;
    Cel* cel = app().getCel(layer, frame, isKey);
    if (isKey && cel)
        app().removeCelAndShift(cel->mIndex);
    else
        app().removeEmptyCel(layer, frame);
}

void duplicateLayer(int layer)
{
    Layer* source = currentLayer();
    if (!source)
        return;
    // The spot packs two numbers: the parent in the low 32 bits and the position under it in the
    // high 32. With position 2 under parent 5 the copy goes to parent 5, position 3, just after
    // its source. A negative spot names no place, so nothing is duplicated.
    const int64_t spot = source->getParentSpot();
    if (spot < 0)
        return;
    const int parent = int(spot & 0xFFFFFFFF), position = int(spot >> 32) + 1;
    if (Layer* copy = app().duplicateLayer(layer, parent, position))
        app().setLayer(copy->mNumber);
}

// Adds amount percent to the layer's opacity (row 0) or glow (row 1) at the frame.
void dragLayerProperty(int row, int layer, int frame, float amount)
{
    Layer::DynamicProps values = app().getLayerDynamicPropertiesAtFrame(layer, frame);
    // A reference into the local copy, so the change below lands in the values that are handed
    // back. They are written as a set, and the property that isn't dragged keeps the value just
    // read.
    float& value = row == 0 ? values.opacity : values.glow;
    // The amount is in percent: 0.95 with an amount of 10 would be 1.05 and is held at 1.
    value = std::clamp(value + amount * 0.01f, 0.0f, 1.0f);
    app().setDynamicLayerProperty(row, layer, frame, values, false);
    Util::updateGUIValues(true);
}

void toggleOnion(int layer)
{
    Layer* current = currentLayer();
    if (!current)
        return;
    // The properties are written back as a whole, so the flip is made on a copy of the current
    // ones to keep the others.
    Layer::StaticProps props = current->mStatic;
    props.onionSkin = !props.onionSkin;
    app().setStaticLayerProperties(layer, props, false);
    Util::updateGUIValues(true);
}

// The direction follows the current layer's kind, so layer must be the current one, as run passes
// it.
void convertLayer(int layer)
{
    if (currentLayerIsPixel())
        app().unrasterizeLayer(layer, false);
    else
        app().rasterizeLayer(layer);
}

void freeTransform()
{
    // A selection of either kind is enough. With neither, the tool stays as it was and the user is
    // told why.
    if (app().getSelectedFavels().empty() && !PixelBrush::hasPixelSelection())
        app().showWarning("Please make a selection to use the Free Transform tool.");
    else
        tool(FavelApp::FREE_TRANSFORM);
}

// The pixel-scale zoom on a pixel-aligned document, else the export area.
void zoomForDocument()
{
    app().zoomTo(app().getDocData().pixelScale > 1 ? FavelApp::ZOOM_PIXELS : FavelApp::ZOOM_EXPORT_AREA);
}

// False means that the action has nothing to run here. True means that its case was reached, even
// when a dialog was cancelled or a helper found nothing to change. It doesn't check availability,
// which doAction does first.
bool run(Action a, float amount)
{
    FavelApp& f = app();
    // Read before the action runs, so the cases work on the layer and frame that were current when
    // it was called.
    const int layer = f.getCurrentLayer(), frame = f.getCurrentFrame(), frames = f.getNumAnimationFrames();
    DocData& doc = f.getDocData();
    switch (a) {
    case None: case ColorSwatch: case FillTool: case ShapeTool: case SelectionTool:
        return false;
    case RevColorPicker: case ShowColorPicker: window().showForegroundColorPicker(); break;
    case SetBW: setBlackAndWhite(amount); break;
    case Undo: f.undo(false); break;
    case Redo: f.redo(false); break;
    case Copy: f.requestCopy(false); break;
    case Cut: f.requestCopy(true); break;
    case Paste: f.paste(); break;
    case SelectNone: f.selectNone(false); break;
    case SelectAll: f.selectAll(false, false); break;
    case SelectAllWrapped: f.selectAll(false, true); break;
    case InvertSelection: f.invertSelection(); break;
    case ExpandSelection: expandOrContract(true); break;
    case ContractSelection: expandOrContract(false); break;
    case FeatherSelection:
        // The test is for a value being present, so a feather of 0 still goes through and only an
        // empty answer skips the call.
        if (const std::optional<int> feather = askFeather())
            PixelBrush::featherSelection(*feather);
        break;
    case SelectBorder: selectBorder(); break;
    case FillSelection: f.fillSelection(); break;
    case OutlineSelection: f.selectionOutline(); break;
    case EraseSelection: f.clear(true, true, true); break;
    case FlipHorizontal: f.flipSelection(true, false); break;
    case FlipVertical: f.flipSelection(false, true); break;
    case AdjustColors: window().showColorAdjustmentDialog(); break;
    case ReapplyAdjustment: window().applyAdjustmentAgain(); break;
    case Brush: tool(FavelApp::PAINT); break;
    case BrushAndCycle:
        // The first press picks the paint tool; pressing again while it is the current one steps
        // to the next brush.
        if (f.getCurrentToolSlot() == FavelApp::PAINT)
            subgrid([](FavelDrawer& mode) { return mode.nextBrush(); });
        else
            tool(FavelApp::PAINT);
        break;
    case BrushPresetsMenu: window().showBrushPresetsMenuAtMouse(); break;
    case BrushSizeDrag:
        // The sum is cut to a whole number and held between 1 and the largest size: 10 with an
        // amount of 2.7 gives 12.
        f.setBrushSize(std::clamp(int(float(f.getBrushSize()) + amount), 1, f.getMaxBrushSize()), false);
        Util::updateGUIValues(false);
        break;
    case BrushOpacityDrag:
        f.setAlpha(std::clamp(f.getAlpha() + amount * 0.01f, 0.0f, 1.0f));
        Util::updateGUIValues(false);
        break;
    case BrushHardnessDrag:
        f.setBrushHardness(std::clamp(f.getBrushHardness() + amount * 0.01f, 0.0f, 1.0f));
        Util::updateGUIValues(false);
        break;
    case BrushFlowDrag:
        f.setFlow(std::clamp(f.getFlow() + amount * 0.01f, 0.0f, 1.0f));
        Util::updateGUIValues(false);
        break;
    case BrushSizeUp: case BrushSizeDown: f.nudgeBrushSize(a == BrushSizeUp); break;
    case OpacityUp: case OpacityDown: f.nudgeBrushOpacity(a == OpacityUp); break;
    case FlowUp: case FlowDown: f.nudgeBrushFlow(a == FlowUp); break;
    case BrushHardnessUp: case BrushHardnessDown: f.nudgeBrushHardness(a == BrushHardnessUp); break;
    case CycleBrush: f.cycleCurrentPixelBrushType(); break;
    case PixelBrushPaint: case PixelBrushPencil: case PixelBrushAir:
        // The offset in Akt::Action is the brush type (paint 0, pencil 1, air 2), so the order of
        // the two enums must stay the same. The brush shapes below work alike.
        f.setCurrentPixelBrushType(BrushType(a - PixelBrushPaint));
        break;
    case PixelBrushCircle: case PixelBrushSquare: f.setBrushShape(BrushShape(a - PixelBrushCircle)); break;
    // Each dropper adds one flag and falls through to the next: the half dropper sets both, the
    // once dropper one, the plain dropper none. The flags are set before the tool is chosen.
    case OnceHalfDropper: f.mDropHalf = true; [[fallthrough]];
    case OnceDropper: f.mDropOnce = true; [[fallthrough]];
    case ColorDropper: tool(FavelApp::COLOR_DROP); break;
    case ScreenPicker: case TempScreenPicker: window().activateScreenPicker(); break;
    case ToggleCirclePicker: case HoldCirclePicker: f.toggleCirclePicker(false); break;
    case Invert: f.invert(); break;
    case ColorSwap: f.swapColors(); break;
    case CycleFillTool: window().cycleFillTool(); break;
    case CycleShapeTool: window().cycleShapeTool(); break;
    case CycleSelectTool: window().cycleSelectTool(); break;
    case FloodFill: tool(FavelApp::FILL); break;
    case Gradient: tool(FavelApp::GRADIENT); break;
    case Noise: tool(FavelApp::NOISE); break;
    case Line: tool(FavelApp::LINE); break;
    case SimpleShape: tool(FavelApp::SIMPLE_POLYGON); break;
    case TwoAxisShape: tool(FavelApp::TWO_AXIS_POLYGON); break;
    case ClearSnapTargets: BasicDrawingTool::mSnapTargets.clear(); break;
    case ToggleSnapTargets: {
        Prefs& prefs = Prefs::instance();
        prefs.ShowSnapTargets = !prefs.ShowSnapTargets;
        prefs.setCallback();
        break;
    }
    case Outline: tool(FavelApp::GRID_PAINT); break;
    case CycleOutline:
        // The four modes go round: after mode 3 comes mode 0.
        f.setGridToolMode(FavelApp::GridToolMode((f.mGridToolMode + 1) % 4));
        Util::updateGUIValues(false);
        break;
    case Erase: tool(FavelApp::ERASE); break;
    // This only switches the mode on; releaseAction switches it off. The other temporary modes
    // work the same way, so a new one needs a case in both functions.
    case QuickErase: f.setQuickErase(true); break;
    case MarqueeSelect: tool(FavelApp::MARQUEE_SELECT); break;
    case MagicWand: tool(FavelApp::MAGIC_WAND); break;
    case BrushSelect: tool(FavelApp::SELECT); break;
    case LassoSelect: tool(FavelApp::LASSO_SELECT); break;
    case PolySelect: tool(FavelApp::POLYGON_SELECT); break;
    case ZoomTool: tool(FavelApp::ZOOM_IN); break;
    case ZoomIn: f.zoomIn(); break;
    case ZoomOut: f.zoomOut(); break;
    case ZoomDrag: f.setTargetZoom(f.getTargetZoom() + amount); break;
    case ZoomAll: f.zoomTo(FavelApp::ZOOM_CANVAS); break;
    case ZoomFrame: f.zoomTo(FavelApp::ZOOM_EXPORT_AREA); break;
    case ZoomPixel: f.zoomTo(FavelApp::ZOOM_PIXELS); break;
    case ZoomPixelTemp: f.setPixelOverviewMode(true); break;
    case FrameTool: tool(FavelApp::FRAMING); break;
    case FocusFrameSelection: f.updateFocusAreaFromSelection(); break;
    case ClearFocusFrame: f.clearFocusArea(); break;
    case FreeTransform: freeTransform(); break;
    case LayerTransform: tool(FavelApp::LAYER_TRANSFORM); break;
    case Pan: tool(FavelApp::PAN); break;
    case OncePan: case TempPan: f.setQuickPan(true); break;
    case NextSubgrid: subgrid([](FavelDrawer& mode) { return mode.nextBrush(); }); break;
    case PrevSubgrid: subgrid([](FavelDrawer& mode) { return mode.previousBrush(); }); break;
    case SubGridZuravo: case SubGridHalf120: case SubGridHalf60: case SubGridHalfFlat: case SubGridAll:
    case SubGridHZuravo: case SubGridBigZiz: case SubGridZiz: case SubGridExel:
        if (FavelDrawer* mode = f.getCurrentDrawer())
            mode->selectBrush(unsigned(a - SubGridZuravo + 1));
        break;
    case Save: window().saveFile(); break;
    case ExportImage: window().exportAs(false); break;
    case ExportAnimation: window().exportAnimation(false); break;
    case Export: case ExportAgain:
        // Fewer than two frames make a still image, more an animation. ExportAgain takes the same
        // path with the again flag set.
        frames < 2 ? window().exportAs(a == ExportAgain) : window().exportAnimation(a == ExportAgain);
        break;
    case ImportImageSequence: importFrames(); window().focusOnFavels(); break;
    case ImportSpritesheet: window().importSpriteSheet(); break;
    case ToggleGrid: toggleDocSetting(doc.gridDisabled); break;
    case TogglePixelGrid: toggleDocSetting(doc.showPixelGrid); break;
    case ToggleGlow: toggleDocSetting(doc.glowOff); break;
    case ToggleFullscreen: Util::toggleFullScreen(); break;
    case ToggleAnimationMode:
        doc.showTimeline = doc.showTimeline ? 0 : 1;
        f.createDocDataUndoState(false, false);
        Util::updateGUIValues(true);
        break;
    case TabColor: case TabPalette: case TabTexture: case TabDocument: case TabShape: case TabGlow:
    case TabPreview: case TabBrush: case TabInfo: {
        // Indexed by the action's place after TabColor and holding the window's tab number:
        // TabPalette is one place on and opens tab 5. A tab action added or moved in the enum
        // needs its entry here at the same place.
        static const int kTabs[] = {0, 5, 4, 3, 1, 2, 6, 7, 8};
        window().showSettingsTab(kTabs[a - TabColor]);
        break;
    }
    case FlipHTemp: f.setFlipViewportH(true); break;
    case FlipVTemp: f.setFlipViewportV(true); break;
    case ToggleRadialMenu: case HoldRadialMenu: f.toggleRadialMenu(); break;
    case FirstFrame: f.setFrame(0); break;
    case LastFrame: f.setFrame(frames - 1); break;
    // The number of frames is added before the modulo so that the value can't go negative: from
    // frame 0 of 5 it is (0 + 4) % 5 = 4, the last one. NextFrame wraps from 4 to 0.
    case PrevFrame: f.setFrame((frame + frames - 1) % frames); break;
    case NextFrame: f.setFrame((frame + 1) % frames); break;
    case PlayPause: Util::playPause(); break;
    case ToggleOnion: toggleOnion(layer); break;
    case InsertFrame: f.addFrame(1); break;
    case InsertEmptyCel: f.shiftCelsToRight(); break;
    case InsertKeyCel: f.addCelToRight(false); break;
    case InsertEmptyKeyCel: f.addCelToRight(true); break;
    case DeleteFrame: f.removeFrame(frame); break;
    case DeleteCel: deleteCel(layer, frame); break;
    case AnimationSettings: window().showAnimationSettings(); break;
    case NextLayer: case PrevLayer:
        f.pageScroll(0, a == NextLayer ? 1 : -1);
        // Audition mode stays on until the release of the key turns it off in releaseAction.
        f.setLayerAuditionMode(true);
        break;
    case QuickSelectTool: tool(FavelApp::FAST_LAYER_SELECT); break;
    case ToggleLayerAudition: f.setLayerAuditionMode(!f.layerAuditionMode()); break;
    case TempLayerAudition: f.setLayerAuditionMode(true); break;
    case NewLayerFavel: f.addLayer(Layer::LayerPlain); break;
    case NewLayerPixel: f.addPixelLayer(false); break;
    case NewGroup: window().addGroupWithSelection(); break;
    case NewLayerAdjustment:
        // The layer is added first so that the properties window has it to work on; cancelling
        // takes it away again with an undo.
        if (f.addLayer(Layer::LayerAdjustment) && !window().showLayerPropertiesWindow())
            f.undo(false);
        break;
    case NewLayerMask: f.addMaskForLayer(layer); break;
    case LayerFromSelection: f.addLayerFromSelection(); break;
    case DuplicateLayer: duplicateLayer(layer); break;
    case DeleteLayer: window().deleteSelectedLayer(); break;
    case MergeLayer: f.mergeLayerDown(layer); break;
    case ConvertLayer: convertLayer(layer); break;
    case LayerOpacityDrag: dragLayerProperty(0, layer, frame, amount); break;
    case LayerGlowDrag: dragLayerProperty(1, layer, frame, amount); break;
    case LayerSettings: window().showLayerPropertiesWindow(); break;
    default:
        // Each group runs in steps of ten percent without gaps in the enum, so the offset gives
        // the value: Opacity70 is 7 places after Opacity0 and sets 0.7.
        if (a >= Opacity0 && a <= Opacity100)
            f.setAlpha(float(a - Opacity0) * 0.1f);
        else if (a >= Flow0 && a <= Flow100)
            f.setFlow(float(a - Flow0) * 0.1f);
        else if (a >= Hardness0 && a <= Hardness100)
            f.setBrushHardness(float(a - Hardness0) * 0.1f);
        else
            return false;
        break;
    }
    return true;
}

} // namespace

ActionWindow& window()
{
    // Callers can use the result without a null check, since this do-nothing window stands in when
    // none is installed.
    static ActionWindow none;
    return installedWindow ? *installedWindow : none;
}

void setActionWindow(ActionWindow* window) { installedWindow = window; }

bool doAction(Action a, float amount)
{
    // Ids come from files too (radial menus); one outside the table runs nothing.
    if (a < 0 || a >= kActionCount || !actionIsAvailable(a))
        return false;
    Loggin::instance()(4, "do action %s at t=%.2f\n", nameForAction(a).c_str(), double(Loggin::getCurrentTime()));
    return run(a, amount);
}

// A double tap of a drag action jumps to the full value and one of a zoom action to a fitting
// zoom. These cases answer true whatever doAction says; the rest simply run once more and pass its
// answer on.
bool doubleTapAction(Action a)
{
    switch (a) {
    case BrushOpacityDrag: doAction(Opacity100, 1.0f); return true;
    case BrushHardnessDrag: doAction(Hardness100, 1.0f); return true;
    case BrushFlowDrag: doAction(Flow100, 1.0f); return true;
    case ZoomTool:
        zoomForDocument();
        // Goes back to the tool used before the zoom tool, so the double tap zooms without leaving
        // the user in it.
        app().setTool(FavelApp::ClickMode(app().getPreviousTool()));
        return true;
    case ZoomDrag: zoomForDocument(); return true;
    case ZoomPixelTemp: doAction(ZoomPixel, 1.0f); return true;
    default: return doAction(a, 1.0f);
    }
}

// A forced release ends the action whether or not its key is marked as held, and leaves the mark
// alone. An unforced one needs the mark and clears it, so a second release does nothing.
bool releaseAction(Action a, bool force)
{
    if (a < 0 || a >= kActionCount)
        return false;
    KeyBindings& b = KeyBindings::instance();
    if (!force) {
        if (!b.pressMask[a])
            return true;
        b.pressMask[a] = 0;
    }
    FavelApp& f = app();
    switch (a) {
    case TempScreenPicker: window().deactivateScreenPicker(true); return true;
    case HoldCirclePicker: f.hideCirclePicker(); return true;
    case QuickErase: f.setQuickErase(false); return true;
    case ZoomPixelTemp: f.setPixelOverviewMode(false); return true;
    case FlipHTemp: f.setFlipViewportH(false); return true;
    case FlipVTemp: f.setFlipViewportV(false); return true;
    case TempPan: f.setQuickPan(false); return true;
    case HoldRadialMenu: f.hideRadialMenu(); return true;
    case NextLayer: case PrevLayer: case TempLayerAudition: f.setLayerAuditionMode(false); return true;
    // Ends the quick pan just as TempPan does but answers false, as do the actions that have
    // nothing to end.
    case OncePan: f.setQuickPan(false); return false;
    default: return false;
    }
}

} // namespace Akt
