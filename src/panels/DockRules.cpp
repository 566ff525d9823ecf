/*
 * Answers docking questions from plain numbers and rectangles, keeping no state between calls. Hit
 * tests turn a cursor or a released corner into an index, size rules turn the heights of the parts
 * into the size of the whole, and page rules keep indices valid as pages come and go. The caller
 * gathers the geometry beforehand and applies the answer itself.
 */
#include "panels/DockRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace DockRules {

namespace {

// A vertical area catches over its own width (none while hidden) and its parent's
// height; a horizontal one over its parent's width and its own height.
QRect catchRect(const AreaGeometry& area)
{
    const int width = area.vertical ? (area.hidden ? 0 : area.size.width()) : area.parentSize.width();
    const int height = area.vertical ? area.parentSize.height() : area.size.height();
    return QRect(area.globalTopLeft, QSize(width, height));
}

} // namespace

int areaUnderCursor(const std::vector<AreaGeometry>& areas, QPoint cursor)
{
    for (size_t i = 0; i < areas.size(); ++i) {
        const QRect r = catchRect(areas[i]);
        // An area at x 100 and 200 wide catches from 80 to 320. The margin also keeps a hidden
        // vertical area reachable: with width 0 at x 100 it still catches from 80 to 120.
        const int x0 = r.x() - kCatchMargin, x1 = r.x() + r.width() + kCatchMargin;
        const int y0 = r.y() - kCatchMargin, y1 = r.y() + r.height() + kCatchMargin;
        if (cursor.x() >= x0 && cursor.x() <= x1 && cursor.y() >= y0 && cursor.y() <= y1)
            return int(i);
    }
    return -1;
}

int dropIndex(const std::vector<QRect>& dockables, const QRect& area, QPoint cursor)
{
    int hit = -1;
    bool upper = false;
    for (size_t i = 0; i < dockables.size(); ++i) {
        if (!dockables[i].contains(cursor))
            continue;
        // The search goes on after a hit, so where rectangles overlap the last one in layout order
        // wins.
        hit = int(i);
        upper = cursor.y() - dockables[i].y() < dockables[i].height() / 2;
    }
    if (hit >= 0)
        return upper ? hit : hit + 1;
    return area.contains(cursor) ? int(dockables.size()) : -1;
}

QSize areaHeightRange(const std::vector<int>& minHeights, const std::vector<int>& maxHeights)
{
    // Summed in 64 bits because a Qt widget without a height limit reports 16777215, and 129 of
    // those overflow an int.
    int64_t minSum = 0, maxSum = 0;
    for (int h : minHeights)
        minSum += h;
    for (int h : maxHeights)
        maxSum += h;
    // The result carries the minimum as its width and the maximum as its height. Minimums 100 and
    // 200 with maximums 150 and 300 give (300, 450); without items it is (50, 60).
    const int64_t cap = maxHeights.empty() ? 60 : std::max<int64_t>(60, maxSum);
    return QSize(int(std::max<int64_t>(minSum, 50)), int(std::min<int64_t>(cap, 4000)));
}

QSize containerSize(const std::vector<int>& windowMinHeights, int firstWindowMaxWidth, int titleBarHeight,
                    bool bottomLineShown)
{
    int width = 10, height = 50;
    if (!windowMinHeights.empty()) {
        int sum = 0;
        for (int h : windowMinHeights)
            sum += h;
        height = sum == 0 ? 50 : sum;
        width = firstWindowMaxWidth;
    }
    // Windows of 100 and 150 under a title bar of 20, with the bottom line shown, give a height of
    // 250 + 20 + 4 + 4 = 278.
    return QSize(width, height + titleBarHeight + 4 + (bottomLineShown ? 4 : 0));
}

QSize windowSize(QSize pageMinimum, bool collapsed, bool stripVisible)
{
    return QSize(pageMinimum.width(), (collapsed ? 0 : pageMinimum.height()) + (stripVisible ? kTabStripHeight : 0));
}

int snapDistance(QPoint released, const SnapTarget& target)
{
    // The - 1 picks the target's last pixel row. For a target at (0, 0) and 100 high, a release at
    // (5, 120) is off by 5 across and 120 - 17 - 99 = 4 down, a distance of 9.
    const QPoint offset(released.x() - target.topLeft.x(),
                        released.y() - 17 - (target.topLeft.y() + target.height - 1));
    return offset.manhattanLength();
}

