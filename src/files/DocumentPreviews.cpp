/*
 * Computes the preview's path from the document's path, with no stored table linking the two.
 */
#include "files/DocumentPreviews.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"

#include <cstdint>

namespace {

// FNV-1a: the same path gives the same name in every run.
uint32_t pathHash(const std::string& path)
{
    uint32_t hash = 2166136261u;
    // Unsigned, so that a path's bytes above 127 are not sign-extended into the hash's upper bits.
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

std::string documentPreviewPath(const std::string& documentPath)
{
    const std::string folder = Loggin::logDirectory() + "iconPreviews/";
    if (documentPath.empty())
        return folder + "(current document).png";
    const std::string name = Util::changeExtension(Util::getFileSansDirectory(documentPath), "");
    // The path is hashed as spelled, so another spelling of the same path gives another name.
    return folder + name + Util::swf(" %08x", pathHash(documentPath)) + ".png";
}
