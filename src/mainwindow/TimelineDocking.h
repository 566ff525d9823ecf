#pragma once
// The timeline panel's place: made once (placed where the last run left it), docked
// into the area of its view or floated, and the window's minimum height that follows.
#include <functional>

class PanelHost;
class QMainWindow;
class Timeline;

class TimelineDocking {
public:
    // baseMinimumHeight gives the window's minimum height without the timeline.
    TimelineDocking(QMainWindow& window, PanelHost& panels, std::function<int()> baseMinimumHeight);

    // Makes the panel on the first call, then shows it unless justMake.
    void showTimeline(bool justMake);
    // Into the area its view belongs in, or floating; nothing when it is there already.
    void setTimelineDocked(bool docked);
    void adjustSizeForDock();
    // The panels' timeline, or null before it is made.
    Timeline* timeline() const;

private:
    QMainWindow& mWindow;
    PanelHost& mPanels;
    std::function<int()> mBaseMinimumHeight;
};
