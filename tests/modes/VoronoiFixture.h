#pragma once
// The geometry fixture's 32 x 32 document with the program's Voronoi mode current,
// its settings the defaults; the classic mode and the defaults come back afterwards.
#include "geometry/GeometryFixture.h"
#include "modes/VoronoiCurrent.h"

class VoronoiTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        voronoi = testsupport::makeVoronoiCurrent();
        ASSERT_NE(voronoi, nullptr);
    }

    void TearDown() override
    {
        testsupport::putClassicBack(voronoi);
        GeometryTest::TearDown();
    }

    // Jitter 0 and the lattice given, the polygons computed.
    void lattice(float width, float rowOffset, float diagonalOffset)
    {
        voronoi->mJitter = 0;
        voronoi->mWidth.jumpTo(width);
        voronoi->mRowOffset.jumpTo(rowOffset);
        voronoi->mDiagonalOffset.jumpTo(diagonalOffset);
        voronoi->generatePoints(false);
    }

    // A seed in pointer space (y down).
    QMath::Vec3 pointerSeed(int x, int y) const
    {
        const QMath::Vec3 p = voronoi->cellAt(x, y)->position;
        return QMath::Vec3(p.x, -p.y, 0);
    }

    VoronoiDrawer* voronoi = nullptr;
};
