/*
 * Gives each test a current OpenGL context of its own: SetUp creates it and fails the test on a
 * recorded problem, and TearDown destroys it.
 */
#include "support/GLFixture.h"

#include <QGLFormat>
#include <QGLWidget>

namespace testsupport {

GLContext::GLContext()
{
    QGLFormat format;
    format.setVersion(2, 1);
    format.setProfile(QGLFormat::CompatibilityProfile);
    mWidget = std::make_unique<QGLWidget>(format);
    mWidget->resize(64, 64);
    mWidget->makeCurrent();
    if (!mWidget->isValid()) {
        mProblem = "no GL context: is DISPLAY set to an X server?";
        return;
    }
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
        mProblem = "GLEW could not be initialised";
    glGetError(); // glewInit may leave GL_INVALID_ENUM behind on some drivers
}

// Defined here because deleting the widget needs the complete QGLWidget type, which the header
// only forward-declares.
GLContext::~GLContext()
{
    if (mWidget)
        mWidget->doneCurrent();
}

GLFixture::GLFixture() = default;
GLFixture::~GLFixture() = default;

void GLFixture::SetUp()
{
    mContext = std::make_unique<GLContext>();
    ASSERT_EQ(mContext->problem(), "");
}

void GLFixture::TearDown() { mContext.reset(); }

} // namespace testsupport
