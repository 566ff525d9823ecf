/*
 * Converts a radial menu between XML text, templates of split angles and actions, and rings of
 * wedges that can be hit-tested. Reading runs from readFile through the two fromXML methods into a
 * template, and the RadialMenuRing constructor turns a ring template into items; toTemplate, toXML
 * and saveFile lead back. Counts are capped on the way in, and a bad radius leaves the value
 * already there. Splits and actions are separate lists matched by position, so their order carries
 * meaning. The colour ring's buttons are built by colorRingItems from the colours passed in, not
 * from a file's rings.
 */
#include "commands/RadialMenuModel.h"

#include "commands/Akt.h"
#include "foundation/UtilXml.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// The menu's own pi, so that files written and read agree on every angle.
constexpr float kPi = 3.14159f;
constexpr float kTwoPi = 6.28318f;
constexpr float kRadPerDeg = kPi / 180.0f;

// What toXML writes at most: the menu's element and three values, and per ring its
// element, three values and a split and an action per item, each well under 128 bytes.
constexpr int kMaxMenuElements = 4 + kMaxMenuRings * (4 + 2 * kMaxRingItems);
// With 8 rings of 64 items this comes to 4 + 8 * 132 = 1060 elements and 135680 bytes; raising
// either cap raises both limits with it.
const Util::XmlLimits kMenuFileLimits = {int64_t(kMaxMenuElements) * 128, kMaxMenuElements};

bool named(const TiXmlElement* e, const char* name)
{
    return strcasecmp(e->Value(), name) == 0;
}

// An element without text counts as 0; text that is no number as -1.
float readNumber(const TiXmlElement* e)
{
    return e->GetText() ? Util::stringToFloat(e->GetText()) : 0.0f;
}

// Takes a radius from the element only when it lies in (0, 1000).
void readRadius(const TiXmlElement* e, float& out)
{
    // Missing text (0) and text that is no number (-1) both fail this test, as does NaN, so out
    // keeps its earlier value.
    const float value = readNumber(e);
    if (value > 0.0f && value < 1000.0f)
        out = value;
}

// An identifier name, else a user-interface name, else the empty item.
int readAction(const TiXmlElement* e)
{
    const std::string text = e->GetText() ? e->GetText() : "";
    const Akt::Action byName = Akt::actionFromName(text);
    return byName != Akt::None ? byName : Akt::actionFromGUIName(text);
}

float normalisedDegrees(float degrees)
{
    // fmod keeps the sign: -30 stays -30 and becomes 330 below. A tiny negative value can round up
    // to exactly 360 when 360 is added, which the last line turns into 0.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

} // namespace

TiXmlElement* RadialMenuRingTemplate::toXML() const
{
    auto* ring = new TiXmlElement("Ring");
    ring->LinkEndChild(Util::makeElementWithNameAndValue("R1", r1));
    ring->LinkEndChild(Util::makeElementWithNameAndValue("R2", r2));
    ring->LinkEndChild(Util::makeElementWithNameAndValue("Visible", visible ? 1.0f : 0.0f));
    for (float split : splits)
        ring->LinkEndChild(Util::makeElementWithNameAndValue("Split", split));
    // Written in the same order as the splits, since an action is tied to its split only by its
    // place in the list.
    for (int action : actions)
        ring->LinkEndChild(Util::makeElementWithNameAndValue("Action", Akt::nameForAction(Akt::Action(action))));
    return ring;
}

void RadialMenuRingTemplate::fromXML(const TiXmlElement* element)
{
    *this = RadialMenuRingTemplate();
    for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (named(e, "R1")) {
            readRadius(e, r1);
        } else if (named(e, "R2")) {
            readRadius(e, r2);
        } else if (named(e, "Visible")) {
            visible = Util::stringToBool(e->GetText() ? e->GetText() : "");
        } else if (named(e, "Split")) {
            const float split = readNumber(e);
            if (std::isfinite(split) && int(splits.size()) < kMaxRingItems)
                splits.push_back(split);
        } else if (named(e, "Action") && int(actions.size()) < kMaxRingItems) {
            actions.push_back(readAction(e));
        }
    }
}

TiXmlElement* RadialMenuTemplate::toXML() const
{
    auto* menu = new TiXmlElement("RadialMenu");
    menu->LinkEndChild(Util::makeElementWithNameAndValue("HasRecentColors", 1.0f));
    menu->LinkEndChild(Util::makeElementWithNameAndValue("ColorRingR1", colorRingR1));
    menu->LinkEndChild(Util::makeElementWithNameAndValue("ColorRingR2", colorRingR2));
    for (const RadialMenuRingTemplate& ring : rings)
        menu->LinkEndChild(ring.toXML());
    return menu;
}

bool RadialMenuTemplate::fromXML(const TiXmlElement* element)
{
    if (!element)
        return false;
    // Only the rings are emptied; a colour ring radius the element does not give keeps its present
    // value.
    rings.clear();
    for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (named(e, "ColorRingR1")) {
            readRadius(e, colorRingR1);
        } else if (named(e, "ColorRingR2")) {
            readRadius(e, colorRingR2);
        } else if (named(e, "Ring") && int(rings.size()) < kMaxMenuRings) {
            rings.emplace_back();
            rings.back().fromXML(e);
        }
    }
    return true;
}

