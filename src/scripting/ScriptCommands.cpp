/*
 * Turns an upper-case script keyword into the function that runs it, and gives those functions
 * common helpers for reading arguments and building error results. A lookup through
 * findScriptCommand yields a plain function pointer, which is then called with a ScriptCall; the
 * helpers index that call's tokens, where 0 is the keyword itself. Numbers that are malformed or
 * huge come back as bounded values, not as errors, so range checks stay with the handler. FOR is
 * the one keyword whose handler is defined here, and it passes its line on to the application. The
 * only lasting state is the lookup map, built on the first lookup and constant afterwards.
 */
#include "scripting/ScriptCommands.h"

#include "document/Favels.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilXml.h"
#include "scripting/ScriptCommandList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// One row of the table. Several keywords may share a handler, which can still tell them apart by
// call.keyword.
struct ScriptCommand {
    const char* keyword;
    ScriptHandler handler;
};

// The loop reads its line again: without a chaining "AND".
ScriptResult forLoop(ScriptCall& call)
{
    // A copy, so the other fields of the queued line travel along while its text is rebuilt.
    ScriptLine line = call.line;
    line.text.clear();
    // Quoted arguments still carry their quotes in the tokens, so joining them with single blanks
    // keeps each one a single argument when the loop splits the text again.
    for (const std::string& token : call.tokens)
        line.text += (line.text.empty() ? "" : " ") + token;
    return call.app.runForLoop(line);
}

// Every keyword is distinct, so the order decides nothing.
const ScriptCommand kCommands[] = {
    {"FOR", forLoop},
    {"NEWFRAME", scriptAddFrame},
    {"ADDFRAME", scriptAddFrame},
    {"REMOVEFRAME", scriptRemoveFrame},
    {"DELETEFRAME", scriptRemoveFrame},
    {"MOVEFRAME", scriptMoveFrame},
    {"SETFRAME", scriptSetFrame},
    {"ADDLAYER", scriptAddLayer},
    {"NEWLAYER", scriptAddLayer},
    {"NEWLAYERFROMSELECTION", scriptAddLayerFromSelection},
    {"SETLAYER", scriptSetLayer},
    {"HIDELAYER", scriptHideLayer},
    {"SHOWLAYER", scriptShowLayer},
    {"DELETELAYER", scriptDeleteLayer},
    {"SETLAYEROPACITY", scriptSetLayerOpacity},
    {"LAYEROPACITY", scriptSetLayerOpacity},
    {"SETLAYERGLOW", scriptSetLayerGlow},
    {"GETLAYERNAME", scriptGetLayerName},
    {"MERGELAYERDOWN", scriptMergeLayerDown},
    {"DUPLICATELAYER", scriptDuplicateLayer},
    {"COPYLAYER", scriptDuplicateLayer},
    {"DUPLICATECEL", scriptDuplicateCel},
    {"SETCEL", scriptSetCel},
    {"REMOVECEL", scriptRemoveCel},
    {"MOVECEL", scriptMoveCel},
    {"FLIPSELECTIONH", scriptFlipSelectionH},
    {"FLIPSELECTIONV", scriptFlipSelectionV},
    {"COLOR", scriptSetColor},
    {"SETCOLOR", scriptSetColor},
    {"SETBGCOLOR", scriptSetBackgroundColor},
    {"SAMPLECOLOR", scriptSampleColor},
    {"SETDIRECT", scriptSetDirect},
    {"BLENDDIRECT", scriptBlendDirect},
    {"CLEARDIRECT", scriptClearDirect},
    {"FAVELOPACITY", scriptIgnore},
    {"CANVASSIZE", scriptCanvasSize},
    {"REFRESH", scriptRefresh},
    {"DONTSAVE", scriptDontSave},
    {"CD", scriptChangeDirectory},
    {"SHOWNUMBERDIALOG", scriptAskForNumber},
    {"ASKFORNUMBER", scriptAskForNumber},
    {"GETCOLUMNWIDTH", scriptGetColumnWidth},
    {"SHOWALERT", scriptShowAlert},
    {"PROMPTFOROPENFILE", scriptPromptForOpenFile},
    {"PROMPTFORSAVEFILE", scriptPromptForSaveFile},
    {"PROMPTFORDIRECTORY", scriptPromptForDirectory},
    {"PROMPTFOREXPORTSETTINGS", scriptPromptForExportSettings},
    {"ASKTOSAVE", scriptAskToSave},
    {"NEWFILE", scriptNewFile},
    {"OPEN", scriptOpen},
    {"REPLACEFILE", scriptReplaceFile},
    {"OPENCACHEDIRECTORY", scriptOpenCacheDirectory},
    {"SETDOCDATA", scriptSetDocData},
    {"GLOWAMOUNT", scriptGlowAmount},
    {"GLOWSTRENGTH", scriptGlowAmount},
    {"CLEARCANVASBACKGROUND", scriptClearCanvasBackground},
    {"IMPORTIMAGE", scriptImportImage},
    {"EXPORTIMAGE", scriptExportImage},
    {"EXPORT", scriptExportImage},
    {"SETOVERWRITE", scriptSetOverwrite},
    {"RENDERTOCANVASBACKGROUND", scriptRenderToCanvasBackground},
    {"RENDERANIMATIONFRAME", scriptRenderAnimationFrame},
    {"CLEARANIMATIONFRAMES", scriptClearAnimationFrames},
    {"SAVEANIMATION", scriptSaveAnimation},
    {"COMPAREIMAGES", scriptCompareImages},
    {"SETRENDERMODE", scriptSetRenderMode},
    {"REQUIRERENDERMODE", scriptRequireRenderMode},
    {"SETRENDERMODEDATA", scriptSetRenderModeData},
    {"VISUALCONVERT", scriptVisualConvert},
    {"STROKE", scriptStroke},
    {"ANYSTROKE", scriptStroke},
    {"ANYSTROKE_TABLET", scriptStroke},
    {"ERASE", scriptStroke},
    {"BRUSHSELECT", scriptStroke},
    {"BRUSHDESELECT", scriptStroke},
    {"BRUSHADDSELECT", scriptStroke},
    {"FILL", scriptFill},
    {"MAGICWAND", scriptMagicWand},
    {"MAGICWANDADDSELECT", scriptMagicWandAdd},
    {"MAGICWANDDESELECT", scriptMagicWandRemove},
    {"FILLSELECTION", scriptFillSelection},
    {"SETTOOL", scriptSetTool},
    {"BRUSHSIZE", scriptBrushSize},
    {"SETBRUSHSIZE", scriptBrushSize},
    {"LINEWIDTH", scriptLineWidth},
    {"SETTABLETMODE", scriptSetTabletMode},
    {"DRAWOUTLINESEGMENT", scriptDrawOutlineSegment},
    {"SP_STARTSTROKE", scriptIgnore},
    {"SP_P", scriptStrokePoint},
    {"SP_ENDSTROKE", scriptEndStroke},
    {"SP_UNDOOUTLINE", scriptUndoOutline},
    {"SP_SETALPHA", scriptSetAlpha},
    {"SP_OUTLINESTROKE", scriptOutlineStroke},
    {"SP_OUTLINEERASE", scriptOutlineErase},
    {"SP_SETQUICKERASE", scriptSetQuickErase},
    {"SETCELPROPS", scriptSetCelProperties},
    {"UNDO", scriptUndo},
    {"REDO", scriptRedo},
    {"CLEAR", scriptClear},
    {"NUDGE", scriptNudge},
    {"MOVESELECTION", scriptNudge},
    {"DIRECTMOVESELECTION", scriptDirectMoveSelection},
    {"SELECTNONE", scriptSelectNone},
    {"SELECTALL", scriptSelectAll},
    {"MOVELAYER", scriptMoveLayer},
    {"HIDEALLLAYERS", scriptHideAllLayers},
    {"SHOWALLLAYERS", scriptShowAllLayers},
    {"SETPAN", scriptSetPan},
    {"SETZOOMLEVEL", scriptSetZoomLevel},
    {"WAIT", scriptWait},
    {"SETDELAY", scriptSetDelay},
    {"STOP", scriptStop},
    {"RUNSCRIPT", scriptRunScript},
    {"SETVAR", scriptSetVar},
};

} // namespace

