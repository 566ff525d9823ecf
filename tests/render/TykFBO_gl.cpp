// Framebuffers: size limits, binding, read-back and upload in both formats, and
// the NaN check.
#include "render/GLCaps.h"
#include "render/TykFBO.h"
#include "render/UtilFBO.h"

#include "foundation/Loggin.h"
#include "support/GLFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

class TykFBOTest : public testsupport::GLFixture {
protected:
    void TearDown() override
    {
        // The limit is static and outlives the test that lowers it to 64. TearDown also runs after
        // a failed ASSERT, so later tests get the larger limit back.
        GLCaps::setMaxRenderbufferSize(4096);
        GLFixture::TearDown();
    }

    static GLint boundFramebuffer()
    {
        // Starting from -1 keeps a query that writes nothing from looking like the window's
        // framebuffer, which is 0.
        GLint id = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &id);
        return id;
    }

    static std::vector<GLint> viewport()
    {
        std::vector<GLint> v(4);
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }
};

// Bytes R, G, B, A that differ per pixel, so that shifts and flips show.
ImageData patternImage(int w, int h)
{
    ImageData image = ImageData::blank(w, h);
    for (int i = 0; i < w * h; ++i) {
        // Red changes with each pixel and wraps past 255: pixel 37 gives 259, stored as 3. Green
        // depends on the row alone and blue on the column alone, so a swap of the axes shows too.
        image.pixels[i * 4 + 0] = static_cast<unsigned char>(i * 7);
        image.pixels[i * 4 + 1] = static_cast<unsigned char>(i / w * 30);
        image.pixels[i * 4 + 2] = static_cast<unsigned char>(i % w * 30);
        image.pixels[i * 4 + 3] = static_cast<unsigned char>(255 - i);
    }
    return image;
}

// Values a half float holds exactly, above 1 and below 0 included.
BinaryData patternFloats(int w, int h)
{
    const int count = w * h * 4;
    auto* bytes = new unsigned char[std::size_t(count) * sizeof(float)];
    for (int i = 0; i < count; ++i) {
        // The values run from -2 to 7 in steps of 0.25. The cycle of 37 doesn't divide the length
        // of a row, so neighbouring rows differ.
        float v = float(i % 37) * 0.25f - 2.0f;
        std::memcpy(bytes + i * sizeof(float), &v, sizeof v);
    }
    return BinaryData(bytes, int(count * sizeof(float)), true);
}

float floatAt(const BinaryData& data, int index)
{
    float v;
    std::memcpy(&v, data.data + std::size_t(index) * sizeof(float), sizeof v);
    return v;
}

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search goes on one character after each hit, so overlapping matches count as well.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(TykFBOTest, OversizeRequestIsReducedOnceAndLogged)
{
    // The limit goes down before the request, which has to be reduced on both sides: 128 by 32
    // becomes 47 by 11.
    GLCaps::setMaxRenderbufferSize(64);
    TykFBO fbo(8, 8, false, 1);
    const std::string message = "Requesting FBO size 128, 32, which is too big.  Reduced to 47, 11";
    EXPECT_TRUE(fbo.setSize(128, 32));
    EXPECT_EQ(fbo.mWidth, 47);
    EXPECT_EQ(fbo.mHeight, 11);
    EXPECT_EQ(occurrences(Loggin::instance().fullLog(), message), 1);

    // The same oversize request succeeds again but adds no second message.
    EXPECT_TRUE(fbo.setSize(128, 32));
    EXPECT_EQ(occurrences(Loggin::instance().fullLog(), message), 1);
    EXPECT_TRUE(fbo.capture());
    // The width read back shows that the texture itself has the reduced size, not just the fields.
    EXPECT_EQ(fbo.toData(0).width, 47);

    // A width of zero is refused and the previous size stays.
    fbo.setSize(0, 100);
    EXPECT_EQ(fbo.mWidth, 47);
}

TEST_F(TykFBOTest, BindsDoNotNest)
{
    glViewport(0, 0, 64, 64);
    TykFBO a(8, 8, false, 1), b(16, 16, false, 1);
    a.enable();
    EXPECT_EQ(boundFramebuffer(), GLint(a.getID()));
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 8, 8}));
    a.enable(); // already bound: nothing happens
    // b is bound while a still is, with no disable in between.
    b.enable();
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 16, 16}));
    b.disable();
    EXPECT_EQ(boundFramebuffer(), 0) << "disable returns to the window, not to the buffer bound before";
    a.disable();
    // The window's viewport from before a.enable() has to return, not the 8 by 8 one that was
    // current when b took over.
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 64, 64}));
    glViewport(0, 0, 5, 5);
    a.disable(); // not bound: the viewport stays
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 5, 5}));
}

