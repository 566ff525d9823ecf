/*
 * Converts between a slider's integer position and its shown value, and paints the name over the
 * groove. Both conversions and the paint go through readPropertiesOnce, so properties set after
 * construction still count at first use. A position passes the power curve, the multiplier and
 * then the offset; the inverse undoes these in reverse order.
 */
#include "panels/ZwLabeledSlider.h"

#include <QPainter>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

// Truncated toward zero; a value no int holds (or no number) goes to the nearer end.
int truncatedPosition(float position, int lowest)
{
    // NaN fails both comparisons below and would reach the int cast, which is undefined for it.
    if (std::isnan(position))
        return lowest;
    constexpr double kLow = double(std::numeric_limits<int>::min());
    constexpr double kHigh = double(std::numeric_limits<int>::max());
    const double p = double(position);
    return p <= kLow ? std::numeric_limits<int>::min() : p >= kHigh ? std::numeric_limits<int>::max() : int(p);
}

} // namespace

ZwLabeledSlider::ZwLabeledSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
}

void ZwLabeledSlider::initProperties()
{
    // Must be set before an override goes on: ZwSnappingSlider::initProperties converts its stops
    // next, which calls readPropertiesOnce and would otherwise recurse.
    mPropertiesRead = true;
    mLabelOffset = property("labelOffset").toInt();
    mPowerWeighting = property("powerWeighting").toDouble();
    mPostMultiply = property("postMultiply").toDouble();
    // A missing property reads as 0: no scaling and a linear curve.
    mPostMultiply = multiplier();
    if (mPowerWeighting <= 0.01)
        mPowerWeighting = 1.0;
}

void ZwLabeledSlider::readPropertiesOnce()
{
    if (!mPropertiesRead)
        initProperties();
}

double ZwLabeledSlider::multiplier() const { return mPostMultiply <= 0.0001 ? 1.0 : mPostMultiply; }

float ZwLabeledSlider::adjustedValue() { return sliderValueToAdjustedValue(value()); }

float ZwLabeledSlider::sliderValueToAdjustedValue(int position)
{
    readPropertiesOnce();
    const int lo = minimum(), hi = maximum();
    float base = float(position);
    // With a range of 0 to 100, power 2 and multiplier 0.01, position 50 gives t = 0.5, base 25
    // and a shown 0.25; the inverse takes 0.25 back to 50.
    if (mPowerWeighting != 1.0 && lo < hi) {
        const float t = float(position - lo) / float(hi - lo);
        base = float(lo) + float(hi - lo) * std::pow(t, float(mPowerWeighting));
    }
    return float(double(base) * multiplier() + mPostAdd);
}

int ZwLabeledSlider::adjustedValueToSliderValue(float adjusted)
{
    readPropertiesOnce();
    const int lo = minimum(), hi = maximum();
    const float u = float(float(adjusted - mPostAdd) / multiplier());
    // The negated test sends NaN here too. Below the minimum, pow would get a negative base, which
    // gives NaN for a fractional exponent.
    if (hi == lo || !(u - float(lo) >= 0.0f))
        return lo;
    float t = (u - float(lo)) / float(hi - lo);
    t = std::pow(t, float(1.0 / mPowerWeighting));
    return truncatedPosition(float(lo) + float(hi - lo) * t, lo);
}

void ZwLabeledSlider::paintEvent(QPaintEvent* event)
{
    readPropertiesOnce();
    QSlider::paintEvent(event);
    QPainter painter(this);
    drawLabel(painter);
}

void ZwLabeledSlider::drawLabel(QPainter& painter)
{
    const QColor text = palette().color(QPalette::Text);
    painter.setPen(text);
    painter.setOpacity(text.alphaF());
    painter.drawText(10 + mLabelDX, mLabelOffset + mLabelDY + height() / 2 + 4, statusTip());
}
