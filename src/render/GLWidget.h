#pragma once
// The canvas: the one OpenGL widget, with a 2.1 compatibility context.
#include <GL/glew.h>

#include <QGLWidget>

class QPainter;

// STAND-IN: for the canvas widget of the render pipeline; it sets up GL, hides the
// splash screen once painting is under way and shows the clear colour.
class GLWidget : public QGLWidget {
    Q_OBJECT
public:
    explicit GLWidget(QWidget* parent = nullptr);

    // The format of every GL widget of the program: OpenGL 2.1, compatibility profile.
    static QGLFormat canvasFormat();

    // The painter of the paint under way, which texts over the canvas draw with;
    // null outside a paint, and for now always: this canvas paints with GL alone.
    QPainter* currentPainter() const { return mPainter; }
    // When the canvas last painted, on the profiler's clock.
    float lastPaintTime() const { return mLastPaint; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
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
    int mPaints = 0;
    QPainter* mPainter = nullptr;
    float mLastPaint = 0.0f;
};
