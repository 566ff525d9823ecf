// The event log of ScriptingData.
#include "scripting/ScriptingData.h"

#include "foundation/Loggin.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

void replaceLineBreaks(std::string& text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
}

} // namespace

std::string ScriptingData::pushLogEvent(const std::string& event)
{
    std::string line = stamped(event);
    replaceLineBreaks(line);
    record(line, true);
    return line;
}

std::string ScriptingData::pushPanEvent(float x, float y)
{
    char pan[96];
    std::snprintf(pan, sizeof pan, "SetPan %.2f %.2f and\nrefresh", double(x), double(y));
    const std::string lines = stamped(pan);
    record(lines, true);
    return lines;
}

// "<t=%.3f> " + event; an event line is written for every edit, so the stamp is
// formatted on the stack, by to_chars, which rounds as printf does at a fraction of its cost.
std::string ScriptingData::stamped(const std::string& event) const
{
    char stamp[48] = "<t=";
    const std::to_chars_result end = std::to_chars(stamp + 3, stamp + sizeof stamp - 2,
                                                   double(mLogTimeOffset + Loggin::getCurrentTime()),
                                                   std::chars_format::fixed, 3);
    char* tail = end.ec == std::errc() ? end.ptr : stamp + 3;
    *tail++ = '>';
    *tail++ = ' ';
    std::string line;
    line.reserve(size_t(tail - stamp) + event.size());
    line.append(stamp, size_t(tail - stamp)).append(event);
    return line;
}

void ScriptingData::appendLogEvent(const std::string& text)
{
    std::string piece = text;
    replaceLineBreaks(piece);
    record(piece, false);
}

void ScriptingData::restartLogClock()
{
    mLogTimeOffset = -Loggin::getCurrentTime();
}

void ScriptingData::record(const std::string& text, bool newLine)
{
    if (mLog.size() + text.size() + (newLine ? 1 : 0) <= mMaxLogChars) {
        if (newLine)
            mLog += '\n';
        mLog += text;
    }
    if (newLine)
        mLogFile.write("\n", 1);
    mLogFile.write(text);
}

void ScriptingData::flushLogFile() { mLogFile.flush(); }
