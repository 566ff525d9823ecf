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
