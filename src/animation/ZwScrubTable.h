#pragma once
// The playhead strip above the frame numbers: a one-row table of the frames that the
// timeline paints its playhead over.
#include "panels/ZwDropTable.h"

// STAND-IN: for the scrub strip of playback, whose drag moves the playback frame; it
// scrubs nothing yet and only shows what the timeline paints over it.
class ZwScrubTable : public ZwDropTable {
public:
    using ZwDropTable::ZwDropTable;

    bool isScrubbing() const { return false; }
};
