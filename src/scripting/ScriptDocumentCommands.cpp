// Script commands on the document as a whole and on files: a new document, opening
// one, copying a file over another, showing the export folder, and the document
// settings (replaced byte by byte, the glow strength, the canvas image). The glow and
// canvas commands change the settings directly, without an undo record, as replayed
// settings do.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using SettingsBlock = std::array<unsigned char, DocData::kBlockBytes>;

// The record a script's bytes are laid over: a new document's settings as scripts
// write them (a 48 x 48 canvas, grey grid, opaque black canvas), every other byte 0.
SettingsBlock scriptSettingsRecord()
{
    SettingsBlock block{};
    const auto put = [&](int offset, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block[size_t(offset + i)] = uint8_t(v >> (8 * i));
    };
    const auto putFloat = [&](int offset, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put(offset, bits);
    };
    put(4, 48);           // right edge
    put(12, 48);          // upper edge
    put(16, 0xFF2B2B2Bu); // grid colour
    putFloat(24, 0.1f);   // glow strength
    putFloat(28, 6.0f);   // glow spread
    put(36, 0xFF000000u); // canvas colour
    putFloat(44, 0.05f);  // grid line weight
    putFloat(128, 8.0f);  // frames per second
    block[183] = 16;      // pixels per cell
    block[185] = 1;       // pixel scale
    return block;
}

} // namespace

// While further lines are queued the new document keeps the script's variables; a
// NEWFILE that ends the script clears them with the rest of the scripting state.
ScriptResult scriptNewFile(ScriptCall& call)
{
    const ScriptResult answer = scriptAskToGoOn();
    if (!answer.failed())
        call.app.newFile();
    return answer;
}

ScriptResult scriptOpen(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "Open <filename>");
    const ScriptResult answer = scriptAskToGoOn();
    if (answer.failed())
        return answer;
    FavelApp& app = call.app;
    const std::string path = app.fileNameForScripting(call.tokens[1]);
    app.mScripting.mInputFile = path;
    if (!app.read(path, false))
        return ScriptResult(ScriptResultStatus::FileOpenError, path);
    // Save writes the document read, never back into a picture opened before it.
    app.setOpenedFrom(path);
    return ScriptResult(ScriptResultStatus::Ok, path);
}

// The paths stand as written, relative to the program's working folder. The copy
// goes through the atomic write: a failed one leaves the destination as it was.
ScriptResult scriptReplaceFile(ScriptCall& call)
{
    if (call.count < 3)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "Replace file <source> <destination>");
    const std::string source = Util::removeSurroundingQuotes(call.tokens[1]);
    const std::string destination = Util::removeSurroundingQuotes(call.tokens[2]);
    if (!Util::createFileIfNecessary(destination, source, true))
        return ScriptResult(ScriptResultStatus::FileOpenError, "Couldn't copy " + source + " over " + destination);
    return ScriptResult();
}

ScriptResult scriptOpenCacheDirectory(ScriptCall&)
{
    Util::openFileWithOS(Loggin::logDirectory() + "export");
    return ScriptResult();
}

// Logged settings changes replay through this. A record that can't be right is
// refused whole; the buffers the settings point at stay the document's.
ScriptResult scriptSetDocData(ScriptCall& call)
{
    SettingsBlock block = scriptSettingsRecord();
    const int values = std::min(call.count - 1, DocData::kBlockBytes);
    for (int i = 0; i < values; ++i)
        block[size_t(i)] = scriptLowByte(call.tokens[size_t(i + 1)]);
    const std::string refusal = DocData::refusalOfOutsideBlock(block.data());
    if (!refusal.empty())
        return scriptRefusal("The document settings were left as they were: " + refusal);
    DocData& doc = call.app.getDocData();
    doc.readOutsideBlock(block.data());
    std::printf("Doc data set to %i x %i\n", doc.x1, doc.y1);
    call.app.createDocDataUndoState(false, false);
    return ScriptResult();
}

ScriptResult scriptGlowAmount(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "GlowAmount <amount>");
    // Scripts give the strength in 512ths.
    const float v = Util::stringToFloat(call.tokens[1]) / 512.0f;
    if (!(v >= 0.0f) || !std::isfinite(v))
        return scriptRefusal("Invalid glow amount");
    call.app.getDocData().glowAmount = v;
    Util::updateGUIValues(true);
    call.app.postRedraw("Script event:  glow changed", true);
    return ScriptResult();
}

// The canvas keeps its colour or transparency and stops showing its image.
ScriptResult scriptClearCanvasBackground(ScriptCall& call)
{
    uint8_t& mode = call.app.getDocData().canvasMode;
    if (mode == 2 || mode == 3)
        mode = uint8_t(mode - 2);
    return ScriptResult();
}
