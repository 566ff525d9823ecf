#include "commands/Akt.h"
#include "commands/RadialMenuModel.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QFile>

#include <cmath>
#include <string>

namespace {

constexpr float kRad = 3.14159f / 180.0f;

RadialMenuRingTemplate ringOf(std::vector<float> splits, std::vector<int> actions = {})
{
    RadialMenuRingTemplate t;
    t.splits = std::move(splits);
    t.actions = std::move(actions);
    t.r1 = 120;
    t.r2 = 200;
    return t;
}

// The menu a text of "RadialMenu" gives, read the way a file is.
RadialMenuTemplate parse(const std::string& xml)
{
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    RadialMenuTemplate t;
    EXPECT_TRUE(t.fromXML(doc.FirstChildElement()));
    return t;
}

std::string ringXml(const std::string& children)
{
    return "<RadialMenu><Ring>" + children + "</Ring></RadialMenu>";
}

QMath::Vec3 polar(float degrees, float radius)
{
    return QMath::Vec3(radius * std::cos(degrees * kRad), radius * std::sin(degrees * kRad));
}

} // namespace

TEST(RadialMenuRing, ItemsSpanFromTheSplitBeforeToTheirOwnInSortedOrder)
{
    const RadialMenuRing ring(ringOf({350, 10, 90}, {Akt::Undo, Akt::Redo, Akt::Copy}));
    ASSERT_EQ(ring.mItems.size(), 3u);
    struct Expected { float centre, width; int action; };
    const Expected expected[] = {{360, 20, Akt::Undo}, {50, 80, Akt::Redo}, {220, 260, Akt::Copy}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ring.mItems[i].mAngle, expected[i].centre * kRad, 1e-4);
        EXPECT_NEAR(ring.mItems[i].mHalfWidth, expected[i].width / 2 * kRad, 1e-4);
        EXPECT_EQ(ring.mItems[i].mAction, expected[i].action);
        EXPECT_EQ(ring.mItems[i].mR1, 120);
        EXPECT_EQ(ring.mItems[i].mR2, 200);
        EXPECT_EQ(ring.mItems[i].mDragPercent, -1.0f);
    }
}

TEST(RadialMenuRing, OneSplitCoversTheCircleAndNoneGivesNoItems)
{
    const RadialMenuRing one(ringOf({77}, {Akt::Undo, Akt::Redo}));
    ASSERT_EQ(one.mItems.size(), 1u);
    EXPECT_EQ(one.mItems[0].mAngle, 0.0f);
    EXPECT_NEAR(one.mItems[0].mHalfWidth, 3.14159f, 1e-5);
    for (float degrees : {0.0f, 90.0f, 179.9f, 180.0f, 270.0f})
        EXPECT_TRUE(one.mItems[0].contains(polar(degrees, 150))) << degrees;

    EXPECT_TRUE(RadialMenuRing(ringOf({})).mItems.empty());
    // Fewer actions than splits leave the rest empty.
    EXPECT_EQ(RadialMenuRing(ringOf({0, 180}, {Akt::Undo})).mItems[1].mAction, 0);
}

TEST(RadialMenuRing, SavedSplitsReadBackToTheSameItems)
{
    const RadialMenuRing ring(ringOf({350, 10.04f, 90, 181.5f, -30}, {Akt::Undo, Akt::Redo, Akt::Copy, 0, Akt::ZoomIn}));
    const RadialMenuRing back(ring.toTemplate());
    ASSERT_EQ(back.mItems.size(), ring.mItems.size());
    for (size_t i = 0; i < ring.mItems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.mItems[i].mAction, ring.mItems[i].mAction);
        EXPECT_NEAR(back.mItems[i].endAngle(), ring.mItems[i].endAngle(), kRad / 12);
    }
    for (float split : ring.toTemplate().splits) {
        EXPECT_GT(split, 0.0f);
        EXPECT_LE(split, 360.0f);
        EXPECT_FLOAT_EQ(split * 12, std::round(split * 12));
    }
}

