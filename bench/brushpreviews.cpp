// Every shipped brush preset's preview rendered afresh (its sample stroke, its dab and
// the frame around them), beside as many clears and read-backs of the 512 x 512
// framebuffer that a preview's stroke is drawn into. Floor: the previews within 3x.
// Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_brushpreviews
// from the build folder. The log goes to a temporary folder, so the run touches no
// user folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "ImageCelDocument.h"
#include "QuietStdout.h"
#include "StartedApp.h"
#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "render/TykFBO.h"
#include "render/UtilFBO.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int kSide = 512;
constexpr int kGrid = 64;

// How many presets the shipped file holds, counted in its text.
int shippedPresetCount()
{
    const std::string file = __FILE__;
    std::ifstream in(file.substr(0, file.rfind('/')) + "/../Resources/Pixel Brushes.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int count = 0;
    for (size_t at = text.find("<Brush>"); at != std::string::npos; at = text.find("<Brush>", at + 1))
        ++count;
    return count;
}

// The application started in the source tree, its presets read from the shipped file,
// with an image layer and the paint tool current.
struct Scene {
    Scene()
    {
        bench::QuietStdout quiet;
        ready = context.ready();
        bench::startAppInSourceTree();
        FavelApp& app = FavelApp::instance();
        ready = ready && bench::addImageCelLayer(app, kGrid) && PixelBrush::mStrokeFBO;
        app.setCel(0, 0);
        app.setTool(FavelApp::PAINT);
        const int shipped = shippedPresetCount();
        ready = ready && shipped > 0 && int(PixelBrush::brushPresets.size()) == shipped;
        floorBuffer = std::make_unique<TykFBO>(kSide, kSide, Util::floatTextureSupported(), 1);
        ready = ready && floorBuffer->glInit() && floorBuffer->mWidth == kSide && floorBuffer->mHeight == kSide;
    }

    // The floor of one preview: a framebuffer of the preview stroke's size, in the
    // stroke's format, cleared and read back.
    void clearAndReadBack() const
    {
        floorBuffer->enable();
        floorBuffer->capture(1);
        Util::clearBuffer(QMath::Vec4(0, 0, 0, 0), false);
        floorBuffer->disable();
        const ImageData read = floorBuffer->toData(0, false);
        benchmark::DoNotOptimize(read.pixels);
    }

    static inline char sName[] = "bench_brushpreviews";
    bench::HiddenGLContext context{sName};
    std::unique_ptr<TykFBO> floorBuffer;
    bool ready = false;
};

Scene& scene()
{
    static Scene* s = new Scene();
    return *s;
}

void EveryShippedPresetsPreviewBesideClearingAndReadingBack512Square(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context, stroke buffer or shipped presets");
        return;
    }
    bench::QuietStdout quiet;
    for (const Brush& preset : PixelBrush::brushPresets) {
        if (!PixelBrush::drawBrushPreview(preset, false).hasPixels()) {
            state.SkipWithError("a preset's preview came out empty");
            return;
        }
    }
    const int presets = int(PixelBrush::brushPresets.size());
    bench::timeBesideFloor(
        state, presets,
        [&] {
            for (const Brush& preset : PixelBrush::brushPresets) {
                const ImageData preview = PixelBrush::drawBrushPreview(preset, false);
                benchmark::DoNotOptimize(preview.pixels);
            }
        },
        [&] {
            for (int i = 0; i < presets; ++i)
                s.clearAndReadBack();
        });
    state.counters["floor_x"] = 3.0;
    state.counters["presets"] = presets;
}
BENCHMARK(EveryShippedPresetsPreviewBesideClearingAndReadingBack512Square)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
