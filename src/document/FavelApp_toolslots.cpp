// The 24 tool slots: a cell and a pixel tool object per slot, their cursors and
// companion tools, the standard zoom levels and the brushes kept from the last run.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "brush/Brush.h"
#include "brush/BrushPresets.h"
#include "brush/PixelBrush.h"
#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "tools/ColorDropTool.h"
#include "tools/FrameTool.h"
#include "tools/LayerTransformTool.h"
#include "tools/OutlineTool.h"
#include "tools/PixelTransformTool.h"
#include "tools/SimpleTools.h"

namespace {
// Loading and saving both join this name to the log directory, so the two must go on using the
// same path.
const char kCurrentBrushesFile[] = "currentBrushes.xml";

// One drawing-tool row: its shape and action, the cell variant's cursor and quick
// tool, and the pixel variant's quick tool.
struct BrushRow {
    int slot;
    BDT::Scope scope;
    BDT::Action action;
    int cursor;
    // A slot number that setupTools copies into mQTool of the cell tool. Slots count from 0, so -1
    // names none of them.
    int cellQuickTool;
    int pixelQuickTool;
};

// Each row yields two tool objects, one for cells and one for pixels. LASSO_SELECT and
// POLYGON_SELECT have the same scope and action, so here the slot number alone tells them apart.
const BrushRow kBrushRows[] = {
    {FavelApp::PAINT, BDT::Freehand, BDT::Paint, 2, FavelApp::ERASE, FavelApp::ERASE},
    {FavelApp::FILL, BDT::FillRegion, BDT::Paint, 6, -1, FavelApp::ERASE},
    {FavelApp::ERASE, BDT::Freehand, BDT::Erase, 15, FavelApp::PAINT, FavelApp::PAINT},
    {FavelApp::LINE, BDT::Line, BDT::Paint, 2, FavelApp::ERASE, FavelApp::ERASE},
    {FavelApp::SIMPLE_POLYGON, BDT::SimplePolygon, BDT::Paint, 2, -1, FavelApp::ERASE},
    {FavelApp::TWO_AXIS_POLYGON, BDT::TwoAxisPolygon, BDT::Paint, 2, -1, FavelApp::ERASE},
    {FavelApp::SELECT, BDT::Freehand, BDT::Select, 2, -1, FavelApp::ERASE},
    {FavelApp::MARQUEE_SELECT, BDT::Rectangle, BDT::Select, 2, -1, -1},
    {FavelApp::LASSO_SELECT, BDT::Lasso, BDT::Select, 2, -1, -1},
    {FavelApp::POLYGON_SELECT, BDT::Lasso, BDT::Select, 2, -1, -1},
    {FavelApp::MAGIC_WAND, BDT::FillRegion, BDT::Select, 16, -1, -1},
    {FavelApp::GRADIENT, BDT::DragLine, BDT::Gradient, 7, -1, FavelApp::ERASE},
    {FavelApp::NOISE, BDT::DragLine, BDT::Noise, 8, -1, FavelApp::ERASE},
};

// The pixel brushes that keep their presets from one run to the next.
struct KeptBrush {
    // The key in the saved file: saving writes it over the brush's own name, and loading matches
    // entries by it.
    const char* name;
    // Must be a slot whose pixel tool is a PixelBrush, because loading and saving cast to that
    // type without a check. The three used here come from kBrushRows, which guarantees it.
    int slot;
};
const KeptBrush kKeptBrushes[] = {{"paint", FavelApp::PAINT}, {"erase", FavelApp::ERASE}, {"select", FavelApp::SELECT}};

void setCursors(ToolBase* tool, int cursor, int altCursor)
{
    tool->mCursor = cursor;
    tool->mPreciseCursor = altCursor;
}
} // namespace

// Click modes index the slots directly, so adding a mode without a slot stops the build here.
static_assert(FavelApp::NUM_CLICK_MODES == ToolSlots::kSlots, "one tool slot per click mode");

void FavelApp::placeTool(int slot, ToolBase* cell, ToolBase* pixel) { mToolSlots.place(slot, cell, pixel, *this); }

