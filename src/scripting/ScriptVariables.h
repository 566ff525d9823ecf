#pragma once
// What a script line's names that begin with "$" stand for: the automatic variables
// of the application's state, the user's variables, the last command's value and the
// calls of the functions $NameAsPNG, $SequencedName, $Cat, $AppendToName and $Math.
#include "scripting/ScriptLine.h"

#include <cstddef>
#include <string>

class FavelApp;

// A function call as found in a line.
struct ScriptFunctionCall {
    bool found = false;
    // The first character of the function's name, and the closing parenthesis.
    size_t start = 0;
    size_t end = 0;
    std::string argument;
    // The line ends before the call's parentheses balance.
    bool unterminated = false;
};

// The first call of name, searched without regard to letter case from position from;
// parentheses inside double quotes do not count.
ScriptFunctionCall getArgument(const std::string& line, const std::string& name, size_t from = 0);

// Status 0 with the variable's value (the name in any case), 3 with the name when it
// is none, 6 when the export settings were asked for and the question was cancelled.
ScriptResult getAutoVariable(FavelApp& app, const std::string& name);
// Every occurrence of name (exact case) replaced by its value; an error leaves the
// line as it was.
ScriptResult replaceVariable(FavelApp& app, std::string& line, const std::string& name);
// Status 0 with the line filled in, 6 when an automatic variable failed, 3 when a
// function's call or argument is unusable, nests too deep or the line grows too long.
ScriptResult fillInAutoVariables(FavelApp& app, const std::string& line);
