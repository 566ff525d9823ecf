// The curves editor's costs: the histogram of a 2048 x 2048 image beside a bare
// count of one channel's bytes over it, and one plot update at the form's 261 x 251
// (worker framebuffer and read-back) beside a bare clear and read-back of that size.
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "StartedApp.h"
#include "QuietStdout.h"

#include "document/Favels.h"
#include "io/ImageProcessing.h"
#include "layers/CurvesWidget.h"
#include "render/TykFBO.h"

#include <QLabel>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Two independent benchmarks each hand a piece of work and a minimal counterpart to the same
// timing helper. The histogram one needs only a generated image. The plot one needs the started
// program, a GL context and a framebuffer, which PlotContext sets up once and keeps for later
// runs; if that fails, it reports an error instead of a time.
constexpr int kImageSide = 2048;
constexpr int kPlotWidth = 261, kPlotHeight = 251;

const ImageData& photo()
{
    static const ImageData image = [] {
        ImageData i = ImageData::blank(kImageSide, kImageSide);
        for (int64_t p = 0; p < i.pixelCount(); ++p) {
            // p >> 11 is the row, as 2048 is 2 to the 11th. Without it this channel would repeat
            // in every row, because 7 * 2048 is a multiple of 256. At p = 2049, in row 1, the low
            // byte is 7 ^ 1 = 6.
            i.pixels[p * 4] = static_cast<unsigned char>((p * 7) ^ (p >> 11));
            i.pixels[p * 4 + 1] = static_cast<unsigned char>(p >> 3);
            i.pixels[p * 4 + 2] = static_cast<unsigned char>(p * 13);
            i.pixels[p * 4 + 3] = 255;
        }
        return i;
    }();
    return image;
}

void HistogramBesideByteCount(benchmark::State& state)
{
    const ImageData& image = photo();
    bench::timeBesideFloor(
        state, 1,
        [&] {
            BinaryData histogram = Util::generateHistogram(image, 'r');
            benchmark::DoNotOptimize(histogram.data);
        },
        [&] {
            std::array<int64_t, 256> counts{};
            for (int64_t p = 0; p < image.pixelCount(); ++p)
                ++counts[image.pixels[p * 4]];
            benchmark::DoNotOptimize(counts.data());
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * image.byteCount());
}

struct PlotContext {
    // The members are initialised before this body runs, so the context object exists before the
    // program starts and the widget and framebuffer are made.
    PlotContext()
    {
        bench::QuietStdout quiet;
        bench::startAppInSourceTree();
        FavelApp& app = FavelApp::instance();
        ready = context.ready();
        editor = std::make_unique<CurvesWidget>(nullptr, false);
        // The floor clears and reads a framebuffer kPlotWidth wide, so a plot label of another
        // width counts as not ready.
        ready = ready && app.canRenderOffscreen() && editor->mPlotLabel->width() == kPlotWidth;
        bare = std::make_unique<TykFBO>(kPlotWidth, kPlotHeight, false, 1);
        ready = ready && bare->capture();
        bare->disable();
    }
    static inline char sName[] = "bench_curves";
    bench::HiddenGLContext context{sName};
    std::unique_ptr<CurvesWidget> editor;
    std::unique_ptr<TykFBO> bare;
    bool ready = false;
};

void PlotUpdateBesideClearAndReadBack(benchmark::State& state)
{
    // Built on the first run, before any timing, and held by a pointer that is not deleted, so its
    // destructor does not run at exit.
    static PlotContext* c = new PlotContext();
    if (!c->ready) {
        state.SkipWithError("no GL context with framebuffers");
        return;
    }
    bench::timeBesideFloor(
        state, 1, [&] { c->editor->updateGL(); },
        [&] {
            c->bare->enable();
            glClearColor(0.15f, 0.15f, 0.15f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            c->bare->disable();
            ImageData back = c->bare->toData(0);
            benchmark::DoNotOptimize(back.pixels);
        });
}

} // namespace

BENCHMARK(HistogramBesideByteCount)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlotUpdateBesideClearAndReadBack)->UseManualTime()->Unit(benchmark::kMillisecond);
