// Playback on the canvas through the timeline panel: the play button, the tick, the
// playback frame handed to the canvas, and scrubbing in the playhead strip.
#include "animation/TimelinePanelFixture.h"
#include "animation/ZwScrubTable.h"

#include <QMouseEvent>
#include <QToolButton>

namespace {

class TimelinePlayback : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        showIn(true);
    }
    // Ticks of 10 ms until the clock stepped steps times; false past limit ticks.
    bool tickSteps(int steps, int limit = 1000)
    {
        for (int tick = 0; tick < limit && steps > 0; ++tick) {
            const float before = line->playback().position();
            line->update(0.01f);
            steps -= line->playback().position() != before;
        }
        return steps == 0;
    }
    // A mouse event at x in the middle of the playhead strip's row.
    void mouse(QEvent::Type type, int x, Qt::MouseButtons held)
    {
        ZwScrubTable& strip = *ui().mPlayheadTable;
        const QPoint at(x, strip.rowHeight(0) / 2);
        QMouseEvent event(type, at, strip.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &event);
    }
};

TEST_F(TimelinePlayback, ThePlayButtonsStopMakesTheFrameShownCurrentWithTweening)
{
    app().getDocData().tweening = 1;
    app().setFrame(2);
    ui().mPlayButton->click();
    EXPECT_TRUE(line->isPlaying());
    EXPECT_TRUE(ui().mPlayButton->isChecked());
    EXPECT_FLOAT_EQ(app().mPlaybackFrame, 2.0f);
    ASSERT_TRUE(tickSteps(3));
    EXPECT_FLOAT_EQ(app().mPlaybackFrame, 3.5f);
    EXPECT_EQ(app().getCurrentFrame(), 2);

    ui().mPlayButton->click();
    EXPECT_FALSE(line->isPlaying());
    EXPECT_FALSE(ui().mPlayButton->isChecked());
    EXPECT_EQ(app().getCurrentFrame(), 3);
    EXPECT_EQ(app().mPlaybackFrame, -1.0f);
}

TEST_F(TimelinePlayback, WithoutLoopingPlaybackEndsOnItsOwnAndLeavesTheCurrentFrame)
{
    app().getDocData().fps = 24.0f;
    app().setFrame(20);
    line->playPause(false);
    ui().mLoopBox->setChecked(false);
    ASSERT_TRUE(tickSteps(3)); // frames 21, 22, 23
    EXPECT_FLOAT_EQ(app().mPlaybackFrame, 23.0f);
    int ticks = 0;
    while (line->isPlaying() && ticks < 500) {
        line->update(0.01f);
        ++ticks;
        if (line->isPlaying())
            EXPECT_FLOAT_EQ(app().mPlaybackFrame, 23.0f);
    }
    EXPECT_FALSE(line->isPlaying());
    EXPECT_NEAR(ticks, 104, 4); // the step onto the end, then a second held
    EXPECT_EQ(app().getCurrentFrame(), 20);
    EXPECT_EQ(app().mPlaybackFrame, -1.0f);

    // With the loop box on it wraps to frame 0 and plays on.
    ui().mLoopBox->setChecked(true);
    line->playPause(false);
    ASSERT_TRUE(tickSteps(4));
    EXPECT_EQ(app().mPlaybackFrame, 0.0f);
    EXPECT_TRUE(line->isPlaying());
}

TEST_F(TimelinePlayback, ThePlaybackFrameOutsideTheFramesShowsTheCurrentFrame)
{
    const std::pair<float, float> cases[] = {{2.5f, 2.5f}, {0.0f, 0.0f}, {-0.5f, -1.0f}, {24.0f, -1.0f}, {23.9f, 23.9f}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        app().mPlaybackFrame = 7.0f;
        app().setPlaybackFrame(given);
        EXPECT_EQ(app().mPlaybackFrame, stored);
        EXPECT_EQ(app().getRedrawReason(), "Canvas Animation Playback");
    }
}

TEST_F(TimelinePlayback, APressWithoutMovingShowsTheCurrentFrameAndPostsNoScrubRedraw)
{
    for (int column = 0; column < ui().mPlayheadTable->columnCount(); ++column)
        ui().mPlayheadTable->setColumnWidth(column, 49);
    app().setFrame(3);
    mouse(QEvent::MouseButtonPress, 3 * 49 + 10, Qt::LeftButton);
    EXPECT_TRUE(line->isScrubbing());
    EXPECT_EQ(app().mPlaybackFrame, 3.0f);
    mouse(QEvent::MouseButtonRelease, 3 * 49 + 10, Qt::NoButton);
    EXPECT_FALSE(line->isScrubbing());
    EXPECT_EQ(app().getCurrentFrame(), 3);
    EXPECT_EQ(app().mPlaybackFrame, -1.0f);
    EXPECT_NE(app().getRedrawReason(), "Scrubdrag");
}

TEST_F(TimelinePlayback, AScrubFollowsTheMouseByColumnsAndTheReleasePicksTheNearestFrame)
{
    for (int column = 0; column < ui().mPlayheadTable->columnCount(); ++column)
        ui().mPlayheadTable->setColumnWidth(column, 49);
    // The press on a column makes its frame current; the drag runs from there.
    app().setFrame(0);
    mouse(QEvent::MouseButtonPress, 3 * 49 + 10, Qt::LeftButton);
    EXPECT_EQ(app().getCurrentFrame(), 3);
    mouse(QEvent::MouseMove, 3 * 49 + 110, Qt::LeftButton);
    EXPECT_NEAR(line->getScrubberFloatFrame(), 3.0f + 100.0f / 49.0f, 1e-4);
    EXPECT_NEAR(app().mPlaybackFrame, 5.04f, 0.01f);
    EXPECT_EQ(app().getRedrawReason(), "Scrubdrag");
    mouse(QEvent::MouseButtonRelease, 3 * 49 + 110, Qt::NoButton);
    EXPECT_EQ(app().getCurrentFrame(), 5);
    EXPECT_EQ(app().mPlaybackFrame, -1.0f);
    EXPECT_FLOAT_EQ(line->getScrubberFloatFrame(), -1.0f);

    // A drag past either end picks the frame at that end.
    for (const auto& [to, frame] : {std::pair<int, int>{-400, 0}, {4000, 23}}) {
        mouse(QEvent::MouseButtonPress, 10, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_EQ(app().getCurrentFrame(), frame);
    }
}

} // namespace