int snapTarget(QPoint released, const std::vector<SnapTarget>& targets)
{
    // Starting at the limit makes it exclusive: a distance of 19 snaps, 20 does not. Equal
    // distances keep the earlier target.
    int best = kSnapDistance, found = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i].eligible)
            continue;
        const int distance = snapDistance(released, targets[i]);
        if (distance < best) {
            best = distance;
            found = int(i);
        }
    }
    return found;
}

int insertionTarget(int index, int pageCount, bool alreadyHeld)
{
    // With three pages, index 7 becomes 3 for a new page but 2 for one already held, since moving
    // a page adds no place.
    const int place = std::min(std::max(index, 0), pageCount);
    const int count = alreadyHeld ? pageCount : pageCount + 1;
    return place < count ? place : count - 1;
}

int shownAfterRemoval(int current, int removed, int pageCount)
{
    if (current == removed) {
        if (pageCount < 2)
            return -1;
        // The following page takes over, wrapping to the first. Of three pages, removing 1 shows
        // the old page 2, now at index 1; removing 2 shows page 0.
        const int next = (removed + 1) % pageCount;
        return next > removed ? next - 1 : next;
    }
    return current > removed ? current - 1 : current;
}

float flashAlpha(float remaining)
{
    if (remaining <= 0.0f)
        return 0.0f;
    // The flash starts half opaque and peaks shortly after: at 0.5 s left a is 1.1, folded back to
    // 0.5; it reaches 1 at about 0.45 s left and then fades evenly to 0.
    float a = 2.2f * remaining;
    if (a > 1.0f)
        a = 1.0f - 5.0f * (a - 1.0f);
    return std::clamp(a, 0.0f, 1.0f);
}

int tabWidth(int stripWidth, int tabCount) { return tabCount > 0 ? stripWidth / tabCount : stripWidth; }

CollapseChoice nextToCollapse(const std::vector<CollapseItem>& items)
{
    // Picks one thing per call, the first still open in column order, so the items must reflect
    // that collapse before the next call. The timeline is judged by its own collapsed flag,
    // without regard to visible.
    for (size_t i = 0; i < items.size(); ++i) {
        const CollapseItem& item = items[i];
        if (item.timeline) {
            if (!item.timelineCollapsed)
                return {int(i), -1};
            continue;
        }
        if (!item.visible)
            continue;
        for (size_t w = 0; w < item.windowsCollapsed.size(); ++w)
            if (int(w) != item.growingWindow && !item.windowsCollapsed[w])
                return {int(i), int(w)};
    }
    return {};
}

namespace {

struct ReferencePage {
    const char* objectName;
    const char* path;
};
constexpr ReferencePage kReferencePages[] = {
    {"RGBWidget", "/wiki/Reference/Color_Tab"},         {"GridWidget", "/wiki/Reference/Document_Tab"},
    {"RenderOptions", "/wiki/Reference/Shape_Tab"},     {"GlowWidget", "/wiki/Reference/Glow_Tab"},
    {"TextureWidget", "/wiki/Reference/Texture_Tab"},   {"PaletteWindow", "/wiki/Reference/Color_palette_Tab"},
    {"PreviewWidget", "/wiki/Reference/Preview_Tab"},
};

bool isWebAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

} // namespace

std::string helpAddress(const std::string& link, const std::string& shownPage, bool animationMode,
                        const std::string& baseAddress)
{
    std::string address = link;
    if (link == "FloaterTab") {
        // A page name not in the table leaves the bare link, which the web address check then
        // turns into an empty string.
        for (const ReferencePage& page : kReferencePages)
            if (shownPage == page.objectName)
                address = baseAddress + page.path;
    } else if (link == "LayersTab") {
        address = baseAddress + (animationMode ? "/wiki/Reference/Timeline_Tab" : "/wiki/Reference/Layers_Tab");
    } else if (link.rfind("/", 0) == 0) {
        address = baseAddress + link;
    }
    // The base address is a setting: a missing one leaves a bare path, which goes nowhere.
    return isWebAddress(address) ? address : std::string();
}

QPoint ontoNearestScreen(QPoint corner, const std::vector<QRect>& screens)
{
    QPoint best = corner;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QRect& screen : screens) {
        if (screen.contains(corner))
            return corner;
        // right() and bottom() are the last pixels inside a QRect, so the result is on the screen:
        // with 1920 x 1080 at the origin, (2000, 500) becomes (1919, 500).
        const QPoint clamped(std::clamp(corner.x(), screen.left(), screen.right()),
                             std::clamp(corner.y(), screen.top(), screen.bottom()));
        const int distance = (clamped - corner).manhattanLength();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = clamped;
        }
    }
    return best;
}

} // namespace DockRules
