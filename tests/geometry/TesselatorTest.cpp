// Triangles of one polygon from GLU's tesselator.
#include "geometry/Tesselator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Adds half the cross product's length for each vertex triple. The absolute value makes winding
// irrelevant, and overlapping triangles would count twice, so the expected total also guards
// against overlap.
float area(const std::vector<QMath::Vec3>& triangles)
{
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        sum += std::fabs((triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]).z) * 0.5f;
    return sum;
}

const std::vector<QMath::Vec3> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

} // namespace

TEST(Tesselator, SquareBecomesTwoTriangles)
{
    Tesselator tess;
    tess.tesselate(kSquare);
    ASSERT_EQ(tess.result.size(), 6u);
    EXPECT_FLOAT_EQ(area(tess.result), 4.0f);
}

TEST(Tesselator, FigureEightGetsItsCrossingPoint)
{
    Tesselator tess;
    // The edges (0,0)-(2,2) and (2,0)-(0,2) meet at (1,1), which is not an input point. Each lobe
    // has base 2 and height 1, so the two together cover 2.
    tess.tesselate({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}});
    ASSERT_EQ(tess.result.size() % 3, 0u);
    EXPECT_GE(tess.result.size(), 6u);
    EXPECT_NE(std::find(tess.result.begin(), tess.result.end(), QMath::Vec3(1, 1, 0)), tess.result.end());
    EXPECT_FLOAT_EQ(area(tess.result), 2.0f);
    EXPECT_TRUE(tess.combined.empty());
}

TEST(Tesselator, TesselatorsKeepTheirOwnResults)
{
    Tesselator first, second;
    first.tesselate(kSquare);
    second.tesselate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(first.result.size(), 6u);
    EXPECT_EQ(second.result.size(), 3u);

    // Two points enclose nothing, so the second call must also drop the three vertices of the
    // first.
    second.tesselate({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(second.result.empty());
    EXPECT_EQ(first.result.size(), 6u);
}
