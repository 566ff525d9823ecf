// The floating pixels: lifting the selection out of the image, moving, dropping
// (growing an expandable image to hold them), the outline while they float, and
// floating clipboard data or a whole image.
#include "brush/PixelBrush.h"

#include "brush/FloatingRecord.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "tools/ToolBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps mPreviousState as the image before the coming edit, since undo deltas are made against it.
// The clone is skipped when the hashes agree.
void snapshotIfChanged(ImageData& image)
{
    if (image.getHash() != PixelBrush::mPreviousState.getHash() || !PixelBrush::mPreviousState.hasPixels())
        PixelBrush::mPreviousState = image.clone();
}

// The 8-bit colour of a float colour: clamped, times 255, truncated.
// A byte times a factor, truncated: (b / 255 x f) x 255 without the round trip's error.
unsigned char scaledByte(unsigned char b, double factor)
{
    // 255 at factor 0.5 gives 127.5, stored as 127. The clamp comes first because converting a
    // double outside the byte's range is undefined.
    return static_cast<unsigned char>(std::clamp(double(b) * factor, 0.0, 255.0));
}

} // namespace

// Copies the selected pixels into a buffer. With pickUp it also cuts them out of the image,
// records the cut and makes them the floating pixels; without it, the image stays as it is. An
// empty buffer comes back when there is no cel, selection or image.
PixelMoveBuffer PixelBrush::generateMoveBuffer(bool pickUp, bool opaqueOnly)
{
    ScopedBlock block("generateMoveBuffer");
    FavelApp& app = FavelApp::instance();
    PixelMoveBuffer buffer;
    Cel* cel = app.getCurrentCel();
    if (!cel)
        return buffer;
    cel->openEditing();
    if (pixelSelection.empty() && !app.hasFavelSelection()) {
        Loggin::instance()(4, "Can't create a movebuffer with no selection\n");
        return buffer;
    }
    if (pixelSelection.empty())
        convertFavelSelectionToPixelSelection(false);
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image) {
        Util::debuggerBreak("Trying to generate pixel movebuffer without pixels");
        return buffer;
    }
    // Must come before the loop, which writes holes straight into the image.
    if (pickUp)
        snapshotIfChanged(*info.image);
    ImageData& image = *info.image;
    buffer.pixels.reserve(pixelSelection.size());
    for (const SelectionPixel& s : pixelSelection) {
        // Selection coordinates count from the paintable area's corner, which can lie outside the
        // image: with minX at -20, selection x 25 is image column 5, and x 10 is column -10, which
        // has no pixel to read or cut.
        const int x = info.minX + s.x, y = info.minY + s.y;
        const bool inside = x >= 0 && y >= 0 && x < image.width && y < image.height;
        unsigned char* at = inside ? image.pixels + (int64_t(y) * image.width + x) * 4 : nullptr;
        MBPixel p;
        p.x = s.x;
        p.y = s.y;
        p.weight = s.weight;
        if (at)
            std::memcpy(p.color, at, 4);
        // Judged before the weight scales alpha. Red with alpha 1 at weight 0.5 ends with alpha 0
        // but still counts as visible through its red byte; black scaled the same way is all zero
        // and is left out when opaqueOnly is set.
        const bool seen = p.color[3] != 0 && s.weight != 0.0f;
        p.color[3] = scaledByte(p.color[3], double(s.weight));
        const bool visible = (p.color[0] | p.color[1] | p.color[2] | p.color[3]) != 0 && seen;
        if (!opaqueOnly || visible)
            buffer.pixels.push_back(p);
        // A fully selected pixel is wiped, colour included. A partly selected one keeps its colour
        // and the share of alpha that wasn't lifted. Pixels left out of the buffer are cut too.
        if (pickUp && at) {
            if (s.weight == 1.0f)
                std::memset(at, 0, 4);
            else
                at[3] = scaledByte(at[3], 1.0 - double(s.weight));
        }
    }
    buffer.calcBounds();
    if (pickUp) {
        // The bytes were written directly, so a hash cached earlier no longer describes them.
        image.clearHash();
        cel->doneSettingPixels();
        if (!app.undoSuspended()) {
            // At this point the image has its holes but nothing floats yet. Adding the record can
            // interrupt the active tool, so its answers are held off, and the earlier flag value
            // is put back rather than simply cleared.
            ToolBase* tool = app.getActiveTool();
            const bool ignored = tool ? tool->mIgnoreInterrupts : false;
            if (tool)
                tool->mIgnoreInterrupts = true;
            UndoField* record = app.addUndoState(UndoField::PickUpPixels, "Pick up Movebuffer");
            if (tool)
                tool->mIgnoreInterrupts = ignored;
            if (record && mPreviousState.hasPixels()) {
                record->pixelDelta = image.makeDelta(mPreviousState);
                // Lifting never resizes or moves the image, so the old and new geometry are the
                // same.
                record->oldImageSize = record->newImageSize = QMath::IVec2(image.width, image.height);
                record->oldImageOffset = record->newImageOffset = QMath::IVec2(image.offsetX, image.offsetY);
            }
        }
        // The image with its holes becomes the baseline that the next change is measured from.
        mPreviousState = image.clone();
        setMoveBuffer(buffer);
    }
    app.postRedraw("Generated pixel movebuffer", false);
    return buffer;
}

