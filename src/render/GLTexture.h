#pragma once
// A private copy of an RGBA image with the GL texture made from it at first use,
// so textures can exist before a GL context does. Images loaded from files are
// shared process-wide by file name (any letter case).
#include "foundation/ImageData.h"
#include "render/Counted.h"
#include "render/GLContextRef.h"

#include <GL/glew.h>

#include <string>

class GLTexture {
public:
    GLTexture();
    // Keeps a deep copy of the image.
    explicit GLTexture(const ImageData& image);
    // Loads the image file; a missing file gives a texture without pixels.
    explicit GLTexture(const std::string& path);
    // Transparent black pixels.
    GLTexture(int width, int height);
    // Deletes the GL texture while its context is current.
    ~GLTexture();
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;

    // The GL texture, uploaded on the first call; 0 without valid pixels.
    GLuint getTexID();
    // Replaces the GL texture with a fresh upload of the pixels.
    void updateGLTextureData();
    // Re-reads the file the texture came from; an uploaded texture is uploaded again.
    void reloadFromDisk();

    // The shared texture of an image file; the table keeps one reference to each.
    static Counted<GLTexture> getSharedTexture(const std::string& name);

    // Mean of (R + G + B) / 3 times alpha over all pixels, 0..1.
    float mIntensity = 0.0f;
    int mWidth = 0;
    int mHeight = 0;
    // Named after the file for textures loaded from one, unnamed otherwise.
    ImageData mImage;
    GLuint mTexID = 0;

private:
    void takeImage(const ImageData& image);
    void deleteTexture();

    GLContextRef mContext;
};
