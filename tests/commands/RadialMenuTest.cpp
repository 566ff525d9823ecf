// The radial menu on a small document: what a press and a release run, hold and
// draggable items, the delayed show, the editor's selection, the colour ring, the
// cursor and where the menu is loaded from.
#include "ActionFixture.h"
#include "color/Palette.h"
#include "commands/RadialMenu.h"
#include "foundation/Loggin.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

using namespace Akt;
using QMath::Vec3;

constexpr float kRad = 3.14159f / 180.0f;
const Vec3 kCentre(200, 200, 0);

// One action ring (110 to 175) of four quarters centred on 0, 90, 180 and 270 degrees.
RadialMenuTemplate quarters(std::vector<int> actions)
{
    RadialMenuRingTemplate ring;
    ring.splits = {45, 135, 225, 315};
    ring.actions = std::move(actions);
    ring.r1 = 110;
    ring.r2 = 175;
    RadialMenuTemplate t;
    t.rings.push_back(ring);
    return t;
}

class RadialMenuTest : public ActionFixture {
protected:
    void SetUp() override
    {
        ActionFixture::SetUp();
        makeDocument(2, 2);
        mMenu.setup();
        mMenu.loadFromTemplate(quarters({ZoomIn, FlipHTemp, BrushOpacityDrag, ToggleGrid}));
        mMenu.show(kCentre, false);
    }
    void TearDown() override
    {
        mMenu.hide();
        app().setFlipViewportH(false);
        ActionFixture::TearDown();
    }

    void pointAt(float degrees, float radius)
    {
        mMenu.mouseMove(kCentre + Vec3(radius * std::cos(degrees * kRad), radius * std::sin(degrees * kRad), 0));
    }
    void clickAt(float degrees, float radius = 140)
    {
        pointAt(degrees, radius);
        mMenu.click(true);
        mMenu.click(false);
    }

    RadialMenu mMenu;
};

TEST_F(RadialMenuTest, AReleaseOnThePressedItemRunsItsActionOnce)
{
    struct Case {
        const char* what;
        float press, pressRadius, release;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"on the item", 0, 140, 10, {"ZoomIn"}},
        {"moved off before the release", 0, 140, 90, {}},
        {"pressed between the rings", 0, 60, 0, {}},
        {"another item", 270, 140, 270, {"ToggleGrid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mMenu.show(kCentre, false);
        RunLog log;
        pointAt(c.press, c.pressRadius);
        mMenu.click(true);
        pointAt(c.release, 140);
        EXPECT_TRUE(mMenu.click(false));
        EXPECT_EQ(log.actions(), c.ran);
        EXPECT_EQ(mMenu.getClickedItem(), nullptr);
    }
}

TEST_F(RadialMenuTest, APressOffTheMenuHidesItAndIsTakenOnlyAfterTheMouseWasOnIt)
{
    pointAt(0, 10);
    EXPECT_FALSE(mMenu.click(true)) << "never hovered: the tool gets the press";
    EXPECT_FALSE(mMenu.mVisible);

    mMenu.show(kCentre, false);
    pointAt(0, 140);
    pointAt(0, 300);
    EXPECT_TRUE(mMenu.click(true)) << "the mouse was on the menu";
    EXPECT_FALSE(mMenu.mVisible);
}

TEST_F(RadialMenuTest, AHoldItemRunsFromThePressUntilTheRelease)
{
    pointAt(90, 140);
    mMenu.click(true);
    EXPECT_TRUE(app().view().flipH());
    pointAt(180, 140);
    EXPECT_TRUE(app().view().flipH()) << "moving off keeps it held";
    RunLog log;
    mMenu.click(false);
    EXPECT_FALSE(app().view().flipH());
    EXPECT_TRUE(log.actions().empty()) << "the release runs no click";
}

TEST_F(RadialMenuTest, ADraggableItemRunsOnlyOnADoubleClick)
{
    app().setAlpha(0.3f);
    clickAt(180);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.3f);
    mClock.advance(0.5);
    clickAt(180);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.3f) << "0.5 s apart: two single clicks";
    mClock.advance(0.2);
    clickAt(180);
    EXPECT_FLOAT_EQ(app().getAlpha(), 1.0f) << "the double tap: full opacity";
}

