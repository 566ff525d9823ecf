// Drawing a cel of 512 x 512 painted cells in the Custom mode with a 24-corner shape,
// every cell as its own triangles, into a 1920 x 1080 float framebuffer: once with
// every cell alike and once turned by a step per column. Each beside one draw call
// of the same triangles, with the same colours and shader, from an array prepared
// beforehand. Floor: within 3 times it. Both finish the GPU's work each iteration.
// Needs an X display with GL; run it as
//     xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/bench_customcells
#include "BenchHome.h"
#include "BesideFloor.h"
#include "PaintedCelScene.h"
#include "modes/CustomDrawer.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 512;
constexpr int kCorners = 24;
constexpr int kWidth = bench::PaintedCelScene::kWidth, kHeight = bench::PaintedCelScene::kHeight;

CustomShape polygonShape(float columnTurn)
{
    CustomShape shape;
    shape.name = "Bench";
    for (int k = 0; k < kCorners; ++k) {
        const float a = float(2 * M_PI) * float(k) / kCorners;
        shape.points.emplace_back(0.55f * std::cos(a), 0.55f * std::sin(a), 0.0f);
    }
    shape.colAngleDelta = columnTurn;
    return shape;
}

// The painted cel's scene in the Custom mode.
struct Scene : bench::PaintedCelScene {
    Scene() : PaintedCelScene(sName, kSide)
    {
        bench::QuietStdout quiet;
        FavelApp& app = FavelApp::instance();
        app.setCurrentDrawer("Custom");
        mode = dynamic_cast<CustomDrawer*>(app.getCurrentDrawer());
        ready = ready && mode;
    }

    RenderData render() const { return PaintedCelScene::render(mode->getColumnWidth()); }

    // Every cell's triangles with its colour and centre, as the mode places them now.
    void prepareArrays()
    {
        positions.clear();
        centres.clear();
        colors.clear();
        const int corners = int(mode->mTessPoints.size());
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const QMath::Vec3 p = mode->getPosForFavel(x, y);
                const uint8_t* c = cel->favels()[x + y * kSide].color;
                for (int i = 0; i < corners; ++i) {
                    const QMath::Vec3 q = mode->getTessPoint(i, x, y);
                    positions.insert(positions.end(), {q.x, q.y});
                    centres.insert(centres.end(), {p.x, p.y});
                    colors.insert(colors.end(), {c[0], c[1], c[2], c[3]});
                }
            }
    }

    void clearTarget()
    {
        target->enable();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The prepared triangles in one call, in the view the mode's render sets up.
    void drawArrays(const RenderData& rd)
    {
        clearTarget();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        mode->setupView(rd);
        if (TykShader* shader = mode->getShader())
            shader->enable();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexCoord2f(0, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
        glTexCoordPointer(2, GL_FLOAT, 0, centres.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(positions.size() / 2));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_TEXTURE_2D);
        TykShader::disable();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glFinish();
        target->disable();
    }

    // The share of the target's pixels that something was drawn on.
    double coverage()
    {
        std::vector<float> pixels(size_t(kWidth) * kHeight * 4);
        target->enable();
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_FLOAT, pixels.data());
        target->disable();
        size_t drawn = 0;
        for (size_t i = 3; i < pixels.size(); i += 4)
            drawn += pixels[i] > 0;
        return double(drawn) / double(size_t(kWidth) * kHeight);
    }

    static inline char sName[] = "bench_customcells";
    CustomDrawer* mode = nullptr;
    std::vector<float> positions;
    // The shader places each corner, given from its cell's centre, by the centre in
    // the second texture coordinate, as the mode sends them.
    std::vector<float> centres;
    std::vector<uint8_t> colors;
};

Scene& scene()
{
    static Scene* s = new Scene();
    return *s;
}

void DrawCel512InA24CornerShapeBesideOneArrayDraw(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no GL context with float framebuffers");
        return;
    }
    bench::QuietStdout quiet;
    s.mode->setShape(polygonShape(float(state.range(0))), true);
    s.prepareArrays();
    const RenderData rd = s.render();
    bench::timeBesideFloor(
        state, kSide * kSide,
        [&] {
            s.clearTarget();
            benchmark::DoNotOptimize(s.mode->drawScene(rd));
            glFinish();
            s.target->disable();
        },
        [&] { s.drawArrays(rd); });
    // Both drew the same picture: the same share of the target covered.
    s.drawArrays(rd);
    state.counters["floor_coverage"] = s.coverage();
    s.clearTarget();
    s.mode->drawScene(rd);
    s.target->disable();
    state.counters["query_coverage"] = s.coverage();
    state.counters["cells"] = double(s.mode->visibleTiles().count);
    state.counters["triangles_per_cell"] = double(s.mode->mTessPoints.size() / 3);
    state.counters["floor_ratio"] = 3;
}
// The argument is the turn per column in degrees.
BENCHMARK(DrawCel512InA24CornerShapeBesideOneArrayDraw)->Arg(0)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace
