/*
 * Checks how a scene's list of render steps is rewritten so that the layers below and above the
 * current one can come from caches. FBO 98 holds the lower zone, FBO 99 the upper one, and FBO 97
 * takes a cropped copy of the upper. Nothing is drawn: a cache is only a flag, a padding and a
 * key, which rewrite() reads and captured() records from an earlier scene. Each case prepares that
 * state, rewrites the path once more and compares the steps as text; the second test compares the
 * written account of the same decisions.
 */
#include "RenderPathFixture.h"

#include "render/VerticalCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Five plain layers A .. E under the root; the rewrite of their path around the
// current layer, with the caches as a previous scene left them.
class VerticalCacheTest : public RenderPathFixture {
protected:
    // Layers are added from the bottom up, so mLayers[0] is A and mLayers[4] is E. The view takes
    // its size and zoom from the render once, here; later changes to mRender's frame or padding do
    // not reach it.
    void SetUp() override
    {
        RenderPathFixture::SetUp();
        for (const char* name : {"A", "B", "C", "D", "E"})
            mLayers.push_back(add(Layer::LayerPlain, name));
        mView.width = mRender.width;
        mView.height = mRender.height;
        mView.zoom = mRender.zoom;
        mView.glowSampling = 4;
    }

    // Plans the path afresh on each call and leaves both caches alone, so calling it twice in the
    // same state gives the same scene. A cache counts as filled only after captured() has been
    // given the result.
    CachedScene rewrite(bool audition = false, std::string* verdicts = nullptr) const
    {
        return applyVerticalCaching(app(), plan(-1, true), {mRender, mView, mLower, mUpper, audition, verdicts});
    }

    // What the executor records once a scene's capture steps have run.
    void captured(const CachedScene& scene)
    {
        // An index of -1 means the scene does not capture that zone, and the earlier cache is then
        // kept. The padding recorded is the one in mRender at this moment, so a case that wants a
        // different padding for the next scene must change it after this call.
        if (scene.lowerCaptureStep != -1)
            mLower = SceneCache{true, mRender.paddingX, scene.lowerKey};
        if (scene.upperCaptureStep != -1)
            mUpper = SceneCache{true, mRender.paddingX, scene.upperKey};
    }

    // Only the steps from firstStep to lastStep belong to the rewritten scene. lastStep is itself
    // included, hence the + 1 for the end of the range.
    std::vector<std::string> run(const CachedScene& scene) const
    {
        std::vector<RenderStep> steps(scene.steps.begin() + scene.firstStep, scene.steps.begin() + scene.lastStep + 1);
        return texts(steps);
    }

    // What add() returned for each layer, in stacking order; setCurrent() and blend() take these
    // values.
    std::vector<int> mLayers;
    SceneCacheKey mView;
    // Default-constructed caches stand for nothing captured yet, which makes the rewrite capture a
    // zone instead of reading it.
    SceneCache mLower;
    SceneCache mUpper;
};

// One starting state and the scene expected from it. The capture fields are step indices counted
// from 0, or -1 where the scene captures nothing.
struct CacheCase {
    const char* name;
    std::function<void()> before; // sets the current layer, and may capture a scene first
    std::vector<std::string> steps;
    // The FBO that holds the finished picture, which need not be the target of the last step: a
    // scene that captures the upper zone ends with a copy to FBO 99.
    int result;
    int lowerCapture;
    int upperCapture;
    bool audition = false;
};

