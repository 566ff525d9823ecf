// Images as pixel layers: one image as a new layer placed where it was dropped (or
// floating there), a list as layers or as the frames of one layer, the drop preview
// that follows a dragged image file, and the canvas rectangle.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "io/ImageFiles.h"
#include "io/ImageHelpers.h"
#include "render/GLResources.h"
#include "render/UtilSlowDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// The pair (9999, 9999) stands for no position. Both values must match: (9999, 20) is still taken
// as a point.
bool hasPosition(QMath::IVec2 position) { return !(position.x == 9999 && position.y == 9999); }

// Pixels per canvas unit where an image is placed: the pixel resolution, or the view's zoom.
float placementScale(FavelApp& app)
{
    // A resolution of 0 or less means the document has none set, and the zoom is used instead.
    const int resolution = app.getDocData().pixelsPerCell;
    return resolution > 0 ? float(resolution) : app.getCurrentRenderData().zoom;
}

// The offset that centres a w x h image on a point of the canvas window.
QMath::IVec2 offsetAt(FavelApp& app, QMath::IVec2 position, int w, int h)
{
    // This is a copy, so the oversampling and layer set below don't reach the application's own
    // render data.
    RenderData render = app.getCurrentRenderData();
    render.oversampling = 1;
    render.layer = app.getLayer(-1);
    const QMath::Matrix toCanvas = render.getLayerToPixelMatrix(true).inverse();
    // The window's y is turned over before the transform, and the canvas y is negated again below
    // because image offsets grow downwards. For c = (2.5, -1.5), a scale of 16 and a 10 x 6 image,
    // the offset is 40 - 5 = 35 across and 24 - 3 = 21 down.
    const QMath::Vec3 c =
        toCanvas.xformPt(QMath::Vec3(float(position.x), float(app.getWindowHeight() - position.y), 0.0f));
    const float s = placementScale(app);
    return QMath::IVec2(int(std::trunc(c.x * s)) - w / 2, int(std::trunc(-c.y * s)) - h / 2);
}

// The image shrunk to the document's pixel size when the user wants it so.
ImageData offerToScaleDown(const ImageData& image, QMath::IVec2 pixels)
{
    // Being larger on one side alone is enough for the question to be asked.
    if (image.width <= pixels.x && image.height <= pixels.y)
        return image;
    if (!Util::showAlert("This image won't fit onto your document.  Would you like Favels to scale it down?", true,
                         true))
        return image;
    // The smaller ratio makes both sides fit and keeps the proportions. A 400 x 300 image in a 200
    // x 200 document has ratios 0.5 and 0.67, so it becomes 200 x 150. Adding 0.5 before trunc
    // rounds to the nearest pixel.
    const double k = std::min(double(pixels.x) / image.width, double(pixels.y) / image.height);
    ImageData scaled = Util::scaleImage(image, int(std::trunc(image.width * k + 0.5)),
                                        int(std::trunc(image.height * k + 0.5)), true);
    // The caller still needs the name for the layer and the offsets for the placement, so both are
    // carried over. The offsets are not scaled.
    scaled.name = image.name;
    scaled.offsetX = image.offsetX;
    scaled.offsetY = image.offsetY;
    return scaled;
}

// The image cut to its visible pixels; 1 x 1 when none is.
ImageData trimmedToContent(const ImageData& image)
{
    QMath::IVec2 at, size;
    image.calcBounds(at, size);
    // An image with no visible pixel can have empty bounds; raising them to 1 gives remap a size
    // it can allocate.
    size = QMath::IVec2(std::max(size.x, 1), std::max(size.y, 1));
    // The bounds are compared with the image's offset as well as its size, so an untouched image
    // is returned without a remap.
    if (at == QMath::IVec2(image.offsetX, image.offsetY) && size == QMath::IVec2(image.width, image.height))
        return image;
    ImageData trimmed = image.remap(at, size.x, size.y);
    trimmed.name = image.name;
    // The flag follows the remap's outcome, and the caller tests the pixels again before it adds a
    // layer.
    trimmed.valid = trimmed.hasPixels();
    return trimmed;
}

// The image at offset into an import's new image cel, recorded as one "Load Pixel
// Layer" record of the pixels' change from the blank image it replaces: the
// record keeps the delta, never the cel whole.
void loadIntoNewCel(FavelApp& app, Cel& cel, ImageData image, QMath::IVec2 offset)
{
    // Cloned before setImage replaces it, since the delta needs both states. The cel must already
    // hold an image here, because the pointer is used unchecked; addImages tests for it before
    // calling.
    ImageData before = cel.image()->clone();
    // The layer carries the file's name; a delta could not give it back on redo.
    image.name.clear();
    image.offsetX = offset.x;
    image.offsetY = offset.y;
    image.clearHash();
    cel.setImage(image);
    // The second clone serves only the record, so it is skipped while undo is suspended.
    if (!app.undoSuspended()) {
        ImageData after = cel.image()->clone();
        // The record is made from the two images alone, so the layer and frame it belongs to are
        // filled in here. No record may come back, and the undo state is finished in either case.
        if (UndoField* record = PixelBrush::createPixelDeltaUndoState("Load Pixel Layer", before, after)) {
            record->layerData.layer = cel.mProperties.layer;
            record->frameData.frame = cel.mProperties.firstFrame;
        }
        app.finishUndoState();
    }
    Util::updateCelPreview("Loaded image to cel", cel.mIndex);
    app.postRedraw("Loaded image to cel", false);
    app.rebuildLayerFromCels(cel.mProperties.layer, false);
}

