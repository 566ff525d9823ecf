// The pixel selection: the weighted list and its dense lookup, the selection
// commands, the conversion of a cell selection, bounds and lasso pixels.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A selection-only undo state, and the list it recorded becomes the one compared with.
void recordSelectionUndo(const char* name)
{
    PixelBrush::createUndoState(name, true, false);
    PixelBrush::previousPixelSelection = PixelBrush::pixelSelection;
}

void markDirty()
{
    PixelBrush::mSelectionTexDirty = true;
    PixelBrush::selectionOutlineDirty = true;
}

// The start of the border and feather commands, whose width or radius dialogs and
// scripts pass unchecked: below 1 nothing happens, above the area's larger side it
// is that side. A cell selection is converted first. False when nothing is to change.
bool startSizedEdit(int& n, PixelBrush::PixelSharedInfo& info)
{
    if (n < 1)
        return false;
    // The conversion records an undo state of its own, which is why the callers open their
    // UndoLinker before they come here.
    if (PixelBrush::pixelSelection.empty() && FavelApp::instance().hasFavelSelection())
        PixelBrush::convertFavelSelectionToPixelSelection(false);
    info = PixelBrush::gatherSharedData();
    if (!info.image || info.width <= 0 || info.height <= 0)
        return false;
    // The cap bounds the repeats in selectBorder and keeps i + n in boxPass far from integer
    // overflow. It costs nothing, since a window of that half-width already covers a whole line.
    // On a 40 x 30 area a request of 1000 becomes 40.
    n = std::min(n, std::max(info.width, info.height));
    PixelBrush::dropMoveBuffer(false);
    // The callers index the lookup by info.width and info.height, so its size has to match the
    // area before they start.
    PixelBrush::checkPixelSelectionLookup();
    // selectBorder takes the untouched list back from here after it has shrunk the selection.
    PixelBrush::previousPixelSelection = PixelBrush::pixelSelection;
    return true;
}

// One pass of the edge-clamped box filter along rows (step 1) or columns (step width).
void boxPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, int n, bool rows)
{
    const int lines = rows ? height : width, length = rows ? width : height;
    // Entry i of a line lies at base + i * step. With width 5, entry 3 of column 2 is 2 + 3 * 5 =
    // 17.
    const int64_t step = rows ? 1 : width, lineStep = rows ? width : 1;
    for (int line = 0; line < lines; ++line) {
        const int64_t base = line * lineStep;
        for (int i = 0; i < length; ++i) {
            // At the ends the window is cut short and the divisor below shrinks with it, so an
            // evenly weighted line stays even up to its edge. With length 5 and n = 1, entry 0
            // averages entries 0 and 1 with factor 1/2, entry 2 averages three with 1/3.
            const int a = std::max(0, i - n), b = std::min(i + n, length - 1);
            double sum = 0.0;
            for (int k = a; k <= b; ++k)
                sum += in[size_t(base + k * step)];
            const float factor = float(1.0 / double(b - a + 1));
            // Windows further along the line still read entry i, so out has to be a different
            // vector from in.
            out[size_t(base + i * step)] = float(sum) * factor;
        }
    }
}

// Cuts the segment to the box (Liang-Barsky), so that a walk along it stays in the
// box; false when it misses the box. A segment inside the box is left as it is.
bool clipToBox(QMath::IVec2& a, QMath::IVec2& b, int x0, int y0, int x1, int y1)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    // The segment is a + t * d for t from 0 to 1. Each p, q pair stands for one side, in the order
    // left, right, top, bottom, and a point is within that side while t * p <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - x0, double(x1) - a.x, double(a.y) - y0, double(y1) - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so no t can bring it in: it is either outside
        // for its whole length or not limited by this side.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters through this side and raises the start; a positive
        // p means it leaves and lowers the end. Once the start passes the end, no part lies in the
        // box.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are computed from the original start, which the first assignment may overwrite.
    // From (-10, 0) to (10, 0) with x held to 0..5, t0 is 10/20 = 0.5 and t1 is 15/20 = 0.75,
    // which gives x = 0 and x = 5.
    const QMath::IVec2 from = a;
    if (t0 > 0.0)
        a = QMath::IVec2(int(std::lround(from.x + t0 * dx)), int(std::lround(from.y + t0 * dy)));
    if (t1 < 1.0)
        b = QMath::IVec2(int(std::lround(from.x + t1 * dx)), int(std::lround(from.y + t1 * dy)));
    return true;
}

} // namespace

