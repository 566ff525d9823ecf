// Shards drawn into a float framebuffer: every shard's colour at its centre through
// the base, fast and merged-run passes, the band tables' rebuilds, and the
// halftone rule of the body shader against its CPU reference.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "modes/ShardDrawer.h"
#include "render/ShaderCatalogue.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "support/DrawShaders.h"
#include "support/GLFixture.h"
#include "support/GridSize.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using QMath::Vec3;

// Paints known colours into the cells of two layers, draws them through the shard mode into an
// off-screen framebuffer and reads single pixels back at places worked out from the shards' own
// geometry. A render description built for one layer goes both to the drawing and to the lookup of
// the pixel, so the two agree on zoom and pan. Cells are written directly, so a cel's bounds are
// recalculated before its first drawing. The fixture changes the grid size, the working directory
// and the document, all of which outlast a test, and puts them back at the end.
constexpr int kSide = 32;
constexpr int kPainted = 24;
constexpr int kView = 400;
constexpr float kZoom = 24;
constexpr float kTolerance = 1.0f / 255.0f;

struct RGBA {
    float r, g, b, a;
};

class ShardDrawingTest : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        mSavedDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
        testsupport::installDrawShaders({"Standard", "TurboZuravos", "ImageCel"});
        // The grid size is set before the cels are allocated, and TearDown restores it only after
        // the document has let go of them.
        mGrid.set(kSide);
        resetDocument();
        testsupport::setCanvas(0, 0, kSide, kSide);
        // One plain layer with one cel each. The cel's index is read after the application has
        // adopted it, and frame 0 then refers to the cel by that index.
        for (int i = 0; i < 2; ++i) {
            layers[i] = new Layer(Layer::LayerPlain);
            app().adoptLayer(layers[i]);
            cels[i] = new Cel(Cel::FavelCel);
            cels[i]->allocate(false);
            cels[i]->mProperties.layer = i;
            app().adoptCel(cels[i]);
            layers[i]->mCels.push_back(cels[i]);
            app().getKeyFrame(0).celInLayer[i] = cels[i]->mIndex;
        }
        app().rebuildFramesAndLayers();
        // Makes layer 0 the current one. The test of the body passes relies on this: layer 0 takes
        // the fast pass and layer 1 the merged runs.
        app().setCel(0, 0);
        app().getCurrentDrawer(); // makes the mode list
        app().setCurrentDrawer("Shards");
        shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(shards, nullptr);
        shards->resetToNew();
        app().setWindowSize(kView, kView);
        // TearDown searches the log from here on, so a GL error logged during set-up does not
        // count against the passes.
        mLogStart = Loggin::instance().fullLog().size();
    }

    void TearDown() override
    {
        EXPECT_EQ(Loggin::instance().fullLog().find("OpenGL error", mLogStart), std::string::npos)
            << "the passes leave no GL error";
        shards->resetToNew();
        app().setCurrentDrawer("Standard");
        resetDocument();
        mGrid.restore();
        QDir::setCurrent(mSavedDirectory);
        GLFixture::TearDown();
    }

    static FavelApp& app() { return FavelApp::instance(); }

    static void resetDocument()
    {
        app().clearCels();
        app().clearLayers();
        app().resetDocumentSettings();
    }

    // The painted cels, centred in the view, bodies only.
    RenderData view(int which) const
    {
        RenderData rd(kView, kView, kZoom, -8.0f, 6.0f);
        rd.oversampling = 1;
        rd.exactPan = true;
        rd.frame = 0;
        rd.layer = layers[which];
        rd.cel = cels[which];
        rd.drawFlags = 1;
        return rd;
    }

    // The shape number 1 is the same grouping that colourOf and the halftone test ask for, so
    // expected and drawn super-shapes match.
    void paint(int which, int x, int y, std::array<uint8_t, 4> c)
    {
        Favel& f = cels[which]->favels()[x + y * FavelApp::FAVEL_WIDTH];
        std::copy(c.begin(), c.end(), f.color);
        f.shardShape = 1;
    }

    // The target is cleared to transparent black, so a pixel that no shard covers reads as 0 in
    // all four channels. The pixels are read before the framebuffer is disabled, since
    // glReadPixels takes them from the one that is bound.
    std::vector<float> render(const RenderData& rd)
    {
        TykFBO fbo(kView, kView, true, 1);
        EXPECT_TRUE(fbo.capture());
        fbo.enable();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shards->drawScene(rd);
        std::vector<float> pixels(size_t(kView * kView * 4));
        glReadPixels(0, 0, kView, kView, GL_RGBA, GL_FLOAT, pixels.data());
        fbo.disable();
        return pixels;
    }

    // Each pixel is four floats in rows of kView, in the order glReadPixels delivers them, bottom
    // row first. A point outside the view is held to the nearest border pixel, which keeps the
    // index inside the buffer.
    static RGBA at(const std::vector<float>& pixels, const RenderData& rd, Vec3 world)
    {
        const Vec3 p = rd.getLayerToPixelMatrix(true).xformPt(world);
        const int x = std::clamp(int(p.x), 0, kView - 1), y = std::clamp(int(p.y), 0, kView - 1);
        const float* v = &pixels[size_t((y * kView + x) * 4)];
        return {v[0], v[1], v[2], v[3]};
    }

    static void expectColour(RGBA got, std::array<uint8_t, 4> want, const std::string& what)
    {
        EXPECT_NEAR(got.r, want[0] / 255.0f, kTolerance) << what;
        EXPECT_NEAR(got.g, want[1] / 255.0f, kTolerance) << what;
        EXPECT_NEAR(got.b, want[2] / 255.0f, kTolerance) << what;
        EXPECT_NEAR(got.a, want[3] / 255.0f, kTolerance) << what;
    }

    Layer* layers[2] = {};
    Cel* cels[2] = {};
    ShardDrawer* shards = nullptr;

