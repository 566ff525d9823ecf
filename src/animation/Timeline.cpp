#include "animation/Timeline.h"

#include "document/Favels.h"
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
    const bool timelineView = FavelApp::instance().getDocData().showTimeline != 0;
    if (TykDockArea* area = timelineView ? host().timelineArea() : host().dockArea())
        return {area};
    return {};
}

void Timeline::setDocked(bool docked) { host().setTimelineDocked(docked); }

void Timeline::setCollapsed(bool collapsed)
{
    mCollapsed = collapsed;
    setMinimumHeight(collapsed ? kCollapsedHeight : kOpenHeight);
}
