/*
 * Rewrites a render path so that the layers below and above the current one can come from cached
 * pictures. applyVerticalCaching() has a Rewrite edit the copy made by wholeScene(), so the
 * caller's path stays as it was. The lower zone is settled first, because the search for the upper
 * one stops at its boundary; reading the lower cache in place comes last, on the finished list. A
 * zone either gains steps that capture its picture or, when SceneCache::serves() agrees, uses the
 * stored one. Nothing is drawn here: the result is a step list, the range to run and the buffer
 * holding the picture.
 */
#include "render/VerticalCache.h"

#include "document/Document.h"
#include "document/Favels.h"
#include "document/Layer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

bool SceneCacheKey::operator==(const SceneCacheKey& o) const
{
    // Zoom, pan and the other values are compared exactly, so the smallest change makes the cached
    // picture miss.
    return currentLayer == o.currentLayer && frame == o.frame && boundaryLayer == o.boundaryLayer && width == o.width &&
           height == o.height && zoom == o.zoom && panX == o.panX && panY == o.panY && pixelScale == o.pixelScale &&
           postZoom == o.postZoom && supersampling == o.supersampling && glowSampling == o.glowSampling;
}

bool SceneCache::serves(const SceneCacheKey& wanted, int wantedPadding) const
{
    // Padding may be larger than wanted but not smaller: a picture captured with 64 serves a
    // request for 32, not the reverse.
    return valid && padding >= wantedPadding && key == wanted;
}

namespace {

class Rewrite {
public:
    // The added 0.001 puts a frame just short of a whole number, such as 2.9995, on cel frame 3
    // instead of 2.
    Rewrite(const Document& document, const RenderPath& path, const VerticalCacheInput& in)
        : mDocument(document), mIn(in), mCurrent(document.getCurrentLayer()),
          mCurrentLayer(document.getLayer(mCurrent)),
          mCelFrame(int(in.render.frame + 0.001f))
    {
        mOut = wholeScene(path);
    }

    CachedScene run()
    {
        zones();
        readLowerCacheInPlace();
        return mOut;
    }

private:
    void zones()
    {
        const int n = int(mOut.steps.size());
        // Still holds after lowerZone(), whose added steps follow a composite and so land before a
        // closing post-process.
        const bool rootPP =
            n > 0 && mOut.steps.back().type == RenderStep::PostProcess && mOut.steps.back().layerNum == -1;
        if (n >= 2)
            findLower();
        if (mOut.lowerBoundary != -1)
            lowerZone();
        if (!mIn.layerAudition && n >= 4)
            findUpper();
        // A zone starting at the very last step is left alone; useUpper() also relies on a step
        // following U when it erases from k + 1.
        const int U = mOut.upperStart;
        if (U == -1 || U + 1 >= int(mOut.steps.size()))
            return;
        // This reference points into the step vector, so the key and the buffer a are taken from
        // it before steps are inserted or erased.
        const RenderStep& first = mOut.steps[size_t(U)];
        // The picture under the first upper layer: a fast-road layer draws onto it.
        const int a = first.type == RenderStep::Composite ? first.auxFBO : first.dstFBO;
        mOut.upperKey = keyFor(first.layerNum);
        if (mIn.upper.serves(mOut.upperKey, mIn.render.paddingX)) {
            note("Draw upper cache from step %i\n", U);
            useUpper(a, rootPP);
        } else {
            note("Capture upper cache from step %i\n", U);
            captureUpper(a, rootPP);
        }
    }

