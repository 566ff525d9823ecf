// Applying a pixel tool's acquisition: stamps into the stroke buffer, or on the CPU
// weighted paint and erase from the stroke-start snapshot, selection weights, and
// gradients; an expandable image grows first where paint leaves it.
#include "brush/PixelBrush.h"

#include "color/ColorMath.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "tools/Gradient.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

unsigned int pack(const Vec4& c)
{
    uint8_t bytes[4];
    Util::colorToBytes(c, bytes);
    unsigned int value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// The pixel of the snapshot at an image pixel of the current image; transparent off it.
Vec4 snapshotColour(const ImageData& snapshot, const ImageData& image, int x, int y)
{
    const int sx = x + image.offsetX - snapshot.offsetX, sy = y + image.offsetY - snapshot.offsetY;
    if (!snapshot.hasPixels() || sx < 0 || sy < 0 || sx >= snapshot.width || sy >= snapshot.height)
        return Vec4(0, 0, 0, 0);
    return Util::colorFromBytes(snapshot.pixels + (int64_t(sy) * snapshot.width + sx) * 4);
}

// A weighted pixel of a paint or erase that is not written straight: the snapshot's
// pixel blended with the colour, or faded, set through the cel.
struct WeightedBlend {
    Cel& cel;
    const ImageData& image;
    const ImageData& snapshot;
    Vec4 colour;
    PaintBlendMode mode;
    bool erase;

    void operator()(const SelectionPixel& s, float D) const
    {
        Vec4 S = snapshotColour(snapshot, image, s.x, s.y);
        if (erase)
            S.w *= 1.0f - D;
        else
            Util::blend(S, Vec4(colour.x, colour.y, colour.z, D), mode);
        cel.setImagePixel(IVec2(s.x, s.y), pack(S));
    }
};

// The freehand stroke's mask: the strongest weight each area pixel took so far.
struct PaintMask {
    std::vector<float>& weights;
    int minX, minY, width;

    // Whether D is stronger than the pixel's weight so far, which it then becomes.
    bool raise(const SelectionPixel& s, float D) const
    {
        const int64_t at = int64_t(s.x - minX) + int64_t(s.y - minY) * width;
        if (at < 0 || at >= int64_t(weights.size()) || weights[size_t(at)] >= D)
            return false;
        weights[size_t(at)] = D;
        return true;
    }
};

// The box of the pixels written straight; empty while x0 > x1.
struct WrittenBox {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;

    void add(int x, int y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

inline bool onImage(int x, int y, int w, int h) { return unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h); }

// The straight write of the colour's bytes into pixel (x, y) of the image's bytes,
// answering whether it lies on the image.
inline bool writeStraight(unsigned char* bytes, int w, int h, unsigned int value, int x, int y)
{
    if (!onImage(x, y, w, h))
        return false;
    std::memcpy(bytes + (size_t(y) * size_t(w) + size_t(x)) * 4, &value, 4);
    return true;
}

// Where a run of straight writes stopped: at the pixel that takes the blend (with its
// weight) or at the end; and the box grown by the run.
struct Run {
    const SelectionPixel* stop;
    float weight;
    WrittenBox box;
};

static_assert(sizeof(SelectionPixel) == 8, "a span compares the list's pixels by their bytes");

// From s, at full weight on the image, the span of the pixels that continue its row
// at the same weight written straight, up to the image's right edge (and the last x
// the list can hold); answers the pixel after the span.
inline const SelectionPixel* writeSpan(const SelectionPixel* s, const SelectionPixel* end, unsigned char* bytes,
                                       int w, unsigned int value)
{
    const ptrdiff_t room = std::min<ptrdiff_t>(end - s, std::min(w, INT16_MAX + 1) - s->x);
    unsigned char* const row = bytes + (size_t(s->y) * size_t(w) + size_t(s->x)) * 4;
    SelectionPixel next = *s;
    ptrdiff_t n = 0;
    do {
        std::memcpy(row + size_t(n) * 4, &value, 4);
        ++n;
        ++next.x;
    } while (n < room && std::memcmp(s + n, &next, sizeof next) == 0);
    return s + n;
}

// Full weights (at opacity a) written straight from s on, up to the first pixel that
// takes the blend; a row's span is clipped and grows the box once. Out of line and
// calling nothing, with everything it reads passed by value: its values stay in
// registers.
[[gnu::noinline]] Run straightRun(const SelectionPixel* s, const SelectionPixel* end, unsigned char* bytes, int w,
                                  int h, unsigned int value, float a, WrittenBox box)
{
    while (s != end) {
        const float d = s->weight * a;
        if (d == 1.0f) {
            if (!onImage(s->x, s->y, w, h)) {
                ++s;
                continue;
            }
            const SelectionPixel* const stop = writeSpan(s, end, bytes, w, value);
            box.add(s->x, s->y);
            box.add(stop[-1].x, s->y);
            s = stop;
        } else if (d != 0.0f && !(d < 0.0f)) {
            return Run{s, d, box};
        } else {
            ++s;
        }
    }
    return Run{end, 0.0f, box};
}

// Full-weight normal paint, and full erases, written straight into the image's bytes,
// and the box they cover; every other weight goes to the blend. Without a stroke mask
// the straight pixels go in runs between the blended ones.
struct StraightPixels {
    unsigned char* bytes;
    int width, height;
    unsigned int value;
    bool normal;
    float alpha;
    WrittenBox box;

    unsigned char* at(int x, int y) const { return bytes + (size_t(y) * size_t(width) + size_t(x)) * 4; }

    void paint(const std::vector<SelectionPixel>& pixels, const WeightedBlend& blend, const PaintMask* mask)
    {
        if (mask || !normal) {
            paintEach(pixels, blend, mask);
            return;
        }
        const SelectionPixel* const end = pixels.data() + pixels.size();
        for (const SelectionPixel* s = pixels.data(); s != end; ++s) {
            const Run run = straightRun(s, end, bytes, width, height, value, alpha, box);
            box = run.box;
            s = run.stop;
            if (s == end)
                break;
            blend(*s, run.weight);
        }
    }

    // Pixel by pixel; each pixel of a freehand stroke takes the strongest weight of
    // the stroke once.
    void paintEach(const std::vector<SelectionPixel>& pixels, const WeightedBlend& blend, const PaintMask* mask)
    {
        for (const SelectionPixel& s : pixels) {
            const float D = s.weight * alpha;
            if (D == 0.0f || (mask && !mask->raise(s, D)))
                continue;
            if (normal && D == 1.0f) {
                if (writeStraight(bytes, width, height, value, s.x, s.y))
                    box.add(s.x, s.y);
            } else if (!(D < 0.0f)) {
                blend(s, D);
            }
        }
    }
};

} // namespace

void PixelBrush::execute(bool starting)
{
    FavelApp& app = FavelApp::instance();
    if (app.showWarningIfWeCantDraw())
        return;
    Cel* cel = app.getCurrentCel();
    if (!cel || cel->mType != Cel::ImageCel) {
        Loggin::instance()(LOG_ECHO, "Can't draw with the pixel brush non a non-image cel\n");
        return;
    }
    if (starting)
        cel->openEditing();
    if (usingGPUBrushTool()) {
        drawStrokeToBuffer(gCurrentStroke, isPreviewable(), nullptr, currentBrush(true));
        gCurrentStroke.clear();
        if (useSoftBaking())
            bakeStrokeBuffer(true);
        app.postRedraw("Drawing Stroke", false);
        Util::queueInputEvents();
        return;
    }
    if (isFavelsSelector()) {
        selectFavelsAsPixels(starting);
        return;
    }
    if (!currentImage()) {
        Util::debuggerBreak("No buffer found in cel image!\n");
        return;
    }
    if (starting && !(mAction == BDT::Select && mSelectionMode == BDT::MoveSelection) && hasMoveBuffer()) {
        dropMoveBuffer(false);
        app.linkNextUndo();
    }
    const bool grades = mAction == BDT::Gradient || mAction == BDT::Noise;
    if (grades) {
        if (app.showWarningIfWeCantDraw())
            return;
        // Every drag step grades the image as it was at the stroke's start, grown anew.
        restorePreviousState();
    }
    if (mAction == BDT::Paint || grades)
        expandImageToHold(mLassoPixels);
    switch (mAction) {
    case BDT::Paint:
    case BDT::Erase: blendPixels(); break;
    case BDT::Select: selectPixels(starting); return;
    case BDT::Gradient:
    case BDT::Noise: applyPixelGradient(); break;
    }
    if (Cel* target = app.getCurrentCel())
        target->doneSettingPixels();
    app.postRedraw("Drew with pixel tool", false);
}

void PixelBrush::blendPixels()
{
    FavelApp& app = FavelApp::instance();
    const PixelSharedInfo info = gatherSharedData();
    const PaintBlendMode mode = app.paintBlendModesAllow() ? PaintBlendMode(app.mPaintBlendMode) : PaintBlendNormal;
    const bool erase = mAction == BDT::Erase;
    Vec4 k = app.getModifiedColor(1.0f);
    if (mScope == BDT::Freehand)
        k.w = 1.0f;
    const WeightedBlend blend{*info.cel, *info.image, mPreviousState, k, mode, erase};
    StraightPixels straight{info.image->pixels, info.image->width, info.image->height, erase ? 0u : pack(k),
                            mode == PaintBlendNormal, k.w, WrittenBox()};
    const PaintMask mask{strokeMask, info.minX, info.minY, info.width};
    straight.paint(mLassoPixels, blend, mScope == BDT::Freehand ? &mask : nullptr);
    // The cel learns the box of the pixels written straight once, through its corners.
    const WrittenBox& box = straight.box;
    if (box.x0 > box.x1)
        return;
    for (const IVec2 corner : {IVec2(box.x0, box.y0), IVec2(box.x1, box.y1)}) {
        unsigned int value;
        std::memcpy(&value, straight.at(corner.x, corner.y), 4);
        info.cel->setImagePixel(corner, value);
    }
}

void PixelBrush::selectPixels(bool starting)
{
    FavelApp& app = FavelApp::instance();
    mSelectionTexDirty = true;
    if (starting) {
        copyToPreviousState();
        if ((mSelectionMode == BDT::Add || mSelectionMode == BDT::Remove) && app.hasFavelSelection()) {
            convertFavelSelectionToPixelSelection(false);
            copyToPreviousState();
        } else if (mSelectionMode == BDT::Replace) {
            app.selectNone(false);
        }
        checkPixelSelectionLookup();
    }
    const PixelSharedInfo info = gatherSharedData();
    const bool subtract = mSelectionMode == BDT::Remove;
    for (const SelectionPixel& s : mLassoPixels) {
        const int lx = s.x - info.minX, ly = s.y - info.minY;
        const int64_t at = int64_t(lx) + int64_t(ly) * info.width;
        if (lx < 0 || lx >= info.width || at < 0 || at >= int64_t(pixelSelectionLookup.size())) {
            std::printf("%i x %i is off-image\n", lx, ly);
            continue;
        }
        float& L = pixelSelectionLookup[size_t(at)];
        if (subtract) {
            L = (1.0f - std::min(1.0f, std::max(0.0f, s.weight / std::max(0.01f, L)))) * L;
        } else if (s.weight > L) {
            if (L < selection_threshold && s.weight >= selection_threshold)
                pixelSelection.push_back(SelectionPixel{int16_t(lx), int16_t(ly), s.weight});
            L = s.weight;
        }
    }
    updateSelectionVectorOnUpclick = true;
    if (subtract)
        updateSelectionFromLookup();
    selectionOutlineDirty = true;
    std::printf("Pixel selection is up to %i\n", int(pixelSelection.size()));
}

void PixelBrush::selectFavelsAsPixels(bool starting)
{
    if (mSelectionMode == BDT::Replace) {
        if (starting)
            copyToPreviousState();
        BasicDrawingTool::execute(starting);
        return;
    }
    if (pixelSelection.empty()) {
        BasicDrawingTool::execute(starting);
        return;
    }
    const std::vector<SelectionPixel> kept = pixelSelection;
    pixelSelection.clear();
    BasicDrawingTool::selectFavels(mIndices, BDT::Replace);
    convertFavelSelectionToPixelSelection(true);
    const std::vector<SelectionPixel> added = pixelSelection;
    pixelSelection = kept;
    updateSelectionLookup();
    const PixelSharedInfo info = gatherSharedData();
    const float weight = mSelectionMode == BDT::Add ? 1.0f : 0.0f;
    for (const SelectionPixel& s : added)
        if (s.x >= 0 && s.y >= 0 && s.x < info.width && s.y < info.height &&
            size_t(s.y) * size_t(info.width) + size_t(s.x) < pixelSelectionLookup.size())
            pixelSelectionLookup[size_t(s.y) * size_t(info.width) + size_t(s.x)] = weight;
    updateSelectionFromLookup();
    selectionOutlineDirty = mSelectionTexDirty = true;
}

void PixelBrush::expandImageToHold(std::vector<SelectionPixel>& pixels)
{
    if (!currentImageIsExpandable() || pixels.empty())
        return;
    PixelSharedInfo info = gatherSharedData();
    // Paint past the canvas has nowhere to land: it is dropped before the growth is
    // measured, so the image never grows off the canvas.
    pixels.erase(std::remove_if(pixels.begin(), pixels.end(),
                                [&](const SelectionPixel& s) {
                                    return s.x < info.minX || s.x > info.maxX || s.y < info.minY || s.y > info.maxY;
                                }),
                 pixels.end());
    const ImageData& image = *info.image;
    int minX = 0, minY = 0, maxX = image.width - 1, maxY = image.height - 1;
    for (const SelectionPixel& s : pixels) {
        minX = std::min(minX, int(s.x));
        minY = std::min(minY, int(s.y));
        maxX = std::max(maxX, int(s.x));
        maxY = std::max(maxY, int(s.y));
    }
    if (minX >= 0 && minY >= 0 && maxX < image.width && maxY < image.height)
        return;
    const IVec2 origin(image.offsetX + minX, image.offsetY + minY);
    const int w = maxX - minX + 1, h = maxY - minY + 1;
    Loggin::instance()(LOG_INFO, "Expanding image to %i x %i at (%i, %i)\n", w, h, origin.x, origin.y);
    ImageData grown = image.remap(origin, w, h);
    if (!grown.hasPixels()) {
        Util::debuggerBreak("Can't expand the image to %i x %i\n", w, h);
        return;
    }
    const int oldWidth = info.width, oldHeight = info.height;
    info.cel->setImage(grown);
    info = gatherSharedData();
    if (info.width != oldWidth)
        Util::debuggerBreak("Total image width changed from %i x %i to %i x %i\n", oldWidth, oldHeight, info.width,
                            info.height);
    // The image and its pixels move by the same origin.
    for (SelectionPixel& s : pixels) {
        s.x = int16_t(s.x - minX);
        s.y = int16_t(s.y - minY);
    }
}

void PixelBrush::applyPixelGradient()
{
    FavelApp& app = FavelApp::instance();
    Gradient g = Gradient::fromSettings(mAction == BDT::Noise, mAction == BDT::Gradient);
    const std::vector<SelectionPixel> pixels = mLassoPixels;
    g.apply(pixels, pixelOf(mDownPos), pixelOf(app.getLocalMousePos()));
}

void PixelBrush::drawSingleSplot()
{
    if (!mDoingStroke) {
        Util::debuggerBreak("drawSingleSplot should only be called when doing a stroke");
        return;
    }
    FavelApp& app = FavelApp::instance();
    const Vec3 p = pixelOf(mLastPos);
    const float pressure = app.getPressureMode() != 0 ? app.input().penPressure() : 1.0f;
    const int size = app.getBrushSizeForPressure(pressure);
    const Vec4 c = app.getColorForPressure(pressure);
    getPixelsBetween(p, p, size, size, c.w, c.w, true, true, RasterPattern());
    for (StrokePoint& point : gCurrentStroke) {
        point.pressure = pressure;
        point.color = c;
        point.size = float(app.getBrushSize()) * 0.5f;
    }
    const float time = now();
    // A splot is a zero-length segment between the last splot's time and now.
    if (gCurrentStroke.size() == 1) {
        gCurrentStroke.push_back(gCurrentStroke.front());
        gCurrentStroke.front().time = mLastSplotTime;
        gCurrentStroke.back().time = time;
    }
    mLastSplotTime = time;
    execute(false);
}
