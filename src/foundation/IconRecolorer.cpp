/*
 * Hands out tinted copies of icons, making each at its first request and then answering from a
 * chart that belongs to the last colour asked for. The switch that turns tinting off is tested
 * before the chart, so once it is set even icons already copied come back as their own paths.
 * Nothing here sets it back.
 */
#include "foundation/IconRecolorer.h"

#include "foundation/BinaryData.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilStrings.h"

#include <algorithm>

namespace {
const char kFriendlyCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJK.,@LMNOPQRSTUVWXYZ1234567890_-+()[]{}=|#_"
                                   "/:~";
} // namespace

IconRecolorer& IconRecolorer::instance()
{
    static IconRecolorer recolorer;
    return recolorer;
}

std::string IconRecolorer::copyName(const std::string& iconPath)
{
    // The folder is what remains before the file name, its last slash included: "icons/a/pen.png"
    // hashes "icons/a/" and gives eight hex digits, "-" and "pen.png".
    const std::string folder = iconPath.substr(0, iconPath.size() - Util::getFileSansDirectory(iconPath).size());
    const unsigned int hash = Util::hashData(reinterpret_cast<const unsigned char*>(folder.data()), folder.size());
    return Util::swf("%08x-%s", hash, Util::getFileSansDirectory(iconPath).c_str());
}

bool IconRecolorer::styleSheetFriendly(const std::string& path)
{
    return path.find_first_not_of(kFriendlyCharacters) == std::string::npos;
}

std::string IconRecolorer::turnOff(const std::string& iconPath)
{
    mTintingOff = true;
    return iconPath;
}

std::string IconRecolorer::recoloredIcon(const std::string& iconPath, const QMath::Vec4& colour,
                                         const std::string& folder)
{
    if (mTintingOff)
        return iconPath;
    // The colour is no part of a copy's name, so a new colour writes over the same files; the
    // chart must be emptied or the old tint would be taken as current.
    if (!mHaveLastColor || colour != mLastColor) {
        mIconNameChart.clear();
        mLastColor = colour;
        mHaveLastColor = true;
    }
    const auto cached = mIconNameChart.find(iconPath);
    if (cached != mIconNameChart.end())
        return cached->second;
    if (folder.empty())
        return turnOff(iconPath);
    Util::createDirectory(folder);
    std::string target = folder + copyName(iconPath);
    // A backslash is not among the friendly characters, so this has to come before the check.
    std::replace(target.begin(), target.end(), '\\', '/');
    if (!styleSheetFriendly(target)) {
        Loggin::instance()(LOG_WARN, "QSS-unfriendly character found in icon directory %s, skipping colored icons!\n",
                           target.c_str());
        return turnOff(iconPath);
    }
    switch (Util::tintIconFile(colour, iconPath, target)) {
    case Util::IconTint::Written:
        mIconNameChart[iconPath] = target;
        return target;
    // Neither charted nor a reason to stop: the next request for this icon tries again.
    case Util::IconTint::Unreadable:
        return iconPath;
    case Util::IconTint::WriteFailed:
        break;
    }
    return turnOff(iconPath);
}
