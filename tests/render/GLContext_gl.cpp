// The GL fixture gives a working 2.1 context with framebuffer objects.
#include "support/GLFixture.h"

// Clears an 8 by 8 texture to red through an EXT framebuffer object and reads one pixel back, so
// the fixture's context is shown to draw off screen and not merely to report the extensions.
class GLContextTest : public testsupport::GLFixture {};

TEST_F(GLContextTest, ContextOffersGL21WithFramebuffers)
{
    EXPECT_TRUE(GLEW_VERSION_2_1);
    EXPECT_TRUE(GLEW_EXT_framebuffer_object || GLEW_ARB_framebuffer_object);

    GLuint fbo = 0, tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffersEXT(1, &fbo);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, tex, 0);
    // An incomplete framebuffer ends the test here, since the clear and the read below would only
    // raise GL errors on it.
    ASSERT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    glViewport(0, 0, 8, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {0, 0, 0, 0};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteTextures(1, &tex);
}
