// Frames of the main canvas at 1920 x 1080 on a 10-layer document of 512 x 512
// cells (each layer a painted 64 x 64 patch, glow on, the whole canvas in view
// through the target zoom): a full redraw, where the picture is rendered again, and
// an unchanged frame, which only presents the kept picture with the overlays, each
// beside one textured quad over the same target; the frame after a 20-cell edit of
// the top layer (after edits that let the glow's sampling and the caches settle)
// beside ten textured fills of the edit's region; and an unchanged
// frame with the grid on (at 4 pixels a cell, where the grid is drawn), its picture
// kept and drawn again, beside the bare present. All in the same run, and all
// finish the GPU's work. The set-up refuses to run on a document that does not hold
// the cells it describes.
// Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_frame
#include "BenchHome.h"
#include "BesideFloor.h"
#include "support/EmptyDocument.h"
#include "HiddenGLContext.h"
#include "OneCelDocument.h"
#include "StartedApp.h"
#include "QuietStdout.h"
#include "TexturedFill.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"
#include "render/TykFBO.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGrid = 512, kPatch = 64;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLayers = 10;
// The edit: a row of 20 cells inside the top layer's patch.
constexpr int kStrokeCells = 20;
constexpr int kStrokeX = (kLayers - 1) * 40 + 8, kStrokeY = (kLayers - 1) * 40 + 30;
// At most this many edits before the timed ones.
constexpr int kWarmUpEdits = 10;

void addPaintedLayer(FavelApp& app, int n)
{
    Cel* cel = bench::addRootCelLayer(app);
    const int left = n * 40, top = n * 40;
    for (int y = top; y < top + kPatch; ++y) {
        for (int x = left; x < left + kPatch; ++x) {
            Favel& f = cel->favels()[x + y * kGrid];
            f.color[0] = uint8_t(x * 7 + n * 40);
            f.color[1] = uint8_t(y * 4);
            f.color[2] = uint8_t(n * 25);
            f.color[3] = uint8_t(128 + (x % 128));
        }
    }
    cel->recalcBounds();
}

// Whether every layer's cel at frame 0 holds exactly its painted patch.
bool everyLayerHoldsItsPatch(FavelApp& app)
{
    for (int n = 0; n < app.getLayerCount(); ++n) {
        Cel* cel = app.getLayer(n) ? app.getLayer(n)->getCelAtFrame(0) : nullptr;
        if (!cel || !cel->favels())
            return false;
        int64_t painted = 0;
        cel->favels()->forEach(0, kGrid, 0, kGrid, [&](int, int, const Favel& f) { painted += f.color[3] != 0; });
        if (painted != int64_t(kPatch) * kPatch)
            return false;
    }
    return app.getLayerCount() == kLayers;
}

struct Canvas {
    Canvas()
    {
        bench::QuietStdout quiet;
        bench::startAppInSourceTree();
        FavelApp& app = FavelApp::instance();
        ready = context.ready();
        gridFits = FavelApp::FAVEL_WIDTH >= kGrid && FavelApp::FAVEL_HEIGHT >= kGrid;
        testsupport::clearedUnrecordedDocument();
        // The canvas first: a cel's painted box is found on the canvas.
        DocData& doc = app.getDocData();
        doc.setCanvasRect(0, 0, kGrid, kGrid);
        doc.glowOff = 0;
        for (int n = 0; gridFits && n < kLayers; ++n)
            addPaintedLayer(app, n);
        app.rebuildFramesAndLayers();
        app.setLayerAndFrameDirectly(kLayers - 1, 0);
        const float zoom = float(kHeight) / float(kGrid);
        app.setWindowSize(kWidth, kHeight);
        app.setTargetZoom(zoom);
        doc.zoom = app.getTargetZoom();
        const QMath::Vec4 area = app.getCanvasArea();
        app.setPan(-(area.x + area.z * 0.5f), -(area.y - area.w * 0.5f));
        layers = app.getLayerCount();
        holdsCells = gridFits && everyLayerHoldsItsPatch(app);

        target = std::make_unique<TykFBO>(kWidth, kHeight, false, 1);
        ready = ready && target->capture();
        target->disable();
        texture = bench::floorTexture(kWidth, kHeight);
        // The first frame makes the buffers.
        app.draw();
        glFinish();
    }

    static inline char sName[] = "bench_frame";
    bench::HiddenGLContext context{sName};
    std::unique_ptr<TykFBO> target;
    GLuint texture = 0;
    int layers = 0;
    bool ready = false;
    bool gridFits = false;
    bool holdsCells = false;
};

Canvas& canvas()
{
    static Canvas* c = new Canvas();
    return *c;
}

bool usable(benchmark::State& state, const Canvas& c)
{
    if (!c.ready)
        state.SkipWithError("no GL context with framebuffers");
    else if (!c.holdsCells)
        state.SkipWithError("the document does not hold the cells it describes (grid smaller than 512?)");
    return c.ready && c.holdsCells;
}

// change: what the frame follows, nothing for an unchanged frame.
template <typename Change>
void timeFrame(benchmark::State& state, Change change)
{
    Canvas& c = canvas();
    if (!usable(state, c))
        return;
    FavelApp& app = FavelApp::instance();
    bench::QuietStdout quiet;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            change(app);
            app.draw();
            glFinish();
        },
        [&] { bench::texturedFill(*c.target, c.texture, 1); });
    state.counters["layers"] = double(c.layers);
}

