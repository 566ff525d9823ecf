#pragma once
// The timeline's cell sizes and the row numbers of its one-row-per-layer tables: pure
// functions of the export area's aspect, the thumbnail slider and the view, and of the
// layer count and the current layer; and the cel such a table shows at a row and frame.
#include <QSize>

class FavelApp;

namespace TimelineCells {

struct Sizes {
    QSize celIcon;   // a cel's thumbnail
    QSize frameCell; // a frame's column width and row height
    QSize layerIcon; // the layer tree's icon
};

// aspect: the export area's width / height; slider: the thumbnail slider's adjusted
// value, read in the timeline view only (the layers-only view uses 64); dots: the
// slider at its minimum, where the tables show marks instead of thumbnails.
Sizes calcIconSize(double aspect, double slider, bool timelineView, bool dots);

// The panel's size limits. tablesHeight: the heights of the playback bar, twice the
// frame table, the frame numbers and the playhead strip, which the open timeline view
// needs at least. Collapsed only the header row shows (32 high docked, 45 floating);
// the layers-only view is 295 wide, 305 while it floats open.
struct SizeLimits {
    QSize minimum, maximum;
};
SizeLimits sizeLimits(bool timelineView, bool collapsed, bool floating, int tablesHeight);

// A table listing layers top first keeps one extra row below the current layer's:
// layer L of n, current layer c, sits in row n - L - 1 from c up, n - L below it.
int getRowForLayer(int layer, int layerCount, int currentLayer);
int getRowForCurrentLayer(int layerCount, int currentLayer);
// The layer of a row; -1 for the extra row below the current layer's.
int getLayerForRow(int row, int layerCount, int currentLayer);
// The cel such a table shows at a row and frame of the document; -1 for none, and
// with keyOnly for a cel held from an earlier frame.
int getCelNumberForPreviewAt(FavelApp& app, int row, int frame, bool keyOnly);

} // namespace TimelineCells
