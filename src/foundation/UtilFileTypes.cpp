/*
 * Looks extensions up in fixed tables, without reading what the file contains. whatTypeIs tries
 * the image extensions, then the other types, and falls back to FILE_TYPE_UNKNOWN; isImageFile
 * rests on it. weCanUseFile goes by its own list, so the two can differ: "ted" is usable but of
 * unknown type, while "xml" has a type and is not usable.
 */
#include "foundation/UtilFileTypes.h"

#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"

namespace Util {
namespace {

// The extensions of the image filter text, upper-cased.
const char* const kImageExtensions[] = {"PNG", "JPG", "JPEG", "BMP", "GIF", "PSD"};

// Upper case, because whatTypeIs compares exactly after upper-casing the path's extension.
const struct {
    const char* extension;
    FileType type;
} kOtherTypes[] = {
    {"FVD", FILE_TYPE_DOCUMENT}, {"FVC", FILE_TYPE_CUSTOM_SHAPE}, {"FVS", FILE_TYPE_SCRIPT}, {"SVG", FILE_TYPE_SVG},
    {"FRAG", FILE_TYPE_SHADER},  {"XML", FILE_TYPE_XML},          {"FVB", FILE_TYPE_BRUSH},
};

// Case does not matter here: weCanUseFile compares with CICompare.
const char* const kUsableExtensions[] = {"fvd", "ted", "png", "jpg", "jpeg", "fvc", "fvs",
                                         "svg", "psd", "zozodavidude", "gif", "fvr", "frag"};

} // namespace

FileType whatTypeIs(const std::string& path)
{
    ScopedBlock block("whatTypeIs");
    std::string extension = getFileExtension(path);
    toUpper(extension);
    for (const char* image : kImageExtensions)
        if (extension == image)
            return FILE_TYPE_IMAGE;
    for (const auto& entry : kOtherTypes)
        if (extension == entry.extension)
            return entry.type;
    return FILE_TYPE_UNKNOWN;
}

std::string nameForFileType(FileType type)
{
    switch (type) {
    case FILE_TYPE_DOCUMENT:
        return "Favels File";
    case FILE_TYPE_CUSTOM_SHAPE:
        return "Custom Shape File";
    case FILE_TYPE_SCRIPT:
        return "Script File";
    case FILE_TYPE_IMAGE:
        return "Image File";
    case FILE_TYPE_SVG:
        return "SVG File";
    // Shader, XML and brush files have no name of their own here and share the unknown one.
    default:
        return "Unknown File";
    }
}

bool isImageFile(const std::string& path) { return whatTypeIs(path) == FILE_TYPE_IMAGE; }

std::string imageFiles() { return "Image files (*.png *.jpg *.jpeg *.bmp *.gif *.psd);;All files (*.*)"; }

bool weCanUseFile(const std::string& path)
{
    // Folders and unreadable files stop here, whatever their extension.
    if (!fileExists(path))
        return false;
    const std::string extension = getFileExtension(path);
    Loggin::instance()(2, "file extension is %s\n", extension.c_str());
    for (const char* usable : kUsableExtensions)
        if (CICompare(extension, usable))
            return true;
    return false;
}

} // namespace Util
