// The size of a copied selection's picture: the box at the copy zoom, its longer
// side held to 2048 pixels with the zoom shrunk alike, both sides even.
#include "render/ClipboardPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
    float boxWidth, boxHeight, zoom;
    int width, height;
    float fittedZoom;
};

TEST(ClipboardPicture, FitsTheBoxEvenSidedWithinTheLimit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        // 1000 / (5000 / 2048) = 409.6: truncated to 409, rounded up to 410.
        {1250.0f, 250.0f, 4.0f, 2048, 410, 4.0f * 2048.0f / 5000.0f},
        {250.0f, 1250.0f, 4.0f, 410, 2048, 4.0f * 2048.0f / 5000.0f},
        {100.4f, 33.3f, 1.0f, 100, 34, 1.0f},
        {-100.4f, -33.3f, 1.0f, 100, 34, 1.0f},
        {512.0f, 2.5f, 4.0f, 2048, 10, 4.0f},
        {2049.0f, 1.0f, 1.0f, 2048, 0, 2048.0f / 2049.0f},
        {3.0f, 3.0f, 0.0f, 0, 0, 0.0f},
        {3.0f, 3.0f, -2.0f, 0, 0, 0.0f},
        {inf, 3.0f, 2.0f, 0, 0, 0.0f},
        {std::nanf(""), 3.0f, 2.0f, 0, 0, 0.0f},
        {1e30f, 1.0f, 1e8f, 2048, 0, 1e8f * 2048.0f / 1e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxWidth << " x " << c.boxHeight << " at " << c.zoom);
        const ClipboardPicture fitted = ClipboardPicture::fit(c.boxWidth, c.boxHeight, c.zoom);
        EXPECT_EQ(fitted.width, c.width);
        EXPECT_EQ(fitted.height, c.height);
        EXPECT_NEAR(fitted.zoom, c.fittedZoom, c.fittedZoom * 1e-5f);
    }
}

} // namespace