// Fills the slots in order: the table's drawing tools, the special tools, then placeholders for
// what is left. The zoom levels and the kept brushes come last.
void FavelApp::setupTools()
{
    ScopedBlock block("setupTools");
    // The placeholder loop below recognises a free slot by its null tool, so the slots must start
    // out empty.
    mToolSlots.clear();
    for (const BrushRow& row : kBrushRows) {
        auto* cell = new BasicDrawingTool(row.scope, row.action);
        auto* pixel = new PixelBrush(row.scope, row.action);
        cell->mCursor = row.cursor;
        cell->mQTool = row.cellQuickTool;
        // A selection tool's Option key keeps it (adding to or removing from the selection).
        if (row.action == BDT::Select)
            cell->mAltTool = row.slot;
        // The pixel tool copies the cell tool's cursors, so this has to follow the assignment of
        // the row's cursor. The precise cursor is the one the cell tool was constructed with.
        setCursors(pixel, cell->mCursor, cell->mPreciseCursor);
        pixel->mQTool = row.pixelQuickTool;
        placeTool(row.slot, cell, pixel);
    }
    // Puts one object in both the cell and the pixel place. Settings made below through
    // getTool(slot, false) therefore hold on image cels too.
    auto single = [this](int slot, ToolBase* tool) { placeTool(slot, tool, tool); };
    single(COLOR_DROP, new ColorDropTool());
    getTool(COLOR_DROP, false)->mCursor = 9;
    single(PAN, new PanTool());
    setCursors(getTool(PAN, false), 11, 11);
    getTool(PAN, false)->mOverlayPreviewType = ToolBase::OverlayNone;
    single(GRID_PAINT, new OutlineTool(false));
    getTool(GRID_PAINT, false)->mOverlayPreviewType = ToolBase::OverlayEdgePath;
    single(GRID_ERASE, new OutlineTool(true));
    getTool(GRID_ERASE, false)->mCursor = 15;
    getTool(GRID_ERASE, false)->mOverlayPreviewType = ToolBase::OverlayEdgeBand;
    for (int slot : {ZOOM_IN, ZOOM_OUT}) {
        const bool in = slot == ZOOM_IN;
        // The flag is true for zooming out, the opposite of the local variable.
        single(slot, new ZoomTool(!in));
        ToolBase* zoom = getTool(slot, false);
        setCursors(zoom, in ? 19 : 20, in ? 19 : 20);
        // Shift and Option both name the opposite direction: the ZOOM_IN tool points to ZOOM_OUT,
        // and the ZOOM_OUT tool to ZOOM_IN.
        zoom->mShiftTool = zoom->mAltTool = in ? ZOOM_OUT : ZOOM_IN;
        zoom->mOverlayPreviewType = ToolBase::OverlayNone;
        zoom->mHideTopLeftToolbar = true;
    }
    single(FRAMING, new FrameTool());
    auto* freeTransform = new FreeTransformTool();
    auto* pixelTransform = new PixelTransformTool();
    // The two transform tools are separate objects, so the pixel one is given the cell one's
    // cursors to look alike.
    setCursors(pixelTransform, freeTransform->mCursor, freeTransform->mPreciseCursor);
    placeTool(FREE_TRANSFORM, freeTransform, pixelTransform);
    single(LAYER_TRANSFORM, new LayerTransformTool());
    single(FAST_LAYER_SELECT, new LayerFastSelectTool());
    // Leaves no slot empty. The table fills 13 slots and the tools above 10 more, so one of the 24
    // gets a NoTool.
    for (int slot = 0; slot < NUM_CLICK_MODES; ++slot) {
        if (!getTool(slot, false))
            single(slot, new NoTool());
    }
    mView.useStandardZoomLevels();
    // Has to come after the table loop, since it writes presets into the pixel brushes placed
    // there.
    loadCurrentBrushes();
}

void FavelApp::loadCurrentBrushes()
{
    // Entries whose name matches no kept brush are ignored. If a name occurs twice, the later
    // entry is applied after the earlier one.
    for (const Brush& brush : Brush::readBrushFile(Loggin::logDirectory() + kCurrentBrushesFile)) {
        for (const KeptBrush& kept : kKeptBrushes) {
            if (Util::CICompare(brush.name, kept.name))
                static_cast<PixelBrush*>(getTool(kept.slot, true))->setBrushPrototype(brush);
        }
    }
}

void FavelApp::saveCurrentBrushes()
{
    std::vector<Brush> brushes;
    for (const KeptBrush& kept : kKeptBrushes) {
        const auto* brush = static_cast<PixelBrush*>(getTool(kept.slot, true));
        // Gives up before anything is written, so a save attempted without the tools leaves the
        // file as it was.
        if (!brush)
            return;
        // Works on a copy, so that the name used in the file does not replace the name of the
        // brush in use.
        Brush copy = brush->mBrush;
        copy.name = kept.name;
        brushes.push_back(copy);
    }
    BrushPresets::writeOrSay(brushes, Loggin::logDirectory() + kCurrentBrushesFile);
}

std::string FavelApp::nameForTool(ClickMode tool)
{
    // Indexed by the click mode's value: the order must follow the ClickMode enumeration, and a
    // new mode needs its name at the same position.
    static const char* const names[NUM_CLICK_MODES] = {
        "Paint",         "Fill",          "Color Drop",   "Pan",          "Erase",           "Line",
        "Simple Polygon", "Two Axis Polygon", "Select",   "Grid Paint",   "Grid Erase",      "Marquee Select",
        "Lasso Select",  "Polygon Select", "Invert Color", "Magic Wand",  "Zoom in",         "Zoom Out",
        "Framing",       "Gradient",      "Noise",        "Free Transform", "Layer Transform", "Fast Layer Select"};
    return tool >= 0 && tool < NUM_CLICK_MODES ? names[tool] : "Bad value in FavelsApp::nameFor Tool";
}

ToolBase* FavelApp::getTool(int slot, bool pixel) const { return mToolSlots.get(slot, pixel); }

bool FavelApp::imageCelSelected()
{
    // Between documents there is no layer whose cel could be asked for.
    if (mDocument.mCurrentLayer < 0 || mDocument.mCurrentLayer >= getLayerCount())
        return false;
    // An instance paints with the tools of the cel it shows.
    Cel* cel = getCurrentCel();
    // Both a missing cel and an instance that resolves to nothing count as not being an image.
    const Cel* content = cel ? cel->resolve() : nullptr;
    return content && content->mType == Cel::ImageCel;
}

// Picks the variant anew at every call, so moving between an image cel and a cell one changes the
// tool object while the click mode stays the same.
ToolBase* FavelApp::getActiveTool() { return getTool(mClickMode, imageCelSelected()); }

// Null when the active tool is of another kind, for instance the pan tool, so callers test the
// result.
PixelBrush* FavelApp::getCurrentToolAsPixelBrush() { return dynamic_cast<PixelBrush*>(getActiveTool()); }

BasicDrawingTool* FavelApp::getCurrentToolAsBDT() { return dynamic_cast<BasicDrawingTool*>(getActiveTool()); }
