// Fuzz target of the document reader: every input is written to a file and opened
// as a document, on a 16 x 16 grid in a temporary home, every question answered
// with OK so that the reader goes as far as it can.
#include "FuzzSupport.h"

#include "document/Favels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string gFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    gFolder = fuzzsupport::startApplication(argc, argv);
    FavelApp::FAVEL_WIDTH = 16;
    FavelApp::FAVEL_HEIGHT = 16;
    FavelApp& app = FavelApp::instance();
    app.updateInterfaceForCurrentVersion();
    app.newFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzsupport::writeInput(gFolder, "input.fvd", data, size);
    FavelApp& app = FavelApp::instance();
    if (app.read(path, false) && !app.verifyCels())
        std::abort();
    // Every input ends on the same new document, so that it frees what it allocated:
    // an input that leaves more blocks than it found is run again to look for a leak.
    app.newFile();
    app.freeDeletedCels();
    return 0;
}
