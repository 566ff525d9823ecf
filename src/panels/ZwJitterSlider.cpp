/*
 * Lets a slider carry a spread around its value, drawn as two handles. mJitter holds half the
 * spread in slider steps; multiplier() turns it into the units of lowValue, highValue and
 * jitterChanged. Painting and hit testing both take the handle positions from getJitterHandleX, so
 * they agree. A press picks mDragHandle (0 none, 1 left, 2 right), moves go to dragRange in ranged
 * mode or dragJitter otherwise, and the release clears it.
 */
#include "panels/ZwJitterSlider.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPadding = 12;

// The handle pictures, shared by every jitter slider; the right handle is the left mirrored.
struct HandleImages {
    // Members are initialised in this order, so each left picture must stay ahead of the right one
    // mirrored from it.
    QImage left, leftPressed, right, rightPressed;
    HandleImages()
        : left("./Resources/ui/JitterEnd_normal.png")
        , leftPressed("./Resources/ui/JitterEnd_press.png")
        , right(left.mirrored(true, false))
        , rightPressed(leftPressed.mirrored(true, false))
    {
    }
};

const HandleImages& handles()
{
    static const HandleImages images;
    return images;
}

int handleWidth() { return handles().left.width(); }

} // namespace

ZwJitterSlider::ZwJitterSlider(QWidget* parent)
    : ZwSnappingSlider(parent)
{
    handles();
    setStyleSheet(QString::asprintf("ZwJitterSlider{margin-bottom: %ipx; padding-right: %ipx; padding-left: %ipx;}",
                                    kPadding, kPadding, kPadding));
    mLabelDY = -5;
    mLabelDX = 12;
    setProperty("rangedMode", false);
}

void ZwJitterSlider::setRangedMode(bool ranged)
{
    mRangedMode = ranged;
    setProperty("rangedMode", ranged);
}

float ZwJitterSlider::fraction() const
{
    return maximum() == minimum() ? 0.0f : float(value() - minimum()) / float(maximum() - minimum());
}

float ZwJitterSlider::clampToRange(float adjusted)
{
    const float a = sliderValueToAdjustedValue(minimum()), b = sliderValueToAdjustedValue(maximum());
    return std::clamp(adjusted, std::min(a, b), std::max(a, b));
}

// An adjusted value of 0.5 with mJitter 10 and a multiplier of 0.01 gives 0.6 here and 0.4 in
// lowValue; near an end of the range, clamping makes the two sides unequal.
float ZwJitterSlider::highValue() { return clampToRange(adjustedValue() + float(mJitter * multiplier())); }

float ZwJitterSlider::lowValue() { return clampToRange(adjustedValue() - float(mJitter * multiplier())); }

// Takes the ends in either order. With 0.2 and 0.6 and a multiplier of 0.01, mJitter becomes 20
// and the value 0.4. mJitter is set first, so code run by the value change sees the new spread.
void ZwJitterSlider::setValueByRange(float a, float b)
{
    const float hi = clampToRange(std::max(a, b)), lo = clampToRange(std::min(a, b));
    readPropertiesOnce();
    mJitter = float((hi - lo) * 0.5 / multiplier());
    update();
    setAdjustedValue((hi + lo) * 0.5f);
}

QSize ZwJitterSlider::jitterHandleSize() const { return QSize(handleWidth(), 12); }

// With width 224, range 0 to 100, value 50, mJitter 10 and a handle 10 wide, length is 200, centre
// 100 and j 20, so the handles sit at 87 and 137. The clamp's upper bound is kept from falling
// below the lower one in a very narrow widget.
int ZwJitterSlider::getJitterHandleX(bool right)
{
    const int span = std::max(1, maximum() - minimum());
    const int length = width() - 2 * kPadding;
    const int centre = int(float(length) * fraction());
    const int j = int(float(length) * mJitter / float(span));
    const int half = handleWidth() / 2;
    const int x = right ? centre + half + j + kPadding : centre - half - j + kPadding;
    return std::clamp(x, kPadding - half, std::max(kPadding - half, width() - kPadding + half));
}