void PixelBrush::reset()
{
    // No undo state is recorded here. An empty lookup with size 0 makes checkPixelSelectionLookup
    // build a fresh one the next time an image is there.
    moveBuffer.clear();
    pixelSelection.clear();
    previousPixelSelection.clear();
    pixelSelectionOutline.clear();
    pixelSelectionLookup.clear();
    pixelLookupSize = 0;
    markDirty();
}

// Notices a missing lookup or a changed number of pixels in the area, not an edit of the list.
// Code that changes pixelSelection directly therefore has to call updateSelectionLookup itself.
void PixelBrush::checkPixelSelectionLookup()
{
    const PixelSharedInfo info = gatherSharedData();
    if (info.image && (pixelSelectionLookup.empty() || pixelLookupSize != info.width * info.height))
        updateSelectionLookup();
}

// Rebuilds the dense weights from the list, which is the source here; updateSelectionFromLookup
// goes the other way. The dirty flags are left to the callers.
void PixelBrush::updateSelectionLookup()
{
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    pixelLookupSize = std::max(0, info.width) * std::max(0, info.height);
    pixelSelectionLookup.assign(size_t(pixelLookupSize), 0.0f);
    for (const SelectionPixel& p : pixelSelection) {
        // Entries outside the area stay in the list but get no weight in the lookup, so code that
        // indexes by list entries has to repeat this test.
        if (p.x < 0 || p.y < 0 || p.x >= info.width || p.y >= info.height)
            continue;
        // Row by row: at width 10, pixel (3, 2) is entry 23. If a pixel is listed twice, the later
        // weight stands.
        pixelSelectionLookup[size_t(int64_t(p.y) * info.width + p.x)] = p.weight;
    }
}

// Rebuilds the list from the dense weights, in row order and without duplicates. Pixels of weight
// 0 are left out, so an edit can deselect a pixel by writing 0 to the lookup.
void PixelBrush::updateSelectionFromLookup()
{
    const PixelSharedInfo info = gatherSharedData();
    if (info.width <= 0 || info.height <= 0) {
        Util::debuggerBreak("Invalid pixel canvas size");
        return;
    }
    updateSelectionVectorOnUpclick = false;
    // The smaller of the two sizes keeps the loops inside the lookup and the resulting coordinates
    // inside the area when they differ.
    const int64_t size = std::min<int64_t>(pixelLookupSize, int64_t(info.width) * info.height);
    // NaN counts as selected, as everything that is not 0 does.
    const auto chosen = [](float w) { return !(w == 0.0f); };
    // Counting first lets the list be allocated once at its final size.
    size_t count = 0;
    for (int64_t i = 0; i < size; ++i)
        count += chosen(pixelSelectionLookup[size_t(i)]);
    pixelSelection.clear();
    pixelSelection.reserve(count);
    for (int64_t i = 0; i < size; ++i) {
        const float w = pixelSelectionLookup[size_t(i)];
        if (chosen(w))
            pixelSelection.push_back({int16_t(i % info.width), int16_t(i / info.width), w});
    }
}

void PixelBrush::selectNone()
{
    ScopedBlock block("selectNone");
    // The floating pixels are dropped even when the list turns out empty; in that case no undo
    // state is recorded here.
    dropMoveBuffer(false);
    if (pixelSelection.empty())
        return;
    pixelSelection.clear();
    recordSelectionUndo("Select None");
    // The list was emptied directly, so the lookup still holds the old weights until this call
    // zeroes them.
    updateSelectionLookup();
    selectionOutlineDirty = true;
    FavelApp::instance().selectionChanged();
    trimImageInAnUndoableFashion();
}

