// Fuzz target of the shader annotation reader: every input is prepared as a shader file
// (it can come from an add-on) and its annotations read into a template. The reader
// keeps to its limits, and a layer's keyed copy of what it read writes a record that
// reads back to the same bytes, as a document that uses the shader is saved and opened.
#include "FuzzSupport.h"

#include "layers/ShaderProperties.h"
#include "render/ShaderAnnotations.h"
#include "render/ShaderSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string gFolder;

std::string recordOf(ShaderProperties& set) { return fuzzsupport::bytesOf(set.toData()); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    gFolder = fuzzsupport::startCoreApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzsupport::writeInput(gFolder, "input.frag", data, size);
    std::string text;
    if (!ShaderSource::prepare(path, {{"PREVIEW", true}}, true, text))
        return 0;
    ShaderProperties declarations;
    ShaderFlags flags;
    ShaderAnnotations::parse(text, declarations, flags);
    if (int(declarations.uniforms.size()) > ShaderAnnotations::kMaxUniforms ||
        int(declarations.presets.size()) > ShaderAnnotations::kMaxPresets)
        std::abort();
    ShaderProperties keyed = ShaderProperties::keyedCopy(&declarations);
    const std::string written = recordOf(keyed);
    ShaderProperties back;
    if (!back.fromData(written.data(), unsigned(written.size())) || recordOf(back) != written)
        std::abort();
    keyed.getPresetText(0.0f);
    keyed.getPaddingValue(0, 1.0f, 0);
    return 0;
}