// The order is fixed: the bounds size the lookup, and the lookup must be filled before the
// outline, built during the selection update, asks which neighbours float.
void PixelBrush::setMoveBuffer(const PixelMoveBuffer& buffer)
{
    moveBuffer = buffer;
    moveBuffer.calcBounds();
    updateMoveBufferTexture();
    updateSelectionFromMovebuffer();
}

// Rebuilds MBLookup row by row over the buffer's bounds, ignoring its offset. With x from 4 to 6
// and y from 2 to 3 the table is 3 wide, and pixel (5, 3) sits at 1 + 3 x 1 = 4. The lookup is
// filled even without GL, because the outline depends on it.
void PixelBrush::updateMoveBufferTexture()
{
    const PixelMoveBuffer& b = moveBuffer;
    const int64_t w = int64_t(b.maxX) - b.minX + 1, h = int64_t(b.maxY) - b.minY + 1;
    MBLookup.clear();
    if (b.pixels.empty() || w * h <= 0)
        return;
    MBLookup.assign(size_t(w * h), 0);
    std::vector<unsigned char> rgba(size_t(w * h) * 4, 0);
    for (const MBPixel& p : b.pixels) {
        const int64_t i = (p.x - b.minX) + w * (p.y - b.minY);
        std::memcpy(&rgba[size_t(i) * 4], p.color, 4);
        MBLookup[size_t(i)] = 1;
    }
    if (FavelApp::instance().hasGLContext())
        uploadMoveBufferTexture(rgba, int(w), int(h));
}

// Makes the selection mirror the floating pixels at the place they were lifted from. Pixels
// outside the paintable area stay in the list but have no cell in the lookup.
void PixelBrush::updateSelectionFromMovebuffer()
{
    const PixelSharedInfo info = gatherSharedData();
    const int64_t size = int64_t(std::max(0, info.width)) * std::max(0, info.height);
    pixelLookupSize = int(size);
    pixelSelectionLookup.assign(size_t(size), 0.0f);
    pixelSelection.clear();
    pixelSelection.reserve(moveBuffer.pixels.size());
    for (const MBPixel& p : moveBuffer.pixels) {
        pixelSelection.push_back({p.x, p.y, p.weight});
        if (p.x >= 0 && p.y >= 0 && p.x < info.width && p.y < info.height)
            pixelSelectionLookup[size_t(int64_t(p.y) * info.width + p.x)] = p.weight;
    }
    calcSelectionOutline();
    // The outline was just built at the unmoved position, so the buffer's offset is added
    // afterwards. The selection itself stays unshifted until the drop.
    if (moveBuffer.offset != QMath::IVec2())
        for (QMath::SVec2& q : pixelSelectionOutline) {
            q.x = short(q.x + moveBuffer.offset.x);
            q.y = short(q.y + moveBuffer.offset.y);
        }
    mSelectionTexDirty = true;
}

