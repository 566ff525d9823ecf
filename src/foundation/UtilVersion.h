#pragma once
// The program's version and build strings.
#include <string>

namespace Util {

int getVersionMajor();
int getVersionMinor();
int getVersionSub();
// major * 10000 + minor * 100 + sub.
int getVersionCombined();
// The build number of the compile date.
int getBuildNumber();
// (year - 2012) * 1200 + month * 100 + day for a date such as "Dec 19 2018"; 0 when unreadable.
int buildNumberForDate(const std::string& date);
// "Favels Version 3.1.5 Build 8419 ".
std::string getVersionString();
// "Version 3.1.5".
std::string getShortVersionString();

} // namespace Util
