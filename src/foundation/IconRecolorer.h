#pragma once
// The tinted copies made so far, from icon path to copy path, for one highlight
// colour. Making copies stops for the rest of the run at the first sign that they
// cannot be used: no folder, a path a style sheet cannot hold, a failed write.
#include "foundation/QMath.h"

#include <map>
#include <string>

class IconRecolorer {
public:
    // The one the program's icons go through.
    static IconRecolorer& instance();

    // The tinted copy of the icon in folder (ending in "/"; empty when nothing can
    // be written there), made on the first request for each colour; the icon's own
    // path when no copy can be had. An icon that cannot be read gets no copy, and
    // the other icons still do.
    std::string recoloredIcon(const std::string& iconPath, const QMath::Vec4& colour, const std::string& folder);
    bool tintingOff() const { return mTintingOff; }

    // The copy's file name: the icon's, after a hash of its folder, so that icons
    // of the same name in different folders keep apart.
    static std::string copyName(const std::string& iconPath);
    // Only characters a style-sheet url() can hold unquoted.
    static bool styleSheetFriendly(const std::string& path);

private:
    std::string turnOff(const std::string& iconPath);

    std::map<std::string, std::string> mIconNameChart;
    QMath::Vec4 mLastColor;
    bool mHaveLastColor = false;
    bool mTintingOff = false;
};
