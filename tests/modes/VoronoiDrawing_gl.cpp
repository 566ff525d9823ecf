// Voronoi cells drawn through the program's passes into a float framebuffer.
#include "geometry/CellDrawingFixture.h"
#include "modes/VoronoiDrawer.h"

#include <string>

namespace {

RGBA8 colourOf(int x, int y) { return {uint8_t(30 + 25 * x), uint8_t(230 - 25 * y), uint8_t(9 * (x + y)), 255}; }

} // namespace

class VoronoiCellDrawing : public CellDrawingTest {
protected:
    void SetUp() override
    {
        CellDrawingTest::SetUp();
        app().setCurrentDrawer("Voronoi");
        voronoi = dynamic_cast<VoronoiDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(voronoi, nullptr);
        voronoi->resetToNew();
    }

    void TearDown() override
    {
        voronoi->resetToNew();
        app().setCurrentDrawer(0);
        CellDrawingTest::TearDown();
    }

    VoronoiDrawer* voronoi = nullptr;
};

TEST_F(VoronoiCellDrawing, EveryJitteredCellShowsItsColourAtItsSeedAndAroundIt)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            paint(x, y, colourOf(x, y));
    for (int mask : {1, 255}) {
        const RenderData rd = view(14, mask);
        const std::vector<float> pixels = render(rd);
        EXPECT_TRUE(mDrew);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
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
    voronoi->getCanvasTopLeft();
    const VoronoiCell& cell = *voronoi->cellAt(3, 3);
    RenderData rd = view(14, 1);
    rd.halftone = true;
    const std::vector<float> pixels = render(rd);
    EXPECT_GT(at(pixels, rd, cell.position).a, 0.9f) << "drawn opaque at its seed";
    for (const QMath::Vec3& corner : cell.points)
        EXPECT_EQ(at(pixels, rd, cell.position + corner * 0.85f).a, 0.0f) << "nothing near its rim";
}