// The layer's name from the image's: the file's name without folder and extension.
std::string layerNameOf(const std::string& name)
{
    // The dot is looked for in the file part only. A name such as "art/cat.png" loses folder and
    // extension, while "art/cat" has no dot in its file part and is returned whole, folder
    // included.
    const std::string file = Util::getFileSansDirectory(name);
    return file.find('.') == std::string::npos ? name : Util::changeExtension(file, "");
}

} // namespace

// The image is checked, placed and trimmed before any layer is added, so an unusable one returns
// null and leaves the document without an empty layer. After that a fixed image goes straight into
// the new cel, while a floating one is pasted over a blank cel as a move buffer.
Cel* FavelApp::addImageAsLayer(ImageData image, bool floating, QMath::IVec2 position)
{
    ScopedBlock block("addImageAsLayer");
    UndoLinker group(*this, "Load Pixel Layer", false);
    if (!image.hasPixels())
        return nullptr;
    const float s = placementScale(*this);
    const QMath::IVec2 pixels = getExportPixelSize(false, true);
    // Scaling is offered only for a floating image without a drop point, in a document with a set
    // resolution. The other cases keep their size.
    if (getDocData().pixelsPerCell > 0 && floating && !hasPosition(position))
        image = offerToScaleDown(image, pixels);
    if (hasPosition(position)) {
        const QMath::IVec2 at = offsetAt(*this, position, image.width, image.height);
        image.offsetX = at.x;
        image.offsetY = at.y;
    }
    const QMath::Vec3 canvas = getCanvasSize();
    // These tests use the image's right and bottom edges: at offset -40 a 30 pixel wide image ends
    // at -10 and is refused. The 64 bit sums can't overflow where an int offset plus a width
    // could.
    const int64_t cw = int64_t(s * canvas.x), ch = int64_t(s * canvas.y);
    if (std::min<int64_t>(cw, int64_t(image.offsetX) + image.width) < 1 ||
        std::min<int64_t>(ch, int64_t(image.offsetY) + image.height) < 1) {
        Loggin::instance()(LOG_ECHO, "Nothing overlapping the canvas\n");
        return nullptr;
    }
    image = trimmedToContent(image);
    if (!image.hasPixels()) {
        Util::debuggerBreak("Caught exception when remapping an image");
        return nullptr;
    }
    Layer* layer = addPixelLayer(false);
    if (!layer)
        return nullptr;
    const int number = layer->mNumber;
    // The layer's own glow strength 0: a picture shows as it is.
    Layer::DynamicProps noGlow;
    noGlow.glow = 0.0f;
    setDynamicLayerProperty(Layer::GlowRow, number, 0, noGlow, true);
    // The properties are copied, changed and set back as a whole, so the fields not touched here
    // keep their values.
    Layer::StaticProps props = layer->mStatic;
    if (!image.name.empty())
        props.name = layerNameOf(image.name);
    // This must be the same scale that turned the drop point into an offset, or the picture would
    // land elsewhere on the canvas.
    props.pixelsPerCell = s;
    setStaticLayerProperties(number, props, true);
    Cel* cel = getFirstCelInLayer(number);
    if (!cel)
        return nullptr;
    if (!floating) {
        loadIntoNewCel(*this, *cel, image, QMath::IVec2(image.offsetX, image.offsetY));
        return cel;
    }
    setTool(SELECT);
    // Holding shift puts the picture at the origin. drawDropPreview applies the same rule, so the
    // preview shows where the drop will land.
    const QMath::IVec2 place = shiftDown() ? QMath::IVec2(0, 0) : QMath::IVec2(image.offsetX, image.offsetY);
    // The cel gets a blank pixel at the target place first; the picture itself then goes to the
    // move buffer and not into the cel.
    ImageData empty = ImageData::blank(1, 1);
    empty.valid = true;
    loadIntoNewCel(*this, *cel, empty, place);
    PixelBrush::pasteImage(image, place, false);
    // A picture that could not float is put in the cel rather than lost.
    if (!PixelBrush::hasMoveBuffer())
        loadIntoNewCel(*this, *cel, image, place);
    return cel;
}

