/*
 * Checks which combinations of buffer ids a render step accepts, which pool slots a path reports
 * as used, and what text a step gives to the log. The tests run tables of cases whose names or
 * texts appear in a failure message. The first two work on plain steps and need no running app,
 * while the last two take a document from the fixture and read the shared log. Steps are mostly
 * filled field by field, so that invalid ones can be built as easily as valid ones.
 */
#include "RenderPathFixture.h"

#include "document/Document.h"
#include "foundation/Loggin.h"
#include "render/RenderStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The value -1 stands for no buffer, so a case lists ids just as far as its kind needs them.
// Nothing is checked here; that is left to verifyStep.
RenderStep step(int type, int dst, int src = -1, int aux = -1, int lower = -1)
{
    RenderStep s;
    s.type = type;
    s.dstFBO = dst;
    s.srcFBO = src;
    s.auxFBO = aux;
    s.lowerFBO = lower;
    return s;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(RenderStepTest, VerifyStepAcceptsOnlyStepsThatCanRun)
{
    struct Case {
        const char* name;
        RenderStep step;
        bool valid;
    };
    // Ids 0 to 7 are pool slots and 97 to 99 are caches, while 8, 100 and negative ids are
    // refused. Reading and writing one buffer is refused for a copy, a composite or a clip but
    // allowed for a post-process. A clip may leave its lowerFBO at -1, yet once given it must
    // differ from the target.
    const std::vector<Case> cases = {
        {"draw", step(RenderStep::Draw, 0), true},
        {"draw without a target", step(RenderStep::Draw, -1), false},
        {"composite", step(RenderStep::Composite, 2, 1, 0), true},
        {"composite without a source", step(RenderStep::Composite, 2, -1, 0), false},
        {"composite without an under buffer", step(RenderStep::Composite, 2, 1, -1), false},
        {"composite of a buffer over itself", step(RenderStep::Composite, 2, 1, 1), false},
        {"composite onto its under buffer", step(RenderStep::Composite, 2, 1, 2), false},
        {"composite onto its source", step(RenderStep::Composite, 1, 1, 0), false},
        {"composite over the upper cache", step(RenderStep::Composite, 6, 99, 5), true},
        {"post-process in place", step(RenderStep::PostProcess, 3, 3), true},
        {"post-process without a source", step(RenderStep::PostProcess, 3), false},
        {"copy from the lower cache", step(RenderStep::Copy, 4, 98), true},
        {"copy onto itself", step(RenderStep::Copy, 4, 4), false},
        {"copy from a buffer that does not exist", step(RenderStep::Copy, 4, 8), false},
        {"copy into a buffer that does not exist", step(RenderStep::Copy, 100, 0), false},
        {"clip", step(RenderStep::Clip, 3, 1, 2), true},
        {"clip of an adjustment over what lies under it", step(RenderStep::Clip, 3, 1, 2, 0), true},
        {"clip onto its lower buffer", step(RenderStep::Clip, 3, 1, 2, 3), false},
        {"clip against itself", step(RenderStep::Clip, 3, 1, 1), false},
        {"size matching checks only its target", step(RenderStep::MatchSize, 97, -1), true},
        {"size matching without a target", step(RenderStep::MatchSize, -1, 0), false},
        {"overlay without a source", step(RenderStep::Overlay, 1), false},
        {"clear of the effect cache", step(RenderStep::ClearZero, 97), true},
        {"clear of a negative buffer", step(RenderStep::ClearBackground, -5), false},
        {"unknown kind", step(12, 0), false},
    };
    const Document document;
    for (const Case& c : cases)
        EXPECT_EQ(c.step.verifyStep(document, true), c.valid) << c.name;
}

TEST(RenderStepTest, FBOMaskNamesThePoolSlotsOnly)
{
    struct Case {
        const char* name;
        std::vector<RenderStep> steps;
        int result;
        int mask;
    };
    // Slot n sets bit n, and the result buffer counts like a step's field. The clip on 1, 2, 3 and
    // 4 with result 5 gives 2 + 4 + 8 + 16 + 32 = 62, or 0x3E. In the cache case just slots 0 and
    // 6 remain, giving 1 + 64 = 0x41.
    const std::vector<Case> cases = {
        {"empty path", {}, -1, 0},
        {"the result alone", {}, 7, 0x80},
        {"every field counts", {step(RenderStep::Clip, 1, 2, 3, 4)}, 5, 0x3E},
        {"caches and none add nothing",
         {step(RenderStep::Copy, 98, 0), step(RenderStep::Composite, 6, 99, 97)},
         -1,
         0x41},
        {"bad ids add nothing", {step(RenderStep::Copy, 8, -3), step(RenderStep::Draw, 100)}, 2, 0x04},
    };
    for (const Case& c : cases) {
        RenderPath path;
        path.steps = c.steps;
        path.resultFBO = c.result;
        EXPECT_EQ(path.getFBOMask(), c.mask) << c.name;
    }
}

class RenderStepReportTest : public RenderPathFixture {};

TEST_F(RenderStepReportTest, ABrokenStepIsReportedOnce)
{
    // The log may already hold text from earlier work, so its length is noted and the test looks
    // only at what is added after it.
    const size_t start = Loggin::instance().fullLog().size();
    // Each round builds a new step, so the memory of what was reported cannot sit in the step
    // object itself.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(RenderStep::copy(5, 5, "feedback").verifyStep(app().document()));
    const std::string log = Loggin::instance().fullLog().substr(start);
    EXPECT_EQ(count(log, "Broken render step:  Copy FBO 5's contents onto FBO 5(feedback)"), 1u);
}

TEST_F(RenderStepReportTest, TextsNameTheLayerOrNone)
{
    const int a = add(Layer::LayerPlain, "Ink");
    RenderStep overlay = step(RenderStep::Overlay, 1, 2);
    // All four values are exact in binary. 0.125 lies halfway between two decimals and is printed
    // as 0.12, not 0.13.
    overlay.color = {0.5f, 0.25f, 1.0f, 0.125f};
    RenderStep cached = RenderStep::layer(a, 3, "");
    cached.cacheable = true;
    struct Case {
        RenderStep step;
        std::string text;
    };
    // The id 7 and kCacheLayer both come out as "(No Layer)" instead of failing. An unknown kind,
    // such as 42, gives a fixed sentence without the closing D and FBO counts.
    const std::vector<Case> cases = {
        {cached, "Draw Ink to FBO 3 [cacheable] (D=0, 0 FBOs left)"},
        {RenderStep::postProcess(7, 1, ""), "Post-process FBO 1 via (No Layer) (D=0, 0 FBOs left)"},
        {RenderStep::composite(RenderStep::kCacheLayer, 4, 99, 3, ""),
         "Composite (No Layer) on FBO 4 with FBO 99 onto FBO 3  (D=0, 0 FBOs "
         "left)"},
        {overlay, "Overlay FBO 2 onto FBO 1. Color: 0.50, 0.25, 1.00, 0.12 (D=0, "
                  "0 FBOs left)"},
        {step(RenderStep::MatchSize, 97, 6), "Set FBO 97's size to that of FBO 6 (D=0, 0 FBOs left)"},
        {step(42, 0), "invalid selection.  Yo what kind of pizza you guys want?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step.toString(app().document()), c.text);
}
