// Fuzz target of the cell clipboard reader: every input is read as pasted cell
// data on a 64 x 64 grid with four textures. Data that is taken must write out and
// read back to the same bytes.
#include "document/GridLimits.h"
#include "tools/MoveBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GridLimits::width = GridLimits::height = 64;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int kTextures = 4;
    MoveBuffer buffer;
    if (!buffer.fromData(data, int64_t(size), kTextures))
        return 0;
    const std::vector<char> bytes = buffer.toData();
    MoveBuffer back;
    if (!back.fromData(reinterpret_cast<const unsigned char*>(bytes.data()), int64_t(bytes.size()), kTextures) ||
        back.toData() != bytes)
        std::abort();
    return 0;
}