TEST_F(RadialMenuTest, DraggingAPressedDraggableItemStepsItsValueAndKeepsTheRemainder)
{
    app().setAlpha(0.5f);
    pointAt(180, 140);
    mMenu.click(true);
    struct Step {
        float dy, alpha;
    };
    // 0.15 per pixel, whole steps of 1 %: 1.5, then 0.5 + 0.6, then 0.1 - 3.
    const Step steps[] = {{10, 0.51f}, {4, 0.52f}, {-20, 0.50f}};
    Vec3 at = kCentre + Vec3(-140, 0, 0);
    for (const Step& s : steps) {
        at.y += s.dy;
        mMenu.mouseMove(at);
        EXPECT_NEAR(app().getAlpha(), s.alpha, 1e-5) << s.dy;
    }
    EXPECT_EQ(mMenu.hoveredItem(false), QMath::IVec2(1, 2)) << "the dragged item stays under the mouse";
    mMenu.click(false);
}

TEST_F(RadialMenuTest, ADelayedMenuTakesNoClickForAQuarterSecond)
{
    mMenu.show(kCentre, true);
    pointAt(0, 140);
    EXPECT_FALSE(mMenu.mouseIsOn(mMenu.mMouseOffset));
    RunLog log;
    EXPECT_FALSE(mMenu.click(true));
    EXPECT_FALSE(mMenu.mVisible) << "a press during the delay still hides it";

    mMenu.show(kCentre, true);
    mClock.advance(0.3);
    clickAt(0);
    EXPECT_EQ(log.actions(), (std::vector<std::string>{"ZoomIn"}));
}

TEST_F(RadialMenuTest, TheEditorSelectsActionItemsInsteadOfRunningThem)
{
    mMenu.setEditorPreviewMode(true);
    const float m = mMenu.getMaxRadius();
    EXPECT_EQ(m, 175);
    EXPECT_EQ(mMenu.mPos, Vec3(m, m, 0));
    RunLog log;
    auto clickEditor = [&](float degrees, float radius) {
        mMenu.mouseMove(Vec3(m + radius * std::cos(degrees * kRad), m + radius * std::sin(degrees * kRad), 0));
        mMenu.click(true);
        mMenu.click(false);
    };
    clickEditor(270, 140);
    EXPECT_EQ(mMenu.mEditorSelection, QMath::IVec2(1, 3));
    EXPECT_EQ(mMenu.getEditorItem()->mAction, ToggleGrid);
    clickEditor(0, 90); // the colour ring is not edited
    EXPECT_EQ(mMenu.mEditorSelection, QMath::IVec2(1, 3));
    clickEditor(0, 300); // a press off the menu does not hide it here
    EXPECT_TRUE(mMenu.mVisible);
    EXPECT_TRUE(log.actions().empty());
    EXPECT_TRUE(app().view().flipH() == false);

    mMenu.setEditorPreviewMode(false);
    EXPECT_FALSE(mMenu.mVisible);
    EXPECT_EQ(mMenu.getEditorItem(), nullptr);
    EXPECT_EQ(mMenu.mLastEditorSelection, QMath::IVec2(1, 3));
}

TEST_F(RadialMenuTest, TheColourRingHoldsTheButtonsAndAtMostNineRecentColours)
{
    for (int i = 0; i < 12; ++i)
        app().getPalette().addRecentColor(QMath::Vec4(float(i) / 12.0f, 0.5f, 0.25f, 1.0f));
    mMenu.show(kCentre, false);
    const std::vector<RadialMenuItem>& ring = mMenu.mRings[0].mItems;
    ASSERT_EQ(ring.size(), 11u);
    EXPECT_EQ(ring[0].mAction, SetBW);
    EXPECT_EQ(ring[1].mAction, RevColorPicker);
    pointAt(0, 90);
    EXPECT_EQ(mMenu.hoveredItem(true), QMath::IVec2(0, 0)) << "no swatch over the black-and-white button";

    // A swatch makes its colour the foreground colour.
    const QMath::Vec4 newest = mMenu.mRings[0].mItems[2].mColor;
    clickAt(float(2 * 360) / 11.0f, 90);
    EXPECT_NEAR(app().mForegroundColor.x, newest.x, 1e-5);
    EXPECT_NEAR(app().mForegroundColor.y, 0.5f, 0.01f);

    mMenu.setEditorPreviewMode(true);
    EXPECT_EQ(mMenu.mRings[0].mItems.size(), 10u) << "the editor shows eight sample hues";
}