void FavelApp::addImages(std::vector<ImageData> images, bool asAnimation, std::string groupName)
{
    ScopedBlock block("addImages");
    Util::GUISuspender suspend;
    UndoLinker linker(*this, "Import Images", false);
    // Width and height are tracked apart, so the result may match no single image: 100 x 20 and 30
    // x 80 give 100 x 80. The resolution is raised before the first layer is added, because
    // addImageAsLayer reads it for its scale.
    int widest = 0, tallest = 0;
    for (const ImageData& image : images) {
        widest = std::max(widest, image.width);
        tallest = std::max(tallest, image.height);
    }
    if (!images.empty())
        raiseResolutionFor(widest, tallest);
    // This stays -1 when no group name is given or the group can't be made, and the new layers are
    // then left where they were added.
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
            // The last frame is made current before the missing ones are added. With 3 frames and
            // 8 images, frame index 2 is selected and 5 frames are added.
            setCel(mDocument.mCurrentLayer, mDocument.mFrameCount - 1);
            addFrame(count - mDocument.mFrameCount);
        }
        // The first image creates the layer that the others share, so the import stops if it can't
        // be added.
        Cel* first = addImageAsLayer(images.front(), false, QMath::IVec2(9999, 9999));
        if (!first)
            return;
        const int layer = first->mProperties.layer;
        setCel(layer, mDocument.mCurrentFrame);
        // Image i goes to frame i. The second limit keeps the loop inside the document if fewer
        // frames were added than asked for.
        for (int i = 1; i < count && i < mDocument.mFrameCount; ++i) {
            const ImageData& image = images[size_t(i)];
            // A cel without an image is passed over, since loadIntoNewCel clones the image it
            // replaces.
            if (Cel* cel = addCel(layer, i, Cel::ImageCel); cel && cel->image())
                loadIntoNewCel(*this, *cel, image, QMath::IVec2(image.offsetX, image.offsetY));
        }
        return;
    }
    for (const ImageData& image : images) {
        Cel* cel = addImageAsLayer(image, false, QMath::IVec2(9999, 9999));
        if (cel && group >= 0)
            moveLayerTimeline(cel->mProperties.layer, group, 9999);
    }
}

void FavelApp::addImages(std::vector<std::string> paths, bool asAnimation)
{
    std::vector<ImageData> images;
    for (const std::string& path : paths) {
        ImageData image = Util::loadImage(path, true);
        // Unreadable files are dropped here and leave no gap: if the third of four files fails,
        // the fourth becomes the third layer or frame.
        if (image.valid && image.hasPixels())
            images.push_back(image);
    }
    addImages(images, asAnimation, "");
}

// Meant to be called repeatedly while a file is dragged: the image is loaded when the path
// changes, and the offset is worked out on each call. An empty path ends the preview.
void FavelApp::setDropPreviewImage(std::string path, QMath::IVec2 position)
{
    GLResources& gl = getGLResources();
    ImageData& preview = gl.dropPreviewImage;
    if (path.empty()) {
        if (gl.ready) {
            glBindTexture(GL_TEXTURE_2D, gl.dropPreviewTexture);
            // A small texture without data takes the place of the picture's, so the large storage
            // isn't held after the drag.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glDisable(GL_TEXTURE_2D);
        }
        preview = ImageData();
        return;
    }
    // The stored name is the key that avoids reloading once GL is ready. It is set even when
    // loading fails, so a bad file isn't read again at each move.
    if (!gl.ready || path != preview.name) {
        preview = Util::loadImage(path, false);
        preview.name = path;
        if (gl.ready && preview.hasPixels()) {
            glBindTexture(GL_TEXTURE_2D, gl.dropPreviewTexture);
            // OpenGL's default minifying filter expects mipmaps. None are built here, so without
            // this setting the texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, preview.width, preview.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         preview.pixels);
            glDisable(GL_TEXTURE_2D);
        }
    }
    const QMath::IVec2 at = offsetAt(*this, position, preview.width, preview.height);
    preview.offsetX = at.x;
    preview.offsetY = at.y;
}

void FavelApp::drawDropPreview()
{
    GLResources& gl = getGLResources();
    const ImageData& preview = gl.dropPreviewImage;
    if (!gl.ready || !preview.hasPixels())
        return;
    const float s = placementScale(*this);
    // This reverses offsetAt: pixels are divided by the scale and y is negated. At a scale of 16,
    // an offset of (32, 16) is drawn at (2, -1).
    const float x = shiftDown() ? 0.0f : float(preview.offsetX) / s;
    const float y = shiftDown() ? 0.0f : -float(preview.offsetY) / s;
    const float w = float(preview.width) / s, h = float(preview.height) / s;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Util::drawTexturedQuad(gl.dropPreviewTexture, x, y, w, h);
}

void FavelApp::setImageCrop(int x0, int y0, int x1, int y1)
{
    // The corners are stored as given, neither ordered nor clamped. The pan by zero comes last,
    // when the new rectangle is in place.
    DocData& doc = getDocData();
    doc.x0 = x0;
    doc.y0 = y0;
    doc.x1 = x1;
    doc.y1 = y1;
    postRedraw("Cropping changed", false);
    pan(0.0f, 0.0f);
}
