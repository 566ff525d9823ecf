#pragma once
// The geometry fixture's 32 x 32 document with the shard mode current, at its
// defaults; the classic mode is current again afterwards.
#include "geometry/GeometryFixture.h"
#include "modes/ShardDrawer.h"

#include <set>

class ShardTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        app().setCurrentDrawer("Shards");
        shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(shards, nullptr);
        shards->resetToNew();
        shards->mSuperGrid = false;
    }

    void TearDown() override
    {
        shards->resetToNew();
        app().setCurrentDrawer("Standard");
        GeometryTest::TearDown();
    }

    // Paints a cell opaque in a colour, remembering the shard mode byte.
    void paint(int x, int y, uint32_t rgb, int shardMode)
    {
        Favel& f = cellAt(x, y);
        f.color[0] = uint8_t(rgb), f.color[1] = uint8_t(rgb >> 8), f.color[2] = uint8_t(rgb >> 16), f.color[3] = 255;
        f.shardShape = uint8_t(shardMode);
    }

    // The pointer-space centre of a cell.
    QMath::Vec3 pointerAt(int x, int y)
    {
        const QMath::Vec3 p = shards->getPosForFavel(x, y);
        return QMath::Vec3(p.x, -p.y, 0);
    }

    static std::set<QMath::IVec2> cellsOf(const WrapZiz* members, int count)
    {
        std::set<QMath::IVec2> out;
        for (int i = 0; i < count; ++i)
            out.insert(members[i].pos);
        return out;
    }

    ShardDrawer* shards = nullptr;
};
