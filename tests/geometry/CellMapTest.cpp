// The closed-form cell maps of the regular grids against the general queries: the
// same centre, cell and flat index at every probed point, and the same resampled
// cells and outlines as the resampler gives through the queries.
#include "GeometryFixture.h"

#include "document/OutlineMap.h"
#include "modes/ClassicDrawer.h"
#include "modes/PixelDrawer.h"
#include "tools/MoveBuffer.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A mode with the same geometry and no cell map: the resampler goes through its queries.
template <typename Mode> class Unmapped : public Mode {};

// A regular mode and its twin that samples through the general queries.
struct RegularMode {
    std::string name;
    std::unique_ptr<FavelDrawer> mapped;
    std::unique_ptr<FavelDrawer> unmapped;
};

template <typename Mode> RegularMode regular(const char* name)
{
    return {name, std::make_unique<Mode>(), std::make_unique<Unmapped<Mode>>()};
}

// Pointer-space probes: a fine sweep past every side of the canvas, each cell's
// corners and edge midpoints (where rounding decides between two cells), and far points.
std::vector<QMath::Vec3> probes(FavelDrawer& mode, int side)
{
    std::vector<QMath::Vec3> out;
    for (float y = -3.0f; y < float(side) + 3.0f; y += 0.0625f)
        for (float x = -3.0f; x < float(side) * 1.2f + 3.0f; x += 0.0625f)
            out.emplace_back(x, y, 0.0f);
    for (int y = -2; y < side + 2; ++y)
        for (int x = -2; x < side + 2; ++x) {
            const QMath::Vec3 c = mode.getPosForFavel(x, y);
            const int n = mode.getNumPoints();
            for (int k = 0; k < n; ++k) {
                const QMath::Vec3 a = c + mode.getFavelPoint(k, x, y), b = c + mode.getFavelPoint(k + 1, x, y);
                for (const QMath::Vec3& p : {a, (a + b) * 0.5f, c})
                    out.emplace_back(p.x, -p.y, 0.0f);
            }
        }
    for (const float far : {-1e6f, -25000.0f, -20001.0f, -20000.0f, 20000.0f, 3e6f, 9.9e6f})
        for (const QMath::Vec3& p : {QMath::Vec3(far, 5, 0), QMath::Vec3(5, far, 0), QMath::Vec3(far, far, 0)})
            out.push_back(p);
    return out;
}

int flat(QMath::IVec2 stored) { return stored.x < 0 ? -1 : stored.x + stored.y * GridLimits::width; }

// A turn by degrees and a scale of each axis (negative: a mirror) about a point, then a shift.
QMath::Matrix turn(float degrees, QMath::Vec3 scale, QMath::Vec3 about, QMath::Vec3 shift)
{
    const float a = degrees * 3.14159265f / 180.0f;
    QMath::Matrix m;
    m[0] = std::cos(a) * scale.x, m[1] = std::sin(a) * scale.x, m[4] = -std::sin(a) * scale.y;
    m[5] = std::cos(a) * scale.y;
    m[12] = about.x - (m[0] * about.x + m[4] * about.y) + shift.x;
    m[13] = about.y - (m[1] * about.x + m[5] * about.y) + shift.y;
    return m;
}

struct Canvas {
    const char* name;
    int x0, y0, x1, y1;
    int wrap;
};

class CellMapTest : public GeometryTest {
protected:
    // The canvases every check runs on: whole, inset, tiling and reaching past the grid.
    static constexpr Canvas canvases[] = {{"the whole grid", 0, 0, kSide, kSide, 0},
                                          {"an inset canvas", 3, 2, 29, 30, 0},
                                          {"an inset canvas on a tiling layer", 3, 2, 29, 30, 1},
                                          {"a canvas past the grid", 0, 0, kSide + 4, kSide + 2, 0}};

