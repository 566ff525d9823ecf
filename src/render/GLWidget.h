#pragma once
// The canvas: the one OpenGL widget, with a 2.1 compatibility context. It paints a
// frame when something changed or a window over it went away, and gates all canvas
// input on its way to the application object; what it asks of the program around it
// goes to its host.
#include "render/GLWidgetTabletFilter.h"

#include <GL/glew.h>

#include <QGLWidget>

class CanvasHost;
class QPainter;

class GLWidget : public QGLWidget {
    Q_OBJECT
public:
    explicit GLWidget(QWidget* parent = nullptr);

    // The format of every GL widget of the program: OpenGL 2.1, compatibility profile,
    // with a stencil buffer, and no wait for the display's refresh.
    static QGLFormat canvasFormat();

    // The host lives at least as long as the canvas; null leaves the canvas without one.
    void setHost(CanvasHost* host) { mHost = host; }

    // The painter of the paint under way, which texts over the canvas draw with;
    // null outside a paint.
    QPainter* currentPainter() const { return mPainter; }
    // When the canvas last painted, on the profiler's clock.
    float lastPaintTime() const { return mLastPaint; }
    // Something the canvas shows changed: the next paint draws a frame.
    void setNeedsRepaint() { mNeedsRepaint = true; }
    bool needsRepaint() const { return mNeedsRepaint; }
    // Frames painted and swapped.
    int paintCount() const { return mPaintCount; }
    // The pen pressure of the last tablet event processed.
    float pressure() const { return mPressure; }

    void togglePressureBox(const int& on) { mShowPressureBox = on != 0; }
    // Logs a message at the echo level; formats longer than 7,000 characters are dropped.
    static void logGLMessage(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Input goes to the application object, which routes it to the tools (GLWidget_input.cpp).
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The frame itself, between the painter's set-up and the swap (GLWidget.cpp).
    void drawFrame();
    void finishPaint();
    // Mouse presses and releases the pen's state or the base tablet handler hold back.
    bool gateDrops(Qt::MouseButton button) const;
    // A press or double click asks for a frame, at most mMaxPressRepaintRate a second.
    bool requestPressRepaint();
    // Hands a pen sample back to Qt, which then delivers it as a mouse event; mouse
    // and key input is blocked while the base class's handler runs.
    void passTabletOn(QTabletEvent* event);
    // A pen sample the filter let through becomes pressure, motion and clicks.
    void processTabletEvent(QTabletEvent* event);
    // Where the pen is in widget pixels; false when outside the widget.
    bool penPosition(QTabletEvent* event, QPoint& at) const;
    void takeFocusForPen();

    CanvasHost* mHost = nullptr;
    bool mShowPressureBox = false;
    int mPaintCount = 0;
    float mPressure = 0.0f;
    bool mTabletDetected = false;
    float mMaxPressRepaintRate = 15.0f;
    float mLastRepaintRequest = 0.0f;
    bool mNeedsRepaint = true;
    bool mInputBlocked = false;
    QPainter* mPainter = nullptr;

    // The pen's stroke as the last tablet event left it, and when that came.
    bool mTabletStrokeActive = false;
    float mLastTabletTime = 0.0f;
    // A horizontal wheel event was seen: the device scrolls both ways by itself.
    bool mFoundTrackpad = false;
    // Set while tabletEvent works through the event queue itself.
    bool mPumpingEvents = false;
    bool mPaintedOnce = false;
    TabletFilter mTabletFilter;
    float mLastPaint = 0.0f;
};
