// The event log of ScriptingData.
#include "scripting/ScriptingData.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"

#include <algorithm>

namespace {

std::string withoutLineBreaks(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

} // namespace

std::string ScriptingData::pushLogEvent(const std::string& event)
{
    const std::string line = stamped(withoutLineBreaks(event));
    record("\n" + line);
    return line;
}

std::string ScriptingData::pushPanEvent(float x, float y)
{
    const std::string lines = stamped(Util::stringWithFormat("SetPan %.2f %.2f and", double(x), double(y))) + "\nrefresh";
    record("\n" + lines);
    return lines;
}

std::string ScriptingData::stamped(const std::string& event) const
{
    return Util::stringWithFormat("<t=%.3f> ", mLogTimeOffset + Loggin::getCurrentTime()) + event;
}

void ScriptingData::appendLogEvent(const std::string& text)
{
    record(withoutLineBreaks(text));
}

void ScriptingData::restartLogClock()
{
    mLogTimeOffset = -Loggin::getCurrentTime();
}

void ScriptingData::record(const std::string& text)
{
    if (mLog.size() + text.size() <= mMaxLogChars)
        mLog += text;
    if (mLogFile) {
        std::fputs(text.c_str(), mLogFile);
        std::fflush(mLogFile);
    }
}
