// The static side of the actions: names, descriptions, icons, categories, default
// keys, flags, and the lookups by name.
#include "commands/ActionContext.h"
#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

namespace Akt {
namespace {

// A row's position is its action id. The name, key and icon must not be null because they are
// turned into std::string directly, and an empty string there means no default key or no icon.
// Only gui and description have a fallback for null.
struct Row {
    const char* name;
    const char* gui; // null: the identifier
    const char* key;
    const char* description;
    const char* icon; // file in ./Resources/ui/actions/, or a path from ./Resources/ui/
};

// Ends in a slash so that a bare file name can be appended to it.
const char* const kActions = "./Resources/ui/actions/";

// Ids 0 .. 160; the percentage steps after them are made from their step.
const Row kRows[] = {
    {"None", nullptr, "", "", ""},
    {"ColorSwatch", "Color Swatch", "", "", ""},
    {"RevColorPicker", "Color Picker", "", "", ""},
    {"SetBW", "Set Black & White", "", "", ""},
    {"Undo", nullptr, "Ctrl+Z", "", "/Radial_Undo_Normal.png"},
    {"Redo", nullptr, "Ctrl+Shift+Z", "", "/Radial_Redo_Normal.png"},
    {"Copy", nullptr, "", "", "copy.png"},
    {"Cut", nullptr, "", "", ""},
    {"Paste", nullptr, "", "", ""},
    {"SelectNone", "Select None", "Ctrl+D", "Select none.  The ESC key also works for this.", ""},
    {"SelectAll", "Select All", "Ctrl+A", "", ""},
    {"SelectAllWrapped", "Select All Wrapped", "Ctrl+Shift+A", "Select the whole canvas, wrapping across its edges.", ""},
    {"InvertSelection", "Invert Selection", "Ctrl+Shift+I", "", ""},
    {"ExpandSelection", "Expand Selection", "", "Grows the current selection by the specified number of pixels/Favels.", ""},
    {"ContractSelection", "Contract Selection", "", "Shrinks the current selection by the specified number of pixels/Favels.", ""},
    {"FeatherSelection", "Feather Selection", "", "Softens the edge of the pixel selection.", ""},
    {"SelectBorder", "Select Border", "", "Selects a band along the edge of the current selection.", ""},
    {"FillSelection", "Fill Selection", "Ctrl+F", "", ""},
    {"OutlineSelection", "Outline Selection", "", "Draws outlines around the selected Favels.", ""},
    {"EraseSelection", "Erase Selection", "", "Erases what is selected.", ""},
    {"FlipHorizontal", "Flip Horizontal", "", "Mirrors the selection left to right.", ""},
    {"FlipVertical", "Flip Vertical", "", "Mirrors the selection top to bottom.", ""},
    {"AdjustColors", "Adjust Colors", "", "Opens the color adjustment dialog.", ""},
    {"ReapplyAdjustment", "Adjust Colors Again", "", "Applies the last color adjustment again.", ""},
    {"Brush", nullptr, "B", "Switch to the brush tool.", ""},
    {"BrushAndCycle", "Brush", "", "Switch to the brush tool, or to the next subgrid when it is current.", ""},
    {"BrushPresetsMenu", "Brush List", "", "Shows the brush presets at the mouse.", ""},
    {"BrushSizeDrag", "Brush Size (Drag)", "", "Drag up and down to quickly adjust brush size", ""},
    {"BrushOpacityDrag", "Brush Opacity (Drag)", "", "Drag up and down to quickly adjust brush opacity", ""},
    {"BrushHardnessDrag", "Brush Hardness (Drag)", "", "Drag up and down to quickly adjust brush hardness", ""},
    {"BrushFlowDrag", "Brush Flow (Drag)", "", "Drag up and down to quickly adjust brush flow", ""},
    {"BrushSizeUp", "Brush Size +", "]", "Makes the brush larger.", ""},
    {"BrushSizeDown", "Brush Size -", "[", "Makes the brush smaller.", ""},
    {"OpacityUp", "Brush Opacity +", "", "Raises the brush opacity.", ""},
    {"OpacityDown", "Brush Opacity -", "", "Lowers the brush opacity.", ""},
    {"FlowUp", "Brush Flow +", "", "Raises the brush flow.", ""},
    {"FlowDown", "Brush Flow -", "", "Lowers the brush flow.", ""},
    {"BrushHardnessUp", "Brush Hardness +", "Shift+}", "Makes the brush harder.", ""},
    {"BrushHardnessDown", "Brush Hardness -", "Shift+{", "Makes the brush softer.", ""},
    {"CycleBrush", "Cycle Brush Type", "Shift+B", "Switches to the next pixel brush type.", ""},
    {"PixelBrushPaint", "Paint Brush", "", "Use the paint brush on pixel layers.", ""},
    {"PixelBrushPencil", "Pencil Brush", "", "Use the pencil on pixel layers.", ""},
    {"PixelBrushAir", "Airbrush", "", "Use the airbrush on pixel layers.", ""},
    {"PixelBrushCircle", "Pixel Circle Brush", "", "Use a round pixel brush.", ""},
    {"PixelBrushSquare", "Pixel Square Brush", "", "Use a square pixel brush.", ""},
    {"ColorDropper", "Color Dropper Tool", "I", "Switch to the color dropper tool.", ""},
    {"OnceDropper", "Color Dropper (Once)", "", "Switch to the dropper tool for one click only.", ""},
    {"OnceHalfDropper", "Half Dropper (Once)", "",
     "Switch to to the 50% dropper tool for one click only. Sampled color will be mixed with the current color.", ""},
    {"ScreenPicker", "Screen Dropper", "Shift+C", "Pick a color from anywhere on the screen.", ""},
    {"TempScreenPicker", "Screen Color Dropper (Hold)", "", "Hold key to pick a color from anywhere on the screen.", ""},
    {"ShowColorPicker", "Color Picker", "C", "Opens the color picker.", ""},
    {"ToggleCirclePicker", "Floating Color Picker", "Alt+C", "Shows or hides the floating color picker.", ""},
    {"HoldCirclePicker", "Floating Color Picker (Hold)", "", "Shows the floating color picker while the key is held.", ""},
    {"Invert", "Invert Color", "Ctrl+I", "Inverts the colors of the selection.", ""},
    {"ColorSwap", "Color Swap", "X", "Swaps the foreground and background colors.", ""},
    {"FillTool", "Current Fill Tool", "G", "Switch to the current fill tool.", ""},
    {"CycleFillTool", "Cycle Fill Tools", "Shift+G", "Switch to the next fill tool.", ""},
    {"FloodFill", "Flood Fill", "", "Switch to the flood fill tool.", "filltool.png"},
    {"Gradient", nullptr, "", "Switch to the gradient tool.", "gradienttool.png"},
    {"Noise", nullptr, "", "Switch to the noise tool.", "Noisetool.png"},
    {"ShapeTool", "Current Shape Tool", "L", "Switch to the current shape tool.", ""},
    {"CycleShapeTool", "Cycle Shape Tools", "Shift+L", "Switch to the next shape tool.", ""},
    {"Line", nullptr, "", "Switch to the line tool.", "linetool.png"},
    {"SimpleShape", "Simple Shape", "", "Switch to the simple shape tool.", "elipsetool.png"},
    {"TwoAxisShape", "Two-Axis Shape", "", "Switch to the two-axis shape tool.", "elipsetwoaxis.png"},
    {"ClearSnapTargets", "Clear Snap-Points", "", "Removes every snap-point.", "snap_clear.png"},
    {"ToggleSnapTargets", "Show/Hide Snap-Points", "", "Shows or hides the snap-points.", ""},
    {"Outline", "Outline", "O", "Switch to the outline tool.", "/outline_normal.png"},
    {"CycleOutline", "Cycle Outline Mode", "", "Switch the outline tool to its next mode.", ""},
    {"Erase", nullptr, "E", "Switch to the eraser tool.", ""},
    {"QuickErase", "Quick Erase", "Q", "Hold key to temporarily switch to the eraser tool.", ""},
    {"SelectionTool", "Current Selection Tool", "S", "Switch to the current selection tool.", ""},
    {"CycleSelectTool", "Cycle Selection Tools", "Shift+S", "Switch to the next selection tool.", ""},
    {"MarqueeSelect", "Marquee Select", "", "Switch to the marquee selection tool.", "/marquee_normal.png"},
    {"MagicWand", "Magic Wand", "", "Switch to the magic wand tool.", "magicwandtool.png"},
    {"BrushSelect", "Brush Select", "", "Switch to the brush selection tool.", "paintselectiontool.png"},
    {"LassoSelect", "Lasso Select", "", "Switch to the lasso selection tool.", "lasso_free.png"},
    {"PolySelect", "Polygon Select", "", "Switch to the polygon selection tool.", "lasso_poly.png"},
    {"ZoomTool", "Zoom Tool", "Z", "Switch to the zoom tool.", "/zoom_normal.png"},
    {"ZoomIn", "Zoom In", "Ctrl+=", "", ""},
    {"ZoomOut", "Zoom Out", "Ctrl+-", "", ""},
    {"ZoomDrag", "Zoom (Drag)", "", "Drag up and down to zoom.", ""},
    {"ZoomAll", "Zoom Canvas", "Ctrl+0", "Zooms to show the whole canvas.", ""},
    {"ZoomPixel", "Pixel Zoom", "", "Zooms to the document's pixel scale.", ""},
    {"ZoomFrame", "Zoom Frame", "", "Zooms to show the export area.", ""},
    {"ZoomPixelTemp", "Pixel Zoom (Hold)", "R", "Hold key to see the document at its pixel scale.", ""},
    {"FrameTool", "Frame Tool", "F", "Switch to the focus frame tool.", ""},
    {"FocusFrameSelection", "Frame Selection", "", "Sets the focus frame around the selection.", ""},
    {"ClearFocusFrame", "Clear Focus Frame", "", "Removes the focus frame.", ""},
    {"FreeTransform", "Free Transform", "Ctrl+T", "Switch to the free transform tool (requires a selection).", ""},
    {"LayerTransform", "Layer Transform", "T", "Switch to the layer transform tool.", ""},
    {"Pan", "Pan Tool", "", "Switch to the pan tool.", "/pan_normal.png"},
    {"OncePan", "Pan (Once)", "",
     "Switch to the pan tool and switch back automatically after clicking and dragging.", "/pan_normal.png"},
    {"NextSubgrid", "Next Subgrid", "Alt+]", "Switch to the next Zuravo subgrid.", ""},
    {"PrevSubgrid", "Previous Subgrid", "Alt+[", "Switch to the previous Zuravo subgrid.", ""},
    {"SubGridZuravo", "Zuravo", "Alt+1", nullptr, "ShardsZuravos.png"},
    {"SubGridHalf120", "Ramp Right", "Alt+2", nullptr, ""},
    {"SubGridHalf60", "Ramp Left", "Alt+3", nullptr, ""},
    {"SubGridHalfFlat", "Ramp Forward", "Alt+4", nullptr, ""},
    {"SubGridAll", "All Shards", "Alt+5", nullptr, ""},
    {"SubGridHZuravo", "Hor. Zuravo", "Alt+6", nullptr, ""},
    {"SubGridBigZiz", "Big Vud", "Alt+7", nullptr, ""},
    {"SubGridZiz", "Vud", "Alt+8", nullptr, ""},
    {"SubGridExel", "X-els", "Alt+9", nullptr, ""},
    {"Save", nullptr, "", "", ""},
    {"ExportImage", "Export Image", "Ctrl+E", "Export the current frame as an image.", ""},
    {"ExportAnimation", "Export Animation", "", "Export the frames as an animation.", ""},
    {"Export", "Export (Smart)", "", "Export static image or animation, depending on current document mode.", ""},
    {"ExportAgain", "Export Again", "Ctrl+Shift+E", "Export again with the last settings.", ""},
    {"ImportImageSequence", "Import Pixel Animation", "", "Import image files as the frames of a pixel layer.", ""},
    {"ImportSpritesheet", "Import Spritesheet", "", "Import a sprite sheet as frames.", ""},
    {"ToggleGrid", "Toggle Vector Grid", "Ctrl+G", "Shows or hides the grid.", ""},
    {"TogglePixelGrid", "Toggle Pixel Grid", "Ctrl+P", "Shows or hides the pixel grid.", ""},
    {"ToggleGlow", "Toggle Glow", "Ctrl+Shift+G", "Switches glow on or off.", ""},
    {"ToggleFullscreen", "Toggle Fullscreen", "Ctrl+Return", "", ""},
    {"ToggleAnimationMode", "Toggle Timeline", "", "Switches between the timeline and the layers.", ""},
    {"TabColor", "Color Tab", "", "Shows the color tab.", ""},
    {"TabPalette", "Palette Tab", "", "Shows the palette tab.", ""},
    {"TabTexture", "Texture Tab", "", "Shows the texture tab.", ""},
    {"TabDocument", "Document Tab", "", "Shows the document tab.", ""},
    {"TabShape", "Shape Tab", "", "Shows the shape tab.", ""},
    {"TabGlow", "Glow Tab", "", "Shows the glow tab.", ""},
    {"TabPreview", "Preview Tab", "", "Shows the preview tab.", ""},
    {"TabBrush", "Brush Editor", "", "Shows the brush editor.", ""},
    {"TabInfo", "Info Tab", "", "Shows the info tab.", ""},
    {"FlipHTemp", "Flip Horizontal (Hold)", "H", "Hold key to see the canvas mirrored left to right.", ""},
    {"FlipVTemp", "Flip Vertical (Hold)", "V", "Hold key to see the canvas mirrored top to bottom.", ""},
    {"TempPan", "Pan (Hold)", "Space", "Hold key to pan the canvas.", "/pan_normal.png"},
    {"ToggleRadialMenu", "Radial Menu", "", "Shows or hides the radial menu.", ""},
    {"HoldRadialMenu", "Radial Menu (Hold)", "", "Show the radial menu while the buttonis held.", ""},
    {"FirstFrame", "First Frame", "", "Go to the first frame.", ""},
    {"PrevFrame", "Previous Frame", ",", "Go to the previous frame.", ""},
    {"PlayPause", "Play/Pause", "P", "Starts or stops playback.", "play.png"},
    {"NextFrame", "Next Frame", ".", "Go to the next frame.", ""},
    {"LastFrame", "Last Frame", "", "Go to the last frame.", ""},
    {"ToggleOnion", "Toggle Onion Skinning", "", "Switches onion skinning of the current layer on or off.", ""},
    {"InsertFrame", "Insert Frame", "=", "Inserts a frame.", ""},
    {"InsertEmptyCel", "Insert Empty Cel", "", "Inserts an empty hold after the current frame.", ""},
    {"InsertKeyCel", "Insert Key Cel", "", "Inserts a copy of the current cel after the current frame.", ""},
    {"InsertEmptyKeyCel", "Insert Clean Key Cel", "", "Inserts a blank cel after the current frame.", ""},
    {"DeleteFrame", "Delete Frame", "", "Deletes the current frame.", ""},
    {"DeleteCel", "Delete Cel", "", "Delete the current cel and shift the layer's cels leftward to close the gap.", ""},
    {"AnimationSettings", "Animation Settings", "", "Opens the animation settings.", ""},
    {"NextLayer", "Next Layer", "", "Go to the next layer and isolate it while the key is held.", ""},
    {"PrevLayer", "Previous Layer", "", "Go to the previous layer and isolate it while the key is held.", ""},
    {"QuickSelectTool", "Layer Quick Select", "W", "Switch to the tool that picks the layer under the mouse.", ""},
    {"ToggleLayerAudition", "Isolate Layer (Toggle)", "", "Shows the current layer alone, or all layers again.", ""},
    {"TempLayerAudition", "Isolate Layer (Hold)", "`", "Hold key to show the current layer alone.", ""},
    {"NewLayerFavel", "New Favel Layer", "Ctrl+Shift+N", "Adds a Favel layer.", ""},
    {"NewLayerPixel", "New Pixel Layer", "Ctrl+Shift+P", "Adds a pixel layer.", ""},
    {"NewGroup", "New Layer Group", "", "Groups the selected layers.", ""},
    {"NewLayerAdjustment", "New Adjustment Layer", "", "Adds an adjustment layer.", ""},
    {"NewLayerMask", "Add Layer Mask", "", "Adds a mask to the current layer.", ""},
    {"LayerFromSelection", "Layer From Selection", "", "Create a containing the current selection.", ""},
    {"DuplicateLayer", "Duplicate Layer", "", "Duplicates the current layer.", ""},
    {"DeleteLayer", "Delete Layer", "", "Deletes the selected layer.", ""},
    {"MergeLayer", "Merge Layer", "Ctrl+Shift+M",
     "Merge the current layer with the one below it.  If one is a pixel layer, the other will be rasterized first.", ""},
    {"ConvertLayer", "Rasterize/Vectorize Layer", "",
     "Convert a pixel layer to Favels and vice versa.  This conversion will generally not be perfect.", ""},
    {"LayerOpacityDrag", "Layer Opacity (Drag)", "", "Drag up and down to adjust the layer's opacity.", ""},
    {"LayerGlowDrag", "Layer Glow (Drag)", "", "Drag up and down to adjust the layer's glow.", ""},
    {"LayerSettings", "Layer Settings", "Ctrl+L", "Opens the layer properties.", ""},
};
// Guards the number of rows only. Two swapped rows would still compile and give both actions the
// wrong name, key and icon, so keep the rows in the order of the ids.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == Opacity0, "one row for each action before the steps");

// The three runs of percentage steps: 0%, 10%, ... 100%.
struct Steps {
    // The id of the 0% step. The other ten must follow it without gaps, since the percentage is
    // worked out as (id - first) * 10.
    Action first;
    const char* name;
    const char* gui;
};
// Three runs of eleven ids make 33, which is the span 161 to 193 that categoryForAction files
// under the brush tools.
const Steps kSteps[] = {{Opacity0, "Opacity", "Brush Opacity"}, {Flow0, "Flow", "Brush Flow"},
                        {Hardness0, "Hardness", "Brush Hardness"}};

// Passing this test alone does not permit indexing kRows: the percentage steps are valid ids too,
// but lie past the end of the table. Code that reads a row must rule out stepsOf as well.
bool valid(Action a) { return a >= 0 && a < kActionCount; }

// Gives the run that an id belongs to, or null for an ordinary action. The upper bound is
// inclusive because the 100% step sits 10 after the first.
const Steps* stepsOf(Action a)
{
    for (const Steps& steps : kSteps)
        if (a >= steps.first && a <= steps.first + 10)
            return &steps;
    return nullptr;
}

// Takes plain ints so that a list can hold either action names or raw ids, as actionWantsSeparator
// does.
bool among(Action a, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), int(a)) != ids.end(); }
// Both ends are included. Callers that pass action names rely on the order of the ids, so moving
// an action can silently carry it into or out of such a range.
bool within(Action a, int first, int last) { return a >= first && a <= last; }

