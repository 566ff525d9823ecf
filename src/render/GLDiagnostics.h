#pragma once
// The checks every GL-using area leans on: the error check after a group of GL
// calls, the begin/end guard, the one-time extension loader set-up and the log of
// which entry points the driver offers.
#include <GL/glew.h>

// Reads one GL error code (an error queued behind it waits for the next check),
// reports it when it is not 0 and returns it.
GLenum __checkGLErrors(const char* file, int line, const char* function);
#define CHECK_GL_ERRORS(function) __checkGLErrors(__FILE__, __LINE__, function)

// glBegin and glEnd that report a begin left open.
void glDebugBegin(GLenum mode, const char* file, int line);
void glDebugEnd(const char* file, int line);

namespace Util {
// Logs a GL error found after an operation, with its place.
void glErrorCallback(GLenum code, const char* file, int line, const char* name);
// Initialises the extension loader once per process; false when it failed.
bool initGLExtensions();
// Logs "Function <name> exists" or "... does not exist!" for an entry point.
void logGLFunction(const char* name, const void* entryPoint);
} // namespace Util