TEST_F(TykFBOTest, ByteRoundTripsCentreAndCrop)
{
    TykFBO fbo(8, 8, false, 2);
    ASSERT_TRUE(fbo.capture());
    // Valid indices are 0 and 1 here; one step outside on either side gives texture 0.
    EXPECT_EQ(fbo.getTexID(-1), 0u);
    EXPECT_EQ(fbo.getTexID(2), 0u);

    ImageData same = patternImage(8, 8);
    fbo.fromData(same, 1);
    ImageData back = fbo.toData(1);
    ASSERT_TRUE(back.valid);
    EXPECT_EQ(std::memcmp(back.pixels, same.pixels, 8 * 8 * 4), 0);

    // A smaller image lands in the middle; the border keeps what was there.
    ImageData small = patternImage(4, 4);
    // The offset is (8 - 4) / 2 = 2, so the image covers columns and rows 2 to 5.
    fbo.fromData(small, 1);
    back = fbo.toData(1);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            // Inside, the pixel is looked up in the small image after taking off the offset of 2;
            // outside, in the 8 by 8 image uploaded before.
            const unsigned char* expected = inside ? small.pixels + ((y - 2) * 4 + (x - 2)) * 4 : same.pixels + (y * 8 + x) * 4;
            EXPECT_EQ(std::memcmp(back.pixels + (y * 8 + x) * 4, expected, 4), 0) << x << ", " << y;
        }
    }

    // A larger one is cropped around its centre, rows kept in the same order.
    ImageData large = patternImage(16, 16);
    // Half of the excess goes on each side, (16 - 8) / 2 = 4, so row 0 of the result is row 4 of
    // the image from column 4 on.
    fbo.fromData(large, 0);
    back = fbo.toData(0);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(std::memcmp(back.pixels + y * 8 * 4, large.pixels + ((y + 4) * 16 + 4) * 4, 8 * 4), 0) << "row " << y;

    // An attachment that doesn't exist gives an image marked invalid.
    EXPECT_FALSE(fbo.toData(5).valid);
}

TEST_F(TykFBOTest, FloatRoundTripsKeepValuesOutsideZeroToOne)
{
    TykFBO fbo(8, 8, true, 1);
    ASSERT_TRUE(fbo.capture());
    BinaryData same = patternFloats(8, 8);
    fbo.fromData(same, 8, 0);
    BinaryData back = fbo.toFloatData(0);
    ASSERT_EQ(back.size, same.size);
    // Comparing bytes works because quarter steps in this range pass through half floats without
    // rounding.
    EXPECT_EQ(std::memcmp(back.data, same.data, std::size_t(same.size)), 0);

    // The sides differ so that mixed-up offsets show: 4 columns are cut on the left and 2 rows at
    // the start.
    BinaryData large = patternFloats(16, 12);
    fbo.fromData(large, 16, 0);
    back = fbo.toFloatData(0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(floatAt(back, (y * 8 + x) * 4 + c), floatAt(large, ((y + 2) * 16 + x + 4) * 4 + c))
                    << x << ", " << y;
        }
    }

    // Too little data for one row is refused.
    fbo.fromData(patternFloats(2, 1), 16, 0);
    // The data held 2 pixels where a row of 16 was announced, 32 bytes instead of 256. The buffer
    // must still hold the crop from before.
    EXPECT_EQ(std::memcmp(fbo.toFloatData(0).data, back.data, std::size_t(back.size)), 0);
}

