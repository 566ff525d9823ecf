#pragma once
// The application's catalogue filled from the shipped shader folders once per
// process (the display modes keep the draw shaders they first find), and every
// shader linked again in the current test's context.
#include "document/Favels.h"
#include "render/TykShader.h"

#include <QDir>

#include <string>

inline void installShippedShaders()
{
    static bool installed = false;
    ShaderCatalogue& c = FavelApp::instance().getShaderCatalogue();
    const QString saved = QDir::currentPath();
    QDir::setCurrent(FAVELS_SOURCE_DIR);
    if (!installed) {
        installed = true;
        FavelApp::instance().discoverShaders();
    }
    for (auto* list : {&c.mBlendShaders, &c.mPostShaders, &c.mDrawShaders, &c.mGlowShaders}) {
        for (TykShader* shader : *list)
            shader->glInit();
    }
    if (c.mGlowBlurShader)
        c.mGlowBlurShader->glInit();
    QDir::setCurrent(saved);
}
