// Fuzz target of the script language: every input is queued as a script with two
// arguments on a 16 x 16 grid in a temporary home, and its lines run one by one as
// the runner runs them, every question answered with OK. Commands that read or write
// files by a path the script names, or that draw through the GPU, are skipped: a
// hostile script may name any path on the machine that runs the fuzzer.
#include "FuzzSupport.h"

#include "document/Favels.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptRunner.h"
#include "scripting/ScriptingData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// A script may run a million lines (each a stroke); the fuzzer looks at the first
// ones, so that one input costs a fraction of a second.
constexpr int kMaxLinesRun = 2000;

bool skipped(const std::string& keyword)
{
    static const char* const kSkipped[] = {
        "OPEN",          "REPLACEFILE",       "IMPORTIMAGE",   "EXPORTIMAGE",
        "EXPORT",        "SAVEANIMATION",     "COMPAREIMAGES", "RUNSCRIPT",
        "OPENCACHEDIRECTORY", "RENDERTOCANVASBACKGROUND", "RENDERANIMATIONFRAME",
    };
    for (const char* k : kSkipped)
        if (keyword == k)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startProgram(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FavelApp& app = FavelApp::instance();
    ScriptingData& scripting = app.mScripting;
    ScriptRunner runner(app);
    // A delay only queues the lines; they run here, one at a time.
    runner.runScript(std::string(reinterpret_cast<const char*>(data), size), 1.0f, {"7", "\"a b\""});
    for (int run = 0; run < kMaxLinesRun && !scripting.mLines.empty(); ++run) {
        const ScriptLine line = std::move(scripting.mLines.front());
        scripting.mLines.pop_front();
        ScriptCall call{app, line, {}, {}, 0, {}, {}, {}};
        scripting.mRunning = true;
        ScriptResult result;
        try {
            result = runner.prepareCall(call);
            if (result.status == ScriptResultStatus::Ok && !skipped(call.keyword)) {
                closeDirectCellStep(app, call.keyword);
                const ScriptHandler handler = findScriptCommand(call.keyword);
                result = handler ? handler(call) : ScriptResult(ScriptResultStatus::UnknownCommand, "");
            }
        } catch (const std::exception&) {
            result = ScriptResult(ScriptResultStatus::OtherError, "");
        }
        scripting.mRunning = false;
        if (result.failed())
            scripting.mLines.clear();
    }
    scripting.mLines.clear();
    scripting.reset();
    if (!app.verifyCels())
        std::abort();
    app.newFile();
    app.freeDeletedCels();
    return 0;
}
