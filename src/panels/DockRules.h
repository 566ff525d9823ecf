#pragma once
// The geometry and bookkeeping rules of docking, as plain functions of numbers and
// rectangles, so that they hold without a drag: where a dragged panel lands, how big
// windows, containers and areas get, when containers snap, what collapses first, how
// wide tabs are and which reference page a help button opens.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>
#include <vector>

namespace DockRules {

// How far outside an area's catch rectangle a released panel still docks.
constexpr int kCatchMargin = 20;
// A floating container merges into another when released closer than this.
constexpr int kSnapDistance = 20;
// Height of a floating window's tab strip, and of each tab.
constexpr int kTabStripHeight = 29;
constexpr int kTabHeight = 28;
// The flash of a page brought to the front lasts this long.
constexpr float kFlashSeconds = 0.5f;

// A dock area as the catch rule sees it: its global top-left corner, its own size,
// its parent's size, whether it stacks vertically and whether it is hidden.
struct AreaGeometry {
    QPoint globalTopLeft;
    QSize size;
    QSize parentSize;
    bool vertical = true;
    bool hidden = false;
};

// Index of the first area whose catch rectangle, widened by kCatchMargin on every
// side, holds the cursor (bounds inclusive); -1 when none does.
int areaUnderCursor(const std::vector<AreaGeometry>& areas, QPoint cursor);

// Where a drop at a global point lands among dockables with the given global
// rectangles in layout order: i over the upper half of the i-th, i + 1 over its lower
// half, the count anywhere else inside the area, -1 outside it.
int dropIndex(const std::vector<QRect>& dockables, const QRect& area, QPoint cursor);

// The minimum and maximum height of a vertical area from its items' minimum and
// maximum heights.
QSize areaHeightRange(const std::vector<int>& minHeights, const std::vector<int>& maxHeights);

// A container's fixed size: the windows' minimum heights and the first window's
// maximum width, plus the title bar while floating and the bottom line while shown.
QSize containerSize(const std::vector<int>& windowMinHeights, int firstWindowMaxWidth, int titleBarHeight,
                    bool bottomLineShown);

// A floating window's fixed size from its shown page's minimum size.
QSize windowSize(QSize pageMinimum, bool collapsed, bool stripVisible);

// A container at its top-left corner and height, as snapping sees it.
struct SnapTarget {
    QPoint topLeft;
    int height = 0;
    bool eligible = true; // floating and visible
};

// The target a container released with its top-left corner at `released` merges
// into: the nearest eligible one whose bottom-left corner lies within kSnapDistance
// of 17 px above the released corner; -1 when none does.
int snapTarget(QPoint released, const std::vector<SnapTarget>& targets);
int snapDistance(QPoint released, const SnapTarget& target);

// Where addItem puts a page among n pages: a negative index counts as 0 and a large
// one as the end; a page already held can only move to a place that exists.
int insertionTarget(int index, int pageCount, bool alreadyHeld);
// The page shown after removing the page at `removed` of `pageCount`, given the page
// shown before, in indices after the removal; -1 when none is left.
int shownAfterRemoval(int current, int removed, int pageCount);

// Opacity of the page-area flash with `remaining` seconds of flash left.
float flashAlpha(float remaining);

// The width every tab of a strip gets.
int tabWidth(int stripWidth, int tabCount);

// One item of a dock area's column as the collapse rule sees it: a container with
// the collapsed state of each of its windows, or the timeline.
struct CollapseItem {
    bool visible = true;
    bool timeline = false;
    bool timelineCollapsed = false;
    std::vector<bool> windowsCollapsed;
    int growingWindow = -1; // the window that must stay open, -1 for none
};
struct CollapseChoice {
    int item = -1;   // -1 when nothing is left to collapse
    int window = -1; // -1 for the timeline
};
// The next thing to collapse when a column's pages need more height than it has.
CollapseChoice nextToCollapse(const std::vector<CollapseItem>& items);

// The address a help button opens: the link "FloaterTab" names the reference page of
// the shown page's object name, "LayersTab" the timeline's or the layers' page, a
// link starting with "/" is a page path under the base address; any other link is an
// address already. Empty when there is nothing to open: no link, or
// an address that is not http(s).
std::string helpAddress(const std::string& link, const std::string& shownPage, bool animationMode,
                        const std::string& baseAddress);

// A saved position off every screen moves onto the nearest one: clamped into it so
// that the corner lies inside. Unchanged without screens or when already on one.
QPoint ontoNearestScreen(QPoint corner, const std::vector<QRect>& screens);

} // namespace DockRules
