#include "foundation/UtilCanvasText.h"

namespace Util {

// STAND-IN: for the canvas text; no painter exists yet, so nothing is drawn.
bool drawText(QMath::Vec4, int, int, const char*, ...)
{
    return false;
}

} // namespace Util