// Takes coordinates without the buffer's offset. For a point outside the bounds the index may be
// meaningless, but the range tests come first and keep it from being used.
bool PixelBrush::floatsAt(int x, int y)
{
    const PixelMoveBuffer& b = moveBuffer;
    const int64_t w = int64_t(b.maxX) - b.minX + 1, h = int64_t(b.maxY) - b.minY + 1;
    const int64_t lx = int64_t(x) - b.minX, ly = int64_t(y) - b.minY;
    const size_t at = size_t(ly * w + lx);
    return lx >= 0 && ly >= 0 && lx < w && ly < h && at < MBLookup.size() && MBLookup[at];
}

// Rebuilds the outline only while pixels float; otherwise the existing one is left alone. Points
// come in pairs, one segment for each pixel side with no floating neighbour, and run clockwise
// with y downwards. A lone pixel gives 4 segments, two side by side give 6.
void PixelBrush::calcSelectionOutline()
{
    selectionOutlineDirty = false;
    if (!hasMoveBuffer())
        return;
    pixelSelectionOutline.clear();
    const auto segment = [](int ax, int ay, int bx, int by) {
        pixelSelectionOutline.push_back(QMath::SVec2(short(ax), short(ay)));
        pixelSelectionOutline.push_back(QMath::SVec2(short(bx), short(by)));
    };
    for (const SelectionPixel& p : pixelSelection) {
        const int x = p.x, y = p.y;
        if (!floatsAt(x, y - 1))
            segment(x, y, x + 1, y);
        if (!floatsAt(x, y + 1))
            segment(x + 1, y + 1, x, y + 1);
        if (!floatsAt(x - 1, y))
            segment(x, y + 1, x, y);
        if (!floatsAt(x + 1, y))
            segment(x + 1, y, x + 1, y + 1);
    }
}

// The first move lifts the selection; later ones just add to the offset. The image is untouched
// until dropMoveBuffer.
void PixelBrush::moveSelection(QMath::IVec2 delta, bool movePixels, bool withoutUndo)
{
    ScopedBlock block("moveSelection");
    FavelApp& app = FavelApp::instance();
    if (!movePixels) {
        Util::debuggerBreak("Moving just the selection isn't supported just yet");
        return;
    }
    if (!hasMoveBuffer()) {
        generateMoveBuffer(true, true);
        if (!withoutUndo)
            app.linkNextUndo();
        // Nothing floats if every selected pixel was invisible, so there is nothing to move.
        if (!hasMoveBuffer())
            return;
    }
    if (!withoutUndo && !app.undoSuspended()) {
        UndoField* newest = app.getCurrentUndoField();
        // Successive moves are summed in one record: three nudges of (1, 0) leave a single offset
        // of (3, 0). A new record starts when the newest is of another kind or when a redo is
        // pending.
        if (!newest || app.getCurrentRedoField() || newest->action != UndoField::MovePixels) {
            Loggin::instance()(4, "adding moveSelection undo state\n");
            newest = app.addUndoState(UndoField::MovePixels, "Move Pixels");
        }
        if (newest)
            newest->pixelMoveOffset += delta;
    }
    moveBuffer.offset += delta;
    // The outline is shifted in place instead of being rebuilt; the pixels, their lookup and the
    // selection keep their lifted coordinates.
    for (QMath::SVec2& q : pixelSelectionOutline) {
        q.x = short(q.x + delta.x);
        q.y = short(q.y + delta.y);
    }
    app.postRedraw("Nudged Selection", true);
}

