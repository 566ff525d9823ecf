#pragma once
// The handlers the keyword table of ScriptCommands.cpp lists, by the file that holds
// them, and what they share.
#include "foundation/QMath.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptingData.h"

#include <cstdint>
#include <optional>
#include <string>

// Status 2: the upper-case keyword, then the text.
ScriptResult scriptUsage(const ScriptCall& call, const std::string& text);
// Status 7 with the message.
ScriptResult scriptRefusal(const std::string& message);
// The window's save question for unsaved changes (ScriptDialogCommands.cpp); status 6
// with an empty message when the user keeps the document, else status 0.
ScriptResult scriptAskToGoOn();
// The argument read as an integer, -1 when it does not parse; kept well inside int.
int scriptInt(const ScriptCall& call, int argument);
// The argument read as a number less minus, cut toward zero (minus 1 makes a number
// counted from 1 an index); -1 - minus when it does not parse, kept well inside int.
int scriptCut(const ScriptCall& call, int argument, double minus);
// The text read as "%i" reads it: decimal, 0x hexadecimal or 0 octal, up to the first
// character that does not belong, kept well inside int; nothing when no number starts it.
std::optional<int> scriptScanInt(const std::string& text);
// The text's number cut toward zero, its lowest 8 bits: 200 and -56 give 200, 300
// gives 44, and a text that is no number (-1) gives 255.
uint8_t scriptLowByte(const std::string& text);

// ScriptStructureCommands.cpp
ScriptResult scriptAddFrame(ScriptCall& call);
ScriptResult scriptRemoveFrame(ScriptCall& call);
ScriptResult scriptMoveFrame(ScriptCall& call);
ScriptResult scriptSetFrame(ScriptCall& call);
ScriptResult scriptAddLayer(ScriptCall& call);
ScriptResult scriptAddLayerFromSelection(ScriptCall& call);
ScriptResult scriptSetLayer(ScriptCall& call);
ScriptResult scriptHideLayer(ScriptCall& call);
ScriptResult scriptShowLayer(ScriptCall& call);
ScriptResult scriptDeleteLayer(ScriptCall& call);
ScriptResult scriptSetLayerOpacity(ScriptCall& call);
ScriptResult scriptSetLayerGlow(ScriptCall& call);
ScriptResult scriptGetLayerName(ScriptCall& call);
ScriptResult scriptMergeLayerDown(ScriptCall& call);
ScriptResult scriptDuplicateLayer(ScriptCall& call);
ScriptResult scriptDuplicateCel(ScriptCall& call);
ScriptResult scriptSetCel(ScriptCall& call);
ScriptResult scriptRemoveCel(ScriptCall& call);
ScriptResult scriptMoveCel(ScriptCall& call);
ScriptResult scriptFlipSelectionH(ScriptCall& call);
ScriptResult scriptFlipSelectionV(ScriptCall& call);
ScriptResult scriptMoveLayer(ScriptCall& call);
ScriptResult scriptHideAllLayers(ScriptCall& call);
ScriptResult scriptShowAllLayers(ScriptCall& call);

// ScriptEditCommands.cpp
ScriptResult scriptUndo(ScriptCall& call);
ScriptResult scriptRedo(ScriptCall& call);
ScriptResult scriptClear(ScriptCall& call);
ScriptResult scriptNudge(ScriptCall& call);
ScriptResult scriptDirectMoveSelection(ScriptCall& call);
ScriptResult scriptSelectNone(ScriptCall& call);
ScriptResult scriptSelectAll(ScriptCall& call);
ScriptResult scriptSetPan(ScriptCall& call);
ScriptResult scriptSetZoomLevel(ScriptCall& call);

// ScriptFlowCommands.cpp
ScriptResult scriptWait(ScriptCall& call);
ScriptResult scriptSetDelay(ScriptCall& call);
ScriptResult scriptStop(ScriptCall& call);
ScriptResult scriptRunScript(ScriptCall& call);
ScriptResult scriptSetVar(ScriptCall& call);

