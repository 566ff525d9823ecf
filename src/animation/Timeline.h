#pragma once
// The timeline dock: layers by frames, their cels, and playback.
class ZwLayerTree;

// STAND-IN: for the timeline dock; it has no tables, icons or frame clock yet, and
// keeps only whether it plays.
class Timeline {
public:
    // Starts or stops playback.
    void playPause(bool) { mPlaying = !mPlaying; }
    bool isPlaying() const { return mPlaying; }
    ZwLayerTree* getCelTable() const { return nullptr; }
    ZwLayerTree* getLayerTable() const { return nullptr; }
    void updateIconForFrame(int) {}

private:
    bool mPlaying = false;
};
