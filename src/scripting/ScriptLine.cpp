/*
 * Turns the outcome of a script line into text for people: the status picks a fixed phrase, and
 * toString appends the message if there is one.
 */
#include "scripting/ScriptLine.h"

std::string scriptResultStatusToString(ScriptResultStatus value)
{
    const int status = int(value);
    // Indexed by the status number, so the order has to match ScriptResultStatus.
    static const char* const kTexts[] = {"OK",      "Unknown command",     "Wrong number of arguments",
                                         "Parse error", "Comment",         "Unable to open file",
                                         "Script Canceled", "Other error"};
    if (status < 0 || status >= int(sizeof kTexts / sizeof kTexts[0]))
        return "OUT OF COFFEE";
    return kTexts[status];
}

std::string ScriptResult::toString() const
{
    std::string text = scriptResultStatusToString(status);
    if (!message.empty())
        text += ":  " + message + "\n";
    return text;
}
