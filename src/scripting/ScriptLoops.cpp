// The script loop: the lines between "For" and its matching "End" are taken off the
// queue and put back once per value, the loop variable replaced by the value.
#include "scripting/ScriptRunner.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "scripting/ScriptText.h"

#include <cmath>

namespace {

const char* const kNumericUsage = "For <$variable> <start> <end>  (<increment>)";

using Values = std::vector<std::string>;

ScriptResult usage(const std::string& text) { return ScriptResult(ScriptResultStatus::WrongArgumentCount, text); }

ScriptResult tooManyValues()
{
    return ScriptResult(ScriptResultStatus::OtherError,
                        Util::stringWithFormat("A loop can't run more than %zu times", ScriptRunner::kMaxLoopValues));
}

// 1 to count as text.
Values counting(int count)
{
    Values values;
    for (int i = 1; i <= count; ++i)
        values.push_back(std::to_string(i));
    return values;
}

ScriptResult folderValues(const std::vector<std::string>& tokens, Values& values)
{
    Loggin& log = Loggin::instance();
    if (tokens.size() < 4)
        return usage("For <$variable> inDir <\"directory\">");
    // The token count tells the two forms apart. For $f inDir "pics" has four tokens, with the
    // folder in token 3; For $f png inDir "pics" has five, with the extension in token 2 and the
    // folder in token 4.
    const bool filtered = tokens.size() == 5;
    const std::string filter = filtered ? Util::removeSurroundingQuotes(tokens[2]) : std::string();
    const std::string folder = Util::removeSurroundingQuotes(tokens[filtered ? 4 : 3]);
    for (const std::string& entry : Util::listDir(folder, false)) {
        log(LOG_INFO, "Found file %s\n", entry.c_str());
        if (filtered && !Util::CICompare(Util::getFileExtension(entry), filter))
            continue;
        log(LOG_INFO, "%s is a go\n", entry.c_str());
        // Tested after the filter, so files of other types don't count towards the limit.
        if (values.size() == ScriptRunner::kMaxLoopValues)
            return tooManyValues();
        values.push_back(entry);
    }
    log(LOG_ECHO, "ListDir for loop:  %i files\n", int(values.size()));
    return ScriptResult();
}

// The value starts as the fallback, which stands unless readScriptFloat writes another over it.
float numberOr(const std::string& token, float fallback)
{
    float value = fallback;
    readScriptFloat(Util::removeSurroundingQuotes(token), value);
    return value;
}

// From start towards end by the increment, the end itself last; a loop that would
// never reach its end is refused.
ScriptResult numericValues(const std::vector<std::string>& tokens, Values& values)
{
    if (tokens.size() < 4)
        return usage(kNumericUsage);
    Loggin::instance()(LOG_ECHO, "Incremented for loop\n");
    const float start = numberOr(tokens[2], 1.0f);
    const float end = numberOr(tokens[3], 1.0f);
    const float increment = tokens.size() > 4 ? numberOr(tokens[4], 1.0f) : 1.0f;
    Loggin::instance()(LOG_INFO, "From %.3f to %3f, interval:  %.3f\n", double(start), double(end),
                       double(increment));
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(increment))
        return usage(kNumericUsage);
    // Counting from 5 down to 1 needs a negative increment; the default of 1 is refused here, as
    // is 0. When start and end are equal the increment doesn't matter, and the loop gets that one
    // value.
    if (end != start && (increment == 0.0f || (end > start) != (increment > 0.0f)))
        return usage(kNumericUsage);
    if (end != start) {
        float v = start;
        do {
            // This also ends a loop whose increment is too small to change v, as when 0.01 is
            // added to 1000000 in float.
            if (values.size() == ScriptRunner::kMaxLoopValues)
                return tooManyValues();
            values.push_back(Util::stringWithFormat("%f", double(v)));
            v += increment;
        } while (end > start ? v < end : v > end);
    }
    // The end is added even when the steps miss it: 1 to 4 by 2 gives 1, 3 and 4. The texts are
    // compared, not the floats, because rounding can leave v just short of the end and the same
    // six decimals would then appear twice.
    const std::string last = Util::stringWithFormat("%f", double(end));
    if (values.empty() || values.back() != last) {
        if (values.size() == ScriptRunner::kMaxLoopValues)
            return tooManyValues();
        values.push_back(last);
    }
    return ScriptResult();
}

