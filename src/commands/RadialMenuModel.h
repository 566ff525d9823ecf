#pragma once
// The radial menu's layout: rings of wedge-shaped items, the file form of a menu
// (radialMenu.xml and the presets) and which item lies under a point. Angles of
// items are radians counter-clockwise from +x with y up; splits in files are degrees.
// What an item does and how it draws belong to the menu (RadialMenu.cpp and
// RadialMenu_draw.cpp); everything else here draws nothing and runs no action.
#include "foundation/QMath.h"

#include <string>
#include <vector>

class QPainter;
class TiXmlElement;

// A menu file gives at most this many action rings of this many items each.
constexpr int kMaxMenuRings = 8;
constexpr int kMaxRingItems = 64;
// The colour ring's slots: SetBW, RevColorPicker, then this many recent colours.
constexpr int kColorRingSlots = 11;
constexpr int kMaxRingColors = kColorRingSlots - 2;

// The file form of one action ring: the end angle of each item and its action.
struct RadialMenuRingTemplate {
    std::vector<float> splits; // degrees
    std::vector<int> actions;  // Akt::Action ids
    float r1 = 10.0f;
    float r2 = 20.0f;
    bool visible = true;

    // A new "Ring" element, owned by the caller.
    TiXmlElement* toXML() const;
    // Replaces this ring by the element's; splits that are not finite are dropped.
    void fromXML(const TiXmlElement* element);
};

// The file form of a menu: the colour ring's radii and the action rings.
struct RadialMenuTemplate {
    bool hasRecentColors = true;
    float colorRingR1 = 65.0f;
    float colorRingR2 = 110.0f;
    std::vector<RadialMenuRingTemplate> rings;

    // A new "RadialMenu" element, owned by the caller.
    TiXmlElement* toXML() const;
    // False without an element; otherwise reads its rings in place of these.
    bool fromXML(const TiXmlElement* element);
    // The file's menu, or false (unreadable or no root element) leaving this as it was.
    bool readFile(const std::string& path);
    // Writes the whole file or leaves the old one; false when that fails.
    bool saveFile(const std::string& path) const;
};

struct RadialMenuItem {
    QMath::Vec4 mColor;       // a colour swatch's colour, RGBA 0..1
    float mAngle = 0.0f;      // centre direction
    float mHalfWidth = 0.0f;
    float mR1 = 0.0f;
    float mR2 = 0.0f;
    int mAction = 0;          // Akt::Action; 0 is an empty item
    bool mEnabled = true;
    bool mHold = false;
    bool mDraggable = false;
    float mDragPercent = -1.0f;

    // Whether offset, from the menu's centre, lies on the wedge (its outer rim excluded).
    bool contains(QMath::Vec3 offset) const;
    // The counter-clockwise edge, in [0, 2 pi).
    float endAngle() const;

    // With the menu: the mouse is on it (the pressed item alone while that is dragged).
    bool isUnderMouse(bool requireEnabled) const;
    // Runs the item's action as a click does.
    void activate() const;
    void draw(float alpha) const;
    void drawOverlayText(float alpha, QPainter* painter) const;
    bool isActiveTool() const;
};

struct RadialMenuRing {
    float mR1 = 0.0f;
    float mR2 = 0.0f;
    bool mVisible = true;
    std::vector<RadialMenuItem> mItems;

    RadialMenuRing() = default;
    // Item i ends at the i-th smallest split and begins at the one before it.
    explicit RadialMenuRing(const RadialMenuRingTemplate& t);
    // The items in order of their end angles, each split rounded to 1/12 degree.
    RadialMenuRingTemplate toTemplate() const;
    // Whether a point at this distance from the centre lies strictly inside the ring.
    bool spans(float distance) const;
    // The last item containing offset, or -1.
    int itemAt(QMath::Vec3 offset) const;
};

// The colour ring's buttons: SetBW, RevColorPicker, then the first kMaxRingColors
// colours (8-bit RGBA) as swatches, each in a slot of its own.
std::vector<RadialMenuItem> colorRingItems(const std::vector<QMath::Vec4>& colors255);
