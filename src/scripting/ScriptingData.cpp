/*
 * Opens the event log file, returns the state to that of a fresh script and numbers file names;
 * reset empties the counters, so numbering begins at 001 again.
 */
#include "scripting/ScriptingData.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"

ScriptingData::ScriptingData() : ScriptingData(Loggin::logDirectory()) {}

ScriptingData::ScriptingData(const std::string& folder, size_t maxLogChars) : mMaxLogChars(maxLogChars)
{
    const std::string current = folder + "speedPaintLog.fvs";
    // Must come before open, which starts the current file again: afterwards the last run's lines
    // would be gone.
    Util::createFileIfNecessary(folder + "previousSpeedPaintLog.fvs", current, true);
    mLogFile.open(current);
}

ScriptingData::~ScriptingData() = default;

void ScriptingData::reset()
{
    mDelayLeft = 0.0f;
    mTimed = false;
    mClockStart = float(Loggin::getCurrentTime());
    mVariables.clear();
    mSequenceCounters.clear();
    mInputFile.clear();
    mSelectedFile.clear();
    mOverwrite = false;
    mExportSettings = ExportSettings();
    mRunning = false;
    mReturnValue.clear();
    mStrokelets.clear();
    mRenderedImages.clear();
}

std::string ScriptingData::getSequentialFilename(const std::string& name)
{
    // The whole name is the key, so frame.png and frame.jpg count separately; a new counter goes
    // from 0 to 1 first.
    const std::string digits = Util::stringWithFormat("%03i", ++mSequenceCounters[name].value);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + digits;
    return name.substr(0, dot) + digits + name.substr(dot);
}
