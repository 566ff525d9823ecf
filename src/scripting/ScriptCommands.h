#pragma once
// The script commands: each keyword with its handler, and what a handler is given.
#include "scripting/ScriptLine.h"

#include <string>
#include <vector>

class FavelApp;

// One line ready for its handler.
struct ScriptCall {
    FavelApp& app;
    // As queued, its text filled in (variables and functions).
    ScriptLine line;
    // The first token in upper case.
    std::string keyword;
    // Token 0 is the keyword as written; quoted arguments keep their quotes.
    std::vector<std::string> tokens;
    // The tokens' count, the keyword included.
    int count = 0;
    // The filled text from the second token on, for commands that take free text.
    std::string rest;
    // The line before filling, and its tokens.
    std::string rawText;
    std::vector<std::string> rawTokens;
};

using ScriptHandler = ScriptResult (*)(ScriptCall& call);

// The command of that upper-case keyword; null when there is none.
ScriptHandler findScriptCommand(const std::string& keyword);
// Finishes the undo step of consecutive direct cell writes before a command of
// another keyword runs.
void closeDirectCellStep(FavelApp& app, const std::string& keyword);
