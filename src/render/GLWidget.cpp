#include "render/GLWidget.h"

#include "document/Favels.h"
#include "document/Startup.h"
#include "foundation/Loggin.h"
#include "mainwindow/MainWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

namespace {
// The splash goes once the canvas has painted this many times.
constexpr int kPaintsBeforeSplashHides = 3;

bool routedButton(Qt::MouseButton button, FavelApp::MouseButton& out)
{
    switch (button) {
    case Qt::LeftButton: out = FavelApp::LEFT_BUTTON; return true;
    case Qt::RightButton: out = FavelApp::RIGHT_BUTTON; return true;
    case Qt::MiddleButton: out = FavelApp::MIDDLE_BUTTON; return true;
    default: return false;
    }
}

void takeModifiers(Qt::KeyboardModifiers modifiers)
{
    FavelApp& app = FavelApp::instance();
    app.mShiftDown = modifiers & Qt::ShiftModifier;
    app.mOptionDown = modifiers & Qt::AltModifier;
    app.mControlDown = modifiers & Qt::ControlModifier;
}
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

namespace {
// A real mouse presses at full pressure; moves made from pen samples keep the pen's.
void takePressure(QMouseEvent* event)
{
    if (event->source() == Qt::MouseEventNotSynthesized)
        FavelApp::instance().mPenPressure = 1.0f;
}
} // namespace

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    takePressure(event);
    FavelApp::instance().mouseMotion(event->x(), event->y());
}

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    FavelApp::MouseButton button;
    if (!routedButton(event->button(), button))
        return;
    takePressure(event);
    FavelApp::instance().mouseMotion(event->x(), event->y());
    FavelApp::instance().mouseClick(button, true);
}

void GLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    FavelApp::MouseButton button;
    if (routedButton(event->button(), button))
        FavelApp::instance().mouseClick(button, false);
}

void GLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    FavelApp::instance().doubleClick(event->button() == Qt::RightButton);
}

void GLWidget::wheelEvent(QWheelEvent* event)
{
    takeModifiers(event->modifiers());
    FavelApp::instance().mouseWheel(0, -event->angleDelta().y());
}

// The pen's pressure is kept; Qt then sends the matching mouse events.
void GLWidget::tabletEvent(QTabletEvent* event)
{
    FavelApp::instance().mPenPressure = float(event->pressure());
    event->ignore();
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    FavelApp::instance().keyboard(event->key(), true, event->isAutoRepeat());
}

void GLWidget::keyReleaseEvent(QKeyEvent* event)
{
    FavelApp::instance().keyboard(event->key(), false, event->isAutoRepeat());
}

void GLWidget::focusOutEvent(QFocusEvent* event)
{
    QGLWidget::focusOutEvent(event);
    FavelApp::instance().lostFocus();
}
