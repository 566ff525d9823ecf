// Pixel layers: an empty one above the current layer, one from an image file (an
// animated GIF as frames, a layered PSD as layers), one from the cell selection,
// one from an old document's canvas image; and the offer to leave the Squares mode.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"
#include "io/MultiImageReaders.h"
#include "modes/CustomDrawer.h"
#include "modes/PixelDrawer.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds new layers from images, selections and an old canvas picture, with the steps of a change
// joined in an undo group. The core is addPixelLayer, which makes a plain layer, turns it into a
// pixel layer through its static properties, gives it an image cel and moves it above its anchor.
// Imports decode the file first, may raise the document's pixels per cell, and then pass the image
// to another addImageAsLayer overload. The selection path copies its pixels or cells before
// clearing them and floats the copy again on the new layer.
constexpr int kDefaultPixelsPerCell = 10;
// Caps the raise in raiseResolutionFor, which narrows the value to int8_t; that type holds at most
// 127, so a larger cap must stay below it.
constexpr int kMaxPixelsPerCell = 99;

} // namespace

// Returns true when the caller has to stop: at kMaxLayers layers or more it reports the count and
// refuses, while one below the limit still passes.
bool FavelApp::refuseLayerLimit()
{
    if (getLayerCount() < kMaxLayers)
        return false;
    Util::debuggerBreak("Can't add any more layers.  We already have %i\n", getLayerCount());
    Loggin::instance()(LOG_WARN, "Trying to add another layer, and we already have %i\n", getLayerCount());
    return true;
}

Layer* FavelApp::addPixelLayer(bool filter)
{
    ScopedBlock block("addPixelLayer");
    // The layer and its image cel must both fit before anything changes.
    if (refuseLayerLimit() || refuseFullTables(0, 1))
        return nullptr;
    UndoLinker group(*this, "Add Layer", false);
    dropMoveBuffer();
    // The new layer goes just above the current one (a mask's owner stands for the mask).
    Layer* anchor = currentLayerOrRoot();
    if (anchor && anchor->mType == Layer::LayerMask)
        anchor = getLayer(anchor->mParent);
    const int anchorNumber = anchor ? anchor->mNumber : -1;
    Layer* layer = justAddLayer(Layer::LayerPlain, false);
    if (!layer)
        return nullptr;
    const int number = layer->mNumber;
    Layer::StaticProps props = layer->mStatic;
    props.pixelLayer = 1;
    props.imageFilter = filter ? 1 : 0;
    props.imageSizeMode = mDocument.mDocData.vectorMode == 0 ? 2 : 1;
    // A document value of zero or less falls back to 10, so the layer gets a positive cell size.
    props.pixelsPerCell = mDocument.mDocData.pixelsPerCell > 0 ? mDocument.mDocData.pixelsPerCell : kDefaultPixelsPerCell;
    setStaticLayerProperties(number, props, true);
    if (!justAddCel(number, 0, Cel::ImageCel)) {
        Loggin::instance()(LOG_WARN, "Aborting AddPixelLayer because a cel couldn't be created\n");
        return nullptr;
    }
    if (anchorNumber >= 0) {
        const Layer* parent = getLayer(getLayer(anchorNumber)->mParent);
        const std::vector<int>& siblings = parent->mChildren;
        // Index of the anchor among its siblings: with children 4, 7, 9 and anchor 7 it is 1, and
        // the layer is moved to 2.
        const int position = int(std::find(siblings.begin(), siblings.end(), anchorNumber) - siblings.begin());
        moveLayerTimeline(number, parent->mNumber, position + 1);
    }
    setNeedsSave();
    rebuildLayerFromCels(number, false);
    rebuildFrames();
    setCel(number, mDocument.mCurrentFrame);
    if (!verifyCels())
        Util::debuggerBreak("Cel verification failed");
    return getLayer(number);
}

