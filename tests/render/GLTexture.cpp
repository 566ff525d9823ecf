// Textures without GL: their pixels, intensity, sharing by file name and the
// counted handles. No GL call happens until a texture is asked for its name.
#include "render/GLTexture.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <string>

namespace {

// Checks textures on the CPU side, where pixels come either from a plainly filled image or from a
// small PNG written to the test home. Tests that need a file write it first and then open it by
// the returned path, which is also the key for sharing. The handle tests follow reference counts
// step by step, so each expected count depends on the assignments and releases before it.
ImageData filled(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    ImageData image = ImageData::blank(w, h);
    for (int i = 0; i < w * h; ++i) {
        unsigned char* p = image.pixels + i * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    return image;
}

std::string writePNG(const std::string& name, QColor colour)
{
    QImage image(4, 4, QImage::Format_RGBA8888);
    image.fill(colour);
    const QString path = testsupport::tempHome() + "/" + QString::fromStdString(name);
    EXPECT_TRUE(image.save(path));
    return path.toStdString();
}

TEST(GLTexture, IntensityIsMeanBrightnessTimesAlpha)
{
    // The brightness is the mean of the three colour channels: opaque red gives (1 + 0 + 0) / 3,
    // and white at alpha 51 gives 51 / 255 = 0.2. An image without pixels must come out as 0 too,
    // although it has nothing to average.
    struct Case {
        ImageData image;
        float intensity;
    } cases[] = {
        {filled(8, 8, 255, 255, 255, 0), 0.0f},
        {filled(8, 8, 255, 255, 255, 255), 1.0f},
        {filled(8, 8, 255, 0, 0, 255), 1.0f / 3.0f},
        {filled(8, 8, 255, 255, 255, 51), 0.2f},
        {ImageData(), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GLTexture(c.image).mIntensity, c.intensity, 1e-5f);
    EXPECT_FLOAT_EQ(GLTexture(8, 8).mIntensity, 0.0f);
}

TEST(GLTexture, KeepsItsOwnCopyOfThePixels)
{
    ImageData image = filled(8, 8, 10, 20, 30, 40);
    image.name = "brush tip";
    GLTexture texture(image);
    image.pixels[0] = 99;
    EXPECT_EQ(texture.mImage.pixels[0], 10);
    EXPECT_EQ(texture.mImage.name, "") << "only textures from files carry a name";
    EXPECT_EQ(texture.mWidth, 8);
}

TEST(GLTexture, MissingFileGivesNoTexture)
{
    GLTexture texture(testsupport::tempHome().toStdString() + "/nothing-here.png");
    EXPECT_FALSE(texture.mImage.valid);
    EXPECT_EQ(texture.getTexID(), 0u);
}

TEST(GLTexture, SharedTexturesAreFoundInAnyCaseAndCounted)
{
    const std::string path = writePNG("Shared-Tip.png", Qt::white);
    Counted<GLTexture> first = GLTexture::getSharedTexture(path);
    ASSERT_NE(first.get(), nullptr);
    EXPECT_TRUE(first->mImage.valid);
    EXPECT_EQ(first.count(), 2) << "the table and this handle";
    // The whole path is upper-cased, directories included. Where file names are case-sensitive it
    // names no file on disk, so the valid texture can only come from the table.
    std::string otherCase = path;
    for (char& c : otherCase)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    Counted<GLTexture> second = GLTexture::getSharedTexture(otherCase);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(first.count(), 3);
    second = first;
    EXPECT_EQ(first.count(), 3) << "assigning between handles of one counter changes nothing";
    second.minusRef();
    EXPECT_EQ(first.count(), 2);
    EXPECT_EQ(second.get(), nullptr);
}

TEST(GLTexture, CountedHandlesDeleteTheObjectWithTheLastReference)
{
    Counted<GLTexture> a;
    a.construct();
    EXPECT_EQ(a.count(), 1);
    {
        Counted<GLTexture> b = a;
        Counted<GLTexture>& self = b;
        // Assigning a handle to itself, through a reference, must neither add nor drop a count: a
        // and b remain the two holders.
        b = self;
        EXPECT_EQ(a.count(), 2);
    }
    EXPECT_EQ(a.count(), 1);
    Counted<GLTexture> c;
    c.construct();
    a = c; // a's object goes with its last reference
    EXPECT_EQ(c.count(), 2);
    a.minusRef();
    a.minusRef(); // a released handle is left alone
    EXPECT_EQ(c.count(), 1);
}

TEST(GLTexture, ReloadBeforeUploadOnlyReplacesThePixels)
{
    const std::string path = writePNG("reload.png", Qt::black);
    GLTexture texture(path);
    EXPECT_EQ(texture.mImage.pixels[0], 0);
    // Writes over the same path, so the reload finds white where the constructor read black.
    writePNG("reload.png", Qt::white);
    texture.reloadFromDisk();
    EXPECT_EQ(texture.mImage.pixels[0], 255);
    EXPECT_EQ(texture.mImage.name, path);
    // Reads the field directly, because getTexID() would upload the texture and end the state
    // under test.
    EXPECT_EQ(texture.mTexID, 0u);
}

} // namespace
