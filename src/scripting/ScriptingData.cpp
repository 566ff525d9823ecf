#include "scripting/ScriptingData.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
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

ScriptingData::ScriptingData() : ScriptingData(Loggin::logDirectory()) {}

ScriptingData::ScriptingData(const std::string& folder, size_t maxLogChars) : mMaxLogChars(maxLogChars)
{
    const std::string current = folder + "speedPaintLog.fvs";
    Util::createFileIfNecessary(folder + "previousSpeedPaintLog.fvs", current, true);
    mLogFile = std::fopen(current.c_str(), "w");
}

ScriptingData::~ScriptingData()
{
    if (mLogFile)
        std::fclose(mLogFile);
}

std::string ScriptingData::pushLogEvent(const std::string& event)
{
    const std::string line = Util::stringWithFormat("<t=%.3f> ", mLogTimeOffset + Loggin::getCurrentTime()) +
                             withoutLineBreaks(event);
    record("\n" + line);
    return line;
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
