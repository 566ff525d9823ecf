// Which cells a render lists: the drawable area at several views, the canvas cut,
// the wrap copies of a wrapping layer, the tiles of a repeating cel, the narrowing
// of oversize areas and the empty cel.
#include "GeometryFixture.h"
#include "foundation/Loggin.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

size_t occurrences(const std::string& text, const std::string& part, size_t from)
{
    size_t count = 0;
    for (size_t at = text.find(part, from); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class DrawableCellsTest : public GeometryTest {
protected:
    // A render of the layer's cel: w x h pixels, one sample, the pan taken as it is.
    RenderData view(int w, int h, float zoom, float panX, float panY) const
    {
        RenderData rd(w, h, zoom, panX, panY);
        rd.oversampling = 1;
        rd.exactPan = true;
        rd.frame = 0;
        rd.layer = layer;
        rd.cel = cel;
        return rd;
    }

    // Paints columns x0 .. x1 - 1 and rows y0 .. y1 - 1, each cell with its own colour.
    void paint(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Favel& f = cellAt(x, y);
                f.color[0] = uint8_t(x * 7 + 1);
                f.color[1] = uint8_t(y * 7 + 1);
                f.color[2] = 9;
                f.color[3] = 255;
            }
        }
        cel->recalcBounds();
        cel->dirtyCache();
    }

    // The render made current and its lists refilled, as the scene does.
    const FavelDrawer::TileDrawList& list(const RenderData& rd)
    {
        drawer().setCurrentRenderData(rd);
        drawer().updateDrawableFavels(rd, false);
        return drawer().visibleTiles();
    }

    static bool contains(const QMath::Vec4& area, int x, int y)
    {
        return float(x) >= area.x && float(x) <= area.z && float(y) >= area.y && float(y) <= area.w;
    }
};

TEST_F(DrawableCellsTest, TheAreaHoldsEveryCellWhoseCentreIsInViewAndLittleMore)
{
    struct Case {
        float zoom, panX, panY;
        int width, height;
    } cases[] = {
        {16, -10, 8, 64, 64}, {8, -3, 2, 64, 32}, {32, -20, 20, 96, 64}, {4.5f, -18.3f, 15.7f, 64, 64}, {64, -1, 1, 64, 64},
    };
    for (const Case& c : cases) {
        RenderData rd = view(c.width, c.height, c.zoom, c.panX, c.panY);
        rd.fullRender = true; // no cut to the canvas
        const QMath::Vec4 area = drawer().getDrawableArea(rd, false, false);
        const QMath::Matrix toPixels = rd.getLayerToPixelMatrix(true);
        int visibleColumns = 0;
        for (int y = -20; y < 60; ++y) {
            for (int x = -20; x < 60; ++x) {
                const QMath::Vec3 p = toPixels.xformPt(centre(x, y));
                if (p.x < 0 || p.y < 0 || p.x > float(c.width) || p.y > float(c.height))
                    continue;
                EXPECT_TRUE(contains(area, x, y)) << "zoom " << c.zoom << " cell " << x << ", " << y;
                visibleColumns = std::max(visibleColumns, x);
            }
        }
        const float columnsInView = float(c.width) / (c.zoom * kW), rowsInView = float(c.height) / c.zoom;
        EXPECT_LE(area.z - area.x, columnsInView + 14) << "zoom " << c.zoom;
        EXPECT_LE(area.w - area.y, rowsInView + 14) << "zoom " << c.zoom;
    }
}

TEST_F(DrawableCellsTest, AViewBesideTheCanvasIsCutToItUnlessTheWrapPreviewShowsMore)
{
    // The view looks at columns around 100, far right of the 32-column canvas.
    const RenderData rd = view(64, 64, 16, -100 * kW, 16);
    const QMath::Vec4 cut = drawer().getDrawableArea(rd, false, false);
    EXPECT_LE(cut.z, 32 + 10);
    app().getDocData().wrapPreview = 1;
    const QMath::Vec4 shown = drawer().getDrawableArea(rd, false, false);
    EXPECT_GE(shown.x, 90);
    EXPECT_TRUE(contains(shown, 100, 16));
    const QMath::Vec4 clamped = drawer().getDrawableArea(rd, false, true);
    EXPECT_LE(clamped.z, 32);
    EXPECT_GE(clamped.x, 0);
}

TEST_F(DrawableCellsTest, AWrappingLayerShowsTheLastColumnsLeftOfTheFirstOneSpacingAway)
{
    setCanvas(0, 0, 8, 8);
    paint(0, 0, 8, 8);
    setWrap(1);
    const QMath::Vec3 spacing = FavelDrawer::getWrapSpacing(cel);
    // Centred on the canvas's left edge: columns left of 0 are in view.
    const FavelDrawer::TileDrawList& shown = list(view(128, 128, 16, 0, 4));
    std::map<int, std::set<int>> leftCopies; // row -> stored columns shown one spacing left
    for (unsigned i = 0; i < shown.count; ++i) {
        const FavelDrawer::TileDrawRef& ref = shown.items[i];
        ASSERT_NE(ref.favelCopy[3], 0);
        EXPECT_EQ(ref.favelCopy[0], uint8_t(ref.x * 7 + 1)) << "the copy is the stored cell's";
        if (ref.offset.x < 0 && ref.offset.y == 0) {
            EXPECT_FLOAT_EQ(ref.offset.x, -spacing.x);
            leftCopies[ref.y].insert(ref.x);
        }
    }
    ASSERT_FALSE(leftCopies.empty());
    for (const auto& row : leftCopies) {
        // x1 - 1, x1 - 2, ... : a run ending at the last column.
        ASSERT_GE(row.second.size(), 2u) << "row " << row.first;
        EXPECT_EQ(*row.second.rbegin(), 7) << "row " << row.first;
        EXPECT_EQ(int(row.second.size()), 8 - *row.second.begin()) << "row " << row.first;
    }
}

