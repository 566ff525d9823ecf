#include "render/GLWidget.h"

#include "document/Favels.h"
#include "mainwindow/Startup.h"
#include "foundation/Loggin.h"
#include "mainwindow/MainWindow.h"

namespace {
// The splash goes once the canvas has painted this many times.
constexpr int kPaintsBeforeSplashHides = 3;
} // namespace

QGLFormat GLWidget::canvasFormat()
{
    QGLFormat format;
    format.setVersion(2, 1);
    format.setProfile(QGLFormat::CompatibilityProfile);
    return format;
}

GLWidget::GLWidget(QWidget* parent) : QGLWidget(canvasFormat(), parent)
{
    setMinimumSize(512, 300);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void GLWidget::initializeGL()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "GLWIDGET InitializeGL\n");
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK)
        log(LOG_ERROR, "GLEW couldn't load the OpenGL entry points:  %s\n",
            reinterpret_cast<const char*>(glewGetErrorString(status)));
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    FavelApp::instance().setGLContext(0);
}

void GLWidget::paintGL()
{
    ++mPaints;
    mLastPaint = Loggin::getCurrentTime();
    QWidget* splash = getMainGSS();
    if (mPaints >= kPaintsBeforeSplashHides && splash && splash->isVisible()) {
        Loggin::instance()(LOG_ECHO, "Hiding main GSS!\n");
        splash->hide();
        if (MainWindow* mainWindow = MainWindow::getMW())
            mainWindow->splashScreenDone();
    }
    FavelApp::instance().draw();
}

void GLWidget::resizeGL(int width, int height) { FavelApp::instance().setWindowSize(width, height); }
