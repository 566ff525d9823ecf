// The timeline thumbnails: cel, frame and exported-frame previews, a few at a
// time on each tick within a time budget read from the profiler's clock.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Longest edge asked of drawPreview, which lowers it to the export's longest side when a document
// that isn't in vector mode is smaller.
constexpr int kPreviewEdge = 290;
// Key frames whose previews an exported frame can reuse.
constexpr int kMaxReusedKeyFrame = 2047;

// Seconds since the start, on the profiler's clock (which tests can step).
double nowSeconds() { return double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6; }

// Exported frames per key frame: the key frame and the tween frames after it.
int framesPerKey(const DocData& doc) { return std::max(0, int(doc.tweening)) + 1; }

// The stored previews grown with invalid images to hold index.
void storeAt(std::vector<ImageData>& previews, int index, const ImageData& image)
{
    // The index must not be negative, which both callers check first. The image must not be an
    // element of previews, because growing the vector can move its elements; the callers pass a
    // local.
    if (index >= int(previews.size()))
        previews.resize(size_t(index) + 1);
    previews[size_t(index)] = image;
}

} // namespace

// Each gap between key frames adds the tween frames. Mode 1 adds one more run after the last key
// frame, and mode 2 drops one frame when there are several. With 4 frames and tweening 2 that
// gives 10 by default, 12 in mode 1 and 9 in mode 2.
int FavelApp::getTotalExportedFrameCount() const
{
    const int f = mDocument.mFrameCount, t = framesPerKey(mDocument.mDocData) - 1, mode = mDocument.mDocData.propertyLooping;
    return f + t * (f - 1 + (mode == 1 ? 1 : 0)) - (f > 1 && mode == 2 ? 1 : 0);
}

// Works in order of urgency: noted cels, the current frame, the other frames, then gaps in the
// exported frames. Time is checked only before each item, so the last one may overrun the budget.
// Returns the number of frame previews updated; cels aren't counted.
int FavelApp::updatePreviews(int budgetMs)
{
    ScopedBlock block("updatePreviews");
    static bool drewAny = false;
    // Without a GL context drawToBuffer returns an empty image, which storeAt would then write
    // over a kept preview.
    if (mBlocked || !canRenderOffscreen())
        return 0;
    const double start = nowSeconds();
    const double deadline = start + double(budgetMs) / 1000.0;
    if (openStroke() || mFrameDriver.saveFrame || input().mouseDown(0) || Util::animationIsPlaying())
        return 0;
    const auto due = [&] { return nowSeconds() < deadline; };
    for (int c = 0; c < int(mDocument.mCels.size()) && due(); ++c) {
        if (mDocument.mCels[size_t(c)] && !mDocument.mCels[size_t(c)]->mPreviewNote.empty())
            updateCelPreview(c);
    }
    int drawn = 0;
    if (mDocument.mCurrentFrame < mDocument.mFrameCount && !mDocument.mFrames[size_t(mDocument.mCurrentFrame)].previewStatus.empty() && due()) {
        updateFramePreview(mDocument.mCurrentFrame);
        ++drawn;
    }
    for (int f = 0; f < mDocument.mFrameCount && due(); ++f) {
        if (!mDocument.mFrames[size_t(f)].previewStatus.empty()) {
            updateFramePreview(f);
            ++drawn;
        }
    }
    const float perFrame = float(framesPerKey(mDocument.mDocData));
    for (int i = 0; i < getTotalExportedFrameCount() && due(); ++i) {
        // Key frames updated above have already filled their own slots, so a valid image there
        // isn't made twice.
        if (i >= int(mTweenPreviews.size()) || !mTweenPreviews[size_t(i)].valid) {
            updateFramePreviewf(float(i) / perFrame);
            ++drawn;
        }
    }
    if (drawn == 0) {
        // The GUI is refreshed once, on the first call that draws nothing after one that drew,
        // rather than after every batch.
        if (drewAny)
            Util::updateGUIValues(true);
        drewAny = false;
        return 0;
    }
    drewAny = true;
    std::printf("Drew %i previews in %.2f ms\n", drawn, (nowSeconds() - start) * 1000.0);
    return drawn;
}

void FavelApp::updateCelPreview(int cel)
{
    ScopedBlock block("updateCelPreview");
    if (cel < 0 || cel >= int(mDocument.mCels.size()) || !mDocument.mCels[size_t(cel)])
        return;
    // Clearing the note keeps updatePreviews from picking this cel again on the next tick. No
    // image is drawn here.
    mDocument.mCels[size_t(cel)]->mPreviewNote.clear();
    postUpdatesForFramesWithCel(cel);
}

void FavelApp::updateFramePreview(int frame)
{
    ScopedBlock block("updateFramePreview");
    if (frame < 0 || frame >= mDocument.mFrameCount)
        return;
    const double start = nowSeconds();
    RenderData render;
    render.name = Util::stringWithFormat("Update frame %i preview", frame);
    render.frame = float(frame);
    ImageData image = drawPreview(kPreviewEdge, render, false);
    image.name = Util::stringWithFormat("Frame %i preview from %.2f", frame + 1, start);
    mDocument.mFrames[size_t(frame)].setPreviewData(image);
    // The same image also serves as the exported frame: with 3 frames per key, frame 2 goes to
    // slot 6. In mode 2 the last key frame's slot equals the exported count, so the list can be
    // longer than that count.
    storeAt(mTweenPreviews, int(float(frame) * float(framesPerKey(mDocument.mDocData)) + 0.001f), image);
    Util::updateFramePreviewInUI(frame);
    Loggin::instance()(2, "Update preview for frame %i took %.2f ms\n", frame, (nowSeconds() - start) * 1000.0);
}

void FavelApp::updateFramePreviewf(float frame)
{
    ScopedBlock block("updateFramePreviewf");
    const double start = nowSeconds();
    const int total = getTotalExportedFrameCount();
    // The small addition stops rounding from losing a slot: 4 / 3 times 3 may come out just under
    // 4 and would be cut to 3.
    const float position = float(framesPerKey(mDocument.mDocData)) * frame + 0.001f;
    // Before the start, past the end or not a number: the end, kept within an int.
    const int index = frame >= 0.0f && position < float(total) ? int(position) : total;
    if (index >= total) {
        Util::debuggerBreak("Updating frame %.2f (%i), which is more than our total count of %i\n", double(frame),
                            index, total);
        return;
    }
    const int key = int(std::lround(frame));
    ImageData image;
    // A position on a key frame takes that frame's valid preview, name included, instead of
    // rendering again.
    if (key <= kMaxReusedKeyFrame && key < mDocument.mFrameCount && std::fabs(frame - float(key)) < 0.01f &&
        mDocument.mFrames[size_t(key)].preview.valid) {
        image = mDocument.mFrames[size_t(key)].preview;
    } else {
        RenderData render;
        render.name = Util::stringWithFormat("Update floatframe %.2f preview", double(frame));
        render.frame = frame;
        image = drawPreview(kPreviewEdge, render, false);
        image.name = Util::stringWithFormat("FloatFrame %.2f (%i) preview from %.2f", double(frame), index, start);
    }
    storeAt(mTweenPreviews, index, image);
    Loggin::instance()(2, "Update preview for frame %.2f(%i) took %.2f ms\n", double(frame), index,
                       (nowSeconds() - start) * 1000.0);
}
