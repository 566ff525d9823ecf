#pragma once
// Empties the application's shader catalogue, so that shaders one test found do not
// answer for another test of the same process.
#include "document/Favels.h"
#include "render/TykShader.h"

inline void emptyShaderCatalogue()
{
    ShaderCatalogue& c = FavelApp::instance().mShaders;
    for (auto* list : {&c.mBlendShaders, &c.mPostShaders, &c.mDrawShaders, &c.mGlowShaders, &c.mPixelToolShaders}) {
        for (TykShader* shader : *list)
            delete shader;
        list->clear();
    }
    delete c.mGlowBlurShader;
    c.mGlowBlurShader = nullptr;
}
