// Queuing script text and running the lines that are due.
#include "scripting/ScriptRunner.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "scripting/ScriptText.h"

#include <exception>

namespace {

// An argument may not make a line longer than this (or than it was).
constexpr size_t kMaxFilledLineChars = size_t(1) << 20;
// A timed line never waits longer than this after the one before it.
constexpr float kMaxTimedWait = 2.0f;
// The alert shows this much of the failing line.
constexpr size_t kShownLineChars = 500;

float now() { return Loggin::getCurrentTime(); }

ScriptResult otherError(const std::string& message) { return ScriptResult(ScriptResultStatus::OtherError, message); }

// "<t=12.5> text": the stamp's seconds, and the text after the stamp and its blank
// (empty when nothing follows). False when the line carries no stamp.
bool readStamp(std::string& line, float& seconds)
{
    // The stamp must open the line; a blank before it, or a number that can't be read, leaves the
    // line untouched.
    if (line.compare(0, 3, "<t=") != 0 || !readScriptFloat(line.substr(3), seconds))
        return false;
    const size_t close = line.find('>');
    // In "<t=12.5> text" the bracket is at 7, so the text starts at 9. Without a closing bracket
    // the line keeps its whole text and still counts as stamped.
    if (close != std::string::npos)
        line = close + 2 < line.size() ? line.substr(close + 2) : std::string();
    return true;
}

// Blanks and tabs alone give no tokens.
bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The first token is "Return", in any case.
bool isReturn(const std::string& line)
{
    // Expects a line that isn't blank, since substr throws when no first character is found;
    // queueText drops blank lines before it asks.
    const size_t first = line.find_first_not_of(" \t");
    const size_t end = line.find_first_of(" \t\"", first);
    return Util::CICompare(line.substr(first, end == std::string::npos ? std::string::npos : end - first), "Return");
}

} // namespace

// The runner refers to the application's scripting state, so all runners on one application share
// a queue.
ScriptRunner::ScriptRunner(FavelApp& app) : mApp(app), mData(app.mScripting) {}

ScriptResult ScriptRunner::runScriptFile(const std::string& path, float delay,
                                         const std::vector<std::string>& arguments)
{
    return reported(queueFile(path, delay, arguments), path);
}

ScriptResult ScriptRunner::runScript(const std::string& text, float delay, const std::vector<std::string>& arguments)
{
    return reported(queueText(text, delay, arguments), mData.mScriptFile);
}

// Inside a line the runner reports the line's failure; outside, the caller is told here.
ScriptResult ScriptRunner::reported(const ScriptResult& result, const std::string& file) const
{
    // While a line runs, the result travels back through its command to update, whose fail() shows
    // the alert. A second alert here would report the same failure twice.
    if (result.failed() && !mData.mRunning)
        Util::showAlert(Util::escapeForAlert("Favels Scripting Error:\n" + result.toString() + " In: " + file + "\n"));
    return result;
}

ScriptResult ScriptRunner::queueFile(const std::string& path, float delay, const std::vector<std::string>& arguments)
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Running Favel Script %s\n", path.c_str());
    std::string text;
    const Util::Result read = Util::readFileAtMost(path, kMaxScriptBytes, text);
    if (!read.ok()) {
        log(LOG_ECHO, "unable to load script file %s\n%s\n", path.c_str(), read.message().c_str());
        return ScriptResult(ScriptResultStatus::FileOpenError, path);
    }
    // Set once the file has been read and before queuing, because queueText marks each line with
    // this name for error messages.
    mData.mScriptFile = path;
    return queueText(text, delay, arguments);
}

// Builds the new lines in a local list and moves them to the queue at the end, so an argument or
// size failure leaves the queued lines as they were.
ScriptResult ScriptRunner::queueText(const std::string& text, float delay, const std::vector<std::string>& arguments)
{
    Loggin& log = Loggin::instance();
    // Line breaks of any platform; runs of them count as one, so numbers skip empty lines.
    const std::vector<std::string> texts = tokenize(text, "\r\n");
    // A text queued while others still wait joins their run and keeps its state; an empty text
    // resets nothing.
    const bool fresh = !texts.empty() && Util::CIFind(texts[0], "SkipScriptReset") < 0 && mData.mLines.empty();
    if (fresh) {
        log(LOG_INFO, "Reset scripting\n");
        // Comes before the delay and the folder are set, so that both belong to the new run.
        mData.reset();
        mData.mLineDelay = delay;
        mData.mScriptDirectory = mApp.getDocumentDirectory();
    }
    const int script = ++mData.mQueuedTexts;
    std::vector<ScriptLine> lines;
    float base = 0.0f;
    bool timed = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string line = texts[i];
        // A line without a stamp keeps -1, which the clock start below makes due at once.
        float time = -1.0f;
        if (readStamp(line, time)) {
            // Times count from the first stamp, so recorded stamps of 12.5 and 14 become 0 and
            // 1.5.
            if (base == 0.0f)
                base = time;
            time -= base;
            timed = true;
        }
        // Turns the marker into a comment, so it isn't looked up as a command.
        if (i == 0 && Util::CIFind(line, "SkipScriptReset") >= 0)
            line = "#" + line;
        const std::string before = line;
        bool filled = false;
        for (size_t j = 0; j < arguments.size(); ++j) {
            const std::string placeholder = Util::stringWithFormat("$%i", int(j + 1));
            if (!replaceWithin(line, placeholder, arguments[j], std::max(kMaxFilledLineChars, line.size())))
                return otherError("An argument makes line " + std::to_string(i + 1) + " too long");
            filled = filled || line != before;
        }
        if (filled)
            log(LOG_INFO, "%s became %s\n", before.c_str(), line.c_str());
        // Blank lines are left out of the queue but still counted, as the number comes from i and
        // not from the list's size.
        if (!line.empty() && !blank(line))
            lines.emplace_back(std::move(line), mData.mScriptFile, int(i + 1), time).script = script;
    }
    // Return takes effect here, before a line has run. It drops the rest of this text alone; lines
    // queued earlier by a caller still follow.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isReturn(lines[i].text)) {
            log(LOG_ECHO, "Stop found in script after %i items\n", int(i));
            lines.erase(lines.begin() + std::ptrdiff_t(i), lines.end());
            break;
        }
    }
    // Works out the room left without going below zero, which an unsigned size can't hold: with
    // 999990 lines queued, 10 more fit.
    if (lines.size() > kMaxQueuedLines - std::min(kMaxQueuedLines, mData.mLines.size()))
        return otherError(Util::stringWithFormat("A script can't queue more than %zu lines", kMaxQueuedLines));
    mData.mTimed = mData.mTimed || timed;
    // Goes in at the front, so a script called from a line runs to its end before the caller's
    // next line.
    mData.mLines.insert(mData.mLines.begin(), std::make_move_iterator(lines.begin()),
                        std::make_move_iterator(lines.end()));
    // Starts the clock a second ahead, so the elapsed time is -1 now: a line at time -1 has a wait
    // of 0 and runs at once, while one at time 0 waits a second.
    mData.mClockStart = now() + 1.0f;
    // A text queued from inside a running script isn't fresh while lines wait, and is left to the
    // update already under way.
    if (delay == 0.0f && fresh && !mData.mTimed)
        runToEnd();
    return ScriptResult();
}

