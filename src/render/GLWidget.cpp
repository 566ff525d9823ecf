#include "render/GLWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "render/CanvasHost.h"
#include "render/GLDiagnostics.h"
#include "render/GLWidgetWarning.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPainter>
#include <QWindow>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Every paint draws until this many have been completed, changed or not.
constexpr int kPaintsAlwaysDrawn = 11;
// The first frames are on screen once this many paints have been completed.
constexpr int kFirstFramesShown = 2;
} // namespace

QGLFormat GLWidget::canvasFormat()
{
    QGLFormat format;
    format.setVersion(2, 1);
    format.setProfile(QGLFormat::CompatibilityProfile);
    format.setStencil(true);
    format.setDirectRendering(false);
    format.setSwapInterval(0);
    return format;
}

GLWidget::GLWidget(QWidget* parent) : QGLWidget(canvasFormat(), parent)
{
    setMinimumSize(512, 300);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoBufferSwap(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    installEventFilter(this);
    Loggin::instance()(LOG_ECHO, "GLWidget constructor done\n");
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The canvas's own window hears of exposures (a menu, tool tip or dialog over it
    // closing), which leave parts of the window to be drawn again.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    log(LOG_ECHO, "GL Format: Direct:  %i, swap interval: %i\n", int(format().directRendering()),
        format().swapInterval());
    CHECK_GL_ERRORS("GLWidget::initializeGL");
}

void GLWidget::resizeGL(int width, int height)
{
    FavelApp::instance().setWindowSize(width, height);
    mNeedsRepaint = true;
}

void GLWidget::paintEvent(QPaintEvent* event)
{
    if (!Util::blockEvents())
        QGLWidget::paintEvent(event);
}

bool GLWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle())
        mNeedsRepaint = true;
    // The pointer entering the canvas brings the keys along, unless a number is being typed.
    if (event->type() == QEvent::Enter && !qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    return QGLWidget::eventFilter(watched, event);
}

void GLWidget::dropEvent(QDropEvent*)
{
    Loggin::instance()(LOG_ECHO, "drop event on GLWidget!\n");
    mNeedsRepaint = true;
}

void GLWidget::logGLMessage(const char* format, ...)
{
    constexpr size_t kLongestFormat = 7000;
    if (std::strlen(format) > kLongestFormat)
        return;
    char text[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Loggin::instance()(LOG_ECHO, "%s", text);
}

void GLWidget::paintGL()
{
    // An unchanged canvas keeps the picture it shows; only the first frames always draw.
    if (!mNeedsRepaint && mPaintCount >= kPaintsAlwaysDrawn)
        return;
    // Once the quit has begun the window goes without showing another picture: a
    // render then would only make buffers at the end.
    if (mHost && mHost->quitting())
        return;
    mNeedsRepaint = false;
    ScopedBlock block("paintGL");
    FavelApp& app = FavelApp::instance();
    if (app.isBlocked())
        return;
    CHECK_GL_ERRORS("GLWidget::paintGL start");
    makeCurrent();
    QPainter painter;
    mPainter = &painter;
    app.setGLContext(0);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        // The window's framebuffer is not ready yet: the next repaint tries again.
        mPainter = nullptr;
        return;
    }
    if (!mPaintedOnce)
        app.windowShown();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawFrame();
    {
        ScopedBlock swap("SwapBuffers");
        swapBuffers();
    }
    CHECK_GL_ERRORS("GLWidget::paintGL swap");
    finishPaint();
    mPainter = nullptr;
}

void GLWidget::drawFrame()
{
    // A filled background would make every painter clear the scene as it begins; the
    // style sheet turns filling on.
    if (autoFillBackground())
        setAutoFillBackground(false);
    QPainter& painter = *mPainter;
    // The painter is open around the scene so that texts drawn during it reach the canvas.
    painter.begin(this);
    // A failing frame still ends with the overlays and the swap.
    try {
        FavelApp::instance().draw();
    } catch (...) {
        std::printf("Exception at FavelApp::draw!\n");
    }
    painter.end();
    CHECK_GL_ERRORS("FavelApp::draw");
    painter.begin(this);
    painter.setPen(Qt::gray);
    painter.setFont(font());
    painter.save();
    const FavelApp& app = FavelApp::instance();
    drawCanvasWarning(painter, width(), app.mWarningText, app.getWarningAlpha());
    painter.restore();
    drawReplayTimeLeft(painter, width(), int(app.mSpeedPaintLogger.replay().size()),
                       app.mSpeedPaintLogger.getTimeleft());
    painter.end();
}

void GLWidget::finishPaint()
{
    if (mHost && mPaintCount >= kFirstFramesShown)
        mHost->firstFramesShown();
    ++mPaintCount;
    mLastPaint = Loggin::getCurrentTime();
    if (!mPaintedOnce) {
        mPaintedOnce = true;
        Loggin::instance()(LOG_ECHO, "GLWIDGET Paint first time\n");
        FavelApp::instance().refreshFavture();
        // A second frame follows the first, now that the textures are made.
        mNeedsRepaint = true;
    }
}