    // Every cell of the cel painted in a pattern, a few outlined.
    void paintPattern()
    {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                Favel& f = cellAt(x, y);
                f.color[0] = uint8_t(x * 7 + y), f.color[1] = uint8_t(y * 5), f.color[2] = uint8_t(x ^ y);
                f.color[3] = (x + y) % 5 == 0 ? 0 : 255;
                f.texID = uint8_t((x + y) % 3);
            }
        for (const QMath::IVec2 c : {QMath::IVec2(10, 10), QMath::IVec2(16, 15), QMath::IVec2(0, 0)}) {
            Outline o;
            o.setColorWord(0xFF3366CCu);
            o.width = 8;
            cel->outlines.byIndex(lineIndexFor(c.x, c.y, 0)) = o;
        }
    }
    // The cel's cells from (x0, y0) up to (x1, y1), lifted with their outlines.
    MoveBuffer lifted(int x0, int y0, int x1, int y1)
    {
        MoveBuffer buffer;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Favel f = cellAt(x, y);
                f.x = int16_t(x), f.y = int16_t(y), f.index = x + y * kSide;
                buffer.favels.push_back(f);
            }
        buffer.outlines = cel->outlines;
        return buffer;
    }
    // The records and outlines the map's resampling gave are those of the queries', and
    // both come with the bounds that their records and outlines measure.
    static void expectSameRecords(const MoveBuffer& fast, const MoveBuffer& general, const std::string& name)
    {
        ASSERT_EQ(fast.favels.size(), general.favels.size()) << name;
        EXPECT_EQ(0, std::memcmp(fast.favels.data(), general.favels.data(), fast.favels.size() * sizeof(Favel)))
            << name;
        EXPECT_TRUE(fast.outlines.cells == general.outlines.cells) << name;
        for (const MoveBuffer* converted : {&fast, &general}) {
            MoveBuffer measured = *converted;
            measured.updateBounds();
            EXPECT_EQ(converted->mMin, measured.mMin) << name;
            EXPECT_EQ(converted->mMax, measured.mMax) << name;
        }
    }
    std::unique_ptr<Cel> copyOfCel()
    {
        auto copy = std::make_unique<Cel>(Cel::FavelCel);
        copy->allocate(false);
        for (int i = 0; i < kSide * kSide; ++i)
            copy->favels()->set(i, cel->favels()[i].hdata());
        copy->outlines = cel->outlines;
        return copy;
    }
};

TEST_F(CellMapTest, TheMapGivesTheCentreCellAndIndexOfTheGeneralQueriesEverywhere)
{
    // Every mode of the program with a map, each against its own queries; subclasses answer none.
    int hexagons = 0, squares = 0;
    for (FavelDrawer* mode : app().getDrawers()) {
        FavelDrawer& general = *mode;
        const CellMap map = general.cellMap();
        if (map.kind == CellMap::None)
            continue;
        hexagons += map.kind == CellMap::Hexagon ? 1 : 0;
        squares += map.kind == CellMap::Square ? 1 : 0;
        const std::string modeName = general.getDisplayName();
        for (const Canvas& c : canvases) {
            setCanvas(c.x0, c.y0, c.x1, c.y1);
            setWrap(c.wrap);
            const std::string name = modeName + ", " + c.name;
            const CellMap::Canvas canvas{c.x0, c.y0, c.x1, c.y1};
            for (int y = -3; y < kSide + 3; ++y)
                for (int x = -3; x < kSide + 3; ++x)
                    ASSERT_EQ(map.centre(x, y), general.getPosForFavel(x, y)) << name << " at " << x << ", " << y;
            int inside = 0;
            for (const QMath::Vec3& p : probes(general, kSide)) {
                ASSERT_EQ(map.cellAt(p), general.indexAtPos(p)) << name << " at " << p.x << ", " << p.y;
                const int index = general.getFavelIndex(p);
                ASSERT_EQ(flat(map.storedCellAt(p, canvas)), index) << name << " at " << p.x << ", " << p.y;
                inside += index >= 0 ? 1 : 0;
            }
            EXPECT_GT(inside, 1000) << name;
        }
    }
    EXPECT_GE(hexagons, 1);
    EXPECT_EQ(squares, 1);
    EXPECT_EQ(Unmapped<ClassicDrawer>().cellMap().kind, CellMap::None);
    EXPECT_EQ(Unmapped<PixelDrawer>().cellMap().kind, CellMap::None);
}

