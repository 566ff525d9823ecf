// One drag step of a pixel stroke on a 1024 x 1024 image cel: the splots of a
// 40-pixel segment stamped into the stroke buffer, beside as many bare textured
// quads of the same size drawn into it; and the stroke's bake into the cel,
// beside the bare read-back of what the bake reads. Both finish the GPU's work
// each iteration. Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_pixelstroke
// from the build folder. The log goes to a temporary folder, so the run touches
// no user folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "HiddenGLContext.h"
#include "ImageCelDocument.h"
#include "QuietStdout.h"
#include "TexturedFill.h"
#include "StartedApp.h"
#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "render/GLResources.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kImageSide = 1024;
constexpr int kGrid = 64;
constexpr float kRadius = 10.0f; // a 20-pixel brush
constexpr float kSpacing = 2.0f; // a tenth of its size
constexpr float kSegment = 40.0f;
// The half side of the quad a splot is drawn as: the tip's corners and a pixel.
constexpr float kQuadHalfSide = kRadius * 1.415f + 1.0f;

// The application with one layer showing a 1024 x 1024 image cel under the
// canvas, the paint tool current.
struct Scene {
    Scene()
    {
        bench::QuietStdout quiet;
        ready = context.ready();
        bench::startAppInSourceTree();
        FavelApp& app = FavelApp::instance();
        Cel* cel = bench::addImageCelLayer(app, kGrid);
        ready = ready && cel;
        if (!ready)
            return;
        ImageData image = ImageData::blank(kImageSide, kImageSide);
        image.valid = true;
        std::memset(image.pixels, 0x60, size_t(image.byteCount()));
        cel->setImage(image);
        app.setCel(0, 0);
        app.setTool(FavelApp::PAINT);
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        ready = ready && info.width == kImageSide && info.height == kImageSide;
        for (float x = 0; x <= kSegment; x += kSpacing) {
            StrokePoint p;
            p.color = QMath::Vec4(0.2f, 0.6f, 0.9f, 0.8f);
            p.pos = QMath::Vec3(500.0f + x, 512.0f, 0);
            p.size = kRadius;
            p.hardness = 0.5f;
            p.time = 1.0f + x * 0.001f;
            splots.push_back(p);
        }
        brush.supportsFlow = false;
        PixelBrush::drawStrokeToBuffer(splots, true, nullptr, brush);
        ready = ready && PixelBrush::mStrokeFBO && PixelBrush::mStrokeFBO->mWidth == kImageSide;
        texture = bench::floorTexture(32, 32);
    }

    void stamp() const
    {
        PixelBrush::drawStrokeToBuffer(splots, false, nullptr, brush);
        glFinish();
    }

    // The floor of a stamp: the same number of textured quads of the splots'
    // size, blended into the stroke buffer's three attachments.
    void bareQuads() const
    {
        TykFBO& buffer = *PixelBrush::mStrokeFBO;
        TykShader* copy = FavelApp::instance().getDrawShader("Straight");
        buffer.enable();
        buffer.capture();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, buffer.mWidth, 0, buffer.mHeight, -1, 1);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (copy)
            copy->enable();
        glColor4f(1, 1, 1, 0.5f);
        glBegin(GL_QUADS);
        for (const StrokePoint& p : splots) {
            const float x0 = p.pos.x - kQuadHalfSide, x1 = p.pos.x + kQuadHalfSide;
            const float y0 = p.pos.y - kQuadHalfSide, y1 = p.pos.y + kQuadHalfSide;
            glTexCoord2f(0, 0);
            glVertex2f(x0, y0);
            glTexCoord2f(0, 1);
            glVertex2f(x0, y1);
            glTexCoord2f(1, 1);
            glVertex2f(x1, y1);
            glTexCoord2f(1, 0);
            glVertex2f(x1, y0);
        }
        glEnd();
        TykShader::disable();
        glDisable(GL_TEXTURE_2D);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glFinish();
        buffer.disable();
    }

    static inline char sName[] = "bench_pixelstroke";
    bench::HiddenGLContext context{sName};
    std::vector<StrokePoint> splots;
    Brush brush;
    GLuint texture = 0;
    bool ready = false;
};

Scene& scene()
{
    static Scene* s = new Scene();
    return *s;
}

void BM_PixelDragStepBesideBareQuads(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context, or the image is not the paintable area");
        return;
    }
    bench::timeBesideFloor(
        state, int(s.splots.size()), [&] { s.stamp(); }, [&] { s.bareQuads(); });
    state.counters["target_ratio"] = 1.5;
}
BENCHMARK(BM_PixelDragStepBesideBareQuads)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The box a bake of the segment reads back: the splots' quads and a pixel.
QMath::IVec4 segmentBox(const std::vector<StrokePoint>& splots)
{
    const float reach = kQuadHalfSide + 1.0f;
    const int x0 = int(std::floor(splots.front().pos.x - reach)), x1 = int(std::ceil(splots.back().pos.x + reach));
    const int y0 = int(std::floor(splots.front().pos.y - reach)), y1 = int(std::ceil(splots.front().pos.y + reach));
    return QMath::IVec4(x0, y0, x1 - x0, y1 - y0);
}

// The bare read-back of a box of the bake framebuffer.
void readBack(QMath::IVec4 box, std::vector<unsigned char>& into)
{
    TykFBO& bake = *FavelApp::instance().getGLResources().targets[GLResources::kPfxCache];
    into.resize(size_t(box.z) * size_t(box.w) * 4);
    bake.enable();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(box.x, box.y, box.z, box.w, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    bake.disable();
}

// Each iteration stamps the stroke again (not timed), then times the bake and the bare
// read-back of what it reads: the segment's box (argument 0), or the whole image for
// a stroke over all of it (argument 1).
void BM_PixelBakeBesideBareReadBack(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context, or the image is not the paintable area");
        return;
    }
    const bool whole = state.range(0) == 1;
    StrokePoint cover = s.splots.front();
    cover.pos = QMath::Vec3(512, 512, 0);
    cover.size = 600;
    Brush square = s.brush;
    square.shape = BrushShape::Square;
    const QMath::IVec4 box = whole ? QMath::IVec4(0, 0, kImageSide, kImageSide) : segmentBox(s.splots);
    std::vector<unsigned char> pixels;
    using Clock = std::chrono::steady_clock;
    double bakeTime = 0, floorTime = 0;
    for (auto _ : state) {
        // As between strokes in the program: a frame shows the baked image (uploads
        // it) and the next stroke stamps.
        FavelApp::instance().getCurrentCel()->texID();
        if (whole)
            PixelBrush::drawStrokeToBuffer({cover}, false, nullptr, square);
        else
            s.stamp();
        glFinish();
        const Clock::time_point start = Clock::now();
        PixelBrush::bakeStrokeBuffer(false);
        glFinish();
        const Clock::time_point middle = Clock::now();
        readBack(box, pixels);
        benchmark::DoNotOptimize(pixels.data());
        const Clock::time_point end = Clock::now();
        const double spent = std::chrono::duration<double>(middle - start).count();
        bakeTime += spent;
        floorTime += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(spent);
    }
    const double n = double(state.iterations());
    state.counters["query_ns"] = bakeTime / n * 1e9;
    state.counters["floor_ns"] = floorTime / n * 1e9;
    state.counters["ratio"] = bakeTime / floorTime;
    state.counters["target_ratio"] = 2.0;
    state.counters["pixels_read"] = double(box.z) * box.w;
}
BENCHMARK(BM_PixelBakeBesideBareReadBack)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