void ZwJitterSlider::paintEvent(QPaintEvent* event)
{
    readPropertiesOnce();
    QSlider::paintEvent(event);
    QPainter painter(this);
    const int w = width(), mid = (height() - 32) / 2;
    const int hw = handleWidth(), half = hw / 2;
    const int xL = getJitterHandleX(false), xR = getJitterHandleX(true);

    const int barStart = mRangedMode ? xL + half : 10 + int(float(w - 34) * fraction() + 12.0f + 0.5f);
    if (barStart < xR + half - 12)
        painter.fillRect(QRect(QPoint(barStart, 3), QPoint(xR + half - 13, mid + 17)),
                         isEnabled() ? QColor(34, 135, 220, 255) : QColor(0, 0, 0, 0));
    if (!mRangedMode)
        painter.fillRect(QRect(QPoint(0, 0), QPoint(std::min(xL + half, barStart) - 1, 29)), QColor(56, 56, 56, 128));

    drawLabel(painter);
    painter.setOpacity(1.0);

    const HandleImages& images = handles();
    // The handles go on after the bar and the label, so neither covers them.
    painter.drawImage(xL + half - hw + 1, mid - 1, mDragHandle == 1 ? images.leftPressed : images.left);
    painter.drawImage(xR - half, mid - 1, mDragHandle == 2 ? images.rightPressed : images.right);

    if (mJitter != 0.0f) {
        painter.fillRect(QRect(QPoint(xL + half, 0), QPoint(xR + half - hw + 1, 21)), QColor(180, 180, 180, 60));
        painter.setPen(QColor(255, 255, 255, 125));
        painter.drawLine(xL + half, mid + 23, xL + half, mid - 1);
        painter.drawLine(xR - half, mid + 23, xR - half, mid - 1);
    }
}

// The left handle is tested first and wins where both overlap. Outside ranged mode only y 21 to 39
// counts, leaving the area above to the plain slider.
int ZwJitterSlider::handleHit(int x, int y)
{
    if (!mRangedMode && (y < 21 || y > 39))
        return 0;
    const int reach = (handleWidth() + 2) / 2;
    if (std::abs(x - getJitterHandleX(false)) <= reach + (mRangedMode ? 10 : 0))
        return 1;
    if (std::abs(x - getJitterHandleX(true)) <= reach + (mRangedMode ? 10 : 2))
        return 2;
    return 0;
}

void ZwJitterSlider::mousePressEvent(QMouseEvent* event)
{
    const int x = event->pos().x(), y = event->pos().y();
    mDragHandle = 0;
    mPressX = x;
    mPressOffset = x - int(float(width()) * fraction());
    mDragHandle = handleHit(x, y);
    if (mDragHandle != 0)
        mGrabOffset = x - getJitterHandleX(mDragHandle == 2);
    else if (y <= 25 && !mRangedMode)
        ZwSnappingSlider::mousePressEvent(event);
    update();
}

void ZwJitterSlider::dragRange(int x)
{
    const float px = float(x - mGrabOffset);
    const float v = px / float(std::max(1, width())) * float(maximum() - minimum());
    const float w = sliderValueToAdjustedValue(int(std::clamp(v, float(minimum()), float(maximum()))));
    // The opposite end is read back and kept, so the value moves to the new middle: with 0.2 to
    // 0.6, dragging the left end to 0.4 gives a value of 0.5.
    if (mDragHandle == 1)
        setValueByRange(w, highValue());
    else
        setValueByRange(lowValue(), w);
    std::printf("Ranged drag of handle %d to x %d\n  value %g\n  low %g, high %g\n", mDragHandle, x,
                double(adjustedValue()), double(lowValue()), double(highValue()));
}

void ZwJitterSlider::dragJitter(int x)
{
    // Comes to the pointer's distance from the value's position; a handle dragged past that point
    // counts as 0. At width 200 and range 0 to 100, 40 pixels give mJitter 20, and the value
    // stays.
    int d = x - mPressX + mPressOffset;
    d = mDragHandle == 2 ? std::max(d, 0) : std::min(d, 0);
    const int w = std::max(1, width());
    mJitter = float(maximum() - minimum()) * float(std::min(std::abs(d), w)) / float(w);
    update();
}

void ZwJitterSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (mDragHandle == 0) {
        ZwSnappingSlider::mouseMoveEvent(event);
        return;
    }
    if (mRangedMode)
        dragRange(event->pos().x());
    else
        dragJitter(event->pos().x());
    emit jitterChanged(mJitter * multiplier());
}

void ZwJitterSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A handle press was not passed to the base class, so the release is announced from here.
    if (mDragHandle != 0)
        emit sliderReleased();
    mDragHandle = 0;
    ZwSnappingSlider::mouseReleaseEvent(event);
    update();
}
