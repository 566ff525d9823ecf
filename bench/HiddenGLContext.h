#pragma once
// A Qt application with a hidden GL 2.1 compatibility context made current and GLEW
// set up, for the benchmarks that draw.
#include "QuietStdout.h"

#include <GL/glew.h>
#include <QApplication>
#include <QGLFormat>
#include <QGLWidget>

#include <memory>

namespace bench {

class HiddenGLContext {
public:
    // name: the program name Qt is given; it must outlive the application.
    explicit HiddenGLContext(char* name)
    {
        QuietStdout quiet;
        mArgv[0] = name;
        mApplication = std::make_unique<QApplication>(mArgc, mArgv);
        QGLFormat format;
        format.setVersion(2, 1);
        format.setProfile(QGLFormat::CompatibilityProfile);
        mWidget = std::make_unique<QGLWidget>(format);
        mWidget->resize(64, 64);
        mWidget->makeCurrent();
        glewExperimental = GL_TRUE;
        mReady = mWidget->isValid() && glewInit() == GLEW_OK;
        glGetError();
    }

    // Whether the context is current with GLEW's entry points loaded.
    bool ready() const { return mReady; }

private:
    int mArgc = 1;
    char* mArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> mApplication;
    std::unique_ptr<QGLWidget> mWidget;
    bool mReady = false;
};

} // namespace bench
