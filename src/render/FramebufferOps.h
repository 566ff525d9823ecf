#pragma once
// The copies and clears between framebuffers that every render pass shares.
#include "foundation/QMath.h"

#include <GL/glew.h>

struct DocData;
class TykFBO;

namespace Util {
// Draws a texture as a quad of quad pixels centred in the bound viewport of
// viewport pixels, on whole pixels so that an equal size copies exactly.
void drawTextureCentred(GLuint texture, QMath::IVec2 quad, QMath::IVec2 viewport, QMath::Vec4 colour);
// Draws attachment sa of source into attachment ta of target, cleared first,
// replacing what was there (no blending).
void drawFramebufferInto(TykFBO& source, int sa, TykFBO& target, int ta, QMath::IVec2 quad, QMath::Vec4 colour);
// Attachment sourceAttachment of source into attachment targetAttachment of
// target, centred: a smaller source gets a transparent border, a larger one is
// cropped around its centre.
void copyFramebuffer(TykFBO* source, TykFBO* target, int sourceAttachment, int targetAttachment);
// Clears the buffer to transparent, or its picture to the document's canvas colour
// when toBackground and the canvas is opaque; the glow attachment stays transparent.
void clearFramebuffer(TykFBO* buffer, bool toBackground, const DocData& doc);
} // namespace Util
