/*
 * Checks the context's extension list for shader support and keeps one TykShader per base path,
 * owned by the registry, so that loadShader() hands out the same pointer for the same name each
 * time.
 */
#include "render/TykShaderator.h"

#include "render/TykShader.h"

#include <GL/glew.h>

#include <cstdio>
#include <sstream>

namespace {

// Whether the extension string holds the name as a whole word.
bool hasExtension(const char* extensions, const std::string& name)
{
    if (!extensions)
        return false;
    std::istringstream words(extensions);
    std::string word;
    while (words >> word) {
        if (word == name)
            return true;
    }
    return false;
}

} // namespace

TykShaderator& TykShaderator::instance()
{
    static TykShaderator registry;
    return registry;
}

// Defaulted here, where TykShader is a complete type, because destroying the map's unique_ptrs
// needs it.
TykShaderator::TykShaderator() = default;
TykShaderator::~TykShaderator() = default;

bool TykShaderator::init()
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    mSupported = true;
    if (!hasExtension(extensions, "GL_ARB_shader_objects")) {
        std::printf("GL_ARB_shader_objects extension not supported!\n");
        mSupported = false;
    }
    if (!hasExtension(extensions, "GL_ARB_shading_language_100")) {
        std::printf("GL_ARB_shading_language_100 extension not supported!\n");
        mSupported = false;
    }
    return mSupported;
}

TykShader* TykShaderator::loadShader(const std::string& name)
{
    std::unique_ptr<TykShader>& slot = mShaders[name];
    if (!slot) {
        // ok is not consulted: a shader whose files could not be read stays registered too, and
        // reloadAll() reaches it like the others.
        bool ok = false;
        slot = std::make_unique<TykShader>(name, ok);
    }
    return slot.get();
}

void TykShaderator::reloadAll()
{
    for (auto& entry : mShaders)
        entry.second->reload();
}
