// The paint brush's and the eraser's settings, pen pressure, and the small
// questions about the tool in use that painting and the interface ask.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "color/ColorMath.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// Holds the brush and eraser settings' getters and setters, and answers questions about the tool
// in use. Opacity, flow and scatter exist once for the brush and once for the eraser, and
// erasingSide picks the copy that the shared getters and setters use. strokePen gathers colours,
// opacity, size and pressure mode into one StrokePen, which does the pressure calculations. Tool
// questions look at mClickMode, at the current BasicDrawingTool, which may be null, or at both.
float roundToHundredths(float a) { return float(int(a * 100.0f + 0.5f)) / 100.0f; }

bool pressureSlot(int slot) { return slot == FavelApp::PAINT || slot == FavelApp::ERASE || slot == FavelApp::SELECT; }

} // namespace

// With LinkedBrushes on, the eraser slot also reads and writes the brush's values.
bool FavelApp::erasingSide() const { return mClickMode == ERASE && !Prefs::instance().LinkedBrushes; }

float FavelApp::getAlpha() const { return erasingSide() ? mEraserOpacity : mBrushOpacity; }

void FavelApp::setAlpha(float a)
{
    // Rounding comes before the comparison, so 0.456 becomes 0.46, and a change lost in the
    // rounding neither logs a script event nor refreshes the preview.
    a = roundToHundredths(a);
    float& side = erasingSide() ? mEraserOpacity : mBrushOpacity;
    if (a == side)
        return;
    side = a;
    mScripting.pushLogEvent(Util::stringWithFormat("SP_SetAlpha %.2f", double(a)));
    updateToolActionPreview();
}

float FavelApp::getFlow() const { return erasingSide() ? mEraserFlow : mBrushFlow; }

void FavelApp::setFlow(float f)
{
    float& side = erasingSide() ? mEraserFlow : mBrushFlow;
    if (f == side)
        return;
    side = f;
    Util::updateGUIValues(false);
}

float FavelApp::getScatter() const { return erasingSide() ? mEraserScatter : mBrushScatter; }

void FavelApp::setScatter(float s) { (erasingSide() ? mEraserScatter : mBrushScatter) = s; }

std::string FavelApp::nameForPressureMask(int mode)
{
    // Counts the set bits above bit 0 to choose between full and brief names: from three on, the
    // brief ones are used.
    int counted = 0;
    for (int bit = 1; bit < 32; ++bit)
        counted += (uint32_t(mode) >> bit) & 1u;
    struct Name {
        int bit;
        const char* full;
        const char* brief;
    };
    static const Name names[] = {{PRESSURE_SIZE, "Brush Size", "Size"}, {PRESSURE_OPACITY, "Opacity", "Opacity"},
                                 {PRESSURE_FLOW, "Flow", "Flow"},       {PRESSURE_HARDNESS, "Hardness", "Hard."},
                                 {PRESSURE_HUE, "Hue Shift", "Hue"},    {PRESSURE_TWO_COLOR, "2-Color", "Color"}};
    std::string text;
    for (const Name& name : names) {
        if (!(mode & name.bit))
            continue;
        if (!text.empty())
            text += " | ";
        text += counted < 3 ? name.full : name.brief;
    }
    if (text.empty())
        return "None";
    // Text over 28 characters is cut to 25 plus three dots: size, opacity, flow and hardness make
    // 29 and end as "Size | Opacity | Flow | H...".
    return text.size() > 28 ? text.substr(0, 25) + "..." : text;
}

float FavelApp::getFloatBrushSizeForPressure(float x) { return strokePen().floatBrushSizeForPressure(x); }

int FavelApp::getBrushSizeForPressure(float x) { return strokePen().brushSizeForPressure(x); }

int FavelApp::getModifiedBrushSize(float t)
{
    // During a stroke the size comes from the pen held in its context, not from the current
    // settings.
    const StrokeContext* stroke = openStroke();
    return (stroke ? stroke->pen : strokePen()).sizeAt(mInput, t);
}

bool FavelApp::usingPenPressureTool() const { return usingTablet() && pressureSlot(mClickMode); }

Vec4 FavelApp::getColorForPressure(float x) { return strokePen().colourForPressure(x); }

StrokePen FavelApp::strokePen()
{
    StrokePen pen;
    const bool mono = usingMonoChannelColors();
    // A mask layer paints in grey, so one value fills all three channels, with alpha 1.
    pen.foreground = mono ? Vec4(mForegroundGrey, mForegroundGrey, mForegroundGrey, 1.0f) : mForegroundColor;
    pen.background = mono ? Vec4(mBackgroundGrey, mBackgroundGrey, mBackgroundGrey, 1.0f) : mBackgroundColor;
    // This follows the eraser's opacity on the erasing side, while brushOpacity is the brush's own
    // in either case.
    pen.opacity = getAlpha();
    pen.brushOpacity = mBrushOpacity;
    pen.pressureMode = getPressureMode();
    pen.pressureTool = pressureSlot(mClickMode);
    pen.imageCel = imageCelSelected();
    pen.brushSize = getBrushSize();
    return pen;
}

