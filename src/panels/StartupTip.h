#pragma once
// The start-up tips as read from their XML file, and the image a tip shows at a time.
#include <string>
#include <vector>

class TiXmlDocument;

struct StartupTip {
    struct TipImage {
        std::string file; // below "Resources/"
        float duration = 1.5f;
    };

    std::string text;
    std::string name;
    std::vector<TipImage> images;

    // The image shown t seconds after the tip was selected; the images cycle.
    std::string imageAtTime(float t) const;
};

struct StartupTips {
    std::vector<StartupTip> tips;
    int firstTipForVersion = -1; // the first tip whose "minVersion" is the running version
};

// The tips of a parsed tips file that this platform and version use, with the key
// names put into their texts. Unknown elements are logged and skipped.
StartupTips readStartupTips(const TiXmlDocument& document, int runningVersion);
// The tips of the file, or the one tip that says the file could not be read.
StartupTips loadStartupTips(const std::string& path, int runningVersion);