// Applied both when a name map is filled and when it is searched; using it on one side only would
// make mixed-case names miss.
std::string upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

// Upper-cased name to id, later ids overwriting earlier ones.
std::map<std::string, Action> nameMap(std::string (*name)(Action))
{
    std::map<std::string, Action> map;
    // Runs over every action, so the names of the percentage steps can be looked up although they
    // have no rows.
    for (int a = 0; a < kActionCount; ++a)
        map[upper(name(Action(a)))] = Action(a);
    return map;
}

// An unknown name gives None, the same answer as the name "None" itself, so callers cannot tell
// the two apart.
Action lookup(const std::map<std::string, Action>& map, const std::string& name)
{
    auto it = map.find(upper(name));
    return it == map.end() ? None : it->second;
}

// The icon of a tool-group action: the image of the tool its button shows.
std::string groupIcon(int group, std::initializer_list<std::pair<int, const char*>> icons)
{
    // Asks for the group's current tool on every call, so the icon follows the last tool chosen in
    // that group. A tool missing from the list gives an empty string.
    const int tool = window().groupTool(group);
    for (const auto& icon : icons)
        if (icon.first == tool)
            return std::string(kActions) + icon.second;
    return "";
}

} // namespace

// Gives the identifier that actionFromName turns back into an id, which makes it the form to use
// where a name must lead back to its action.
std::string nameForAction(Action a)
{
    // This has to come first: an id outside the range would otherwise read beyond kRows.
    if (!valid(a)) {
        Util::debuggerBreak("Requesting name for invalid action %i\n", int(a));
        return "(No Name)";
    }
    // Steps must be handled before the table is indexed, as their ids start where it ends. The id
    // three past Opacity0 gives "Opacity30".
    if (const Steps* steps = stepsOf(a))
        return steps->name + std::to_string((a - steps->first) * 10);
    return kRows[a].name;
}