TEST_F(DrawableCellsTest, ARepeatingCelListsItsCellsOncePerTileInView)
{
    // A 2 x 2 patch repeats at its own bounds; the target spans 2 x 3 of its tiles,
    // and the tiles beside them lie just over the 5-pixel margin outside it.
    paint(4, 4, 6, 6);
    setWrap(2);
    app().rebuildFramesAndLayers();
    const float zoom = 8;
    list(view(64, 64, zoom, 0, 0));
    const FavelDrawer::LayerTiling probe = drawer().getOverallLayerTiling(layer);
    ASSERT_LT(probe.spacing.x, app().getCanvasSize().x) << "the cel repeats at its own bounds";
    const float S = probe.spacing.x * zoom, Sy = probe.spacing.y * zoom;
    const int w = int(2 * S) - 12, h = int(3 * Sy) - 12;
    // Tile (0, 0)'s top-left corner at pixel (-6, h + 6).
    const float panX = (-6 - float(w) / 2) / zoom - probe.origin.x;
    const float panY = (float(h) / 2 + 6) / zoom - probe.origin.y;
    const FavelDrawer::TileDrawList& tiles = list(view(w, h, zoom, panX, panY));
    std::set<std::pair<int, int>> shown;
    for (unsigned i = 0; i < tiles.count; ++i) {
        const QMath::Vec3 o = tiles.items[i].offset;
        shown.insert({int(std::lround(o.x / probe.spacing.x)), int(std::lround(-o.y / probe.spacing.y))});
    }
    EXPECT_EQ(tiles.count, 4u * 6u);
    EXPECT_EQ(shown, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
}

TEST_F(DrawableCellsTest, AnOversizeAreaIsNarrowedTo500AndLoggedOncePerChange)
{
    setCanvas(0, 0, 8, 8);
    paint(0, 0, 8, 8);
    setWrap(1); // no cut to the document: the area is all the view shows
    const RenderData far = view(64, 64, 64.0f / (5000 * kW), 0, 0);
    const size_t start = Loggin::instance().fullLog().size();
    list(far);
    const FavelDrawer::TileDrawList& narrowed = list(far);
    const std::string log = Loggin::instance().fullLog();
    EXPECT_EQ(occurrences(log, "H-Bounds too big", start), 1u);
    EXPECT_EQ(occurrences(log, "V-Bounds too big", start), 1u);
    EXPECT_EQ(narrowed.count, 500u * 500u);
    EXPECT_LE(narrowed.count, narrowed.capacity);

    RenderData moved = far;
    moved.panX = -3000;
    list(moved);
    EXPECT_EQ(occurrences(Loggin::instance().fullLog(), "H-Bounds too big", start), 2u);
}

TEST_F(DrawableCellsTest, AnEmptyCelListsNothingInAnyWrapMode)
{
    for (int wrap : {0, 1, 2}) {
        setWrap(wrap);
        EXPECT_EQ(list(view(64, 64, 16, -10, 10)).count, 0u) << "wrap " << wrap;
        EXPECT_EQ(drawer().moveBufferTiles().count, 0u) << "wrap " << wrap;
    }
}

TEST_F(DrawableCellsTest, ListedCellsAreTheStoredRecordsInTheViewOnly)
{
    paint(0, 0, 32, 32);
    const FavelDrawer::TileDrawList& shown = list(view(64, 64, 32, -10 * kW, 10));
    ASSERT_GT(shown.count, 0u);
    EXPECT_LT(shown.count, 32u * 32u / 4);
    for (unsigned i = 0; i < shown.count; ++i)
        EXPECT_EQ(shown.items[i].favel, &cellAt(shown.items[i].x, shown.items[i].y));
}

TEST_F(DrawableCellsTest, ADamagedViewGivesAFiniteAreaAndListsOnlyStoredCells)
{
    setCanvas(0, 0, 8, 8);
    paint(0, 0, 8, 8);
    const float nan = std::nanf("");
    const RenderData views[] = {view(64, 64, 0, 0, 0), view(64, 64, 16, nan, 3), view(64, 64, 1e-9f, -1e30f, 1e30f)};
    for (int wrap : {0, 1}) {
        setWrap(wrap);
        for (const RenderData& rd : views) {
            const QMath::Vec4 area = drawer().getDrawableArea(rd, true, false);
            for (float v : {area.x, area.y, area.z, area.w})
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 100000) << "wrap " << wrap << " zoom " << rd.zoom;
            const FavelDrawer::TileDrawList& shown = list(rd);
            for (unsigned i = 0; i < shown.count; ++i) {
                const FavelDrawer::TileDrawRef& ref = shown.items[i];
                ASSERT_TRUE(ref.x >= 0 && ref.x < 8 && ref.y >= 0 && ref.y < 8) << ref.x << ", " << ref.y;
                EXPECT_EQ(ref.favel, &cellAt(ref.x, ref.y));
            }
        }
    }
}

} // namespace
