#pragma once
// The grid and shaders of the benchmarks that draw cels through a display mode.
#include "OneCelDocument.h"
#include "document/Favels.h"
#include "render/ShaderCatalogue.h"
#include "render/TykShader.h"

#include <initializer_list>
#include <string>

namespace bench {

// A side x side grid whose canvas is the whole grid, and the shipped draw shaders of
// those names in the application's catalogue.
inline void useGridWithDrawShaders(int side, std::initializer_list<const char*> shaders)
{
    useGridAsCanvas(side);
    FavelApp& app = FavelApp::instance();
    const std::string file = __FILE__;
    const std::string folder = file.substr(0, file.rfind('/')) + "/../Resources/Shaders/Draw/";
    bool ok = false;
    for (const char* shader : shaders)
        app.getShaderCatalogue().mDrawShaders.push_back(new TykShader(folder + shader, ok));
}

} // namespace bench