void PixelBrush::selectAll(bool opaqueOnly)
{
    ScopedBlock block("selectAll");
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return;
    FavelApp& app = FavelApp::instance();
    UndoLinker link(app, "Select All", false);
    previousPixelSelection = pixelSelection;
    if (pixelSelectionLookup.empty())
        updateSelectionLookup();
    // Everything is already selected and floating, so there is nothing to add and the pixels stay
    // afloat.
    if (hasMoveBuffer() && int64_t(pixelSelection.size()) == pixelLookupSize && !opaqueOnly)
        return;
    if (opaqueOnly) {
        // Floating pixels are dropped first, and the image is fetched only afterwards, so that the
        // alpha test reads the image as selectNone leaves it.
        selectNone();
        const ImageData& image = *currentImage();
        for (int64_t i = 0; i < pixelLookupSize; ++i) {
            // The lookup counts from the area's corner, the image from its own. With minX = -2 and
            // width 10, entry 13 is column 3 and thus image x = 1. Area pixels beyond the image
            // count as transparent.
            const int x = info.minX + int(i % info.width), y = info.minY + int(i / info.width);
            const bool inside = x >= 0 && y >= 0 && x < image.width && y < image.height;
            // Any alpha above 0 gives full weight; the alpha itself does not become the weight.
            pixelSelectionLookup[size_t(i)] =
                inside && image.pixels[(int64_t(y) * image.width + x) * 4 + 3] != 0 ? 1.0f : 0.0f;
        }
    } else {
        std::fill(pixelSelectionLookup.begin(), pixelSelectionLookup.end(), 1.0f);
    }
    updateSelectionFromLookup();
    markDirty();
    recordSelectionUndo("Select All");
    app.selectionChanged();
}

void PixelBrush::invertSelection()
{
    ScopedBlock block("invertSelection");
    // The inverse of an empty list is the whole area, recorded under the name of selectAll.
    if (pixelSelection.empty()) {
        selectAll(false);
        return;
    }
    if (!currentImage())
        return;
    UndoLinker link(FavelApp::instance(), "Invert Selection", false);
    dropMoveBuffer(false);
    checkPixelSelectionLookup();
    previousPixelSelection = pixelSelection;
    pixelSelection.clear();
    // Partial weights are mirrored, so 0.25 becomes 0.75. Fully selected pixels reach 0 and drop
    // out of the list when it is rebuilt below.
    for (float& w : pixelSelectionLookup)
        w = 1.0f - w;
    updateSelectionFromLookup();
    markDirty();
    recordSelectionUndo("Invert Selection");
}

namespace {

// The shared frame of expand and contract: a cell selection is converted first, and a
// step runs on an image cel's pixel selection with its undo state.
void growSelection(const char* name, void (*step)())
{
    FavelApp& app = FavelApp::instance();
    // Opened before the conversion, so that the conversion's undo state and the one recorded below
    // both fall within its lifetime.
    UndoLinker link(app, name, false);
    if (PixelBrush::pixelSelection.empty() && app.hasFavelSelection())
        PixelBrush::convertFavelSelectionToPixelSelection(false);
    if (!app.imageCelSelected() || PixelBrush::pixelSelection.empty())
        return;
    PixelBrush::dropMoveBuffer(false);
    PixelBrush::checkPixelSelectionLookup();
    PixelBrush::previousPixelSelection = PixelBrush::pixelSelection;
    step();
    recordSelectionUndo(name);
    app.selectionChanged();
}

} // namespace

void PixelBrush::expandSelection()
{
    ScopedBlock block("expandSelection");
    growSelection("Expand Selection", &doExpandSelection);
}

void PixelBrush::contractSelection()
{
    ScopedBlock block("contractSelection");
    growSelection("Contract Selection", &doContractSelection);
}

