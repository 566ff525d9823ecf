// The event log of ScriptingData.
#include "scripting/ScriptingData.h"

#include "foundation/Loggin.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

void replaceLineBreaks(char* text, size_t length)
{
    std::replace(text, text + length, '\n', ' ');
    std::replace(text, text + length, '\r', ' ');
}

void replaceLineBreaks(std::string& text) { replaceLineBreaks(text.data(), text.size()); }

// Event lines up to this long are put together on the stack.
constexpr size_t kShortLine = 256;

} // namespace

void ScriptingData::pushLogEvent(std::string_view event)
{
    char stamp[48];
    const size_t stampLength = stampInto(stamp);
    const size_t length = stampLength + event.size();
    char shortLine[kShortLine];
    std::string longLine;
    if (length > kShortLine)
        longLine.resize(length);
    char* line = length > kShortLine ? longLine.data() : shortLine;
    std::copy_n(stamp, stampLength, line);
    std::copy(event.begin(), event.end(), line + stampLength);
    replaceLineBreaks(line + stampLength, event.size());
    record(std::string_view(line, length), true);
}

std::string ScriptingData::pushPanEvent(float x, float y)
{
    char pan[96];
    std::snprintf(pan, sizeof pan, "SetPan %.2f %.2f and\nrefresh", double(x), double(y));
    const std::string lines = stamped(pan);
    record(lines, true);
    return lines;
}

// "<t=%.3f> ": an event line is written for every edit, so the stamp is formatted on
// the stack, by to_chars, which rounds as printf does at a fraction of its cost.
size_t ScriptingData::stampInto(char (&stamp)[48]) const
{
    std::copy_n("<t=", 3, stamp);
    const std::to_chars_result end = std::to_chars(stamp + 3, stamp + sizeof stamp - 2,
                                                   double(mLogTimeOffset + Loggin::getCurrentTime()),
                                                   std::chars_format::fixed, 3);
    char* tail = end.ec == std::errc() ? end.ptr : stamp + 3;
    *tail++ = '>';
    *tail++ = ' ';
    return size_t(tail - stamp);
}

std::string ScriptingData::stamped(const std::string& event) const
{
    char stamp[48];
    const size_t length = stampInto(stamp);
    std::string line;
    line.reserve(length + event.size());
    line.append(stamp, length).append(event);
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

void ScriptingData::record(std::string_view text, bool newLine)
{
    if (mLog.size() + text.size() + (newLine ? 1 : 0) <= mMaxLogChars) {
        if (newLine)
            mLog += '\n';
        mLog += text;
    }
    if (newLine)
        mLogFile.write("\n", 1);
    mLogFile.write(text.data(), text.size());
}

void ScriptingData::flushLogFile() { mLogFile.flush(); }