// Blends the floating pixels into the image at their offset, growing it first if needed, and turns
// the ones that land in the paintable area into the selection.
void PixelBrush::dropMoveBuffer(bool withoutUndo)
{
    if (!hasMoveBuffer())
        return;
    ScopedBlock block("dropMoveBuffer");
    FavelApp& app = FavelApp::instance();
    PixelSharedInfo info = gatherSharedData();
    if (!info.image) {
        Util::debuggerBreak("No image when dropping pixel movebuffer!");
        moveBuffer.clear();
        return;
    }
    info.cel->openEditing();
    snapshotIfChanged(*info.image);
    // A copy, because the floating buffer is cleared before the undo record that stores it is
    // made.
    const PixelMoveBuffer dropped = moveBuffer;
    const QMath::IVec2 o = dropped.offset;
    const ImageData& image = *info.image;
    // The landing rectangle in image pixels, clipped to the paintable area, with right and bottom
    // inclusive. For an image 100 wide, left -10 and right 104 add 10 and 5 columns: the new width
    // is 115 and the offset falls by 10. An image that can't expand has a paintable area inside
    // itself, so nothing grows.
    const int left = info.minX + std::max(0, dropped.minX + o.x);
    const int right = std::min(info.minX + o.x + dropped.maxX, info.maxX);
    const int top = info.minY + std::max(0, dropped.minY + o.y);
    const int bottom = std::min(info.minY + o.y + dropped.maxY, info.maxY);
    const int growL = std::min(left, 0), growT = std::min(top, 0);
    const int newW = image.width - growL + (right >= image.width ? right + 1 - image.width : 0);
    const int newH = image.height - growT + (bottom >= image.height ? bottom + 1 - image.height : 0);
    const QMath::IVec2 placement(image.offsetX + growL, image.offsetY + growT);
    if (left < 0 || top < 0 || newW != image.width || newH != image.height) {
        Loggin::instance()(4, "Expanding image to %i x %i.  Offset: %i, %i\n", newW, newH, placement.x, placement.y);
        if (currentImageIsExpandable()) {
            info.cel->setImage(image.remap(placement, newW, newH));
            // The area's corner is counted in image pixels, so it shifts when the image grows to
            // the left or top. With the old corner the pixels would land displaced.
            info = gatherSharedData();
        } else {
            Util::debuggerBreak("Attempting to expand a nonexandable image!");
        }
    }
    std::vector<SelectionPixel> landed;
    landed.reserve(dropped.pixels.size());
    for (const MBPixel& p : dropped.pixels) {
        const QMath::Vec4 c(p.color[0] / 255.0f, p.color[1] / 255.0f, p.color[2] / 255.0f, p.color[3] / 255.0f);
        const int x = p.x + o.x, y = p.y + o.y;
        info.cel->blendImagePixel(QMath::IVec2(info.minX + x, info.minY + y), c);
        // Pixels moved outside the paintable area drop out of the selection.
        if (x >= 0 && y >= 0 && x < info.width && y < info.height)
            landed.push_back({int16_t(x), int16_t(y), p.weight});
    }
    previousPixelSelection = pixelSelection;
    pixelSelection = std::move(landed);
    // Cleared before a record is added, so that an interrupt leading back here finds nothing to
    // drop a second time.
    moveBuffer.clear();
    pixelSelectionOutline.clear();
    updateSelectionLookup();
    mSelectionTexDirty = true;
    selectionOutlineDirty = true;
    // Without undo the work ends here, and mPreviousState still holds the image from before the
    // drop.
    if (withoutUndo || app.undoSuspended())
        return;
    info.cel->doneSettingPixels();
    info.cel->trimImage(true);
    // Looked up again after trimming, so that the recorded size and offset are the final ones.
    ImageData& after = *currentImage();
    UndoField* record = app.addUndoState(UndoField::DropPixels, "Drop Movebuffer");
    if (record) {
        record->oldImageSize = QMath::IVec2(mPreviousState.width, mPreviousState.height);
        record->oldImageOffset = QMath::IVec2(mPreviousState.offsetX, mPreviousState.offsetY);
        record->newImageSize = QMath::IVec2(after.width, after.height);
        record->newImageOffset = QMath::IVec2(after.offsetX, after.offsetY);
        const ImageData d = after.makeDelta(mPreviousState);
        if (d.valid) {
            std::printf("delta created from hash %i\n", int(mPreviousState.getHash()));
            record->pixelDelta = d;
        } else {
            Util::debuggerBreak("Failed to make image delta!\n");
        }
        // The buffer is stored with its offset, next to the selections before and after, so the
        // record describes the floating state as well as the pixels.
        record->oldPixelMoveBuffer = dropped;
        record->oldPixelSelection = previousPixelSelection;
        record->newPixelSelection = pixelSelection;
    }
    mPreviousState = after.clone();
    app.finishUndoState();
    app.postRedraw("Dropped movebuffer", false);
    previousPixelSelection = pixelSelection;
}

