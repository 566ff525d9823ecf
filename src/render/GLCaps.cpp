/*
 * Keeps the GPU's size limit and GL version in process-wide variables, reads version numbers out
 * of text, and shrinks render-target sizes to fit the stored limit.
 */
#include "render/GLCaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <cstring>

namespace {
int gMaxRenderbufferSize = 4096;
float gGLVersion = 1.1f;
} // namespace

namespace GLCaps {

int maxRenderbufferSize()
{
    return gMaxRenderbufferSize;
}

void setMaxRenderbufferSize(int size)
{
    // A size of 0 or less is ignored, so the previous limit stays.
    if (size > 0)
        gMaxRenderbufferSize = size;
}

float glVersion()
{
    return gGLVersion;
}

void setGLVersion(float version)
{
    gGLVersion = version;
}

float parseVersion(const char* text)
{
    if (!text)
        return 0.0f;
    float version = 0.0f;
    // from_chars ignores the locale, which may use a decimal comma.
    auto result = std::from_chars(text, text + std::strlen(text), version);
    return result.ec == std::errc() ? version : 0.0f;
}

} // namespace GLCaps

namespace Util {

QMath::IVec2 modifyBufferSizeToWork(QMath::IVec2 size, float* factor)
{
    const double maxSide = GLCaps::maxRenderbufferSize();
    const double width = std::max(size.x, 1);
    const double height = std::max(size.y, 1);
    const int64_t budget = int64_t(maxSide * maxSide / 7.1111116);
    // The stricter of the side and area limits wins. With a limit of 4096 the area budget is
    // 2359295, so 3000 by 2000 fits by side but is scaled by about 0.627 to 1881 by 1254.
    double scale = std::min(1.0, maxSide / std::max(width, height));
    if (width * height > double(budget))
        scale = std::min(scale, std::sqrt(double(budget) / (width * height)));
    if (factor)
        *factor = float(scale);
    // Truncating keeps the result from rounding up past either limit.
    return QMath::IVec2(int(width * scale), int(height * scale));
}

} // namespace Util
