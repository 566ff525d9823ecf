// The event log of ScriptingData.
#include "scripting/ScriptingData.h"

#include "foundation/Loggin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>

namespace {

void replaceLineBreaks(char* text, size_t length)
{
    std::replace(text, text + length, '\n', ' ');
    std::replace(text, text + length, '\r', ' ');
}

void replaceLineBreaks(std::string& text) { replaceLineBreaks(text.data(), text.size()); }

// Event lines up to this long are put together on the stack.
constexpr size_t kShortLine = 256;

// The seconds as "%.3f" writes them into [out, end), or nothing when they do not fit;
// where the text ends. A float times a thousand is exact in a double, so rounding that
// to the nearest whole number, ties to even, rounds as printf does, and the places are
// written as integers: formatting a floating-point number cost more than the line.
char* writeSeconds(char* out, char* end, float seconds)
{
    const double thousandths = std::nearbyint(std::fabs(double(seconds)) * 1000.0);
    if (!(thousandths < 1e15)) {
        const std::to_chars_result written = std::to_chars(out, end, double(seconds), std::chars_format::fixed, 3);
        return written.ec == std::errc() ? written.ptr : out;
    }
    if (std::signbit(seconds))
        *out++ = '-';
    const uint64_t whole = uint64_t(thousandths);
    out = std::to_chars(out, end, whole / 1000).ptr;
    *out++ = '.';
    const unsigned places = unsigned(whole % 1000);
    *out++ = char('0' + places / 100);
    *out++ = char('0' + places / 10 % 10);
    *out++ = char('0' + places % 10);
    return out;
}

} // namespace

void ScriptingData::pushLogEvent(std::string_view event)
{
    // The line break that starts the line goes with it, so that the line is one
    // append to the in-memory log and one write to the file, as record makes of it.
    char stamp[48];
    const size_t stampLength = stampInto(stamp);
    const size_t length = 1 + stampLength + event.size();
    char shortLine[kShortLine];
    std::string longLine;
    if (length > kShortLine)
        longLine.resize(length);
    char* line = length > kShortLine ? longLine.data() : shortLine;
    line[0] = '\n';
    std::copy_n(stamp, stampLength, line + 1);
    std::copy(event.begin(), event.end(), line + 1 + stampLength);
    replaceLineBreaks(line + 1 + stampLength, event.size());
    record(std::string_view(line, length), false);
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
// the stack, in whole numbers where it can be.
size_t ScriptingData::stampInto(char (&stamp)[48]) const
{
    std::copy_n("<t=", 3, stamp);
    char* tail = writeSeconds(stamp + 3, stamp + sizeof stamp - 2, mLogTimeOffset + Loggin::getCurrentTime());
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
        // Room for the whole in-memory log, made at its first line: grown by doubling,
        // the log was copied into fresh memory at every step, which cost an edit's
        // line more than writing it. The pages are only taken as lines fill them.
        if (mLog.empty() && mLog.capacity() < mMaxLogChars)
            reserveLog();
        if (newLine)
            mLog += '\n';
        mLog += text;
    }
    if (newLine)
        mLogFile.write("\n", 1);
    mLogFile.write(text.data(), text.size());
}

void ScriptingData::reserveLog()
{
    try {
        mLog.reserve(mMaxLogChars);
    } catch (const std::exception&) {
        // Without the room the log grows as it can.
    }
}

void ScriptingData::flushLogFile() { mLogFile.flush(); }
