// The radial menu drawn into a small framebuffer: the wedge under the mouse in the
// hover colour, the others in the wedge colour faded in over an eighth of a second.
#include "commands/Akt.h"
#include "commands/RadialMenu.h"
#include "render/TykFBO.h"
#include "support/GLFixture.h"
#include "support/SteppingClock.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 96;
const QMath::Vec3 kCentre(48, 48, 0);

class RadialMenuDrawTest : public testsupport::GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // Quarters between radii 20 and 44 centred on 0, 90, 180 and 270 degrees; no icons.
        RadialMenuRingTemplate ring;
        ring.splits = {45, 135, 225, 315};
        ring.actions = {Akt::TabColor, Akt::TabPalette, Akt::TabTexture, Akt::TabDocument};
        ring.r1 = 20;
        ring.r2 = 44;
        RadialMenuTemplate t;
        t.colorRingR1 = 10;
        t.colorRingR2 = 20;
        t.rings.push_back(ring);
        mMenu.setup();
        mMenu.loadFromTemplate(t);
        mMenu.show(kCentre, false);
        mMenu.mouseMove(kCentre + QMath::Vec3(0, 32, 0)); // on the top quarter
        ASSERT_TRUE(mFBO.glInit());
    }

    // The menu drawn at t seconds after showing; the pixel (x, y) with y up, 0..255.
    QMath::Vec4 drawnAt(double t, int x, int y)
    {
        mClock.advance(t - mShownFor);
        mShownFor = t;
        mFBO.enable();
        mFBO.capture();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSide, 0, kSide, -5, 5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        mMenu.draw();
        mFBO.disable();
        const ImageData image = mFBO.toData(0);
        const unsigned char* p = image.pixels + (size_t(y) * kSide + size_t(x)) * 4;
        return QMath::Vec4(p[0], p[1], p[2], p[3]);
    }

    testsupport::SteppingClock mClock{50.0};
    double mShownFor = 0.0;
    RadialMenu mMenu;
    TykFBO mFBO{kSide, kSide, false, 1};
};

TEST_F(RadialMenuDrawTest, TheHoveredWedgeHasTheHoverColourAndTheOthersFadeIn)
{
    const QMath::Vec4 hovered = drawnAt(1.0, 48, 80);
    EXPECT_NEAR(hovered.x, 0.125 * 255, 1.5) << "hover colour, opaque";
    EXPECT_NEAR(hovered.z, 0.125 * 255, 1.5);

    // The bottom wedge: 0.25 grey at alpha 0.75, times the show alpha.
    const float full = 0.25f * 0.75f * 255.0f;
    EXPECT_NEAR(drawnAt(1.0, 48, 16).x, full, 1.5);
    mMenu.show(kCentre, false);
    mShownFor = 0.0;
    EXPECT_NEAR(drawnAt(0.0625, 48, 16).x, full * 0.75f, 1.5) << "three quarters faded in";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RadialMenuDrawTest, NothingIsDrawnWhileADelayedMenuWaits)
{
    mMenu.show(kCentre, true);
    mShownFor = 0.0;
    EXPECT_EQ(drawnAt(0.1, 48, 16).x, 0);
    EXPECT_GT(drawnAt(0.4, 48, 16).x, 0);
}

} // namespace
