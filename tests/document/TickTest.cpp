// The periodic update on a stepped clock: the time step it takes, the autosave
// cadence, removed cels freed by the next tick, the 30-per-second pacing of
// continuous animation, turbo drawing and the redraw requests.
#include "AppFixture.h"

#include "foundation/UtilFiles.h"
#include "support/ModalAnswerer.h"
#include "support/SteppingClock.h"
#include "support/ToolRecorder.h"

#include <QFile>

namespace {

constexpr float kTick = 0.01f;

class TickTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ToolRecorder::installRecorders();
        releaseInput();
    }

    // Ticks for the given seconds of stepped time; the number of ticks that asked
    // for a repaint, each repaint done at once.
    int run(double seconds, float step = kTick)
    {
        int repaints = 0;
        const int ticks = int(seconds / double(step) + 0.5);
        for (int i = 0; i < ticks; ++i) {
            mClock.advance(step);
            if (app().update(step)) {
                ++repaints;
                app().redrawDone();
            }
        }
        return repaints;
    }

    static bool autosaveExists() { return Util::fileExists(FavelApp::getAutosaveName()); }
    static void removeAutosave() { QFile::remove(QString::fromStdString(FavelApp::getAutosaveName())); }

    static void setAutosaveInterval(bool on)
    {
        Prefs::instance().AutoSaveInterval = on;
    }

    testsupport::SteppingClock mClock{50.0};
};

TEST_F(TickTest, TimeStepIsClampedToItsRange)
{
    struct Case {
        float dt, used;
    };
    const Case cases[] = {{0.0f, 0.001f}, {-1.0f, 0.001f}, {0.5f, 0.09f}, {0.02f, 0.02f}};
    for (const Case& c : cases) {
        app().mWarningTime = 1.0f;
        app().update(c.dt);
        EXPECT_NEAR(app().mWarningTime, 1.0f - c.used, 1e-6f) << c.dt;
    }
}

TEST_F(TickTest, AutosaveWaitsForItsCountdownAndThenOnlyForChanges)
{
    setAutosaveInterval(true);
    app().setNeedsSave();
    run(9.8);
    EXPECT_FALSE(autosaveExists()) << "the first autosave waits 10 s after start";
    run(0.3);
    EXPECT_TRUE(autosaveExists());

    removeAutosave();
    run(70.0);
    EXPECT_FALSE(autosaveExists()) << "nothing changed since the autosave";

    removeAutosave();
    app().setNeedsSave();
    run(70.0);
    EXPECT_TRUE(autosaveExists()) << "a change is saved once the interval is over";
}

TEST_F(TickTest, TheIntervalBetweenAutosavesIsTheChosenMinutes)
{
    struct Case {
        int minutes;
        double seconds; // between two autosaves
    };
    const Case cases[] = {{3, 180.0}, {0, 60.0}};
    constexpr float kStep = 0.05f;
    // Changes now and ticks until the autosave has written them.
    auto saveOnce = [&] {
        app().setNeedsSave();
        for (int i = 0; i < 5000 && !autosaveExists(); ++i)
            run(kStep, kStep);
        removeAutosave();
    };
    setAutosaveInterval(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        Prefs::instance().AutoSaveMinutes = c.minutes;
        saveOnce();
        app().setNeedsSave();
        run(c.seconds - 1.0, kStep);
        EXPECT_FALSE(autosaveExists()) << "still waiting";
        run(1.5, kStep);
        EXPECT_TRUE(autosaveExists());
        removeAutosave();
    }
    Prefs::instance().AutoSaveMinutes = 1;
}

TEST_F(TickTest, WithoutTheIntervalEveryChangeIsSavedWhenNoButtonIsHeld)
{
    setAutosaveInterval(false);
    run(10.1);
    app().setNeedsSave();
    run(0.01);
    EXPECT_TRUE(autosaveExists());

    removeAutosave();
    app().setNeedsSave();
    app().input().setMouseDown(FavelApp::LEFT_BUTTON, true);
    run(1.0);
    EXPECT_FALSE(autosaveExists()) << "not while a button is held";
    app().input().setMouseDown(FavelApp::LEFT_BUTTON, false);
    run(0.01);
    EXPECT_TRUE(autosaveExists());

    // A tool in a state the document must not be saved in holds the autosave back.
    removeAutosave();
    auto* tool = static_cast<ToolRecorder*>(app().getTool(FavelApp::PAINT, false));
    tool->mAllowsAutosave = false;
    app().setNeedsSave();
    run(1.0);
    EXPECT_FALSE(autosaveExists());
    tool->mAllowsAutosave = true;
}

