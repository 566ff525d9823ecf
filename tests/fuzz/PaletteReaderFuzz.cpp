// Fuzz target of the palette file readers: every input is written as an own palette
// file, a GIMP palette and a swatch file, and each is read into the palette and into
// its value copy. A file that is taken must write out and read back the same.
#include "FuzzSupport.h"

#include "color/Palette.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string gFolder;

std::string saveBytes(const Palette& palette) { return fuzzsupport::bytesOf(palette.createSaveData()); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    gFolder = fuzzsupport::startCoreApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* extension : {"fvp", "gpl", "aco"}) {
        const std::string path = fuzzsupport::writeInput(gFolder, std::string("input.") + extension, data, size);
        PaletteData copy;
        copy.loadFile(path);
        Palette palette;
        if (!palette.readFile(path).ok())
            continue;
        const std::string again = gFolder + "/again.fvp";
        Palette back;
        if (!palette.writeFile(again).ok() || !back.readFile(again).ok() || saveBytes(back) != saveBytes(palette))
            std::abort();
    }
    return 0;
}
