// The open on-canvas overlay draws over the scene in window pixels, and the
// matrices of the scene are given back afterwards.
#include "document/Favels.h"
#include "panels/CanvasWidget.h"
#include "support/GLFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Matrix = std::array<float, 16>;

// OpenGL returns matrices column by column, so elements 12 and 13 are the x and y translation.
Matrix current(GLenum which)
{
    Matrix m{};
    glGetFloatv(which, m.data());
    return m;
}

// Remembers the state it was drawn in.
class RecordingOverlay : public CanvasWidget {
public:
    bool mouseIsOn(QMath::Vec3) override { return mVisible; }
    void draw() override
    {
        ++draws;
        projection = current(GL_PROJECTION_MATRIX);
        modelView = current(GL_MODELVIEW_MATRIX);
        blending = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_VIEWPORT, viewport.data());
    }
    // The state is copied during draw(), because the scene's matrices are back in place by the
    // time the test can look.
    int draws = 0;
    Matrix projection{}, modelView{};
    GLboolean blending = GL_FALSE;
    std::array<GLint, 4> viewport{};
};

class OverlayRoutingTest : public testsupport::GLFixture {};

TEST_F(OverlayRoutingTest, TheOverlayDrawsInWindowPixelsAndTheSceneMatricesComeBack)
{
    FavelApp& app = FavelApp::instance();
    auto overlay = std::make_unique<RecordingOverlay>();
    // The app's mRadialMenu takes ownership on the next line, so this plain pointer is good only
    // until the reset at the end of the test.
    RecordingOverlay* recorder = overlay.get();
    app.mRadialMenu.reset(overlay.release());
    app.showRadialMenu(false);

    // Both scene matrices differ from the identity and from each other, so a restore that merely
    // reset or mixed them up would be noticed.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(3, 3, 3);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 6, 0);
    const Matrix sceneProjection = current(GL_PROJECTION_MATRIX);
    const Matrix sceneModelView = current(GL_MODELVIEW_MATRIX);

    app.drawRadialMenu();
    ASSERT_EQ(recorder->draws, 1);
    const float w = float(app.getWindowWidth()), h = float(app.getWindowHeight());
    // glOrtho(0, w, 0, h, -5, 5): window pixels with y up.
    EXPECT_FLOAT_EQ(recorder->projection[0], 2.0f / w);
    EXPECT_FLOAT_EQ(recorder->projection[5], 2.0f / h);
    // The depth range from -5 to 5 gives -2 / 10 = -0.2.
    EXPECT_FLOAT_EQ(recorder->projection[10], -0.2f);
    EXPECT_FLOAT_EQ(recorder->projection[12], -1.0f);
    EXPECT_FLOAT_EQ(recorder->projection[13], -1.0f);
    EXPECT_EQ(recorder->modelView, (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(recorder->blending, GL_TRUE);
    EXPECT_EQ(recorder->viewport[2], app.getWindowWidth());
    EXPECT_EQ(recorder->viewport[3], app.getWindowHeight());
    EXPECT_EQ(current(GL_PROJECTION_MATRIX), sceneProjection);
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), sceneModelView);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Hidden, it is not drawn.
    app.hideRadialMenu();
    app.drawRadialMenu();
    EXPECT_EQ(recorder->draws, 1);
    // The app instance outlives the test, so both members are cleared. The active overlay goes
    // first, so that it cannot point at a widget already deleted.
    app.mActiveOverlay = nullptr;
    app.mRadialMenu.reset();
}

} // namespace
