/*
 * Pulls a slider's value onto nearby stops and announces the resulting position. Each value change
 * enters valueChanged, which asks snapTarget for a stop, moves the slider there if one is found
 * and emits valueSnapped. The static noEmit is shared by all sliders of this class and stops the
 * nested change from being handled again.
 */
#include "panels/ZwSnappingSlider.h"

#include "foundation/UtilXml.h"

#include <QMouseEvent>
#include <QVariant>

#include <cmath>
#include <cstdio>
#include <cstdlib>

bool ZwSnappingSlider::noEmit = false;

ZwSnappingSlider::ZwSnappingSlider(QWidget* parent)
    : ZwLabeledSlider(parent)
{
    connect(this, &QAbstractSlider::valueChanged, this, &ZwSnappingSlider::valueChanged);
}

void ZwSnappingSlider::initProperties()
{
    // The base must run first: converting the stops needs the curve and multiplier it reads.
    ZwLabeledSlider::initProperties();
    const QStringList stops = property("sliderStops").toStringList();
    std::printf("Slider %s has %d stops\n", objectName().toUtf8().constData(), int(stops.size()));
    for (const QString& text : stops) {
        const float stop = Util::stringToFloat(text.toStdString());
        mStopPositions.push_back(adjustedValueToSliderValue(stop));
        mStopValues.push_back(stop);
        std::printf("  stop %g at %d\n", double(stop), mStopPositions.back());
    }
}

float ZwSnappingSlider::adjustedValue()
{
    const float v = sliderValueToAdjustedValue(value());
    const float range = std::fabs(sliderValueToAdjustedValue(maximum()) - sliderValueToAdjustedValue(minimum()));
    if (range < 0.01f)
        return v;
    // Positions are whole numbers, so a stop can fall between two. With multiplier 0.01 and range
    // 0 to 10, stop 3.333 sits at position 333, which reads 3.33; the gap is 0.0003 of the range,
    // so 3.333 is returned.
    for (float stop : mStopValues)
        if (std::fabs(v - stop) / range < 0.001f)
            return stop;
    return v;
}

int ZwSnappingSlider::snapTarget(int position) const
{
    // A slider without width has no pixels to snap across.
    if (mShiftHeld || mStopPositions.empty() || width() <= 0)
        return -1;
    const double pixelsPerUnit = maximum() == minimum() ? 1.0 : double(width()) / double(maximum() - minimum());
    // Ten pixels in slider units: 200 pixels over a range of 1000 give 0.2 pixels per unit and a
    // threshold of 50. Each hit then narrows it to its own distance.
    int threshold = int(10.0 / pixelsPerUnit);
    int target = -1;
    for (int stop : mStopPositions) {
        const int d = std::abs(position - stop);
        if (d < threshold) {
            target = stop;
            threshold = d;
        }
    }
    return target;
}

void ZwSnappingSlider::valueChanged(const int& position)
{
    if (noEmit)
        return;
    readPropertiesOnce();
    int snapped = position;
    const int target = snapTarget(position);
    if (target >= 0) {
        noEmit = true;
        setValue(target);
        snapped = target;
    }
    emit valueSnapped(snapped);
    noEmit = false;
}

void ZwSnappingSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Recorded before the base handler, which may change the value and so run snapTarget at once.
    mShiftHeld = event->modifiers() & Qt::ShiftModifier;
    ZwLabeledSlider::mouseMoveEvent(event);
}