// The text meant for people: three past Opacity0 gives "30% Brush Opacity", where nameForAction
// gives "Opacity30". These texts are not unique, as the plain brush and BrushAndCycle are both
// called "Brush".
std::string GUINameForAction(Action a)
{
    if (const Steps* steps = stepsOf(a))
        return std::to_string((a - steps->first) * 10) + "% " + steps->gui;
    if (valid(a) && kRows[a].gui)
        return kRows[a].gui;
    // Reached by rows whose gui is null, such as Undo, which then show their identifier, and by
    // invalid ids, which are reported there.
    return nameForAction(a);
}

// Percentage steps and invalid ids have no description and give an empty string without a debugger
// break.
std::string descriptionForAction(Action a)
{
    if (!valid(a) || stepsOf(a))
        return "";
    // The subgrid rows leave the description null and share this sentence, so SubGridHalf120 reads
    // "Change to the 'Ramp Right' Zuravo subgrid."
    if (!kRows[a].description)
        return "Change to the '" + GUINameForAction(a) + "' Zuravo subgrid.";
    return kRows[a].description;
}

// For the brush, the tool groups and PlayPause the path depends on the current layer, tool or
// playback state, so a caller that keeps the result must ask again when that state changes. The
// other actions take a fixed path from their row.
std::string iconForAction(Action a)
{
    if (!valid(a) || stepsOf(a))
        return "";
    switch (a) {
    case Brush:
    case BrushAndCycle: {
        return currentLayerIsPixel() ? std::string(kActions) + "brush.png" : "./Resources/ui/brush_normal.png";
    }
    case FillTool:
    case CycleFillTool:
        // The first argument picks the group: 0 for fill, 1 for selection, 2 for shapes. The
        // numbers in the list are tool slots and must agree with the order of kTools in
        // getActionForTool, where slot 20 is Noise, 19 is Gradient and 1 is FloodFill.
        return groupIcon(0, {{20, "Noisetool.png"}, {19, "gradienttool.png"}, {1, "filltool.png"}});
    case SelectionTool:
    case CycleSelectTool:
        // Slots 8, 11, 12, 13 and 15 are brush, marquee, lasso, polygon and magic wand in kTools;
        // slot 14 is skipped because it has no action.
        return groupIcon(1, {{8, "paintselectiontool.png"}, {11, "selectiontool.png"}, {12, "lasso_free.png"},
                             {13, "lasso_poly.png"}, {15, "magicwandtool.png"}});
    case ShapeTool:
    case CycleShapeTool:
        // Slots 7, 6 and 5 stand for the two-axis shape, the simple shape and the line.
        return groupIcon(2, {{7, "elipsetwoaxis.png"}, {6, "elipsetool.png"}, {5, "linetool.png"}});
    case PlayPause:
        return std::string(kActions) + (window().isPlaying() ? "pause.png" : "play.png");
    default:
        break;
    }
    const std::string icon = kRows[a].icon;
    // Without this test an action that has no icon would get the bare directory as its path.
    if (icon.empty())
        return "";
    // A leading slash selects the parent directory and doubles as the separator:
    // "/zoom_normal.png" becomes "./Resources/ui/zoom_normal.png", while "copy.png" becomes
    // "./Resources/ui/actions/copy.png".
    return icon[0] == '/' ? "./Resources/ui" + icon : kActions + icon;
}

