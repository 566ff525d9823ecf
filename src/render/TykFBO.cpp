/*
 * Creates a framebuffer object and its colour textures on demand, binds it for drawing and moves
 * pixels between it and memory. The constructor only records sizes; binding, reading and uploading
 * run glInit() first when needed, and that settles the size through setSize(). makeTextures()
 * gives storage in index order, so mTexturesMade counts a ready run from texture 0. capture()
 * attaches textures from the start of that run, and has to be called again after a resize because
 * the textures were replaced. mSupported is the verdict the methods share: once false, drawing,
 * uploads and read-backs give up early.
 */
#include "render/TykFBO.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "render/GLCaps.h"
#include "render/GLDiagnostics.h"
#include "render/UtilSlowDraw.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

struct StatusName {
    GLenum status;
    const char* text;
};

const StatusName kStatusNames[] = {
    {GL_FRAMEBUFFER_COMPLETE_EXT, "FRAMEBUFFER_COMPLETE"},
    {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, "FRAMEBUFFER_INCOMPLETE"},
    {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, "FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT"},
    {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "FRAMEBUFFER_INCOMPLETE_DIMENSIONS"},
    {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "FRAMEBUFFER_INCOMPLETE_FORMATS"},
    {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER"},
    {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "FRAMEBUFFER_INCOMPLETE_READ_BUFFER"},
    {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "FRAMEBUFFER_UNSUPPORTED"},
};

// The statuses capture() treats as passing: it fails but leaves mSupported set, so a later attempt
// may still succeed. GL_FRAMEBUFFER_UNSUPPORTED_EXT is not in this table and therefore ends in the
// branch that gives the buffer up.
const StatusName kIncompleteNames[] = {
    {GL_FRAMEBUFFER_UNDEFINED, "GL_FRAMEBUFFER_UNDEFINED"},
    {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT"},
};

// Null means the status is not in the table; both callers test for it, and capture() bases a
// decision on it.
const char* lookup(const StatusName* names, std::size_t count, GLenum status)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].status == status)
            return names[i].text;
    }
    return nullptr;
}

// The flag is a static of the calling method, so each call site logs once per run of the program,
// not once per buffer.
void logFunctionsOnce(bool& logged, std::initializer_list<std::pair<const char*, const void*>> functions)
{
    if (logged)
        return;
    logged = true;
    for (const auto& f : functions)
        Util::logGLFunction(f.first, f.second);
}

