#include "textures/Texturer.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "render/GLResources.h"

#include <GL/glew.h>

#include <algorithm>

void Texturer::setParametersForFavture(int)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

const QMath::Matrix& Texturer::getTextureMatrix(int slot) const
{
    static const QMath::Matrix identity;
    if (favtures.empty())
        return identity;
    return favtures[slot >= 0 && slot < slotCount() ? size_t(slot) : 0].matrix;
}

QMath::Matrix Texturer::getTextureMatrixInverse(int slot) const
{
    return slot >= 0 && slot < slotCount() ? favtures[size_t(slot)].inverse : QMath::Matrix();
}

void Texturer::setupStateForTexture(int slot)
{
    ScopedBlock block("setupStateForTexture");
    if (!slotHasPixels(slot)) {
        resetTextureState();
        return;
    }
    const Favture& favture = favtures[size_t(slot)];
    const bool onTop = favture.mappingMode == OnTop || favture.mappingMode == OnTopHideFavel;
    const bool additive = onTop && (favture.blendMode == Subtract || favture.blendMode == Overlay);
    glBlendEquationSeparate(onTop && favture.blendMode == Subtract ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD, GL_MAX);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    const std::vector<GLuint>& ids = FavelApp::instance().getGLResources().favtures;
    if (size_t(slot) < ids.size())
        glBindTexture(GL_TEXTURE_2D, ids[size_t(slot)]);
    GLint env = GL_MODULATE;
    if (favture.blendMode == Decal)
        env = GL_DECAL;
    else if (favture.blendMode == Overlay && !onTop)
        env = GL_ADD;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
}

void Texturer::resetTextureState()
{
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

float Texturer::getMaxOnTopFavtureSize() const
{
    float size = 0.0f;
    for (const Favture& favture : favtures) {
        if (favture.mappingMode == OnTop || favture.mappingMode == OnTopHideFavel)
            size = std::max(size, favture.scale);
    }
    return size;
}
