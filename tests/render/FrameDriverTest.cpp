// What a frame of the main canvas is made from: the turbo rule on its own and
// through the periodic update, the main view's render parameters from the
// document and the view, and the lower resolution of a render that enlarges
// whole pixels.
#include "document/AppFixture.h"
#include "render/FrameDriver.h"
#include "render/RenderFlags.h"
#include "support/SteppingClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Turbo = FrameDriver::Turbo;

TEST(FrameDriverTurbo, ForcedOrPlayingOrStickyIsOnAndSlowInteractionSticksFromTheNextFrame)
{
    struct Case {
        const char* name;
        FrameDriver::TurboInputs in;
        Turbo expected;
    };
    //                forced allowed reducible playing sticky seconds interaction
    const Case cases[] = {
        {"forced beats everything", {true, false, false, false, false, 0.0f, 0.0f}, Turbo::On},
        {"not allowed", {false, false, true, true, true, 1.0f, 1.0f}, Turbo::Off},
        {"nothing to reduce", {false, true, false, true, true, 1.0f, 1.0f}, Turbo::Off},
        {"playback", {false, true, true, true, false, 0.0f, 0.0f}, Turbo::On},
        {"sticky", {false, true, true, false, true, 0.0f, 0.0f}, Turbo::On},
        {"slow while interacting", {false, true, true, false, false, 0.03f, 0.05f}, Turbo::StickFromNextFrame},
        {"just fast enough", {false, true, true, false, false, 0.0299f, 0.05f}, Turbo::Off},
        {"slow but idle", {false, true, true, false, false, 0.5f, 0.0f}, Turbo::Off},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameDriver::turbo(c.in), c.expected) << c.name;
}

TEST(FrameDriverPostZoom, ARenderEnlargingWholePixelsIsMadeSmallerWithEvenSides)
{
    // Zoom 48 divided by the post zoom of 3 gives 16, the same as the snap scale, so a cell is
    // rendered at its whole-pixel size and enlarged afterwards.
    RenderData r(101, 60, 48.0f, 0.0f, 0.0f);
    r.pixelSnapScale = 16.0f;
    r.postZoom = 3.0f;
    r.paddingX = 50;
    const RenderData low = FrameDriver::atPostZoom(r);
    EXPECT_FLOAT_EQ(low.zoom, 16.0f);
    // ceil(101 / 3 + 1) + 2 = 37, up to 38; ceil(60 / 3 + 1) + 2 = 23, up to 24.
    EXPECT_EQ(low.width, 38);
    EXPECT_EQ(low.height, 24);
    // 50 / 3 truncated is 16, a whole zoom step.
    EXPECT_EQ(low.paddingX, 16);
    EXPECT_TRUE(low.exactPan);
}

// Changes the application's document, frame driver and overview mode, so all three are put back
// after each test. Table rows call plainView() again to start from the same state.
class MainViewRender : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The copy has to be taken before plainView(), which begins by writing mSaved back into
        // the document; the other way round it would overwrite the document with a default one.
        mSaved = app().getDocData();
        plainView();
    }
    void TearDown() override
    {
        restore();
        app().getDocData() = mSaved;
    }
    // A 65 x 40 window on a vector document at zoom 8 without glow.
    void plainView()
    {
        // Starting from the saved document also drops fields that an earlier row changed and the
        // lines below do not set, such as pixelsPerCell or canvasMode.
        restore();
        app().setWindowSize(65, 40);
        app().getDocData().zoom = 8.0f;
        app().getDocData().glowOff = 1;
        app().getDocData().vectorMode = 1;
    }
    void restore()
    {
        app().frameDriver() = FrameDriver();
        app().setPixelOverviewMode(false);
        app().getDocData() = mSaved;
    }
    DocData mSaved;
};

