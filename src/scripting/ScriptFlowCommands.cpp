// Script commands that steer the runner: a pause, a new pace, the end of the script and
// of its callers, another script file run as a subroutine, and user variables. When
// one runs, its line is already off the queue, and the runner has set the time to the
// next line to the script's delay.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "scripting/ScriptVariables.h"

#include <algorithm>
#include <cstdio>

namespace {

// Scripts calling scripts stop this deep: one that calls itself ends with one error.
constexpr int kMaxNestedScripts = 32;

} // namespace

// The delay already counted s - the line delay makes s seconds from the line before.
ScriptResult scriptWait(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "Wait <seconds>");
    ScriptingData& data = call.app.mScripting;
    const float seconds = Util::stringToFloat(call.tokens[1]);
    data.mDelayLeft = seconds - data.mLineDelay;
    std::printf("Set script time to %.2f (delay was %.2f)\n", double(data.mDelayLeft), double(seconds));
    return ScriptResult();
}

ScriptResult scriptSetDelay(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "setDelay <seconds>");
    ScriptingData& data = call.app.mScripting;
    data.mDelayLeft = data.mLineDelay = Util::stringToFloat(call.tokens[1]);
    return ScriptResult();
}

// The lines of every script that called this one go too.
ScriptResult scriptStop(ScriptCall& call)
{
    call.app.mScripting.mLines.clear();
    return ScriptResult();
}

// The file's lines run before the caller's next one, with the caller's variables and
// pace; the arguments (quotes kept) fill its placeholders.
ScriptResult scriptRunScript(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "RunScript <filename>");
    const int depth = call.line.depth + 1;
    if (depth >= kMaxNestedScripts)
        return scriptRefusal(Util::swf("Scripts can't call scripts more than %i deep", kMaxNestedScripts));
    FavelApp& app = call.app;
    ScriptingData& data = app.mScripting;
    const std::vector<std::string> arguments(call.tokens.begin() + 2, call.tokens.end());
    // A queue left empty would make the called script a fresh start, which resets the state.
    if (data.mLines.empty())
        data.mLines.emplace_back("", "", 0, -1.0f);
    std::printf("we want to run %s\n", call.tokens[1].c_str());
    const size_t before = data.mLines.size();
    const ScriptResult result = app.runScriptFile(app.fileNameForScripting(call.tokens[1]), data.mLineDelay, arguments);
    // The called lines are in front of the caller's.
    const size_t called = data.mLines.size() - std::min(before, data.mLines.size());
    for (size_t i = 0; i < called; ++i)
        data.mLines[i].depth = depth;
    return result;
}

// The name as written (never filled in), the value from the rest of the raw line
// filled in, trimmed and unquoted; kept quoted, so that a later line gets one token.
ScriptResult scriptSetVar(ScriptCall& call)
{
    if (call.count < 3)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "SetVar <$NAME> <value>");
    const std::string& raw = call.rawText;
    const size_t at = call.rawTokens.size() >= 2 ? raw.find(call.rawTokens[1]) : std::string::npos;
    if (at == std::string::npos || at + call.rawTokens[1].size() >= raw.size())
        return scriptRefusal("Error parsing variable name...");
    const std::string& name = call.rawTokens[1];
    std::string value = cleanUp(fillInAutoVariables(call.app, raw.substr(at + name.size())).message);
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    if (name.compare(0, 1, "$") != 0)
        return ScriptResult(ScriptResultStatus::ParseError, "Variable name must start with a $ sign");
    Loggin::instance()(LOG_INFO, "Setting variable %s to '%s'\n", name.c_str(), value.c_str());
    ScriptingData& data = call.app.mScripting;
    data.mVariables[name] = "\"" + value + "\"";
    data.mDelayLeft = 0.0f;
    return ScriptResult();
}
