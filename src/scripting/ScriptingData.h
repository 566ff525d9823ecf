#pragma once
// The scripting state of the application: the queue of script lines waiting to run
// and what a running script keeps (its pace, its clock, variables, counters, chosen
// files and export settings), and the event log: every user-level edit is written as
// one time-stamped script line, in memory for the current document (saved with it,
// replayable as a script) and in a file in the per-user data folder that collects the
// whole run, the previous run's kept beside it.
#include "foundation/BufferedLogFile.h"
#include "foundation/ImageData.h"
#include "io/ExportSettings.h"
#include "scripting/ScriptLine.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ScriptingData {
public:
    // The in-memory log stops growing beyond this many characters; the file goes on.
    static constexpr size_t kMaxLogChars = 0x3FFFFFE;

    // An int that starts at 0.
    struct IntZero {
        int value = 0;
    };
    // A stroke point collected by the stroke-replay commands.
    struct Strokelet {
        int x = 0;
        int y = 0;
        float pressure = 1.0f;
    };

    // The log of the per-user data folder.
    ScriptingData();
    // Keeps folder's "speedPaintLog.fvs" as "previousSpeedPaintLog.fvs" and starts
    // the file again. A file that cannot be opened leaves only the in-memory log.
    explicit ScriptingData(const std::string& folder, size_t maxLogChars = kMaxLogChars);
    ~ScriptingData();
    ScriptingData(const ScriptingData&) = delete;
    ScriptingData& operator=(const ScriptingData&) = delete;

    // The state of a fresh script: the queue, its delay, the script's folder and
    // file, the last error and the event log stay.
    void reset();
    // The name numbered by its own counter, "%03i" before its last ".": frame.png
    // gives frame001.png, then frame002.png; shot gives shot001.
    std::string getSequentialFilename(const std::string& name);

    // Starts a new event line "<t=%.3f> " + event. A line break inside the event would
    // split it into two script lines on replay; it becomes a blank.
    void pushLogEvent(std::string_view event);
    // The pan event, followed by the line "refresh" so that a replay pans and redraws
    // in the same frame.
    std::string pushPanEvent(float x, float y);
    // Adds raw text to the last event line (line breaks become blanks as well).
    void appendLogEvent(const std::string& text);

    // Stamps count seconds from now.
    void restartLogClock();
    // Empties the in-memory log; the file keeps everything.
    void clearLog() { mLog.clear(); }
    const std::string& log() const { return mLog; }
    // Puts a copy of the in-memory log back; the file keeps what was written meanwhile.
    void restoreLog(std::string log) { mLog = std::move(log); }
    // Writes the buffered lines to the file: the program does it once a tick, and a
    // reader of the file while this runs does it first.
    void flushLogFile();

    // The lines waiting to run; the front runs next.
    std::deque<ScriptLine> mLines;
    // Seconds until the next untimed line may run.
    float mDelayLeft = 0.0f;
    float mLineDelay = 0.0f;
    // The origin of timed lines, in seconds of the profiler clock.
    float mClockStart = 0.0f;
    std::string mLastError;
    int mLastErrorStatus = 0;
    // Relative paths of script commands resolve against it.
    std::string mScriptDirectory;
    // User variables by their name with its "$".
    std::map<std::string, std::string> mVariables;
    // Exports may overwrite the script's input file.
    bool mOverwrite = false;
    std::string mSelectedFile;
    std::string mInputFile;
    // The script file loaded last, stamped into the lines queued from it.
    std::string mScriptFile;
    ExportSettings mExportSettings;
    std::map<std::string, IntZero> mSequenceCounters;
    // A line is running: the runner does not run another meanwhile.
    bool mRunning = false;
    // A queued text carried stamps: lines run by their time.
    bool mTimed = false;
    std::string mReturnValue;
    std::vector<Strokelet> mStrokelets;
    std::vector<ImageData> mRenderedImages;
    // Texts queued so far; each line carries the number of its own.
    int mQueuedTexts = 0;

private:
    // "<t=%.3f> " into stamp; its length.
    size_t stampInto(char (&stamp)[48]) const;
    std::string stamped(const std::string& event) const;
    // Adds text to the log, after a line break when newLine.
    void record(std::string_view text, bool newLine);
    void reserveLog();

    const size_t mMaxLogChars;
    // Seconds added to the profiler clock for the stamps.
    float mLogTimeOffset = 0.0f;
    BufferedLogFile mLogFile;
    std::string mLog;
};
