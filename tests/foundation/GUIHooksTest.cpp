// The model's hooks into the interface: suspension of panel refreshes and its
// guard, redraw requests, preview marks, the neutral answers of hooks whose
// panel does not exist, and what an installed interface is told.
#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "support/GUIHookRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Panel refreshes so far: each one is a profiled "updateGUIValues" block.
int refreshes()
{
    // The block is null until the first refresh has been profiled, which counts as zero. The
    // profiler is a singleton and its counts run on from test to test, so the tests compare with a
    // number taken beforehand and do not expect absolute values.
    const quickprof::BlockTimes* block = quickprof::Profiler::instance().getProfileBlock("updateGUIValues");
    return block ? block->calls : 0;
}

class GUIHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        quickprof::Profiler& profiler = quickprof::Profiler::instance();
        // The profiler outlives each test, so it is initialised just by the first one that finds
        // it disabled. Without it refreshes() would have nothing to count.
        if (!profiler.enabled())
            profiler.init(0.0, "", 1, quickprof::MILLISECONDS); // as the program's start does
        FavelApp::instance(); // the model's side of the hooks lives with it
        // A suspension left over from elsewhere would hold back the refreshes that the tests
        // count, so no test starts under one.
        ASSERT_FALSE(Util::GUIUpdatesSuspended());
    }
    // Suspension, blocking and the cels belong to the whole process. They are reset here, not at
    // the end of each test, so that a failed ASSERT cannot pass them on to the next one.
    void TearDown() override
    {
        Util::setGUIUpdateSuspended(false);
        FavelApp::instance().setBlocked(false);
        FavelApp::instance().clearCels();
    }
};

TEST_F(GUIHooksTest, NestedGuardsRefreshThePanelsOnceWhenTheOutermostEnds)
{
    const int before = refreshes();
    {
        Util::GUISuspender outer;
        EXPECT_TRUE(Util::GUIUpdatesSuspended());
        {
            Util::GUISuspender inner;
            // Asked for under two guards, this refresh is held back. Together with the second
            // request below it ends up as a single one.
            Util::updateGUIValues(false);
        }
        // The end of the inner guard must not lift the suspension that the outer guard still
        // holds.
        EXPECT_TRUE(Util::GUIUpdatesSuspended());
        Util::updateGUIValues(true);
        EXPECT_EQ(refreshes(), before);
    }
    EXPECT_FALSE(Util::GUIUpdatesSuspended());
    EXPECT_EQ(refreshes(), before + 1);
}

TEST_F(GUIHooksTest, AGuardInsideAnExplicitSuspensionLeavesItInForce)
{
    Util::setGUIUpdateSuspended(true);
    const int before = refreshes();
    { Util::GUISuspender guard; }
    // The guard found updates already suspended and leaves them so. Ending the suspension is up to
    // whoever called setGUIUpdateSuspended(true), and the one refresh comes then.
    EXPECT_TRUE(Util::GUIUpdatesSuspended());
    EXPECT_EQ(refreshes(), before);
    Util::setGUIUpdateSuspended(false);
    EXPECT_EQ(refreshes(), before + 1);
    // Already off: nothing at all.
    Util::setGUIUpdateSuspended(false);
    EXPECT_EQ(refreshes(), before + 1);
}

TEST_F(GUIHooksTest, NoRefreshWhileTheApplicationIsBlocked)
{
    const int before = refreshes();
    FavelApp::instance().setBlocked(true);
    Util::updateGUIValues(true);
    // A request made while blocked is dropped, not kept for later: after unblocking, the count
    // rises by one for the new request alone.
    EXPECT_EQ(refreshes(), before);
    FavelApp::instance().setBlocked(false);
    Util::updateGUIValues(true);
    EXPECT_EQ(refreshes(), before + 1);
}

TEST_F(GUIHooksTest, OnlyAPostedRedrawReachesTheModel)
{
    FavelApp& app = FavelApp::instance();
    // The second argument decides whether the model is told. With true the reason is stored, and
    // with false, as in the next call, the stored reason stays as it was.
    Util::redrawMainViewport("Grid color changed", true, false);
    EXPECT_EQ(app.getRedrawReason(), "Grid color changed");
    Util::redrawMainViewport("Widget only", false, false);
    EXPECT_EQ(app.getRedrawReason(), "Grid color changed");
}

TEST_F(GUIHooksTest, PreviewMarksGoToTheNamedCelOrToEvery)
{
    FavelApp& app = FavelApp::instance();
    Util::updateCelPreview("Requested by undo state", -1); // no cels: nothing to mark
    std::vector<Cel*> cels;
    for (int i = 0; i < 3; ++i) {
        // The test does not delete the cels it hands to adoptCel; TearDown() clears them from the
        // application. The returned index has to equal i, because the calls below address cels by
        // that number.
        cels.push_back(new Cel(Cel::ImageCel));
        ASSERT_EQ(app.adoptCel(cels.back()), i);
    }
    Util::updateCelPreview("Duplicated Cel", 1);
    EXPECT_EQ(cels[0]->mPreviewNote, "");
    EXPECT_EQ(cels[1]->mPreviewNote, "Duplicated Cel");
    // With three cels the valid indices are 0 to 2. 3 is the first one past the end, and -2 checks
    // that -1 alone means all cels, not just any negative number.
    for (int outside : {3, -2, 4096})
        Util::updateCelPreview("Outside", outside);
    EXPECT_EQ(cels[1]->mPreviewNote, "Duplicated Cel");
    Util::updateCelPreview("Shape settings changed", -1);
    for (Cel* cel : cels)
        EXPECT_EQ(cel->mPreviewNote, "Shape settings changed");
}

