// Texture upload: made at the first request, replaced without leaking the old one.
#include "render/GLTexture.h"

#include "support/GLFixture.h"

#include <vector>

namespace {

// Follows one texture from no GL name, through the upload at the first getTexID() and a forced
// second upload, to its destruction. The names are kept outside the inner block so that they can
// still be queried once the texture is gone.
class GLTextureTest : public testsupport::GLFixture {};

TEST_F(GLTextureTest, UploadsOnFirstRequestAndReplacesCleanly)
{
    ImageData image = ImageData::blank(8, 4);
    for (int i = 0; i < 8 * 4 * 4; ++i)
        image.pixels[i] = static_cast<unsigned char>(i);
    GLuint first = 0, second = 0;
    {
        GLTexture texture(image);
        EXPECT_EQ(texture.mTexID, 0u);
        first = texture.getTexID();
        ASSERT_NE(first, 0u);
        EXPECT_EQ(texture.getTexID(), first);

        glBindTexture(GL_TEXTURE_2D, first);
        std::vector<unsigned char> back(8 * 4 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + back.size()), back);
        glBindTexture(GL_TEXTURE_2D, 0);

        texture.updateGLTextureData();
        second = texture.mTexID;
        EXPECT_TRUE(glIsTexture(second));
        // GL may hand out the number just freed again, so the old name can be tested only when the
        // two differ.
        if (second != first)
            EXPECT_FALSE(glIsTexture(first));
    }
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