// Searches ranges of raw ids, so inserting an action shifts every later id and all ranges from
// that point on have to be adjusted. QuickErase, id 70, falls in the range 69 to 70 and gives
// "Tools|Erase".
std::string categoryForAction(Action a)
{
    struct Range {
        // Both ends belong to the range, so a single action is written with the same number twice.
        int first, last;
        const char* category;
    };
    // The ranges run from 0 to 194 without gaps or overlaps, so each id in that span has exactly
    // one category. Keep it so when splitting a range, because the search stops at the first match
    // and a gap would leave actions without a category.
    static const Range kRanges[] = {
        {0, 2, ""}, {3, 3, "Tools|Color"}, {4, 8, "Edit"}, {9, 19, "Select"}, {20, 23, "Edit"},
        {24, 44, "Tools|Brush"}, {45, 54, "Tools|Color"}, {55, 59, "Tools|Fill"}, {60, 64, "Tools|Shape"},
        {65, 66, "Edit"}, {67, 68, "Tools|Outline"}, {69, 70, "Tools|Erase"}, {71, 77, "Tools|Select"},
        {78, 85, "Tools|Zoom"}, {86, 88, "Tools|Frame"}, {89, 92, "Tools|Transform"}, {93, 103, "Zuravo Grid"},
        {104, 109, "File"}, {110, 110, "Animation"}, {111, 126, "View"}, {127, 127, "Tools|Transform"},
        {128, 129, "View"}, {130, 142, "Animation"}, {143, 160, "Layers"}, {161, 193, "Tools|Brush"},
        {194, 194, ""}};
    for (const Range& range : kRanges)
        if (within(a, range.first, range.last))
            return range.category;
    // Reached only by ids outside the ranges; a negative id ends up with the empty category.
    return a > kActionCount ? "General" : "";
}

