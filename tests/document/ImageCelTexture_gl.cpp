// An image cel's texture: the whole image after it was set, afterwards only the
// rectangle of pixels written since the last upload.
#include "DocumentFixture.h"

#include "support/GLFixture.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000FFu; // bytes R, G, B, A in memory order
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr int kWidth = 8;
constexpr int kHeight = 6;

class ImageCelTextureTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        if (!mGL.problem().empty())
            GTEST_SKIP() << mGL.problem();
        cel = addCel(Cel::ImageCel);
        cel->setImage(ImageData::blank(kWidth, kHeight));
    }

    // The texture's pixels as GL holds them.
    static std::vector<uint32_t> readBack(unsigned int texture)
    {
        std::vector<uint32_t> words(kWidth * kHeight);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, words.data());
        return words;
    }

    // Changes the image behind the cel's back, as no upload would notice.
    void poke(int x, int y, uint32_t word)
    {
        std::memcpy(cel->image()->pixels + (y * kWidth + x) * 4, &word, 4);
    }

    testsupport::GLContext mGL;
    Cel* cel = nullptr;
};

TEST_F(ImageCelTextureTest, OnlyTheWrittenRectangleIsUploaded)
{
    const unsigned int texture = cel->texID();
    ASSERT_NE(texture, 0u);
    poke(0, 0, kBlue); // outside the rectangle the writes span
    poke(3, 2, kBlue); // inside it
    cel->setImagePixel(QMath::IVec2(2, 3), kRed);
    cel->setImagePixel(QMath::IVec2(5, 1), kGreen);
    EXPECT_EQ(cel->texID(), texture);
    EXPECT_FALSE(cel->hasDirtyPixels()) << "the upload consumes the rectangle";
    const std::vector<uint32_t> shown = readBack(texture);
    EXPECT_EQ(shown[3 * kWidth + 2], kRed);
    EXPECT_EQ(shown[1 * kWidth + 5], kGreen);
    EXPECT_EQ(shown[2 * kWidth + 3], kBlue);
    EXPECT_EQ(shown[0], 0u) << "outside the rectangle nothing was sent";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageCelTextureTest, ANewImageIsUploadedWhole)
{
    cel->texID();
    ImageData replaced = ImageData::blank(kWidth, kHeight);
    std::memcpy(replaced.pixels, &kRed, 4);
    cel->setImage(replaced);
    const std::vector<uint32_t> shown = readBack(cel->texID());
    EXPECT_EQ(shown[0], kRed);
    EXPECT_EQ(shown[kWidth * kHeight - 1], 0u);
}

TEST_F(ImageCelTextureTest, NothingToShowGivesNoTexture)
{
    Cel* empty = addCel(Cel::ImageCel);
    EXPECT_EQ(empty->texID(), 0u);
    Cel broken(Cel::InstanceCel);
    broken.mProperties.instanceTarget = 12345;
    EXPECT_EQ(broken.texID(), 0u) << "an instance whose target is missing";
}

} // namespace
