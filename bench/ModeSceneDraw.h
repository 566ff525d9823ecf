#pragma once
// The step the cell drawing benchmarks time: a display mode's scene drawn into the
// target, cleared to transparent black first, and finished before it returns.
#include "geometry/FavelDrawer.h"
#include "render/TykFBO.h"

#include <GL/glew.h>

namespace bench {

inline bool drawModeScene(TykFBO& target, FavelDrawer& drawer, const RenderData& rd)
{
    target.enable();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const bool drew = drawer.drawScene(rd);
    glFinish();
    target.disable();
    return drew;
}

} // namespace bench
