/*
 * Gives the layer trees' tests solid squares for pictures, fixed colours by name, and a log of
 * what the row buttons send, each line naming the button by its properties.
 */
#include "layers/FakeTimeline.h"

#include <QVariant>

QPixmap FakeTimeline::solid(int side, const QColor& colour)
{
    QPixmap p(side, side);
    p.fill(colour);
    return p;
}

QColor FakeTimeline::definedColor(const std::string& name) const
{
    if (name == "UIAccentColor")
        return QColor(255, 0, 255);
    if (name == "TimelineCelBG")
        return QColor(40, 40, 40);
    return QColor(255, 255, 255, 128);
}

// As the timeline's handlers do, nothing counts while it ignores signals.
void FakeTimeline::record(int value)
{
    if (ignore)
        return;
    // Set only while a signal's slot runs, so record must be reached through the slots.
    QObject* s = sender();
    hits.push_back(s->property("whatsThis").toString().toStdString() + " " +
                   std::to_string(s->property("LayerID").toInt()) + " " +
                   std::to_string(s->property("PropertyID").toInt()) + " " + std::to_string(value));
}
