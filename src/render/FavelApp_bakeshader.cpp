// Baking post effects into the document: a layer's effects into every cel of a
// layer, into one cel, and one effect into the cells and outline colours of a cell
// store or the pixels of an image cel. Cells go to the GPU as one pixel each, over
// the store's painted box only, in tiles the GPU can hold; outline colours as one
// pixel per line slot; images as they are, in such tiles.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/ShaderProperties.h"
#include "render/GLCaps.h"
#include "render/OutlineTexture.h"
#include "render/TykShader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

FavelApp& app() { return FavelApp::instance(); }

QMath::Matrix translation(int x, int y)
{
    QMath::Matrix m;
    m[12] = float(x);
    m[13] = float(y);
    return m;
}

// A w x h piece of the image from (x, y), and the piece written back there.
ImageData piece(const ImageData& image, int x, int y, int w, int h)
{
    ImageData out = ImageData::blank(w, h);
    for (int row = 0; row < h && out.hasPixels(); ++row)
        std::memcpy(out.pixels + int64_t(row) * w * 4, image.pixels + (int64_t(y + row) * image.width + x) * 4,
                    size_t(w) * 4);
    return out;
}

void putPiece(ImageData& image, const ImageData& part, int x, int y)
{
    for (int row = 0; row < part.height; ++row)
        std::memcpy(image.pixels + (int64_t(y + row) * image.width + x) * 4, part.pixels + int64_t(row) * part.width * 4,
                    size_t(part.width) * 4);
}

// processImage over pieces no larger than a framebuffer the GPU allows, each seen
// by the effect at its own place on the canvas; false, the image as it was, when a
// piece fails.
bool processInTiles(ImageData& image, const ShaderProperties& properties, const QMath::Matrix& imageToCanvas)
{
    const int maxSide = GLCaps::maxRenderbufferSize();
    const int side = std::max(1, Util::modifyBufferSizeToWork(QMath::IVec2(maxSide, maxSide)).x);
    if (image.width <= side && image.height <= side)
        return app().processImage(image, properties, imageToCanvas, ImageData());
    ImageData result = image.clone();
    for (int y = 0; y < image.height; y += side) {
        for (int x = 0; x < image.width; x += side) {
            ImageData part = piece(image, x, y, std::min(side, image.width - x), std::min(side, image.height - y));
            if (!app().processImage(part, properties, imageToCanvas * translation(x, y), ImageData()))
                return false;
            putPiece(result, part, x, y);
        }
    }
    image = result;
    return true;
}

// The cells' box to process: a cel's painted cells, any other store's whole grid;
// x0, y0, x1, y1 inclusive, x0 > x1 when there is none.
QMath::Vec4 cellBox(Cel* content)
{
    const int width = FavelApp::FAVEL_WIDTH, height = FavelApp::FAVEL_HEIGHT;
    if (!content)
        return QMath::Vec4(0, 0, float(width - 1), float(height - 1));
    content->recalcBounds();
    if (content->mBoundsEmpty)
        return QMath::Vec4(1, 1, 0, 0);
    return QMath::Vec4(float(std::max(0, content->mBoundsMin.x)), float(std::max(0, content->mBoundsMin.y)),
                       float(std::min(width - 1, content->mBoundsMax.x)),
                       float(std::min(height - 1, content->mBoundsMax.y)));
}

// Runs the effect over the colours of the box's cells and writes back those of the
// cells that exist and, with a cell selection, are selected.
void bakeCells(FavelStore& store, Cel* content, const ShaderProperties& properties, bool selected)
{
    const QMath::Vec4 box = cellBox(content);
    const int x0 = int(box.x), y0 = int(box.y), w = int(box.z) - x0 + 1, h = int(box.w) - y0 + 1;
    if (w <= 0 || h <= 0)
        return;
    ImageData image = ImageData::blank(w, h);
    if (!image.hasPixels()) {
        Util::debuggerBreak("No memory to bake %i x %i cells", w, h);
        return;
    }
    image.aspect = float(w) / float(h);
    auto pixel = [&](int x, int y) { return image.pixels + (int64_t(y - y0) * w + (x - x0)) * 4; };
    if (content) {
        content->favels()->forEach(x0, x0 + w, y0, y0 + h,
                                   [&](int x, int y, const Favel& cell) { std::memcpy(pixel(x, y), cell.color, 4); });
    } else {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (Favel* cell = store.favelAt(QMath::IVec2(x, y)))
                    std::memcpy(pixel(x, y), cell->color, 4);
    }
    if (!processInTiles(image, properties, translation(x0, y0)))
        return;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (selected && app().selectionPositionOf(y * FavelApp::FAVEL_WIDTH + x) < 0)
                continue;
            const unsigned char* result = pixel(x, y);
            const Favel now = content ? content->cellAt(QMath::IVec2(x, y)) : Favel();
            if (content && std::memcmp(now.color, result, 4) == 0)
                continue;
            if (Favel* cell = store.favelAt(QMath::IVec2(x, y)))
                std::memcpy(cell->color, result, 4);
        }
    }
}

// The outline slots' colours through the effect, whatever the selection.
void bakeOutlines(FavelStore& store, const ShaderProperties& properties)
{
    store.pruneOutlines();
    if (store.outlines.cells.empty())
        return;
    const int64_t count = int64_t(store.outlines.cells.size()) * OutlineData::kSlots;
    const QMath::IVec2 size = OutlineTexture::sizeFor(count);
    std::printf("doing outlines.  Count is %lli, size is %i x %i\n", static_cast<long long>(count), size.x, size.y);
    ImageData texture = OutlineTexture::pack(store.outlines);
    if (!texture.hasPixels() || !processInTiles(texture, properties, QMath::Matrix()))
        return;
    OutlineTexture::unpack(texture, store.outlines);
    store.outlines.updateDrawCache();
}