// Takes the larger of the two pixels-per-canvas-unit ratios, so that both sides fit. A 1000 x 300
// image on an 80 x 40 canvas needs 12.5 and 7.5, which gives 13; a need of 120 is capped at 99.
// Nothing changes when the image already fits or the resolution can't be changed.
void FavelApp::raiseResolutionFor(int width, int height)
{
    const QMath::IVec2 pixels = getExportPixelSize(false, true);
    if ((width <= pixels.x && height <= pixels.y) || !canChangeFavelResolution())
        return;
    const QMath::Vec3 canvas = getCanvasSize();
    if (canvas.x <= 0.0f || canvas.y <= 0.0f)
        return;
    const double needed = std::ceil(std::max(double(height) / canvas.y, double(width) / canvas.x));
    const int raised = int(std::min(needed, double(kMaxPixelsPerCell)));
    Loggin::instance()(LOG_INFO, "Image is too big.  Increasing document resolution from %i to %i\n",
                       int(mDocument.mDocData.pixelsPerCell), raised);
    mDocument.mDocData.pixelsPerCell = int8_t(raised);
    createDocDataUndoState(false, false);
}

// Tries the multi-image readers first and the single-image loader second. An unreadable file
// brings an alert and a null result; position applies to the single-image route.
Cel* FavelApp::addImageAsLayer(std::string path, QMath::IVec2 position)
{
    ScopedBlock block("addImageAsLayer");
    const auto refuse = [&path]() -> Cel* {
        Util::showAlert("Favels wasn't able to open the image file " + Util::escapeForAlert(path) + "\n");
        return nullptr;
    };
    // A GIF or PSD that its reader refuses is damaged, even where the toolkit would
    // show a part of it; one of a single image goes the single-image way.
    const Util::MultiImageKind kind = Util::multiImageKind(path);
    if (kind != Util::MultiImageKind::None) {
        const bool animation = kind == Util::MultiImageKind::GIF;
        const std::vector<ImageData> images = animation ? Util::readAnimatedGIF(path) : Util::readPSD(path);
        if (images.empty())
            return refuse();
        if (images.size() >= 2) {
            addImages(images, animation,
                      animation ? std::string() : Util::changeExtension(Util::getFileSansDirectory(path), ""));
            return getCurrentCelInLayer(mDocument.mCurrentLayer);
        }
    }
    const ImageData image = Util::loadImage(path, false);
    if (!image.valid || !image.hasPixels())
        return refuse();
    // Opened after the image has decoded, so a bad file changes nothing. The resolution goes up
    // before the layer is added, so the layer is made at the new value.
    UndoLinker group(*this, "Import Image", false);
    raiseResolutionFor(image.width, image.height);
    return addImageAsLayer(image, true, position);
}

namespace {

// The floating or selected pixels, erased where they were, float on a new pixel layer.
Layer* pixelLayerFromSelection(FavelApp& app, bool filtered)
{
    UndoLinker group(app, "Add Layer", false);
    // Copied by value and up front: clear() removes the source pixels and addPixelLayer() drops
    // the move buffer, so a later read would come too late. Pixels already floating win over a
    // fresh copy of the selection.
    PixelMoveBuffer copy = PixelBrush::moveBuffer;
    if (copy.empty())
        copy = PixelBrush::generateMoveBuffer(false, true);
    app.clear(true, false, true);
    Layer* layer = app.addPixelLayer(filtered);
    if (!layer)
        return nullptr;
    app.copyToPrevoiusState();
    PixelBrush::setMoveBuffer(copy);
    UndoRecordScope scope(app, UndoField::Paste, "PasteForNewLayer");
    if (UndoField* record = scope.record())
        record->oldPixelMoveBuffer = copy;
    return layer;
}

} // namespace

// With nothing selected, adds an empty layer of the current layer's kind, keeping its filter
// setting. Otherwise the selection moves to the new layer and floats there, by one route for
// pixels and another for cells.
Layer* FavelApp::addLayerFromSelection()
{
    ScopedBlock block("addLayerFromSelection");
    const Layer* current = currentLayerOrRoot();
    const bool pixels = current && current->mStatic.pixelLayer == 1;
    const bool selected = !mDocument.mSelection.empty() || (pixels && PixelBrush::hasPixelSelection());
    if (!selected)
        return pixels ? addPixelLayer(current->mStatic.imageFilter != 0) : addLayer(Layer::LayerPlain);
    if (pixels)
        return pixelLayerFromSelection(*this, current->mStatic.imageFilter != 0);
    UndoLinker group(*this, "Add Layer", false);
    MoveBuffer copy = *getMoveBuffer();
    if (!copy.hasContent())
        copy = selectedCellsOfCurrentCel();
    clear(true, false, true);
    Layer* layer = addLayer(Layer::LayerPlain);
    if (!layer)
        return nullptr;
    copyToPrevoiusState();
    *getMoveBuffer() = copy;
    selectionChanged();
    UndoRecordScope scope(*this, UndoField::Paste, "PasteForNewLayer");
    if (UndoField* record = scope.record())
        record->oldMoveBuffer = copy;
    return layer;
}