TEST_F(GUIHooksTest, HooksWithoutTheirPanelGiveNeutralAnswers)
{
    Util::playAnimation();
    Util::playPause();
    EXPECT_FALSE(Util::animationIsPlaying());
    // With no interface installed there is nothing to hold the selection, so it is discarded and
    // both getters below still return an empty string.
    Util::setLayerSelection(std::string(32, ' '), true);
    EXPECT_EQ(Util::getLayerSelection(true), "");
    EXPECT_EQ(Util::getLayerSelection(false), "");
    EXPECT_FALSE(Util::blockEvents());
    // These four have no result to compare; the test passes if they return without an interface to
    // call.
    Util::forceOccasionalRedraw("Progress");
    Util::rendererChanged();
    Util::fileWasLoaded();
    Util::toolWasChanged(3, true);
}

using Calls = std::vector<std::string>;

TEST_F(GUIHooksTest, EndingASuspensionRefreshesOnceShowsTheToolAndAppliesTheNewestKeptSelections)
{
    testsupport::GUIHookRecorder window;
    // Three different strings of 32 characters, so that the expected calls show which selection
    // was applied and to which panel.
    const std::string older(32, 'a'), newer(32, 'b'), layers(32, 'c');
    Util::setGUIUpdateSuspended(true);
    {
        Util::GUISuspender guard;
        // Nothing here may reach the window yet. A later selection replaces the earlier one for
        // the same panel, while the cel table (true) and the layer tree (false) each keep their
        // own.
        Util::updateGUIValues(false);
        Util::setLayerSelection(older, true);
        Util::setLayerSelection(newer, true);
        Util::setLayerSelection(layers, false);
    }
    // The guard has ended, but the explicit suspension around it is still on, so the window has
    // been told nothing.
    EXPECT_EQ(window.takeCalls(), Calls{});
    Util::setGUIUpdateSuspended(false);
    // Read from the model, because the slot depends on the state of the shared application and not
    // on this test.
    const std::string tool = std::to_string(FavelApp::instance().getCurrentToolSlot());
    EXPECT_EQ(window.takeCalls(), (Calls{"reloadGUIValues(true)", "toolWasChanged(" + tool + ", false)",
                                         "setLayerSelection(" + newer + ", cel table)",
                                         "setLayerSelection(" + layers + ", layer tree)"}));
    EXPECT_EQ(Util::getLayerSelection(true), newer);
    // A second round shows that the kept selections were used up by the first: the refresh and the
    // tool come again, the selections do not.
    Util::setGUIUpdateSuspended(true);
    Util::setGUIUpdateSuspended(false);
    EXPECT_EQ(window.calls(), (Calls{"reloadGUIValues(true)", "toolWasChanged(" + tool + ", false)"}))
        << "nothing was kept this time";
}

TEST_F(GUIHooksTest, TheInstalledWindowIsToldWhatTheModelAsks)
{
    testsupport::GUIHookRecorder window;
    FavelApp::instance().setBlocked(true);
    // Dropped because the application is blocked, so no reloadGUIValues call appears in the list
    // expected below.
    Util::updateGUIValues(true);
    FavelApp::instance().setBlocked(false);
    Util::redrawMainViewport("Widget only", false, true);
    // Held back by the time since the last paint: it goes through once the recorder reports half a
    // second. Of the two repaintCanvas(true) entries expected below, one comes from
    // redrawMainViewport and the other from the "Progress" request.
    Util::forceOccasionalRedraw("Too soon");
    window.setSecondsSincePaint(0.5f);
    Util::forceOccasionalRedraw("Progress");
    EXPECT_EQ(FavelApp::instance().getRedrawReason(), "Progress");
    Util::playAnimation();
    EXPECT_TRUE(Util::animationIsPlaying());
    Util::stopAnimation();
    Util::updateCelPreviewInUI(2);
    Util::updateFramePreviewInUI(-1);
    // takeCalls() also empties the record, so the check at the end of the test sees just what came
    // after this point.
    EXPECT_EQ(window.takeCalls(), (Calls{"repaintCanvas(true)", "repaintCanvas(true)", "playAnimation()",
                                         "stopAnimation()", "updateCelPreviewInUI(2)", "updateFramePreviewInUI(-1)"}));
    {
        // A second recorder takes the place of the first while it lives. The outer one misses
        // fileWasLoaded(), as its own list shows afterwards.
        testsupport::GUIHookRecorder inner;
        Util::fileWasLoaded();
        EXPECT_EQ(inner.calls(), Calls{"fileWasLoaded()"});
    }
    Util::recentFilesChanged();
    EXPECT_EQ(window.calls(), Calls{"recentFilesChanged()"}) << "the outer recorder is back";
}

} // namespace
