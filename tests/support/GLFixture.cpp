#include "support/GLFixture.h"

#include <QGLFormat>
#include <QGLWidget>

namespace testsupport {

GLFixture::GLFixture() = default;
GLFixture::~GLFixture() = default;

void GLFixture::SetUp()
{
    QGLFormat format;
    format.setVersion(2, 1);
    format.setProfile(QGLFormat::CompatibilityProfile);
    mWidget = std::make_unique<QGLWidget>(format);
    mWidget->resize(64, 64);
    mWidget->makeCurrent();
    ASSERT_TRUE(mWidget->isValid()) << "no GL context: is DISPLAY set to an X server?";
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), GLEW_OK);
    glGetError(); // glewInit may leave GL_INVALID_ENUM behind on some drivers
}

void GLFixture::TearDown()
{
    if (mWidget)
        mWidget->doneCurrent();
    mWidget.reset();
}

} // namespace testsupport
