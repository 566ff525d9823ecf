// What a layer's effects need of the loaded shaders themselves.
#include "document/Layer.h"

#include "document/Favels.h"
#include "render/TykShader.h"

#include <algorithm>

bool Layer::hasFullscreenPFX() const
{
    const FavelApp& app = FavelApp::instance();
    return std::any_of(mPostEffects.begin(), mPostEffects.end(), [&](const std::shared_ptr<ShaderProperties>& set) {
        const TykShader* shader = set->enabled ? app.getPostShader(set->name) : nullptr;
        return shader && shader->mProperties.name == set->name && shader->mFullscreen;
    });
}