// ScriptCellCommands.cpp
ScriptResult scriptSetColor(ScriptCall& call);
ScriptResult scriptSetBackgroundColor(ScriptCall& call);
ScriptResult scriptSampleColor(ScriptCall& call);
ScriptResult scriptSetDirect(ScriptCall& call);
ScriptResult scriptBlendDirect(ScriptCall& call);
ScriptResult scriptClearDirect(ScriptCall& call);
ScriptResult scriptIgnore(ScriptCall& call);
ScriptResult scriptCanvasSize(ScriptCall& call);
ScriptResult scriptRefresh(ScriptCall& call);
ScriptResult scriptDontSave(ScriptCall& call);
ScriptResult scriptChangeDirectory(ScriptCall& call);
ScriptResult scriptAskForNumber(ScriptCall& call);
ScriptResult scriptGetColumnWidth(ScriptCall& call);

// ScriptDialogCommands.cpp
ScriptResult scriptShowAlert(ScriptCall& call);
ScriptResult scriptPromptForOpenFile(ScriptCall& call);
ScriptResult scriptPromptForSaveFile(ScriptCall& call);
ScriptResult scriptPromptForDirectory(ScriptCall& call);
ScriptResult scriptPromptForExportSettings(ScriptCall& call);
ScriptResult scriptAskToSave(ScriptCall& call);

// ScriptPaintCommands.cpp, with what the replay lines share: whether the current
// cel has cells to paint, a cell's position as the strokes take it (its vertical
// component negated), and one segment painted from a's pressure to b's.
bool scriptHasCurrentCells(FavelApp& app);
QMath::Vec3 scriptCellPosition(FavelApp& app, int x, int y);
void scriptPaintSegment(FavelApp& app, const ScriptingData::Strokelet& a, const ScriptingData::Strokelet& b,
                        bool first);
// Status 7 when a stroke point lies farther off the grid than a largest grid's side:
// a line to it would list a billion cells. 0 otherwise.
ScriptResult scriptStrokeReach(const ScriptingData::Strokelet& point);
ScriptResult scriptStroke(ScriptCall& call);
ScriptResult scriptFill(ScriptCall& call);
ScriptResult scriptMagicWand(ScriptCall& call);
ScriptResult scriptMagicWandAdd(ScriptCall& call);
ScriptResult scriptMagicWandRemove(ScriptCall& call);
ScriptResult scriptFillSelection(ScriptCall& call);
ScriptResult scriptSetTool(ScriptCall& call);
ScriptResult scriptBrushSize(ScriptCall& call);
ScriptResult scriptLineWidth(ScriptCall& call);
ScriptResult scriptSetTabletMode(ScriptCall& call);
ScriptResult scriptDrawOutlineSegment(ScriptCall& call);

// ScriptSpeedPaintCommands.cpp
ScriptResult scriptStrokePoint(ScriptCall& call);
ScriptResult scriptEndStroke(ScriptCall& call);
ScriptResult scriptUndoOutline(ScriptCall& call);
ScriptResult scriptSetAlpha(ScriptCall& call);
ScriptResult scriptOutlineStroke(ScriptCall& call);
ScriptResult scriptOutlineErase(ScriptCall& call);
ScriptResult scriptSetQuickErase(ScriptCall& call);
ScriptResult scriptSetCelProperties(ScriptCall& call);

// ScriptDocumentCommands.cpp
ScriptResult scriptNewFile(ScriptCall& call);
ScriptResult scriptOpen(ScriptCall& call);
ScriptResult scriptReplaceFile(ScriptCall& call);
ScriptResult scriptOpenCacheDirectory(ScriptCall& call);
ScriptResult scriptSetDocData(ScriptCall& call);
ScriptResult scriptGlowAmount(ScriptCall& call);
ScriptResult scriptClearCanvasBackground(ScriptCall& call);

// ScriptExportCommands.cpp
ScriptResult scriptImportImage(ScriptCall& call);
ScriptResult scriptExportImage(ScriptCall& call);
ScriptResult scriptSetOverwrite(ScriptCall& call);
ScriptResult scriptRenderToCanvasBackground(ScriptCall& call);
ScriptResult scriptRenderAnimationFrame(ScriptCall& call);
ScriptResult scriptClearAnimationFrames(ScriptCall& call);
ScriptResult scriptSaveAnimation(ScriptCall& call);
ScriptResult scriptCompareImages(ScriptCall& call);

// ScriptDisplayModeCommands.cpp
ScriptResult scriptSetRenderMode(ScriptCall& call);
ScriptResult scriptRequireRenderMode(ScriptCall& call);
ScriptResult scriptSetRenderModeData(ScriptCall& call);
ScriptResult scriptVisualConvert(ScriptCall& call);
