// The periodic update that the main window's 10 ms tick drives, the redraw
// requests it answers, the end of a paint stroke and the offer of autosaved data.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "brush/PixelBrush.h"
#include "document/Layer.h"
#include "document/Outline.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "render/RenderFlags.h"
#include "textures/Texturer.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr float kMinTick = 0.001f;
constexpr float kMaxTick = 0.09f;
// While a button is held, turbo drawing runs out this much slower.
constexpr float kHeldTurboRate = 0.1f;
// The share of the remaining gap closed per second: a tick of 0.01 s closes 3 percent of it.
constexpr float kWarningFadeRate = 3.0f;
// Rising and fading both use mLightupRate, so this factor makes the light come up six times as
// fast as it goes.
constexpr float kLightupRiseRate = 6.0f;
constexpr float kZoomSnapDistance = 0.1f;
constexpr float kVisibleWarningAlpha = 0.03f;
constexpr int kTicksBeforeStartupComplete = 5;
} // namespace

// Returns true when the caller should repaint. The steps either post a redraw, which sets
// mNeedsRedraw, or set needThrottledRedraw, so the throttle must be asked after them.
bool FavelApp::update(float dt)
{
    ScopedBlock block("update");
    dt = std::clamp(dt, kMinTick, kMaxTick);
    // Cels queued for deletion are freed here, before the rest of the tick works on the document.
    while (!mDocument.mDeletedCels.empty()) {
        Loggin::instance()(LOG_INFO, "Delete old cel %p\n", static_cast<void*>(mDocument.mDeletedCels.back()));
        delete mDocument.mDeletedCels.back();
        mDocument.mDeletedCels.pop_back();
    }
    if (updateOverlays(dt))
        mTick.needThrottledRedraw = true;
    advanceTimers(dt);
    getTexturer().update(dt);
    updateScripting(dt);
    mSpeedPaintLogger.update(dt);
    ToolBase* tool = getActiveTool();
    if (tool && tool->update(dt))
        mTick.needThrottledRedraw = true;
    updateTurbo(dt);
    runAutosave();
    if (mView.zoom() != mView.targetZoom() || mView.zoomVelocity() != 0.0f)
        postRedraw("Dynamic zoom", true);
    mTick.selectionAnimationTime += dt;
    // The increment sits behind the mGLReady test, so ticks before GL is ready do not count.
    // Comparing for equality makes the report come once, on the fifth tick.
    if (mGLReady && ++mTick.ticksWithGL == kTicksBeforeStartupComplete)
        Loggin::instance().startupComplete();
    // The logs buffer their lines between ticks.
    Loggin::instance().flush();
    mScripting.flushLogFile();
    // Eased after the redraw test above and before the drawer updates. The step is kept because a
    // non-zero one makes the cache stale further down.
    const float zoomStep = mView.easeZoom(dt);
    advanceLightup(dt);
    FavelDrawer* drawer = getCurrentDrawer();
    if (drawer && drawer->update(dt))
        postRedraw("Drawer update requested redraw", true);
    if (zoomStep != 0.0f) {
        mView.endZoomAnimation();
        clearCache();
        mTick.needThrottledRedraw = true;
    }
    followCanvasAspect();
    if (mLightupAmount > 0.0f)
        mTick.needThrottledRedraw = true;
    // Farther than 0.1 from the target the zoom keeps asking for throttled frames; nearer but
    // unequal, the animation is ended and a redraw posted. With a target of 4.0, a zoom of 3.8
    // takes the first branch and 3.95 the second.
    if (std::fabs(mView.zoom() - mView.targetZoom()) > kZoomSnapDistance) {
        mTick.needThrottledRedraw = true;
    } else if (mView.zoom() != mView.targetZoom()) {
        postRedraw("Zoom changing", true);
        mView.endZoomAnimation();
        mTick.needThrottledRedraw = true;
    }
    // A selection is animated by selectionAnimationTime, so it needs frames for as long as it is
    // not empty.
    if (mTick.warningAlpha > kVisibleWarningAlpha || !mDocument.mSelection.empty())
        mTick.needThrottledRedraw = true;
    if (throttledRedrawDue())
        return true;
    // mNeedsRedraw is read but not reset here, so update goes on returning true until the flag is
    // cleared elsewhere.
    return gDrawUIToFBO || mNeedsRedraw || mTick.alwaysRedraw;
}

