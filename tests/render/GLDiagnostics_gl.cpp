// The GL error check and the begin/end guard report into the log and never stop.
#include "render/GLDiagnostics.h"

#include "foundation/Loggin.h"
#include "support/GLFixture.h"

namespace {

class GLDiagnosticsTest : public testsupport::GLFixture {
protected:
    static bool logHas(const std::string& text) { return Loggin::instance().fullLog().find(text) != std::string::npos; }
};

TEST_F(GLDiagnosticsTest, ErrorsAreReadOneAtATimeAndLoggedWithTheirPlace)
{
    glEnable(GLenum(0x1234)); // not a capability
    EXPECT_EQ(CHECK_GL_ERRORS("enableNothing"), GLenum(GL_INVALID_ENUM));
    EXPECT_TRUE(logHas("Detected OpenGL error: "));
    EXPECT_TRUE(logHas("(enableNothing)"));
    EXPECT_EQ(CHECK_GL_ERRORS("again"), GLenum(GL_NO_ERROR));

    Util::glErrorCallback(0x1234, "here.cpp", 7, "made up");
    EXPECT_TRUE(logHas("Detected OpenGL error: Unknown GL Error 1234 at here.cpp:7 (made up)"));
}

TEST_F(GLDiagnosticsTest, ABeginLeftOpenIsReported)
{
    glDebugBegin(GL_POINTS, "first.cpp", 1);
    glVertex2f(0, 0);
    glDebugBegin(GL_POINTS, "second.cpp", 2);
    glDebugEnd("second.cpp", 3);
    EXPECT_TRUE(logHas("Didn't glEnd"));
    glGetError(); // the nested begin is a GL error of its own
    glDebugBegin(GL_POINTS, "third.cpp", 4);
    glDebugEnd("third.cpp", 5);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