    // The steps after a used lower cache read it where they would read its copy,
    // when the cache is the copy's size (captured with the render's padding) and the
    // copy's buffer is only read until a step overwrites it: the copy would cost a
    // pass per attachment.
    void readLowerCacheInPlace()
    {
        if (!mOut.lowerUsed || mIn.lower.padding != mIn.render.paddingX)
            return;
        const int copy = mOut.firstStep;
        const int b = mOut.steps[size_t(copy)].dstFBO;
        // Pointers are gathered first and changed only after the scan, so the early return below
        // leaves the list untouched when a step draws onto the copy and needs it as a real buffer.
        std::vector<int*> reads;
        bool overwritten = false;
        for (int i = copy + 1; i <= mOut.lastStep && !overwritten; ++i) {
            RenderStep& s = mOut.steps[size_t(i)];
            // A step's reads are gathered before its target is examined, because the step that
            // overwrites b may still read the old picture.
            for (int* id : {&s.srcFBO, &s.auxFBO, &s.lowerFBO}) {
                if (*id == b)
                    reads.push_back(id);
            }
            if (s.dstFBO != b)
                continue;
            if (!s.overwritesTarget())
                return;
            overwritten = true;
        }
        // With no later step replacing b, the final picture is the cached one itself.
        if (!overwritten && mOut.resultFBO == b)
            mOut.resultFBO = RenderStep::kLowerCacheFBO;
        for (int* id : reads)
            *id = RenderStep::kLowerCacheFBO;
        mOut.firstStep = copy + 1;
        note("Read lower cache in place from step %i\n", copy + 1);
    }

    // A line for the dump, when it asked for the verdicts.
    void note(const char* format, ...) const
    {
        if (!mIn.verdicts)
            return;
        // The first vsnprintf() only measures the text. It uses up its argument list, so it gets a
        // copy and the second call the original. The extra character is room for the terminator,
        // removed again before appending; a failed measurement appends nothing.
        va_list args, sizing;
        va_start(args, format);
        va_copy(sizing, args);
        const int length = std::vsnprintf(nullptr, 0, format, sizing);
        va_end(sizing);
        std::string line(size_t(std::max(length, 0)) + 1, '\0');
        std::vsnprintf(&line[0], line.size(), format, args);
        va_end(args);
        line.pop_back();
        *mIn.verdicts += line;
    }

    const Layer* layerOf(const RenderStep& s) const { return mDocument.getLayer(s.layerNum < -1 ? -2 : s.layerNum); }
    bool showsCurrentCel(const Layer* l) const
    {
        return l && mDocument.celResolvesToCurrentCel(l->getCelAtFrame(mCelFrame));
    }
    static bool isComposite(const RenderStep& s)
    {
        return s.type == RenderStep::Composite || s.type == RenderStep::DrawComposite;
    }

    SceneCacheKey keyFor(int boundaryLayer) const
    {
        // Size, zoom, pan and sampling come from the view; the three fields set here tie the
        // picture to the selection, the frame and the layer where the zone begins or ends.
        SceneCacheKey key = mIn.view;
        key.currentLayer = mCurrent;
        key.frame = mIn.render.frame;
        key.boundaryLayer = boundaryLayer;
        return key;
    }

    void insert(int at, std::initializer_list<RenderStep> steps)
    {
        // Steps from this position on move up and references into the vector may dangle, so
        // callers must recompute indices they took earlier.
        mOut.steps.insert(mOut.steps.begin() + at, steps);
        mOut.lastStep += int(steps.size());
    }

    static RenderStep glowCopy(int source, int target)
    {
        RenderStep s = RenderStep::copy(source, target, "");
        s.copyGlow = true;
        return s;
    }

    // The last root-level composite that lies wholly below the current layer.
    void findLower()
    {
        // The scan runs upwards and stops at the first step that belongs to the current layer or
        // shows its cel, since that content may change. Each fitting step replaces the one before:
        // with composites at 2 and 4 and the current layer at 5, the boundary is 4.
        for (int i = 1; i < int(mOut.steps.size()); ++i) {
            const RenderStep& s = mOut.steps[size_t(i)];
            const Layer* y = layerOf(s);
            if (s.layerNum == mCurrent || showsCurrentCel(y))
                return;
            // Layers inside a selected group are passed over without ending the scan, so they
            // never become the boundary.
            if (y && !(mCurrentLayer && mCurrentLayer->isAncestorOf(y)) && isComposite(s) && s.depth == 0 &&
                !y->isClippingMask())
                mOut.lowerBoundary = i;
        }
    }

