#pragma once
// The scripting state of the application. So far it holds the event log: every
// user-level edit is written as one time-stamped script line, in memory for the
// current document (saved with it, replayable as a script) and in a file in the
// per-user data folder that collects the whole run, the previous run's kept beside it.
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

class ScriptingData {
public:
    // The in-memory log stops growing beyond this many characters; the file goes on.
    static constexpr size_t kMaxLogChars = 0x3FFFFFE;

    // The log of the per-user data folder.
    ScriptingData();
    // Keeps folder's "speedPaintLog.fvs" as "previousSpeedPaintLog.fvs" and starts
    // the file again. A file that cannot be opened leaves only the in-memory log.
    explicit ScriptingData(const std::string& folder, size_t maxLogChars = kMaxLogChars);
    ~ScriptingData();
    ScriptingData(const ScriptingData&) = delete;
    ScriptingData& operator=(const ScriptingData&) = delete;

    // Starts a new event line "<t=%.3f> " + event and returns it. A line break inside
    // the event would split it into two script lines on replay; it becomes a blank.
    std::string pushLogEvent(const std::string& event);
    // Adds raw text to the last event line (line breaks become blanks as well).
    void appendLogEvent(const std::string& text);

    // Stamps count seconds from now.
    void restartLogClock();
    // Empties the in-memory log; the file keeps everything.
    void clearLog() { mLog.clear(); }
    const std::string& log() const { return mLog; }
    // Puts a copy of the in-memory log back; the file keeps what was written meanwhile.
    void restoreLog(std::string log) { mLog = std::move(log); }

private:
    void record(const std::string& text);

    const size_t mMaxLogChars;
    std::FILE* mLogFile = nullptr;
    float mLogTimeOffset = 0.0f;
    std::string mLog;
};
