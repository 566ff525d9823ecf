// The application's names for the script runner.
#include "document/Favels.h"
#include "scripting/ScriptRunner.h"

// The runner here is a temporary that ends with the call, as in the functions below. Whatever must
// last between calls has to live outside the runner object.
ScriptResult FavelApp::runScriptFile(const std::string& path, float delay, const std::vector<std::string>& arguments)
{
    return ScriptRunner(*this).runScriptFile(path, delay, arguments);
}

ScriptResult FavelApp::runScript(const std::string& text, float delay, const std::vector<std::string>& arguments)
{
    return ScriptRunner(*this).runScript(text, delay, arguments);
}

// Even successive updates use separate runners, so progress can't be kept in a runner's own
// members.
void FavelApp::updateScripting(float dt) { ScriptRunner(*this).update(dt); }

ScriptResult FavelApp::doAction(const ScriptLine& line) { return ScriptRunner(*this).doAction(line); }

ScriptResult FavelApp::runForLoop(const ScriptLine& line) { return ScriptRunner(*this).runForLoop(line); }

std::string FavelApp::fileNameForScripting(const std::string& path)
{
    return ScriptRunner(*this).fileNameForScripting(path);
}
