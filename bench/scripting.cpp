// The script engine's own costs, each beside the least work of the same size:
// 100,000 comment lines queued and run at delay 0 beside splitting the same text into
// lines and words (target within 3x); a line with three $Math calls filled in beside
// the same three Equation evaluations alone (within 2x); 100,000 events logged beside
// writing and flushing the same lines with fwrite and fflush (within 1.5x). The log
// goes to a temporary folder and standard output to /dev/null while timing.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "foundation/Settings.h"
#include "scripting/MathParser.h"
#include "scripting/ScriptVariables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100000;

void CommentLinesRunAtDelayZeroBesideTokenising(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += "# comment line " + std::to_string(i) + " of the script\n";
    FavelApp& app = FavelApp::instance();
    bench::QuietStdout quiet;
    bench::timeBesideFloor(
        state, kLines,
        [&] {
            app.runScript(text, 0.0f);
            if (!app.mScripting.mLines.empty())
                state.SkipWithError("the script did not run to its end");
        },
        [&] {
            size_t words = 0;
            for (const std::string& line : tokenize(text, "\r\n"))
                words += quoteTokenize(line, true).size();
            benchmark::DoNotOptimize(words);
        });
}
BENCHMARK(CommentLinesRunAtDelayZeroBesideTokenising)->UseManualTime()->Unit(benchmark::kMillisecond);

void ThreeMathCallsBesideTheirEquations(benchmark::State& state)
{
    const std::string line = "Move $Math(1+2*3) $Math((4-1)/2) $Math(2*(3+4)*5)";
    const char* const expressions[] = {"1+2*3", "(4-1)/2", "2*(3+4)*5"};
    FavelApp& app = FavelApp::instance();
    if (fillInAutoVariables(app, line).message != "Move 7.00 1.50 70.00")
        state.SkipWithError("the line does not fill in as it should");
    constexpr int kRepeats = 200;
    bench::timeBesideFloor(
        state, kRepeats,
        [&] {
            for (int i = 0; i < kRepeats; ++i)
                benchmark::DoNotOptimize(fillInAutoVariables(app, line));
        },
        [&] {
            for (int i = 0; i < kRepeats; ++i)
                for (const char* expression : expressions) {
                    Equation equation;
                    equation.fromString(expression);
                    equation.simplify();
                    benchmark::DoNotOptimize(equation.toString());
                }
        });
}
BENCHMARK(ThreeMathCallsBesideTheirEquations)->UseManualTime()->Unit(benchmark::kMillisecond);

void EventsLoggedBesideWritingAndFlushing(benchmark::State& state)
{
    const std::string folder = bench::tempHomeFolder() + "/";
    ScriptingData log(folder);
    std::vector<std::string> events;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        events.push_back("SetCel 0 " + std::to_string(i));
        lines.push_back("\n<t=12.345> " + events.back());
    }
    std::FILE* plain = std::fopen((folder + "plain.fvs").c_str(), "w");
    bench::timeBesideFloor(
        state, kLines,
        [&] {
            log.clearLog();
            for (const std::string& event : events)
                log.pushLogEvent(event);
        },
        [&] {
            for (const std::string& line : lines) {
                std::fwrite(line.data(), 1, line.size(), plain);
                std::fflush(plain);
            }
        });
    std::fclose(plain);
}
BENCHMARK(EventsLoggedBesideWritingAndFlushing)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
