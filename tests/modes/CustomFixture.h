#pragma once
// The geometry fixture's 32 x 32 document with the Custom mode current at its
// new-document hexagon; the hexagon and the classic mode are back afterwards.
#include "geometry/GeometryFixture.h"
#include "modes/CustomDrawer.h"

#include <string>
#include <vector>

class CustomTest : public GeometryTest {
protected:
    static constexpr float kEps = 1e-4f;

    // The corners' x and y within kEps; z exactly.
    static void expectCorners(const std::vector<QMath::Vec3>& got, const std::vector<QMath::Vec3>& want,
                              const std::string& what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, kEps) << what << " corner " << i;
            EXPECT_NEAR(got[i].y, want[i].y, kEps) << what << " corner " << i;
            EXPECT_EQ(got[i].z, want[i].z) << what << " corner " << i;
        }
    }
    static void expectNear(QMath::Vec3 got, QMath::Vec3 want, const std::string& what)
    {
        expectCorners({QMath::Vec3(got.x, got.y, 0)}, {QMath::Vec3(want.x, want.y, 0)}, what);
    }
    void SetUp() override
    {
        GeometryTest::SetUp();
        app().setCurrentDrawer("Custom");
        custom = dynamic_cast<CustomDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(custom, nullptr);
        custom->resetToNew();
    }
    void TearDown() override
    {
        custom->resetToNew();
        custom->mPresets.clear();
        app().setCurrentDrawer("Standard");
        GeometryTest::TearDown();
    }
    // A shape of those corners with the default layout.
    static CustomShape shapeOf(std::vector<QMath::Vec3> corners)
    {
        CustomShape shape;
        shape.points = std::move(corners);
        return shape;
    }
    std::vector<uint8_t> stateBytes()
    {
        Util::ByteWriter out;
        custom->saveState(out);
        const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
        return std::vector<uint8_t>(bytes, bytes + out.size());
    }
    bool load(const std::vector<uint8_t>& bytes)
    {
        int offset = 0;
        return custom->loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
    }

    CustomDrawer* custom = nullptr;
};
