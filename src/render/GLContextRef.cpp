#include "render/GLContextRef.h"

#include <QOpenGLContext>

#include <cstdlib>

namespace {

// Set as the process exits. Qt's record of the current context is torn down before
// the last statics holding GL names (the brush presets' tips) are, and their names go
// with the process anyway.
bool gExiting = false;

// Registered after Qt made that record (at the first look-up), so it runs before the
// record is torn down.
void noteTheExit()
{
    static const bool registered = std::atexit([] { gExiting = true; }) == 0;
    (void)registered;
}

} // namespace

bool GLContextRef::anyCurrent() { return QOpenGLContext::currentContext() != nullptr; }

void GLContextRef::capture()
{
    mContext = QOpenGLContext::currentContext();
    noteTheExit();
}

bool GLContextRef::canDeleteNow() const
{
    auto* made = static_cast<QOpenGLContext*>(mContext.data());
    if (!made || gExiting)
        return false;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    return current && (current == made || QOpenGLContext::areSharing(current, made));
}
