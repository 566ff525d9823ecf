// The document preview: the document rendered off screen into a 256-pixel square,
// kept as the application's preview image and written to the icon folder.
#include "document/Favels.h"

#include "files/DocumentPreviews.h"
#include "foundation/UtilFiles.h"
#include "io/ImageFiles.h"

#include <cstring>

namespace {

constexpr int kPreviewSize = 256;

// What the preview shows while nothing can be rendered (before the canvas's GL
// set-up): the blank canvas.
ImageData blankCanvas(uint32_t color)
{
    ImageData preview = ImageData::blank(kPreviewSize, kPreviewSize);
    for (int64_t i = 0; preview.hasPixels() && i < preview.pixelCount(); ++i)
        std::memcpy(preview.pixels + 4 * i, &color, 4);
    return preview;
}

} // namespace

void FavelApp::updatePreview()
{
    mPreviewRefreshPending = false;
    RenderData from;
    from.name = "Preview update";
    from.frame = mDocument.mDocData.showTimeline ? 0.001f : float(mDocument.mCurrentFrame) + 0.001f;
    ImageData preview = canRenderOffscreen() ? drawPreview(kPreviewSize, from, true) : blankCanvas(mDocument.mDocData.canvasColor);
    preview.name = "Preview image";
    mPreviewImage = preview;
    const std::string path = documentPreviewPath(mDocPath);
    Util::createDirectory(Util::getDirectoryForFile(path));
    Util::saveImage(preview.pixels, preview.width, preview.height, path, 1.0f, true, true);
}
