/*
 * Fills in a copy of a script line in fixed stages: automatic variables, user variables, the last
 * return value, the first call of each of four text functions, then every $Math call. Each stage
 * works on what the one before left, so a variable's value can supply a call or its argument. A
 * function receives its argument as written and has a nested Filler, one level deeper, fill it in.
 * The text travels in the message of a ScriptResult, and the first failure ends the work. Filling
 * in has side effects: it can prompt for export settings and it advances sequence counters.
 */
#include "scripting/ScriptVariables.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ExportSettingsPrompt.h"
#include "scripting/MathParser.h"
#include "scripting/ScriptText.h"

#include <algorithm>
#include <functional>

namespace {

// Filling in may not make a line longer than this (or than it was): variables whose
// values name each other would otherwise double it at every step.
constexpr size_t kMaxFilledChars = size_t(1) << 20;
// Function calls nested inside arguments deeper than this fail the line.
constexpr int kMaxNesting = 32;

std::string withFolder(std::string folder, const std::string& sub)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + sub;
}

// Zoom 2 with factor 4 gives "2.000000 4".
std::string exportSettingsText(const ExportSettings& settings)
{
    return Util::stringWithFormat("%f %i", double(settings.zoom), int(settings.aaFactor));
}

ScriptResult ok(std::string text) { return ScriptResult(ScriptResultStatus::Ok, std::move(text)); }

ScriptResult selectedExportSettings(FavelApp& app)
{
    // A reference into the application's state, not a copy: once the prompt has confirmed the
    // settings, later uses of the variable do not ask again until they are replaced, as
    // ScriptingData::reset does.
    ExportSettings& settings = app.mScripting.mExportSettings;
    if (settings.unconfirmed)
        promptForExportSettings(settings);
    const ScriptResultStatus status = settings.unconfirmed ? ScriptResultStatus::Canceled : ScriptResultStatus::Ok;
    return ScriptResult(status, exportSettingsText(settings));
}

// The value is a function, so it is computed when a line names the variable and shows the
// application at that moment.
struct AutoVariable {
    const char* name;
    std::function<ScriptResult(FavelApp&)> value;
};

// In the order they are filled in.
const AutoVariable kAutoVariables[] = {
    {"$DEFAULT_EXPORT_NAME", [](FavelApp& a) { return ok(Util::changeExtension(a.getFilename(), "png")); }},
    {"$SELECTED_FILE", [](FavelApp& a) { return ok(a.mScripting.mSelectedFile); }},
    {"$INPUT_FILE", [](FavelApp& a) { return ok(a.mScripting.mInputFile); }},
    {"$CACHE_DIRECTORY", [](FavelApp&) { return ok(withFolder(Loggin::logDirectory(), "export/")); }},
    {"$EMBEDDED_EXPORT_SETTINGS", [](FavelApp& a) { return ok(exportSettingsText(a.mExport.settings)); }},
    {"$SELECTED_EXPORT_SETTINGS", selectedExportSettings},
    {"$CANVAS_FAVEL_WIDTH",
     [](FavelApp& a) { return ok(std::to_string(a.getDocData().x1 - a.getDocData().x0)); }},
    {"$CANVAS_FAVEL_HEIGHT",
     [](FavelApp& a) { return ok(std::to_string(a.getDocData().y1 - a.getDocData().y0)); }},
    {"$SCRIPT_UNIT_TEST_DIRECTORY", [](FavelApp&) { return ok(Util::pwd() + "/Resources/tests/scripting"); }},
    {"$TESTS_CACHE_DIRECTORY", [](FavelApp&) { return ok(withFolder(Loggin::logDirectory(), "tests/")); }},
    {"$CURRENT_LAYER", [](FavelApp& a) { return ok(std::to_string(a.getCurrentLayer() + 1)); }},
};

ScriptResult parseError(const std::string& message) { return ScriptResult(ScriptResultStatus::ParseError, message); }

// Fills in one text at one nesting depth, 0 being the script line itself. The functions for the
// calls take the line besides their argument only to report it in errors.
class Filler {
public:
    Filler(FavelApp& app, int depth) : mApp(app), mDepth(depth) {}

    ScriptResult fill(std::string line);

private:
    using Function = ScriptResult (Filler::*)(const std::string& argument, const std::string& line);

    ScriptResult variables(std::string& line, size_t bound);
    ScriptResult firstCall(std::string& line, const char* name, Function function, size_t bound);
    ScriptResult everyMath(std::string& line, size_t bound);
    ScriptResult filledArgument(const std::string& argument);

    ScriptResult nameAsPNG(const std::string& argument, const std::string& line);
    ScriptResult sequencedName(const std::string& argument, const std::string& line);
    ScriptResult cat(const std::string& argument, const std::string& line);
    ScriptResult appendToName(const std::string& argument, const std::string& line);
    ScriptResult math(const std::string& argument, const std::string& line);

    FavelApp& mApp;
    int mDepth;
};