GLint glInteger(GLenum name)
{
    // A failed glGetIntegerv() leaves its output alone, so the zero is what the caller then gets.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Keeps the active unit's 2D texture binding and enable state, and the pixel
// store, across an upload or read-back.
class TextureScope {
public:
    // The initialisers read the old binding and enable state before the body changes them. The
    // active texture unit must be the same when the scope ends, since the destructor restores
    // whichever unit is active then.
    explicit TextureScope(GLuint texture)
        : mBinding(glInteger(GL_TEXTURE_BINDING_2D)), mEnabled(glIsEnabled(GL_TEXTURE_2D))
    {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // With these settings rows follow each other without gaps: a row 3 pixels wide takes 12
        // bytes as 8-bit RGBA and 48 as floats, both multiples of 4. The buffers used with this
        // scope are sized on that basis.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~TextureScope()
    {
        glBindTexture(GL_TEXTURE_2D, GLuint(mBinding));
        if (!mEnabled)
            glDisable(GL_TEXTURE_2D);
        glPopClientAttrib();
    }
    TextureScope(const TextureScope&) = delete;
    TextureScope& operator=(const TextureScope&) = delete;

private:
    GLint mBinding;
    GLboolean mEnabled;
};

} // namespace

// A count of 0 becomes 1 and one of 40 becomes 16. mWidth and mHeight stay 0 until setSize()
// accepts a size, which is how its first call gets past the test for an unchanged size.
TykFBO::TykFBO(int width, int height, bool useFloat, int count)
    : mNumTextures(std::clamp(count, 1, kMaxTextures)), mTexWidth(width), mTexHeight(height), mFloat(useFloat)
{
    Loggin::instance()(LOG_INFO, "Creating TykFBO:  %i x %i, floats:  %s\n", width, height, useFloat ? "yes" : "no");
}

TykFBO::~TykFBO()
{
    deleteGLObjects();
}

void TykFBO::deleteGLObjects()
{
    if (mInited && mContext.canDeleteNow()) {
        glDeleteTextures(mNumTextures, mTextures);
        if (mFramebuffer)
            glDeleteFramebuffersEXT(1, &mFramebuffer);
    }
    // The names are forgotten even when they could not be deleted, so nothing here uses them in
    // another context.
    mFramebuffer = 0;
    std::fill(std::begin(mTextures), std::end(mTextures), 0u);
    mTexturesMade = 0;
    mInited = false;
}

bool TykFBO::glInit()
{
    ScopedBlock block("glInit TykFBO");
    if (mInited)
        return mSupported;
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Initing FBO [%s]\n", mName.c_str());
    Util::initGLExtensions();
    if (!GLEW_EXT_framebuffer_object) {
        log(LOG_WARN, "Framebuffer objects aren't supported on this system!\n");
        mSupported = false;
        return false;
    }
    CHECK_GL_ERRORS("TykFBO::glInit");
    // Recorded together with the new objects, because deleteGLObjects() asks mContext before it
    // deletes them.
    mContext.capture();
    glGenFramebuffersEXT(1, &mFramebuffer);
    glGenTextures(mNumTextures, mTextures);
    std::string handles = "FBO Textures:  ";
    for (int i = 0; i < mNumTextures; ++i)
        handles += Util::swf("%i ", int(mTextures[i]));
    log(LOG_INFO, "%s\n", handles.c_str());
    mInited = true;
    // The true argument keeps setSize() from calling back here and from replacing the names just
    // generated. If setSize() started this call, it has already stored the size; when that comes
    // back unchanged, this inner call stops at the size test and the outer one makes the texture.
    mSupported = setSize(mTexWidth, mTexHeight, true);
    log(LOG_INFO, "Init complete for FBO [%s]\n", mName.c_str());
    return mSupported;
}

bool TykFBO::setSize(int width, int height, bool fromInit)
{
    if (width < 1 || height < 1)
        return mSupported;
    const QMath::IVec2 used = Util::modifyBufferSizeToWork(QMath::IVec2(width, height));
    // Compares the size after reduction, so repeating the same oversized request neither reports
    // nor reallocates again.
    if (used.x == mWidth && used.y == mHeight)
        return mSupported;
    if (used.x != width || used.y != height)
        Util::debuggerBreak("Requesting FBO size %i, %i, which is too big.  Reduced to %i, %i", width, height, used.x,
                            used.y);
    mWidth = mTexWidth = used.x;
    mHeight = mTexHeight = used.y;
    mTarget = GL_TEXTURE_2D;
    // Taken before the glInit() below, which sets mInited. Otherwise textures generated a moment
    // ago would be deleted, generated again and counted as a resize.
    const bool hadObjects = mInited && !fromInit;
    if (!mInited && !fromInit && !glInit())
        return false;
    if (!mSupported)
        return false;
    if (hadObjects && mTextures[0] != 0) {
        // The framebuffer keeps pointing at the old textures until the next capture().
        glDeleteTextures(mNumTextures, mTextures);
        glGenTextures(mNumTextures, mTextures);
        ++mResizes;
    }
    // The new textures hold nothing yet: the others are made when next drawn or read.
    mTexturesMade = 0;
    return makeTextures(1);
}

// Carries on from the first texture without storage, so asking for a count already reached costs
// nothing. After a failure the earlier textures stay counted, and the next call tries the failed
// one again.
bool TykFBO::makeTextures(int count)
{
    for (int i = mTexturesMade; i < count; ++i) {
        TextureScope scope(mTextures[i]);
        // GL's default minifying filter reads mipmaps. These textures only have level 0, so the
        // filter and the maximum level are set to match.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // The null pointer reserves storage without filling it; the contents are undefined until
        // something is drawn or uploaded.
        glTexImage2D(GL_TEXTURE_2D, 0, mFloat ? GL_RGBA16F_ARB : GL_RGBA8, mTexWidth, mTexHeight, 0, GL_RGBA,
                     mFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        if (glGetError() == GL_OUT_OF_MEMORY) {
            Loggin::instance()(LOG_ERROR, "Failed to resize fbo %s: out of GPU memory\n", mName.c_str());
            return false;
        }
        mTexturesMade = i + 1;
    }
    return true;
}

void TykFBO::enable()
{
    static bool logged = false;
    logFunctionsOnce(logged, {{"glBindFramebuffer", reinterpret_cast<const void*>(glBindFramebuffer)},
                              {"glBindFramebufferEXT", reinterpret_cast<const void*>(glBindFramebufferEXT)},
                              {"glBindRenderbuffer", reinterpret_cast<const void*>(glBindRenderbuffer)},
                              {"glBindRenderbufferEXT", reinterpret_cast<const void*>(glBindRenderbufferEXT)}});
    CHECK_GL_ERRORS("TykFBO::enable");
    // A second enable() on a bound buffer stops here. Going on would save the buffer's own
    // viewport over the one disable() has to restore.
    if (!mSupported || mBound)
        return;
    if (!mInited && !glInit())
        return;
    glGetIntegerv(GL_VIEWPORT, mSavedViewport);
    mBound = true;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
    CHECK_GL_ERRORS("TykFBO::enable");
    glViewport(0, 0, mTexWidth, mTexHeight);
    CHECK_GL_ERRORS("TykFBO::enable");
}

void TykFBO::disable()
{
    CHECK_GL_ERRORS("TykFBO::disable");
    if (!mBound)
        return;
    mBound = false;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(mSavedViewport[0], mSavedViewport[1], mSavedViewport[2], mSavedViewport[3]);
    CHECK_GL_ERRORS("TykFBO::disable");
}

// Works on a bound or an unbound buffer: an unbound one is bound for the duration and released
// again on each way out, while a bound one stays bound.
bool TykFBO::capture(int count)
{
    if (!mSupported)
        return false;
    const bool wasBound = mBound;
    if (!wasBound)
        enable();
    // enable() has no return value; mBound still being false is the sign that it failed.
    if (!mBound)
        return false;
    const int used = std::clamp(count, 1, mNumTextures);
    if (!makeTextures(used)) {
        if (!wasBound)
            disable();
        return false;
    }
    static bool logged = false;
    logFunctionsOnce(logged,
                     {{"glFramebufferTexture2DEXT", reinterpret_cast<const void*>(glFramebufferTexture2DEXT)},
                      {"glFramebufferRenderbuffer", reinterpret_cast<const void*>(glFramebufferRenderbuffer)},
                      {"glFramebufferRenderbufferEXT", reinterpret_cast<const void*>(glFramebufferRenderbufferEXT)}});
    // With six textures, a count of 6 and a driver allowing eight of each, all six are attached
    // but only the first four become draw buffers, the size of the array below. With two textures
    // and a count of 1, the second attachment point is cleared.
    const int attachments = std::min(mNumTextures, int(glInteger(GL_MAX_COLOR_ATTACHMENTS_EXT)));
    const int attached = std::min(used, attachments);
    const int drawBuffers = std::min({attached, 4, int(glInteger(GL_MAX_DRAW_BUFFERS))});
    GLenum buffers[4];
    for (int i = 0; i < drawBuffers; ++i)
        buffers[i] = GL_COLOR_ATTACHMENT0_EXT + GLenum(i);
    glDrawBuffers(drawBuffers, buffers);
    // A texture left attached by an earlier capture would still be drawn into by a
    // clear or a fixed-function draw, which write every draw buffer.
    for (int i = 0; i < attachments; ++i)
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + GLenum(i), mTarget,
                                  i < attached ? mTextures[i] : 0, 0);

    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    // Logged for the first capture of each buffer, and before disable(), because getStatusString()
    // asks about the framebuffer bound at that moment.
    if (mLogNextCapture) {
        Loggin::instance()(LOG_INFO, "TykFBO::capture() (%s), line %i, final status:  %s\n", mName.c_str(), 1,
                           getStatusString().c_str());
        mLogNextCapture = false;
    }
    if (!wasBound)
        disable();
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT)
        return true;
    Loggin& log = Loggin::instance();
    if (const char* incomplete = lookup(kIncompleteNames, std::size(kIncompleteNames), status)) {
        log(LOG_INFO, "FBO Status:  %s\n", incomplete);
    } else {
        // The GPU cannot render into this buffer at all: it stays unusable and the
        // caller gets the failure.
        log(LOG_ERROR, "FBO status:  %x (%i)\n", unsigned(status), int(status));
        log(LOG_ERROR, "Failed to resize fbo %s\n", mName.c_str());
        mSupported = false;
    }
    return false;
}

