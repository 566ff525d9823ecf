#pragma once
// Effects written into the test's home for the parameter editors, loaded without GL.
#include "render/TykShader.h"

#include "support/TestFiles.h"

#include <memory>
#include <string>

namespace editortest {

inline std::unique_ptr<TykShader> loadShader(const std::string& name, const std::string& fragment)
{
    const std::string base = testfiles::inHome("shaders/" + name);
    testfiles::writeFile(base + ".vert", "void main() { gl_Position = ftransform(); }\n");
    testfiles::writeFile(base + ".frag", fragment);
    bool ok = false;
    auto shader = std::make_unique<TykShader>(base, ok);
    return ok ? std::move(shader) : nullptr;
}

} // namespace editortest

namespace editortest {

// One of the program's own post effects, as the shader discovery links it.
inline std::unique_ptr<TykShader> loadEffect(const std::string& fileName)
{
    const std::string folder = std::string(FAVELS_SOURCE_DIR) + "/Resources/Shaders/Post Effects/";
    const std::string name = fileName.substr(0, fileName.size() - 5);
    bool ok = false;
    auto shader = std::make_unique<TykShader>(folder + "Header", folder + fileName, folder + name, ok);
    return ok ? std::move(shader) : nullptr;
}

} // namespace editortest
