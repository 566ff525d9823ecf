// The edits of the selected pixels of an image cel: mirror, fill, clear and invert,
// on the pixel selection with its weights, on a cell selection laid over the image,
// or on the floating pixels.
#include "brush/PixelBrush.h"

#include "brush/FloatingRecord.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cstring>

namespace {

using QMath::IVec2;
using QMath::Vec4;

bool insideImage(const ImageData& image, IVec2 p) { return p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height; }

// The caller has to make sure that p is inside the image. The pointer is used for reading here;
// changes go through the cel's setImagePixel and blendImagePixel.
unsigned char* pixelAt(const ImageData& image, IVec2 p)
{
    return image.pixels + (int64_t(p.y) * image.width + p.x) * 4;
}

Vec4 colourAt(const ImageData& image, IVec2 p)
{
    // Outside the image counts as transparent, so flipSelection can read source positions past the
    // edge.
    if (!insideImage(image, p))
        return Vec4(0, 0, 0, 0);
    const unsigned char* c = pixelAt(image, p);
    return Vec4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

// Truncates instead of rounding: 0.5 gives 127, and 255 needs a full 1.0.
unsigned char toByte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

unsigned int pack(const unsigned char bytes[4])
{
    // Copied byte by byte in memory order, so the R, G, B, A sequence holds whatever the machine's
    // byte order.
    unsigned int v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// A colour through bytes and back: what writing it into the image keeps.
Vec4 byteColour(Vec4 c)
{
    return Vec4(toByte(c.x) / 255.0f, toByte(c.y) / 255.0f, toByte(c.z) / 255.0f, toByte(c.w) / 255.0f);
}

// The pixel's alpha times a factor, its colour kept.
void scaleAlpha(Cel& cel, const ImageData& image, IVec2 p, double factor)
{
    unsigned char c[4];
    std::memcpy(c, pixelAt(image, p), 4);
    // In bytes: (a / 255 x factor) x 255 without the round trip's error, truncated.
    c[3] = static_cast<unsigned char>(std::clamp(double(c[3]) * factor, 0.0, 255.0));
    cel.setImagePixel(p, pack(c));
}

// Whether the cell under an image pixel's centre is selected.
class CellTest {
public:
    // Keeps a reference to info, which therefore has to outlive the test.
    explicit CellTest(const PixelBrush::PixelSharedInfo& info)
        : mInfo(info), mApp(FavelApp::instance()), mDrawer(mApp.getCurrentDrawer())
    {
    }
    bool operator()(IVec2 p) const
    {
        // Without a drawer or an image no pixel counts as selected.
        if (!mDrawer || !mInfo.image)
            return false;
        const QMath::Vec3 c =
            PixelBrush::pixelToLocal(p, mInfo.image->width, mInfo.image->height, mInfo.imageTransform, QMath::Vec3());
        const IVec2 cell = mDrawer->indexAtPos(QMath::Vec3(c.x, -c.y, 0));
        return mApp.favelIsSelected(cell.x, cell.y);
    }

private:
    const PixelBrush::PixelSharedInfo& mInfo;
    FavelApp& mApp;
    FavelDrawer* mDrawer;
};

// Every image pixel under the cell selection.
template <typename Visit> void forEachCellSelected(const PixelBrush::PixelSharedInfo& info, Visit visit)
{
    // Visits image coordinates within the image as it stands, so selected cells past its edge are
    // reached only if the image was enlarged beforehand.
    const CellTest test(info);
    for (int y = 0; y < info.image->height; ++y)
        for (int x = 0; x < info.image->width; ++x)
            if (test(IVec2(x, y)))
                visit(IVec2(x, y));
}

} // namespace

// Returns the inclusive corners of the selection's box in selection coordinates, cut to the
// paintable area, and enlarges an expandable image to hold it. The cel's image may be replaced, so
// callers must gather the shared data again afterwards.
std::pair<IVec2, IVec2> PixelBrush::remapImageToFitSelection()
{
    if (hasMoveBuffer()) {
        Util::debuggerBreak("Shouldn't have movebuffer when remapping image to fit selection");
        dropMoveBuffer(false);
    }
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return {};
    // Taken before the image can be replaced below, so it holds the pixels at their old extent.
    mPreviousState = info.image->clone();
    previousPixelSelection = pixelSelection;
    IVec2 a, b;
    if (!pixelSelection.empty()) {
        a = b = IVec2(pixelSelection[0].x, pixelSelection[0].y);
        for (const SelectionPixel& p : pixelSelection) {
            a = IVec2(std::min(a.x, int(p.x)), std::min(a.y, int(p.y)));
            b = IVec2(std::max(b.x, int(p.x)), std::max(b.y, int(p.y)));
        }
    } else {
        FavelApp& app = FavelApp::instance();
        FavelDrawer* drawer = app.getCurrentDrawer();
        if (!app.hasFavelSelection() || !drawer)
            return {};
        const auto r = drawer->getSelectionBounds(false);
        const int iw = info.image->width, ih = info.image->height;
        const IVec2 p = localToPixel(QMath::Vec3(r.first.x, r.first.y, 0), iw, ih, info.inverseTransform);
        const IVec2 q =
            localToPixel(QMath::Vec3(r.first.x + r.second.x, r.first.y - r.second.y, 0), iw, ih, info.inverseTransform);
        // The cell bounds arrive as image pixels; subtracting the area's corner brings them to the
        // same coordinates as the list.
        a = IVec2(std::min(p.x, q.x), std::min(p.y, q.y)) - IVec2(info.minX, info.minY);
        b = IVec2(std::max(p.x, q.x), std::max(p.y, q.y)) - IVec2(info.minX, info.minY);
    }
    a = IVec2(std::max(a.x, 0), std::max(a.y, 0));
    // The corners are inclusive, so in an area 10 wide a right edge of 12 becomes 9.
    b = IVec2(std::min(b.x, info.width - 1), std::min(b.y, info.height - 1));
    const ImageData& image = *info.image;
    const auto placed = [&](IVec2 c) {
        const IVec2 pixel = c + IVec2(info.minX, info.minY);
        return insideImage(image, pixel);
    };
    // Both the box and the image are upright rectangles, so two opposite corners inside mean that
    // the whole box is inside.
    if (placed(a) && placed(b))
        return {a, b};
    Loggin::instance()(4, "Remapping image to fit flip bounds of (%i, %i) and (%i, %i)\n", a.x, a.y, b.x, b.y);
    // An image that cannot grow keeps its size and the box is still returned, so callers have to
    // expect positions outside the image.
    if (currentImageIsExpandable())
        info.cel->setImage(image.remapToContainCanvasPixels(a + IVec2(info.minX, info.minY), b + IVec2(info.minX, info.minY)));
    return {a, b};
}

void PixelBrush::flipSelection(bool horizontal, bool vertical, QMath::Vec3 displacement)
{
    ScopedBlock block("flipSelection");
    FavelApp& app = FavelApp::instance();
    if (!currentImage())
        return;
    UndoLinker link(app, "Flip", false);
    if (hasMoveBuffer()) {
        // Floating pixels are mirrored within their own box, without touching the image or using
        // the displacement. In a box from 3 to 7, x = 4 goes to 3 + 7 - 4 = 6. The copy is changed
        // while the box is read from the original.
        PixelMoveBuffer flipped = moveBuffer;
        for (MBPixel& p : flipped.pixels) {
            if (horizontal)
                p.x = int16_t(moveBuffer.minX + moveBuffer.maxX - p.x);
            if (vertical)
                p.y = int16_t(moveBuffer.minY + moveBuffer.maxY - p.y);
        }
        flipped.calcBounds();
        recordFloatingChange("Flip", [&] { setMoveBuffer(flipped); });
        app.postRedraw("Pasted Pixels", false);
        return;
    }
    mPreviousState = currentImage()->clone();
    previousPixelSelection = pixelSelection;
    // Remembered now because the list is emptied further down, while the choice of weights still
    // depends on it.
    const bool hadList = !pixelSelection.empty();
    const bool cellMode = !hadList && app.hasFavelSelection();
    std::pair<IVec2, IVec2> region;
    if (hadList || cellMode) {
        region = remapImageToFitSelection();
    } else {
        // With nothing selected, the whole paintable area is mirrored, and an expandable image is
        // first enlarged to cover it.
        const PixelSharedInfo area = gatherSharedData();
        region = {IVec2(), IVec2(area.width - 1, area.height - 1)};
        if (currentImageIsExpandable())
            area.cel->setImage(area.image->remapToContainCanvasPixels(IVec2(area.minX, area.minY), IVec2(area.maxX, area.maxY)));
    }
    // The image may just have been replaced, so the earlier shared data no longer describes it.
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    checkPixelSelectionLookup();
    const int iw = info.image->width, ih = info.image->height;
    // The displacement is a direction, not a place. Subtracting the mapped origin cancels the
    // shift in the transform and leaves its length in pixels.
    const IVec2 d = localToPixel(displacement, iw, ih, info.inverseTransform) -
        localToPixel(QMath::Vec3(), iw, ih, info.inverseTransform);
    // Only the list is emptied; the lookup keeps the weights that weightAt reads below.
    pixelSelection.clear();
    // Writing goes to the live image, so the mirrored colours are read from a copy that neither
    // pass changes.
    const ImageData source = info.image->clone();
    const CellTest cellTest(info);
    const IVec2 corner(info.minX, info.minY);
    // The weight of a region pixel, 0 to skip: a cell test, the lookup or the whole area.
    const auto weightAt = [&](IVec2 at, IVec2 tested) {
        // Cells are tested at the position given as tested, the list's weights are read at the
        // position given as at. In the second pass these differ: cells limit where a pixel lands,
        // weights travel with the pixel they came from.
        if (cellMode)
            return cellTest(tested + corner) ? 1.0f : 0.0f;
        if (hadList)
            return pixelSelectionLookup[size_t(int64_t(at.y) * info.width + at.x)];
        return 1.0f;
    };
    const IVec2 lo = region.first, hi = region.second;
    // The first pass takes the selected share out of the image. It has to finish before any
    // mirrored pixel is blended, or it would fade pixels that had just been placed.
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) {
            const float w = weightAt(IVec2(x, y), IVec2(x, y));
            const IVec2 target = corner + IVec2(x, y) - d;
            if (w != 0.0f && insideImage(*info.image, target))
                scaleAlpha(*info.cel, *info.image, target, 1.0 - double(w));
        }
    std::vector<SelectionPixel> moved;
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) {
            // Mirrors within the region: with lo.x = 2 and hi.x = 5, column 2 goes to 5 and column
            // 3 to 4.
            const IVec2 to(horizontal ? lo.x + hi.x - x : x, vertical ? lo.y + hi.y - y : y);
            const float w = weightAt(IVec2(x, y), to);
            if (w == 0.0f)
                continue;
            Vec4 c = colourAt(source, corner + IVec2(x, y) - d);
            // At weight 0.25 the first pass left 75% of the alpha in place, and this one carries
            // over the other 25%.
            c.w *= w;
            info.cel->blendImagePixel(corner + to, c);
            if (hadList && to.x >= 0 && to.y >= 0 && to.x < info.width && to.y < info.height)
                moved.push_back({int16_t(to.x), int16_t(to.y), w});
        }
    pixelSelection = std::move(moved);
    info.cel->trimImage(true);
    createUndoState("Flip", false, false);
    // In the other two modes the pixel list is still empty, so there is no lookup to bring up to
    // date.
    if (hadList) {
        updateSelectionLookup();
        mSelectionTexDirty = selectionOutlineDirty = true;
    }
}

