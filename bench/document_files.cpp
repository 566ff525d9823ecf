// Saving and opening a document of 512 x 512 cells with 64 painted cels (4 layers
// by 16 frames): an explicit save (the target, copies to the autosave file and a
// backup, preview), an autosave after one cel changed, and opening the saved
// file, each with compressed cel blocks (the default, argument 1) and plain ones
// (0). Saving and opening are timed beside their floors in the same run: with
// compressed blocks, deflating or inflating the cel records one after another on
// one core; with plain ones, writing the file's bytes to a file (save) and copying
// them in memory (open). The log and the program's reports go to a temporary
// folder and to /dev/null.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "QuietStdout.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "foundation/UtilFiles.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::QuietStdout;

constexpr int kSide = 512;
constexpr int kLayers = 4;
constexpr int kFrames = 16;

std::string inHome(const std::string& name)
{
    return std::string(std::getenv("HOME")) + "/" + name;
}

// Rings of colour that differ from cel to cel, so that no two cels compress alike.
void paint(Cel& cel, int seed)
{
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - kSide / 2, dy = y - kSide / 2;
            const int ring = (dx * dx + dy * dy) / (64 + seed * 8);
            if (ring % 3 == 0)
                continue;
            Favel* cell = cel.favelAt(QMath::IVec2(x, y));
            cell->color[0] = uint8_t(ring * 17 + seed);
            cell->color[1] = uint8_t(x + seed * 5);
            cell->color[2] = uint8_t(y ^ seed);
            cell->color[3] = 255;
        }
    }
    cel.dirtyCache();
}

// The document, built once: the grid, the display modes and a new file, then the
// layers and frames with a painted cel at every place.
FavelApp& document()
{
    static FavelApp* built = [] {
        QuietStdout quiet;
        FavelApp::FAVEL_WIDTH = kSide;
        FavelApp::FAVEL_HEIGHT = kSide;
        const std::string defaults = inHome("defaults.txt");
        if (FILE* file = std::fopen(defaults.c_str(), "w"))
            std::fclose(file);
        Settings::load(defaults);
        Prefs::instance().setDefaults();
        FavelApp& app = FavelApp::instance();
        app.updateInterfaceForCurrentVersion();
        app.newFile();
        app.setUndoSuspended(true);
        DocData& doc = app.getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        while (app.getLayerCount() < kLayers) {
            Layer* layer = new Layer(Layer::LayerPlain);
            app.adoptLayer(layer);
            app.getLayer(-1)->mChildren.push_back(layer->mNumber);
        }
        std::vector<KeyFrame> frames(kFrames);
        app.replaceFrames(frames.data(), kFrames);
        app.rebuildFramesAndLayers();
        for (int layer = 0; layer < kLayers; ++layer) {
            for (int frame = 0; frame < kFrames; ++frame) {
                bool isKey = false;
                Cel* cel = app.getCel(layer, frame, isKey);
                if (!cel || !isKey)
                    cel = app.justAddCel(layer, frame, Cel::FavelCel);
                if (cel)
                    paint(*cel, layer * kFrames + frame);
            }
        }
        app.setCel(0, 0);
        app.setUndoSuspended(false);
        app.clearUndo();
        return &app;
    }();
    return *built;
}

// The document with the benchmark's choice of cel blocks.
void checkDocument(benchmark::State& state)
{
    Prefs::instance().CompressSaves = state.range(0) != 0;
    if (document().getCelCount() != kLayers * kFrames || !document().verifyCels())
        state.SkipWithError("the document was not built as planned");
}

// The cel records as the file holds them: compressed, or plain.
std::vector<BinaryData> celRecords(bool compressed)
{
    std::vector<BinaryData> records;
    for (int i = 0; i < document().getCelCount(); ++i)
        records.push_back(document().getCelAtIndex(i)->createSaveData(true, compressed));
    return records;
}

// Each plain record deflated in turn on this thread.
std::function<void()> deflateOnOneCore()
{
    return [records = celRecords(false), out = std::vector<unsigned char>()]() mutable {
        for (const BinaryData& record : records) {
            out.resize(compressBound(uLong(record.size)));
            uLongf size = uLongf(out.size());
            compress(out.data(), &size, record.data, uLong(record.size));
            benchmark::DoNotOptimize(out.data());
        }
    };
}

// Each compressed record inflated in turn on this thread, into a buffer of its size.
std::function<void()> inflateOnOneCore()
{
    std::vector<size_t> sizes;
    for (const BinaryData& record : celRecords(false))
        sizes.push_back(size_t(record.size));
    return [records = celRecords(true), sizes, out = std::vector<unsigned char>()]() mutable {
        for (size_t i = 0; i < records.size(); ++i) {
            out.resize(sizes[i]);
            uLongf size = uLongf(out.size());
            uncompress(out.data(), &size, records[i].data, uLong(records[i].size));
            benchmark::DoNotOptimize(out.data());
        }
    };
}

QByteArray fileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SaveDocumentBesideItsFloor(benchmark::State& state)
{
    FavelApp& app = document();
    checkDocument(state);
    const std::string target = inHome("bench.fvd");
    {
        QuietStdout quiet;
        app.save(target);
    }
    const std::function<void()> floor =
        state.range(0) != 0 ? deflateOnOneCore() : [bytes = fileBytes(target), path = inHome("floor.fvd")] {
            benchmark::DoNotOptimize(Util::writeFileAtomically(path, bytes.constData(), bytes.size()).ok());
        };
    bool saved = true;
    bench::timeBesideFloor(state, 1, [&] {
        QuietStdout quiet;
        app.setNeedsSave();
        saved = app.save(target) && saved;
    }, floor);
    if (!saved)
        state.SkipWithError("the save failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(QString::fromStdString(target)).size());
}
BENCHMARK(SaveDocumentBesideItsFloor)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// The periodic case: one cel changed since the last autosave.
void BM_Autosave(benchmark::State& state)
{
    FavelApp& app = document();
    checkDocument(state);
    {
        QuietStdout quiet;
        app.save("");
    }
    int changed = 0;
    for (auto _ : state) {
        QuietStdout quiet;
        app.getCelAtIndex(changed++ % app.getCelCount())->dirtyCache();
        app.setNeedsSave();
        if (!app.save("")) {
            state.SkipWithError("the autosave failed");
            break;
        }
    }
    const QFileInfo autosave(QString::fromStdString(FavelApp::getAutosaveName()));
    state.SetBytesProcessed(int64_t(state.iterations()) * autosave.size());
}
BENCHMARK(BM_Autosave)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void OpenDocumentBesideItsFloor(benchmark::State& state)
{
    FavelApp& app = document();
    checkDocument(state);
    const std::string path = inHome("open.fvd");
    {
        QuietStdout quiet;
        if (!app.save(path))
            state.SkipWithError("the document could not be saved");
    }
    const std::function<void()> floor =
        state.range(0) != 0 ? inflateOnOneCore() : [bytes = fileBytes(path), copy = QByteArray()]() mutable {
            copy.resize(bytes.size());
            std::memcpy(copy.data(), bytes.constData(), size_t(bytes.size()));
            benchmark::DoNotOptimize(copy.data());
        };
    bool opened = true;
    bench::timeBesideFloor(state, 1, [&] {
        QuietStdout quiet;
        opened = app.read(path, false) && app.getCelCount() == kLayers * kFrames && opened;
    }, floor);
    if (!opened)
        state.SkipWithError("the document did not open whole");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(QString::fromStdString(path)).size());
}
BENCHMARK(OpenDocumentBesideItsFloor)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
