#pragma once
// The application's catalogue filled from the shipped shader folders once per
// process (the display modes keep the draw shaders they first find), and every
// shader linked again in the current test's context.
#include "document/Favels.h"
#include "render/ShaderCatalogue.h"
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

// The test effect of tests/fixtures/shaders/file, added to the catalogue's post effects
// under name the first time (the catalogue owns it) and linked in the current context.
inline TykShader* installTestEffect(const std::string& name, const std::string& file)
{
    TykShader* shader = FavelApp::instance().getPostShader(name);
    if (!shader) {
        const QString saved = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        shader = ShaderCatalogue::makeEffectShader(std::string(FAVELS_FIXTURES_DIR) + "/shaders/" + file, "").release();
        QDir::setCurrent(saved);
        FavelApp::instance().getShaderCatalogue().mPostShaders.push_back(shader);
    }
    shader->glInit();
    return shader;
}
