// Frames of the main canvas at 1920 x 1080 on a 10-layer document of 512 x 512
// cells (each layer a painted 64 x 64 patch, glow on): a full redraw, where the
// picture is rendered again, and an unchanged frame, which only presents the kept
// picture with the overlays. Each beside the least work that answers the same: one
// textured quad over the same target, in the same run. Both finish the GPU's work.
// Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_frame
#include "BenchHome.h"
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "QuietStdout.h"
#include "TexturedFill.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"
#include "render/TykFBO.h"

#include <GL/glew.h>
#include <QDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGrid = 512, kPatch = 64;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLayers = 10;

const std::string kSourceFolder = [] {
    const std::string file = __FILE__;
    return file.substr(0, file.rfind('/')) + "/..";
}();

void addPaintedLayer(FavelApp& app, int n)
{
    Layer* layer = new Layer(Layer::LayerPlain);
    app.adoptLayer(layer);
    app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    Cel* cel = new Cel(Cel::FavelCel);
    cel->allocate(false);
    cel->mProperties.layer = layer->mNumber;
    app.adoptCel(cel);
    layer->mCels.push_back(cel);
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
    app.getKeyFrame(0).celInLayer[size_t(layer->mNumber)] = cel->mIndex;
}

struct Canvas {
    Canvas()
    {
        bench::QuietStdout quiet;
        FavelApp& app = FavelApp::instance();
        const QString saved = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(kSourceFolder));
        app.earlyInit();
        app.init();
        ready = context.ready();
        app.setGLContext(0);
        QDir::setCurrent(saved);
        app.setUndoSuspended(true);
        app.clearCels();
        app.clearLayers();
        app.getLayer(-1)->mChildren.clear();
        std::vector<KeyFrame> one(1);
        app.replaceFrames(one.data(), 1);
        for (int n = 0; n < kLayers; ++n)
            addPaintedLayer(app, n);
        app.rebuildFramesAndLayers();
        app.setLayerAndFrameDirectly(kLayers - 1, 0);
        DocData& doc = app.getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kGrid;
        doc.glowOff = 0;
        doc.zoom = float(kHeight) / float(kGrid);
        app.setWindowSize(kWidth, kHeight);
        const QMath::Vec4 area = app.getCanvasArea();
        app.setPan(-(area.x + area.z * 0.5f), -(area.y - area.w * 0.5f));
        layers = app.getLayerCount();

        target = std::make_unique<TykFBO>(kWidth, kHeight, false, 1);
        ready = ready && target->capture();
        target->disable();
        std::vector<unsigned char> texels(size_t(kWidth) * kHeight * 4, 200);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
};

Canvas& canvas()
{
    static Canvas* c = new Canvas();
    return *c;
}

// change: what the frame follows, nothing for an unchanged frame.
template <typename Change>
void timeFrame(benchmark::State& state, Change change)
{
    Canvas& c = canvas();
    if (!c.ready) {
        state.SkipWithError("no GL context with framebuffers");
        return;
    }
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

} // namespace
