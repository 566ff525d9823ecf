#pragma once
// The base of the display modes whose settings are not read yet.
#include "geometry/FavelDrawer.h"

#include <vector>

// STAND-IN: for the settings of a display mode that is not built yet. A
// document's state block for the mode is kept as read and written back
// unchanged, so that documents keep the mode's settings until the mode reads
// them; a new document has none and writes the base's empty block.
class KeptStateDrawer : public FavelDrawer {
public:
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    void resetToNew() override { mKeptState.clear(); }

private:
    std::vector<char> mKeptState;
};