// updateShortcutMaps calls this for every action that has no binding yet. An empty string means no
// key and is left out of the key lookup.
std::string defaultShortcutForAction(Action a)
{
    // The digit keys set the brush opacity: "1" for 10% up to "9" for 90%. The test must precede
    // the one for steps below, which would give these ids no key.
    if (a >= Opacity10 && a <= Opacity90)
        return std::to_string(a - Opacity0);
    // The id difference here would be 10, which is not a single key, so 100% takes "0". The 0%
    // step has no default key.
    if (a == Opacity100)
        return "0";
    // The flow and hardness steps also end here and start without keys.
    if (!valid(a) || stepsOf(a))
        return "";
    return kRows[a].key;
}

// Ignores case, so "opacity30" finds the 30% opacity step. The map is built on the first call and
// kept, which works because the identifiers never change while the program runs.
Action actionFromName(const std::string& name)
{
    static const std::map<std::string, Action> map = nameMap(nameForAction);
    return lookup(map, name);
}

// Where two actions share a GUI name, the one with the higher id is found: "Brush" gives
// BrushAndCycle rather than the plain brush action, and "Color Picker" gives ShowColorPicker
// rather than RevColorPicker. Use actionFromName where the exact action matters.
Action actionFromGUIName(const std::string& name)
{
    static const std::map<std::string, Action> map = nameMap(GUINameForAction);
    return lookup(map, name);
}

