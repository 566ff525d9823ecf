#pragma once
// The action system: every editor command is an Akt::Action. The table answers each
// action's names, key, category and flags (AktTable.cpp); keys reach actions through
// the binding maps (AktShortcuts.cpp), which the key file stores (AktKeyFile.cpp);
// doAction runs them (AktRun.cpp) and AktState.cpp answers what menus ask of them.
#include <string>

class ActionWindow;

namespace Akt {

enum Action : int {
    None, ColorSwatch, RevColorPicker, SetBW, Undo, Redo, Copy, Cut, Paste, SelectNone, SelectAll,
    SelectAllWrapped, InvertSelection, ExpandSelection, ContractSelection, FeatherSelection, SelectBorder,
    FillSelection, OutlineSelection, EraseSelection, FlipHorizontal, FlipVertical, AdjustColors,
    ReapplyAdjustment, Brush, BrushAndCycle, BrushPresetsMenu, BrushSizeDrag, BrushOpacityDrag,
    BrushHardnessDrag, BrushFlowDrag, BrushSizeUp, BrushSizeDown, OpacityUp, OpacityDown, FlowUp, FlowDown,
    BrushHardnessUp, BrushHardnessDown, CycleBrush, PixelBrushPaint, PixelBrushPencil, PixelBrushAir,
    PixelBrushCircle, PixelBrushSquare, ColorDropper, OnceDropper, OnceHalfDropper, ScreenPicker,
    TempScreenPicker, ShowColorPicker, ToggleCirclePicker, HoldCirclePicker, Invert, ColorSwap, FillTool,
    CycleFillTool, FloodFill, Gradient, Noise, ShapeTool, CycleShapeTool, Line, SimpleShape, TwoAxisShape,
    ClearSnapTargets, ToggleSnapTargets, Outline, CycleOutline, Erase, QuickErase, SelectionTool,
    CycleSelectTool, MarqueeSelect, MagicWand, BrushSelect, LassoSelect, PolySelect, ZoomTool, ZoomIn, ZoomOut,
    ZoomDrag, ZoomAll, ZoomPixel, ZoomFrame, ZoomPixelTemp, FrameTool, FocusFrameSelection, ClearFocusFrame,
    FreeTransform, LayerTransform, Pan, OncePan, NextSubgrid, PrevSubgrid, SubGridZuravo, SubGridHalf120,
    SubGridHalf60, SubGridHalfFlat, SubGridAll, SubGridHZuravo, SubGridBigZiz, SubGridZiz, SubGridExel, Save,
    ExportImage, ExportAnimation, Export, ExportAgain, ImportImageSequence, ImportSpritesheet, ToggleGrid,
    TogglePixelGrid, ToggleGlow, ToggleFullscreen, ToggleAnimationMode, TabColor, TabPalette, TabTexture,
    TabDocument, TabShape, TabGlow, TabPreview, TabBrush, TabInfo, FlipHTemp, FlipVTemp, TempPan,
    ToggleRadialMenu, HoldRadialMenu, FirstFrame, PrevFrame, PlayPause, NextFrame, LastFrame, ToggleOnion,
    InsertFrame, InsertEmptyCel, InsertKeyCel, InsertEmptyKeyCel, DeleteFrame, DeleteCel, AnimationSettings,
    NextLayer, PrevLayer, QuickSelectTool, ToggleLayerAudition, TempLayerAudition, NewLayerFavel,
    NewLayerPixel, NewGroup, NewLayerAdjustment, NewLayerMask, LayerFromSelection, DuplicateLayer, DeleteLayer,
    MergeLayer, ConvertLayer, LayerOpacityDrag, LayerGlowDrag, LayerSettings,
    Opacity0, Opacity10, Opacity20, Opacity30, Opacity40, Opacity50, Opacity60, Opacity70, Opacity80,
    Opacity90, Opacity100,
    Flow0, Flow10, Flow20, Flow30, Flow40, Flow50, Flow60, Flow70, Flow80, Flow90, Flow100,
    Hardness0, Hardness10, Hardness20, Hardness30, Hardness40, Hardness50, Hardness60, Hardness70,
    Hardness80, Hardness90, Hardness100,
    NumActions
};
// Actions are numbered 0 .. kActionCount - 1.
constexpr int kActionCount = NumActions;

// The table (AktTable.cpp). Ids outside the table have no names and no flags.
std::string nameForAction(Action a);
std::string GUINameForAction(Action a);
std::string descriptionForAction(Action a);
std::string iconForAction(Action a);
std::string categoryForAction(Action a);
std::string defaultShortcutForAction(Action a);
// Case-insensitive; None when unknown. A name two actions share gives the higher id.
Action actionFromName(const std::string& name);
Action actionFromGUIName(const std::string& name);
bool actionCanAutorepeat(Action a);
bool isMomentaryAction(Action a);
bool actionIsCheckable(Action a);
bool actionIsDraggable(Action a);
bool canCustomizeKey(Action a);
bool actionCanBeOnRadialMenu(Action a);
bool actionWantsSeparator(Action a);
Action getActionForTool(int tool);

// The binding maps and key dispatch (AktShortcuts.cpp). Key texts as
// Util::QTKeyToString makes them, compared without regard to case.
// True when the text is bound to an action, whether or not it ran.
bool doActionForShortcut(const std::string& keys, bool pressed, bool autoRepeat);
Action actionFromShortcut(const std::string& keys);
// The current binding; the first read loads the user's key file.
std::string shortcutForAction(Action a);
// Stores a binding as it is, without the rules of setShortcutForAction.
void _setShortcutForAction(Action a, const std::string& key);
void updateShortcutMaps();
void updateShortcutLookup();
// Whether hold action a is held down by its key.
bool isHeld(Action a);
// Forgets the bindings, the held keys and the last press, so that the next read loads
// the key file again; for tests, which start each from a fresh home.
void resetShortcutState();

// The key file and the binding rules (AktKeyFile.cpp).
std::string userShortcutsFile();
bool loadShortcuts(const std::string& path);
// False, after logging why, when the file could not be written.
bool saveShortcuts(const std::string& path);
void loadDefaultShortcuts();
// "" when stored, else why not; ask puts a conflict to the user.
std::string setShortcutForAction(Action a, const std::string& key, bool ask);
// Keys and modifiers are named here as they are stored.
std::string platformShortcut(const std::string& key);

// Running actions (AktRun.cpp).
bool doAction(Action a, float amount);
bool doubleTapAction(Action a);
bool releaseAction(Action a, bool force);

// What menus and the radial menu ask of an action (AktState.cpp).
bool actionIsAvailable(Action a);
bool actionIsChecked(Action a);
bool actionIsActiveTool(Action a);
std::string liveNameForAction(Action a);
float getDragPercent(Action a);

// The main window's side of the actions; without one installed its no-op default.
ActionWindow& window();
void setActionWindow(ActionWindow* window);

} // namespace Akt
