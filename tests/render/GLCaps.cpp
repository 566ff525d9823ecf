// The render-target size rule and the GL version reading.
#include "render/GLCaps.h"

#include <gtest/gtest.h>

namespace {

TEST(GLCaps, BufferSizesShrinkToWhatTheGPUHolds)
{
    struct Case {
        int maxSide, w, h, expectW, expectH;
    } cases[] = {
        {4096, 1000, 1000, 1000, 1000}, // fits
        {4096, 0, 100, 1, 100},         // a side below 1 counts as 1
        {4096, 8192, 1024, 4096, 512},  // the longer side limits
        {4096, 2048, 2048, 1535, 1535}, // the area budget limits
        {64, 128, 32, 47, 11},
    };
    for (const Case& c : cases) {
        GLCaps::setMaxRenderbufferSize(c.maxSide);
        float factor = 0.0f;
        QMath::IVec2 used = Util::modifyBufferSizeToWork(QMath::IVec2(c.w, c.h), &factor);
        EXPECT_EQ(used.x, c.expectW) << c.w << " x " << c.h;
        EXPECT_EQ(used.y, c.expectH) << c.w << " x " << c.h;
        EXPECT_LE(factor, 1.0f);
    }
    GLCaps::setMaxRenderbufferSize(4096);
}

TEST(GLCaps, VersionIsTheLeadingNumber)
{
    EXPECT_FLOAT_EQ(GLCaps::parseVersion("2.1 Mesa 22.3.6"), 2.1f);
    EXPECT_FLOAT_EQ(GLCaps::parseVersion("4.5 (Compatibility Profile) Mesa"), 4.5f);
    EXPECT_FLOAT_EQ(GLCaps::parseVersion("1.20 NVIDIA"), 1.2f);
    EXPECT_FLOAT_EQ(GLCaps::parseVersion("OpenGL"), 0.0f);
    EXPECT_FLOAT_EQ(GLCaps::parseVersion(nullptr), 0.0f);
}

} // namespace
