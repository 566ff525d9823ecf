// Merging one cel into another: the source's cells and lines composited over the
// target's at both layers' opacities, or the source's image over the target's
// through the source layer's blend mode, the source removed, as one undo step.
#include "document/Favels.h"

#include "color/ColorMath.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageProcessing.h"
#include "layers/ShaderProperties.h"

#include <algorithm>
#include <memory>

namespace {

struct CelSide {
    Cel* cel;
    Layer* layer;
    int frame;
    float opacity;
    QMath::Matrix transform;
};

CelSide sideOf(FavelApp& app, Cel* cel)
{
    Layer* layer = app.getLayer(cel->mProperties.layer);
    const int frame = cel->mProperties.firstFrame;
    // A hidden layer shows nothing, so it brings nothing into a merge.
    const float opacity = layer->mStatic.visible ? layer->dynamicData(frame, false).opacity : 0.0f;
    return {cel, layer, frame, opacity, layer->getTransformi(frame, false)};
}

// The source's cells and lines in the target layer's space: the source cel itself
// when both layers place it alike, else a converted copy, so that the source (and
// every instance that shows it) keeps its own content.
std::unique_ptr<Cel> convertedCopy(Cel& source, const QMath::Matrix& sourceToTarget)
{
    auto copy = std::make_unique<Cel>(Cel::FavelCel);
    copy->allocate(false);
    *copy->favels() = *source.favels();
    copy->outlines = source.outlines;
    Loggin::instance()(LOG_ECHO, "Transforming cel as part of merge\n");
    const Util::Result converted = FavelDrawer::visualConvert(copy.get(), sourceToTarget, nullptr, nullptr);
    if (!converted.ok()) {
        Loggin::instance()(LOG_ECHO, "Can't merge the cels: %s\n", converted.message().c_str());
        return nullptr;
    }
    return copy;
}

// Each cell of the canvas: the source (alpha times its opacity) over the target
// (alpha times its own), by alpha alone; painted source cells bring their texture.
void blendCells(Cel& source, Cel& target, float sourceOpacity, float targetOpacity, const DocData& doc)
{
    FavelCells cells = target.favels();
    for (int y = doc.y0; y < doc.y1; ++y) {
        for (int x = doc.x0; x < doc.x1; ++x) {
            const Favel s = source.cellAt(QMath::IVec2(x, y));
            QMath::Vec4 sc = Util::colorFromBytes(s.color);
            sc.w = std::min(1.0f, sc.w * sourceOpacity);
            if (sc.w == 0.0f && targetOpacity == 1.0f)
                continue;
            Favel& t = cells[int64_t(x) + int64_t(y) * FavelApp::FAVEL_WIDTH];
            QMath::Vec4 tc = Util::colorFromBytes(t.color);
            tc.w *= targetOpacity;
            Util::colorToBytes(blendProperly(tc, sc), t.color);
            if (sc.w > 0.0f)
                t.texID = s.texID;
        }
    }
}

// The target's lines under painted source cells are flagged; the source's lines
// (alpha times its opacity) are laid over the target's slot by slot.
void blendLines(Cel& source, Cel& target, float sourceOpacity, float targetOpacity)
{
    for (auto& [cell, data] : target.outlines.cells) {
        const bool painted = Util::colorFromBytes(source.cellAt(cell).color).w * sourceOpacity > 0.0f;
        for (Outline& line : data.lines) {
            line.color[3] = uint8_t(line.color[3] * targetOpacity);
            if (painted && line.hasLine()) {
                line.flagged = 1;
                target.outlines.hasFlagged = true;
            }
        }
    }
    for (const auto& [cell, data] : source.outlines.cells) {
        OutlineData& into = target.outlines.cells[cell];
        into.key = cell;
        for (int slot = 0; slot < OutlineData::kSlots; ++slot) {
            Outline line = data.lines[slot];
            line.color[3] = uint8_t(line.color[3] * sourceOpacity);
            if (line.hasLine() && line.colorWord() != 0)
                into.lines.edit(slot) = Outline::blend(into.lines[slot], line);
        }
    }
    target.outlines.updateOrderedList(false);
}

// The image grown with clear margins, centred, to the canvas's aspect ratio.
ImageData paddedToCanvas(FavelApp& app, const ImageData& image)
{
    const QMath::Vec3 canvas = app.getCanvasSize();
    if (canvas.y <= 0.0f)
        return image;
    const QMath::Vec4 fit =
        Util::fitRectangleAroundImage(QMath::Vec4(0, 0, float(image.width), float(image.height)), canvas.x / canvas.y);
    const QMath::IVec2 size(std::max(image.width, int(std::lround(fit.z))),
                            std::max(image.height, int(std::lround(fit.w))));
    const QMath::IVec2 margin((size.x - image.width) / 2, (size.y - image.height) / 2);
    ImageData padded = Util::cropImage(image, QMath::IVec2(-margin.x, -margin.y), size, false, false);
    return padded.hasPixels() ? padded : image;
}

void scaleAlpha(ImageData& image, float opacity)
{
    for (int64_t i = 0; i < image.pixelCount(); ++i)
        image.pixels[i * 4 + 3] = uint8_t(image.pixels[i * 4 + 3] * opacity);
    image.clearHash();
}

// The right and bottom edges of the visible pixels, the image's origin included.
QMath::IVec2 farEdges(const ImageData& image)
{
    QMath::IVec2 position, size;
    image.calcBounds(position, size);
    return size.x > 0 ? QMath::IVec2(position.x + size.x, position.y + size.y) : QMath::IVec2(0, 0);
}

// The source's image over the target's in the target's pixels, each at its layer's
// opacity, through the source layer's blend mode; false, the target as it was, when
// the images can't be composited.
bool blendImages(FavelApp& app, const CelSide& source, const CelSide& target, Cel& from, Cel& into)
{
    const ImageData before = *into.image();
    const bool fitToCanvas = target.layer->mStatic.imageSizeMode == 0;
    if (fitToCanvas)
        into.setImage(paddedToCanvas(app, before));
    const QMath::Matrix sourceToTarget = (target.transform * into.getImageTransform(1)).inverse() *
                                         source.transform * from.getImageTransform(1);
    const auto method = source.layer->mStatic.imageFilter ? ImageData::SAMPLE_BILINEAR : ImageData::SAMPLE_NEAREST;
    const ImageData moved = Util::transformImage(*from.image(), sourceToTarget, method);
    // An image fitted to the canvas keeps its padded size, which is the canvas: its
    // shape places it. Any other is cut to what shows right of and below its origin.
    const QMath::IVec2 a = farEdges(moved), b = farEdges(*into.image());
    const int width = fitToCanvas ? into.image()->width : std::max({a.x, b.x, 1});
    const int height = fitToCanvas ? into.image()->height : std::max({a.y, b.y, 1});
    ImageData over = moved.remap(QMath::IVec2(0, 0), width, height);
    ImageData under = into.image()->remap(QMath::IVec2(0, 0), width, height);
    if (over.hasPixels() && under.hasPixels()) {
        scaleAlpha(over, source.opacity);
        scaleAlpha(under, target.opacity);
        const ShaderProperties blend = source.layer->getPropertiesForBlendShader(source.layer->mStatic.blendMode);
        if (app.processImage(over, blend, QMath::Matrix(), under)) {
            into.setImage(over);
            return true;
        }
    }
    Loggin::instance()(LOG_ECHO, "Can't composite images of %i x %i\n", width, height);
    into.setImage(before);
    return false;
}

} // namespace

