/*
 * Checks what the Voronoi mode draws from its cells: the triangle fan of a body, halftone and
 * custom line outlines, corner miters, the selection outline and the SVG export. The fixture adds
 * texture slots, drawing data and render settings to the shared Voronoi fixture, and a test sets
 * its lattice and render state before it asks for geometry. Width 1 without offsets gives unit
 * squares and 1.1547 with offset 0.5 gives hexagons, so expected numbers can be worked out by
 * hand.
 */
#include "modes/VoronoiFixture.h"

#include "document/DocData.h"
#include "textures/Texturer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Half the absolute cross product of two sides, so the winding of the triangle does not matter.
float triangleArea(const QMath::Vec3& a, const QMath::Vec3& b, const QMath::Vec3& c)
{
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

} // namespace

class VoronoiDrawing : public VoronoiTest {
protected:
    void TearDown() override
    {
        // The largest size_t marks that no texture was added. Otherwise the shared store is cut
        // back to its old length, so that later tests do not see these slots.
        if (mSlotsBefore != size_t(-1))
            app().getTexturer().favtures.resize(mSlotsBefore);
        VoronoiTest::TearDown();
    }

    // A texture slot with pixels under the given mapping mode; its index.
    int addTexture(uint8_t mappingMode)
    {
        Texturer& store = app().getTexturer();
        // The store only grows between calls, so the minimum keeps the length from before the
        // first added slot, however many follow.
        mSlotsBefore = std::min(mSlotsBefore, store.favtures.size());
        Texturer::Favture slot;
        slot.image = ImageData::blank(2, 2);
        slot.mappingMode = mappingMode;
        store.favtures.push_back(slot);
        return store.slotCount() - 1;
    }

    // The alpha given here is what the halftone test shrinks the outline by; texture is an index
    // as returned by addTexture().
    VoronoiDrawer::DrawingData data(int x, int y, float alpha = 1.0f, int texture = 0)
    {
        VoronoiDrawer::DrawingData d;
        d.cell = voronoi->cellAt(x, y);
        d.color = QMath::Vec4(1, 0, 0, alpha);
        d.textureId = texture;
        return d;
    }

    void render(float zoom, bool exportQuality, bool halftone)
    {
        RenderData rd;
        rd.zoom = zoom;
        rd.fullRender = exportQuality;
        rd.halftone = halftone;
        voronoi->setCurrentRenderData(rd);
    }

    size_t mSlotsBefore = size_t(-1);
};

TEST_F(VoronoiDrawing, ABodyIsAFanOfOneThreeOrFiveTrianglesPerEdge)
{
    lattice(1.1547005f, 0.5f, 0.0f);
    const int radial = addTexture(129), plain = addTexture(Texturer::TILE_GLOBAL);
    struct Case {
        const char* name;
        int texture;
        bool texturesOn;
        float zoom;
        bool exportQuality;
        size_t triangles;
    };
    // A hexagon has six edges, so one, three or five triangles per edge make 6, 18 or 30. Only the
    // radial texture needs the finer split: three at zoom 20, five at zoom 40 or for a full
    // render. With textures off, or with an index beyond the store, the plain fan is used.
    for (const Case& c : {Case{"plain texture", plain, true, 40, false, 6}, Case{"textures off", radial, false, 40, false, 6},
                          Case{"radial", radial, true, 20, false, 18}, Case{"radial zoomed in", radial, true, 40, false, 30},
                          Case{"radial at export quality", radial, true, 20, true, 30},
                          Case{"no such texture", 200, true, 40, false, 6}}) {
        SCOPED_TRACE(c.name);
        app().getDocData().Favturing = c.texturesOn;
        render(c.zoom, c.exportQuality, false);
        const VoronoiDrawer::DrawingData d = data(7, 7, 1.0f, c.texture);
        const std::vector<QMath::Vec3> fan = voronoi->cellFan(d);
        ASSERT_EQ(fan.size(), c.triangles * 3);
        float area = 0;
        for (size_t i = 0; i < fan.size(); i += 3) {
            EXPECT_EQ(fan[i], QMath::Vec3()) << "every triangle starts at the seed";
            area += triangleArea(fan[i], fan[i + 1], fan[i + 2]);
        }
        // However finely the edges are split, the triangles must add up to the polygon: gaps would
        // make the sum too small and overlaps too large.
        EXPECT_NEAR(area, d.cell->area, 1e-4f) << "the fan covers the polygon";
    }
    app().getDocData().Favturing = 0;
}

