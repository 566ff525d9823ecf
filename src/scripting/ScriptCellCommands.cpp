// Script commands for the paint colours, cells written and read directly, the canvas
// size and the answers a script asks for. Consecutive direct writes make one undo
// step, which the next other command closes.
#include "scripting/ScriptCommandList.h"

#include "color/ColorMath.h"
#include "document/Favels.h"
#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The name is also how directStepOpen recognises the step, so opening and testing must share this
// constant.
const char* const kDirectStep = "Set Cells Directly";

// A NaN comes out as 1, because std::min keeps its first argument when the comparison fails.
float clamp01(float v) { return std::max(0.0f, std::min(1.0f, v)); }

// The argument read by the stream parser, cut into lowest .. highest.
int streamInt(const ScriptCall& call, int argument, int lowest, int highest)
{
    // The caller must have checked the argument count; the token is read without a test.
    return Util::truncatedInRange(double(stringToFloat(call.tokens[size_t(argument)])), lowest, highest);
}

bool directStepOpen(FavelApp& app)
{
    // A write may join the newest record only if it is unfinished, bears the direct-write name and
    // nothing after it has been undone. Otherwise a new step is needed.
    const UndoField* record = app.newestUndoState();
    return record && !record->finished && record->name == kDirectStep && app.getUndoIndex() == app.getUndoCount();
}

// The current cel's cells, or none (no layer, no cel at the frame, an image cel).
FavelCells currentCells(FavelApp& app)
{
    Cel* cel = app.getCurrentCel();
    return cel ? cel->favels() : FavelCells();
}

ScriptResult noCells() { return scriptRefusal("The current cel has no cells"); }

bool onCanvas(FavelApp& app, int x, int y)
{
    // The document's rectangle excludes its right and bottom edges. The grid limits are tested as
    // well, so a cell that passes has an index within the grid.
    const DocData& doc = app.getDocData();
    return x >= doc.x0 && x < doc.x1 && y >= doc.y0 && y < doc.y1 && x >= 0 && y >= 0 && x < FavelApp::FAVEL_WIDTH &&
           y < FavelApp::FAVEL_HEIGHT;
}

// The cell arguments 1 and 2 name in the current cel.
struct CellTarget {
    FavelCells cells;
    int x = 0;
    int y = 0;
    bool onCanvas = false;
    int64_t index = 0;
};

// Status 2 with the usage below count arguments, 7 without cells to read or write.
ScriptResult findCell(const ScriptCall& call, int count, const char* usage, CellTarget& at)
{
    if (call.count < count)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, usage);
    at.cells = currentCells(call.app);
    if (!at.cells)
        return noCells();
    // Coordinates off the canvas are no failure here. The caller decides: direct writes ignore
    // them and report success, while sampling refuses.
    at.x = scriptCut(call, 1, 0);
    at.y = scriptCut(call, 2, 0);
    at.onCanvas = onCanvas(call.app, at.x, at.y);
    // Rows are as wide as the whole grid, not the canvas: cell (3, 2) is at 2 * FAVEL_WIDTH + 3.
    // The index may be used only when onCanvas is true.
    at.index = int64_t(at.y) * FavelApp::FAVEL_WIDTH + at.x;
    return ScriptResult();
}

QMath::Vec4 colorOf(const Favel& cell)
{
    return QMath::Vec4(cell.color[0] / 255.0f, cell.color[1] / 255.0f, cell.color[2] / 255.0f, cell.color[3] / 255.0f);
}

void store(Favel& cell, const QMath::Vec4& color)
{
    const float channels[] = {color.x, color.y, color.z, color.w};
    // The clamp must precede the conversion, as a float outside the byte's range has no defined
    // result. The fraction is dropped: 0.5 gives 127.5 and is stored as 127.
    for (int i = 0; i < 4; ++i)
        cell.color[i] = uint8_t(clamp01(channels[i]) * 255.0f);
}

// The direct writes' step opened unless it is open already.
void openDirectStep(FavelApp& app)
{
    // While undo is suspended no step is opened, yet the caller's write still goes ahead.
    if (!app.undoSuspended() && !directStepOpen(app))
        app.addUndoState(UndoField::Stroke, kDirectStep);
}

