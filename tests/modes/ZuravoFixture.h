#pragma once
// The geometry fixture's 32 x 32 document with the Zuravos Classic mode current, at
// its built-in settings (rotated, width 1.1547, X-shift 1, no pitch, aligned, no
// de-skew); they and the classic mode are back afterwards.
#include "geometry/GeometryFixture.h"
#include "modes/ZuravoDrawer.h"

class ZuravoTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        app().setCurrentDrawer("Zuravo");
        zuravo = dynamic_cast<ZuravoDrawer*>(app().getCurrentDrawer());
        ASSERT_NE(zuravo, nullptr);
        set(true, 0.0f);
    }
    void TearDown() override
    {
        set(true, 0.0f);
        app().setCurrentDrawer("Standard");
        GeometryTest::TearDown();
    }
    // The built-in settings with a rotation, pitch, alignment and de-skew.
    void set(bool rotated, float pitch, bool aligned = true, bool deskew = false)
    {
        zuravo->mWidth = 1.1547f;
        zuravo->mRowOffset = 1.0f;
        zuravo->mRotated = rotated;
        zuravo->mPitch = pitch;
        zuravo->mPreserveAlignment = aligned;
        zuravo->mDeskew = deskew;
        zuravo->recalcLines();
    }

    ZuravoDrawer* zuravo = nullptr;
};