// Parsing comes first, so unreadable data returns false with the document unchanged. Pixels
// already floating are then dropped rather than lost, under the same link as the paste.
bool PixelBrush::paste(const BinaryData& data)
{
    ScopedBlock block("paste");
    const PixelSharedInfo info = gatherSharedData();
    PixelMoveBuffer parsed;
    std::string problem;
    const QMath::IVec2 area = info.image ? QMath::IVec2(info.width, info.height) : QMath::IVec2();
    if (!parsed.fromData(data, area, &problem)) {
        Loggin::instance()(4, "%s", problem.c_str());
        return false;
    }
    std::printf("pixeldata has %i pixels\n", int(parsed.pixels.size()));
    FavelApp& app = FavelApp::instance();
    UndoLinker link(app, "Paste", false);
    dropMoveBuffer(false);
    recordFloatingChange("Paste", [&] { setMoveBuffer(parsed); });
    app.postRedraw("Pasted Pixels", false);
    if (Cel* cel = app.getCurrentCel())
        cel->mPreviewNote = "Pasted pixels";
    return true;
}

// Floats a whole image at full weight. The quiet form discards whatever was floating and records
// nothing; the other deselects first and records the change inside one link.
void PixelBrush::pasteImage(const ImageData& image, QMath::IVec2 offset, bool quiet)
{
    if (!image.valid && !image.hasPixels())
        return;
    if (!image.hasPixels()) {
        Loggin::instance()(4, "No raw buffer in pasted image\n");
        return;
    }
    FavelApp& app = FavelApp::instance();
    std::unique_ptr<UndoLinker> link;
    if (quiet) {
        moveBuffer.clear();
    } else {
        link = std::make_unique<UndoLinker>(app, "Paste", false);
        selectNone();
    }
    // The selection's coordinates are 16-bit: a larger image floats its first part.
    const int w = std::min(image.width, int(kMaxAreaSide)), h = std::min(image.height, int(kMaxAreaSide));
    PixelMoveBuffer buffer;
    buffer.pixels.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            MBPixel p;
            p.x = int16_t(x);
            p.y = int16_t(y);
            // The row stride is the full image width, not the clipped w; using w would skew the
            // rows of an image that was cut down.
            std::memcpy(p.color, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
            p.weight = 1.0f;
            buffer.pixels.push_back(p);
        }
    // Pixel coordinates start at zero and the position lives in the offset alone, as it does after
    // a move.
    buffer.offset = offset;
    if (quiet)
        setMoveBuffer(buffer);
    else
        recordFloatingChange("Paste", [&] { setMoveBuffer(buffer); });
    // Ends the link once the floating change is recorded; in the quiet form there is none to
    // release.
    link.reset();
    app.postRedraw("Pasted Pixels", false);
    if (Cel* cel = app.getCurrentCel())
        cel->mPreviewNote = "Pasted pixels";
}
