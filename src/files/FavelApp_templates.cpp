// Saving the open document as a user template, and writing back a document that is
// no more than one pixel image as a plain image file.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "io/ImageFiles.h"

#include <algorithm>

namespace {

constexpr int kTemplatePreviewSize = 256;

bool hasTransformOrEffects(const Layer* layer) { return layer && (layer->hasTransform() || !layer->mPostEffects.empty()); }

} // namespace

std::string FavelApp::templateFileName(std::string name)
{
    // As a layer name is made safe for a file: no folder separators.
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == ':' || c == '\\'; }, '-');
    const bool onlyDots = name.find_first_not_of('.') == std::string::npos;
    if (onlyDots || name.find("..") != std::string::npos)
        return std::string();
    return name;
}

void FavelApp::saveAsTemplate(std::string name)
{
    const std::string file = templateFileName(name);
    if (file.empty()) {
        Util::showAlert("\"" + Util::escapeForAlert(name) + "\" can't be used as the name of a template.");
        return;
    }
    dropMoveBuffer();
    if (!save(std::string()))
        return;
    const std::string folder = Util::addOnsDirectory() + "/Templates/";
    Util::createDirectory(folder);
    const std::string path = folder + file;
    Util::createFileIfNecessary(path, getAutosaveName(), true);
    RenderData render;
    render.name = "Preview icon for Template";
    render.frame = 0.0f;
    const ImageData preview = drawPreview(kTemplatePreviewSize, render, true);
    if (preview.valid)
        Util::saveImage(preview.pixels, preview.width, preview.height, Util::changeExtension(path, "png"), 1.0f, true,
                        true);
}

bool FavelApp::canSaveCurrentDocumentAsImage()
{
    if (getLayerCount() != 1 || hasTransformOrEffects(getLayer(-1)) || hasTransformOrEffects(getLayer(0)))
        return false;
    const Cel* first = getCelCount() > 0 ? getCelAtIndex(0) : nullptr;
    return getLayer(0)->mStatic.pixelLayer && getNumAnimationFrames() == 1 && !mDocument.mDocData.vectorMode && first &&
           first->mType == Cel::ImageCel;
}

bool FavelApp::saveToImage(std::string path)
{
    if (!canSaveCurrentDocumentAsImage())
        return false;
    const ImageData* image = getCelAtIndex(0)->image();
    if (!image || !image->hasPixels())
        return false;
    // The whole canvas in pixels: the image widened or cut to exactly that.
    const QMath::IVec2 canvas = getExportPixelSize(false, true);
    const ImageData exact = image->remap(QMath::IVec2(0, 0), canvas.x, canvas.y);
    if (!exact.hasPixels() || !Util::saveImage(exact.pixels, exact.width, exact.height, path, 1.0f, false, true))
        return false;
    // Only a file that was written holds the work.
    mNeedsSave = false;
    return true;
}
