// Start-up of the program beside a bare Qt + GL window (programs/bare_gl_window.cpp):
// each is launched under the temporary home, quits after its first frame and is
// timed from launch to its line saying the frame was shown; its peak resident
// memory is its own, from wait4. Targets: the program's time within 2x the bare
// window's (time_ratio), and its peak, less the cell arrays its new document needs
// (cells_MB), within 1.5x the bare window's (memory_ratio). Also the start-up with
// hostile settings files in the data folder (keys.xml and uistate.xml, each one
// element of 80,000 attributes) beside one with the files a start writes; target:
// time_ratio within 2x. Needs a display:
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_startup
#include "BenchHome.h"
#include "commands/Akt.h"
#include "document/GridLimits.h"
#include "foundation/Loggin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kFirstFrameLine = "First frame shown; quitting\n";
constexpr double kMB = 1024.0 * 1024.0;

struct Run {
    double seconds = 0.0;
    double peakMB = 0.0;
    bool ok = false;
};

// Reads the child's standard output to its end, noting when the line first came.
double secondsUntilLine(int fd, std::chrono::steady_clock::time_point start)
{
    const std::string line = kFirstFrameLine;
    std::string tail;
    double seconds = -1.0;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        if (seconds >= 0.0)
            continue;
        tail.append(buffer, size_t(n));
        if (tail.find(line) != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        else if (tail.size() > line.size())
            tail.erase(0, tail.size() - line.size());
    }
    return seconds;
}

Run launch(const char* program, const char* option)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    run.seconds = spawned ? secondsUntilLine(out[0], start) : -1.0;
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (!spawned || wait4(pid, &status, 0, &usage) != pid)
        return {};
    run.peakMB = double(usage.ru_maxrss) * 1024.0 / kMB;
    run.ok = run.seconds >= 0.0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A new document's cell arrays at the default grid: the selection lookup and the
// weights of the shared cell list. Its cels, the combined cel and the copy that
// undo compares with keep painted tiles only, none in a new document.
double newDocumentCellsMB()
{
    const double cells = double(GridLimits::kDefaultSide) * GridLimits::kDefaultSide;
    return cells * double(sizeof(int64_t) + sizeof(float)) / kMB;
}

// One launch of each per repetition; the repetitions' medians are the figures, as
// the machine's load moves single launches a lot.
void BM_FirstFrameBesideABareWindow(benchmark::State& state)
{
    setenv("FAVELS_UNATTENDED", "1", 1);
    for (auto _ : state) {
        const Run bare = launch(BARE_GL_WINDOW, nullptr);
        const Run favels = launch(FAVELS_PROGRAM, "--quit-after-first-frame");
        if (!bare.ok || !favels.ok) {
            state.SkipWithError("a program did not show its first frame and quit (is there a display?)");
            return;
        }
        state.SetIterationTime(favels.seconds);
        const double cellsMB = newDocumentCellsMB();
        state.counters["bare_ms"] = bare.seconds * 1000.0;
        state.counters["favels_ms"] = favels.seconds * 1000.0;
        state.counters["time_ratio"] = favels.seconds / bare.seconds;
        state.counters["bare_MB"] = bare.peakMB;
        state.counters["favels_MB"] = favels.peakMB;
        state.counters["cells_MB"] = cellsMB;
        state.counters["memory_ratio"] = (favels.peakMB - cellsMB) / bare.peakMB;
    }
}
BENCHMARK(BM_FirstFrameBesideABareWindow)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void writeManyAttributes(const std::string& path, const char* root)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<" << root;
    for (int i = 0; i < 80000; ++i)
        out << " a" << i << "=\"1\"";
    out << "/>\n";
}

// Each repetition starts with the files a start writes (the layout the last quit
// wrote), then with hostile ones in their place; the times are the repetitions' medians.
void BM_FirstFrameWithHostileSettingsFiles(benchmark::State& state)
{
    setenv("FAVELS_UNATTENDED", "1", 1);
    const std::string data = Loggin::logDirectory();
    for (auto _ : state) {
        Akt::loadDefaultShortcuts();
        Akt::saveShortcuts(data + "keys.xml");
        const Run ordinary = launch(FAVELS_PROGRAM, "--quit-after-first-frame");
        writeManyAttributes(data + "keys.xml", "CustomKeys");
        writeManyAttributes(data + "uistate.xml", "FloaterContainer");
        const Run hostile = launch(FAVELS_PROGRAM, "--quit-after-first-frame");
        if (!ordinary.ok || !hostile.ok) {
            state.SkipWithError("a start did not show its first frame and quit (is there a display?)");
            return;
        }
        state.SetIterationTime(hostile.seconds);
        state.counters["ordinary_ms"] = ordinary.seconds * 1000.0;
        state.counters["hostile_ms"] = hostile.seconds * 1000.0;
        state.counters["time_ratio"] = hostile.seconds / ordinary.seconds;
    }
}
BENCHMARK(BM_FirstFrameWithHostileSettingsFiles)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
