// STAND-IN: for the import of images as pixel layers: an image is never floated,
// scaled down, placed at a window point or trimmed to its content; it goes into
// the new layer's cel at its own offset.
#include "document/Favels.h"

#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"

#include <algorithm>

// Both placement arguments are left unnamed and have no effect. Null is returned when the image
// has no pixels or no layer could be added; otherwise the result is the layer's first cel.
Cel* FavelApp::addImageAsLayer(ImageData image, bool, QMath::IVec2)
{
    ScopedBlock block("addImageAsLayer");
    UndoLinker group(*this, "Load Pixel Layer", false);
    if (!image.hasPixels())
        return nullptr;
    Layer* layer = addPixelLayer(false);
    if (!layer)
        return nullptr;
    const int number = layer->mNumber;
    // The glow row gets default properties here, whatever the new layer started with.
    setDynamicLayerProperty(Layer::GlowRow, number, 0, Layer::DynamicProps(), true);
    if (!image.name.empty()) {
        Layer::StaticProps props = layer->mStatic;
        const std::string file = Util::getFileSansDirectory(image.name);
        // The extension is removed only if the file part has a dot; a name without one is used
        // whole, with its folder.
        props.name = file.find('.') == std::string::npos ? image.name : Util::changeExtension(file, "");
        setStaticLayerProperties(number, props, true);
    }
    Cel* cel = getFirstCelInLayer(number);
    // A null cel is handled by loadImageToCel, which logs and refuses it, so it needs no test
    // here. The cel is returned whether or not the load worked.
    loadImageToCel(cel, image, QMath::IVec2(image.offsetX, image.offsetY));
    return cel;
}

void FavelApp::addImages(std::vector<ImageData> images, bool asAnimation, std::string groupName)
{
    ScopedBlock block("addImages");
    UndoLinker linker(*this, "Import Images", false);
    // The widest and the tallest may be different images: 64 x 10 and 8 x 48 ask for room for 64 x
    // 48.
    int widest = 0, tallest = 0;
    for (const ImageData& image : images) {
        widest = std::max(widest, image.width);
        tallest = std::max(tallest, image.height);
    }
    if (!images.empty())
        raiseResolutionFor(widest, tallest);
    int group = -1;
    if (!groupName.empty()) {
        if (Layer* made = addLayer(Layer::LayerGroup)) {
            group = made->mNumber;
            Layer::StaticProps props = made->mStatic;
            props.name = groupName;
            setStaticLayerProperties(group, props, true);
        }
    }
    if (asAnimation && !images.empty()) {
        const int count = int(images.size());
        if (mDocument.mFrameCount < count) {
            // Selecting the last frame comes before addFrame: 2 frames and 5 images select frame
            // index 1 and add 3.
            setCel(mDocument.mCurrentLayer, mDocument.mFrameCount - 1);
            addFrame(count - mDocument.mFrameCount);
        }
        Cel* first = addImageAsLayer(images.front(), false, QMath::IVec2(9999, 9999));
        if (!first)
            return;
        const int layer = first->mProperties.layer;
        setCel(layer, mDocument.mCurrentFrame);
        // Starts at 1 because the first image already fills the cel made with the layer.
        for (int i = 1; i < count && i < mDocument.mFrameCount; ++i) {
            const ImageData& image = images[size_t(i)];
            if (Cel* cel = addCel(layer, i, Cel::ImageCel))
                loadImageToCel(cel, image, QMath::IVec2(image.offsetX, image.offsetY));
        }
        return;
    }
    for (const ImageData& image : images) {
        Cel* cel = addImageAsLayer(image, false, QMath::IVec2(9999, 9999));
        // Layers are moved only if a group was made; -1 marks that there is none.
        if (cel && group >= 0)
            moveLayerTimeline(cel->mProperties.layer, group, 9999);
    }
}
