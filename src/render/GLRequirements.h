#pragma once
// What the program needs of the GL implementation (OpenGL 2.1, GLSL 1.2 and
// framebuffer objects) and the explanations shown when the machine lacks it.
#include <string>

namespace GLRequirements {

// Where the alerts send the user for help.
constexpr const char* kSupportPage = "https://favels.example.org/support";
constexpr const char* kSupportContact = "support@favels.example.org";

// Both strings exist and their leading numbers reach 2.1 and 1.2.
bool versionsSuffice(const char* glVersion, const char* glslVersion);

// The alert for a GL or GLSL version that is too old; null strings show as empty.
std::string versionAlertText(const char* renderer, const char* glVersion, const char* glslVersion);
// The alert for missing shaders (shadersMissing) or missing framebuffer objects.
std::string missingFeatureAlertText(bool shadersMissing);

} // namespace GLRequirements