// For actions not listed, doActionForShortcut swallows the repeats of a held key: it reports the
// key as handled but runs nothing. Toggles therefore do not flicker while their key is down.
bool actionCanAutorepeat(Action a)
{
    return among(a, {Undo, Redo, BrushSizeUp, BrushSizeDown, BrushHardnessUp, BrushHardnessDown, PrevFrame, NextFrame});
}

// Decides which actions doActionForShortcut marks in the press mask that isHeld reads. NextLayer
// and PrevLayer belong here because, besides changing the layer, they isolate it while the key is
// held.
bool isMomentaryAction(Action a)
{
    return among(a, {TempScreenPicker, HoldCirclePicker, QuickErase, ZoomPixelTemp, FlipHTemp, FlipVTemp, TempPan,
                     HoldRadialMenu, NextLayer, PrevLayer, TempLayerAudition});
}

// Must name the same actions as the cases of actionIsChecked, which supplies the state of the
// check mark.
bool actionIsCheckable(Action a)
{
    return among(a, {ToggleCirclePicker, ToggleSnapTargets, ToggleGrid, TogglePixelGrid, ToggleGlow,
                     ToggleAnimationMode, ToggleOnion, ToggleLayerAudition});
}

// Lists the seven actions that have a case in getDragPercent; a new drag action needs an entry in
// both. The range stands for the four brush drags for size, opacity, hardness and flow, whose ids
// are consecutive.
bool actionIsDraggable(Action a)
{
    return within(a, BrushSizeDrag, BrushFlowDrag) || among(a, {ZoomDrag, LayerOpacityDrag, LayerGlowDrag});
}

