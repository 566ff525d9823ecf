// Playback on the canvas: the tick's step of the playback clock, starting and
// stopping, the playback frame it shows, the scrub strip's drag and the animation
// settings dialog.
#include "animation/Timeline.h"

#include "animation/AnimationSettingsDialog.h"
#include "animation/ZwScrubTable.h"
#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "ui_Timeline.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// Reads the document afresh on each call, so a change of fps, tweening or frame count reaches the
// clock at its next tick or toggle.
PlaybackClock::Rate Timeline::playbackRate() const
{
    FavelApp& app = FavelApp::instance();
    const DocData& doc = app.getDocData();
    return {doc.fps, int(doc.tweening), app.getNumAnimationFrames(), app.getTotalExportedFrameCount()};
}

void Timeline::update(float dt)
{
    // The clock ticks first, and its result is acted on last. On Ended, playPause(false) updates
    // the button and pictures but leaves the current frame alone.
    const PlaybackClock::Tick tick = mPlayback.tick(dt, playbackRate(), mUI->mLoopBox->isChecked());
    pollThumbnails();
    coolChooser(dt);
    if (tick == PlaybackClock::Tick::Ended)
        playPause(false);
    if (tick != PlaybackClock::Tick::Idle)
        updateFramePreview(-1.0f);
}

void Timeline::playPause(bool applyFrame)
{
    FavelApp& app = FavelApp::instance();
    const PlaybackClock::Rate rate = playbackRate();
    const int stopFrame = mPlayback.toggle(app.getCurrentFrame(), rate);
    mUI->mPlayButton->setChecked(isPlaying());
    showButtonPictures();
    // A stop frame outside 0 to frames - 1 is ignored, so a negative result from toggle leaves the
    // current frame as it was.
    if (applyFrame && stopFrame >= 0 && stopFrame < rate.frames)
        app.setFrame(stopFrame);
    updateFramePreview(-1.0f);
    QWidget::update();
}

void Timeline::updateFramePreview(float at)
{
    FavelApp& app = FavelApp::instance();
    const float before = app.mPlaybackFrame;
    app.setPlaybackFrame(mPlayback.shownFrame(playbackRate(), at));
    // The qualified name is needed because Timeline::update(float) hides the QWidget one. An
    // unchanged frame costs no repaint.
    if (app.mPlaybackFrame != before)
        QWidget::update();
}

float Timeline::getScrubberFloatFrame() const
{
    return isScrubbing() ? mUI->mPlayheadTable->scrubbedFrame() : FavelApp::instance().mPlaybackFrame;
}

void Timeline::showAnimationSettings()
{
    AnimationSettingsDialog dialog(this);
    dialog.exec();
}

float ZwScrubTable::scrubbedFrame() const
{
    const int column = std::max(1, columnWidth(0));
    // With pressFrame 4, the strip scrolled by 2 and a drag of 30 pixels over 20-pixel columns,
    // this gives 4 + 2 + 1.5 = 7.5. The lower bound of 1 above prevents a division by zero.
    return float(pressFrame + (horizontalScrollBar()->value() - pressScroll)) + float(dragDistance) / float(column);
}

void ZwScrubTable::showScrubbedFrame()
{
    FavelApp::instance().setPlaybackFrame(scrubbedFrame());
    if (QWidget* panel = dynamic_cast<Timeline*>(mTimeline))
        panel->update();
}

void ZwScrubTable::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs while scrubbing is still false, so a selection change it causes passes
    // the isScrubbing() test in Timeline::selectionChanged and can set the current frame before
    // pressFrame reads it.
    ZwDropTable::mousePressEvent(event);
    pressX = event->pos().x();
    dragDistance = 0;
    pressScroll = horizontalScrollBar()->value();
    scrubbing = true;
    pressFrame = FavelApp::instance().getCurrentFrame();
    showScrubbedFrame();
}

void ZwScrubTable::mouseMoveEvent(QMouseEvent* event)
{
    if (!scrubbing) {
        ZwDropTable::mouseMoveEvent(event);
        return;
    }
    dragDistance = event->pos().x() - pressX;
    ZwDropTable::mouseMoveEvent(event);
    showScrubbedFrame();
    Util::redrawMainViewport("Scrubdrag", true, true);
}

void ZwScrubTable::mouseReleaseEvent(QMouseEvent* event)
{
    FavelApp& app = FavelApp::instance();
    if (!scrubbing) {
        ZwDropTable::mouseReleaseEvent(event);
        return;
    }
    // A drag past either end picks the frame at that end.
    const int nearest = int(std::floor(scrubbedFrame() + 0.5f));
    // Must run before dragDistance is cleared, since scrubbedFrame() depends on it. 7.5 rounds to
    // 8, which becomes 7 in an 8-frame document. The inner max keeps the upper bound at 0 when
    // there are no frames.
    app.setFrame(std::clamp(nearest, 0, std::max(app.getNumAnimationFrames() - 1, 0)));
    ZwDropTable::mouseReleaseEvent(event);
    const bool moved = dragDistance != 0;
    scrubbing = false;
    pressX = dragDistance = 0;
    app.setPlaybackFrame(-1.0f);
    if (moved)
        Util::redrawMainViewport("Scrubdrag", true, true);
    if (QWidget* panel = dynamic_cast<Timeline*>(mTimeline))
        panel->update();
}