void PixelBrush::selectBorder(int width, bool outside)
{
    ScopedBlock block("selectBorder");
    FavelApp& app = FavelApp::instance();
    UndoLinker link(app, "Select Border", false);
    PixelSharedInfo info;
    if (!startSizedEdit(width, info) || pixelSelection.empty())
        return;
    std::vector<SelectionPixel> inner;
    // Outside, the border is the grown selection minus the original; inside, it is the original
    // minus the shrunken one. For a 6 x 6 square well within the area and width 1, that is 24
    // pixels outside (growth skips the diagonal corners) and 36 - 16 = 20 inside.
    if (outside) {
        inner = pixelSelection;
        // Stops early once the list has as many entries as the area, when further passes could add
        // nothing.
        for (int i = 0; i < width && pixelSelection.size() < size_t(pixelLookupSize); ++i)
            doExpandSelection();
    } else {
        for (int i = 0; i < width && !pixelSelection.empty(); ++i)
            doContractSelection();
        inner = pixelSelection;
        // Shrinking was only a way to find the inner part. The list saved by startSizedEdit comes
        // back with its weights, and the lookup has to follow before the inner part is cut out of
        // it.
        pixelSelection = previousPixelSelection;
        updateSelectionLookup();
    }
    for (const SelectionPixel& p : inner)
        if (p.x >= 0 && p.y >= 0 && p.x < info.width && p.y < info.height)
            pixelSelectionLookup[size_t(int64_t(p.y) * info.width + p.x)] = 0.0f;
    // The zeros were written to the lookup alone; the list still holds the full shape until this
    // rebuild.
    updateSelectionFromLookup();
    recordSelectionUndo("Select Border");
    selectionOutlineDirty = true;
    app.selectionChanged();
}

void PixelBrush::featherSelection(int radius)
{
    ScopedBlock block("featherSelection");
    FavelApp& app = FavelApp::instance();
    UndoLinker link(app, "Feather Selection", false);
    PixelSharedInfo info;
    if (!startSizedEdit(radius, info))
        return;
    // boxPass cannot work in place, so the row averages go to a second buffer and the column pass
    // writes back into the lookup.
    std::vector<float> across(pixelSelectionLookup.size());
    // Averaging rows and then columns equals averaging a square of side 2 * radius + 1, at a far
    // lower cost. With radius 1, a lone pixel of weight 1 away from the edges becomes a 3 x 3
    // block of about 0.11 each.
    boxPass(pixelSelectionLookup, across, info.width, info.height, radius, true);
    boxPass(across, pixelSelectionLookup, info.width, info.height, radius, false);
    // Pixels that gained weight join the list here, so the selection can reach up to radius pixels
    // further out in each direction.
    updateSelectionFromLookup();
    recordSelectionUndo("Feather Selection");
    markDirty();
    app.selectionChanged();
}

// Grows the selection by one pixel up, down, left and right. New pixels get weight 1, present ones
// keep theirs. No undo state is recorded.
void PixelBrush::doExpandSelection()
{
    const PixelSharedInfo info = gatherSharedData();
    checkPixelSelectionLookup();
    const int w = info.width, h = info.height;
    if (!info.image || int64_t(w) * h != pixelLookupSize)
        return;
    // The lookup stays as it was while the list grows, so pixels added in this pass do not spread
    // further within it. A lone pixel becomes a plus of 5, and a second pass makes it 13.
    const std::vector<float>& l = pixelSelectionLookup;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int64_t i = int64_t(y) * w + x;
            if (l[size_t(i)] != 0.0f)
                continue;
            // The x and y tests keep the index in the area; without them the left neighbour of
            // column 0 would be the last pixel of the row above.
            const bool near = (x > 0 && l[size_t(i - 1)] != 0.0f) || (x + 1 < w && l[size_t(i + 1)] != 0.0f) ||
                (y > 0 && l[size_t(i - w)] != 0.0f) || (y + 1 < h && l[size_t(i + w)] != 0.0f);
            if (near)
                pixelSelection.push_back({int16_t(x), int16_t(y), 1.0f});
        }
    updateSelectionLookup();
    selectionOutlineDirty = true;
}

