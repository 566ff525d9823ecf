/*
 * Times the stages of a frame by waiting for the GPU at each boundary and opening and closing
 * profiler blocks. Call begin, then the checkpoints, then end.
 */
#include "render/GLProfiler.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <GL/glew.h>

namespace {

const std::string kPrefix = "GLProf:  ";
const std::string kFullFrame = kPrefix + "Full Frame";
std::string gOpenBlock;
int gBlocksThisFrame = 0;

bool profiling()
{
    return FavelApp::instance().mGLProfiling;
}

} // namespace

void glProfBeginFrame()
{
    if (!profiling())
        return;
    gBlocksThisFrame = 0;
    {
        // Work queued earlier is finished in a block of its own, so that it does not count towards
        // the full frame.
        ScopedBlock block(kPrefix + "Preframe Cleanup");
        glFinish();
    }
    quickprof::Profiler::instance().beginBlock(kFullFrame);
    gOpenBlock.clear();
}

void glProfCheckpoint(const std::string& name)
{
    if (!profiling())
        return;
    // The wait comes before the block is closed, so the GL work queued in a stage is charged to
    // that stage.
    glFinish();
    quickprof::Profiler& profiler = quickprof::Profiler::instance();
    if (!gOpenBlock.empty())
        profiler.closeBlock(kPrefix + gOpenBlock);
    gOpenBlock = name;
    ++gBlocksThisFrame;
    if (!name.empty())
        profiler.beginBlock(kPrefix + name);
}

void glProfEndFrame()
{
    if (!profiling())
        return;
    // The empty name closes the last stage without opening another, before the frame block around
    // it closes.
    glProfCheckpoint("");
    quickprof::Profiler::instance().closeBlock(kFullFrame);
}