TEST_F(CellMapTest, APointClearOfItsCellsEdgesLiesInThatCellWhereverItsRoundingTakesIt)
{
    int maps = 0;
    for (FavelDrawer* mode : app().getDrawers()) {
        const CellMap map = mode->cellMap();
        if (map.kind == CellMap::None)
            continue;
        ++maps;
        // Lines of points across a few cells each way, straight and slanted.
        const struct Line {
            double xStep, yStep;
        } lines[] = {{0.0293, 0.0}, {0.0293, 0.0171}, {-0.0211, 0.0293}, {0.0, 0.0371}, {0.1737, -0.0919}};
        constexpr int kCount = 820;
        std::vector<QMath::IVec2> cells(kCount);
        for (const double error : {1e-5, 1e-3, 0.02})
            for (const Line& line : lines) {
                const std::string name = mode->getDisplayName() + ", within " + std::to_string(error) + ", along " +
                                         std::to_string(line.xStep) + ", " + std::to_string(line.yStep);
                const double margin = map.clearMargin(error, 64.0);
                // The cell a point is clear in is the one cellAt gives wherever the rounding takes it.
                int clear = 0, points = 0;
                for (double y = -12.0; y < 12.0; y += 0.0371) {
                    const double x0 = line.xStep < 0.0 ? 11.75 : -11.75; // off the square edges, for the upright line
                    map.clearCellsAlong(x0, y, line.xStep, line.yStep, kCount, margin, cells.data());
                    for (int i = 0; i < kCount; ++i) {
                        ++points;
                        const QMath::IVec2 cell = cells[size_t(i)];
                        if (cell.x == CellMap::kUnclear) {
                            EXPECT_EQ(cell.y, CellMap::kUnclear) << name;
                            continue;
                        }
                        ++clear;
                        const double x = x0 + i * line.xStep, yi = y + i * line.yStep;
                        for (const double dy : {-0.5, 0.0, 0.5})
                            for (const double dx : {-0.5, 0.0, 0.5}) {
                                const QMath::Vec3 p(float(x + dx * error), float(yi + dy * error), 0.0f);
                                ASSERT_EQ(map.cellAt(p), cell) << name << " at " << x << ", " << yi;
                            }
                    }
                }
                EXPECT_GT(clear, points * 3 / 4) << name;
            }
    }
    EXPECT_GE(maps, 2);
}

TEST_F(CellMapTest, TheResamplerGivesTheSameCellsAndOutlinesThroughTheMapAsThroughTheQueries)
{
    struct Case {
        const char* name;
        float degrees;
        QMath::Vec3 scale, shift;
    } cases[] = {{"the identity", 0, {1, 1, 1}, {}},
                 {"a whole-cell shift", 0, {1, 1, 1}, {3 * kW, -2, 0}},
                 {"a half-cell shift", 0, {1, 1, 1}, {0.5f * kW, 0.5f, 0}},
                 {"a turn of 10 degrees", 10, {1, 1, 1}, {}},
                 {"a turn of -10 degrees", -10, {1, 1, 1}, {}},
                 {"a turn of a quarter degree", 0.25f, {1, 1, 1}, {}},
                 {"a turn of 60 degrees", 60, {1, 1, 1}, {}},
                 {"a quarter turn", 90, {1, 1, 1}, {}},
                 {"a half turn", 180, {1, 1, 1}, {}},
                 {"a turn of 33 degrees at 1.7 times", 33, {1.7f, 1.7f, 1}, {0.3f, 0.2f, 0}},
                 {"three times the size", 0, {3, 3, 1}, {}},
                 {"a third of the size, turned", 21, {0.33f, 0.33f, 1}, {}},
                 {"stretched across", 5, {2.5f, 0.8f, 1}, {}},
                 {"mirrored left to right", 0, {-1, 1, 1}, {}},
                 {"mirrored top to bottom and turned", 15, {1, -1, 1}, {0.1f, 0, 0}},
                 {"a half size off the canvas", 200, {0.5f, 0.5f, 1}, {20, 9, 0}}};
    // The two kinds of map; the other hexagon modes share the classic mode's geometry.
    RegularMode modes[] = {regular<ClassicDrawer>("Classic"), regular<PixelDrawer>("Square")};
    for (const RegularMode& mode : modes) {
        ASSERT_NE(mode.mapped->cellMap().kind, CellMap::None) << mode.name;
        for (const Canvas& canvas : canvases) {
            setCanvas(canvas.x0, canvas.y0, canvas.x1, canvas.y1);
            setWrap(canvas.wrap);
            for (const Case& c : cases) {
                const std::string name = mode.name + ", " + canvas.name + ", " + c.name;
                const QMath::Matrix m = turn(c.degrees, c.scale, mode.mapped->getPosForFavel(15, 15), c.shift);
                paintPattern();
                // Floating cells with lines and without, which the resampler samples apart,
                // inside the canvas and over the whole grid (past an inset canvas's edges).
                for (const bool outlined : {true, false})
                    for (const bool whole : {false, true}) {
                        MoveBuffer fast = whole ? lifted(0, 0, kSide, kSide) : lifted(5, 4, 27, 28);
                        if (!outlined)
                            fast.outlines = OutlineMap();
                        MoveBuffer general = fast;
                        const std::string which = name + (outlined ? ", with lines" : ", without lines") +
                                                  (whole ? ", the whole grid lifted" : "");
                        ASSERT_TRUE(FavelDrawer::visualConvert(&fast, m, mode.mapped.get(), mode.mapped.get()).ok())
                            << which;
                        ASSERT_TRUE(
                            FavelDrawer::visualConvert(&general, m, mode.unmapped.get(), mode.unmapped.get()).ok())
                            << which;
                        EXPECT_FALSE(fast.favels.empty()) << which;
                        expectSameRecords(fast, general, which);
                    }

                // A cel is sampled over the whole canvas.
                const std::unique_ptr<Cel> fastCel = copyOfCel(), generalCel = copyOfCel();
                ASSERT_TRUE(FavelDrawer::visualConvert(fastCel.get(), m, mode.mapped.get(), mode.mapped.get()).ok())
                    << name;
                ASSERT_TRUE(
                    FavelDrawer::visualConvert(generalCel.get(), m, mode.unmapped.get(), mode.unmapped.get()).ok())
                    << name;
                int differing = 0;
                for (int i = 0; i < kSide * kSide; ++i) {
                    const Favel a = fastCel->cellAt(QMath::IVec2(i % kSide, i / kSide));
                    const Favel b = generalCel->cellAt(QMath::IVec2(i % kSide, i / kSide));
                    differing += std::memcmp(&a, &b, sizeof(Favel)) != 0 ? 1 : 0;
                }
                EXPECT_EQ(differing, 0) << name;
                EXPECT_TRUE(fastCel->outlines.cells == generalCel->outlines.cells) << name;
            }
        }
    }
}

