// Interpreting one script line: what happens to it before its keyword's command runs.
#include "scripting/ScriptRunner.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/Settings.h"
#include "foundation/UtilStrings.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptVariables.h"

#include <algorithm>

namespace {

// Their quoted groups fall apart into blank-separated numbers.
bool takesNumbersInQuotes(const std::string& keyword)
{
    // Compared with the upper-case keyword. A command missing here receives its quoted group as
    // one token.
    static const char* const kKeywords[] = {
        "STROKE",
        "ANYSTROKE",
        "ANYSTROKE_TABLET",
        "ERASE",
        "BRUSHSELECT",
        "BRUSHDESELECT",
        "BRUSHADDSELECT",
        "COLOR",
        "SETCOLOR",
        "SETBGCOLOR",
        "SETDIRECT",
        "BLENDDIRECT",
    };
    return std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](const char* k) { return keyword == k; });
}

ScriptResult comment() { return ScriptResult(ScriptResultStatus::Comment, ""); }

} // namespace

ScriptResult ScriptRunner::doAction(const ScriptLine& line)
{
    ScopedBlock block("doAction");
    ScriptCall call{mApp, line, {}, {}, 0, {}, {}, {}};
    const ScriptResult prepared = prepareCall(call);
    // Leaves for comments as well as failures; update tells them apart by the status.
    if (prepared.status != ScriptResultStatus::Ok)
        return prepared;
    // Runs before the lookup, so it also happens when the keyword turns out to be unknown.
    closeDirectCellStep(mApp, call.keyword);
    if (const ScriptHandler handler = findScriptCommand(call.keyword))
        return handler(call);
    return ScriptResult(ScriptResultStatus::UnknownCommand, "");
}

ScriptResult ScriptRunner::prepareCall(ScriptCall& call)
{
    const std::string& text = call.line.text;
    // Tested on the line as written, so comments aren't filled in or logged.
    if (text.empty() || text[0] == '#')
        return comment();
    // Copied before the filled text replaces the line, so commands can still see what was written.
    call.rawText = text;
    ScriptResult filled = fillInAutoVariables(mApp, text);
    if (filled.failed())
        return ScriptResult(filled.status, "");
    // On success the result's message carries the filled line. Splitting follows the filling, so a
    // variable's value can supply several tokens.
    call.line.text = std::move(filled.message);
    Loggin::instance()(LOG_ECHO, "script line %i becomes:  %s\n", call.line.lineNumber, call.line.text.c_str());
    call.tokens = quoteTokenize(call.line.text, true);
    // Most lines name no variable: their raw tokens are the filled ones.
    call.rawTokens = call.line.text == call.rawText ? call.tokens : quoteTokenize(call.rawText, true);
    if (call.tokens.empty())
        return comment();
    if (call.tokens.size() >= 2) {
        const size_t at = call.line.text.find(call.tokens[1]);
        if (at != std::string::npos)
            call.rest = call.line.text.substr(at);
    }
    call.keyword = call.tokens[0];
    toUpper(call.keyword);
    if (call.keyword.compare(0, 1, "#") == 0 || call.keyword.compare(0, 2, "//") == 0)
        return comment();
    // STROKE "1 2 3 4" has two tokens at first and five once the quotes are gone. The raw tokens
    // and rest keep their earlier form.
    if (call.line.text.find('"') != std::string::npos && takesNumbersInQuotes(call.keyword)) {
        std::string& unquoted = call.line.text;
        unquoted.erase(std::remove(unquoted.begin(), unquoted.end(), '"'), unquoted.end());
        call.tokens = quoteTokenize(unquoted, true);
    }
    // A closing AND joins this line to the next by dropping the wait that update has just set. It
    // is removed so that the command doesn't take it for an argument.
    if (call.tokens.size() >= 2 && Util::CICompare(call.tokens.back(), "AND")) {
        mData.mDelayLeft = 0.0f;
        call.tokens.pop_back();
    }
    // Counted last, after the new split and the removal of AND; it includes the keyword, so a
    // command with two arguments sees 3.
    call.count = int(call.tokens.size());
    return ScriptResult();
}