void BM_FullRedraw(benchmark::State& state)
{
    timeFrame(state, [](FavelApp& app) {
        app.clearCache();
        app.postRedraw("bench", false);
    });
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_UnchangedFrame(benchmark::State& state)
{
    timeFrame(state, [](FavelApp&) {});
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// The edit: the row's colour changes each time, as a stroke's cells do, and the
// program hears of it as it does of a stroke's.
void editTopLayer(FavelApp& app, int round)
{
    Cel* cel = app.getCurrentCel();
    for (int x = kStrokeX; x < kStrokeX + kStrokeCells; ++x) {
        Favel& f = cel->favels()[x + kStrokeY * kGrid];
        f.color[0] = uint8_t(round * 37);
        f.color[3] = 255;
    }
    app.updateCombinedCelForFavels(0, kStrokeX, kStrokeX + kStrokeCells, kStrokeY, kStrokeY + 1, true, true);
    app.currentCelWasModified();
}

// A window rectangle (x, y, width, height, at least a pixel) the size of the edited
// cells'; where it lies does not change what filling it costs.
QMath::IVec4 strokeRegion(FavelApp& app)
{
    const QMath::Vec3 a = app.getPosForFavel(kStrokeX, kStrokeY);
    const QMath::Vec3 b = app.getPosForFavel(kStrokeX + kStrokeCells, kStrokeY + 1);
    const float zoom = app.getDocData().zoom;
    const int w = std::max(1, int(std::abs(b.x - a.x) * zoom)), h = std::max(1, int(std::abs(b.y - a.y) * zoom));
    return QMath::IVec4(kWidth / 2, kHeight / 2, w, h);
}

void BM_FrameAfterTwentyCellEdit(benchmark::State& state)
{
    Canvas& c = canvas();
    if (!usable(state, c))
        return;
    FavelApp& app = FavelApp::instance();
    bench::QuietStdout quiet;
    const QMath::IVec4 region = strokeRegion(app);
    int round = 0;
    // The glow's sampling and the caches settle over the first edits after another
    // frame: the timed frames follow two limited ones.
    for (int limitedInARow = 0, n = 0; limitedInARow < 2 && n < kWarmUpEdits; ++n) {
        const int before = app.frameDriver().region.limitedRedraws;
        editTopLayer(app, ++round);
        app.draw();
        glFinish();
        limitedInARow = app.frameDriver().region.limitedRedraws != before ? limitedInARow + 1 : 0;
    }
    const int limitedBefore = app.frameDriver().region.limitedRedraws, timedFrom = round;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            editTopLayer(app, ++round);
            app.draw();
            glFinish();
        },
        [&] {
            glEnable(GL_SCISSOR_TEST);
            glScissor(region.x, region.y, region.z, region.w);
            bench::texturedFill(*c.target, c.texture, 10);
            glDisable(GL_SCISSOR_TEST);
        });
    state.counters["layers"] = double(c.layers);
    state.counters["region_px"] = double(region.z) * region.w;
    // The share of the frames that redrew only the edited cells' region.
    state.counters["limited"] =
        double(app.frameDriver().region.limitedRedraws - limitedBefore) / std::max(1, round - timedFrom);
}
BENCHMARK(BM_FrameAfterTwentyCellEdit)->Unit(benchmark::kMillisecond)->UseManualTime();

// The pixels of one frame, drawn into the benchmark's target.
std::vector<unsigned char> framePixels(Canvas& c)
{
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    c.target->enable();
    c.target->capture();
    FavelApp::instance().draw();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    c.target->disable();
    return pixels;
}

// The grid is drawn from kGridZoom pixels a cell: the view shows 480 x 270 cells.
constexpr float kGridZoom = 4.0f;

// An unchanged frame with the grid on, its picture under the overlays kept (kept) or
// drawn again; the set-up refuses a view where the grid draws nothing.
void timeFrameWithGrid(benchmark::State& state, bool kept)
{
    Canvas& c = canvas();
    if (!usable(state, c))
        return;
    FavelApp& app = FavelApp::instance();
    bench::QuietStdout quiet;
    DocData& doc = app.getDocData();
    const float zoom = doc.zoom;
    const uint8_t wasDisabled = doc.gridDisabled;
    doc.gridDisabled = 1;
    app.setTargetZoom(kGridZoom);
    doc.zoom = app.getTargetZoom();
    app.postRedraw("bench grid zoom", false);
    const std::vector<unsigned char> withoutGrid = framePixels(c);
    doc.gridDisabled = 0;
    app.frameDriver().gridBase.enabled = kept;
    if (framePixels(c) == withoutGrid)
        state.SkipWithError("the grid draws nothing at this zoom");
    else
        timeFrame(state, [](FavelApp&) {});
    app.frameDriver().gridBase.enabled = true;
    doc.gridDisabled = wasDisabled;
    app.setTargetZoom(zoom);
    doc.zoom = zoom;
    app.postRedraw("bench grid off", false);
}

void BM_UnchangedFrameWithGrid(benchmark::State& state) { timeFrameWithGrid(state, true); }
BENCHMARK(BM_UnchangedFrameWithGrid)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_UnchangedFrameWithGridDrawnAgain(benchmark::State& state) { timeFrameWithGrid(state, false); }
BENCHMARK(BM_UnchangedFrameWithGridDrawnAgain)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
