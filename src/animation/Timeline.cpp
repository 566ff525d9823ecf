#include "animation/Timeline.h"

#include "panels/PanelHost.h"

namespace {

// The height of the stand-in's empty content, open and collapsed.
constexpr int kOpenHeight = 120;
constexpr int kCollapsedHeight = 20;

} // namespace

Timeline::Timeline(PanelHost& host, QWidget* parent) : TykDockable(host, parent)
{
    setObjectName("Timeline");
    setWindowTitle("Timeline");
    setWidget(new QWidget(this));
    setMinimumHeight(kOpenHeight);
}

std::vector<TykDockArea*> Timeline::getValidDockWidgets()
{
    if (TykDockArea* own = host().timelineArea())
        return {own};
    return {};
}

void Timeline::setCollapsed(bool collapsed)
{
    mCollapsed = collapsed;
    setMinimumHeight(collapsed ? kCollapsedHeight : kOpenHeight);
}
