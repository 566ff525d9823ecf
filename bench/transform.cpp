// One step of each transform tool. The free transform over a selected, painted
// 128 x 128-cell canvas, the whole grid or a corner of the default 512 x 512 grid: the
// cells put back and re-sampled through a turned transform, timed beside copying the
// selection's cell records once. The pixel
// transform of a 1024 x 1024 source image: the constrained transform's image matrix
// and the re-sampling, timed beside Util::transformImage of that image alone.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/GridLimits.h"
#include "foundation/Prefs.h"
#include "io/ImageProcessing.h"
#include "tools/FreeTransformTool.h"
#include "tools/PixelTransformTool.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 128;
constexpr int kImageSide = 1024;

// The whole kSide x kSide canvas in the grid's top left corner painted, selected and in
// the free transform, on a grid of the side given; made again when the side changes,
// after the transform of the grid before is finished and its floating cells let go.
FreeTransformTool& transformingCanvas(int grid)
{
    bench::QuietStdout quiet;
    static int madeOn = 0;
    static FreeTransformTool* tool = nullptr;
    if (grid == madeOn)
        return *tool;
    FavelApp::FAVEL_WIDTH = grid;
    FavelApp::FAVEL_HEIGHT = grid;
    FavelApp& app = FavelApp::instance();
    if (madeOn == 0) {
        app.setupTools();
    } else {
        app.setTool(FavelApp::PAINT);
        app.getMoveBuffer()->clear();
    }
    madeOn = grid;
    Cel* cel = bench::addOneCelLayer(app);
    app.getDocData().setCanvasRect(0, 0, kSide, kSide);
    app.setCel(0, 0);
    for (int i = 0; i < kSide * kSide; ++i) {
        Favel& f = cel->favels()[i % kSide + i / kSide * grid];
        f.color[0] = uint8_t(i), f.color[1] = uint8_t(i >> 8), f.color[2] = 90, f.color[3] = 255;
    }
    cel->recalcBounds();
    app.updateSLUT();
    app.selectAllFavels(true, false);
    app.selectionChanged();
    app.setTool(FavelApp::FREE_TRANSFORM);
    tool = dynamic_cast<FreeTransformTool*>(app.getTool(FavelApp::FREE_TRANSFORM, false));
    return *tool;
}

// Steps turning the canvas 10 degrees one way and the other, beside copying the selection's records once.
void timeFreeTransformSteps(benchmark::State& state, int grid)
{
    FreeTransformTool& tool = transformingCanvas(grid);
    FavelApp& app = FavelApp::instance();
    bench::QuietStdout quiet;
    tool.updateTransform(false); // lifts the cells once
    const std::vector<Favel>& records = app.getMoveBuffer()->favels;
    // The cells the mode lays on the canvas: most of the grid, all of them selected and lifted.
    if (records.size() < size_t(kSide) * kSide * 9 / 10 || records.size() != app.getSelectedFavels().size()) {
        state.SkipWithError("the floating buffer does not hold the selected canvas");
        return;
    }
    std::vector<Favel> copy(records.size());
    float angle = 10.0f;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            tool.mRawTransform.angle = angle;
            angle = -angle;
            tool.updateTransform(false);
        },
        [&] {
            std::memcpy(copy.data(), records.data(), copy.size() * sizeof(Favel));
            benchmark::ClobberMemory();
        });
    state.counters["cells"] = double(copy.size());
}

// The canvas is the whole grid.
void OneFreeTransformStepBesideCopyingTheSelectionsRecords(benchmark::State& state)
{
    timeFreeTransformSteps(state, kSide);
}
BENCHMARK(OneFreeTransformStepBesideCopyingTheSelectionsRecords)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program's common case: the canvas a corner of the default grid.
void OneFreeTransformStepOnTheDefaultGridBesideCopyingTheSelectionsRecords(benchmark::State& state)
{
    timeFreeTransformSteps(state, GridLimits::kDefaultSide);
}
BENCHMARK(OneFreeTransformStepOnTheDefaultGridBesideCopyingTheSelectionsRecords)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void OnePixelTransformStepBesideTransformingTheImage(benchmark::State& state)
{
    bench::QuietStdout quiet;
    PixelTransformTool tool;
    tool.mSourceImage = ImageData::blank(kImageSide, kImageSide);
    tool.mSourceImage.valid = true;
    for (int64_t i = 0; i < int64_t(kImageSide) * kImageSide * 4; ++i)
        tool.mSourceImage.pixels[i] = uint8_t(i * 7);
    tool.mBounds = QMath::Vec4(0, 0, kImageSide, kImageSide);
    Prefs::instance().PixelFreeTranformSampleMode = ImageData::SAMPLE_BILINEAR;
    float angle = 10.0f;
    std::string problem;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            tool.mConstrainedTransform.angle = angle;
            const ImageData out = tool.resampled(problem);
            benchmark::DoNotOptimize(out.pixels);
        },
        [&] {
            Transform t;
            t.angle = angle;
            const QMath::Matrix m = t.toMatrix(QMath::Vec3(kImageSide * 0.5f, kImageSide * 0.5f, 0));
            const ImageData out = Util::transformImage(tool.mSourceImage, m, ImageData::SAMPLE_BILINEAR);
            benchmark::DoNotOptimize(out.pixels);
            angle = -angle;
        });
    if (!problem.empty())
        state.SkipWithError(problem.c_str());
}
BENCHMARK(OnePixelTransformStepBesideTransformingTheImage)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