TEST_F(VerticalCacheTest, PathsAreRewrittenAroundTheCurrentLayer)
{
    // In the first case FBO 99 serves twice. It first keeps the picture up to C while FBO 2 is
    // cleared to transparent, so that D and E are composited over nothing. The result in FBO 0 is
    // then laid over FBO 99, and only after that is it copied there as the cache. The upper
    // capture is therefore step 14, the second copy, and the picture is in FBO 1.
    const std::vector<CacheCase> cases = {
        {"both zones captured",
         [this] { setCurrent(mLayers[2]); },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite B to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Set FBO 98's size to that of FBO 0 (D=0, 0 FBOs left)",
             "Copy FBO 0's contents onto FBO 98 (D=0, 0 FBOs left)",
             "Draw C to FBO 1  (D=0, 6 FBOs left)",
             "Composite C on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw D to FBO 0  (D=0, 5 FBOs left)",
             "Copy FBO 2's contents onto FBO 99 (D=0, 0 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0) (D=0, 0 FBOs left)",
             "Composite D on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Draw E to FBO 2  (D=0, 5 FBOs left)",
             "Composite E on FBO 2 with FBO 1 onto FBO 0  (D=0, 5 FBOs left)",
             "Composite (No Layer) on FBO 0 with FBO 99 onto FBO 1  (D=0, 0 FBOs "
             "left)",
             "Copy FBO 0's contents onto FBO 99 (D=0, 0 FBOs left)",
         },
         1,
         4,
         14},
        // The lower cache, of the render's padding, is read where its copy would be.
        {"both zones used",
         [this] {
             // The first scene's captures are recorded with the same layer, frame and padding, so
             // both keys still match. C is composited directly on FBO 98, and FBO 99 goes over C's
             // result in FBO 2, which leaves the picture in FBO 3.
             setCurrent(mLayers[2]);
             captured(rewrite());
         },
         {
             "Draw C to FBO 1  (D=0, 6 FBOs left)",
             "Composite C on FBO 1 with FBO 98 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw D to FBO 0  (D=0, 5 FBOs left)",
             "Composite D on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Composite (No Layer) on FBO 99 with FBO 2 onto FBO 3  (D=0, 0 FBOs "
             "left)",
         },
         3,
         -1,
         -1},
        {"another current layer captures again",
         [this] {
             // The cache recorded for C holds A and B, but with D current the lower zone also
             // needs C, so it is captured again, one step later than before. Only E is left above,
             // and this single layer is drawn normally with no upper capture.
             setCurrent(mLayers[2]);
             captured(rewrite());
             setCurrent(mLayers[3]);
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite B to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite C to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Set FBO 98's size to that of FBO 0 (D=0, 0 FBOs left)",
             "Copy FBO 0's contents onto FBO 98 (D=0, 0 FBOs left)",
             "Draw D to FBO 1  (D=0, 6 FBOs left)",
             "Composite D on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw E to FBO 0  (D=0, 5 FBOs left)",
             "Composite E on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
         },
         1,
         5,
         -1},
        {"another frame captures again",
         [this] {
             // The frame changes after the caches were recorded at frame 0, so neither key matches
             // and the steps are those of the first case again.
             setCurrent(mLayers[2]);
             captured(rewrite());
             mRender.frame = 1.0f;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite B to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Set FBO 98's size to that of FBO 0 (D=0, 0 FBOs left)",
             "Copy FBO 0's contents onto FBO 98 (D=0, 0 FBOs left)",
             "Draw C to FBO 1  (D=0, 6 FBOs left)",
             "Composite C on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw D to FBO 0  (D=0, 5 FBOs left)",
             "Copy FBO 2's contents onto FBO 99 (D=0, 0 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0) (D=0, 0 FBOs left)",
             "Composite D on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Draw E to FBO 2  (D=0, 5 FBOs left)",
             "Composite E on FBO 2 with FBO 1 onto FBO 0  (D=0, 5 FBOs left)",
             "Composite (No Layer) on FBO 0 with FBO 99 onto FBO 1  (D=0, 0 FBOs "
             "left)",
             "Copy FBO 0's contents onto FBO 99 (D=0, 0 FBOs left)",
         },
         1,
         4,
         14},
        // The wider lower cache is cropped by its copy.
        {"a wider upper cache is cropped through the effect cache",
         [this] {
             // The padding is 4 while the caches are recorded and 2 for the scene under test.
             // Caches with more border than needed are still used, but through copies: FBO 98 goes
             // to FBO 0, and FBO 99 to FBO 97, which first gets the size of FBO 3. With equal
             // padding both are read directly.
             setCurrent(mLayers[2]);
             mRender.paddingX = 4;
             captured(rewrite());
             mRender.paddingX = 2;
         },
         {
             "Copy FBO 98's contents onto FBO 0 (D=0, 0 FBOs left)",
             "Draw C to FBO 1  (D=0, 6 FBOs left)",
             "Composite C on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw D to FBO 0  (D=0, 5 FBOs left)",
             "Composite D on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Set FBO 97's size to that of FBO 3 (D=0, 0 FBOs left)",
             "Copy FBO 99's contents onto FBO 97 (D=0, 0 FBOs left)",
             "Composite (No Layer) on FBO 97 with FBO 2 onto FBO 3  (D=0, 0 FBOs "
             "left)",
         },
         3,
         -1,
         -1},
        {"a narrower cache is captured again",
         [this] {
             // The opposite order: recorded with the padding of 0 that the loop sets, then needed
             // with 2. The caches have no pixels for the wider border, so both zones are drawn and
             // captured anew.
             setCurrent(mLayers[2]);
             captured(rewrite());
             mRender.paddingX = 2;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite B to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Set FBO 98's size to that of FBO 0 (D=0, 0 FBOs left)",
             "Copy FBO 0's contents onto FBO 98 (D=0, 0 FBOs left)",
             "Draw C to FBO 1  (D=0, 6 FBOs left)",
             "Composite C on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw D to FBO 0  (D=0, 5 FBOs left)",
             "Copy FBO 2's contents onto FBO 99 (D=0, 0 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0) (D=0, 0 FBOs left)",
             "Composite D on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Draw E to FBO 2  (D=0, 5 FBOs left)",
             "Composite E on FBO 2 with FBO 1 onto FBO 0  (D=0, 5 FBOs left)",
             "Composite (No Layer) on FBO 0 with FBO 99 onto FBO 1  (D=0, 0 FBOs "
             "left)",
             "Copy FBO 0's contents onto FBO 99 (D=0, 0 FBOs left)",
         },
         1,
         4,
         14},
        {"the current layer at the bottom captures no lower zone",
         [this] { setCurrent(mLayers[0]); },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=0, 6 FBOs left)",
             "Composite A on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw B to FBO 0  (D=0, 5 FBOs left)",
             "Copy FBO 2's contents onto FBO 99 (D=0, 0 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0) (D=0, 0 FBOs left)",
             "Composite B on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Draw C to FBO 2  (D=0, 5 FBOs left)",
             "Composite C on FBO 2 with FBO 1 onto FBO 0  (D=0, 5 FBOs left)",
             "Draw D to FBO 1  (D=0, 5 FBOs left)",
             "Composite D on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw E to FBO 0  (D=0, 5 FBOs left)",
             "Composite E on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Composite (No Layer) on FBO 1 with FBO 99 onto FBO 0  (D=0, 0 FBOs "
             "left)",
             "Copy FBO 1's contents onto FBO 99 (D=0, 0 FBOs left)",
         },
         0,
         -1,
         14},
        {"the current layer at the top has no upper zone",
         [this] { setCurrent(mLayers[4]); },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite B to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite C to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite D to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Set FBO 98's size to that of FBO 0 (D=0, 0 FBOs left)",
             "Copy FBO 0's contents onto FBO 98 (D=0, 0 FBOs left)",
             "Draw E to FBO 1  (D=0, 6 FBOs left)",
             "Composite E on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
         },
         2,
         6,
         -1},
        {"no layer current: nothing is cached",
         [] { setCurrent(-1); },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=1, 6 FBOs left)",
             "Composite A on FBO 1 with FBO 0 onto FBO 2  (D=1, 5 FBOs left)",
             "Draw B to FBO 0  (D=1, 5 FBOs left)",
             "Composite B on FBO 0 with FBO 2 onto FBO 1  (D=1, 5 FBOs left)",
             "Draw C to FBO 2  (D=1, 5 FBOs left)",
             "Composite C on FBO 2 with FBO 1 onto FBO 0  (D=1, 5 FBOs left)",
             "Draw D to FBO 1  (D=1, 5 FBOs left)",
             "Composite D on FBO 1 with FBO 0 onto FBO 2  (D=1, 5 FBOs left)",
             "Draw E to FBO 0  (D=1, 5 FBOs left)",
             "Composite E on FBO 0 with FBO 2 onto FBO 1  (D=1, 5 FBOs left)",
         },
         1,
         -1,
         -1},
        {"auditioning caches no upper zone",
         [this] { setCurrent(mLayers[2]); },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite B to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Set FBO 98's size to that of FBO 0 (D=0, 0 FBOs left)",
             "Copy FBO 0's contents onto FBO 98 (D=0, 0 FBOs left)",
             "Draw C to FBO 1  (D=0, 6 FBOs left)",
             "Composite C on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw D to FBO 0  (D=0, 5 FBOs left)",
             "Composite D on FBO 0 with FBO 2 onto FBO 1  (D=0, 5 FBOs left)",
             "Draw E to FBO 2  (D=0, 5 FBOs left)",
             "Composite E on FBO 2 with FBO 1 onto FBO 0  (D=0, 5 FBOs left)",
         },
         0,
         4,
         -1,
         true},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have recorded caches or changed the padding and frame, so all four
        // are reset. This must come before c.before(), which relies on a padding of 0 and frame 0
        // and then makes its own changes. The current layer needs no reset, since each case sets
        // it.
        mLower = SceneCache();
        mUpper = SceneCache();
        mRender.paddingX = 0;
        mRender.frame = 0.0f;
        c.before();
        // Any scene captured inside before() was only preparation; this is the one that is
        // checked.
        const CachedScene scene = rewrite(c.audition);
        EXPECT_EQ(run(scene), c.steps);
        EXPECT_EQ(scene.resultFBO, c.result);
        // With A current only the background clear lies below it, so there is no lower zone to
        // capture. With E current the copy to FBO 98 follows the clear, four layers and a size
        // step, which makes it step 6.
        EXPECT_EQ(scene.lowerCaptureStep, c.lowerCapture);
        EXPECT_EQ(scene.upperCaptureStep, c.upperCapture);
    }
}

