#pragma once
// Helpers around the framebuffers: clearing the bound buffer, whether float
// targets are used, and the NaN diagnostics that save a buffer as an image.
#include "foundation/QMath.h"

#include <string>

class TykFBO;

namespace Util {
// Clears colour and depth of the bound buffer. A transparent colour is preceded by
// an opaque red clear when forced or when the HighSierraMode preference is on
// (some drivers need a buffer cleared opaque before transparent).
void clearBuffer(QMath::Vec4 colour, bool force);
// The GPU offers float textures and the default setting "allowFloatTextures" does
// not forbid them (the setting is read once).
bool floatTextureSupported();
// Whether any stride-th float of any colour texture is NaN.
bool checkForNaN(TykFBO* fbo, int stride);
// All colour textures side by side in one image file with a label; false for a
// null buffer or when the file could not be written.
bool exportFBO(TykFBO* fbo, const std::string& path, const std::string& label);
// Reports a framebuffer binding that cannot be read.
void checkFramebuffers();
} // namespace Util

// Saves the buffer to "NaNcer.png" in the log folder and warns on the canvas when
// it holds a NaN.
void nancerCheck(TykFBO* fbo, const std::string& label);