bool RadialMenuTemplate::readFile(const std::string& path)
{
    const std::unique_ptr<TiXmlDocument> doc = Util::loadXmlFile(path, kMenuFileLimits);
    // Read into a local first, so that a failure halfway leaves this menu untouched.
    RadialMenuTemplate read;
    if (!doc || !read.fromXML(doc->FirstChildElement()))
        return false;
    *this = read;
    return true;
}

bool RadialMenuTemplate::saveFile(const std::string& path) const
{
    TiXmlDocument doc;
    doc.LinkEndChild(toXML());
    TiXmlPrinter printer;
    doc.Accept(&printer);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = qint64(printer.Size());
    // A short write skips commit(), and QSaveFile then discards its temporary file, leaving the
    // old one in place.
    return file.write(printer.CStr(), size) == size && file.commit();
}

bool RadialMenuItem::contains(QMath::Vec3 offset) const
{
    const float d = std::hypot(offset.x, offset.y);
    if (d == 0.0f || d < mR1 || d >= mR2)
        return false;
    // The cosine of the angle between offset and the centre direction. It falls as that angle
    // grows up to pi, so comparing cosines needs no care for wedges that cross angle 0.
    const float cosine = (offset.x * std::cos(mAngle) + offset.y * std::sin(mAngle)) / d;
    return mHalfWidth >= kPi || cosine >= std::cos(mHalfWidth);
}

float RadialMenuItem::endAngle() const
{
    // One subtraction is enough: the constructor gives a centre below a full turn and a half width
    // of at most half a turn.
    const float end = mAngle + mHalfWidth;
    return end > kTwoPi ? end - kTwoPi : end;
}

RadialMenuRing::RadialMenuRing(const RadialMenuRingTemplate& t) : mR1(t.r1), mR2(t.r2), mVisible(t.visible)
{
    std::vector<float> splits;
    for (float split : t.splits)
        splits.push_back(normalisedDegrees(split));
    std::sort(splits.begin(), splits.end());
    const size_t n = splits.size();
    for (size_t i = 0; i < n; ++i) {
        // A lone item fills the circle around angle 0 whatever its split says, so toTemplate
        // writes its split as 180.
        float width = 360.0f, centre = 0.0f;
        if (n > 1) {
            const float begin = splits[(i + n - 1) % n];
            width = splits[i] - begin;
            centre = (begin + splits[i]) / 2.0f;
            // The first item starts at the largest split and wraps past 0. With splits 0, 90, 180,
            // 270 it begins at 270: width -270 becomes 90, centre 135 becomes 315.
            if (width < 0.0f) {
                width += 360.0f;
                centre += 180.0f;
            }
        }
        RadialMenuItem item;
        // Splits decide how many items there are: one without an action is empty, and surplus
        // actions are dropped.
        item.mAction = i < t.actions.size() ? t.actions[i] : 0;
        item.mHalfWidth = width / 2.0f * kRadPerDeg;
        item.mAngle = centre * kRadPerDeg;
        item.mR1 = mR1;
        item.mR2 = mR2;
        mItems.push_back(item);
    }
}

RadialMenuRingTemplate RadialMenuRing::toTemplate() const
{
    RadialMenuRingTemplate t;
    t.r1 = mR1;
    t.r2 = mR2;
    t.visible = mVisible;
    std::vector<RadialMenuItem> items = mItems;
    std::stable_sort(items.begin(), items.end(),
                     [](const RadialMenuItem& a, const RadialMenuItem& b) { return a.endAngle() < b.endAngle(); });
    for (const RadialMenuItem& item : items) {
        float degrees = item.endAngle() / kRadPerDeg + 360.0f;
        while (degrees > 360.0f)
            degrees -= 360.0f;
        // Rounding hides the drift of going through radians: 90.02 * 12 = 1080.24 rounds to 1080,
        // which gives 90 again.
        t.splits.push_back(std::round(degrees * 12.0f) / 12.0f);
        t.actions.push_back(item.mAction);
    }
    return t;
}

bool RadialMenuRing::spans(float distance) const
{
    return distance > mR1 && distance < mR2;
}

int RadialMenuRing::itemAt(QMath::Vec3 offset) const
{
    // Neighbouring wedges both contain their shared edge; searching from the back gives it to the
    // later one.
    for (int i = int(mItems.size()) - 1; i >= 0; --i)
        if (mItems[size_t(i)].contains(offset))
            return i;
    return -1;
}

std::vector<RadialMenuItem> colorRingItems(const std::vector<QMath::Vec4>& colors255)
{
    std::vector<int> actions = {Akt::SetBW, Akt::RevColorPicker};
    const size_t colorCount = std::min(colors255.size(), size_t(kMaxRingColors));
    actions.insert(actions.end(), colorCount, Akt::ColorSwatch);
    std::vector<RadialMenuItem> items;
    for (size_t slot = 0; slot < actions.size(); ++slot) {
        RadialMenuItem item;
        item.mAction = actions[slot];
        item.mAngle = float(slot) * kTwoPi / float(kColorRingSlots);
        // Less than half a slot (pi / 11, about 0.286), which leaves a gap between neighbouring
        // buttons.
        item.mHalfWidth = 0.222857f;
        item.mR1 = 65.0f;
        item.mR2 = 110.0f;
        if (slot >= 2)
            item.mColor = colors255[slot - 2] * (1.0f / 255.0f);
        items.push_back(item);
    }
    return items;
}