// Relies on runForLoop having checked that token 2 exists. That token picks the form, and whatever
// is not a known word is taken as the start of a numeric loop.
ScriptResult loopValues(FavelApp& app, const std::vector<std::string>& tokens, Values& values)
{
    Loggin& log = Loggin::instance();
    const std::string& form = tokens[2];
    // Tested before token 3 is looked at, so a list whose first item is the word inDir remains a
    // list.
    if (Util::CICompare(form, "in")) {
        if (tokens.size() <= 3)
            return usage("For <$variable> in <arguments>");
        log(LOG_ECHO, "List for loop\n");
        values.assign(tokens.begin() + 3, tokens.end());
        return values.size() > ScriptRunner::kMaxLoopValues ? tooManyValues() : ScriptResult();
    }
    if (Util::CICompare(form, "inDir") || (tokens.size() >= 4 && Util::CICompare(tokens[3], "inDir")))
        return folderValues(tokens, values);
    if (Util::CICompare(form, "eachLayer")) {
        log(LOG_ECHO, "This is a list layers loop\n");
        // Counted once, before the body runs: layers that the body adds or deletes don't change
        // the number of rounds.
        values = counting(app.getLayerCount());
        return ScriptResult();
    }
    if (Util::CICompare(form, "eachFrame")) {
        log(LOG_ECHO, "This is a list frames loop\n");
        values = counting(app.getNumAnimationFrames());
        return ScriptResult();
    }
    return numericValues(tokens, values);
}

bool startsWithWord(const std::string& text, const char* word) { return findIgnoringCase(text, word, 0) == 0; }

} // namespace

// Runs no body line itself; the copies it queues are run later like other lines. The values are
// worked out before the queue is touched, so a loop refused for its form leaves its body queued.
// The later refusals come after lines have been taken off, and rely on a failed result stopping
// the script.
ScriptResult ScriptRunner::runForLoop(const ScriptLine& line)
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "For loop!  Exciting!\n");
    const std::vector<std::string> tokens = quoteTokenize(line.text, true);
    if (tokens.size() < 3)
        return usage(kNumericUsage);
    Values values;
    const ScriptResult built = loopValues(mApp, tokens, values);
    if (built.failed())
        return built;
    std::string listed = Util::stringWithFormat("%i loop values:  ", int(values.size()));
    for (const std::string& value : values)
        listed += value + " ";
    log(LOG_INFO, "%s\n", listed.c_str());

    std::vector<ScriptLine> body;
    // Depth 1 is this loop. A nested For raises it and its End lowers it, and both stay in the
    // body, to be expanded when their turn comes. The End that brings it to 0 is dropped.
    for (int depth = 1; depth > 0;) {
        // When a called script lacks an End, its caller's lines come next in the queue; the script
        // number stops the search before it takes them.
        if (mData.mLines.empty() || mData.mLines.front().script != line.script)
            return ScriptResult(ScriptResultStatus::ParseError, "A For loop without its End");
        ScriptLine next = std::move(mData.mLines.front());
        mData.mLines.pop_front();
        const std::string trimmed = cleanUp(next.text);
        if (startsWithWord(trimmed, "End")) {
            log(LOG_ECHO, "Found an end line of a for loop (depth = %i)\n", depth);
            --depth;
        } else if (startsWithWord(trimmed, "For")) {
            log(LOG_ECHO, "Found a nested for loop\n");
            ++depth;
        }
        if (depth > 0)
            body.push_back(std::move(next));
    }
    log(LOG_ECHO, "Found %i lines in the for loop\n", int(body.size()));

    const size_t added = values.size() * body.size();
    // The inner minimum keeps the unsigned subtraction from wrapping: a queue already at or over
    // the limit leaves room for 0 lines, not for a huge number.
    if (added > kMaxQueuedLines - std::min(kMaxQueuedLines, mData.mLines.size()))
        return ScriptResult(ScriptResultStatus::OtherError,
                            Util::stringWithFormat("A script can't queue more than %zu lines", kMaxQueuedLines));
    const std::string& variable = tokens[1];
    size_t chars = 0;
    for (const std::string& value : values)
        for (const ScriptLine& bodyLine : body) {
            // The size is added up before copies are made, so an oversized loop is refused without
            // building it. One line counts for at most the limit and the total is tested after
            // each, so the sum can't overflow.
            chars += std::min(kMaxExpansionChars, bodyLine.text.size() + growthOfReplacing(bodyLine.text, variable, value));
            if (chars > kMaxExpansionChars)
                return ScriptResult(ScriptResultStatus::OtherError,
                                    Util::stringWithFormat("A loop can't queue more than %zu characters",
                                                           kMaxExpansionChars));
        }
    std::vector<ScriptLine> expansion;
    expansion.reserve(added);
    for (const std::string& value : values)
        for (const ScriptLine& bodyLine : body) {
            // The copy keeps the file, line number, script and depth of its original, which error
            // alerts and the End search of nested loops need. Values 1 and 2 over lines A and B
            // give A, B with 1, then A, B with 2.
            expansion.push_back(bodyLine);
            Util::replaceInString(expansion.back().text, variable, value, true);
        }
    // Put in front, so that the rounds run before the lines that followed the End.
    mData.mLines.insert(mData.mLines.begin(), std::make_move_iterator(expansion.begin()),
                        std::make_move_iterator(expansion.end()));
    // Reached for a folder without matching files, for example. The body is already gone from the
    // queue, so the script goes on after the End.
    if (values.empty())
        Util::showAlert("Favels Script Warning:  Empty For loop found in script!");
    return ScriptResult();
}
