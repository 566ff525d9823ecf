#pragma once
// What the panels ask of the window that holds them: the pages by tab name, the
// floater containers in creation order, the two dock areas with the dock column's
// scroll area, the timeline panel, and the window's own services (refreshes, the
// canvas's keys and focus, the Shape page's drops). The main window owns one and
// fills it in; tests build their own around a plain window.
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class FFGItem;
class FloaterContainer;
class QDropEvent;
class QKeyEvent;
class QObject;
class QScrollArea;
class QWidget;
class TykDockable;
class TykDockArea;
class ZwFloatingWindow;

class PanelHost {
public:
    // The window's services; each may stay empty, which does nothing.
    struct Hooks {
        std::function<void(int ms, bool rebuildFloaters)> refreshGUIInAMoment;
        std::function<void(bool full)> reloadGUIValues;
        std::function<void()> focusOnFavels;
        std::function<void(QKeyEvent*)> keyPressed, keyReleased;
        // A drop on a floating window: the Shape page opens dropped files.
        std::function<void(QDropEvent*)> dropOnWindow;
        // The colour pickers of the grid and canvas colours, and the import of image files.
        std::function<void()> changeGridColor, changeCanvasColor;
        std::function<void(const std::vector<std::string>& paths)> importMultipleImages;
        // Docks the timeline panel in its area, or floats it.
        std::function<void(bool docked)> setTimelineDocked;
        // The window's minimum height after the timeline panel's size changed.
        std::function<void()> adjustSizeForDock;
    };

    // The pages' titles by settings tab number, 0 to 8.
    static const char* const kSettingsTabs[9];

    explicit PanelHost(QWidget& window) : mWindow(window) {}
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    QWidget& window() const { return mWindow; }
    Hooks& hooks() { return mHooks; }

    // The pages the window made; findPage finds them by title in any letter case,
    // "Modes" being the Shape page's other name; getFFGItem also reports a name that
    // finds none, but "Layers", which names no page.
    void addPage(FFGItem* page) { mPages.push_back(page); }
    const std::vector<FFGItem*>& pages() const { return mPages; }
    FFGItem* findPage(const std::string& tab) const;
    FFGItem* getFFGItem(const std::string& tab) const;
    // Brings the page of a settings tab number forward in the container that holds it;
    // a number outside the table does nothing.
    void showSettingsTab(int tab) const;

    // A new floating container holding the window (a new empty one when null),
    // hidden, sized and appended to the container list.
    FloaterContainer* addFloatingWindow(ZwFloatingWindow* floater);
    // The page named `tab` in a new floating container at `at`; null without one.
    FloaterContainer* addFloatingWindow(const std::string& tab, QPoint at);
    const std::vector<FloaterContainer*>& containers() const { return mContainers; }
    // Hides the shown floating containers and the timeline, when it floats, for a
    // while (around a dialog), and shows those again.
    void temporarilyHideFloatingWindows() const;
    void restoreHiddenFloatingWindows() const;

    void setDockAreas(TykDockArea* side, TykDockArea* timeline, QScrollArea* sideScroll);
    TykDockArea* dockArea() const { return mDockArea; }
    TykDockArea* timelineArea() const { return mTimelineArea; }
    QScrollArea* dockScrollArea() const { return mDockScroll; }
    void setTimeline(TykDockable* timeline) { mTimeline = timeline; }
    TykDockable* timeline() const { return mTimeline; }
    // Takes tab drops that reach the drag overlay; null when the window has none.
    void setTabDragHandler(QObject* handler) { mTabDragHandler = handler; }
    QObject* tabDragHandler() const { return mTabDragHandler; }

    void refreshGUIInAMoment(int ms, bool rebuildFloaters) const;
    void reloadGUIValues(bool full) const;
    void focusOnFavels() const;
    void keyPressed(QKeyEvent* event) const;
    void keyReleased(QKeyEvent* event) const;
    void dropOnWindow(QDropEvent* event) const;
    void changeGridColor() const;
    void changeCanvasColor() const;
    void importMultipleImages(const std::vector<std::string>& paths) const;
    void setTimelineDocked(bool docked) const;
    void adjustSizeForDock() const;

private:
    QWidget& mWindow;
    Hooks mHooks;
    std::vector<FFGItem*> mPages;
    std::vector<FloaterContainer*> mContainers;
    TykDockArea* mDockArea = nullptr;
    TykDockArea* mTimelineArea = nullptr;
    QScrollArea* mDockScroll = nullptr;
    TykDockable* mTimeline = nullptr;
    QObject* mTabDragHandler = nullptr;
};