TEST_F(VoronoiDrawing, AHalftoneOutlineShrinksWithAlphaUnlessPlain)
{
    lattice(1.0f, 0.0f, 0.0f);
    render(32, false, true);
    const VoronoiDrawer::DrawingData d = data(4, 4, 0.5f);
    const QMath::Vec3 seed = d.cell->position;
    // Outline corners are absolute positions, unlike the fan, hence the subtraction. The half
    // width 0.5 times alpha 0.5 gives 0.25.
    for (const QMath::Vec3& p : voronoi->outlineCorners(d, false)) {
        EXPECT_NEAR(std::fabs(p.x - seed.x), 0.25f, 1e-4f);
        EXPECT_NEAR(std::fabs(p.y - seed.y), 0.25f, 1e-4f);
    }
    for (const QMath::Vec3& p : voronoi->outlineCorners(d, true))
        EXPECT_NEAR(std::fabs(p.x - seed.x), 0.5f, 1e-4f);
    render(32, false, false);
    for (const QMath::Vec3& p : voronoi->outlineCorners(d, false))
        EXPECT_NEAR(std::fabs(p.y - seed.y), 0.5f, 1e-4f);
}

TEST(VoronoiCellPolygon, ASharpCornerTakesThePlainBisector)
{
    // A thin triangle around the seed: the corner at (1, 0) is far sharper than the
    // sine limit, the others are not.
    VoronoiCell cell;
    const QMath::Vec3 a(1, 0), b(-1, 0.01f), c(-1, -0.01f);
    // The three segments form a closed loop, each starting where the one before ended, and
    // calculate() turns them into corners, miters and area.
    for (auto [s, e] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        cell.results.push_back({QMath::IVec2(0, 0), QMath::IVec2(1, 1), s, e, 0});
    cell.calculate();
    ASSERT_EQ(cell.numPoints, 3);
    int sharp = -1;
    // The sharp corner is looked up by its position, because the index calculate() gives it is not
    // assumed.
    for (int i = 0; i < 3; ++i)
        if (cell.points[size_t(i)] == a)
            sharp = i;
    ASSERT_GE(sharp, 0);
    // A full miter here would be 1 / sin(half the corner angle), about 200 long, and would show as
    // a spike. The plain bisector has length 1; the other two corners, of nearly 90 degrees, keep
    // their miters of about 1.42.
    EXPECT_NEAR(cell.miters[size_t(sharp)].length(), 1.0f, 1e-4f);
    EXPECT_LT(cell.miters[size_t(sharp)].x, 0) << "pointing inward";
    for (int i = 0; i < 3; ++i)
        if (i != sharp)
            EXPECT_GT(cell.miters[size_t(i)].length(), 1.0f);
    // Base 0.02 times height 2, halved, is 0.02.
    EXPECT_NEAR(cell.area, 0.02f, 1e-4f);
}

// Line i runs from corner i to the next one. The offsets at its ends are the edge normal for a
// square end or the corner's miter for a joined one. The last two arguments join the start and the
// end separately, while setTeskLines(true) gives miters at both ends whatever they say.
TEST_F(VoronoiDrawing, ACustomLineHasSquareEndsUnlessTeskLinesOrJoined)
{
    lattice(1.1547005f, 0.5f, 0.0f);
    const VoronoiCell& cell = *voronoi->cellAt(6, 6);
    QMath::Vec3 start, end, so, eo;
    voronoi->getFavelLine(6, 6, 2, start, end, so, eo, 0, 0);
    EXPECT_EQ(start, cell.points[2]);
    EXPECT_EQ(end, cell.points[3]);
    EXPECT_EQ(so, cell.normals[2]);
    EXPECT_EQ(eo, cell.normals[2]);
    voronoi->getFavelLine(6, 6, 8, start, end, so, eo, 1, 0);
    EXPECT_EQ(start, cell.points[2]) << "line 8 of six is line 2";
    EXPECT_EQ(so, cell.miters[2]) << "a joined end follows the corner";
    EXPECT_EQ(eo, cell.normals[2]);
    voronoi->setTeskLines(true);
    voronoi->getFavelLine(6, 6, 2, start, end, so, eo, 0, 0);
    EXPECT_EQ(so, cell.miters[2]);
    EXPECT_EQ(eo, cell.miters[3]);
}

TEST_F(VoronoiDrawing, TwoAdjacentSelectedCellsAreOutlinedWithoutTheirSharedEdge)
{
    lattice(1.0f, 0.0f, 0.0f);
    const auto outlined = [&](std::vector<QMath::IVec2> cells) {
        std::vector<ZizIndex> selection;
        // Selection indices use the row stride FAVEL_WIDTH, not the canvas width kSide.
        for (QMath::IVec2 c : cells)
            selection.push_back(ZizIndex(c.x + c.y * FavelApp::FAVEL_WIDTH));
        app().setSelectionArea(selection, false);
        voronoi->calcSelectionOutline();
        return voronoi->selectionOutline();
    };
    const std::vector<QMath::Vec3> pair = outlined({{5, 5}, {6, 5}});
    // The outline holds two points per edge. Two squares have 8 edges and the shared one is
    // dropped from both, leaving 6 edges or 12 points.
    ASSERT_EQ(pair.size(), 12u);
    for (size_t i = 0; i < pair.size(); i += 2) {
        const bool shared = std::fabs(pair[i].x - 5.5f) < 1e-4f && std::fabs(pair[i + 1].x - 5.5f) < 1e-4f;
        EXPECT_FALSE(shared) << "the edge between them";
    }
    setWrap(1);
    // Columns 0 and kSide - 1 touch only through tiling, which does not count here, so all 8 edges
    // stay: 16 points.
    EXPECT_EQ(outlined({{0, 5}, {kSide - 1, 5}}).size(), 16u) << "across the seam a selected cell hides nothing";
    EXPECT_EQ(outlined({{0, 5}, {1, 5}}).size(), 12u);
    setWrap(0);
    app().setSelectionArea({}, false);
}

TEST_F(VoronoiDrawing, ATransparentCellExportsItsGridOnlyWhereTheGridCoversEveryCell)
{
    lattice(1.0f, 0.0f, 0.0f);
    ExportSettings settings;
    settings.zoom = 10;
    Layer::DynamicProps grid = layer->dynamicData(0, true);
    grid.gridWidth = 0.1f;
    grid.gridColor = QMath::Vec4(0.5f, 0.5f, 0.5f, 1);
    layer->setTimeData(grid, 0, true, true);
    // The grid values alone are not enough for this test; the layer's grid row is switched on as
    // well.
    layer->mBuiltIn[Layer::GridRow].enabled = true;
    Favel& blank = cellAt(3, 2);
    const std::string svg = voronoi->getFavelBodySVG(&blank, RenderData(), settings);
    // Column 3, row 2 is centred at (30, 20) at zoom 10, with y pointing down, so its corners are
    // 5 away on both axes. The blank cell is written with opacity 0 just to carry the grid stroke.
    EXPECT_EQ(svg, "<polygon points=\"35.00,15.00 25.00,15.00 25.00,25.00 35.00,25.00 \" "
                   "style=\"fill:#000000;fill-opacity:0.00;stroke:#7f7f7f;stroke-width:2.00;stroke-opacity:1.00\" />\n");
    layer->mStatic.hideGridOnEmpty = true;
    EXPECT_EQ(voronoi->getFavelBodySVG(&blank, RenderData(), settings), "");
    Favel& red = cellAt(3, 2);
    red.color[0] = 255;
    red.color[3] = 255;
    // The grid is still hidden on empty cells, but this one has colour and keeps its stroke. At
    // full alpha no fill-opacity is written.
    EXPECT_EQ(voronoi->getFavelBodySVG(&red, RenderData(), settings),
              "<polygon points=\"35.00,15.00 25.00,15.00 25.00,25.00 35.00,25.00 \" "
              "style=\"fill:#ff0000;;stroke:#7f7f7f;stroke-width:2.00;stroke-opacity:1.00\" />\n");
    // The copy has the same colour and coordinates as the red cell and differs only in lying
    // outside the cel's own storage.
    Favel unowned = red;
    EXPECT_EQ(voronoi->getFavelBodySVG(&unowned, RenderData(), settings), "") << "a cell of no cel";
}