bool TykFBO::texturesAreValid() const
{
    if (mTexturesMade < 1)
        return false;
    // Stops at mTexturesMade because a generated name that was never bound does not yet count as a
    // texture for glIsTexture().
    for (int i = 0; i < mTexturesMade; ++i) {
        if (!mTextures[i] || !glIsTexture(mTextures[i]))
            return false;
    }
    return true;
}

GLuint TykFBO::getTexID(int i)
{
    if (!mInited)
        glInit();
    // The index is tested before makeTextures() uses it. Storage goes in order, so asking for
    // texture 2 also makes 0 and 1.
    if (i < 0 || i >= mNumTextures || !mSupported || !makeTextures(i + 1))
        return 0;
    return mTextures[i];
}

GLuint TykFBO::getID()
{
    if (!mInited)
        glInit();
    return mFramebuffer;
}

std::string TykFBO::getStatusString()
{
    const char* text = lookup(kStatusNames, std::size(kStatusNames), glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT));
    // A std::string must not be built from a null pointer, so an unlisted status needs a text of
    // its own.
    return text ? text : "Unknown status";
}

std::string TykFBO::getInfoString() const
{
    const char* target = mTarget == GL_TEXTURE_2D              ? "GL_TEXTURE_2D"
                         : mTarget == GL_TEXTURE_RECTANGLE_EXT ? "GL_TEXTURE_RECTANGLE_EXT"
                                                               : "GL_SOMETHIN";
    // Before setSize() has accepted a size, the second pair prints as 0 x 0 while the first
    // already holds the requested one.
    return Util::swf("%s: %i buffers, Texture type:  %s Size:  %i x %i.  Using %i x %i.  Floats:  %i", mName.c_str(),
                     mNumTextures, target, mTexWidth, mTexHeight, mWidth, mHeight, int(mFloat));
}

