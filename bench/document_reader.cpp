// The document reader's fuzz target in a release build, over its seed documents
// (tests/fixtures/fvd): the time of one input, each seed in turn, and of the
// heaviest seed, the document of many tiny cels, alone. The target's own set-up
// runs first (its temporary home, grid and new file); standard output goes to
// /dev/null while timing.
#include "QuietStdout.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using bench::QuietStdout;

struct Seed {
    QString name;
    QByteArray bytes;
};

// The seeds, read once, by name.
const std::vector<Seed>& seeds()
{
    static const std::vector<Seed> read = [] {
        std::vector<Seed> all;
        const QDir folder(FUZZ_SEEDS);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all.push_back(Seed{name, file.readAll()});
        }
        return all;
    }();
    return read;
}

// The target, set up once.
void ready()
{
    static const bool initialized = [] {
        static char name[] = "bench_document_reader";
        static char* args[] = {name, nullptr};
        int argc = 1;
        char** argv = args;
        QuietStdout quiet;
        return LLVMFuzzerInitialize(&argc, &argv) == 0;
    }();
    (void)initialized;
}

void run(const QByteArray& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

void BM_EverySeedInTurn(benchmark::State& state)
{
    ready();
    const std::vector<Seed>& all = seeds();
    QuietStdout quiet;
    size_t i = 0;
    for (auto _ : state)
        run(all[i++ % all.size()].bytes);
    state.SetItemsProcessed(state.iterations());
    state.counters["seeds"] = double(all.size());
}
BENCHMARK(BM_EverySeedInTurn)->Unit(benchmark::kMillisecond);

void BM_ManyTinyCels(benchmark::State& state)
{
    ready();
    const std::vector<Seed>& all = seeds();
    const auto heavy = std::find_if(all.begin(), all.end(), [](const Seed& s) { return s.name == "many-tiny-cels.fvd"; });
    if (heavy == all.end()) {
        state.SkipWithError("no seed many-tiny-cels.fvd");
        return;
    }
    QuietStdout quiet;
    for (auto _ : state)
        run(heavy->bytes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ManyTinyCels)->Unit(benchmark::kMillisecond);

} // namespace
