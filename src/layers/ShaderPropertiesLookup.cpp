/*
 * Looks a uniform up by label or name in list order, so the first match wins and no match gives
 * null.
 */
#include "layers/ShaderProperties.h"

#include <algorithm>

namespace {
template <typename Uniforms> auto findUniform(Uniforms& uniforms, const std::string& name)
{
    auto it = std::find_if(uniforms.begin(), uniforms.end(),
                           [&](const GUIUniform& u) { return u.label == name || u.name == name; });
    // The pointer refers into the list, so replacing the list invalidates it.
    return it == uniforms.end() ? nullptr : &*it;
}
} // namespace

GUIUniform* ShaderProperties::getProperty(const std::string& name)
{
    return findUniform(uniforms, name);
}

const GUIUniform* ShaderProperties::getProperty(const std::string& name) const
{
    return findUniform(uniforms, name);
}