// Draws with the texture and shader the caller has set up. Both matrices are restored, but the
// matrix mode is left at GL_MODELVIEW whatever it was before. The bottom left corner takes texture
// coordinate (0, 1), which turns the picture over.
void TykFBO::drawFullScreenQuad()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 1);
    glTexCoord2f(0, 0);
    glVertex2f(0, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

GLuint TykFBO::textureForRead(int i, const char* operation)
{
    if (!mInited)
        glInit();
    if (!mInited || i < 0 || i >= mNumTextures || !mSupported || !makeTextures(i + 1)) {
        Util::debuggerBreak("Invalid buffer in FBO::%s()", operation);
        return 0;
    }
    GLint width = 0, height = 0;
    TextureScope scope(mTextures[i]);
    // glGetTexImage() writes as much as the texture really holds, while the callers allocate from
    // mWidth and mHeight. A mismatch would write outside their buffer, so the driver is asked for
    // the actual size first.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width != mWidth || height != mHeight || width < 1 || height < 1) {
        Util::debuggerBreak("FBO %s holds %i x %i, not %i x %i, in %s()", mName.c_str(), width, height, mWidth,
                            mHeight, operation);
        return 0;
    }
    return mTextures[i];
}

ImageData TykFBO::toData(int i, bool)
{
    ScopedBlock block("toData");
    const GLuint texture = textureForRead(i, "toData");
    if (!texture)
        return ImageData();
    ImageData image = ImageData::blank(mWidth, mHeight);
    if (!image.valid)
        return ImageData();
    // The scope inside textureForRead() has already put the old binding back, so the texture has
    // to be bound again.
    TextureScope scope(texture);
    // For a float buffer GL converts on the way out: values are clamped to 0..1 and then scaled to
    // bytes. toFloatData() keeps the full range.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
    CHECK_GL_ERRORS("TykFBO::toData");
    image.name = mName;
    return image;
}

