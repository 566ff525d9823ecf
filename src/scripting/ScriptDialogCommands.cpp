// Script commands that talk to the user: a message, a file to open or save to, a
// folder, the export settings and whether to save unsaved changes. Every dialog goes
// through the program's alert and file-dialog functions, whose modal hook lets tests
// and unattended runs answer; the save question is the main window's, through the
// interface hooks.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "io/ExportSettingsPrompt.h"

#include <cstdio>

namespace {

// Argument n without its quotes, or the fallback when the line has none.
std::string argumentOr(const ScriptCall& call, int n, const char* fallback)
{
    return call.count > n ? Util::removeSurroundingQuotes(call.tokens[size_t(n)]) : fallback;
}

// The answer kept quoted, so that a path with blanks stays one argument of later lines.
ScriptResult selected(FavelApp& app, const std::string& path)
{
    if (path.empty())
        return ScriptResult(ScriptResultStatus::Canceled, "File selection was canceled");
    app.mScripting.mSelectedFile = "\"" + path + "\"";
    return ScriptResult();
}

std::string caption(const ScriptCall& call) { return argumentOr(call, 1, "Select a file"); }
std::string filter(const ScriptCall& call) { return argumentOr(call, 2, "All files (*.*)"); }

} // namespace

ScriptResult scriptShowAlert(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "ShowAlert: <\"message\">");
    // The script's text shows as written, never as markup.
    Util::showAlert(Util::escapeForAlert(Util::removeSurroundingQuotes(call.tokens[1])), false, false, 0.0f, true);
    return ScriptResult();
}

ScriptResult scriptPromptForOpenFile(ScriptCall& call)
{
    const std::string& folder = call.app.mScripting.mScriptDirectory;
    return selected(call.app, Util::getOpenFileName(caption(call), folder, filter(call)));
}

ScriptResult scriptPromptForSaveFile(ScriptCall& call)
{
    const std::string& folder = call.app.mScripting.mScriptDirectory;
    return selected(call.app, Util::getSaveFileName(caption(call), folder, filter(call), ""));
}

// The folder prompt has no filter; its answer is a path like the file prompts'.
ScriptResult scriptPromptForDirectory(ScriptCall& call)
{
    return selected(call.app, Util::getFolderName(caption(call), call.app.mScripting.mScriptDirectory));
}

// A cancelled dialog is kept with its flag: $SELECTED_EXPORT_SETTINGS asks again.
ScriptResult scriptPromptForExportSettings(ScriptCall& call)
{
    promptForExportSettings(call.app.mScripting.mExportSettings);
    return ScriptResult();
}

ScriptResult scriptAskToGoOn()
{
    return Util::askToSave() ? ScriptResult() : ScriptResult(ScriptResultStatus::Canceled, "");
}

// Saved or discarded, the changes are not asked about again by later commands or the quit.
ScriptResult scriptAskToSave(ScriptCall& call)
{
    const ScriptResult answer = scriptAskToGoOn();
    if (answer.failed()) {
        Loggin::instance()(LOG_ECHO, "Script canceled by asking to save!\n");
        return answer;
    }
    std::printf("Script wasn't canceled\n");
    call.app.clearNeedsSave();
    return answer;
}