TEST_F(TickTest, RemovedCelsAreFreedByTheNextTick)
{
    run(0.1);
    LogTail tail;
    app().newFile();
    EXPECT_FALSE(tail.has("Delete old cel")) << "the cel outlives the event that removed it";
    app().update(kTick);
    EXPECT_TRUE(tail.has("Delete old cel"));
    EXPECT_EQ(app().getCelCount(), 1);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(TickTest, ContinuousAnimationRepaintsThirtyTimesASecond)
{
    run(0.5);
    app().redrawDone();
    EXPECT_EQ(run(1.0), 0) << "nothing moves";

    app().setSelectionArea({ZizIndex(3)}, false);
    EXPECT_NEAR(run(1.0), 30, 1);
    // Late ticks keep the rhythm: at 20 ticks a second each one repaints.
    EXPECT_NEAR(run(1.0, 0.05f), 20, 1);
    EXPECT_NEAR(run(2.0, 0.02f), 60, 1);
}

TEST_F(TickTest, RedrawRequestsAreFlagsThatOneRepaintAnswers)
{
    run(0.5);
    app().redrawDone();
    app().postRedraw("one", false);
    app().postRedraw("two", false);
    EXPECT_EQ(app().getRedrawReason(), "two");
    EXPECT_EQ(run(0.1), 1);

    // A tool that asks for a redraw gets the throttled rhythm.
    auto* tool = static_cast<ToolRecorder*>(app().getTool(FavelApp::PAINT, false));
    tool->mWantsRedraw = true;
    EXPECT_NEAR(run(1.0), 30, 1);
    tool->mWantsRedraw = false;
    EXPECT_GT(tool->mUpdates, 0);
}

TEST_F(TickTest, TurboRunsOutAndEndsWithARedraw)
{
    Prefs::instance().AllowTurboMode = true;
    run(0.5);
    app().postRedraw("stroke", true);
    EXPECT_FLOAT_EQ(app().tickState().turboTime, 0.1f);
    app().setTurboPending();
    app().redrawDone();

    // Ten times slower while a button is held.
    app().input().setMouseDown(FavelApp::LEFT_BUTTON, true);
    run(0.5);
    EXPECT_NEAR(app().tickState().turboTime, 0.05f, 1e-4f);
    EXPECT_TRUE(app().tickState().turboPending);
    app().input().setMouseDown(FavelApp::LEFT_BUTTON, false);
    app().redrawDone();
    run(0.06);
    EXPECT_FALSE(app().tickState().turboPending);
    EXPECT_EQ(app().getRedrawReason(), "Turbo draw ended");

    // A request without turbo ends a pending turbo at once.
    app().postRedraw("stroke", true);
    app().setTurboPending();
    app().postRedraw("plain", false);
    EXPECT_FALSE(app().tickState().turboPending);
    EXPECT_FLOAT_EQ(app().tickState().turboTime, 0.0f);

    // Without the preference there is no turbo time.
    Prefs::instance().AllowTurboMode = false;
    app().postRedraw("stroke", true);
    EXPECT_FLOAT_EQ(app().tickState().turboTime, 0.0f);
}

TEST_F(TickTest, WarningFadesInAndOut)
{
    app().showWarning("Create an animation cel here first");
    run(1.0);
    EXPECT_GT(app().getWarningAlpha(), 0.9f);
    run(3.0);
    EXPECT_LT(app().getWarningAlpha(), 0.03f);
}

TEST_F(TickTest, OfferOfAutosavedData)
{
    EXPECT_FALSE(app().checkForAutosavedData()) << "no file, no question";
    app().setCanvasSize(20, 30);
    ASSERT_TRUE(app().save(""));
    app().newFile();
    {
        testsupport::ModalAnswerer no(QMessageBox::No);
        EXPECT_FALSE(app().checkForAutosavedData());
    }
    EXPECT_EQ(canvasWidth(), 36);
    testsupport::ModalAnswerer yes(QMessageBox::Yes);
    EXPECT_TRUE(app().checkForAutosavedData());
    EXPECT_EQ(canvasWidth(), 20);
    EXPECT_EQ(canvasHeight(), 30);
}

} // namespace
