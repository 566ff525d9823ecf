#include "scripting/ScriptCommands.h"

#include "document/Favels.h"

namespace {

struct ScriptCommand {
    const char* keyword;
    ScriptHandler handler;
};

// The loop reads its line again: without a chaining "AND".
ScriptResult forLoop(ScriptCall& call)
{
    ScriptLine line = call.line;
    line.text.clear();
    for (const std::string& token : call.tokens)
        line.text += (line.text.empty() ? "" : " ") + token;
    return call.app.runForLoop(line);
}

// Every keyword is distinct, so the order decides nothing but the time of a search.
const ScriptCommand kCommands[] = {
    {"FOR", forLoop},
};

} // namespace

ScriptHandler findScriptCommand(const std::string& keyword)
{
    for (const ScriptCommand& command : kCommands)
        if (keyword == command.keyword)
            return command.handler;
    return nullptr;
}