// Random turns, scales, mirrors and shifts, half of each drawn from the values that put
// centres on cell edges and corners: the map gives the cells and outlines of the queries.
TEST_F(CellMapTest, TheResamplerGivesTheQueriesCellsThroughTheMapUnderRandomTransforms)
{
    std::mt19937 random(6101);
    const auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto coin = [&random] { return (random() & 1) != 0; };
    const auto pick = [&random](std::initializer_list<float> values) {
        return values.begin()[random() % values.size()];
    };
    RegularMode modes[] = {regular<ClassicDrawer>("Classic"), regular<PixelDrawer>("Square")};
    for (const RegularMode& mode : modes) {
        setCanvas(0, 0, kSide, kSide);
        setWrap(0);
        paintPattern();
        const MoveBuffer source = lifted(4, 3, 28, 29);
        const MoveBuffer unlined = [&source] {
            MoveBuffer copy = source;
            copy.outlines = OutlineMap();
            return copy;
        }();
        for (int trial = 0; trial < 200; ++trial) {
            const float degrees = coin() ? pick({0, 30, -60, 90, 180, 270, 45}) : float(uniform(-180, 180));
            const auto scale = [&] {
                const float s = coin() ? pick({1, 2, 0.5f, 3, 1.0f / 3}) : float(uniform(0.2, 4));
                return coin() ? -s : s;
            };
            QMath::Vec3 size(scale(), 0, 1);
            size.y = coin() ? size.x : scale();
            const QMath::Vec3 shift = coin() ? QMath::Vec3(float(int(random() % 9) - 4) * 0.5f * kW,
                                                           float(int(random() % 9) - 4) * 0.5f, 0)
                                             : QMath::Vec3(float(uniform(-5, 5)), float(uniform(-5, 5)), 0);
            const QMath::Vec3 centre = mode.mapped->getPosForFavel(15, 15);
            const int corner = int(random() % unsigned(mode.mapped->getNumPoints()));
            const QMath::Vec3 about = coin() ? centre : centre + mode.mapped->getFavelPoint(corner, 15, 15);
            const QMath::Matrix m = turn(degrees, size, about, shift);
            const std::string name = mode.name + ", trial " + std::to_string(trial) + ": " + std::to_string(degrees) +
                                     " degrees, " + std::to_string(size.x) + " x " + std::to_string(size.y);
            // With lines and without, which the resampler samples apart.
            for (const MoveBuffer* from : {&source, &unlined}) {
                MoveBuffer fast, general;
                ASSERT_TRUE(FavelDrawer::visualConvert(*from, fast, m, mode.mapped.get(), mode.mapped.get()).ok())
                    << name;
                ASSERT_TRUE(
                    FavelDrawer::visualConvert(*from, general, m, mode.unmapped.get(), mode.unmapped.get()).ok())
                    << name;
                expectSameRecords(fast, general, name + (from == &source ? ", with lines" : ", without lines"));
            }
        }
    }
}

} // namespace
