#pragma once
// What the GL set-up learned about the GPU, kept for the render code, and the
// render-target size rule that follows from it.
#include "foundation/QMath.h"

namespace GLCaps {
// The largest renderbuffer side the GPU reports; 4096 until the set-up has asked.
int maxRenderbufferSize();
void setMaxRenderbufferSize(int size);
// The leading number of the GL version string; 1.1 until the set-up has read it.
float glVersion();
void setGLVersion(float version);
// The leading number of a version string ("2.1 Mesa ..." gives 2.1); 0 when there is none.
float parseVersion(const char* text);
} // namespace GLCaps

namespace Util {
// The size a render target may have: scaled down, aspect kept, so that neither side
// passes the largest renderbuffer M and the area stays within M * M / 7.1111116.
// A side below 1 counts as 1. The factor applied goes to factor when given.
QMath::IVec2 modifyBufferSizeToWork(QMath::IVec2 size, float* factor = nullptr);
} // namespace Util
