// Voronoi cells drawn through the program's passes into a float framebuffer.
#include "geometry/CellDrawingFixture.h"
#include "modes/VoronoiCurrent.h"

#include <cmath>
#include <set>
#include <string>

namespace {

// One step in x adds 25 to red and one step in y takes 25 from green, so adjoining cells differ
// clearly: (3, 4) gives 105, 130, 63. Both channels fit a byte up to index 9.
RGBA8 colourOf(int x, int y) { return {uint8_t(30 + 25 * x), uint8_t(230 - 25 * y), uint8_t(9 * (x + y)), 255}; }

} // namespace

class VoronoiCellDrawing : public CellDrawingTest {
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, because the mode is made current
        // inside what it sets up.
        CellDrawingTest::SetUp();
        voronoi = testsupport::makeVoronoiCurrent();
        ASSERT_NE(voronoi, nullptr);
    }

    void TearDown() override
    {
        testsupport::putClassicBack(voronoi);
        CellDrawingTest::TearDown();
    }

    VoronoiDrawer* voronoi = nullptr;
};

TEST_F(VoronoiCellDrawing, EveryJitteredCellShowsItsColourAtItsSeedAndAroundIt)
{
    paintEvery(colourOf);
    for (int mask : {1, 255}) {
        const RenderData rd = view(14, mask);
        const std::vector<float> pixels = render(rd);
        EXPECT_TRUE(mDrew);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // The entries of cell.points are offsets from cell.position, so a corner has to be
                // added to the seed before it names a place in the drawing.
                const VoronoiCell& cell = *voronoi->cellAt(x, y);
                const std::string what = "mask " + std::to_string(mask) + " cell " + std::to_string(x) + ", " + std::to_string(y);
                expectColour(at(pixels, rd, cell.position), unit(colourOf(x, y)), what);
                // Halfway to each corner the fan covers the cell too.
                for (const QMath::Vec3& corner : cell.points)
                    if (mask == 1)
                        expectColour(at(pixels, rd, cell.position + corner * 0.5f), unit(colourOf(x, y)), what);
            }
    }
}

TEST_F(VoronoiCellDrawing, HalftoneShrinksACellAboutItsSeed)
{
    layer->mStatic.halftone = true;
    paint(3, 3, {200, 40, 40, 128});
    // The returned corner is dropped: the call is here for what it does to the mode before cellAt
    // is read.
    voronoi->getCanvasTopLeft();
    const VoronoiCell& cell = *voronoi->cellAt(3, 3);
    RenderData rd = view(14, 1);
    rd.halftone = true;
    const std::vector<float> pixels = render(rd);
    // The paint's alpha is 128 of 255, about 0.5, yet this pixel must be above 0.9. Halftone turns
    // alpha into the size of the cell, not into a fainter colour.
    EXPECT_GT(at(pixels, rd, cell.position).a, 0.9f) << "drawn opaque at its seed";
    for (const QMath::Vec3& corner : cell.points)
        EXPECT_EQ(at(pixels, rd, cell.position + corner * 0.85f).a, 0.0f) << "nothing near its rim";
}

namespace {

// The body shader's radial normalizing rule (Resources/Shaders/README.md): where a
// fan vertex v reads the texture, before the texture matrix.
QMath::Vec3 radialCoordinate(const QMath::Vec3& v)
{
    // A vertex away from the seed lands at distance 0.5 in its own direction: (3, 4) has reach 5
    // and becomes (0.3, 0.4). The seed has no direction, and the check keeps it from dividing by
    // zero.
    const float reach = v.length();
    return reach > 0 ? v / reach * 0.5f : QMath::Vec3();
}

} // namespace