BinaryData TykFBO::toFloatData(int i)
{
    ScopedBlock block("toFloatData");
    const GLuint texture = textureForRead(i, "toFloatData");
    // Sixteen bytes are four floats. The product is taken in 64 bits because 16384 x 8192 pixels
    // need 2147483648 bytes, one more than an int can hold; such a buffer is refused.
    const int64_t bytes = int64_t(mWidth) * mHeight * 16;
    if (!texture || bytes > INT_MAX)
        return BinaryData();
    auto* buffer = new (std::nothrow) unsigned char[std::size_t(bytes)];
    if (!buffer)
        return BinaryData();
    TextureScope scope(texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, buffer);
    CHECK_GL_ERRORS("TykFBO::toFloatData");
    BinaryData data(buffer, int(bytes), true);
    data.name = mName;
    return data;
}

// The data must fit the buffer, or the offsets turn negative and GL rejects the upload. A 100 x 50
// image in a 256 x 256 buffer starts at column 78, row 103.
void TykFBO::uploadCentred(int i, int dataWidth, int dataHeight, const void* pixels, bool isFloat)
{
    CHECK_GL_ERRORS("TykFBO::fromData");
    TextureScope scope(mTextures[i]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, (mWidth - dataWidth) / 2, (mHeight - dataHeight) / 2, dataWidth, dataHeight,
                    GL_RGBA, isFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, pixels);
    CHECK_GL_ERRORS("TykFBO::fromData");
}

template <typename Draw> void TykFBO::drawCropped(int i, int dataWidth, int dataHeight, Draw draw)
{
    const bool wasBound = mBound;
    enable();
    if (!capture(i + 1)) {
        if (!wasBound)
            disable();
        return;
    }
    // capture(i + 1) made the earlier attachments draw buffers too. Narrowing to this one keeps
    // the clear and the draw from wiping their contents.
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT + GLenum(i));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The bytes must land as they are, not blended over the cleared buffer.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    // Rows come bottom up, so the image is drawn flipped to keep the first row at the bottom.
    draw(QMath::IVec2((mWidth - dataWidth) / 2, dataHeight + (mHeight - dataHeight) / 2));
    if (blending)
        glEnable(GL_BLEND);
    // Puts back the normal state, with all textures attached and the draw buffers no longer
    // narrowed to one.
    capture();
    if (!wasBound)
        disable();
}

bool TykFBO::readyForUpload(int i)
{
    if (i < 0 || i >= mNumTextures) {
        Util::debuggerBreak("Invalid buffer in FBO::fromData()");
        return false;
    }
    // The order matters: the objects must exist before storage can be given, and glInit() can
    // itself clear mSupported.
    return (mInited || glInit()) && mSupported && makeTextures(i + 1);
}

void TykFBO::fromData(const ImageData& image, int i)
{
    if (!readyForUpload(i) || !image.valid || !image.pixels || image.width < 1 || image.height < 1)
        return;
    // Only meaningful after readyForUpload(), since mWidth and mHeight are 0 until the buffer has
    // been set up.
    if (image.width <= mWidth && image.height <= mHeight) {
        uploadCentred(i, image.width, image.height, image.pixels, false);
        return;
    }
    drawCropped(i, image.width, image.height,
                [&](QMath::IVec2 corner) { Util::slowlyDrawImage(image, corner, true, 1.0f); });
}

void TykFBO::fromData(const BinaryData& floats, int width, int i)
{
    if (!readyForUpload(i))
        return;
    // Whole rows only: 1000 bytes at width 10 are 62 pixels, hence 6 rows, and the rest is
    // ignored. A width below 1 or missing data gives 0 without dividing, and is reported below.
    const int64_t rows = width > 0 && floats.valid && floats.data ? int64_t(floats.size) / 16 / width : 0;
    if (rows < 1) {
        Util::debuggerBreak("Invalid binary data for TykFBO");
        return;
    }
    const int height = int(rows);
    if (width <= mWidth && height <= mHeight) {
        uploadCentred(i, width, height, floats.data, true);
        return;
    }
    drawCropped(i, width, height,
                [&](QMath::IVec2 corner) { Util::slowlyDrawImage(floats, width, corner, true, 1.0f); });
}
