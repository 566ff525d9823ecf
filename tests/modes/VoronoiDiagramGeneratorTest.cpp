/*
 * Tests the Voronoi diagram generator on its own, without the drawing mode. Sites go in as two
 * coordinate arrays with a clipping rectangle and a minimum distance, and segments come out that
 * name the two sites they separate. Seeded random layouts are checked against the definition of a
 * Voronoi diagram, while small hand-made layouts pin down clipping, site order, coincident sites
 * and reuse of one generator.
 */
#include "modes/VoronoiDiagramGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using GraphEdge = VoronoiDiagramGenerator::GraphEdge;

// Coordinates are kept in two parallel arrays because the generator takes them that way. A site's
// position in the arrays is the number that site1 and site2 of an edge refer to, so the order of
// add() calls matters.
struct Sites {
    std::vector<float> xs, ys;
    int size() const { return int(xs.size()); }
    void add(float x, float y)
    {
        xs.push_back(x);
        ys.push_back(y);
    }
};

// Each call uses a fresh generator, so no state carries over between diagrams. The edges are
// returned by value and outlive it.
std::vector<GraphEdge> diagram(const Sites& s, float minX, float maxX, float minY, float maxY, float minDist = 0.01f)
{
    VoronoiDiagramGenerator generator;
    EXPECT_TRUE(generator.generateVoronoi(s.xs.data(), s.ys.data(), s.size(), minX, maxX, minY, maxY, minDist));
    return generator.result();
}

float distance(const Sites& s, int i, float x, float y) { return std::hypot(s.xs[size_t(i)] - x, s.ys[size_t(i)] - y); }

// Seeded sites as the Voronoi mode places them: a jittered lattice, or scattered.
Sites seededSites(unsigned seed, bool lattice)
{
    // The engine is seeded by the test parameter, so a failing layout can be produced again from
    // its seed.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Sites s;
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 14; ++c) {
            // Rows run downwards and odd ones are shifted by half a width. These sites span about
            // -0.4 to 16 in x and -13.4 to 0.4 in y, inside the rectangle the parameterised tests
            // use; the scattered ones stay within 8 of the origin.
            if (lattice)
                s.add((c + (r % 2) * 0.5f) * 1.1547005f + 0.4f * unit(random), -r + 0.4f * unit(random));
            else
                s.add(8.0f * unit(random), 8.0f * unit(random));
        }
    return s;
}

// NaN or infinite coordinates would come from dividing by a zero distance or slope, which
// degenerate layouts can provoke.
void expectFinite(const std::vector<GraphEdge>& edges)
{
    for (const GraphEdge& e : edges) {
        EXPECT_TRUE(std::isfinite(e.x1) && std::isfinite(e.y1) && std::isfinite(e.x2) && std::isfinite(e.y2));
    }
}

} // namespace

class VoronoiSeededSites : public ::testing::TestWithParam<std::tuple<unsigned, bool>> {};

// Uses the definition instead of stored results: a segment's midpoint must be equally far from
// both named sites, and no site may be closer. The tolerance grows with the distance, for example
// 0.002 at distance 1, to allow for float rounding.
TEST_P(VoronoiSeededSites, EverySegmentLiesBetweenItsTwoSitesAndNoOtherSiteIsNearer)
{
    const Sites s = seededSites(std::get<0>(GetParam()), std::get<1>(GetParam()));
    const std::vector<GraphEdge> edges = diagram(s, -10, 20, -16, 10);
    // The count guards against a nearly empty result, with which the loop below would pass without
    // proving much.
    ASSERT_GT(edges.size(), size_t(s.size()));
    for (const GraphEdge& e : edges) {
        const float mx = (e.x1 + e.x2) / 2, my = (e.y1 + e.y2) / 2;
        ASSERT_GE(e.site1, 0);
        ASSERT_LT(e.site1, s.size());
        ASSERT_GE(e.site2, 0);
        ASSERT_LT(e.site2, s.size());
        const float d1 = distance(s, e.site1, mx, my);
        EXPECT_NEAR(d1, distance(s, e.site2, mx, my), 1e-3f * (1 + d1));
        for (int k = 0; k < s.size(); ++k)
            EXPECT_GE(distance(s, k, mx, my), d1 - 1e-3f * (1 + d1)) << "site " << k << " is nearer";
    }
}

