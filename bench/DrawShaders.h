#pragma once
// The grid and shaders of the benchmarks that draw cels through a display mode.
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
    FavelApp::FAVEL_WIDTH = side;
    FavelApp::FAVEL_HEIGHT = side;
    FavelApp& app = FavelApp::instance();
    DocData& doc = app.getDocData();
    doc.x0 = doc.y0 = 0;
    doc.x1 = doc.y1 = side;
    const std::string file = __FILE__;
    const std::string folder = file.substr(0, file.rfind('/')) + "/../Resources/Shaders/Draw/";
    bool ok = false;
    for (const char* shader : shaders)
        app.getShaderCatalogue().mDrawShaders.push_back(new TykShader(folder + shader, ok));
}

} // namespace bench
