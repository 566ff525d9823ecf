#pragma once
// The annotations in shader source files that describe a shader to the rest of
// the program: its parameters, presets, description, category, padding and flags.
// Shader files can come from add-ons, so the reader takes any text: what it cannot
// understand it logs and skips, and it keeps to fixed limits.
#include <cstddef>
#include <string>

class ShaderProperties;

// The behaviour flags and the menu category of a shader, read together.
struct ShaderFlags {
    bool mAtomic = false;               // reads only the pixel it writes
    bool mBuiltIn = false;              // set by the catalogue, not by the annotations
    bool mFullscreen = false;           // needs the whole canvas
    bool mRequestMipmaps = false;       // its input gets mipmaps
    bool mImmediateBaking = false;      // brush strokes are baked at once
    bool mRealtimeAccumulation = false; // recorded; nothing reads it
    bool mDontPreview = false;          // the brush preview does not run it
    bool mAllowEraser = false;          // stays active while erasing
    std::string mCategory;              // empty when none is given
};

namespace ShaderAnnotations {

// A declaration line longer than this is not read.
constexpr std::size_t kMaxDeclarationLength = 1024;
// Beyond these counts further declarations and presets are dropped with a log line.
constexpr int kMaxUniforms = 256;
constexpr int kMaxPresets = 256;

// Reads the annotations of one prepared source text, adding to the parameter
// template (uniforms, presets, description, padding) and setting flags.
void parse(const std::string& text, ShaderProperties& parameters, ShaderFlags& flags);

// The number of preset values a uniform of that kind takes.
int componentCount(int kind);

} // namespace ShaderAnnotations