void PixelBrush::doContractSelection()
{
    const PixelSharedInfo info = gatherSharedData();
    checkPixelSelectionLookup();
    const int w = info.width, h = info.height;
    if (!info.image || int64_t(w) * h != pixelLookupSize)
        return;
    // A neighbour outside the area counts as not selected, so a fully selected 10 x 10 area
    // shrinks to 8 x 8. Any weight other than 0 counts as selected.
    const auto selected = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && pixelSelectionLookup[size_t(int64_t(y) * w + x)] != 0.0f;
    };
    for (size_t i = 0; i < pixelSelection.size();) {
        const SelectionPixel p = pixelSelection[i];
        if (selected(p.x - 1, p.y) && selected(p.x + 1, p.y) && selected(p.x, p.y - 1) && selected(p.x, p.y + 1)) {
            ++i;
            continue;
        }
        // The last entry fills the gap and i stays put, so that entry is tested next. This avoids
        // shifting the list but does not keep its order. The lookup is untouched until the loop
        // ends, so removals do not affect later tests.
        pixelSelection[i] = pixelSelection.back();
        pixelSelection.pop_back();
    }
    updateSelectionLookup();
    selectionOutlineDirty = true;
}

// The result is in image coordinates. Callers subtract info.minX and info.minY to reach the
// selection coordinates of the list and the lookup.
std::vector<QMath::IVec2> PixelBrush::pixelsInFavelSelection()
{
    std::vector<QMath::IVec2> covered;
    FavelApp& app = FavelApp::instance();
    FavelDrawer* drawer = app.getCurrentDrawer();
    const PixelSharedInfo info = gatherSharedData();
    if (!drawer || !info.image || !app.hasFavelSelection())
        return covered;
    const auto bounds = drawer->getSelectionBounds(false);
    const QMath::Vec3 r(bounds.first), s(bounds.second);
    const int iw = info.image->width, ih = info.image->height;
    // The bounds are a corner and a size, with the far corner at y minus height. Which corner has
    // the smaller pixel coordinates depends on the transform, hence the min and max below.
    const QMath::IVec2 a = localToPixel(QMath::Vec3(r.x, r.y, 0), iw, ih, info.inverseTransform);
    const QMath::IVec2 b = localToPixel(QMath::Vec3(r.x + s.x, r.y - s.y, 0), iw, ih, info.inverseTransform);
    // The box is bound to the paintable area: nothing past it can be selected.
    const int x0 = std::max(std::min(a.x, b.x), info.minX), x1 = std::min(std::max(a.x, b.x), info.maxX);
    const int y0 = std::max(std::min(a.y, b.y), info.minY), y1 = std::min(std::max(a.y, b.y), info.maxY);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const QMath::Vec3 c = pixelToLocal(QMath::IVec2(x, y), iw, ih, info.imageTransform, QMath::Vec3());
            // indexAtPos is given y with its sign turned, the same convention as in the other cell
            // tests here.
            const QMath::IVec2 cell = drawer->indexAtPos(QMath::Vec3(c.x, -c.y, 0));
            if (app.favelIsSelected(cell.x, cell.y))
                covered.push_back(QMath::IVec2(x, y));
        }
    return covered;
}

void PixelBrush::convertFavelSelectionToPixelSelection(bool silent)
{
    ScopedBlock block("convertFavelSelectionToPixelSelection");
    FavelApp& app = FavelApp::instance();
    if (!pixelSelection.empty()) {
        Util::debuggerBreak("Converting favels selection when we already have a pixel selection");
        selectNone();
    }
    const PixelSharedInfo info = gatherSharedData();
    if (!app.hasFavelSelection() || !info.image)
        return;
    UndoLinker link(app, "Convert Selection", false);
    std::vector<SelectionPixel> collected;
    // From image to selection coordinates: with minX = -4, image x 0 is selection x 4.
    for (const QMath::IVec2& p : pixelsInFavelSelection())
        collected.push_back({int16_t(p.x - info.minX), int16_t(p.y - info.minY), 1.0f});
    // The pixels were collected beforehand because pixelsInFavelSelection reads the live cell
    // selection.
    app.selectNone(silent);
    pixelSelection = std::move(collected);
    updateSelectionLookup();
    markDirty();
    if (!silent)
        recordSelectionUndo("Convert Selection");
}