TEST_F(VoronoiCellDrawing, RadiallyNormalizedTexturesFollowTheirCpuReference)
{
    // Four texels, repeated, read nearest; the texture's centre at texel (0, 0)'s middle.
    const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint id = 0;
    glGenTextures(1, &id);
    mTextures.push_back(id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // OpenGL's default minifying filter needs mipmaps, so with level 0 alone the texture would be
    // incomplete. Wrapping stays at its default, repeat, which the floor arithmetic below copies.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Texturer& store = app().getTexturer();
    store.favtures.resize(2);
    Texturer::Favture& slot = store.favtures[1];
    slot.image = ImageData(const_cast<uint8_t*>(texels.data()), 2, 2, true);
    slot.mappingMode = 129;
    slot.blendMode = Texturer::BLEND_DECAL;
    slot.opacity = 1;
    // Two texture units across a cell's radius.
    constexpr float kScale = 2.0f;
    slot.matrix = QMath::Matrix();
    slot.matrix[0] = slot.matrix[5] = kScale;
    // Elements 12 and 13 are the translation. A texel here is 0.5 wide, so 0.25 is the middle of
    // the first one.
    slot.matrix[12] = 0.25f;
    slot.matrix[13] = 0.25f;
    // Index 1 must agree in four places: the store's slot, this list of texture names, the last
    // argument of paint and d.textureId.
    app().getGLResources().favtures = {0, id};
    app().getDocData().Favturing = 1;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            paint(x, y, {90, 90, 90, 255}, 1);
    // Zoomed in, where the mode cuts each edge into five.
    const RenderData rd = view(40, 1);
    const std::vector<float> pixels = render(rd);
    // Gives the mode the view just rendered, so that cellFan below cuts the edges as they were cut
    // for the picture.
    voronoi->setCurrentRenderData(rd);
    int compared = 0, unlikePlain = 0;
    std::set<int> seen;
    for (const QMath::IVec2 c : {QMath::IVec2(3, 3), QMath::IVec2(4, 4), QMath::IVec2(3, 4)}) {
        VoronoiDrawer::DrawingData d;
        d.cell = voronoi->cellAt(c.x, c.y);
        d.textureId = 1;
        const std::vector<QMath::Vec3> fan = voronoi->cellFan(d);
        ASSERT_EQ(fan.size(), size_t(d.cell->numPoints * 15)) << "five triangles an edge at this zoom";
        for (size_t t = 0; t < fan.size(); t += 3)
            for (const QMath::Vec3 b : {QMath::Vec3(0.2f, 0.4f, 0.4f), QMath::Vec3(0.1f, 0.6f, 0.3f)}) {
                // The weights add up to 1. The first belongs to the seed, where the offset and the
                // radial coordinate are zero, so b.x drops out here and in the next step.
                const QMath::Vec3 local = fan[t + 1] * b.y + fan[t + 2] * b.z;
                // The rule is applied at the vertices and then interpolated, as the rasterizer
                // does. Normalizing the inner point itself would give another coordinate.
                const QMath::Vec3 tex =
                    (radialCoordinate(fan[t + 1]) * b.y + radialCoordinate(fan[t + 2]) * b.z) * kScale + QMath::Vec3(0.25f, 0.25f);
                const float u = (tex.x - std::floor(tex.x)) * 2, v = (tex.y - std::floor(tex.y)) * 2;
                // Points near a texel's border are left out: the pixel read lies up to one away.
                if (std::fabs(u - std::round(u)) < 0.15f || std::fabs(v - std::round(v)) < 0.15f)
                    continue;
                // With u = 1.4 and v = 0.6 this is 0 * 2 + 1 = texel 1, the green one, whose bytes
                // start at 4.
                const int texel = int(v) * 2 + int(u);
                const uint8_t* e = &texels[size_t(texel * 4)];
                expectColour(at(pixels, rd, d.cell->position + local), unit({e[0], e[1], e[2], e[3]}),
                             "cell " + std::to_string(c.x) + ", " + std::to_string(c.y) + " triangle " + std::to_string(t / 3));
                seen.insert(texel);
                ++compared;
                // The plain local mapping would read the corner offset itself.
                const QMath::Vec3 plain = local * kScale + QMath::Vec3(0.25f, 0.25f);
                const int plainTexel = int((plain.y - std::floor(plain.y)) * 2) * 2 + int((plain.x - std::floor(plain.x)) * 2);
                unlikePlain += plainTexel != texel;
            }
    }
    // Points near texel borders were skipped, so these counts make sure that enough were left, and
    // that one flat colour or the plain mapping could not pass.
    EXPECT_GT(compared, 40);
    EXPECT_GE(seen.size(), 2u);
    EXPECT_GT(unlikePlain, 5) << "points where the radial rule and the plain one disagree";
}
