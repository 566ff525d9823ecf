#pragma once
// One queued script line and the outcome of running one.
#include <string>

struct ScriptLine {
    ScriptLine(std::string text, std::string file, int lineNumber, float time)
        : text(std::move(text)), file(std::move(file)), lineNumber(lineNumber), time(time)
    {
    }
    explicit ScriptLine(std::string text) : text(std::move(text)) {}

    // As queued: its stamp cut off and its argument placeholders filled in.
    std::string text;
    // The script file it came from, for the error alert.
    std::string file;
    // 1-based among the non-empty lines of its text.
    int lineNumber = 0;
    // Seconds after the timed script's start at which it is due; -1 without a stamp.
    float time = 0.0f;
    // The queued text it came from (its copies in a loop's expansion keep it), so that
    // a loop's body ends with its own script.
    int script = 0;
    // The scripts that called its own, one another, 0 for a script started from outside.
    int depth = 0;
};

enum class ScriptResultStatus {
    Ok = 0,
    UnknownCommand = 1,
    WrongArgumentCount = 2,
    ParseError = 3,
    Comment = 4,
    FileOpenError = 5,
    Canceled = 6,
    OtherError = 7,
};

// "OUT OF COFFEE" for a value outside the enumeration.
std::string scriptResultStatusToString(ScriptResultStatus status);

struct ScriptResult {
    ScriptResult() = default;
    ScriptResult(ScriptResultStatus status, std::string message) : message(std::move(message)), status(status) {}

    // Statuses 0 and 4 let a script go on; every other stops it.
    bool failed() const { return status != ScriptResultStatus::Ok && status != ScriptResultStatus::Comment; }
    // The status text, then ":  " + the message + "\n" when there is a message.
    std::string toString() const;

    std::string message;
    ScriptResultStatus status = ScriptResultStatus::Ok;
};
