#pragma once
// The outline tool: draws and erases lines along cell edges in the edited outline map.
// Consecutive presses grow one connected, linked path; the tool also outlines an area
// of similar colour or the cell selection, recolours connected lines, and steps back
// line by line while its stroke is open. One class serves Grid Paint and Grid Erase.
#include "document/OutlineGeometry.h"
#include "geometry/OutlineIndex.h"
#include "tools/ToolBase.h"

#include <vector>

class FavelDrawer;
class OutlineMap;

class OutlineTool : public ToolBase {
public:
    explicit OutlineTool(bool isEraser);

    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseUp(QMath::Vec3 pos, bool rightButton) override;
    // With the right button steps back, else ends the stroke; never one more press.
    bool doubleClick(bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Outline"; }
    void drawOverlay() override;
    int getCursor(bool precise) override;
    // Quick erase switches to Grid Erase only between strokes.
    int qTool() override { return mPath.segments.empty() ? 10 : -1; }
    int getTabletEraserTool() override { return mIsEraser ? -1 : 10; }
    bool interrupt(Interrupt reason) override;
    void switchAway(bool temporary) override;
    virtual bool canTabletErase() { return true; }

    // The shared press and release of the line modes.
    void mouseButton(bool down, QMath::Vec3 pos, bool rightButton);
    // Paints (or, erasing, clears) the lines of path in the edited outline map; without
    // noJoin they join the stroke's path and are linked to its ends.
    void modifyLines(Path path, bool noJoin, bool keepWidth);
    // The chain a press at pos would add to current.
    // candidates, when given, are the drawer's potential lines from pos for current,
    // already asked for.
    Path getConnectablePathAtPos(Path current, QMath::Vec3 pos, float maxDistance,
                                 const std::vector<Path>* candidates = nullptr);
    // The chain under pos with its painted outline data, for erasing.
    Path getFilledPathAtPos(QMath::Vec3 pos, float maxDistance);
    void outlineFavelArea(QMath::Vec3 pos, float tolerance);
    // Paints a set of edges and links the touching ones.
    void makeOutlinesFromList(const std::vector<OutlineIndex>& edges);
    void outlineSelection();
    // The lines connected to lineIndex whose colour lies within tolerance of its colour.
    Path getMagicLineWandSelection(int lineIndex, float tolerance);
    // Recolours the similar lines connected to the line under from; the tolerance grows
    // with the drag to to.
    void floodFillLines(QMath::Vec3 from, QMath::Vec3 to);
    // Removes the lines of the last step; removing the last ends the stroke.
    void undoOutline();
    void quitAndKeep();
    void startStroke();
    // Grid tool modes 1 and 3 outline an area; modes 2 and 3 and the eraser instance erase.
    bool filling() const;
    bool erasing() const;

    // The tolerance of the last area outline; -1 after a click-fill of lines.
    static float lastFillTolerance;

    // What the open stroke holds (a test's view).
    const Path& path() const { return mPath; }
    const std::vector<int>& lines() const { return mLines; }
    // The outline entries kept to step back, over all snapshots.
    size_t snapshotEntryCount() const;
    // The lines a preview draws: in the colour a press would paint them (unless
    // erasing) and, where the preview touches an end of the current path, mitred as
    // joined to it by the drawer's miters, without the path's own line.
    Path previewOnPath(Path preview, const Path& current, FavelDrawer& drawer) const;

private:
    // What one painted line changed: the entries of the cells it touched as they were
    // (absent ones marked), and the map's next order number.
    struct Snapshot {
        struct Entry {
            QMath::IVec2 key;
            bool existed = false;
            OutlineData data;
        };
        std::vector<Entry> entries;
        int maxOrder = -1;

        void keep(const OutlineMap& map, QMath::IVec2 key);
        void restore(OutlineMap& map) const;
    };

    void drawPathPreview(Path preview, const Path& current);
    // The painted line that replaces a slot's old line.
    Outline paintedLine(const Outline& old, bool keepWidth) const;

    std::vector<Snapshot> mSnapshots;
    std::vector<int> mLines;
    std::vector<int> mStepCounts;
    Path mPath;
    bool mIsEraser;
};