// Gives x, y, width and height, in image pixels or in local coordinates. Without a pixel selection
// the cell selection's bounds are used instead.
QMath::Vec4 PixelBrush::getSelectionBounds(bool imageSpace)
{
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return QMath::Vec4(0, 0, 0, 0);
    FavelApp& app = FavelApp::instance();
    if (pixelSelection.empty()) {
        FavelDrawer* drawer = app.getCurrentDrawer();
        if (!drawer)
            return QMath::Vec4(0, 0, 0, 0);
        const auto b = drawer->getSelectionBounds(false);
        const QMath::Vec4 r(b.first.x, b.first.y, b.second.x, b.second.y);
        // All zeros stand for no bounds and are passed on as they are, since transforming them
        // would produce a box.
        if (!imageSpace || (r.x == 0 && r.y == 0 && r.z == 0 && r.w == 0))
            return r;
        const QMath::Matrix m = info.cel->getImageTransform(0).inverse();
        const QMath::Vec3 p = m.xformPt(QMath::Vec3(r.x, r.y, 0));
        const QMath::Vec3 q = m.xformPt(QMath::Vec3(r.x + r.z, r.y - r.w, 0));
        return QMath::Vec4(p.x, p.y, q.x - p.x, q.y - p.y);
    }
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const SelectionPixel& p : pixelSelection) {
        minX = std::min(minX, info.minX + p.x);
        // The far edge is exclusive, so a single pixel at x = 3 spans 3 to 4 and has width 1.
        maxX = std::max(maxX, info.minX + p.x + 1);
        minY = std::min(minY, info.minY + p.y);
        maxY = std::max(maxY, info.minY + p.y + 1);
    }
    // The list keeps the home positions while pixels float, so the offset is added to get the box
    // where they are now.
    const QMath::IVec2 shift = hasMoveBuffer() ? moveBuffer.offset : QMath::IVec2();
    minX += shift.x;
    maxX += shift.x;
    minY += shift.y;
    maxY += shift.y;
    if (imageSpace)
        return QMath::Vec4(float(minX), float(minY), float(maxX - minX), float(maxY - minY));
    const int iw = info.image->width, ih = info.image->height;
    const QMath::Vec3 a = pixelToLocal(QMath::Vec3(float(minX), float(minY), 0), iw, ih, info.imageTransform);
    const QMath::Vec3 b = pixelToLocal(QMath::Vec3(float(maxX), float(maxY), 0), iw, ih, info.imageTransform);
    // As with the cell bounds, the box hangs down from y, so the height is a.y - b.y.
    return QMath::Vec4(a.x, a.y, b.x - a.x, a.y - b.y);
}