TEST_F(TykFBOTest, NaNIsFound)
{
    TykFBO fbo(8, 8, true, 2);
    ASSERT_TRUE(fbo.capture());
    BinaryData data = patternFloats(8, 8);
    fbo.fromData(data, 8, 0);
    fbo.fromData(data, 8, 1);
    EXPECT_FALSE(Util::checkForNaN(&fbo, 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Float 17 is the green channel of pixel 4, so a check that looked only at red or at the first
    // pixel would miss it.
    std::memcpy(data.data + 17 * sizeof(float), &nan, sizeof nan);
    fbo.fromData(data, 8, 1);
    EXPECT_TRUE(Util::checkForNaN(&fbo, 1));
    // A null buffer is accepted and counts as having no NaN.
    EXPECT_FALSE(Util::checkForNaN(nullptr, 1));
}

TEST_F(TykFBOTest, TexturesAreDeletedWhenReplacedOrDestroyed)
{
    GLuint oldTexture = 0, newTexture = 0, framebuffer = 0;
    {
        TykFBO fbo(8, 8, false, 1);
        ASSERT_TRUE(fbo.capture());
        oldTexture = fbo.getTexID(0);
        ASSERT_TRUE(glIsTexture(oldTexture));
        // A new size replaces the texture, so the name is read again after the next capture.
        fbo.setSize(16, 16);
        ASSERT_TRUE(fbo.capture());
        newTexture = fbo.getTexID(0);
        framebuffer = fbo.getID();
        EXPECT_TRUE(fbo.texturesAreValid());
        EXPECT_EQ(fbo.toData(0).width, 16);
    }
    // The buffer went out of scope above, so its destructor has already run, while the context
    // still exists to answer these queries.
    EXPECT_FALSE(glIsTexture(newTexture));
    EXPECT_FALSE(glIsFramebufferEXT(framebuffer));
    // GL may hand out a deleted name again. If the second texture got the first one's name, the
    // check above has covered both.
    if (oldTexture != newTexture) {
        EXPECT_FALSE(glIsTexture(oldTexture));
    }
}

} // namespace

namespace {

// The first pixel of attachment i, as bytes.
std::vector<unsigned char> firstPixel(TykFBO& fbo, int i)
{
    const ImageData image = fbo.toData(i);
    // A failed read gives an empty vector, which equals none of the expected colours.
    return image.valid ? std::vector<unsigned char>(image.pixels, image.pixels + 4) : std::vector<unsigned char>{};
}

void clearTo(TykFBO& fbo, int attachments, QMath::Vec4 colour)
{
    fbo.enable();
    // The argument says how many textures the pass draws into. glClear then fills each of those
    // and leaves the others alone.
    ASSERT_TRUE(fbo.capture(attachments));
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT);
    fbo.disable();
}

} // namespace

// A pass that draws one picture into a buffer of two makes and touches only the
// first texture; the second is made when a pass draws into it or it is read, and
// a later one-picture pass leaves what it holds.
TEST_F(TykFBOTest, ATextureIsMadeWhenAPassFirstDrawsIntoItOrReadsIt)
{
    const std::vector<unsigned char> red{255, 0, 0, 255}, green{0, 255, 0, 255};
    for (const bool floats : {false, true}) {
        SCOPED_TRACE(floats ? "float" : "8-bit");
        TykFBO fbo(8, 8, floats, 2);
        ASSERT_TRUE(fbo.glInit());
        // Initialising makes the first texture only, although the buffer was asked for two.
        EXPECT_EQ(fbo.texturesMade(), 1);
        clearTo(fbo, 1, QMath::Vec4(1, 0, 0, 1));
        EXPECT_EQ(fbo.texturesMade(), 1) << "a one-picture pass";
        EXPECT_EQ(firstPixel(fbo, 0), red);

        clearTo(fbo, 2, QMath::Vec4(1, 0, 0, 1));
        EXPECT_EQ(fbo.texturesMade(), 2);
        EXPECT_EQ(firstPixel(fbo, 1), red);
        // Another colour is used this time, so a second texture that was still attached would turn
        // green.
        clearTo(fbo, 1, QMath::Vec4(0, 1, 0, 1));
        EXPECT_EQ(firstPixel(fbo, 0), green);
        EXPECT_EQ(firstPixel(fbo, 1), red) << "the second texture was detached, not cleared";

        // A resize remakes the first texture; the second waits for its next pass.
        fbo.setSize(16, 8);
        EXPECT_EQ(fbo.texturesMade(), 1);
        EXPECT_TRUE(fbo.texturesAreValid());
        // The second texture is made anew by this pass, so it has to have the new width and the
        // new colour.
        clearTo(fbo, 2, QMath::Vec4(0, 1, 0, 1));
        EXPECT_EQ(fbo.texturesMade(), 2);
        EXPECT_EQ(fbo.toData(1).width, 16);
        EXPECT_EQ(firstPixel(fbo, 1), green);
    }

    TykFBO read(4, 4, false, 2);
    ASSERT_TRUE(read.glInit());
    // No pass has drawn into this buffer; asking for the name is enough to make the texture.
    const GLuint second = read.getTexID(1);
    EXPECT_EQ(read.texturesMade(), 2) << "reading a texture makes it";
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, second);
    // Asking GL for the width shows that the texture has storage of the buffer's size, not merely
    // a name.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 4);
}
