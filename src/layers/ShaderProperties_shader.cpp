// A parameter set made from a loaded shader's declarations.
#include "layers/ShaderProperties.h"

#include "render/TykShader.h"

ShaderProperties::ShaderProperties(const TykShader* shader)
    : ShaderProperties(keyedCopy(shader ? &shader->mProperties : nullptr))
{
}