TEST_P(VoronoiSeededSites, EachSitePairIsSeparatedOnce)
{
    const Sites s = seededSites(std::get<0>(GetParam()), std::get<1>(GetParam()));
    std::vector<std::pair<int, int>> pairs;
    // Ordering the two numbers makes (3, 8) and (8, 3) the same pair, and sorting then brings
    // repeats next to each other for adjacent_find.
    for (const GraphEdge& e : diagram(s, -10, 20, -16, 10))
        pairs.emplace_back(std::min(e.site1, e.site2), std::max(e.site1, e.site2));
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
}

INSTANTIATE_TEST_SUITE_P(Seeds, VoronoiSeededSites,
                         ::testing::Combine(::testing::Values(1u, 5u, 77u, 2026u), ::testing::Bool()));

TEST(VoronoiDiagramGenerator, TwoSitesGiveOneClippedBisectorNamingTheLowerSiteFirst)
{
    Sites s;
    s.add(3, 2); // higher: index 0
    s.add(1, 0); // lower in the (y, x) order: index 1
    const std::vector<GraphEdge> edges = diagram(s, -5, 5, -5, 5);
    ASSERT_EQ(edges.size(), 1u);
    const GraphEdge& e = edges[0];
    EXPECT_EQ(e.site1, 1);
    EXPECT_EQ(e.site2, 0);
    // The bisector x + y = 3, clipped to the square: from (5, -2) to (-2, 5).
    EXPECT_NEAR(e.x1 + e.y1, 3, 1e-5);
    EXPECT_NEAR(e.x2 + e.y2, 3, 1e-5);
    // Both coordinates change by 7 between the clipped ends, so the length is 7 * sqrt(2), about
    // 9.9.
    EXPECT_NEAR(std::hypot(e.x2 - e.x1, e.y2 - e.y1), std::sqrt(2.0f) * 7, 1e-4);
}

TEST(VoronoiDiagramGenerator, CollinearSitesGiveParallelSegments)
{
    struct Case {
        const char* name;
        Sites sites;
    };
    Sites horizontal, vertical;
    for (int i = 0; i < 3; ++i) {
        horizontal.add(float(i), 0);
        vertical.add(0, float(i));
    }
    for (const Case& c : {Case{"horizontal", horizontal}, Case{"vertical", vertical}}) {
        SCOPED_TRACE(c.name);
        std::vector<GraphEdge> edges = diagram(c.sites, -4, 4, -4, 4);
        ASSERT_EQ(edges.size(), 2u);
        expectFinite(edges);
        std::vector<float> across;
        // Equal x in the first two sites means they are stacked vertically, so their bisectors are
        // horizontal and the roles of x and y swap in the checks.
        const bool alongY = c.sites.xs[0] == c.sites.xs[1];
        for (const GraphEdge& e : edges) {
            // Bisectors run across the line of the sites, at 0.5 and 1.5 along it.
            EXPECT_FLOAT_EQ(alongY ? e.y1 : e.x1, alongY ? e.y2 : e.x2);
            across.push_back(alongY ? e.y1 : e.x1);
            EXPECT_FLOAT_EQ(std::hypot(e.x2 - e.x1, e.y2 - e.y1), 8);
        }
        // The order of the segments is not part of what is tested, so the positions are sorted
        // before comparing.
        std::sort(across.begin(), across.end());
        EXPECT_FLOAT_EQ(across[0], 0.5f);
        EXPECT_FLOAT_EQ(across[1], 1.5f);
    }
}

TEST(VoronoiDiagramGenerator, SegmentsAlongOrBeyondABorderAreDropped)
{
    Sites s;
    s.add(0, 0);
    s.add(2, 0); // bisector x = 1
    // A bisector that coincides with the border counts as outside: at x = 1 it is dropped for a
    // right border of 1 and kept for 1.5.
    EXPECT_EQ(diagram(s, -3, 1, -3, 3).size(), 0u) << "on the right border";
    EXPECT_EQ(diagram(s, -3, 0.5f, -3, 3).size(), 0u) << "beyond it";
    EXPECT_EQ(diagram(s, -3, 1.5f, -3, 3).size(), 1u);
}

