/*
 * Tints icons towards the highlight colour in HSV space, saves the results as PNG files and swaps
 * their paths into widget style sheets. A style sheet pass asks recoloredIcon for each icon's
 * path, which hands the stored highlight and the writable folder to IconRecolorer; tintIconFile
 * does the load, tint, compress and write for one file. The highlight must be set first, since
 * until then recoloredIcon returns the path it was given.
 */
#include "foundation/UtilIcons.h"

#include "foundation/IconRecolorer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"

#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Util {
namespace {

QMath::Vec4 gUIHighlight;
bool gHaveUIHighlight = false;

// Clamping comes first because converting a float outside the byte range is undefined. The cast
// truncates: 0.5 becomes 127.5 and is stored as 127.
unsigned char toByte(float channel) { return static_cast<unsigned char>(std::clamp(channel, 0.0f, 1.0f) * 255.0f); }

void tintPixel(unsigned char* pixel, const QMath::Vec4& tint)
{
    const QMath::Vec4 hsv = QMath::Vec4::RGBToHSV(QMath::Vec4(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, 1.0f));
    const float saturation = hsv.y * tint.y;
    const float value = hsv.z * (1.0f - saturation + tint.z * saturation);
    QMath::Vec4 rgb;
    rgb.makeHSVColor(tint.x, saturation, value);
    pixel[0] = toByte(rgb.x);
    pixel[1] = toByte(rgb.y);
    pixel[2] = toByte(rgb.z);
}

bool hasNonAscii(const std::string& text)
{
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and fail the
    // comparison without the cast.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether files can be made in the folder; asked once per run.
bool folderIsWritable(const std::string& folder)
{
    static bool didTest = false;
    static bool canWrite = false;
    if (didTest)
        return canWrite;
    // Set before the probe, so a failed attempt is remembered too and not repeated for every icon.
    didTest = true;
    // The name is appended directly, so the folder needs its final separator. The probe truncates
    // and then deletes a file of this name.
    const std::string probe = folder + "FavelsTemp.png";
    if (FILE* file = std::fopen(probe.c_str(), "wb")) {
        Loggin::instance()(LOG_ECHO, "Successfully wrote to %s\n", folder.c_str());
        std::fclose(file);
        std::remove(probe.c_str());
        canWrite = true;
    }
    return canWrite;
}

// A copy tinted in the same colour on an earlier run is left as it is: start-up tints
// every icon again, and a synchronised write per icon costs far more than the tint.
bool writeIfChanged(const std::string& path, const char* bytes, unsigned int length)
{
    QByteArray existing;
    // The new length doubles as the read limit, so a longer old file is refused; the size test
    // rules out a shorter one, and memcmp then compares equal lengths.
    if (readWholeFile(path, length, existing) && existing.size() == int(length) &&
        std::memcmp(existing.constData(), bytes, length) == 0)
        return true;
    return writeFileAtomically(path, bytes, length).ok();
}

} // namespace

void setUIHighlightColor(const QMath::Vec4& colour)
{
    gUIHighlight = colour;
    gHaveUIHighlight = true;
}

bool hasUIHighlightColor() { return gHaveUIHighlight; }
QMath::Vec4 getUIHighlightColor() { return gUIHighlight; }

ImageData recolorIcon(ImageData image, QMath::Vec4 colour)
{
    if (!image.pixels)
        return image;
    // Tinting works on a clone so that the source pixels stay as they were. If the clone has no
    // pixels, the untinted image is returned.
    ImageData tinted = image.clone();
    if (!tinted.pixels)
        return image;
    const QMath::Vec4 tint = QMath::Vec4::RGBToHSV(colour);
    // Pixels are four bytes each, so pixel 3 starts at byte 12.
    for (int64_t i = 0; i < tinted.pixelCount(); ++i)
        tintPixel(tinted.pixels + i * 4, tint);
    // The pixels have changed since the clone was made, so a hash taken from the old ones would no
    // longer match.
    tinted.clearHash();
    return tinted;
}

ImageData recolorIconWithUIHighlight(ImageData image)
{
    return gHaveUIHighlight ? recolorIcon(image, gUIHighlight) : image;
}

IconTint tintIconFile(const QMath::Vec4& colour, const std::string& sourcePath, const std::string& targetPath)
{
    ScopedBlock block("recolorIcon");
    const ImageData icon = loadImage(sourcePath);
    if (!icon.pixels) {
        Loggin::instance()(LOG_ERROR, "Unable to open the icon %s for recolor\n", sourcePath.c_str());
        return IconTint::Unreadable;
    }
    const ImageData tinted = recolorIcon(icon, colour);
    unsigned int length = 0;
    unsigned char* png = compressImage(tinted.pixels, tinted.width, tinted.height, "png", length);
    // A null result from the compressor skips the write and counts as a write failure. The buffer
    // is freed only after the write has used it, and delete[] accepts null.
    const bool written = png && writeIfChanged(targetPath, reinterpret_cast<const char*>(png), length);
    delete[] png;
    if (!written) {
        Loggin::instance()(LOG_ERROR, "There was a problem saving recolored icon to %s\n", targetPath.c_str());
        return IconTint::WriteFailed;
    }
    return IconTint::Written;
}

bool recolorIcon(QMath::Vec4 colour, std::string sourcePath, std::string targetPath)
{
    return tintIconFile(colour, sourcePath, targetPath) == IconTint::Written;
}

std::string recoloredIcon(std::string iconPath)
{
    if (!gHaveUIHighlight)
        return iconPath;
    IconRecolorer& recolorer = IconRecolorer::instance();
    if (recolorer.tintingOff())
        return iconPath;
    return recolorer.recoloredIcon(iconPath, gUIHighlight, getColoredIconsDirectory());
}

std::string tempDirectory() { return Loggin::logDirectory(); }

std::string getColoredIconsDirectory()
{
    std::string folder = Loggin::logDirectory();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    if (hasNonAscii(folder)) {
        Loggin::instance()(LOG_ECHO, "Special characters found in user path %s.  Trying TEMP dir %s\n",
                           folder.c_str(), tempDirectory().c_str());
        folder = tempDirectory();
    }
    // Only the parent folder is probed; colorIcons itself is not created here. Callers take the
    // empty string to mean that no copies can be stored.
    return folderIsWritable(folder) ? folder + "colorIcons/" : std::string();
}

void recolorIconsInStylesheet(QWidget* widget, const std::vector<std::string>& iconPaths)
{
    ScopedBlock block("recolorIconsInStylesheet");
    if (!widget)
        return;
    std::string sheet = fromQPath(widget->styleSheet());
    bool changed = false;
    for (const std::string& iconPath : iconPaths) {
        if (!fileExists(iconPath))
            continue;
        const std::string tinted = recoloredIcon(iconPath);
        // Getting the same path back means there is no tinted copy, and replacing it with itself
        // would restyle the widget for nothing.
        if (tinted.empty() || tinted == iconPath)
            continue;
        if (replaceInString(sheet, iconPath, tinted, true))
            changed = true;
        else
            Loggin::instance()(LOG_ECHO, "The icon file %s wasn't found in the stylesheet for %s!\n",
                               iconPath.c_str(), widget->objectName().toLocal8Bit().constData());
    }
    // All replacements gather in the local string first, so ten icons still cost one restyle, and
    // none when nothing matched.
    if (changed)
        widget->setStyleSheet(toQPath(sheet));
}

} // namespace Util
