#pragma once
// Document settings that a replayed record or script line carries as the bytes of
// the settings block: the one check both go through.
#include "document/DocData.h"

#include <cstddef>

// Default settings overwritten by the first bytes (at most the block's 1,024), read
// with the block reader's checks (the canvas moved into the grid, frame rate and
// tweening in range) and an unknown canvas background made the coloured one; the
// run-time buffers, their sizes and the custom glow flag stay current's.
DocData settingsFromBlock(const unsigned char* bytes, size_t length, const DocData& current);
