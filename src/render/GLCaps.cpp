#include "render/GLCaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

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
    int major = 0, minor = 0;
    if (std::sscanf(text, "%d.%d", &major, &minor) < 1)
        return 0.0f;
    return float(major) + float(minor) / std::pow(10.0f, std::floor(std::log10(std::max(minor, 1)) + 1.0f));
}

} // namespace GLCaps

namespace Util {

QMath::IVec2 modifyBufferSizeToWork(QMath::IVec2 size, float* factor)
{
    const double maxSide = GLCaps::maxRenderbufferSize();
    const double width = std::max(size.x, 1);
    const double height = std::max(size.y, 1);
    const int64_t budget = int64_t(maxSide * maxSide / 7.1111116);
    double scale = std::min(1.0, maxSide / std::max(width, height));
    if (width * height > double(budget))
        scale = std::min(scale, std::sqrt(double(budget) / (width * height)));
    if (factor)
        *factor = float(scale);
    return QMath::IVec2(int(width * scale), int(height * scale));
}

} // namespace Util
