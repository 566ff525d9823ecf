#pragma once
// The script runner: script text is queued in the application's scripting state and
// drained a few lines per tick, so that the canvas redraws between commands and a
// recorded (stamped) script replays at its own pace; each line is filled in, split
// into tokens and handed to its command. A failing line stops every queued script
// with one alert naming its file, line and text. It keeps no state of its own: it
// works on the application's ScriptingData.
#include "scripting/ScriptLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FavelApp;
class ScriptingData;
struct ScriptCall;

class ScriptRunner {
public:
    // Queuing more would fail with status 7: a script that queues itself stops.
    static constexpr size_t kMaxQueuedLines = 1000000;
    // A loop of more values fails with status 7 before it expands; so does an
    // expansion of more characters.
    static constexpr size_t kMaxLoopValues = 100000;
    static constexpr size_t kMaxExpansionChars = size_t(64) << 20;
    // The largest script file read.
    static constexpr int64_t kMaxScriptBytes = int64_t(256) << 20;
    // After this many seconds of lines in one tick the runner gives the window back.
    static constexpr float kTickBudget = 0.25f;

    explicit ScriptRunner(FavelApp& app);

    // Loads the file and queues it; status 5 with the path when it can't be read. A
    // failure outside a running line is shown in an alert.
    ScriptResult runScriptFile(const std::string& path, float delay, const std::vector<std::string>& arguments);
    // Queues the text in front of the lines already queued; "$1", "$2", ... become
    // the arguments. With delay 0 on a fresh start an untimed text runs to its end
    // before this returns. Status 7 when the queue would grow past its cap.
    ScriptResult runScript(const std::string& text, float delay, const std::vector<std::string>& arguments);
    // Runs the lines that are due after dt more seconds.
    void update(float dt);
    // Interprets one line.
    ScriptResult doAction(const ScriptLine& line);
    // Expands the loop whose filled "For" line this is (already off the queue): its
    // body, up to the matching "End" of its own script, once per value.
    ScriptResult runForLoop(const ScriptLine& line);
    // The full path a script's file argument stands for: quotes removed, relative to
    // the script folder, cleaned of "." and "..".
    std::string fileNameForScripting(const std::string& path) const;

    // Fills in, splits and reads the line into call; status 0 when a command is to
    // run, 4 for a comment or blank line, else the failure.
    ScriptResult prepareCall(ScriptCall& call);

private:
    ScriptResult queueFile(const std::string& path, float delay, const std::vector<std::string>& arguments);
    ScriptResult queueText(const std::string& text, float delay, const std::vector<std::string>& arguments);
    ScriptResult reported(const ScriptResult& result, const std::string& file) const;
    bool lineIsDue();
    ScriptResult runLine(const ScriptLine& line);
    void fail(const ScriptLine& line, const ScriptResult& result);
    void runToEnd();

    FavelApp& mApp;
    ScriptingData& mData;
};
