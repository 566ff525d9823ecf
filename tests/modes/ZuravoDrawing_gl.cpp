// Zuravos Classic triangles drawn through the program's passes into a float
// framebuffer: every cell's colour at its position in both orientations, and
// alpha-as-size halving a cell.
#include "geometry/CellDrawingFixture.h"
#include "modes/ZuravoDrawer.h"

#include <string>

namespace {

// Paints each cell in a colour of its own and compares it with the pixel read back at the cell's
// position, so a swapped or shifted cell shows up as a wrong colour. Red rises by 25 a column and
// green falls by 25 a row: cell (3, 2) gets 105, 180, 45. Columns and rows up to 9 stay within a
// byte (30 + 225 = 255 and 230 - 225 = 5); a larger index would wrap.
RGBA8 colourOf(int x, int y) { return {uint8_t(30 + 25 * x), uint8_t(230 - 25 * y), uint8_t(9 * (x + y)), 255}; }

} // namespace

class ZuravoCellDrawing : public CellDrawingTest {
protected:
    void SetUp() override
    {
        CellDrawingTest::SetUp();
        app().setCurrentDrawer("Zuravo");
        zuravo = dynamic_cast<ZuravoDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(zuravo, nullptr);
    }
    void TearDown() override
    {
        // The drawer belongs to the application and outlives the test, so the rotation is put back
        // and the lines recomputed from it.
        zuravo->mRotated = true;
        zuravo->recalcLines();
        app().setCurrentDrawer("Standard");
        CellDrawingTest::TearDown();
    }
    // The render centred on the cells' area.
    RenderData centred(float zoom, int mask)
    {
        // The area's origin is its top left corner with y pointing up, so the centre is half a
        // width to the right and half a height down. An origin y of 0.5 and a height of 8 put the
        // centre at -3.5 and panY at 3.5.
        RenderData rd = view(zoom, mask);
        const auto area = zuravo->getExportOriginAndSize();
        rd.panX = -(area.first.x + 0.5f * area.second.x);
        rd.panY = -(area.first.y - 0.5f * area.second.y);
        return rd;
    }

    ZuravoDrawer* zuravo = nullptr;
};

TEST_F(ZuravoCellDrawing, EveryCellShowsItsColourAtItsPositionInBothOrientations)
{
    paintEvery(colourOf);
    for (bool rotated : {false, true}) {
        zuravo->mRotated = rotated;
        // The lines are recomputed before the view is centred, as both the area and the cell
        // positions depend on the orientation.
        zuravo->recalcLines();
        const RenderData rd = centred(12, 1);
        const std::vector<float> pixels = render(rd);
        EXPECT_TRUE(mDrew);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                expectColour(at(pixels, rd, zuravo->getPosForFavel(x, y)), unit(colourOf(x, y)),
                             "rotated " + std::to_string(rotated) + " cell " + std::to_string(x) + ", " +
                                 std::to_string(y));
    }
}

TEST_F(ZuravoCellDrawing, AlphaAsSizeHalvesACell)
{
    zuravo->mRotated = false;
    zuravo->recalcLines();
    // Set on the layer and again on the render data below.
    layer->mStatic.halftone = true;
    paint(3, 3, {200, 40, 40, 128});
    RenderData rd = centred(12, 1);
    rd.halftone = true;
    const std::vector<float> pixels = render(rd);
    const QMath::Vec3 p = zuravo->getPosForFavel(3, 3);
    EXPECT_GT(at(pixels, rd, p).a, 0.9f) << "drawn opaque at its position";
    // The corners are offsets from the cell's centre. At half size they reach 0.5 of the way, so
    // 0.3 falls inside and 0.8 outside; no other cell is painted here, so outside is exactly
    // empty.
    for (int k = 0; k < 3; ++k) {
        const QMath::Vec3 c = zuravo->getFavelPoint(k, 3, 3);
        EXPECT_GT(at(pixels, rd, p + c * 0.3f).a, 0.9f) << "inside the halved triangle, corner " << k;
        EXPECT_EQ(at(pixels, rd, p + c * 0.8f).a, 0.0f) << "outside it, corner " << k;
    }
}