void FavelApp::advanceTimers(float dt)
{
    TickState& t = mTick;
    mWarningTime -= dt;
    mPreviewRefreshDelay -= dt;
    const float target = mWarningTime > 0.0f ? 1.0f : 0.0f;
    // Eases towards the target. The largest dt, 0.09, gives a factor of 0.27, so a step cannot
    // overshoot.
    t.warningAlpha += (target - t.warningAlpha) * dt * kWarningFadeRate;
    t.timeSinceCelChange += dt;
    t.autosaveCountdown -= dt;
    t.timeSinceAutosave += dt;
}

void FavelApp::updateTurbo(float dt)
{
    TickState& t = mTick;
    t.turboTime -= anyMouseButtonDown() ? kHeldTurboRate * dt : dt;
    // True on the tick where the time runs out: 0.004 left and a dt of 0.01 give -0.006, and
    // adding dt back gives 0.004. The pending flag, cleared below, keeps the redraw from being
    // asked for twice.
    if (t.turboTime <= 0.0f && t.turboTime + dt > 0.0f && t.turboPending) {
        std::printf("Turbo done!\n");
        // Set directly, since postRedraw with turbo allowed would start the turbo time again.
        mRedrawReason = "Turbo draw ended";
        mNeedsRedraw = true;
        t.turboPending = false;
        t.turboTime = 0.0f;
        gStickTurbo = false;
    }
}

void FavelApp::runAutosave()
{
    ToolBase* tool = getActiveTool();
    // A held button or a busy tool only postpones the save: the countdown stays expired, so the
    // next tick tries again.
    if (!mAutosavePending || mTick.autosaveCountdown > 0.0f || anyMouseButtonDown() || (tool && !tool->canAutoSave()))
        return;
    const bool saved = save("").ok();
    // A failed autosave waits a whole interval, so that a full disk is not written every tick.
    const Prefs& prefs = Prefs::instance();
    // After a good save with AutoSaveInterval off, the countdown is 0 and a pending change can be
    // saved on the next tick that passes the test above.
    mTick.autosaveCountdown =
        prefs.AutoSaveInterval || !saved ? TickState::autosaveSeconds(prefs.AutoSaveMinutes) : 0.0f;
}

// The grid's light rises while its countdown runs and fades after.
void FavelApp::advanceLightup(float dt)
{
    if (mLightupCountdown > 0.0f)
        mLightupAmount += mLightupRate * dt * kLightupRiseRate;
    else
        mLightupAmount -= mLightupRate * dt;
    // The fade is subtracted on idle ticks too, so the lower bound keeps the amount at 0.
    mLightupAmount = std::clamp(mLightupAmount, 0.0f, 1.0f);
    mLightupCountdown = std::clamp(mLightupCountdown - dt, 0.0f, kLightupDuration);
}

// A change of the canvas's shape invalidates what was drawn for the old one.
void FavelApp::followCanvasAspect()
{
    const QMath::Vec3 size = getCanvasSize();
    const float aspect = size.y != 0.0f ? size.x / size.y : 0.0f;
    // Compares the ratio and not the size: going from 512 x 512 to 256 x 256 leaves 1.0 and ends
    // here.
    if (aspect == mTick.canvasAspect)
        return;
    for (int i = 0; i < getCelCount(); ++i) {
        Cel* cel = getCelAtIndex(i);
        if (cel->mType == Cel::ImageCel)
            cel->dirtyCache();
    }
    mTick.canvasAspect = aspect;
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->calcSelectionOutline();
    mDocument.mGridUploadRect = QMath::Vec4(0.0f, 0.0f, 99999.0f, 99999.0f);
    clearCache();
    Util::updateCelPreview("Aspect ratio changed", -1);
}

// Continuous animation repaints on a fixed 1/30 s rhythm that a late tick does not shift.
bool FavelApp::throttledRedrawDue()
{
    const double now = double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6;
    // A negative time means the rhythm has not started; the first call starts it at the present
    // moment.
    if (mTick.nextThrottledDraw < 0.0)
        mTick.nextThrottledDraw = now;
    // A request that comes too early stays set and is answered by a later tick. Without a request
    // the due time is left in the past, so the first one after a pause is answered at once.
    if (!mTick.needThrottledRedraw || now < mTick.nextThrottledDraw)
        return false;
    // Moves on by whole steps until past now. Due at 1.000 and served at 1.050, the next frame is
    // due at about 1.067, not 1.083.
    while (mTick.nextThrottledDraw <= now)
        mTick.nextThrottledDraw += TickState::kThrottledRedrawStep;
    mTick.needThrottledRedraw = false;
    return true;
}

