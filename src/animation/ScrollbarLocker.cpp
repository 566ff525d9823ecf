/*
 * Passes each move of either bar on to the other, with a flag that stops the answering signal from
 * coming back.
 */
#include "animation/ScrollbarLocker.h"

#include <QScrollBar>

ScrollbarLocker::ScrollbarLocker(QScrollBar* first, QScrollBar* second, int offset)
    : mFirst(first), mSecond(second), mOffset(offset)
{
    connect(first, &QScrollBar::valueChanged, this, &ScrollbarLocker::syncScroll);
    connect(second, &QScrollBar::valueChanged, this, &ScrollbarLocker::syncScroll);
}

void ScrollbarLocker::syncScroll(int value)
{
    if (mSyncing)
        return;
    mSyncing = true;
    const bool fromFirst = sender() == mFirst;
    QScrollBar* from = fromFirst ? mFirst : mSecond;
    QScrollBar* to = fromFirst ? mSecond : mFirst;
    // With offset -1, the first bar at 5 puts the second at 4, and the second at 4 puts the first
    // at 5.
    const int target = value == from->maximum() ? to->maximum() : value + (fromFirst ? mOffset : -mOffset);
    if (to->value() != target)
        to->setValue(target);
    mSyncing = false;
}
