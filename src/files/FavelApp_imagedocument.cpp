// Opening an image file as a new document: the built-in pixel template (or a new
// document set up for pixels) holding the image as its one pixel layer.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageFiles.h"
#include "io/MultiImageReaders.h"

namespace {

const char* const kPixelTemplate = "Resources/Templates/Pixel Zuravos 1080p.fvd";

// The image of the file, or of an animated GIF's first frame; invalid when there is none.
ImageData firstImageOf(const std::string& path)
{
    ImageData image = Util::loadImage(path, false);
    if (image.valid || Util::multiImageKind(path) != Util::MultiImageKind::GIF)
        return image;
    std::vector<ImageData> frames = Util::readAnimatedGIF(path);
    return frames.empty() ? ImageData() : frames.front();
}

} // namespace

bool FavelApp::newFileWithImage(std::string path, bool)
{
    Loggin::instance()(LOG_INFO, "Reading image %s as new favels file\n", path.c_str());
    if (path.empty())
        return false;
    // Read first: an image that can't be read leaves the open document alone.
    const ImageData image = firstImageOf(path);
    if (!image.valid)
        return false;
    const ClickMode tool = ClickMode(mClickMode);
    if (!Util::fileExists(kPixelTemplate) || !read(kPixelTemplate, true)) {
        newFile();
        setCurrentDrawer("Shards");
        mDocument.mDocData.vectorMode = 0;
        mDocument.mDocData.sizeInPixels = 1;
    }
    for (int count = getLayerCount(); count > 0; count = getLayerCount()) {
        removeLayer(0);
        if (getLayerCount() >= count)
            return false;
    }
    mDocument.mDocData.pixelWidth = image.width;
    mDocument.mDocData.pixelHeight = image.height;
    mDocument.mDocData.gridDisabled = 1;
    mDocument.mDocData.canvasMode = 1;
    mDocument.mDocData.antiAliasOff = 1;
    adjustCanvasSize();
    if (!addImageAsLayer(path, QMath::IVec2(9999, 9999)))
        return false;
    selectNone(false);
    setTool(tool);
    if (getNumAnimationFrames() >= 2) {
        mDocument.mDocData.showTimeline = 1;
        setCel(mDocument.mCurrentLayer, 0);
        Util::updateGUIValues(true);
    }
    Util::fileWasLoaded();
    zoomTo(ZOOM_CANVAS);
    clearUndo();
    // The document is the picture as it stands in its file: nothing to save yet.
    mNeedsSave = mAutosavePending = false;
    return true;
}
