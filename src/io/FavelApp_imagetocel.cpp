// An image, or an image file, loaded into an existing cel.
#include "document/Favels.h"

#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageFiles.h"

namespace {

// Null counts as index -1 and is refused with the log line. Any other pointer must point to a live
// Cel, because mIndex is read before the table is checked; it passes only if the table holds this
// same pointer at that index.
bool isTableCel(FavelApp& app, const Cel* cel)
{
    const int index = cel ? cel->mIndex : -1;
    if (index >= 0 && index < app.getCelCount() && app.getCelAtIndex(index) == cel)
        return true;
    Loggin::instance()(LOG_INFO, "Can't load an image to cel %i.  It doesn't exist\n", index);
    return false;
}

} // namespace

bool FavelApp::loadImageToCel(Cel*& cel, std::string path, QMath::IVec2 offset)
{
    ScopedBlock block("loadImageToCel");
    if (!isTableCel(*this, cel))
        return false;
    ImageData image = Util::loadImage(path, false);
    if (!image.valid || !image.hasPixels()) {
        Loggin::instance()(LOG_INFO, "Unable to read image file %s\n", path.c_str());
        return false;
    }
    return loadImageToCel(cel, image, offset);
}

bool FavelApp::loadImageToCel(Cel*& cel, ImageData image, QMath::IVec2 offset)
{
    // Checked again because this overload is also called directly, not just after the path
    // overload has run its checks.
    if (!isTableCel(*this, cel) || !image.valid || !image.hasPixels())
        return false;
    CelRecordScope scope(*this, *cel, "Load Cel Image");
    scope.placeOn(*cel);
    if (cel->mType != Cel::ImageCel) {
        Loggin::instance()(LOG_INFO, "turning cel on layer %i into image cel\n", int(cel->mProperties.layer));
        // An instance becomes a cel of its own; its target keeps its content.
        if (cel->mType == Cel::InstanceCel) {
            // The target is cleared and the type set to FavelCel first, so that changeType starts
            // from a plain cel and not from an instance.
            cel->mProperties.instanceTarget = 0;
            cel->mType = Cel::FavelCel;
        }
        cel->changeType(Cel::ImageCel);
    }
    image.offsetX = offset.x;
    image.offsetY = offset.y;
    // Cleared after the offsets change, so that no hash from before the move goes into the cel.
    image.clearHash();
    cel->setImage(image);
    scope.finish();
    Util::updateCelPreview("Loaded image to cel", cel->mIndex);
    postRedraw("Loaded image to cel", false);
    rebuildLayerFromCels(cel->mProperties.layer, false);
    return true;
}
