#pragma once
// The GL context in which an object's GL names were made. Names are deleted only
// while that context, or one that shares its objects, is current: after the
// context is gone its names are gone with it, and in another context the same
// numbers would name someone else's objects.
#include <QObject>
#include <QPointer>

class GLContextRef {
public:
    // Some GL context is current on this thread.
    static bool anyCurrent();
    // Remembers the current context (none when no context is current).
    void capture();
    bool canDeleteNow() const;
    // The context still exists (so names made in it still name something).
    bool isAlive() const { return !mContext.isNull(); }

private:
    // The QOpenGLContext, kept as a QObject so that this header can live beside
    // GLEW's (Qt's GL headers and GLEW's do not mix in one file).
    QPointer<QObject> mContext;
};
