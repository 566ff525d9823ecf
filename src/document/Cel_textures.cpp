// An image cel's GL texture, one per context: a full upload after the image was
// replaced or read, otherwise only the rectangle of pixels written since.
#include "document/Cel.h"

#include "document/Favels.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void setClampedLinear()
{
    // Only level 0 is ever uploaded, and GL's default minifying filter expects mipmaps, without
    // which the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The rows of the rectangle (inclusive pixel bounds) sent as a sub-image.
void uploadRect(const ImageData& image, int x0, int y0, int x1, int y1)
{
    // Both bounds are inclusive, hence the + 1: columns 2 to 4 make w = 3.
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<unsigned char> rows(size_t(w) * size_t(h) * 4);
    // Image rows lie image.width pixels apart, while GL is handed rows of w pixels, so they are
    // packed first. With width 10, x0 = 2 and y0 = 5, the first copy starts at byte (5 * 10 + 2) *
    // 4 = 208.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rows[size_t(y) * size_t(w) * 4], image.pixels + (int64_t(y0 + y) * image.width + x0) * 4,
                    size_t(w) * 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
}

} // namespace

unsigned int Cel::texID()
{
    Cel* target = resolve();
    if (!target)
        return 0;
    // Cels that resolve to the same target share its textures and upload state.
    if (target != this)
        return target->texID();
    const int s = std::clamp(FavelApp::instance().currentGLContext(), 0, kGLSlots - 1);
    if (mTexIDs[s] == kNoTexture) {
        GLuint name = 0;
        glGenTextures(1, &name);
        mTexIDs[s] = name;
    }
    if (!mTexNeedsUpload[s] && !hasDirtyPixels())
        return mTexIDs[s];
    // The upload flag stays set here, so a later call uploads once pixels exist.
    if (!mImage.hasPixels())
        return 0;
    // The enable state is restored below, but an upload leaves this texture bound.
    const bool wasEnabled = glIsEnabled(GL_TEXTURE_2D);
    if (!wasEnabled)
        glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mTexIDs[s]);
    setClampedLinear();
    if (mTexNeedsUpload[s]) {
        // A full upload replaces the name, so callers must not keep an ID from an earlier call.
        GLuint name = mTexIDs[s];
        glDeleteTextures(1, &name);
        glGenTextures(1, &name);
        mTexIDs[s] = name;
        glBindTexture(GL_TEXTURE_2D, name);
        setClampedLinear();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mImage.width, mImage.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     mImage.pixels);
    } else {
        const int w = mImage.width, h = mImage.height;
        // With w = 10, a dirty range of 8 to 12 becomes 8 to 9.
        const int x0 = std::min(w - 1, std::max(0, int(mDirtyRect.x)));
        const int x1 = std::min(w - 1, std::max(x0, int(mDirtyRect.z)));
        const int y0 = std::min(h - 1, std::max(0, int(mDirtyRect.y)));
        const int y1 = std::min(h - 1, std::max(y0, int(mDirtyRect.w)));
        if (x1 >= x0 && y1 >= y0)
            uploadRect(mImage, x0, y0, x1, y1);
    }
    if (!wasEnabled)
        glDisable(GL_TEXTURE_2D);
    mDirtyRect = kCleanRect;
    mTexNeedsUpload[s] = 0;
    return mTexIDs[s];
}
