/*
 * Reports GL errors and unclosed glBegin calls through the log and debuggerBreak, and sets up the
 * extension loader. The begin and end wrappers share one guard record that remembers where the
 * latest glBegin was made; it works only if both calls go through the wrappers.
 */
#include "render/GLDiagnostics.h"

#include "foundation/Loggin.h"

#include <GL/glu.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct BeginGuard {
    bool open = false;
    // Only the pointer is kept, so the file name must outlive the guard, as a __FILE__ literal
    // does.
    const char* file = "";
    int line = 0;
    std::vector<std::string> stack;
};

BeginGuard& beginGuard()
{
    static BeginGuard guard;
    return guard;
}

} // namespace

GLenum __checkGLErrors(const char* file, int line, const char* function)
{
    // Reading the code also clears it. Do not call this between glBegin and glEnd, where
    // glGetError is itself an error.
    GLenum code = glGetError();
    if (code != GL_NO_ERROR)
        Util::glErrorCallback(code, file, line, function);
    return code;
}

void glDebugBegin(GLenum mode, const char* file, int line)
{
    BeginGuard& guard = beginGuard();
    // Checked before the record is overwritten, so that the message can name both places. The new
    // glBegin is still issued afterwards.
    if (guard.open) {
        const char* block = guard.stack.empty() ? "no block" : guard.stack.back().c_str();
        Util::debuggerBreak("Didn't glEnd... (begin at %s:%i in %s, again at %s:%i)", guard.file, guard.line, block,
                            file, line);
    }
    glBegin(mode);
    guard.open = true;
    guard.file = file;
    guard.line = line;
    guard.stack = getScopedBlockStackTrace();
}

void glDebugEnd(const char* file, int line)
{
    glEnd();
    beginGuard().open = false;
}

namespace Util {

void glErrorCallback(GLenum code, const char* file, int line, const char* name)
{
    const GLubyte* text = gluErrorString(code);
    char unknown[40];
    // gluErrorString gives null for codes it does not know, so the number is shown in hex instead.
    if (!text)
        std::snprintf(unknown, sizeof unknown, "Unknown GL Error %x", unsigned(code));
    const char* description = text ? reinterpret_cast<const char*>(text) : unknown;
    Loggin::instance()(LOG_WARN, "Detected OpenGL error: %s at %s:%i (%s)\n", description, file, line,
                       name ? name : "");
}

bool initGLExtensions()
{
    // Retried until it works: a call before any context is current fails.
    static bool ok = false;
    if (!ok) {
        // Must be set before glewInit, which then also loads entry points the driver does not
        // advertise.
        glewExperimental = GL_TRUE;
        GLenum result = glewInit();
        ok = result == GLEW_OK;
        // glewInit can leave GL_INVALID_ENUM behind; it is not ours to report.
        glGetError();
        if (!ok)
            Loggin::instance()(LOG_WARN, "GLEW init result:  %s\n", glewGetErrorString(result));
    }
    return ok;
}

void logGLFunction(const char* name, const void* entryPoint)
{
    Loggin::instance()(LOG_INFO, "Function %s %s \n", name, entryPoint ? "exists" : "does not exist!");
}

} // namespace Util