ScriptResult writeDirect(ScriptCall& call, bool blend)
{
    CellTarget at;
    const ScriptResult found = findCell(call, 6, "SetDirect <x> <y> <r> <g> <b> (<a>) (<texID>)", at);
    if (found.failed())
        return found;
    FavelApp& app = call.app;
    // The script gives opacity in percent, where 50 means about 127 of 255; without the argument
    // the cell is opaque.
    const double alpha =
        call.count >= 7 ? Util::truncatedInRange(double(Util::stringToFloat(call.tokens[6])) * 2.55, -1, 256) : 255;
    // Kept within a byte, as the cell stores it in one.
    const int texture = call.count >= 8 ? Util::truncatedInRange(scriptCut(call, 7, 0), 0, 255) : 0;
    if (!at.onCanvas)
        return ScriptResult();
    // Colour channels are scaled but not limited here; store clamps them.
    QMath::Vec4 color(float(scriptCut(call, 3, 0) / 255.0), float(scriptCut(call, 4, 0) / 255.0),
                      float(scriptCut(call, 5, 0) / 255.0), float(alpha / 255.0));
    // Comes after the canvas test, so a write that is ignored leaves no undo step, and before the
    // cell changes.
    openDirectStep(app);
    Favel& cell = at.cells[at.index];
    // The existing cell is the first argument and the new colour the second. Only the colour is
    // blended; the texture is replaced either way.
    if (blend)
        color = blendProperly(colorOf(cell), color);
    store(cell, color);
    cell.texID = uint8_t(texture);
    // The combined picture is refreshed for this one cell, which keeps scripts with many single
    // writes from rebuilding all of it.
    app.updateCombinedCelForFavel(app.getCurrentFrame(), at.x, at.y, true, true);
    return ScriptResult();
}

// COLOR, SETCOLOR and SETBGCOLOR.
ScriptResult setColor(ScriptCall& call, bool background)
{
    if (call.count < 4)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "Color <R, 0-255> <G> <B>");
    FavelApp& app = call.app;
    // The optional fourth number is a percentage, so 50 gives 0.5. Leaving it out resets the brush
    // to full opacity, for the background command too.
    app.mBrushOpacity = call.count == 4 ? 1.0f : clamp01(stringToFloat(call.tokens[4]) / 100.0f);
    float rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = clamp01(stringToFloat(call.tokens[size_t(i + 1)]) / 255.0f);
    // In mono mode only the grey changes, to the plain average: 255 0 0 gives about 0.33.
    // Otherwise the colour's own w is kept, since the opacity went to the brush.
    const bool mono = app.usingMonoChannelColors();
    float& grey = background ? app.mBackgroundGrey : app.mForegroundGrey;
    QMath::Vec4& color = background ? app.mBackgroundColor : app.mForegroundColor;
    if (mono)
        grey = (rgb[0] + rgb[1] + rgb[2]) / 3.0f;
    else
        color = QMath::Vec4(rgb[0], rgb[1], rgb[2], color.w);
    if (!background)
        app.updateToolActionPreview();
    Loggin::instance()(LOG_ECHO, "Set color to %.2f, %.2f, %.2f (%s, %s, %s)\n", double(rgb[0]), double(rgb[1]),
                       double(rgb[2]), call.tokens[1].c_str(), call.tokens[2].c_str(), call.tokens[3].c_str());
    Util::updateGUIValues(true);
    return ScriptResult();
}

// A number the number field can show: finite and within a billion either way.
float fieldNumber(const std::string& text)
{
    const float v = Util::stringToFloat(text);
    // NaN needs its own test; the limits alone would turn it into a billion.
    return std::isnan(v) ? 0.0f : std::max(-1e9f, std::min(1e9f, v));
}

} // namespace

void closeDirectCellStep(FavelApp& app, const std::string& keyword)
{
    // Must be given the keyword in capitals. The three direct commands leave the step open, so a
    // run of them undoes as one.
    if (keyword != "SETDIRECT" && keyword != "BLENDDIRECT" && keyword != "CLEARDIRECT" && directStepOpen(app))
        app.finishUndoState();
}

ScriptResult scriptSetColor(ScriptCall& call) { return setColor(call, false); }

ScriptResult scriptSetBackgroundColor(ScriptCall& call) { return setColor(call, true); }

ScriptResult scriptSampleColor(ScriptCall& call)
{
    CellTarget at;
    const ScriptResult found = findCell(call, 3, "SampleColor <x>, <y>", at);
    if (found.failed())
        return found;
    if (!at.onCanvas)
        return scriptRefusal("Index is off-canvas");
    FavelApp& app = call.app;
    // Reads through cell() rather than the indexing that writes use, and opens no undo step.
    const QMath::Vec4 c = colorOf(at.cells->cell(at.index));
    if (app.usingMonoChannelColors())
        app.mForegroundGrey = (c.x + c.y + c.z) / 3.0f;
    else
        app.mForegroundColor = QMath::Vec4(c.x, c.y, c.z, app.mForegroundColor.w);
    app.updateToolActionPreview();
    app.setAlpha(c.w);
    // The answer is one quoted string with colours from 0 to 255 and alpha in percent: bytes 255,
    // 128, 0, 255 give "255 128 0 100".
    app.mScripting.mReturnValue =
        Util::stringWithFormat("\"%i %i %i %i\"", int(std::lround(c.x * 255.0f)), int(std::lround(c.y * 255.0f)),
                               int(std::lround(c.z * 255.0f)), int(std::lround(c.w * 100.0f)));
    Util::updateGUIValues(false);
    return ScriptResult();
}

