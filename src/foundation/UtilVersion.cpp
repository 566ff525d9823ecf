#include "foundation/UtilVersion.h"

#include "foundation/UtilStrings.h"

#include <cstdio>

namespace Util {

int getVersionMajor() { return 3; }

int getVersionMinor() { return 1; }

int getVersionSub() { return 5; }

int getVersionCombined() { return getVersionMajor() * 10000 + getVersionMinor() * 100 + getVersionSub(); }

int getBuildNumber() { return buildNumberForDate(__DATE__); }

int buildNumberForDate(const std::string& date)
{
    char month[4] = {};
    int day = 0, year = 0;
    if (sscanf(date.c_str(), "%3s %d %d", month, &day, &year) != 3 || getMonth(month) == 0)
        return 0;
    return (year - 2012) * 1200 + getMonth(month) * 100 + day;
}

std::string getVersionString()
{
    return swf("Favels %sVersion %i.%i.%i Build %i %s", "", getVersionMajor(), getVersionMinor(), getVersionSub(),
               getBuildNumber(), "");
}

std::string getShortVersionString()
{
    return swf("Version %i.%i.%i", getVersionMajor(), getVersionMinor(), getVersionSub());
}

} // namespace Util