private:
    testsupport::GridSize mGrid;
    QString mSavedDirectory;
    size_t mLogStart = 0;
};

// Each Zuravos super-shape one colour, so the merged-run pass draws large triangles.
std::array<uint8_t, 4> colourOf(ShardDrawer& shards, int x, int y)
{
    const int t = shards.tileTri(x, y);
    const int g = shards.mTriGroup[1][t];
    // Numbers the four blocks of 12 x 12 cells in the painted area from 0 to 3, so equal groups in
    // different blocks get different colours. Cell (13, 13) is in block 1 + 2 x 1 = 3 and has a
    // green of 250 - 120 = 130.
    const int tile = (x / 12) + 2 * (y / 12);
    return {uint8_t(30 + 9 * g), uint8_t(250 - 40 * tile), uint8_t(7 * (g % 5) + 11 * tile), 255};
}

} // namespace

TEST_F(ShardDrawingTest, EveryShardShowsItsColourInEveryBodyPass)
{
    for (int which = 0; which < 2; ++which)
        for (int y = 0; y < kPainted; ++y)
            for (int x = 0; x < kPainted; ++x)
                paint(which, x, y, colourOf(*shards, x, y));
    for (Cel* cel : cels)
        cel->recalcBounds();
    struct Pass {
        const char* name;
        int layer;
        bool halftone;
    };
    // Halftone at full alpha takes the per-cell base pass at full size; the current
    // layer the fast pass; the other layer the merged runs.
    for (const Pass& pass : {Pass{"base", 0, true}, Pass{"fast", 0, false}, Pass{"merged", 1, false}}) {
        // Halftone is switched on both in the layer and in the render data. With an alpha of 255
        // the shrink factor is 1, so the triangles keep their full size and the same colours are
        // expected in all three passes.
        layers[pass.layer]->mStatic.halftone = pass.halftone;
        RenderData rd = view(pass.layer);
        rd.halftone = pass.halftone;
        shards->setCurrentRenderData(rd);
        EXPECT_EQ(shards->canDoTurboDraw(), !pass.halftone) << pass.name;
        const std::vector<float> pixels = render(rd);
        for (int y = 0; y < kPainted; ++y)
            for (int x = 0; x < kPainted; ++x)
                expectColour(at(pixels, rd, shards->getPosForFavel(x, y)), colourOf(*shards, x, y),
                             std::string(pass.name) + " cell " + std::to_string(x) + ", " + std::to_string(y));
        // No gaps: the midpoints of inner edges are covered too.
        for (int y = 1; y < kPainted - 1; ++y)
            for (int x = 1; x < kPainted - 1; ++x) {
                // Corner points are relative to the cell's position, hence the sum. The outermost
                // cells are left out because some of their edges have no painted neighbour.
                const Vec3 mid = shards->getPosForFavel(x, y) +
                                 (shards->getFavelPoint(0, x, y) + shards->getFavelPoint(1, x, y)) * 0.5f;
                EXPECT_NEAR(at(pixels, rd, mid).a, 1.0f, kTolerance) << pass.name << " edge of " << x << ", " << y;
            }
        layers[pass.layer]->mStatic.halftone = false;
    }
    const Cel::ShardGeometry g = cels[1]->getCompressedGeometry();
    ASSERT_TRUE(g.cells.valid);
    int anchors = 0;
    // Counts the entries whose fifth byte is not zero, the mark of a merged run's anchor.
    for (int i = 0; i < g.cells.size / Cel::ShardGeometry::kEntryBytes; ++i)
        anchors += g.cells.data[i * Cel::ShardGeometry::kEntryBytes + 4] != 0;
    EXPECT_GT(anchors, 40) << "whole Zuravos triangles are merged";
}

