// The Starburst mode's cells drawn through the program's body pass into a float
// framebuffer: along a ray from a corner to the centre the colour fades from the
// outer colour to the cell colour, holds it across the band and fades to the inner
// colour, as interpolated on the CPU.
#include "geometry/CellDrawingFixture.h"

#include "foundation/Settings.h"
#include "modes/GemDrawer.h"

#include <algorithm>
#include <cmath>
#include <memory>

using QMath::Vec3;
using QMath::Vec4;

class GemCellDrawing : public CellDrawingTest {
protected:
    void SetUp() override
    {
        CellDrawingTest::SetUp();
        // The mode reads the shipped defaults as it is made.
        ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
        gem = std::make_unique<GemDrawer>();
        gem->setBand(0.35f);
        gem->setWidth(0.1f);
        gem->mPickingOuterColor = true;
        gem->colorChanged(Vec4(1, 0, 0, 1));
        gem->mPickingOuterColor = false;
        gem->colorChanged(Vec4(0, 0, 1, 1));
        paint(3, 3, kCell);
    }

    // How far in from the hexagon's edge (0) toward its centre (1) a point relative to the centre lies.
    static float depth(Vec3 q)
    {
        float reach = 0;
        for (int k = 0; k < 6; ++k) {
            const Vec3 middle = (Favel::zizPoints[k] + Favel::zizPoints[(k + 1) % 6]) * 0.5f;
            reach = std::max(reach, q.dot(middle) / middle.lengthSquared());
        }
        return 1 - reach;
    }
    // The rings' colour at a depth, interpolated between their edges.
    Vec4 expected(float t)
    {
        const Vec4 cell(kCell[0] / 255.0f, kCell[1] / 255.0f, kCell[2] / 255.0f, 1);
        const float m = gem->ringStart(1), d = gem->ringEnd(1);
        if (gem->getWidth() == 1 || (t >= m && t <= d))
            return cell;
        if (t < m)
            return gem->getOuterColor() + (cell - gem->getOuterColor()) * (t / m);
        return cell + (gem->getInnerColor() - cell) * ((t - d) / (1 - d));
    }
    // The pixel holding the point at depth t on the ray from corner 0 to the centre,
    // against the colour expected at that pixel's own centre.
    void expectAlongTheRay(const std::vector<float>& pixels, const RenderData& rd, float t)
    {
        const QMath::Matrix m = rd.getLayerToPixelMatrix(true);
        const Vec3 c = centre(3, 3), p = m.xformPt(c + Favel::zizPoints[0] * (1 - t));
        const Vec3 pixelCentre(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f, 0);
        const Vec3 world((pixelCentre.x - m[12]) / m[0], (pixelCentre.y - m[13]) / m[5], 0);
        const Vec4 want = expected(depth(world - c));
        const RGBA got = at(pixels, rd, world);
        const std::string what = "t " + std::to_string(t);
        EXPECT_NEAR(got.r, want.x, 2.0f / 255) << what;
        EXPECT_NEAR(got.g, want.y, 2.0f / 255) << what;
        EXPECT_NEAR(got.b, want.z, 2.0f / 255) << what;
        EXPECT_NEAR(got.a, 1, 2.0f / 255) << what;
    }

    static constexpr RGBA8 kCell = {0, 255, 0, 255};
    std::unique_ptr<GemDrawer> gem;
};

TEST_F(GemCellDrawing, ColoursAlongACornerRayFollowTheRings)
{
    const RenderData rd = view(48, 1);
    const std::vector<float> pixels = render(rd, gem.get());
    for (float t : {0.01f, 0.15f, 0.35f, 0.7f, 0.99f})
        expectAlongTheRay(pixels, rd, t);
    const RGBA band = at(pixels, rd, centre(3, 3) + Favel::zizPoints[0] * 0.65f);
    EXPECT_FLOAT_EQ(band.g, 1) << "the band is the plain cell colour";
}

TEST_F(GemCellDrawing, AWidthOfOneDrawsThePlainHexagon)
{
    gem->setWidth(1);
    const RenderData rd = view(48, 1);
    const std::vector<float> pixels = render(rd, gem.get());
    for (float t : {0.01f, 0.5f, 0.99f})
        expectAlongTheRay(pixels, rd, t);
}
