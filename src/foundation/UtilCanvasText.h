#pragma once
// Short texts drawn over the canvas while it paints: tool readouts, labels, debug
// overlays. Formats are printf-style; the formatted text (at most 4095 characters)
// is drawn as it stands, never used as a format again. Without a painter of their
// own they use the canvas widget's, which exists only while the canvas paints.
// The result is false when nothing could be drawn. GUI thread only.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <string>

class QPainter;

namespace Util {

#if defined(__GNUC__)
#define FAVELS_PRINTF(formatIndex) __attribute__((format(printf, formatIndex, formatIndex + 1)))
#else
#define FAVELS_PRINTF(formatIndex)
#endif

// After a text draw that left a GL error, the next 19 basic draws draw nothing.
extern int gTextTryAgain;

// At (x, y), the baseline origin, in the painter's current coordinates.
bool drawText(QPainter* painter, int x, int y, const char* format, ...) FAVELS_PRINTF(4);
// In the colour (alpha as opacity) with the canvas's painter.
bool drawText(QMath::Vec4 colour, int x, int y, const char* format, ...) FAVELS_PRINTF(4);
// Turned by angle degrees about (x, y).
bool drawRotatedText(QMath::Vec4 colour, int x, int y, float angle, const char* format, ...) FAVELS_PRINTF(5);
// Light grey over a dark shadow one pixel down and right; lines 15 pixels apart.
bool drawPrettyText(int x, int y, const char* format, ...) FAVELS_PRINTF(3);
bool drawPrettyRotatedText(int x, int y, float angle, const char* format, ...) FAVELS_PRINTF(4);
// Centred on (x, y) at size pixels, with a soft dark halo; lines size pixels apart.
// With measure given nothing is drawn: it receives the width and the extent below y.
bool drawGUIText(int x, int y, QMath::Vec4 colour, const std::string& text, float size, QPainter* painter = nullptr,
                 QMath::Vec3* measure = nullptr);
// The text as drawGUIText draws it at size 20, cropped to its visible pixels.
ImageData captureGUIText(QMath::Vec4 colour, const char* format, ...) FAVELS_PRINTF(2);

#undef FAVELS_PRINTF

} // namespace Util
