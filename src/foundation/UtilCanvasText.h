#pragma once
// Short texts drawn over the canvas while it paints.
#include "foundation/QMath.h"

namespace Util {
// STAND-IN: for the canvas text helpers, which paint with the canvas widget's
// painter; until the canvas has one there is nothing to draw with, and the text
// is dropped.
bool drawText(QMath::Vec4 colour, int x, int y, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
} // namespace Util