MoveBuffer FavelApp::selectedCellsOfCurrentCel()
{
    MoveBuffer copy;
    Cel* cel = getCurrentCel();
    if (!cel)
        return copy;
    // Cell and outline are looked up separately, so a selected position can add both, one or
    // neither.
    for (const ZizIndex& selected : mDocument.mSelection) {
        const QMath::IVec2 pos(selected.x, selected.y);
        if (const Favel* cell = cel->favelAt(pos))
            copy.favels.push_back(*cell);
        const auto outline = cel->outlines.cells.find(pos);
        if (outline != cel->outlines.cells.end())
            copy.outlines.cells.insert(*outline);
    }
    // The outlines were inserted straight into the cells container, so the ordered list has to be
    // brought up to date before the copy is used.
    copy.outlines.updateOrderedList(false);
    return copy;
}

void FavelApp::convertCanvasBackgroundToImageLayer()
{
    ScopedBlock block("convertCanvasBackgroundToImageLayer");
    const DocData& doc = mDocument.mDocData;
    // Multiplied in 64 bits: 50000 x 50000 is 2,500,000,000, which is beyond a 32-bit int and
    // could not be compared with kMaxPixels there.
    const int64_t pixels = int64_t(doc.CIBufferWidth) * doc.CIBufferHeight;
    if (hasCanvasImage() && doc.CIBufferWidth > 0 && doc.CIBufferHeight > 0 && pixels <= ImageData::kMaxPixels) {
        UndoLinker group(*this, "Convert canvas image", false);
        const std::string path = Loggin::logDirectory() + "/tempFile.png";
        if (Util::saveImage(doc.CIBuffer, doc.CIBufferWidth, doc.CIBufferHeight, path, 1.0f, false, true))
            loadCanvasImage(path, true);
        else
            Loggin::instance()(LOG_WARN, "The canvas image could not be written to %s\n", path.c_str());
    }
    // Modes 2 and 3 become 0 and 1; the others stay.
    if (mDocument.mDocData.canvasMode == 2 || mDocument.mDocData.canvasMode == 3)
        mDocument.mDocData.canvasMode -= 2;
}

void FavelApp::offerToConvertSquares()
{
    Loggin::instance()(LOG_INFO, "Offering to convert Squares document to pixel layers.\n");
    const int answer = Util::showMultichoiceAlert(
        "Working With Pixels?<p>This file uses a legacy vector shape: Squares. Many new pixel tools and brushes "
        "will not be available in Squares mode. Would you like to convert this document to pixel layers instead?",
        "Yes (Recommended)", "No, keep vector squares", "No, stop asking");
    // Answers follow the order of the button texts, 0 to 2. The third stops the offer, and the
    // others set the flag back to 0.
    mDocument.mDocData.noSquaresOffer = answer == 2 ? 1 : 0;
    if (answer == 0) {
        if (auto* squares = dynamic_cast<PixelDrawer*>(getCurrentDrawer()))
            squares->convertToPixelLayers();
    } else if (answer == 1 || answer == 2) {
        Util::showAlert("You can still convert this document to pixels at any time by accessing the Shape Tab.");
    } else {
        // Reached for a result outside 0 to 2. The drawer is fetched again after the switch, as
        // the preset is loaded into the new one.
        UndoLinker group(*this, "Convert to Custom Shape", false);
        setCurrentDrawer("Custom");
        if (auto* custom = dynamic_cast<CustomDrawer*>(getCurrentDrawer()))
            custom->loadPreset("Pixels");
    }
}
