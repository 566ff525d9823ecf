#include "scripting/SpeedPaintLogger.h"

#include "foundation/Loggin.h"

SpeedPaintLogger& SpeedPaintLogger::instance()
{
    static SpeedPaintLogger logger;
    return logger;
}

void SpeedPaintLogger::setFavel(int x, int y, Favel::HData data)
{
    mRecords.push_back(Record{x, y, data, Loggin::getCurrentTime() - mStart});
}

void SpeedPaintLogger::clear()
{
    mRecords.clear();
    mStart = Loggin::getCurrentTime();
}

bool SpeedPaintLogger::writeFile(const std::string& path)
{
    Loggin::instance()(LOG_WARN, "Writing a binary speedpaint (%s) isn't available yet\n", path.c_str());
    return false;
}

bool SpeedPaintLogger::readFile(const std::string& path)
{
    Loggin::instance()(LOG_WARN, "Reading speed-paint recordings isn't available yet; %s isn't read\n", path.c_str());
    return false;
}
