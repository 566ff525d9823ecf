#pragma once
// The timeline dock: layers by frames, their cels, and playback.
#include "panels/TykDockable.h"

class ZwLayerTree;

// STAND-IN: for the timeline dock; an empty dockable named "Timeline" that collapses
// and docks in its own area, without tables, icons or frame clock yet, keeping only
// whether it plays.
class Timeline : public TykDockable {
    Q_OBJECT
public:
    Timeline(PanelHost& host, QWidget* parent);

    // Starts or stops playback.
    void playPause(bool) { mPlaying = !mPlaying; }
    bool isPlaying() const { return mPlaying; }
    ZwLayerTree* getCelTable() const { return nullptr; }
    ZwLayerTree* getLayerTable() const { return nullptr; }
    void updateIconForFrame(int) {}
    // The tick's step; there is no frame clock to advance yet.
    using TykDockable::update;
    void update(float) {}

    std::vector<TykDockArea*> getValidDockWidgets() override;
    std::string getClassName() override { return "Timeline"; }
    void updateUI() override {}
    void setCollapsed(bool collapsed) override;
    bool isCollapsed() override { return mCollapsed; }

private:
    bool mPlaying = false;
    bool mCollapsed = false;
};
