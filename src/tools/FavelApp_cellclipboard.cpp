// The cell clipboard and the Paste command: copying the floating or selected cells
// in their clipboard form, and pasting what the clipboard holds by its kind and the
// current cel's: cells as floating cells (or their picture on an image cel), pixels
// and other programs' pictures as floating pixels, on a new pixel layer over a cell
// cel. Clipboard data is outside input: MoveBuffer::fromData refuses what does not
// fit this document, and a refused paste changes nothing.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilClipboard.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "textures/Texturer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

void FavelApp::copyCellsToClipboard(bool cut, const ImageData& picture)
{
    if (mMoveBuffer.hasContent()) {
        mCopyBuffer = MoveBuffer(mMoveBuffer);
        // A cut lets the floating cells go.
        if (cut)
            clear(true, false, true);
    } else if (!cut) {
        mCopyBuffer = generateMoveBuffer(false);
    } else {
        // A cut lifts the cells and lets the lifted cells go, one undo step.
        UndoLinker group(*this, "Cut", false);
        mCopyBuffer = generateMoveBuffer(true);
        UndoRecordScope scope(*this, UndoField::ModifyMovebuffer, "Cut");
        mMoveBuffer.clear();
        updateCombinedCel(mDocument.mCurrentFrame, true);
    }
    if (!mCopyBuffer.hasContent())
        return;
    const std::vector<char> bytes = mCopyBuffer.toData();
    if (!bytes.empty())
        Util::copyToClipboard(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), picture);
}

void FavelApp::paste()
{
    const BinaryData data = Util::getGenericDataFromClipboard();
    // The user was told why the clipboard's picture can't be pasted; it is not
    // replaced by the last copy.
    if (data.name == Util::kRefusedPicture)
        return;
    if (!data.valid || !data.data || data.size <= 0) {
        std::printf("no system clipboard stuff\n");
        pasteCopyBuffer();
        return;
    }
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "We have clipboard '%s' data!  %i bytes\n", data.name.c_str(), data.size);
    const bool imageCel = imageCelSelected();
    if (data.name == "FAVELS") {
        if (showWarningIfWeCantDraw())
            return;
        if (imageCel) {
            pasteCellsAsPixels();
            return;
        }
        log(LOG_ECHO, "Pasting favels data to current cel\n");
        std::string problem;
        if (!mCopyBuffer.fromData(data.data, data.size, getTexturer().slotCount(), &problem)) {
            showWarning("Can't paste these cells: " + problem);
            return;
        }
        pasteCopyBuffer();
    } else if (data.name == "PIXELS") {
        log(LOG_ECHO, "Pasting Pixels data....\n");
        if (imageCel && showWarningIfWeCantDraw())
            return;
        UndoLinker group(*this, "Paste Image", false);
        if (!imageCel)
            addPixelLayer(false);
        PixelBrush::paste(data);
    } else if (data.name.rfind("IMAGE_RAW", 0) == 0) {
        if (imageCel) {
            if (!showWarningIfWeCantDraw())
                PixelBrush::pasteImage(Util::getImageFromClipboard(), QMath::IVec2(0, 0), false);
            return;
        }
        log(LOG_ECHO, "Pasting Image to new layer\n");
        pastePictureAsLayer(Util::getImageFromClipboard());
    }
}

// Cells pasted onto an image cel arrive as their picture, where they were copied
// from; without one, the clipboard's picture at the origin.
void FavelApp::pasteCellsAsPixels()
{
    if (mClipboardImage.valid && mClipboardImage.hasPixels()) {
        setTool(SELECT);
        PixelBrush::pasteImage(mClipboardImage.clone(), mClipboardImageOrigin, false);
        return;
    }
    PixelBrush::pasteImage(Util::getImageFromClipboard(), QMath::IVec2(0, 0), false);
}

// Another program's picture on a cell cel: a new pixel layer without glow, the
// picture floating at its origin; one step "Paste Image".
void FavelApp::pastePictureAsLayer(const ImageData& picture)
{
    UndoLinker group(*this, "Paste Image", false);
    Layer* layer = addPixelLayer(!mDocument.mDocData.vectorMode);
    if (!layer)
        return;
    // The layer's own glow strength 0: a picture shows as it is.
    Layer::DynamicProps noGlow;
    noGlow.glow = 0.0f;
    setDynamicLayerProperty(Layer::GlowRow, layer->mNumber, 0, noGlow, true);
    setCel(layer->mNumber, mDocument.mCurrentFrame);
    PixelBrush::pasteImage(picture, QMath::IVec2(0, 0), false);
}

void FavelApp::pasteCopyBuffer()
{
    if (!mCopyBuffer.hasContent())
        return;
    UndoLinker group(*this, "Paste", false);
    selectNone(false);
    dropMoveBuffer();
    // The paste stays open: moving the pasted cells belongs to it until the next record.
    UndoRecordScope scope(*this, UndoField::Paste, "Paste");
    scope.release();
    setMoveBuffer(mCopyBuffer);
    if (UndoField* record = scope.record())
        record->oldMoveBuffer = mMoveBuffer;
    keepPasteOnCanvas();
    updateSLUT();
    selectionChanged();
    mOutlinesNeedRecalc = true;
    Cel* cel = getCurrentCel();
    if (cel)
        cel->recalcBounds();
    postCelUpdate();
    Util::updateCelPreview("Favels pasted", cel ? cel->mIndex : -1);
}

// Cells copied from a larger canvas, whose top-left cell lies past this canvas's
// right or bottom edge, move towards its centre.
void FavelApp::keepPasteOnCanvas()
{
    const auto first = std::min_element(mMoveBuffer.favels.begin(), mMoveBuffer.favels.end(),
                                        [](const Favel& a, const Favel& b) { return a.index < b.index; });
    if (first == mMoveBuffer.favels.end())
        return;
    const DocData& doc = mDocument.mDocData;
    if (first->x <= doc.x1 - 2 && first->y <= doc.y1 - 2)
        return;
    QMath::IVec2 d((doc.x0 + doc.x1) / 2 - first->x, (doc.y0 + doc.y1) / 2 - first->y);
    if (FavelDrawer* drawer = getCurrentDrawer())
        d = drawer->fixDragInterval(d);
    if (std::abs(d.x) <= 499 && std::abs(d.y) <= 499)
        moveSelection(d.x, -d.y, true, false);
    Loggin::instance()(LOG_ECHO, "Pasting:  adjust position by %i, %i\n", d.x, d.y);
}