// Starts from a wide range and takes exceptions out, so a new action inside the range is
// customizable until it is excluded here.
bool canCustomizeKey(Action a)
{
    // Everything before SelectNone is fixed, including Undo, Redo, Copy, Cut and Paste. The upper
    // end takes in all the percentage steps.
    if (!within(a, SelectNone, Hardness100))
        return false;
    // The range from SubGridZuravo to Save covers the nine subgrid actions and Save, which
    // directly follows them; an action inserted between them would lose its customizable key as
    // well.
    return !(among(a, {EraseSelection, BrushAndCycle, ZoomDrag, PlayPause, LayerOpacityDrag, LayerGlowDrag}) ||
             within(a, BrushSizeDrag, BrushFlowDrag) || within(a, SubGridZuravo, Save) || within(a, TabColor, TabInfo));
}

// Works by exclusion, so a new action may appear on the radial menu unless it is ruled out here.
bool actionCanBeOnRadialMenu(Action a)
{
    // Needed because an invalid id matches none of the exclusions and would otherwise be accepted.
    if (!valid(a))
        return false;
    // For the brush, fill, shape and selection tools the plain action is excluded but its cycling
    // counterpart, such as CycleFillTool, stays allowed, so each group can still be placed on the
    // menu.
    return !(within(a, None, SetBW) || within(a, BrushSizeUp, BrushHardnessDown) ||
             within(a, PixelBrushPaint, PixelBrushSquare) || within(a, TempPan, HoldRadialMenu) ||
             within(a, Opacity0, Hardness100) ||
             among(a, {Brush, TempScreenPicker, HoldCirclePicker, FillTool, ShapeTool, QuickErase, SelectionTool,
                       ImportImageSequence, ImportSpritesheet}));
}

