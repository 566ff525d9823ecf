// The Bevel mode's cells drawn through the program's body pass into a float
// framebuffer: each face shows its shade of the cell colour.
#include "geometry/CellDrawingFixture.h"
#include "foundation/Settings.h"
#include "modes/EmbossDrawer.h"

#include <algorithm>
#include <memory>
#include <string>

class BevelCellDrawing : public CellDrawingTest {
protected:
    void SetUp() override
    {
        CellDrawingTest::SetUp();
        // The mode reads the shipped defaults as it is made.
        ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
    }
};

TEST_F(BevelCellDrawing, EachFaceShowsItsHighlightPlusTheCellColourTimesItsDiffuse)
{
    EmbossDrawer bevel;
    bevel.setAmount(0.5f);
    bevel.setTheta(30);
    bevel.setPhi(35);
    bevel.setLightColor(QMath::Vec4(0.6f, 0.4f, 0.2f, 1));
    const RGBA8 colour = {90, 140, 60, 255};
    paint(3, 3, colour);
    const RenderData rd = view(24, 1);
    const std::vector<float> pixels = render(rd, &bevel);
    const QMath::Vec4 cell(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1);
    const QMath::Vec3 c = centre(3, 3);
    for (int face = 0; face < 7; ++face) {
        // Halfway across a face, between the cell's edge and the inner hexagon.
        const QMath::Vec3 middle =
            face < 6 ? (Favel::zizPoints[face] + Favel::zizPoints[(face + 1) % 6]) * 0.5f * 0.75f : QMath::Vec3();
        const QMath::Vec4 want = bevel.faceColor(face, cell);
        const auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        const RGBA got = at(pixels, rd, c + middle);
        const std::string what = "face " + std::to_string(face);
        EXPECT_NEAR(got.r, clamp01(want.x), 2.0f / 255) << what;
        EXPECT_NEAR(got.g, clamp01(want.y), 2.0f / 255) << what;
        EXPECT_NEAR(got.b, clamp01(want.z), 2.0f / 255) << what;
    }
}
