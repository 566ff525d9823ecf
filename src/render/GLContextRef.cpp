#include "render/GLContextRef.h"

#include <QOpenGLContext>

bool GLContextRef::anyCurrent() { return QOpenGLContext::currentContext() != nullptr; }

void GLContextRef::capture()
{
    mContext = QOpenGLContext::currentContext();
}

bool GLContextRef::canDeleteNow() const
{
    auto* made = static_cast<QOpenGLContext*>(mContext.data());
    if (!made)
        return false;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    return current && (current == made || QOpenGLContext::areSharing(current, made));
}