TEST(RadialMenuRing, HitsFallOnTheWedgeBetweenItsRadii)
{
    const RadialMenuRing ring(ringOf({350, 10, 90}));
    struct Case { float degrees, radius; int item; };
    const Case cases[] = {
        {0, 150, 0},   {355, 150, 0}, {45, 150, 1},  {89, 199, 1}, {200, 120, 2},
        {45, 119, -1}, {45, 201, -1}, {45, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ring.itemAt(polar(c.degrees, c.radius)), c.item) << c.degrees << " at " << c.radius;
    EXPECT_EQ(ring.itemAt(QMath::Vec3()), -1);

    EXPECT_FALSE(ring.spans(120));
    EXPECT_TRUE(ring.spans(121));
    EXPECT_FALSE(ring.spans(200));
}

TEST(RadialMenuFile, RadiiAreTakenOnlyInsideTheirBounds)
{
    struct Case { std::string value; float r1; };
    const Case cases[] = {{"70", 70}, {"17.5", 17.5f}, {"0", 65}, {"1500", 65}, {"-3", 65}, {"", 65}, {"wide", 65}};
    for (const Case& c : cases) {
        const RadialMenuTemplate t = parse("<RadialMenu><ColorRingR1>" + c.value + "</ColorRingR1>"
                                           "<ring><r2>" + c.value + "</r2></ring></RadialMenu>");
        EXPECT_EQ(t.colorRingR1, c.r1) << c.value;
        EXPECT_EQ(t.colorRingR2, 110.0f);
        ASSERT_EQ(t.rings.size(), 1u);
        EXPECT_EQ(t.rings[0].r1, 10.0f);
        EXPECT_EQ(t.rings[0].r2, c.r1 == 65 ? 20.0f : c.r1) << c.value;
    }
}

TEST(RadialMenuFile, ActionsAreFoundByIdentifierOrInterfaceName)
{
    const RadialMenuTemplate t =
        parse(ringXml("<Action>ZoomOut</Action><ACTION>Zoom In</ACTION><Action>Frobnicate</Action><Action/>"
                      "<Other>1</Other><Visible>no</Visible>"));
    ASSERT_EQ(t.rings.size(), 1u);
    EXPECT_EQ(t.rings[0].actions, (std::vector<int>{Akt::ZoomOut, Akt::ZoomIn, 0, 0}));
    EXPECT_FALSE(t.rings[0].visible);
}

TEST(RadialMenuFile, SplitsThatAreNoFiniteNumberAreDroppedOrCountAsTheirDefault)
{
    const RadialMenuTemplate t = parse(ringXml("<Split>nan</Split><Split>inf</Split><Split/><Split>x</Split>"
                                               "<Split>12.5</Split>"));
    ASSERT_EQ(t.rings.size(), 1u);
    EXPECT_EQ(t.rings[0].splits, (std::vector<float>{0, -1, 12.5f}));
}

TEST(RadialMenuFile, AtMostEightRingsOfSixtyFourItemsAreRead)
{
    std::string ring = "<Ring>";
    for (int i = 0; i < 100; ++i)
        ring += "<Split>" + std::to_string(i) + "</Split><Action>Undo</Action>";
    ring += "</Ring>";
    std::string xml = "<RadialMenu>";
    for (int i = 0; i < 12; ++i)
        xml += ring;
    const RadialMenuTemplate t = parse(xml + "</RadialMenu>");
    ASSERT_EQ(int(t.rings.size()), kMaxMenuRings);
    EXPECT_EQ(int(t.rings[7].splits.size()), kMaxRingItems);
    EXPECT_EQ(int(t.rings[7].actions.size()), kMaxRingItems);
}

TEST(RadialMenuFile, ASavedMenuReadsBackAndAFailedReadKeepsTheMenu)
{
    RadialMenuTemplate saved;
    saved.colorRingR1 = 60;
    saved.colorRingR2 = 117.5f;
    saved.rings = {ringOf({0, 120, 240}, {Akt::Undo, Akt::BrushSizeDrag, 0}), ringOf({45})};
    saved.rings[1].visible = false;
    const std::string path = (testsupport::tempHome() + "/radialMenu.xml").toStdString();
    ASSERT_TRUE(saved.saveFile(path));

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.startsWith("<?xml"));
    EXPECT_TRUE(text.contains("<ColorRingR2>117.5</ColorRingR2>"));
    EXPECT_TRUE(text.contains("<Action>BrushSizeDrag</Action>"));

    RadialMenuTemplate read;
    ASSERT_TRUE(read.readFile(path));
    EXPECT_EQ(read.colorRingR1, 60);
    EXPECT_EQ(read.colorRingR2, 117.5f);
    ASSERT_EQ(read.rings.size(), 2u);
    EXPECT_EQ(read.rings[0].splits, saved.rings[0].splits);
    EXPECT_EQ(read.rings[0].actions, saved.rings[0].actions);
    EXPECT_FALSE(read.rings[1].visible);

    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<RadialMenu><Ring>");
    file.close();
    EXPECT_FALSE(read.readFile(path));
    EXPECT_FALSE(read.readFile(path + ".missing"));
    EXPECT_EQ(read.rings.size(), 2u);
    EXPECT_FALSE(saved.saveFile(path + ".missing/radialMenu.xml"));
}

TEST(RadialMenuColorRing, ButtonsComeFirstAndNoColourLandsOnTheBlackAndWhiteSlot)
{
    const std::vector<QMath::Vec4> colors(12, QMath::Vec4(255, 0, 51, 255));
    const std::vector<RadialMenuItem> items = colorRingItems(colors);
    ASSERT_EQ(int(items.size()), kColorRingSlots);
    EXPECT_EQ(items[0].mAction, Akt::SetBW);
    EXPECT_EQ(items[1].mAction, Akt::RevColorPicker);
    EXPECT_EQ(items.back().mAction, Akt::ColorSwatch);
    EXPECT_NEAR(items[2].mColor.z, 0.2f, 1e-6);
    RadialMenuRing ring;
    ring.mItems = items;
    for (size_t slot = 0; slot < items.size(); ++slot)
        EXPECT_EQ(ring.itemAt(polar(slot * 360.0f / kColorRingSlots, 90)), int(slot));
    // A tenth colour would lie over SetBW and take its clicks.
    EXPECT_EQ(ring.itemAt(polar(0, 90)), 0);
    EXPECT_EQ(colorRingItems({}).size(), 2u);
}

TEST(RadialMenuFile, BuiltInMenusHoldTwoOrThreeRingsOfActionsTheMenuAllows)
{
    for (const char* name : {"Default.xml", "Animation.xml"}) {
        SCOPED_TRACE(name);
        RadialMenuTemplate t;
        ASSERT_TRUE(t.readFile(std::string(FAVELS_SOURCE_DIR) + "/Resources/RadialMenu/" + name));
        EXPECT_GE(t.rings.size(), 2u);
        EXPECT_LE(t.rings.size(), 3u);
        for (const RadialMenuRingTemplate& ring : t.rings) {
            EXPECT_EQ(ring.splits.size(), ring.actions.size());
            for (int action : ring.actions)
                EXPECT_TRUE(Akt::actionCanBeOnRadialMenu(Akt::Action(action))) << action;
        }
    }
}