ScriptResult scriptUsage(const ScriptCall& call, const std::string& text)
{
    // Nothing is put between the two parts, so the text has to bring its own leading blank. An
    // alias is reported under the name the script used: ADDFRAME, not NEWFRAME.
    return ScriptResult(ScriptResultStatus::WrongArgumentCount, call.keyword + text);
}

ScriptResult scriptRefusal(const std::string& message) { return ScriptResult(ScriptResultStatus::OtherError, message); }

// Far enough inside int that an index made of it cannot overflow.
constexpr int kLargestArgument = 1000000000;

// The index is not checked against the tokens: a handler tests call.count first. The same holds
// for scriptCut.
int scriptInt(const ScriptCall& call, int argument)
{
    return std::max(-kLargestArgument, std::min(kLargestArgument, Util::stringToInt(call.tokens[size_t(argument)])));
}

int scriptCut(const ScriptCall& call, int argument, double minus)
{
    // The subtraction comes before the cut, which matters for fractions: with minus 1, "2.7" gives
    // 1.7 and then 1, while "0.5" gives -0.5 and then 0. Text that does not parse counts as -1 and
    // so ends as -2, distinct from the -1 that "0" gives.
    const double value = double(Util::stringToFloat(call.tokens[size_t(argument)])) - minus;
    return Util::truncatedInRange(value, -kLargestArgument, kLargestArgument);
}

std::optional<int> scriptScanInt(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // Base 0 lets the prefix choose the radix: "0x1F" gives 31, "010" gives 8 and "12abc" gives
    // 12. A number too large for long long saturates, so the clamp below still sees the right
    // sign.
    const long long value = std::strtoll(start, &end, 0);
    // strtoll also returns 0 when it finds no number; only the unmoved end pointer tells that from
    // a real "0".
    if (end == start)
        return std::nullopt;
    // Clamped while still a long long, since narrowing to int first could change the value.
    return int(std::max<long long>(-kLargestArgument, std::min<long long>(kLargestArgument, value)));
}

uint8_t scriptLowByte(const std::string& text)
{
    const double v = std::trunc(double(Util::stringToFloat(text)));
    // fmod keeps the sign, so -56 stays -56 and only the unsigned conversion wraps it to 200; 300
    // leaves 44. The step through int64_t is needed because converting a negative double straight
    // to an unsigned type is undefined. Infinity and NaN have no remainder to convert and give
    // 255.
    return std::isfinite(v) ? uint8_t(int64_t(std::fmod(v, 256.0))) : uint8_t(255);
}

ScriptHandler findScriptCommand(const std::string& keyword)
{
    // Every line looks its keyword up: a script of many short lines spends nothing on it.
    static const std::unordered_map<std::string, ScriptHandler> byKeyword = [] {
        std::unordered_map<std::string, ScriptHandler> map;
        // emplace keeps the first entry of a key, so a repeated keyword would be dropped without
        // notice.
        for (const ScriptCommand& command : kCommands)
            map.emplace(command.keyword, command.handler);
        return map;
    }();
    // The comparison is exact, so a keyword in lower or mixed case is not found.
    const auto found = byKeyword.find(keyword);
    return found == byKeyword.end() ? nullptr : found->second;
}