// Whether an enabled effect of the layer works on pixels only.
bool needsPixels(const Layer& source)
{
    for (const std::shared_ptr<ShaderProperties>& effect : source.mPostEffects) {
        TykShader* shader = app().getPostShader(effect->name);
        if (effect->enabled && shader && !shader->mAtomic)
            return true;
    }
    return false;
}

bool isImageCel(const Cel* content)
{
    return content && content->mType == Cel::ImageCel;
}

// The image cel's pixels through the effect, each seen at its place on the canvas;
// false, the cel as it was, when the image has no pixels or the GPU fails.
bool bakeImage(Cel& content, const ShaderProperties& properties)
{
    if (!content.image() || !content.image()->hasPixels())
        return false;
    ImageData image = content.image()->clone();
    if (!processInTiles(image, properties, content.getImageTransform(0)))
        return false;
    content.setImage(image);
    return true;
}

} // namespace

void FavelApp::bakeShader(FavelStore* store, ShaderProperties properties, bool makeUndo, bool redraw)
{
    ScopedBlock block("bakeShader");
    if (!store)
        return;
    auto* cel = dynamic_cast<Cel*>(store);
    Cel* content = cel ? cel->resolve() : nullptr;
    if (isImageCel(content)) {
        std::optional<CelRecordScope> scope;
        if (makeUndo)
            scope.emplace(*this, *content, properties.name);
        bakeImage(*content, properties);
        scope.reset();
        if (redraw)
            Util::redrawMainViewport("Baked Shader", true, true);
        cel->dirtyCache();
        return;
    }
    if (cel && (!content || !content->favels())) {
        Util::debuggerBreak("Baking a broken cel....\n");
        return;
    }
    FavelStore& cells = content ? *content : *store;
    // A caller recording the bake itself took its snapshot before its first effect.
    if (makeUndo)
        copyToPrevoiusState();
    UndoRecordScope scope(*this, UndoField::Stroke, properties.name, makeUndo);
    if (UndoField* record = scope.record(); record && cel) {
        record->layerData.layer = cel->mProperties.layer;
        record->frameData.frame = cel->mProperties.firstFrame;
    }
    bakeCells(cells, content, properties, hasFavelSelection());
    bakeOutlines(cells, properties);
    if (redraw)
        Util::redrawMainViewport("Baked Shader", true, true);
    scope.finish();
    if (cel) {
        content->dirtyCache();
        cel->dirtyCache();
    }
}

void FavelApp::bakeShaders(Cel* cel, Layer* source, int frame)
{
    if (frame < 0 || frame >= GUIUniform::kFrames || !cel || !source)
        return;
    Cel* content = cel->resolve();
    const bool image = isImageCel(content);
    const int frameBefore = getCurrentFrame();
    // The record compares the current cel with the snapshot, so the cel is current
    // from the snapshot to the record's end.
    setCel(cel->mProperties.layer, cel->mProperties.firstFrame);
    copyToPrevoiusState();
    // An image cel's bake is recorded as the whole cel, cells as a stroke on their cel.
    CelRecordScope scope(*this, image ? *content : *cel, "Bake Effects", image);
    if (!image)
        scope.placeOn(*cel);
    for (const std::shared_ptr<ShaderProperties>& effect : source->mPostEffects) {
        TykShader* shader = getPostShader(effect->name);
        // Cells take only the effects that read the pixel they write.
        if (!effect->enabled || !shader || (!image && !shader->mAtomic))
            continue;
        // The bake renders at frame 0, so frame 0 takes the values of the frame baked.
        ShaderProperties copy(*effect);
        for (GUIUniform& uniform : copy.uniforms)
            uniform.values.set(0, uniform.getValue(float(frame), effect.get()));
        bakeShader(cel, copy, false, false);
    }
    scope.finish();
    setCel(getCurrentLayer(), frameBefore);
    cel->dirtyCache();
}

void FavelApp::bakeShaders(Layer* target, Layer* source, bool removeAfter)
{
    if (!target || !source || target->mCels.empty() || source->mPostEffects.empty())
        return;
    Loggin::instance()(LOG_ECHO, "Baking shaders from layer %s to layer %s\n", source->getDescription().c_str(),
                       target->getDescription().c_str());
    Util::GUISuspender suspended;
    UndoLinker group(*this, "Bake Layer Effects", false);
    if (!target->mStatic.pixelLayer && needsPixels(*source)) {
        Loggin::instance()(LOG_ECHO, "Rasterizing target layer because nonatomic PFX were used\n");
        rasterizeLayer(target->mNumber);
    }
    if (!target->mStatic.pixelLayer && needsPixels(*source)) {
        // Cells would drop the effect, and removeAfter would lose it.
        Loggin::instance()(LOG_ECHO, "Layer %s stays as it was: its effects need pixels and it couldn't be rasterized\n",
                           target->getDescription().c_str());
        return;
    }
    setCel(target->mNumber, getCurrentFrame());
    const std::vector<Cel*> cels = target->mCels;
    for (Cel* cel : cels)
        bakeShaders(cel, source, cel->mProperties.firstFrame);
    if (removeAfter) {
        UndoRecordScope scope(*this, UndoField::ModifyPostProcessSettings, "Remove Post Effect");
        while (!target->mPostEffects.empty())
            target->removePostShader(0);
    }
}