void PixelBrush::fillSelection(Vec4 colour)
{
    ScopedBlock block("fillSelection");
    FavelApp& app = FavelApp::instance();
    if (!currentImage() || (pixelSelection.empty() && !app.hasFavelSelection()))
        return;
    UndoLinker link(app, "Fill", false);
    dropMoveBuffer(false);
    // Pixels outside the image are skipped below, so an expandable image is enlarged first to let
    // the fill reach the whole selection.
    if (currentImageIsExpandable())
        remapImageToFitSelection();
    const PixelSharedInfo info = gatherSharedData();
    info.cel->openEditing();
    mPreviousState = info.image->clone();
    const Vec4 c8 = byteColour(colour);
    if (pixelSelection.empty()) {
        forEachCellSelected(info, [&](IVec2 p) { info.cel->blendImagePixel(p, c8); });
    } else {
        for (const SelectionPixel& s : pixelSelection) {
            const IVec2 p(info.minX + s.x, info.minY + s.y);
            if (!insideImage(*info.image, p))
                continue;
            // A partial weight scales the alpha: alpha 0.8 at weight 0.5 blends with 0.4. Full
            // weight uses the colour already reduced to bytes.
            info.cel->blendImagePixel(p, s.weight < 1.0f ? Vec4(colour.x, colour.y, colour.z, colour.w * s.weight) : c8);
        }
    }
    createUndoState("Fill", false, true);
}

