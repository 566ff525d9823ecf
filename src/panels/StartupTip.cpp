/*
 * Turns the XML of the start-up tips into a list, leaving out tips not meant for this platform or
 * version, and works out which picture of a tip is due at a given time. loadStartupTips parses the
 * file and passes the document to readStartupTips, which has readTip judge each tip element. The
 * index of the first tip for the running version counts only the tips that were kept, so it can be
 * used directly on the returned list.
 */
#include "panels/StartupTip.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"

#include <tinyxml.h>

namespace {

// How many images imageAtTime steps through before it settles on the last.
constexpr int kMaxImageSteps = 1000;

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// This desktop has a Control key where others have a Command key.
std::string withKeyNames(std::string text)
{
    replaceAll(text, "$CMDKEY", "control");
    replaceAll(text, "$ALTKEY", "alt");
    replaceAll(text, "$FFGWINDOWNAME", "Render Settings Window");
    return text;
}

// An image without a file name is still returned and added to the tip, so it takes its turn in the
// cycle with an empty name.
StartupTip::TipImage readImage(const TiXmlElement& element)
{
    StartupTip::TipImage image;
    // The file name's element is matched exactly, so "File" is a mistake worth a word.
    const TiXmlElement* file = element.FirstChildElement("file");
    if (!file || !file->GetText())
        Loggin::instance()(LOG_WARN, "ProTips Tip Image can't find a filename!  Make sure \"file\" is typed all "
                                     "in lowercase.\n");
    else
        image.file = file->GetText();
    return image;
}

// The tip, or false when this platform or version does not use it.
bool readTip(const TiXmlElement& element, int runningVersion, StartupTip& tip, bool& forThisVersion)
{
    // Can only go from true to false: the remaining elements are still read, but none of them
    // brings a dropped tip back.
    bool used = true;
    forThisVersion = false;
    if (const char* name = element.Attribute("name"))
        tip.name = name;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (Util::CICompare(tag, "image")) {
            tip.images.push_back(readImage(*child));
        } else if (Util::CICompare(tag, "windowsOnly") || Util::CICompare(tag, "macOnly")) {
            used = false;
        } else if (Util::CICompare(tag, "minVersion")) {
            // GetText returns null for an element without text, and a std::string must not be
            // built from null.
            const int minVersion = Util::stringToInt(child->GetText() ? child->GetText() : "");
            used = used && runningVersion >= minVersion;
            // With a minVersion of 120, running version 130 keeps the tip without marking it, 120
            // keeps and marks it, and 110 drops it.
            forThisVersion = minVersion == runningVersion;
        } else if (Util::CICompare(tag, "text")) {
            tip.text = withKeyNames(child->GetText() ? child->GetText() : "");
        } else {
            Loggin::instance()(LOG_WARN, "ProTips Tip doesn't know what to do with XML tag %s\n", tag.c_str());
        }
    }
    return used;
}

} // namespace

std::string StartupTip::imageAtTime(float t) const
{
    if (images.empty())
        return "";
    // Takes off one duration after another until the time is used up. With two images of 1.5
    // seconds, t = 3.2 leaves 1.7, then 0.2, then -1.3 at step 2, which is the first image again.
    // The step limit bounds the work for a large t: at 1.5 seconds each, the cycling ends after
    // 1500 seconds.
    for (int step = 0; step < kMaxImageSteps; ++step) {
        const TipImage& image = images[size_t(step) % images.size()];
        t -= image.duration;
        if (t <= 0.0f)
            return image.file;
    }
    return images.back().file;
}

StartupTips readStartupTips(const TiXmlDocument& document, int runningVersion)
{
    StartupTips result;
    const TiXmlElement* root = document.FirstChildElement("startuptips");
    // A document without the root element gives an empty list and -1, with no message tip.
    if (!root)
        return result;
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (!Util::CICompare(element->Value(), "tip")) {
            Loggin::instance()(LOG_WARN, "ProTips doesn't know what to do with XML tag %s\n", element->Value());
            continue;
        }
        StartupTip tip;
        bool forThisVersion = false;
        if (!readTip(*element, runningVersion, tip, forThisVersion))
            continue;
        // Taken before the push, when the size is the index this tip is about to get; after two
        // kept tips that is 2. Later tips for the same version leave it alone.
        if (forThisVersion && result.firstTipForVersion == -1)
            result.firstTipForVersion = int(result.tips.size());
        result.tips.push_back(std::move(tip));
    }
    Loggin::instance()(4, "First tip for this version:  %i\n", result.firstTipForVersion);
    return result;
}

StartupTips loadStartupTips(const std::string& path, int runningVersion)
{
    const std::unique_ptr<TiXmlDocument> document = Util::loadXmlFile(path);
    if (document)
        return readStartupTips(*document, runningVersion);
    Loggin::instance()(LOG_ERROR, "Couldn't find the startup tips file!\n");
    StartupTips result;
    // Stands in for the list, so that the window has something to show and the user learns of the
    // problem.
    StartupTip failure;
    failure.text = "Favels couldn't load the startup tips file.  There might be a typo or other syntax error in it ):  ";
    result.tips.push_back(failure);
    return result;
}