TEST_F(RadialMenuTest, TheCursorTellsSwatchesAndDragsApart)
{
    app().getPalette().addRecentColor(QMath::Vec4(1, 0, 0, 1));
    mMenu.show(kCentre, false);
    struct Case {
        float degrees, radius;
        bool shift, press;
        int cursor;
    };
    const Case cases[] = {
        {0, 140, false, false, 1},                        // an action
        {float(2 * 360) / 11.0f, 90, false, false, 9},    // a swatch
        {float(2 * 360) / 11.0f, 90, true, false, 10},    // a swatch, mixing
        {180, 140, false, true, 29},                      // dragging
    };
    for (const Case& c : cases) {
        app().input().setShiftDown(c.shift);
        pointAt(c.degrees, c.radius);
        if (c.press)
            mMenu.click(true);
        EXPECT_EQ(mMenu.getCursor(false), c.cursor) << c.degrees;
        if (c.press)
            mMenu.click(false);
    }
    app().input().setShiftDown(false);
}

TEST(RadialMenuFade, RisesFromHalfToFullOverAnEighthOfASecond)
{
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.0625f, 0.75f}, {0.125f, 1}, {3, 1}};
    for (auto [t, alpha] : cases)
        EXPECT_FLOAT_EQ(RadialMenu::fadeAlpha(t), alpha) << t;
}

TEST_F(RadialMenuTest, ClearingEmptiesActionsButKeepsItemsAndTheColourRing)
{
    mMenu.clearItem(1, 0);
    EXPECT_EQ(mMenu.getItem(1, 0)->mAction, None);
    EXPECT_EQ(mMenu.getItem(1, 1)->mAction, FlipHTemp);
    mMenu.clearItem(1, 9);
    mMenu.clearRing(-1);
    mMenu.clear();
    EXPECT_EQ(mMenu.mRings[1].mItems.size(), 4u);
    for (const RadialMenuItem& item : mMenu.mRings[1].mItems)
        EXPECT_EQ(item.mAction, None);
    EXPECT_EQ(mMenu.getItem(0, 0)->mAction, SetBW);
    EXPECT_EQ(mMenu.getItem(2, 0), nullptr);
    EXPECT_EQ(mMenu.getItem(1, -1), nullptr);
}

// Where setup finds the menu: the user's file when it reads, else the built-in default.
TEST(RadialMenuSetup, TheUsersFileWinsAndABrokenOneFallsBackToTheDefault)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
    RadialMenuTemplate builtIn;
    ASSERT_TRUE(builtIn.readFile("./Resources/RadialMenu/Default.xml"));
    const std::string user = Loggin::logDirectory() + "radialMenu.xml";
    struct Case {
        const char* what;
        const char* file; // null: no file
        size_t rings;     // action rings
    };
    const Case cases[] = {
        {"no file", nullptr, builtIn.rings.size()},
        {"not XML", "<RadialMenu><Ring>", builtIn.rings.size()},
        {"one ring", "<RadialMenu><Ring><Split>10</Split><Action>Undo</Action></Ring></RadialMenu>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QString::fromStdString(user));
        if (c.file) {
            QFile f(QString::fromStdString(user));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        RadialMenu menu;
        menu.setup();
        EXPECT_EQ(menu.mRings.size(), c.rings + 1);
    }
    QDir::setCurrent(previous);
}

TEST_F(RadialMenuTest, ASavedMenuReadsBackWithItsActions)
{
    const std::string path = Loggin::logDirectory() + "saved.xml";
    ASSERT_TRUE(mMenu.saveAsXML(path));
    RadialMenu other;
    ASSERT_TRUE(other.readXMLFile(path));
    ASSERT_EQ(other.mRings.size(), 2u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(other.mRings[1].mItems[i].mAction, mMenu.mRings[1].mItems[i].mAction) << i;
        EXPECT_NEAR(other.mRings[1].mItems[i].mAngle, mMenu.mRings[1].mItems[i].mAngle, kRad / 12);
    }
    EXPECT_FALSE(other.readXMLFile(path + ".missing"));
    EXPECT_EQ(other.mRings.size(), 2u) << "an unreadable file leaves the menu";
}

} // namespace