void PixelBrush::clear()
{
    ScopedBlock block("clear");
    FavelApp& app = FavelApp::instance();
    if (!currentImage() || (pixelSelection.empty() && !app.hasFavelSelection() && !hasMoveBuffer()))
        return;
    UndoLinker link(app, "Clear", false);
    // Floating pixels are made fully transparent rather than removed, so the buffer keeps their
    // homes and weights for the selection that is rebuilt from it before the drop.
    if (hasMoveBuffer()) {
        recordFloatingChange("Clear", [] {
            for (MBPixel& p : moveBuffer.pixels)
                std::memset(p.color, 0, 4);
            updateMoveBufferTexture();
        });
        app.postRedraw("Cleared Pixel Movebuffer", false);
        updateSelectionFromMovebuffer();
        previousPixelSelection = pixelSelection;
        dropMoveBuffer(false);
        return;
    }
    PixelSharedInfo info = gatherSharedData();
    info.cel->openEditing();
    mPreviousState = info.image->clone();
    const Layer* layer = app.document().currentLayerOrRoot();
    const bool mask = layer && layer->mType == Layer::LayerMask;
    const float g = mask ? app.mBackgroundGrey : 0.0f;
    // Clearing leaves transparent black on ordinary layers but the opaque background grey on a
    // mask. A grey of 0.5 gives 127, 127, 127, 255.
    const unsigned char cleared[4] = {toByte(g), toByte(g), toByte(g), static_cast<unsigned char>(mask ? 255 : 0)};
    if (mask && g != 1.0f) {
        remapImageToFitSelection();
        // The remap may have replaced the image, and the loops below write by these coordinates.
        info = gatherSharedData();
    }
    if (pixelSelection.empty()) {
        forEachCellSelected(info, [&](IVec2 p) { info.cel->setImagePixel(p, pack(cleared)); });
    } else {
        for (const SelectionPixel& s : pixelSelection) {
            const IVec2 p(info.minX + s.x, info.minY + s.y);
            if (!insideImage(*info.image, p))
                continue;
            // Full weight replaces the pixel. A partial weight keeps its colour and lowers its
            // alpha: weight 0.25 turns alpha 200 into 150.
            if (s.weight >= 1.0f)
                info.cel->setImagePixel(p, pack(cleared));
            else
                scaleAlpha(*info.cel, *info.image, p, 1.0 - double(s.weight));
        }
    }
    createUndoState("Clear", false, true);
}

void PixelBrush::invert()
{
    ScopedBlock block("invert");
    FavelApp& app = FavelApp::instance();
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    UndoLinker link(app, "Invert Color", false);
    mPreviousState = info.image->clone();
    // On bytes: 255 - b, so that inverting twice gives every pixel back.
    const auto flip = [&](IVec2 p) {
        unsigned char c[4];
        std::memcpy(c, pixelAt(*info.image, p), 4);
        // Three channels only; the alpha stays as it is.
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<unsigned char>(255 - c[i]);
        info.cel->setImagePixel(p, pack(c));
    };
    // The pixel list comes first, then the cell selection, then the whole image. Weights play no
    // part: a listed pixel is inverted fully even at weight 0.1.
    if (!pixelSelection.empty()) {
        for (const SelectionPixel& s : pixelSelection) {
            const IVec2 p(info.minX + s.x, info.minY + s.y);
            if (insideImage(*info.image, p))
                flip(p);
        }
    } else if (app.hasFavelSelection()) {
        forEachCellSelected(info, flip);
    } else {
        for (int y = 0; y < info.image->height; ++y)
            for (int x = 0; x < info.image->width; ++x)
                flip(IVec2(x, y));
    }
    createUndoState("Invert", false, true);
}
