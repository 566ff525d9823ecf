#pragma once
// GPU time per named stage of a frame: each checkpoint waits for the GPU, so a
// stage's time includes the GL work it queued. Runs only while the application's
// GL profiling flag is on, because the waits slow every frame.
#include <string>

void glProfBeginFrame();
// Closes the open stage and, unless the name is empty, opens the named one.
void glProfCheckpoint(const std::string& name);
void glProfEndFrame();
