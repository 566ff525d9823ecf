// Fuzz target of the speed-paint recordings: every input is read as a recording file
// and replayed onto a small document on a 16 x 16 grid in a temporary home, on a
// profiler clock that the target steps, every question answered with OK.
#include "FuzzSupport.h"

#include "document/Favels.h"
#include "foundation/Profiler.h"
#include "scripting/SpeedPaintLogger.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Moves only when the target steps it: a replay's tick never runs out of time.
class SteppedClock : public quickprof::Clock {
public:
    uint64_t microseconds() const override { return mNow; }
    void advance(double seconds) { mNow += uint64_t(seconds * 1e6); }

private:
    uint64_t mNow = uint64_t(1000) * 1000000;
};

SteppedClock gClock;
std::string gFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    quickprof::setClock(&gClock);
    gFolder = fuzzsupport::startProgram(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzsupport::writeInput(gFolder, "input.fvr", data, size);
    FavelApp& app = FavelApp::instance();
    SpeedPaintLogger& logger = app.mSpeedPaintLogger;
    if (logger.readFile(path)) {
        // A first tick replays what is due within a second, a second one all the rest:
        // a record's time is at most 2^31 ms, less than a month.
        logger.update(0.0f);
        gClock.advance(1.0);
        logger.update(1.0f);
        gClock.advance(40.0 * 24 * 3600);
        logger.update(1.0f);
        if (!logger.replay().empty() || !app.verifyCels())
            std::abort();
    }
    app.newFile();
    app.freeDeletedCels();
    return 0;
}