// Every line runs now, however long the script asks to wait; a timed text queued
// meanwhile is left to the ticks.
void ScriptRunner::runToEnd()
{
    // The step covers both the delay between lines and any longer pause, so each pass finds a line
    // due. The mRunning test matters because update returns at once during a line, and the loop
    // would never end.
    while (!mData.mLines.empty() && !mData.mTimed && !mData.mRunning)
        update(std::max(mData.mLineDelay, mData.mDelayLeft));
}

bool ScriptRunner::lineIsDue()
{
    if (mData.mLines.empty())
        return false;
    if (!mData.mTimed)
        return mData.mDelayLeft <= 0.0f;
    float wait = mData.mLines.front().time - (now() - mData.mClockStart);
    if (wait > kMaxTimedWait) {
        // Moves the clock, not just this wait, so later lines keep their spacing. A line at 10
        // with 3 seconds elapsed would wait 7; the start moves back 5, elapsed becomes 8 and the
        // wait is 2.
        mData.mClockStart -= wait - kMaxTimedWait;
        wait = kMaxTimedWait;
    }
    return wait <= 0.0f;
}

void ScriptRunner::update(float dt)
{
    // A command may cause another tick while it runs; no second line may start inside it.
    if (mData.mRunning || mData.mLines.empty())
        return;
    mData.mDelayLeft -= dt;
    const float started = now();
    // The first due line runs whatever the budget says, so each tick with a due line makes
    // progress.
    for (bool first = true; lineIsDue() && (first || now() - started < kTickBudget); first = false) {
        // Taken off the queue before it runs, because its command may put new lines in front or a
        // failure may clear the queue.
        const ScriptLine line = std::move(mData.mLines.front());
        mData.mLines.pop_front();
        // Set before the line runs, so that the line can still change it, as a closing AND does.
        mData.mDelayLeft = mData.mLineDelay;
        const ScriptResult result = runLine(line);
        if (result.failed())
            fail(line, result);
        // Comments and blank lines cost no wait, so a commented script keeps its pace.
        if (result.status == ScriptResultStatus::Comment)
            mData.mDelayLeft = 0.0f;
        Util::redrawMainViewport("Script line", true, false);
    }
    if (mData.mLines.empty())
        Loggin::instance()(LOG_ECHO, "Done running script!\n");
}

ScriptResult ScriptRunner::runLine(const ScriptLine& line)
{
    mData.mRunning = true;
    ScriptResult result;
    try {
        result = doAction(line);
    } catch (const std::exception& e) {
        Loggin::instance()(LOG_ERROR, "Caught a std::exception:  %s\n", e.what());
        result = otherError("");
    }
    // Reached after a caught exception too; left set, the flag would keep update from running
    // another line.
    mData.mRunning = false;
    return result;
}

// The failure stops every queued script, the callers' too, with one alert.
void ScriptRunner::fail(const ScriptLine& line, const ScriptResult& result)
{
    std::string shown = line.text.substr(0, kShownLineChars);
    if (shown.size() < line.text.size())
        shown += "...";
    const std::string error =
        result.toString() + Util::stringWithFormat(" In: %s \nLine: %i:\n%s\n", line.file.c_str(), line.lineNumber,
                                                   shown.c_str());
    mData.mLastError = error;
    mData.mLastErrorStatus = int(result.status);
    mData.mLines.clear();
    // A cancellation is shown without the error heading.
    const bool canceled = result.status == ScriptResultStatus::Canceled;
    Util::showAlert(Util::escapeForAlert(canceled ? error : "Favels Scripting Error:\n" + error));
}

std::string ScriptRunner::fileNameForScripting(const std::string& path) const
{
    std::string full = Util::removeSurroundingQuotes(path);
    // With the folder "/a/b", the argument "../c.txt" becomes "/a/b/../c.txt" and is cleaned to
    // "/a/c.txt".
    if (!Util::pathIsAbsolute(full))
        full = Util::removeSurroundingQuotes(mData.mScriptDirectory) + "/" + full;
    return Util::cleanupPath(full);
}