ScriptResult Filler::fill(std::string line)
{
    // Tested before the early return below, so plain arguments count too: depths 0 to 32 are
    // filled in, depth 33 fails.
    if (mDepth > kMaxNesting) {
        Loggin::instance()(LOG_ECHO, "Script functions nest more than %i deep in %s\n", kMaxNesting, line.c_str());
        return parseError(line);
    }
    // Every name filled in begins with "$".
    if (line.find('$') == std::string::npos)
        return ok(line);
    // A line already over the limit gets its own length as the bound: it can still be filled in,
    // but not grow.
    const size_t bound = std::max(kMaxFilledChars, line.size());
    ScriptResult result = variables(line, bound);
    if (result.failed())
        return result;
    // The order decides who fills in a nested call. In $NameAsPNG($SequencedName(shot)) the outer
    // call runs first and its nested Filler supplies shot001; in
    // $SequencedName($NameAsPNG(shot.jpg)) the inner call is already replaced in the line when the
    // outer one is looked up.
    static const std::pair<const char*, Function> kFirstCalls[] = {{"$NameAsPNG", &Filler::nameAsPNG},
                                                                  {"$SequencedName", &Filler::sequencedName},
                                                                  {"$Cat", &Filler::cat},
                                                                  {"$AppendToName", &Filler::appendToName}};
    for (const auto& [name, function] : kFirstCalls) {
        result = firstCall(line, name, function, bound);
        if (result.failed())
            return result;
    }
    result = everyMath(line, bound);
    return result.failed() ? result : ok(line);
}

ScriptResult Filler::variables(std::string& line, size_t bound)
{
    // Any failure here, a line grown too long included, is reported as Canceled without text.
    for (const AutoVariable& variable : kAutoVariables)
        if (replaceVariable(mApp, line, variable.name).failed())
            return ScriptResult(ScriptResultStatus::Canceled, "");
    const ScriptingData& data = mApp.mScripting;
    bool fits = true;
    // The map runs in name order: a value that contains a later name is filled in further, while
    // an earlier name is not visited again in this pass. After the first replacement that does not
    // fit, the rest are skipped.
    for (const auto& [name, value] : data.mVariables)
        fits = fits && replaceWithin(line, name, value, bound);
    for (const char* name : {"$RESULT", "$RETURN_VALUE", "$RETURNVALUE"})
        fits = fits && replaceWithin(line, name, data.mReturnValue, bound);
    if (fits)
        return ok("");
    Loggin::instance()(LOG_ECHO, "A script line grew past %zu characters\n", bound);
    return parseError(line);
}

ScriptResult Filler::firstCall(std::string& line, const char* name, Function function, size_t bound)
{
    const ScriptFunctionCall call = getArgument(line, name);
    if (!call.found)
        return ok("");
    // Such a call has no end position, so this must be settled before the replacement below uses
    // it.
    if (call.unterminated) {
        Loggin::instance()(LOG_ECHO, "Script error in %s\n", line.c_str());
        return parseError(line);
    }
    const ScriptResult result = (this->*function)(call.argument, line);
    if (result.failed())
        return result;
    // Measured before inserting: a line of 20 characters with a call of 12 and a result of 5 would
    // become 13. The + 1 takes in the closing parenthesis.
    if (line.size() - (call.end + 1 - call.start) + result.message.size() > bound)
        return parseError(line);
    line.replace(call.start, call.end + 1 - call.start, result.message);
    return ok("");
}

// Every call, left to right. A result is a number, which cannot make a call with the
// text around it, so the search goes on after it.
ScriptResult Filler::everyMath(std::string& line, size_t bound)
{
    // Finished text is collected here while line stays untouched, so the positions from
    // getArgument remain valid and an error reports the line with its $Math calls still in place.
    std::string filled;
    size_t from = 0;
    for (ScriptFunctionCall call = getArgument(line, "$Math"); call.found; call = getArgument(line, "$Math", from)) {
        if (call.unterminated)
            return parseError(line);
        const ScriptResult result = math(call.argument, line);
        if (result.failed())
            return result;
        filled.append(line, from, call.start - from).append(result.message);
        from = call.end + 1;
        // The finished part plus the rest not yet searched: the line's length if no more calls
        // followed.
        if (filled.size() + line.size() - from > bound)
            return parseError(line);
    }
    if (from > 0)
        line = filled.append(line, from, std::string::npos);
    return ok("");
}

// The nested Filler works on the same application, so it sees the same variables and advances the
// same counters.
ScriptResult Filler::filledArgument(const std::string& argument) { return Filler(mApp, mDepth + 1).fill(argument); }

