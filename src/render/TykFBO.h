#pragma once
// One framebuffer object with one or more colour textures of the same size, 8-bit
// or 16-bit float RGBA: every off-screen render target of the program. The GL
// objects are made at first use, and a texture's storage when a pass first draws
// into it or it is first read, so that a pass drawing one picture into a buffer of
// two costs one. Binds do not nest: disable() always returns to the window's
// framebuffer.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "render/GLContextRef.h"

#include <GL/glew.h>

#include <string>

class TykFBO {
public:
    static constexpr int kMaxTextures = 16;

    // No GL call: the objects are made at first use.
    TykFBO(int width, int height, bool useFloat, int count);
    // Deletes the framebuffer and its textures while their context is current.
    ~TykFBO();
    TykFBO(const TykFBO&) = delete;
    TykFBO& operator=(const TykFBO&) = delete;

    // Makes the framebuffer and textures; false when framebuffers cannot be used.
    bool glInit();
    // Resizes within what the GPU allows (a side below 1 does nothing) and makes the
    // first texture anew, the others when next drawn into or read; capture()
    // attaches them. False when the GPU refused the buffer, which then stays
    // unusable.
    bool setSize(int width, int height, bool fromInit = false);
    // Binds for drawing with a viewport of the buffer's size.
    void enable();
    // Binds the window's framebuffer and restores the viewport saved by enable().
    void disable();
    // Attaches the first count colour textures (all by default), making those not
    // made yet, detaches the others and makes the attached ones the draw buffers;
    // true when the framebuffer is then complete.
    bool capture(int count = kMaxTextures);

    // True when every texture made so far is a texture of this context.
    bool texturesAreValid() const;
    // How many textures, from the first, have their storage.
    int texturesMade() const { return mTexturesMade; }
    // How often a resize made the textures anew (each costs an allocation the size
    // of the buffer).
    int resizes() const { return mResizes; }
    // Texture of attachment i, made first if it was not; 0 for an index outside the
    // buffer's textures.
    GLuint getTexID(int i);
    GLuint getID();
    // The status of whichever framebuffer is bound.
    static std::string getStatusString();
    std::string getInfoString() const;
    // One quad over the viewport, the texture upside down (the usual for read-backs).
    static void drawFullScreenQuad();

    // Attachment i as 8-bit RGBA or as four floats per pixel, rows bottom up as GL
    // keeps them; an invalid image or buffer for a bad index.
    ImageData toData(int i, bool unused = false);
    BinaryData toFloatData(int i);
    // Uploads rows given bottom up, centred: a smaller image leaves the border as it
    // was, a larger one is cropped around its centre.
    void fromData(const ImageData& image, int i);
    void fromData(const BinaryData& floats, int width, int i);

    std::string mName;
    int mNumTextures = 1;
    GLenum mTarget = GL_TEXTURE_2D;
    bool mInited = false;
    GLuint mFramebuffer = 0;
    GLuint mTextures[128] = {};
    bool mBound = false;
    bool mSupported = true;
    int mWidth = 0;
    int mHeight = 0;
    int mTexWidth = 0;
    int mTexHeight = 0;
    GLint mSavedViewport[4] = {0, 0, 0, 0};
    bool mFloat = false;
    bool mLogNextCapture = true;

private:
    // The texture of attachment i after lazy set-up, or 0 with a report.
    GLuint textureForRead(int i, const char* operation);
    // Gives the textures up to count their storage at the buffer's size.
    bool makeTextures(int count);
    // Index check and lazy set-up before an upload.
    bool readyForUpload(int i);
    // Clears attachment i and lets draw place data larger than the buffer centred
    // on it (so it is cropped), given the upper left corner.
    template <typename Draw> void drawCropped(int i, int dataWidth, int dataHeight, Draw draw);
    void uploadCentred(int i, int dataWidth, int dataHeight, const void* pixels, bool isFloat);
    void deleteGLObjects();

    GLContextRef mContext;
    int mTexturesMade = 0;
    int mResizes = 0;
};
