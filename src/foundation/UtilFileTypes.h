#pragma once
// What kind of file a path names, judged by its extension.
#include <string>

namespace Util {

enum FileType {
    FILE_TYPE_DOCUMENT = 1,     // .fvd
    FILE_TYPE_CUSTOM_SHAPE = 2, // .fvc
    FILE_TYPE_SCRIPT = 4,       // .fvs
    FILE_TYPE_IMAGE = 8,        // the extensions of imageFiles()
    FILE_TYPE_SVG = 16,
    FILE_TYPE_SHADER = 32,      // .frag
    FILE_TYPE_XML = 64,
    FILE_TYPE_BRUSH = 128,      // .fvb
    FILE_TYPE_UNKNOWN = 256,
};

FileType whatTypeIs(const std::string& path);
std::string nameForFileType(FileType type);
bool isImageFile(const std::string& path);
// The file-dialog filter of the image types.
std::string imageFiles();
// The file exists and has one of the extensions the program opens or accepts dropped.
bool weCanUseFile(const std::string& path);

} // namespace Util