// The rewrite's account for the render-step dump, each step's verdict shortened to
// its index and reason: why the upward scan passed over or stopped at each step,
// and what the scene does with each cache. Asking for it leaves the rewrite as it is.
TEST_F(VerticalCacheTest, TheVerdictsTellWhyEachStepIsOrIsNotCached)
{
    struct VerdictCase {
        const char* name;
        std::function<void()> before;
        std::vector<std::string> lines;
    };
    const char* kCache = "Cachable!";
    const char* kSkip = "Not a composite step.  Skipping";
    // The scan runs from the last step downwards. In the first case 10 and 8 are the composites of
    // E and D, 9 and 7 the draws in between, which are passed over, and 6 is the composite of the
    // current layer C, where it stops. The upper zone starts at the lowest cacheable step reached,
    // 8.
    const std::vector<VerdictCase> cases = {
        {"both zones captured",
         [this] { setCurrent(mLayers[2]); },
         {"Will capture lower cache until step 2", std::string("10 ") + kCache, std::string("9 ") + kSkip,
          std::string("8 ") + kCache, std::string("7 ") + kSkip,
          "6 Current Layer or unflatted parent found.  Quitting.", "Capture upper cache from step 8"}},
        {"both zones used",
         [this] {
             // With the lower cache in use, the size and copy steps that would fill FBO 98 are not
             // there, so every index is two lower than in the case above: C's composite is step 4
             // instead of 6.
             setCurrent(mLayers[2]);
             captured(rewrite());
         },
         {"Will use lower cache until step 2", std::string("8 ") + kCache, std::string("7 ") + kSkip,
          std::string("6 ") + kCache, std::string("5 ") + kSkip,
          "4 Current Layer or unflatted parent found.  Quitting.", "Draw upper cache from step 6",
          "Read lower cache in place from step 3"}},
        // Last: the blend stays.
        {"a blend above the current layer keeps the upper zone out",
         [this] {
             // E is the topmost layer, so its composite is the first step the scan meets. It ends
             // there with nothing cacheable found, and no line about an upper cache follows.
             blend(mLayers[4], "Multiply");
             setCurrent(mLayers[2]);
         },
         {"Will capture lower cache until step 2", "10 Non-normal blend or additive glow found.  Quitting."}},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the caches are reset, as no case here changes the padding or the frame.
        mLower = SceneCache();
        mUpper = SceneCache();
        c.before();
        std::string verdicts;
        const CachedScene told = rewrite(false, &verdicts);
        // The second rewrite starts from the same caches, because the first did not alter them;
        // the only difference is whether an account was asked for.
        EXPECT_EQ(run(told), run(rewrite())) << "asking for the verdicts changed the rewrite";

        std::vector<std::string> lines;
        size_t from = 0;
        while (from < verdicts.size()) {
            // find() gives npos when the last line has no newline. Taking the smaller value turns
            // that into the end of the text, and the step past it then ends the loop.
            const size_t end = std::min(verdicts.find('\n', from), verdicts.size());
            std::string line = verdicts.substr(from, end - from);
            from = end + 1;
            if (line.empty())
                continue;
            const std::string check = "check step ";
            // Only the lines on single steps are shortened; those on what happens to a cache are
            // compared in full.
            if (line.compare(0, check.size(), check) == 0) {
                // The last "..." is the one that counts, since the reason is what follows it.
                const size_t reason = line.rfind("...");
                // Keeps the digits between the prefix and the colon, then the reason. For step 10
                // the colon is at position 13 and the prefix is 11 long, so two characters are
                // taken, giving "10 Cachable!".
                line = line.substr(check.size(), line.find(':') - check.size()) + " " + line.substr(reason + 3);
            }
            lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines) << verdicts;
    }
}
