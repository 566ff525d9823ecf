// STAND-IN: for the document preview, which the off-screen renderer draws from the
// document at 256 pixels; until that renderer exists the preview is a square of
// the canvas colour. It is stored and written to the icon folder as the real one.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "io/ImageFiles.h"

#include <cstring>

namespace {
constexpr int kPreviewSize = 256;
}

void FavelApp::updatePreview()
{
    mPreviewRefreshPending = false;
    ImageData preview = ImageData::blank(kPreviewSize, kPreviewSize);
    if (preview.hasPixels()) {
        const uint32_t color = mDocData.canvasColor;
        for (int64_t i = 0; i < preview.pixelCount(); ++i)
            std::memcpy(preview.pixels + 4 * i, &color, 4);
    }
    preview.name = "Preview image";
    mPreviewImage = preview;
    const std::string name = mDocPath.empty() ? "(current document)"
                                              : Util::changeExtension(Util::getFileSansDirectory(mDocPath), "");
    const std::string folder = Loggin::logDirectory() + "iconPreviews";
    Util::createDirectory(folder);
    Util::saveImage(preview.pixels, preview.width, preview.height, folder + "/" + name + ".png", 1.0f, true, true);
}
