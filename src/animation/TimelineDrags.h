#pragma once
// What the timeline's tables put into the drags they start and where those drags may
// drop: a frame cell's locator and index, the spare column after the last frame that
// cannot be dragged, and the framed thumbnail that follows the mouse.
#include <QImage>
#include <QPixmap>

#include <vector>

class QMimeData;

namespace TimelineDrags {

// The frame and frame-number tables' keys for the dragged cell at column; pressColumn
// is the column of the mouse press. The spare column (pressColumn == frameCount)
// carries only "invalid", which the tables refuse on entry.
void addFrameData(QMimeData& data, int column, int pressColumn, int frameCount);
// A drag over the frame table may drop on a frame's column, never past the frames.
bool frameTableTakes(int column, int frameCount);
// One frame's move: taken out at from, put back in at to.
struct FrameMove {
    int from, to;
    bool operator==(const FrameMove& other) const { return from == other.from && to == other.to; }
};
// The moves that take the frames at columns delta columns on, keeping their spacing:
// the frame leading the drag moves first, and each later one is taken from where the
// moves before it left it. A drag past either end of the frameCount frames stops
// there with all of them; columns outside the frames are left out.
std::vector<FrameMove> frameMoves(std::vector<int> columns, int delta, int frameCount);
// The picture a layer without cels drags: transparent, at the thumbnail size.
QImage emptyThumbnail(QSize size);
// The picture with a one-pixel opaque grey border, as the drag shows it; empty stays empty.
QPixmap framedDragIcon(QImage image);

} // namespace TimelineDrags
