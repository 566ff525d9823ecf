/*
 * Creates the timeline panel on first use and moves it between a dock area and a floating window.
 * The panel itself is kept by PanelHost and looked up afresh in each method, so docking does
 * nothing until showTimeline() has made one. Every completed change of docking ends by recomputing
 * the main window's minimum height.
 */
#include "mainwindow/TimelineDocking.h"

#include "animation/Timeline.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilWidgets.h"
#include "panels/PanelHost.h"
#include "panels/TykDockArea.h"

#include <QMainWindow>

#include <algorithm>
#include <cstdio>

namespace {

bool timelineView() { return FavelApp::instance().getDocData().showTimeline != 0; }

} // namespace

TimelineDocking::TimelineDocking(QMainWindow& window, PanelHost& panels, std::function<int()> baseMinimumHeight)
    : mWindow(window), mPanels(panels), mBaseMinimumHeight(std::move(baseMinimumHeight))
{
}

// Null when the host has no timeline or holds a widget of another type; the callers test for it.
Timeline* TimelineDocking::timeline() const { return qobject_cast<Timeline*>(mPanels.timeline()); }

void TimelineDocking::showTimeline(bool justMake)
{
    Timeline* line = timeline();
    if (line) {
        line->show();
    } else {
        line = new Timeline(mPanels, &mWindow);
        mPanels.setTimeline(line);
        Util::makeSureWindowIsVisible(line);
        if (!justMake)
            line->show();
        // Where the last run left it, its X counted from the right edge of the screens.
        const Prefs& prefs = Prefs::instance();
        // On screens 1920 wide, a stored X of 100 and width of 800 give x = 1920 - 100 - 800 =
        // 1020.
        const int x = int(Util::getScreenSize(true).x - float(prefs.TimelineX) - float(prefs.TimelineWidth));
        Loggin::instance()(LOG_INFO, "Timeline window position:  %i, %i.   Size:  %i, %i, read coord %i\n", x,
                           prefs.TimelineY, prefs.TimelineWidth, prefs.TimelineHeight, prefs.TimelineX);
        line->move(x, prefs.TimelineY);
        // A first run has no size stored; the panel keeps its own.
        if (prefs.TimelineWidth > 0 && prefs.TimelineHeight > 0)
            line->resize(prefs.TimelineWidth, prefs.TimelineHeight);
        Util::makeSureWindowIsVisible(line);
    }
    if (line->isWindow())
        Util::makeSureWindowIsVisible(line);
    // With justMake an existing timeline that was visible ends up hidden too.
    if (justMake)
        line->hide();
}

void TimelineDocking::setTimelineDocked(bool docked)
{
    Timeline* const line = timeline();
    if (!line)
        return;
    std::printf("Setting timeline dock to %i\n", docked);
    const std::vector<TykDockArea*> valid = line->getValidDockWidgets();
    TykDockArea* area = valid.empty() ? nullptr : valid.front();
    const bool matches = docked ? !line->isWindow() : line->isWindow();
    // The parent has to match as well as the state: a timeline docked in another area still moves
    // to the first valid one, and a floating one whose parent is the main window goes through
    // undocking again.
    if (matches && area && line->parentWidget() == area) {
        std::printf("no change needed\n");
        return;
    }
    if (QWidget* parent = line->parentWidget())
        std::printf("Parent is %s\n", parent->objectName().toLocal8Bit().constData());
    else
        std::printf("Timeline has no parent widget\n");
    // A request to dock with no valid area takes neither branch; only the size and the minimum
    // height are refreshed.
    if (docked && area) {
        std::printf("Docking...\n");
        line->setShowTitleBar(false);
        if (line->mDockArea && line->mDockArea != area)
            line->mDockArea->removeWidget(line);
        if (area == mPanels.timelineArea()) {
            area->show();
            area->addWidget(line, -1);
            area->setMinimumHeight(line->minimumHeight());
            area->resize(area->width(), line->height());
        } else {
            // Below the side column's first two panels.
            area->addWidget(line, std::min(2, int(area->getDockables().size())));
        }
        line->setFloating(false);
    } else if (!docked) {
        std::printf("Undocking...\n");
        line->setShowTitleBar(true);
        if (TykDockArea* timelineArea = mPanels.timelineArea())
            timelineArea->hide();
        // From whichever area holds it, should the view have changed since it docked.
        if (line->mDockArea)
            line->mDockArea->removeWidget(line);
        // A changed parent strips the window type and hides the widget, so setFloating(true) has
        // to come after it.
        line->setParent(&mWindow);
        line->setFloating(true);
    }
    line->updateSize();
    adjustSizeForDock();
}

void TimelineDocking::adjustSizeForDock()
{
    Timeline* const line = timeline();
    if (!line)
        return;
    int height = mBaseMinimumHeight ? mBaseMinimumHeight() : 0;
    // The sum starts from the base each time, so repeated calls don't add up. A base of 600 and a
    // timeline minimum of 150 give 750 while it is docked in the timeline view, else 600.
    if (line->mDockArea && timelineView())
        height += line->minimumHeight();
    mWindow.setMinimumHeight(height);
}