ScriptResult Filler::nameAsPNG(const std::string& argument, const std::string&)
{
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Got argument for NameAsPNG:  %s.  \n", argument.c_str());
    ScriptResult result = filledArgument(argument);
    if (result.failed())
        return result;
    std::string& path = result.message;
    log(LOG_INFO, "processed argument to NameAsPNG becomes %s\n", path.c_str());
    // The closing quote stands behind the extension and would be lost with it, so it is noted here
    // and put back: "a.jpg" in quotes becomes "a.png" in quotes.
    const bool quoted = !path.empty() && path.back() == '"';
    path = Util::changeExtension(path, "png");
    if (quoted)
        path += '"';
    return result;
}

ScriptResult Filler::sequencedName(const std::string& argument, const std::string& line)
{
    if (argument.empty())
        return parseError(line);
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "SequencedName arg:  %s\n", argument.c_str());
    ScriptResult result = filledArgument(argument);
    if (result.failed())
        return result;
    log(LOG_INFO, "becomes          :  %s\n", result.message.c_str());
    // This advances the counter, so filling in the same line twice gives two different names.
    // Quotes are removed first, so that a quoted and an unquoted name share one counter.
    result.message = mApp.mScripting.getSequentialFilename(Util::removeSurroundingQuotes(result.message));
    log(LOG_INFO, "Sequenced to:  %s\n", result.message.c_str());
    return result;
}

ScriptResult Filler::cat(const std::string& argument, const std::string&)
{
    ScriptResult result = filledArgument(argument);
    const std::vector<std::string> tokens = quoteTokenize(result.message, true);
    // Fewer than two pieces leave the filled argument as it is, and pieces after the second are
    // dropped. The new quotes enclose the joined text: "my " and b become "my b".
    if (!result.failed() && tokens.size() >= 2)
        result.message =
            "\"" + Util::removeSurroundingQuotes(tokens[0]) + Util::removeSurroundingQuotes(tokens[1]) + "\"";
    return result;
}

ScriptResult Filler::appendToName(const std::string& argument, const std::string&)
{
    ScriptResult result = filledArgument(argument);
    const std::vector<std::string> tokens = quoteTokenize(result.message, true);
    if (result.failed() || tokens.size() < 2)
        return result;
    const std::string suffix = Util::removeSurroundingQuotes(tokens[1]);
    const std::string& path = tokens[0];
    const size_t dot = path.rfind('.');
    // The suffix goes before the last dot: shot.png with _b has its dot at 4 and becomes
    // shot_b.png; without a dot it goes at the end.
    result.message = dot == std::string::npos ? path + suffix : path.substr(0, dot) + suffix + path.substr(dot);
    return result;
}

ScriptResult Filler::math(const std::string& argument, const std::string& line)
{
    if (argument.empty())
        return parseError(line);
    ScriptResult result = filledArgument(argument);
    if (result.failed())
        return result;
    const std::string expression = Util::removeSurroundingQuotes(result.message);
    Equation equation;
    if (!equation.fromString(expression) || !equation.simplify()) {
        Loggin::instance()(LOG_ECHO, "Unable to simply maths:  %s\n", expression.c_str());
        return parseError(expression);
    }
    return ok(equation.toString());
}

} // namespace

// Counts parentheses from the one after the name until they balance. In the line x $Cat("a)",b)
// the call starts at 2 and opens at 6; the parenthesis at 9 is quoted and skipped, so the call
// ends at 13 and the argument is the 6 characters "a)",b between them.
ScriptFunctionCall getArgument(const std::string& line, const std::string& name, size_t from)
{
    ScriptFunctionCall call;
    // With the parenthesis in the search text, a longer name that begins alike does not match:
    // $Cat is not found in $Cats(.
    const size_t at = findIgnoringCase(line, name + "(", from);
    if (at == std::string::npos)
        return call;
    call.found = true;
    call.start = at;
    const size_t open = at + name.size();
    int depth = 1;
    bool quoted = false;
    for (size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && --depth == 0) {
            call.end = i;
            call.argument = line.substr(open + 1, i - open - 1);
            return call;
        }
    }
    call.unterminated = true;
    return call;
}

ScriptResult getAutoVariable(FavelApp& app, const std::string& name)
{
    // The table spells its names in capitals, so a raised copy is compared; the error returns the
    // name as given.
    std::string upper = name;
    toUpper(upper);
    for (const AutoVariable& variable : kAutoVariables)
        if (upper == variable.name)
            return variable.value(app);
    return parseError(name);
}

ScriptResult replaceVariable(FavelApp& app, std::string& line, const std::string& name)
{
    // Looked for first because computing a value can open the export settings prompt, which a line
    // without the name must not do.
    if (line.find(name) == std::string::npos)
        return ok("");
    const ScriptResult value = getAutoVariable(app, name);
    if (value.failed())
        return ScriptResult(value.status, "");
    if (!replaceWithin(line, name, value.message, std::max(kMaxFilledChars, line.size())))
        return parseError(line);
    return ok("");
}

// fill takes its text by value, so the caller's line stays unchanged even on failure.
ScriptResult fillInAutoVariables(FavelApp& app, const std::string& line) { return Filler(app, 0).fill(line); }
