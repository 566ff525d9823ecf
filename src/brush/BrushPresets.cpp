/*
 * Edits preset lists in memory and manages the image files that Texture presets use as tips. A
 * preset is tied to its tip only by comparing path strings, so counting and releasing a tip's
 * users both go through usesTip. Changing a list does not write it: the caller follows with
 * saveUserPresets. Importing a tip copies the file first and then refreshes the shared texture
 * cached under that path.
 */
#include "brush/BrushPresets.h"

#include "brush/PixelBrush.h"
#include "foundation/Loggin.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "render/GLTexture.h"

#include <QFileInfo>

#include <algorithm>

namespace BrushPresets {
namespace {

// The tip's file, from which its shared texture was loaded; empty without a usable tip.
std::string tipPath(const Brush& brush)
{
    const ImageData* tip = brush.tipImage();
    return tip ? tip->name : std::string();
}

// A preset of another shape does not count, even if it still holds a tip image. The empty path is
// refused because a brush without a usable tip also yields "" and would otherwise match.
bool usesTip(const Brush& brush, const std::string& path)
{
    return brush.shape == BrushShape::Texture && !path.empty() && tipPath(brush) == path;
}

// Canonical paths resolve links and "..", so two spellings of one file compare equal. A missing
// file has an empty canonical path and equals nothing.
bool sameFile(const std::string& a, const std::string& b)
{
    const QString canonical = QFileInfo(Util::toQPath(a)).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(Util::toQPath(b)).canonicalFilePath();
}

} // namespace

std::string userPresetsPath() { return Loggin::logDirectory() + "Brushes.xml"; }

std::string userTipFolder() { return Util::addOnsDirectory() + "Brushes/"; }

bool writeOrSay(const std::vector<Brush>& brushes, const std::string& path)
{
    const Util::Result written = Brush::writeBrushFile(brushes, path);
    if (!written.ok())
        Util::showAlert("Favels couldn't save the brushes to " + Util::escapeForAlert(path) + ": " +
                        Util::escapeForAlert(written.message()) + "<BR>The file there was left as it was.");
    return written.ok();
}

bool saveUserPresets() { return writeOrSay(PixelBrush::userBrushPresets, userPresetsPath()); }

void store(std::vector<Brush>& list, const Brush& brush)
{
    const auto same = std::find_if(list.begin(), list.end(), [&](const Brush& b) { return b.name == brush.name; });
    if (same != list.end())
        *same = brush;
    else
        list.push_back(brush);
}

// The pointer leads into one of the static lists, so adding or removing presets there can
// invalidate it.
const Brush* presetForReset(const std::string& name)
{
    for (const std::vector<Brush>* list : {&PixelBrush::brushPresets, &PixelBrush::userBrushPresets})
        for (const Brush& preset : *list)
            if (preset.name == name)
                return &preset;
    return nullptr;
}

int countTipUsers(const std::vector<Brush>& list, const std::string& path)
{
    return int(std::count_if(list.begin(), list.end(), [&](const Brush& b) { return usesTip(b, path); }));
}

// Without remove only the shape changes; the tip stays in the brush, but usesTip no longer counts
// it.
void releaseTip(std::vector<Brush>& list, const std::string& path, bool remove)
{
    if (remove) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Brush& b) { return usesTip(b, path); }),
                   list.end());
        return;
    }
    for (Brush& brush : list)
        if (usesTip(brush, path))
            brush.shape = BrushShape::Circle;
}

// With 000 and 002 taken the result is Texture_001.png, so gaps are filled first. The name is not
// reserved; save under it before asking for another.
std::string unusedTipName(const std::string& folder)
{
    for (int n = 0;; ++n) {
        const std::string name = Util::swf("Texture_%03i.png", n);
        if (!QFileInfo::exists(Util::toQPath(folder + name)))
            return name;
    }
}

std::string bareFileName(const std::string& name)
{
    std::string bare = name;
    std::replace_if(bare.begin(), bare.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    return bare.empty() ? "Brush" : bare;
}

std::string importTip(const std::string& source)
{
    const std::string name = Util::getFileSansDirectory(source);
    const std::string destination = userTipFolder() + name;
    // A source that already is the destination needs no question and must not be copied onto
    // itself.
    if (sameFile(source, destination))
        return destination;
    if (QFileInfo::exists(Util::toQPath(destination)) &&
        !Util::showAlert("A brush tip named " + Util::escapeForAlert(name) +
                             " is already in the brush tips folder.  Do you want to replace it?",
                         true, true))
        return "";
    const Util::Result copied = Util::copyFileAtomically(source, destination);
    if (!copied.ok()) {
        Util::showAlert("Favels couldn't copy " + Util::escapeForAlert(source) + " into the brush tips folder: " +
                        Util::escapeForAlert(copied.message()));
        return "";
    }
    // A replaced file may still have its old image in the shared texture.
    GLTexture::getSharedTexture(destination)->reloadFromDisk();
    return destination;
}

} // namespace BrushPresets