ScriptResult scriptSetDirect(ScriptCall& call) { return writeDirect(call, false); }

ScriptResult scriptBlendDirect(ScriptCall& call) { return writeDirect(call, true); }

ScriptResult scriptClearDirect(ScriptCall& call)
{
    FavelApp& app = call.app;
    const FavelCells cells = currentCells(app);
    if (!cells)
        return noCells();
    // Opened even when all cells turn out to be clear already.
    openDirectStep(app);
    // Read first: a filled grid's unwritten cells are opaque and must be stored to clear.
    for (int64_t i = 0; i < cells->cellCount(); ++i) {
        const Favel cell = cells->cell(i);
        // Cells that are zero throughout are left alone, so they aren't stored needlessly. Only
        // the four colour bytes are reset; the texture number stays.
        if (cell.color[0] || cell.color[1] || cell.color[2] || cell.color[3])
            std::fill(cells[i].color, cells[i].color + 4, uint8_t(0));
    }
    app.updateCombinedCel(app.getCurrentFrame(), true);
    return ScriptResult();
}

// Accepts its command with whatever arguments it has and reports success.
ScriptResult scriptIgnore(ScriptCall&) { return ScriptResult(); }

ScriptResult scriptCanvasSize(ScriptCall& call)
{
    if (call.count < 3)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "CanvasSize <size> <size>");
    FavelApp& app = call.app;
    // Sizes out of range are adjusted, not refused: a width of 1 becomes 2, and one above the grid
    // becomes the grid's width.
    const int w = streamInt(call, 1, 2, FavelApp::FAVEL_WIDTH);
    const int h = streamInt(call, 2, 2, FavelApp::FAVEL_HEIGHT);
    Loggin::instance()(LOG_ECHO, "set canvas size to %i x%i\n", w, h);
    app.setCanvasSize(w, h);
    app.createDocDataUndoState(false, false);
    return ScriptResult();
}

ScriptResult scriptRefresh(ScriptCall&)
{
    Util::redrawMainViewport("REFRESH called in script", true, false);
    return ScriptResult();
}

ScriptResult scriptDontSave(ScriptCall& call)
{
    call.app.clearNeedsSave();
    return ScriptResult();
}

ScriptResult scriptChangeDirectory(ScriptCall& call)
{
    // The count must be exact, so a path that arrives as several tokens is refused instead of
    // being cut short.
    if (call.count != 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "cd \"<directory>\"");
    std::string& folder = call.app.mScripting.mScriptDirectory;
    const std::string path = Util::removeSurroundingQuotes(call.tokens[1]);
    std::printf("CD from %s to %s (%s)\n", folder.c_str(), path.c_str(), call.tokens[1].c_str());
    // A relative path is joined to the present folder as text: from art, brushes gives
    // art/brushes. Parent references aren't resolved, and nothing tests that the folder exists.
    folder = Util::pathIsAbsolute(path) ? path : folder + "/" + path;
    return ScriptResult();
}

ScriptResult scriptAskForNumber(ScriptCall& call)
{
    if (call.count < 5)
        return scriptUsage(call, "\"text\" <defaultValue> <minValu> <maxValue> [decimals=2]");
    // The script's text shows as written, never as markup.
    const std::string text = Util::escapeForAlert(Util::removeSurroundingQuotes(call.tokens[1]));
    const float initial = fieldNumber(call.tokens[2]);
    const float lowest = fieldNumber(call.tokens[3]);
    const float highest = fieldNumber(call.tokens[4]);
    // A field of more places than a float holds shows nothing more.
    const int decimals = call.count >= 6 ? Util::truncatedInRange(Util::stringToFloat(call.tokens[5]), 0, 9) : 2;
    // The script lists the default before the limits, while the dialog takes the limits first.
    const float number = Util::showAlertForNumber(text, lowest, highest, initial, decimals);
    call.app.mScripting.mReturnValue = Util::floatToString(number);
    return ScriptResult();
}

ScriptResult scriptGetColumnWidth(ScriptCall& call)
{
    // The width belongs to the current drawer, so without one there is no number to return.
    FavelDrawer* drawer = call.app.getCurrentDrawer();
    if (!drawer)
        return scriptRefusal("No display mode is current");
    call.app.mScripting.mReturnValue = Util::stringWithFormat("%f", double(drawer->getColumnWidth()));
    return ScriptResult();
}