    void lowerZone()
    {
        const int L = mOut.lowerBoundary;
        const int Lb = mOut.steps[size_t(L)].dstFBO;
        mOut.lowerKey = keyFor(mOut.steps[size_t(L)].layerNum);
        if (mIn.lower.serves(mOut.lowerKey, mIn.render.paddingX)) {
            // The copy leaves the cached picture where step L would have left it.
            mOut.steps[size_t(L)] = glowCopy(RenderStep::kLowerCacheFBO, Lb);
            // Steps before L stay in the list but fall outside the range to run, so the indices of
            // the others do not change.
            mOut.firstStep = L;
            mOut.lowerUsed = true;
            note("Will use lower cache until step %i\n", L);
            return;
        }
        note("Will capture lower cache until step %i\n", L);
        // With L = 4, the resize goes to 5 and the copy to 6, which is the capture step. The cache
        // must have the buffer's size before it is copied into.
        insert(L + 1,
               {RenderStep::matchSize(Lb, RenderStep::kLowerCacheFBO, ""), glowCopy(Lb, RenderStep::kLowerCacheFBO)});
        mOut.lowerCaptureStep = L + 2;
    }

    // Quit ends the scan, Skip passes a step over and Cache moves the start of the zone down to
    // it. A skipped step still belongs to the zone when a lower one is cacheable.
    enum class Verdict { Quit, Skip, Cache };
    struct Weighed {
        Verdict verdict;
        const char* reason;
    };

    // What the downward scan for the upper zone makes of a step of layer y.
    Weighed weighUpper(const RenderStep& s, const Layer& y) const
    {
        if (mCurrent < 0)
            return {Verdict::Quit, "Root selected.  Quitting."};
        if (y.mNumber == mCurrent || (s.depth > 0 && y.isAncestorOf(mCurrentLayer)))
            return {Verdict::Quit, "Current Layer or unflatted parent found.  Quitting."};
        if (showsCurrentCel(&y))
            return {Verdict::Quit, "Current Cel Found.  Quitting."};
        if (y.mType == Layer::LayerAdjustment && y.mParent == -1 && y.hasActivePostShaders())
            return {Verdict::Quit, "Root-level adjustment layer.  Quitting."};
        // The zone is composited onto transparency and laid over the picture later, which gives
        // the same result only if no layer in it blends with what lies beneath in another way.
        if (y.mStatic.blendMode != "Normal")
            return {Verdict::Quit, "Non-normal blend or additive glow found.  Quitting."};
        if (y.mStatic.clipped)
            return {Verdict::Skip, "Clipped.  Skipping."};
        if (!isComposite(s))
            return {Verdict::Skip, "Not a composite step.  Skipping"};
        if (y.mParent != -1 && s.depth > 0)
            return {Verdict::Skip, "Not zero-depth.  Skipping"};
        return {Verdict::Cache, "Cachable!"};
    }

    void findUpper()
    {
        // Going down from the top, the lowest cacheable step before a Quit wins: with Cache at 7,
        // Skip at 6, Cache at 5 and Quit at 4, the zone starts at 5 and includes 6.
        for (int i = int(mOut.steps.size()) - 1; i > mOut.lowerBoundary && i > mOut.firstStep && i >= 3; --i) {
            RenderStep& s = mOut.steps[size_t(i)];
            const Layer* y = layerOf(s);
            if (!y)
                continue;
            const Weighed w = weighUpper(s, *y);
            note("\ncheck step %i:%s...%s", i, s.toString(mDocument).c_str(), w.reason);
            if (w.verdict == Verdict::Quit)
                break;
            if (w.verdict == Verdict::Cache) {
                s.upperCacheable = true;
                mOut.upperStart = i;
            }
        }
        // Ends the last verdict's line.
        note("\n");
    }

