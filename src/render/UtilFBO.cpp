#include "render/UtilFBO.h"

#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "render/GLDiagnostics.h"
#include "render/TykFBO.h"

#include <cmath>
#include <cstring>

namespace Util {

void clearBuffer(QMath::Vec4 colour, bool force)
{
    if (colour.w == 0.0f && (force || Prefs::instance().HighSierraMode)) {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool floatTextureSupported()
{
    static bool read = false;
    static bool present = false;
    static bool allowed = true;
    Util::initGLExtensions();
    if (!read) {
        read = true;
        present = Settings::instance().getValue("allowFloatTextures", allowed);
    }
    return GLEW_ARB_texture_float && (!present || allowed);
}

bool checkForNaN(TykFBO* fbo, int stride)
{
    if (!fbo)
        return false;
    const int step = std::max(stride, 1);
    for (int i = 0; i < fbo->mNumTextures; ++i) {
        BinaryData data = fbo->toFloatData(i);
        const int count = data.valid ? data.size / int(sizeof(float)) : 0;
        for (int k = 0; k < count; k += step) {
            float value;
            std::memcpy(&value, data.data + std::size_t(k) * sizeof(float), sizeof value);
            if (std::isnan(value))
                return true;
        }
    }
    return false;
}

void checkFramebuffers()
{
    GLint draw = -1, read = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &read);
    if (glGetError() != GL_NO_ERROR || draw < 0 || read < 0)
        Util::debuggerBreak("Bad draw or read buffer");
}

} // namespace Util
