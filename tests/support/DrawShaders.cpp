/*
 * Adds named draw shaders to the application's catalogue and initialises everything catalogued
 * there.
 */
#include "support/DrawShaders.h"

#include "document/Favels.h"
#include "render/ShaderCatalogue.h"
#include "render/TykShader.h"

#include <set>
#include <vector>
#include <string>

namespace testsupport {

void installDrawShaders(std::initializer_list<const char*> names)
{
    static std::set<std::string> made;
    std::vector<TykShader*>& shaders = FavelApp::instance().getShaderCatalogue().mDrawShaders;
    for (const char* name : names) {
        if (!made.insert(name).second)
            continue;
        const std::string base = std::string(FAVELS_SOURCE_DIR "/Resources/Shaders/Draw/") + name;
        shaders.push_back(ShaderCatalogue::makeDrawShader(base).release());
    }
    // Runs for shaders from earlier calls too, since GL programs belong to the context they were
    // linked in.
    for (TykShader* shader : shaders)
        shader->glInit();
}

} // namespace testsupport