void FavelApp::mergeCels(int sourceIndex, int targetIndex)
{
    ScopedBlock block("mergeCels");
    if (getMoveBuffer()->hasContent())
        Util::debuggerBreak("Movebuffer should be empty! (%s)", "mergeCels");
    Cel* sourceCel = getCelAtIndex(sourceIndex);
    Cel* targetCel = getCelAtIndex(targetIndex);
    if (!sourceCel || !targetCel || sourceCel == targetCel) {
        Loggin::instance()(LOG_ECHO, "Can't merge cels %i and %i of %i\n", sourceIndex, targetIndex, getCelCount());
        return;
    }
    UndoLinker linker(*this, "Merge Cel", false);
    const CelSide source = sideOf(*this, sourceCel), target = sideOf(*this, targetCel);
    Cel* from = sourceCel->resolve();
    Cel* into = targetCel->resolve();
    if (!from || !into) {
        Loggin::instance()(LOG_ECHO, "Can't merge cels %i and %i: one shows no cel\n", sourceIndex, targetIndex);
        return;
    }
    if (bool(from->favels()) != bool(into->favels())) {
        Loggin::instance()(LOG_ECHO, "Can't merge cels because one has an image cel\n");
        Util::showAlert("These cels can't be merged because one of them is an image-cel.");
        return;
    }
    const bool images = !from->favels();
    if (images && (!from->image() || !into->image() || !canRenderOffscreen())) {
        Loggin::instance()(LOG_ECHO, "Can't merge image cels without both images and the canvas's renderer\n");
        Util::showAlert("These image cels can't be merged without the canvas's renderer.");
        return;
    }
    mOutlinesNeedRecalc = true;
    const QMath::Matrix sourceToTarget = target.transform.inverse() * source.transform;
    std::unique_ptr<Cel> converted;
    if (!images && !(sourceToTarget == QMath::Matrix())) {
        converted = convertedCopy(*from, sourceToTarget);
        if (!converted)
            return;
        from = converted.get();
    }

    // An image is composited before anything is recorded, so that a failure changes nothing.
    BinaryData imageBefore;
    if (images) {
        imageBefore = into->createSaveData(false, true);
        if (!blendImages(*this, source, target, *from, *into))
            return;
    }
    setCel(target.layer->mNumber, target.frame);
    copyToPrevoiusState();
    // Cells are recorded as a stroke against the snapshot, an image as the whole cel.
    if (!undoSuspended())
        mScripting.pushLogEvent(Util::stringWithFormat("MergeCels %i %i", sourceIndex, targetIndex));
    UndoRecordScope scope(*this, images ? UndoField::ModifyCel : UndoField::Stroke, "Merge Cels");
    Loggin::instance()(LOG_ECHO, "Merge cels %i (%s) -> %i (%s)\n", sourceIndex,
                       sourceCel->mProperties.name.c_str(), targetIndex, targetCel->mProperties.name.c_str());
    if (!images) {
        blendCells(*from, *into, source.opacity, target.opacity, mDocument.mDocData);
        blendLines(*from, *into, source.opacity, target.opacity);
    }
    into->dirtyCache();
    into->recalcBounds();
    if (UndoField* record = scope.record(); record && images) {
        record->celsData.oldCel = imageBefore;
        record->celsData.newCel = into->createSaveData(false, true);
    }
    scope.finish();

    // Both opacities are in the content now.
    Layer::DynamicProps opaque = target.layer->dynamicData(target.frame, false);
    opaque.opacity = 1.0f;
    opaque.opacityKey = true;
    setDynamicLayerProperty(Layer::OpacityRow, target.layer->mNumber, target.frame, opaque, true);

    const bool suppressed = mSuppressCelScriptEvents;
    mSuppressCelScriptEvents = true;
    sourceCel->closeEditing();
    targetCel->closeEditing();
    const uint64_t beforeRemoval = newestUndoState() ? newestUndoState()->serial : 0;
    removeCel(sourceCel->mIndex);
    if (UndoField* removal = undoSuspended() ? nullptr : newestUndoState(); removal && removal->serial != beforeRemoval)
        removal->name = "Merge Cels";

    copyToPrevoiusState();
    postCelUpdate();
    Util::updateGUIValues(true);
    rebuildFrames();
    Util::updateCelPreview("Merged Cels", -1);
    postRedraw("Cels merged", true);
    setNeedsSave();
    mSuppressCelScriptEvents = suppressed;
}
