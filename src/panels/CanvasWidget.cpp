/*
 * Tracks a canvas widget's place, age and hover, and decides which clicks it takes. mouseMove
 * stores the offset that click then tests, so a move to the same spot has to come before the
 * click.
 */
#include "panels/CanvasWidget.h"

#include "foundation/Profiler.h"

using QMath::Vec3;

void CanvasWidget::update(float dt)
{
    if (mVisible)
        mTimeShown += dt;
}

void CanvasWidget::show(Vec3 pos, bool)
{
    mPos = pos;
    mVisible = true;
    mTimeShown = 0.0f;
    // The clock at a resolution of 10 microseconds.
    mShowTime = float(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 1e-5f;
}

void CanvasWidget::mouseMove(Vec3 pos)
{
    // The shown time is negative only before the first show, so a widget that was shown and hidden
    // keeps its place.
    if (mTimeShown < 0.0f)
        mPos = pos;
    mMouseOffset = pos - mPos;
    if (!mHovered)
        mHovered = mouseIsOn(mMouseOffset);
}

bool CanvasWidget::click(bool down)
{
    const bool hit = mouseIsOn(mMouseOffset);
    if (!hit && mModal && down)
        hide();
    return hit || mModal;
}

void CanvasWidget::hide()
{
    mHovered = false;
    mVisible = false;
}

bool CanvasWidget::willTakeClick(Vec3 pos)
{
    if (!mVisible)
        return false;
    if (mMouseHeld || mModal)
        return true;
    return mouseIsOn(pos - mPos);
}