TEST(VoronoiDiagramGenerator, SitesCloserThanTheMinimumDistanceAreNotSeparated)
{
    Sites s;
    s.add(0, 0);
    s.add(0.005f, 0);
    s.add(3, 0);
    const std::vector<GraphEdge> edges = diagram(s, -5, 5, -5, 5, 0.01f);
    for (const GraphEdge& e : edges)
        EXPECT_EQ(std::min(e.site1, e.site2) == 0 && std::max(e.site1, e.site2) == 1, false);
    // The first two sites are 0.005 apart, below the minimum 0.01 but above 0.001. Lowering the
    // minimum must add exactly their bisector.
    EXPECT_EQ(diagram(s, -5, 5, -5, 5, 0.001f).size(), edges.size() + 1);
}

TEST(VoronoiDiagramGenerator, SwappedBoundsClipAsBoundsInOrder)
{
    const Sites s = seededSites(9, true);
    const std::vector<GraphEdge> ordered = diagram(s, -1, 12, -12, 1);
    // Exact comparison is meant here: the bounds are put in order before use, so both calls must
    // do the same arithmetic and list the edges in the same order.
    const std::vector<GraphEdge> swapped = diagram(s, 12, -1, 1, -12);
    ASSERT_EQ(ordered.size(), swapped.size());
    for (size_t i = 0; i < ordered.size(); ++i) {
        EXPECT_EQ(ordered[i].x1, swapped[i].x1);
        EXPECT_EQ(ordered[i].y2, swapped[i].y2);
        EXPECT_EQ(ordered[i].site1, swapped[i].site1);
    }
}

TEST(VoronoiDiagramGenerator, ASecondCallReturnsOnlyItsOwnResult)
{
    Sites two;
    two.add(0, 0);
    two.add(1, 0);
    const Sites many = seededSites(3, true);
    VoronoiDiagramGenerator generator;
    // The larger diagram goes first, so edges left over from it would show up in the second count.
    ASSERT_TRUE(generator.generateVoronoi(many.xs.data(), many.ys.data(), many.size(), -10, 20, -16, 10, 0.01f));
    ASSERT_GT(generator.result().size(), 1u);
    ASSERT_TRUE(generator.generateVoronoi(two.xs.data(), two.ys.data(), 2, -5, 5, -5, 5, 0.01f));
    EXPECT_EQ(generator.result().size(), 1u);
}

TEST(VoronoiDiagramGenerator, FewerThanTwoSitesGiveNothing)
{
    Sites one;
    one.add(1, 1);
    VoronoiDiagramGenerator generator;
    EXPECT_TRUE(generator.generateVoronoi(one.xs.data(), one.ys.data(), 0, -5, 5, -5, 5, 0.01f));
    EXPECT_TRUE(generator.result().empty());
    EXPECT_TRUE(generator.generateVoronoi(one.xs.data(), one.ys.data(), 1, -5, 5, -5, 5, 0.01f));
    EXPECT_TRUE(generator.result().empty());
    // Too few sites count as success with an empty result. A negative count must behave the same
    // and leave the null arrays unread.
    EXPECT_TRUE(generator.generateVoronoi(nullptr, nullptr, -3, -5, 5, -5, 5, 0.01f));
    EXPECT_TRUE(generator.result().empty());
}

TEST(VoronoiDiagramGenerator, CoincidentSitesStayFinite)
{
    Sites s;
    for (int i = 0; i < 4; ++i)
        s.add(1, 1);
    s.add(3, 1);
    const std::vector<GraphEdge> edges = diagram(s, -5, 5, -5, 5);
    expectFinite(edges);
    // Sites 0 to 3 coincide and the far one is 4, so an edge between two coincident sites would
    // have a highest number of 3 or less.
    for (const GraphEdge& e : edges)
        EXPECT_EQ(std::max(e.site1, e.site2), 4) << "only the far site is separated";
}
