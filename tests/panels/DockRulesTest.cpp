// The docking rules on numbers alone: where a drag lands, how big things get, what
// snaps, what collapses, how wide tabs are, which help page opens, and the tips.
#include "panels/DockRules.h"
#include "panels/StartupTip.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace DockRules;

TEST(DockCatchZone, AVerticalAreaCatchesWithinTwentyPixelsEvenWhenHidden)
{
    // A column at x = 700, 250 wide, in a parent 800 high.
    const AreaGeometry column{{700, 100}, {250, 400}, {250, 800}, true, false};
    // The hidden copy keeps its stored width of 250, but that width no longer counts: 700 + 0 + 20
    // = 720, so 721 misses. For the visible column the limit is 700 + 250 + 20 = 970, and 970
    // itself still catches. Downwards it reaches 100 + 800 + 20 = 920, which is why y = 850 is
    // caught.
    AreaGeometry hidden = column;
    hidden.hidden = true;
    struct Case {
        AreaGeometry area;
        QPoint cursor;
        int expected;
    } cases[] = {
        {column, {685, 300}, 0},  // 15 px left of the edge
        {column, {675, 300}, -1}, // 25 px left
        {column, {970, 850}, 0},  // the parent's height counts, plus the margin
        {column, {971, 300}, -1},
        {hidden, {690, 300}, 0},  // a hidden area catches over zero width
        {hidden, {721, 300}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(areaUnderCursor({c.area}, c.cursor), c.expected) << c.cursor.x() << "," << c.cursor.y();
}

TEST(DockCatchZone, AHorizontalAreaCatchesOverItsParentsWidthAndTheFirstAreaWins)
{
    // The strip is only 100 wide, yet x = 900 hits it because its parent is 1000 wide. The point
    // (900, 640) also lies in the column, which reaches down to 900, so whichever area comes first
    // in the list is chosen.
    const AreaGeometry strip{{0, 600}, {100, 50}, {1000, 700}, false, false};
    const AreaGeometry column{{700, 100}, {250, 400}, {250, 800}, true, false};
    EXPECT_EQ(areaUnderCursor({strip, column}, {900, 640}), 0);
    EXPECT_EQ(areaUnderCursor({column, strip}, {900, 640}), 0);
    // y = 300 is far above the strip's top at 600, even with the margin, so only the column is
    // left.
    EXPECT_EQ(areaUnderCursor({strip, column}, {900, 300}), 1);
    EXPECT_EQ(areaUnderCursor({}, {900, 300}), -1);
}

TEST(DockDropIndex, ThreeContainersGiveTheHalfTheCursorIsIn)
{
    const QRect area(0, 0, 250, 1000);
    const std::vector<QRect> three{{0, 10, 250, 300}, {0, 310, 250, 300}, {0, 610, 250, 300}};
    // The second container spans 310 to 609 with its middle near 460; 500 lies below that, so the
    // drop goes after it, at 2. The first has its middle near 160, so 50 goes before it.
    EXPECT_EQ(dropIndex(three, area, {100, 500}), 2);  // lower half of the second
    EXPECT_EQ(dropIndex(three, area, {100, 50}), 0);   // upper half of the first
    EXPECT_EQ(dropIndex(three, area, {100, 950}), 3);  // below the third
    EXPECT_EQ(dropIndex(three, area, {300, 500}), -1); // outside the area
    EXPECT_EQ(dropIndex({}, area, {100, 500}), 0);
}

TEST(DockAreaSize, AnEmptyAreaIsFiftyToSixtyHighAndSumsCapAtFourThousand)
{
    // The returned QSize is a pair of heights: the minimum in the width, the maximum in the
    // height.
    EXPECT_EQ(areaHeightRange({}, {}), QSize(50, 60));
    // The sums 20 and 40 lie below the floors of 50 and 60, so the floors win. In the next case
    // 300 + 329 = 629 passes both.
    EXPECT_EQ(areaHeightRange({0, 20}, {10, 30}), QSize(50, 60));
    EXPECT_EQ(areaHeightRange({300, 329}, {300, 329}), QSize(629, 629));
    // Items without a maximum report Qt's largest size; their sum must not wrap.
    EXPECT_EQ(areaHeightRange({300}, {16777215, 16777215}), QSize(300, 4000));
}

TEST(ContainerSize, WindowsTitleBarAndBottomLineAddUp)
{
    // The windows give 329 + 29 = 358, the title bar 20 and the bottom 4; the last argument raises
    // the bottom to 8.
    EXPECT_EQ(containerSize({329, 29}, 295, 20, false), QSize(295, 358 + 20 + 4));
    EXPECT_EQ(containerSize({329, 29}, 295, 20, true), QSize(295, 358 + 20 + 8));
    // A lone collapsed window with its strip hidden: heights sum to 0.
    EXPECT_EQ(containerSize({0}, 295, 0, false), QSize(295, 54));
    // Without any window the width falls to 10 instead of the given 295, while the height keeps
    // the same least value of 54.
    EXPECT_EQ(containerSize({}, 295, 0, false), QSize(10, 54));
}

TEST(ContainerSnapping, TheBottomLeftCornerMustBeCloserThanTwenty)
{
    // The other container's bottom row is at 100 + 200 - 1 = 299.
    const SnapTarget other{{50, 100}, 200, true};
    // 12 px right and 5 px below that row: 12 + 12.
    EXPECT_EQ(snapDistance({62, 299 + 5}, other), 24);
    // Both distances in this test fit a resting place 17 px below the other's bottom row: here |5
    // - 17| = 12 joins the 12 px sideways, and 24 is not under twenty. At 17 px below, the
    // vertical part is 0 and only the sideways offset counts.
    EXPECT_EQ(snapTarget({62, 299 + 5}, {other}), -1);
    // 3 px right and 17 px below: 3.
    EXPECT_EQ(snapDistance({53, 299 + 17}, other), 3);
    EXPECT_EQ(snapTarget({53, 299 + 17}, {other}), 0);
    SnapTarget docked = other;
    docked.eligible = false;
    // The distance is still 3; an ineligible target is passed over however close it is.
    EXPECT_EQ(snapTarget({53, 299 + 17}, {docked}), -1);
    // The nearer of two wins.
    const SnapTarget nearer{{52, 100}, 200, true};
    // 53 - 52 = 1 beats 53 - 50 = 3, although the farther target comes first in the list.
    EXPECT_EQ(snapTarget({53, 299 + 17}, {other, nearer}), 1);
}

TEST(WindowSize, CollapsingKeepsTheStrip)
{
    // The strip is 29 high. It is what remains of a collapsed window, and it adds to the page's
    // 300 for an open one. With the strip hidden, a collapsed window has no height at all.
    EXPECT_EQ(windowSize({295, 300}, true, true), QSize(295, 29));
    EXPECT_EQ(windowSize({295, 300}, false, true), QSize(295, 329));
    EXPECT_EQ(windowSize({295, 300}, true, false), QSize(295, 0));
}

TEST(WindowPages, InsertionAndRemovalIndices)
{
    // The arguments are the wanted index, the number of pages and whether the page is already
    // among them. A new page may go after the last, so 99 becomes 2.
    EXPECT_EQ(insertionTarget(99, 2, false), 2);
    EXPECT_EQ(insertionTarget(-5, 2, false), 0);
    // A page already in the window leaves its old place first, so the last index is 3 - 1 = 2, not
    // 3.
    EXPECT_EQ(insertionTarget(99, 3, true), 2);
    EXPECT_EQ(insertionTarget(0, 3, true), 0);
    EXPECT_EQ(insertionTarget(0, 0, false), 0);
    // [Color, Shape, Glow]: removing the shown Shape shows Glow, now at 1.
    EXPECT_EQ(shownAfterRemoval(1, 1, 3), 1);
    // Removing the shown Glow shows Color.
    EXPECT_EQ(shownAfterRemoval(2, 2, 3), 0);
    // Removing a page before the shown one keeps the shown page.
    EXPECT_EQ(shownAfterRemoval(2, 0, 3), 1);
    // The removed page came after the shown one, so no index shifts. Removing the only page leaves
    // nothing to show, which is -1.
    EXPECT_EQ(shownAfterRemoval(0, 2, 3), 0);
    EXPECT_EQ(shownAfterRemoval(0, 0, 1), -1);
}

TEST(WindowFlash, OpensAtHalfPeaksAndFades)
{
    // The argument is the time left, so the flash runs from 0.5 down to 0. It climbs from half to
    // full by 1 / 2.2, about 0.455, then falls in proportion: 0.1 * 2.2 = 0.22.
    EXPECT_FLOAT_EQ(flashAlpha(0.5f), 0.5f);
    EXPECT_NEAR(flashAlpha(0.5f - 0.045f), 1.0f, 0.01f);
    EXPECT_NEAR(flashAlpha(1.0f / 2.2f), 1.0f, 1e-5f);
    EXPECT_NEAR(flashAlpha(0.1f), 0.22f, 1e-5f);
    EXPECT_EQ(flashAlpha(0.0f), 0.0f);
    // Time past the end counts as no flash, so callers may overshoot zero in their last step.
    EXPECT_EQ(flashAlpha(-1.0f), 0.0f);
}

TEST(TabStrip, TabsShareTheWidth)
{
    EXPECT_EQ(tabWidth(300, 4), 75);
    // 300 / 7 is cut to 42, never rounded up, so the tabs together (294) still fit the strip.
    EXPECT_EQ(tabWidth(300, 7), 42);
    // No tabs counts as one, which avoids a division by zero.
    EXPECT_EQ(tabWidth(300, 0), 300);
}

TEST(ColumnCollapse, TheTimelineAboveGoesFirstThenWindowsInOrderSparingTheGrowingOne)
{
    CollapseItem timeline;
    timeline.timeline = true;
    CollapseItem first;
    first.windowsCollapsed = {false, false};
    // The window being made larger must not be the one that collapses to make room for it.
    first.growingWindow = 0;
    CollapseItem second;
    second.windowsCollapsed = {false};

    CollapseChoice choice = nextToCollapse({timeline, first, second});
    EXPECT_EQ(choice.item, 0);
    // Window -1 means that the item itself collapses, here the timeline.
    EXPECT_EQ(choice.window, -1);
    timeline.timelineCollapsed = true;
    choice = nextToCollapse({timeline, first, second});
    EXPECT_EQ(choice.item, 1);
    // Window 0 is still open but growing, so the choice passes on to window 1.
    EXPECT_EQ(choice.window, 1);
    first.windowsCollapsed[1] = true;
    choice = nextToCollapse({timeline, first, second});
    // The first container has only its growing window left open, so the search goes on to the next
    // one.
    EXPECT_EQ(choice.item, 2);
    second.visible = false;
    // A hidden container has nothing to give, and with no candidate left the item is -1.
    EXPECT_EQ(nextToCollapse({timeline, first, second}).item, -1);
}

TEST(HelpLinks, PagesChooseTheirReferenceAndOnlyWebAddressesOpen)
{
    // The first two names are keys: FloaterTab looks up the shown page, LayersTab the animation
    // flag. A link beginning with a slash is joined to the base, and a full http link ignores it.
    // An empty result means nothing is opened, as for a page without a reference, a missing base
    // or one that is not a web address.
    const std::string base = "https://help.example";
    struct Case {
        const char* link;
        const char* page;
        bool animation;
        std::string base;
        std::string expected;
    } cases[] = {
        {"FloaterTab", "GridWidget", false, base, base + "/wiki/Reference/Document_Tab"},
        {"FloaterTab", "RGBWidget", false, base, base + "/wiki/Reference/Color_Tab"},
        {"FloaterTab", "PaletteWindow", false, base, base + "/wiki/Reference/Color_palette_Tab"},
        {"FloaterTab", "InfoTab", false, base, ""},
        {"LayersTab", "", false, base, base + "/wiki/Reference/Layers_Tab"},
        {"LayersTab", "", true, base, base + "/wiki/Reference/Timeline_Tab"},
        {"http://elsewhere.example/glow", "", false, base, "http://elsewhere.example/glow"},
        {"/wiki/Reference/Layer_Properties", "", false, base, base + "/wiki/Reference/Layer_Properties"},
        {"/wiki/Reference/Layer_Properties", "", false, "", ""},
        {"FloaterTab", "GridWidget", false, "", ""},
        {"FloaterTab", "GridWidget", false, "file:///etc", ""},
        {"javascript:alert(1)", "", false, base, ""},
        {"", "", false, base, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpAddress(c.link, c.page, c.animation, c.base), c.expected) << c.link << " " << c.page;
}

TEST(SavedPositions, AContainerOffEveryScreenMovesOntoTheNearest)
{
    const std::vector<QRect> screens{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    EXPECT_EQ(ontoNearestScreen({100, 200}, screens), QPoint(100, 200));
    EXPECT_EQ(ontoNearestScreen({2000, 500}, screens), QPoint(2000, 500));
    EXPECT_EQ(ontoNearestScreen({-500, 300}, screens), QPoint(0, 300));
    // Each coordinate is brought inside the chosen screen on its own: x to 1280 + 1920 - 1 = 3199
    // and y to 1080 - 1 = 1079.
    EXPECT_EQ(ontoNearestScreen({5000, 2000}, screens), QPoint(3199, 1079));
    EXPECT_EQ(ontoNearestScreen({100, 1500}, screens), QPoint(100, 1023));
    // With no screens known, the position is returned unchanged.
    EXPECT_EQ(ontoNearestScreen({-500, 300}, {}), QPoint(-500, 300));
}

namespace {

StartupTips fixtureTips(int version)
{
    TiXmlDocument document;
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(document.LoadFile(FAVELS_FIXTURES_DIR "/tips/StartupTips.xml"));
    return readStartupTips(document, version);
}

} // namespace

TEST(StartupTips, OtherPlatformsAndLaterVersionsAreSkippedAndKeysNamed)
{
    const StartupTips read = fixtureTips(10203);
    // Fatal, because the lines below index up to the fourth tip.
    ASSERT_EQ(read.tips.size(), 4u);
    EXPECT_EQ(read.tips[0].name, "Keys");
    EXPECT_EQ(read.tips[0].text, "Hold control and alt in the Render Settings Window.");
    EXPECT_EQ(read.tips[1].images.size(), 3u);
    EXPECT_EQ(read.tips[2].name, "This version");
    EXPECT_EQ(read.firstTipForVersion, 2);
    // A capitalised "File" leaves the image without a name.
    ASSERT_EQ(read.tips[3].images.size(), 1u);
    EXPECT_EQ(read.tips[3].images[0].file, "");
    // One version later no tip counts as belonging to that version, and -1 says so.
    EXPECT_EQ(fixtureTips(10204).firstTipForVersion, -1);
}

TEST(StartupTips, ImagesCycleEveryOneAndAHalfSeconds)
{
    // Copied out, because the StartupTips it comes from is gone at the end of this statement.
    const StartupTip tip = fixtureTips(10203).tips[1];
    struct Case {
        // A change falls just after each multiple of 1.5: 1.5 still shows the first image and 1.6
        // the second. Three images make a round of 4.5, so 4.6 is back at the first.
        float t;
        const char* image;
    } cases[] = {{0.0f, "tips/a.png"}, {1.5f, "tips/a.png"}, {1.6f, "tips/b.png"}, {3.1f, "tips/c.png"},
                 {4.5f, "tips/c.png"}, {4.6f, "tips/a.png"}, {1e9f, "tips/c.png"}};
    for (const Case& c : cases)
        EXPECT_EQ(tip.imageAtTime(c.t), c.image) << c.t;
    // A tip without images gives an empty name at any time.
    EXPECT_EQ(StartupTip().imageAtTime(2.0f), "");
}

TEST(StartupTips, AMissingFileGivesOneTipSayingSo)
{
    const StartupTips read = loadStartupTips("/nonexistent/StartupTips.xml", 10203);
    ASSERT_EQ(read.tips.size(), 1u);
    EXPECT_NE(read.tips[0].text.find("couldn't load the startup tips file"), std::string::npos);
    EXPECT_TRUE(read.tips[0].images.empty());
}
