#pragma once
// Draws pixels into the current viewport without a framebuffer of their own: a
// temporary texture per call, for rare paths such as uploads that do not fit; and a
// texture already made, drawn on one quad.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

namespace Util {
// position is the upper left corner in window pixels (GL's y grows upwards); with
// flip the first row of the data lands at the bottom. Data without pixels draws nothing.
void slowlyDrawImage(const ImageData& image, QMath::IVec2 position, bool flip, float scale);
// RGBA floats, width pixels to a row; fewer than one row draws nothing.
void slowlyDrawImage(const BinaryData& floats, int width, QMath::IVec2 position, bool flip, float scale);
// A texture on a quad with its top-left corner at (x, y), y up (images' rows run from
// the top), in the current colour and blending; texturing is off again afterwards.
void drawTexturedQuad(unsigned texture, float x, float y, float w, float h);
} // namespace Util