// These are raw ids, unlike the named lists above, and the compiler will not notice when they go
// stale: 8 is Paste and 124 is TabInfo only while no action is inserted before them.
bool actionWantsSeparator(Action a)
{
    return among(a, {8, 12, 16, 19, 25, 48, 51, 56, 61, 67, 72, 78, 81, 86, 94, 113, 124, 135, 139, 141, 147, 153,
                     157, 159});
}

// Gives the action of the individual tool, not of its group: the gradient slot yields Gradient,
// never FillTool. actionIsActiveTool uses it to compare the current slot with an action.
Action getActionForTool(int tool)
{
    // Indexed by tool slot, so the order here is the slot numbering that the icon lists in
    // iconForAction also use. Slots 9 and 10 both map to Outline and 16 and 17 both to ZoomTool,
    // so an action does not always lead back to one slot. Slot 14 has no action.
    static const Action kTools[] = {Brush,        FloodFill,  ColorDropper, Pan,          Erase,        Line,
                                    SimpleShape,  TwoAxisShape, BrushSelect, Outline,     Outline,      MarqueeSelect,
                                    LassoSelect,  PolySelect, None,         MagicWand,    ZoomTool,     ZoomTool,
                                    FrameTool,    Gradient,   Noise,        FreeTransform, LayerTransform,
                                    QuickSelectTool};
    // Fails the build when a slot is added without an entry, but a wrong order goes unnoticed.
    static_assert(sizeof(kTools) / sizeof(kTools[0]) == FavelApp::NUM_CLICK_MODES, "one action for each tool slot");
    // A slot outside the table breaks into the debugger and yields None, the same value that slot
    // 14 gives without any report.
    if (tool < 0 || tool >= FavelApp::NUM_CLICK_MODES) {
        Util::debuggerBreak("Requesting action for invalid tool....\n");
        return None;
    }
    return kTools[tool];
}

} // namespace Akt