TEST_F(ShardDrawingTest, TheBandTablesFollowTheWidthOnce)
{
    paint(0, 3, 3, {200, 10, 10, 255});
    cels[0]->recalcBounds();
    RenderData rd = view(0);
    render(rd);
    EXPECT_EQ(shards->bandWidth(), 0.6666667f);
    shards->setAspectRatio(1.5f, 1);
    // The width belongs to the tables last built, so it shows when a rebuild happens: still 0.667
    // after the change, and 1.0 once a pass has run.
    EXPECT_EQ(shards->bandWidth(), 0.6666667f) << "rebuilt by the next pass, not by the change";
    const std::vector<float> pixels = render(rd);
    EXPECT_EQ(shards->bandWidth(), 1.0f);
    // The cell's position is asked for after the change, so the pixel is looked up where the new
    // ratio puts the cell.
    expectColour(at(pixels, rd, shards->getPosForFavel(3, 3)), {200, 10, 10, 255}, "the cell at its new place");
    EXPECT_EQ(shards->runTriangles()[1][0].x, 6.0f);
}

TEST_F(ShardDrawingTest, HalftoneShrinksTowardTheSuperShapesCentre)
{
    // The CPU reference of the body shader: corner' = zw + (corner - zw) x alpha,
    // zw the super-shape's centre relative to the cell's.
    layers[0]->mStatic.halftone = true;
    paint(0, 13, 13, {10, 220, 30, 128});
    cels[0]->recalcBounds();
    RenderData rd = view(0);
    rd.halftone = true;
    shards->setCurrentRenderData(rd);
    const int t = shards->tileTri(13, 13);
    const Vec3 p = shards->getPosForFavel(13, 13), toward = shards->halftoneCentre(1, t);
    Vec3 centroid;
    // An alpha of 128 gives a factor of 0.502, so each corner moves about half way to the
    // super-shape's centre. Adding a third of each moved corner gives the middle of the shrunk
    // triangle.
    for (int i = 0; i < 3; ++i) {
        const Vec3 c = shards->getFavelPoint(i, 13, 13);
        const Vec3 shrunk = toward + (c - toward) * (128.0f / 255.0f);
        centroid += (p + shrunk) / 3.0f;
        // The SVG's corners follow the same rule.
        const Favel& f = cels[0]->favels()[13 + 13 * FavelApp::FAVEL_WIDTH];
        EXPECT_NEAR((shards->getModifiedShardPoint(i, &f, 1) - (p + shrunk)).length(), 0, 1e-5f);
    }
    std::vector<float> pixels = render(rd);
    // The alpha wanted is 255, not 128: in halftone the cell's alpha sets the size of the
    // triangle, and what is drawn is opaque.
    expectColour(at(pixels, rd, centroid), {10, 220, 30, 255}, "inside the shrunk triangle");
    // The cell's own centre lies outside it, between the cell and the shape's centre only.
    const Vec3 away = p - toward * 0.25f;
    EXPECT_NEAR(at(pixels, rd, away).a, 0.0f, kTolerance);
    // At alpha 0 every corner meets at the super-shape's centre.
    paint(0, 13, 13, {10, 220, 30, 0});
    pixels = render(rd);
    // A factor of 0 leaves a triangle without area, which covers no pixel, so the whole view must
    // still hold the exact clear value and no tolerance is needed.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](float v) { return v == 0.0f; }));
    const Favel& f = cels[0]->favels()[13 + 13 * FavelApp::FAVEL_WIDTH];
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR((shards->getModifiedShardPoint(i, &f, 1) - (p + toward)).length(), 0, 1e-5f);
}