TEST_F(MainViewRender, FollowsTheDocumentTheViewAndTheDebugSettings)
{
    struct Case {
        const char* name;
        // Runs on top of plainView(), so a row names just what differs from it.
        std::function<void()> set;
        std::function<void(const RenderData&)> check;
    };
    const Case cases[] = {
        {"odd width with oversampling 2 renders one pixel narrower",
         [] { app().getDocData().antiAliasOff = 0; },
         [](const RenderData& r) {
             // The window is 65 wide, which 2 does not divide, so the width drops to 64; the
             // height of 40 is even already and stays.
             EXPECT_EQ(r.oversampling, 2);
             EXPECT_EQ(r.width, 64);
             EXPECT_EQ(r.height, 40);
         }},
        {"no anti-aliasing, no oversampling", [] { app().getDocData().antiAliasOff = 1; },
         [](const RenderData& r) { EXPECT_EQ(r.oversampling, 1); }},
        {"a view scaled by 2 doubles the zoom",
         [] {
             DocData& doc = app().getDocData();
             // plainView() turned vector mode on; this row needs a pixel document. Its target zoom
             // of 8 then comes out as 16 in the render data.
             doc.vectorMode = 0;
             doc.pixelsPerCell = 16;
             doc.pixelScale = 1;
             app().setTargetZoom(8.0f);
             app().setPixelOverviewMode(true);
         },
         [](const RenderData& r) { EXPECT_FLOAT_EQ(r.zoom, 16.0f); }},
        {"Per Layer Effects gives post-effect mode 1", [] { app().frameDriver().perLayerEffects = true; },
         [](const RenderData& r) { EXPECT_EQ(r.postEffectMode, 1); }},
        {"Export-Quality Canvas", [] { app().frameDriver().exportQualityCanvas = true; },
         [](const RenderData& r) { EXPECT_TRUE(r.fullRender); }},
        {"an opaque canvas clears to its colour",
         [] {
             app().getDocData().canvasMode = 0;
             // The colour is packed as 0xAABBGGRR: red FF gives 1, green 80 gives 128 / 255, blue
             // 00 gives 0 and alpha FF gives 1.
             app().getDocData().canvasColor = 0xFF0080FFu;
         },
         [](const RenderData& r) { EXPECT_EQ(r.backgroundColor, QMath::Vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)); }},
        {"a transparent canvas clears to nothing", [] { app().getDocData().canvasMode = 1; },
         [](const RenderData& r) { EXPECT_EQ(r.backgroundColor, QMath::Vec4(0, 0, 0, 0)); }},
        {"the glow makes room", [] { app().getDocData().glowOff = 0; },
         [](const RenderData& r) { EXPECT_GT(r.paddingX, 0); }},
        {"forced turbo drops oversampling in vector mode", [] { app().frameDriver().forceTurbo = true; },
         [](const RenderData& r) {
             EXPECT_TRUE(r.turbo);
             EXPECT_EQ(r.oversampling, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plainView();
        c.set();
        c.check(app().getCurrentRenderData());
    }
}

// A position inside the timeline is used as it is, fractions included: 2.5 of 4 frames stays 2.5.
// Position 9 lies past the end, so the render falls back to the current frame.
TEST_F(MainViewRender, PlaybackShowsItsPositionWithinTheTimeline)
{
    app().setNumAnimationFrames(4);
    app().mPlaybackFrame = 2.5f;
    EXPECT_FLOAT_EQ(app().getCurrentRenderData().frame, 2.5f);
    app().mPlaybackFrame = 9.0f;
    EXPECT_FLOAT_EQ(app().getCurrentRenderData().frame, float(app().getCurrentFrame()));
    // restore() does not touch the playback position, so the test resets it itself.
    app().mPlaybackFrame = -1.0f;
    app().setNumAnimationFrames(1);
}

// Slow scenes while the user interacts ask for turbo from the next frame on; the
// frame driver makes it sticky, and the update ends it once interaction ran out.
TEST_F(MainViewRender, SlowFramesTurnTurboOnUntilTheInteractionRunsOut)
{
    testsupport::SteppingClock clock(10.0);
    Prefs::instance().AllowTurboMode = true;
    // The flag is global and may still be set from earlier work, which would spoil the first check
    // below.
    gStickTurbo = false;
    app().postRedraw("stroke", true);
    app().frameDriver().addSceneTimes(0.02f, 0.0f);
    EXPECT_FALSE(app().turboActive());
    EXPECT_FALSE(gStickTurbo) << "one smoothed slow scene is not enough";
    // Scenes of 0.05 seconds are over the 0.03 limit from the turbo table. The answer for the
    // present frame is still no, and the request is left in gStickTurbo.
    for (int i = 0; i < 5; ++i)
        app().frameDriver().addSceneTimes(0.05f, 0.0f);
    EXPECT_FALSE(app().turboActive()) << "this frame keeps its quality";
    EXPECT_TRUE(gStickTurbo);
    // What the next frame does first.
    app().setTurboPending();
    // Cleared after the hand-over, so the turbo seen next does not rest on the flag's earlier
    // value.
    gStickTurbo = false;
    EXPECT_TRUE(app().turboActive());
    EXPECT_TRUE(app().getCurrentRenderData().turbo);
    // The clock and the update advance by the same 0.01 seconds, 0.2 in total, which is enough for
    // the interaction started by the redraw above to run out.
    for (int i = 0; i < 20; ++i) {
        clock.advance(0.01);
        app().update(0.01f);
    }
    EXPECT_FALSE(app().turboActive());
    EXPECT_EQ(app().getRedrawReason(), "Turbo draw ended");
    // The preferences are one shared instance that the fixture does not restore.
    Prefs::instance().AllowTurboMode = false;
}

} // namespace
