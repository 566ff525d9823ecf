// Fuzz target of the GIF structure reader: every input is walked as a GIF file. A
// layout that is taken holds no more frames than a document can.
#include "document/GridLimits.h"
#include "io/GIFStructure.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GIFStructure::Layout layout;
    std::string reason;
    const bool read = GIFStructure::read(data, size, layout, reason);
    if (read ? layout.frames.size() > size_t(GridLimits::kMaxFrames) : reason.empty())
        std::abort();
    return 0;
}