void FavelApp::swapColors()
{
    if (usingMonoChannelColors()) {
        std::swap(mForegroundGrey, mBackgroundGrey);
    } else {
        std::swap(mForegroundColor, mBackgroundColor);
        const Vec4& c = mForegroundColor;
        // Colours are logged on a 0 to 255 scale and opacity in percent: a red of 0.5 is written
        // as 127.50. A swap of mask greys logs nothing.
        mScripting.pushLogEvent(Util::stringWithFormat("SetColor %.2f %.2f %.2f %.2f", double(c.x * 255.0f), double(c.y * 255.0f),
                                             double(c.z * 255.0f), double(mBrushOpacity * 100.0f)));
    }
    updateToolActionPreview();
    Util::updateGUIValues(true);
}

bool FavelApp::usingMonoChannelColors() const
{
    const Layer* layer = currentLayerOrRoot();
    return layer && layer->mType == Layer::LayerMask;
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
    // Remembers the slot to return to when the eraser end is lifted away; -1 means none has been
    // stored yet.
    if (mTabletPenSlot == -1 || on)
        mTabletPenSlot = mSelectedClickMode;
    ToolBase* selected = getTool(mSelectedClickMode, imageCelSelected());
    // A selected tool with no eraser counterpart gives -1, and the slot in use stays unchanged.
    const int eraser = selected ? selected->getTabletEraserTool() : -1;
    if (eraser == -1)
        return;
    ToolBase* inUse = getActiveTool();
    const int slot = inUse ? inUse->getTabletEraserTool() : -1;
    if (on && slot != -1) {
        mClickMode = slot;
        Util::toolWasChanged(slot, false);
    } else if (!on && mClickMode == eraser) {
        // Only reached while the eraser slot is still in use, so a tool chosen in the meantime is
        // kept.
        mClickMode = mTabletPenSlot;
        Util::toolWasChanged(mTabletPenSlot, false);
    }
}

bool FavelApp::usingEraseTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return bdt && bdt->mAction == BDT::Erase;
}

bool FavelApp::usingPaintingTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return bdt && (bdt->mAction == BDT::Paint || bdt->mAction == BDT::Erase);
}

bool FavelApp::usingNewSelectionTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return bdt && bdt->mAction == BDT::Select && bdt->mSelectionMode == BDT::Replace;
}

// Any selection mode but Remove counts, whereas usingNewSelectionTool accepts Replace alone.
bool FavelApp::usingNewOrAdditiveSelectionTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return bdt && bdt->mAction == BDT::Select && bdt->mSelectionMode != BDT::Remove;
}

bool FavelApp::usingNoAlphaTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return (bdt && bdt->mAction == BDT::Select) || mClickMode == COLOR_DROP;
}

bool FavelApp::usingPreviewableTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return bdt && bdt->isPreviewable();
}

bool FavelApp::usingFavTool() const
{
    static const int slots[] = {PAINT, FILL, ERASE, LINE, SIMPLE_POLYGON, TWO_AXIS_POLYGON, SELECT, MARQUEE_SELECT,
                                LASSO_SELECT, MAGIC_WAND};
    return std::find(std::begin(slots), std::end(slots), mClickMode) != std::end(slots);
}

bool FavelApp::usingSingleFavelTool()
{
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    return usingNoDragTool() || mClickMode == PAN || (bdt && bdt->mScope == BDT::Rectangle);
}

void FavelApp::nudgeBrushSize(bool up)
{
    if (usingFavTool()) {
        const int size = getBrushSize();
        int step = 1;
        if (imageCelSelected()) {
            // Going up, the step is chosen by the size one above, so that steps reverse at the
            // thresholds: 10 goes up by 2 to 12 and back by 2 to 10, and 20 goes up by 5 to 25 and
            // back to 20.
            const int n = size + (up ? 1 : 0);
            step = n > 20 ? 5 : n > 10 ? 2 : 1;
        }
        const int next = std::clamp(up ? size + step : size - step, 1, getMaxBrushSize());
        setBrushSize(next, false);
        mScripting.pushLogEvent(Util::stringWithFormat("BrushSize %i", next));
    } else if (mClickMode == GRID_PAINT || mClickMode == GRID_ERASE) {
        // Grid tools step the outline by 4 and the clamp catches the overshoot: 98 becomes 102,
        // then 100.
        if (up && mOutlineWidth < 100)
            mOutlineWidth += 4;
        else if (!up && mOutlineWidth > 0)
            mOutlineWidth -= 4;
        mOutlineWidth = std::clamp(mOutlineWidth, 0, 100);
    }
    Util::updateGUIValues(true);
}

void FavelApp::nudgeBrushOpacity(bool up)
{
    // The sum is clamped first, so 0.95 nudged up stops at 1; setAlpha then rounds, which keeps
    // repeated steps of 0.1 from drifting.
    setAlpha(std::clamp(getAlpha() + (up ? 0.1f : -0.1f), 0.0f, 1.0f));
    Util::updateGUIValues(true);
}

void FavelApp::nudgeBrushFlow(bool up) { setFlow(std::clamp(getFlow() + (up ? 0.1f : -0.1f), 0.0f, 1.0f)); }