void FavelApp::postRedraw(const std::string& reason, bool allowTurbo)
{
    if (allowTurbo && Prefs::instance().AllowTurboMode) {
        // Each allowed call restarts the full turbo time, so a run of changes stays in turbo until
        // they stop.
        mTick.turboTime = TickState::kTurboDuration;
    } else {
        mTick.turboPending = false;
        mTick.turboTime = 0.0f;
    }
    mRedrawReason = reason;
    mNeedsRedraw = true;
}

bool FavelApp::checkForAutosavedData()
{
    // Opened just to learn whether a readable file exists, and closed again before read() loads
    // it.
    QFile autosave(QString::fromStdString(getAutosaveName()));
    if (!autosave.open(QIODevice::ReadOnly))
        return false;
    autosave.close();
    // Declining returns without touching the file.
    if (!Util::showAlert("Favels found auto-saved data from last time!  Do you want to load it?", true, true, 0.0f,
                         true))
        return false;
    Util::hideSplashScreen();
    if (read("", false)) {
        Util::fileWasLoaded();
        return true;
    }
    Util::showAlert("We tried to load the data, but couldn't.  Sorry! ):", false, false, 0.0f, true);
    Util::focusCanvas();
    return false;
}

void FavelApp::addStrokeColorToPalette()
{
    const Layer* layer = currentLayerOrRoot();
    const float grey = mForegroundGrey;
    // On a mask layer the stroke paints grey, so the palette must get that grey and not the
    // foreground colour.
    const QMath::Vec4 painted = layer && layer->mType == Layer::LayerMask
                                    ? QMath::Vec4(grey, grey, grey, 1.0f)
                                    : QMath::Vec4(mForegroundColor.x, mForegroundColor.y, mForegroundColor.z, 1.0f);
    if (mPalette.mAutoFill)
        mPalette.getEntryForColor(painted, true);
    mPalette.addRecentColor(painted);
}

void FavelApp::finishStroke()
{
    // Comes before the early returns below, because a pixel stroke is kept by the brush itself and
    // not by the tool slots.
    if (PixelBrush* brush = getCurrentToolAsPixelBrush())
        brush->finishStroke();
    if (mClickMode == COLOR_DROP || mClickMode == ZOOM_IN || mClickMode == ZOOM_OUT)
        return;
    mScripting.pushLogEvent("SP_EndStroke");
    ScopedBlock block("finishStroke");
    // A frame drag opens no stroke. A cell stroke open while the frame tool is current
    // (one that a command or a script began under a slot of its own) closes as a
    // stroke: recording the frame's settings would close the records of a stroke
    // still open, which would end it here again, without end.
    if (mClickMode == FRAMING && !mToolSlots.stroke()) {
        DocData::FocusFrame& frame = mDocument.mDocData.focusFrame;
        // Orders the corners whichever way the frame was dragged: x0 = 9 and x1 = 3 become 3 and
        // 9. The new frame is complete before it is assigned, so the old corners are still there
        // to read.
        frame = DocData::FocusFrame{std::min(frame.x0, frame.x1), std::max(frame.x0, frame.x1),
                                    std::min(frame.y0, frame.y1), std::max(frame.y0, frame.y1)};
        postCelUpdate();
        createDocDataUndoState(false, false);
        finishUndoState();
        return;
    }
    // Taken out of the slots before its record is finished, so a nested call finds no stroke and
    // returns.
    const std::unique_ptr<StrokeContext> stroke = mToolSlots.takeStroke();
    if (!stroke)
        return;
    Loggin::instance()(LOG_INFO, "Finish stroke\n");
    addStrokeColorToPalette();
    if (stroke->record)
        stroke->record->finish();
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    // A selection stroke leaves the cel's content alone. Tools that are no BasicDrawingTool, such
    // as the grid tools, count as having changed it.
    if (!bdt || bdt->mAction != BDT::Select)
        currentCelWasModified();
    clearStrokeMask(mClickMode == GRID_PAINT || mClickMode == GRID_ERASE);
    Util::updateGUIValues(true);
    weHaveAMoment();
}

void FavelApp::clearStrokeMask(bool gridToolSize)
{
    ScopedBlock block("clearStrokeMask");
    getStrokeMask().clear(gridToolSize);
}

StrokeMask& FavelApp::getStrokeMask()
{
    // A drawer reporting 0 lines still gets one slot, and one reporting more than kSlots gets
    // kSlots. The shape is set at every call, so the mask should be reached through here to fit
    // the current grid and drawer.
    const int lineSlots = std::clamp(getCurrentDrawer()->numLines(), 1, int(OutlineData::kSlots));
    mStrokeMask.setShape(FAVEL_WIDTH, FAVEL_HEIGHT, lineSlots);
    return mStrokeMask;
}
