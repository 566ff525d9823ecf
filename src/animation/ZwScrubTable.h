#pragma once
// The playhead strip above the frame numbers: a one-row table of the frames that the
// timeline paints its playhead over. Dragging in it scrubs: the canvas plays the
// frame under the mouse, and the release makes the nearest frame current.
#include "panels/ZwDropTable.h"

class ZwScrubTable : public ZwDropTable {
public:
    using ZwDropTable::ZwDropTable;

    bool isScrubbing() const { return scrubbing; }
    // The frame under the drag, fractional: the frame at the press, the columns
    // scrolled since and the drag over the column width.
    float scrubbedFrame() const;

    int pressX = 0;
    int dragDistance = 0;
    bool scrubbing = false;
    int pressFrame = 0;
    int pressScroll = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Shows the scrubbed frame on the canvas and repaints the panel's overlays.
    void showScrubbedFrame();
};