    // The upper layers are composited onto transparency and kept in the upper
    // cache; the picture so far is parked there until they are laid over it.
    void captureUpper(int a, bool rootPP)
    {
        const int U = mOut.upperStart;
        // The picture must be parked before its buffer is emptied; the upper layers then draw onto
        // the empty buffer.
        insert(U, {glowCopy(a, RenderStep::kUpperCacheFBO), RenderStep::empty(a, "")});
        // The last step before a closing root post-process. For 8 steps with U = 5 and such a
        // step, the list has 10 now and last is 8; the composite goes to 9, the capture to 10 and
        // the post-process ends at 11.
        const int last = int(mOut.steps.size()) - (rootPP ? 2 : 1);
        const int x = mOut.steps[size_t(last)].dstFBO;
        // A neighbouring buffer, never x itself, since the composite reads x while writing y: 3
        // gives 2, and 0 gives 1.
        const int y = x <= 0 ? 1 : x - 1;
        if (rootPP)
            mOut.steps.back().srcFBO = mOut.steps.back().dstFBO = y;
        // The order matters: the composite reads the parked picture from the upper cache, and only
        // then does the copy replace it with the upper layers alone.
        insert(last + 1, {RenderStep::composite(RenderStep::kCacheLayer, x, RenderStep::kUpperCacheFBO, y, ""),
                          glowCopy(x, RenderStep::kUpperCacheFBO)});
        mOut.upperCaptureStep = last + 2;
        mOut.resultFBO = y;
    }

    void useUpper(int a, bool rootPP)
    {
        const int U = mOut.upperStart;
        // Walks down from U to find the last step to keep, k, but not below firstStep, where a
        // lower cache copy may stand. With a DrawComposite at U = 6 and a root-level Composite at
        // 5, k goes from 7 to 6 to 5, so step 5 stays and the rest is erased.
        int k = U + 1;
        if (mOut.firstStep < U + 1) {
            do {
                const RenderStep& s = mOut.steps[size_t(k - 1)];
                const Layer* y = layerOf(s);
                const bool rootLevel = (y && y->mParent == -1) || s.depth == 0;
                if (rootLevel && s.type == RenderStep::Composite) {
                    --k;
                    break;
                }
                if (rootLevel && y && y->mType == Layer::LayerAdjustment)
                    break;
                --k;
            } while (k > mOut.firstStep);
        }
        mOut.steps.erase(mOut.steps.begin() + k + 1, mOut.steps.end());
        // Differs from a, so the composite does not write the buffer it reads: 2 gives 3, and 7
        // gives 6.
        const int y = a > 6 ? 6 : a + 1;
        int source = RenderStep::kUpperCacheFBO;
        if (mIn.upper.padding > mIn.render.paddingX) {
            // The centred copy crops the wider cached picture.
            mOut.steps.push_back(RenderStep::matchSize(y, RenderStep::kPfxCacheFBO, ""));
            mOut.steps.push_back(glowCopy(RenderStep::kUpperCacheFBO, RenderStep::kPfxCacheFBO));
            source = RenderStep::kPfxCacheFBO;
        }
        mOut.steps.push_back(RenderStep::composite(RenderStep::kCacheLayer, source, a, y, ""));
        // The root post-process was erased with the tail, so it is added again, now working on y.
        if (rootPP)
            mOut.steps.push_back(RenderStep::postProcess(-1, y, ""));
        mOut.resultFBO = y;
        // Erasing and push_back() bypass insert(), so the end of the range is set anew.
        mOut.lastStep = int(mOut.steps.size()) - 1;
        mOut.upperUsed = true;
    }

    const Document& mDocument;
    // Held by reference, as is the document, so a Rewrite must not outlive its arguments;
    // applyVerticalCaching() uses it only as a temporary.
    const VerticalCacheInput& mIn;
    // Must stay declared before mCurrentLayer, whose initialiser reads it.
    const int mCurrent;
    const Layer* mCurrentLayer;
    const int mCelFrame;
    CachedScene mOut;
};

} // namespace

CachedScene wholeScene(const RenderPath& path)
{
    CachedScene scene;
    scene.steps = path.steps;
    // An empty path gives -1, below firstStep or equal to no index, so there is no last step to
    // run.
    scene.lastStep = int(path.steps.size()) - 1;
    scene.resultFBO = path.resultFBO;
    return scene;
}

CachedScene applyVerticalCaching(const Document& document, const RenderPath& path, const VerticalCacheInput& in)
{
    return Rewrite(document, path, in).run();
}

CachedScene applyVerticalCaching(const FavelApp& app, const RenderPath& path, const VerticalCacheInput& in)
{
    return applyVerticalCaching(app.document(), path, in);
}
