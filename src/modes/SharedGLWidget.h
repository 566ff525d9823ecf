#pragma once
// A settings pane's GL preview: a GL widget that shares the objects (shaders,
// textures) of the context current when it is made, the canvas's while the modes
// and their panes are built, so that a mode draws into it as it draws the canvas.
#include <QGLWidget>

class SharedGLWidget : public QGLWidget {
public:
    explicit SharedGLWidget(QWidget* parent = nullptr) : QGLWidget(parent, currentWidget()) {}

private:
    static const QGLWidget* currentWidget()
    {
        const QGLContext* current = QGLContext::currentContext();
        return current ? dynamic_cast<const QGLWidget*>(current->device()) : nullptr;
    }
};