// Takes points in image coordinates and returns image coordinates too, unlike pixelSelection,
// which counts from the area's corner. The mask joins the outline's pixels with the filled inside,
// so thin lassos still select something.
std::vector<SelectionPixel> PixelBrush::getPixelsInLasso(const std::vector<QMath::Vec3>& points, bool restrict)
{
    std::vector<SelectionPixel> result;
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image || points.empty())
        return result;
    // Far-off points are held where whole numbers can still reach them.
    const auto whole = [](float v) { return int(std::clamp(v, -1e9f, 1e9f)); };
    std::vector<QMath::IVec2> p;
    p.reserve(points.size());
    for (const QMath::Vec3& q : points)
        p.push_back(QMath::IVec2(whole(q.x), whole(q.y)));
    int x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const QMath::IVec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // The mask covers the widened box only where it meets the paintable area, so a
    // lasso dragged far off the canvas costs no more than the canvas.
    x0 = std::max(x0 - 1, info.minX);
    y0 = std::max(y0 - 1, info.minY);
    x1 = std::min(x1 + 1, info.maxX);
    y1 = std::min(y1 + 1, info.maxY);
    if (x0 > x1 || y0 > y1)
        return result;
    const int mw = x1 - x0 + 1, mh = y1 - y0 + 1;
    std::vector<unsigned char> mask(size_t(mw) * size_t(mh), 0);
    // The outline walk may step one pixel outside the mask, so the range is tested on each write.
    const auto mark = [&](int x, int y) {
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
            mask[size_t(y - y0) * size_t(mw) + size_t(x - x0)] = 1;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        // The last point is joined to the first, which closes the lasso. A single point makes a
        // segment onto itself and marks one pixel.
        QMath::IVec2 a = p[i], b = p[(i + 1) % p.size()];
        if (!clipToBox(a, b, x0 - 1, y0 - 1, x1 + 1, y1 + 1))
            continue;
        // Bresenham between the two ends, every visited pixel on the outline.
        int x = a.x, y = a.y;
        // dy is kept negative, so err balances both axes. From (0, 0) to (3, 1), err starts at 2
        // and the walk visits (0, 0), (1, 0), (2, 1) and (3, 1).
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y), sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            mark(x, y);
            if (x == b.x && y == b.y)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
    std::vector<float> crossings;
    for (int y = y0; y <= y1; ++y) {
        const float yc = float(y) + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const QMath::Vec3 a = points[i], b = points[(i + 1) % points.size()];
            // The test is open at one end and closed at the other, so a corner lying exactly on yc
            // is not counted twice where the outline passes through it. Level edges fail both
            // halves, which keeps the division from meeting a zero.
            if ((yc > a.y && yc <= b.y) || (yc <= a.y && yc > b.y))
                crossings.push_back(std::fabs(a.x - b.x) < 0.01f ? a.x : a.x + (b.x - a.x) * (yc - a.y) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings are taken in pairs as entry and exit, so parts the lasso encloses twice
        // stay unfilled apart from their outline. Crossings at 2.3 and 5.8 fill pixels 2 to 5.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = std::max(x0, int(std::floor(crossings[i])));
            const int to = std::min(x1, int(std::floor(crossings[i + 1])));
            for (int x = from; x <= to; ++x)
                mark(x, y);
        }
    }
    FavelApp& app = FavelApp::instance();
    FavelDrawer* drawer = app.getCurrentDrawer();
    // Both limits can apply together, and a pixel then has to pass both.
    const bool byCells = restrict && app.hasFavelSelection() && drawer;
    const bool byPixels = restrict && !pixelSelection.empty();
    if (byPixels)
        checkPixelSelectionLookup();
    const QMath::Matrix toCanvas = info.cel->getImageTransform(0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!mask[size_t(y - y0) * size_t(mw) + size_t(x - x0)])
                continue;
            if (byCells) {
                const QMath::Vec3 c = toCanvas.xformPt(QMath::Vec3(float(x), float(y), 0));
                const QMath::IVec2 cell = drawer->indexAtPos(QMath::Vec3(c.x, -c.y, 0));
                if (!app.favelIsSelected(cell.x, cell.y))
                    continue;
            }
            // The lookup counts from the area's corner: with minX = -4, image x -1 is column 3.
            if (byPixels && pixelSelectionLookup[size_t(int64_t(y - info.minY) * info.width + (x - info.minX))] == 0.0f)
                continue;
            // The weight is 1 even where the limiting selection has a partial weight.
            result.push_back({int16_t(x), int16_t(y), 1.0f});
        }
    return result;
}

void PixelBrush::updateSelectionTexture()
{
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image || !mSelectionTexDirty)
        return;
    // The dirty flag stays raised on this path, so the upload happens on a later call, once the
    // lookup fits the area.
    if (pixelSelectionLookup.empty() || pixelLookupSize != info.width * info.height) {
        updateSelectionLookup();
        return;
    }
    // A cell selection has no list entries, so its pixels are written into the lookup for the
    // texture alone; pixelSelection stays empty.
    if (pixelSelection.empty())
        for (const QMath::IVec2& p : pixelsInFavelSelection())
            pixelSelectionLookup[size_t(int64_t(p.y - info.minY) * info.width + (p.x - info.minX))] = 1.0f;
    mSelectionTexDirty = false;
    uploadSelectionTexture(info.width, info.height);
}
