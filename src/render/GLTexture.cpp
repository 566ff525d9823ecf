/*
 * Keeps pixels in memory and turns them into a GL texture at the first getTexID call, so building
 * one needs no GL context. The constructors that take pixels go through takeImage, which also
 * records size and mean intensity; getTexID then uploads through updateGLTextureData and returns
 * the same id until its context dies. The image's name decides whether reloadFromDisk has a file
 * to read. Uploads need a current context, which mContext captures for later checks.
 */
#include "render/GLTexture.h"

#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "io/ImageFiles.h"
#include "render/GLDiagnostics.h"

#include <map>

namespace {

// An opaque white pixel adds 765 * (1 / 3 / 255) = 1, the same pixel at alpha 128 about 0.5. An
// image without pixels returns 0 before the division by count.
float averageIntensity(const ImageData& image)
{
    const int64_t count = image.valid && image.pixels ? image.pixelCount() : 0;
    if (count == 0)
        return 0.0f;
    float sum = 0.0f;
    const unsigned char* p = image.pixels;
    for (int64_t i = 0; i < count; ++i, p += 4)
        sum += float(p[0] + p[1] + p[2]) * (float(p[3]) / 255.0f / 3.0f / 255.0f);
    return sum / float(count);
}

} // namespace

GLTexture::GLTexture() = default;

GLTexture::GLTexture(const ImageData& image)
{
    takeImage(image.clone());
    // Unnamed, the copy is left alone by reloadFromDisk, even when its source came from a file.
    mImage.name.clear();
}

GLTexture::GLTexture(const std::string& path)
{
    ScopedBlock block("GLTexture");
    ImageData loaded = Util::loadImage(path);
    if (!loaded.valid) {
        Loggin::instance()(LOG_WARN, "Couldn't open image %s for GLTexture\n", path.c_str());
        Util::debuggerBreak("GL Texture %s wasn't found\n", path.c_str());
    }
    takeImage(loaded);
    mImage.name = path;
}

GLTexture::GLTexture(int width, int height)
{
    takeImage(ImageData::blank(width, height));
}

GLTexture::~GLTexture()
{
    deleteTexture();
}

void GLTexture::takeImage(const ImageData& image)
{
    mImage = image;
    mWidth = image.width;
    mHeight = image.height;
    mIntensity = averageIntensity(image);
}

// The id is zeroed whether or not GL could be called, so the next getTexID uploads afresh.
void GLTexture::deleteTexture()
{
    if (mTexID && mContext.canDeleteNow())
        glDeleteTextures(1, &mTexID);
    mTexID = 0;
}

GLuint GLTexture::getTexID()
{
    if (!mImage.valid)
        return 0;
    if (mTexID && !mContext.isAlive())
        mTexID = 0; // its context is gone, and the texture with it
    if (!mTexID) {
        Loggin::instance()(LOG_ECHO, "Initing GLTexture (%s)\n", mImage.name.empty() ? "<No File>" : mImage.name.c_str());
        updateGLTextureData();
    }
    return mTexID;
}

void GLTexture::updateGLTextureData()
{
    deleteTexture();
    if (!mImage.valid || !mImage.pixels)
        return;
    const GLboolean wasEnabled = glIsEnabled(GL_TEXTURE_2D);
    mContext.capture();
    glGenTextures(1, &mTexID);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mTexID);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    CHECK_GL_ERRORS("GLTexture::updateGLTextureData");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The caller's unpack settings are saved here and come back at the pop. Row length 0 means
    // rows follow each other at the image's own width.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mImage.width, mImage.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, mImage.pixels);
    glPopClientAttrib();
    CHECK_GL_ERRORS("GLTexture::updateGLTextureData");
    if (!wasEnabled)
        glDisable(GL_TEXTURE_2D);
}

void GLTexture::reloadFromDisk()
{
    if (mImage.name.empty())
        return;
    // Copied first because the load replaces mImage, name included. Putting it back lets a later
    // reload try again after a failed one.
    const std::string path = mImage.name;
    mImage = Util::loadImage(path);
    mImage.name = path;
    // A texture not yet uploaded needs nothing here: getTexID will send the new pixels.
    if (mTexID)
        updateGLTextureData();
}

Counted<GLTexture> GLTexture::getSharedTexture(const std::string& name)
{
    static std::map<std::string, Counted<GLTexture>> sharedTextures;
    // "a.png" and "A.PNG" meet in one entry, loaded with the spelling asked for first. A failed
    // load is stored too, so later calls get that texture without another try.
    std::string key = name;
    toUpper(key);
    Counted<GLTexture>& stored = sharedTextures[key];
    if (!stored.get())
        stored.adopt(new GLTexture(name));
    return stored;
}
