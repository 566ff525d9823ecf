#pragma once
// The settings pane of a display mode: a widget that is also the mode's
// DrawerUIBase. It wires the controls of a subclass's form to its handlers, turns
// finished edits into undo points, borrows the shared colour picker, forwards mouse
// and a few keys to its mode, hosts an optional GL preview, and owns the container
// of the mode's brush options that the main window shows in its top strip.
#include "geometry/DrawerUIBase.h"

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <string>

class ColorPickerHost;
class QGLWidget;

class FavelDrawerWidget : public QWidget, public DrawerUIBase {
    Q_OBJECT
public:
    FavelDrawerWidget();
    ~FavelDrawerWidget() override;

    // The shared picker the pane's colour calls use; null detaches it.
    void attachColorPickers(ColorPickerHost* pickers);
    // The canvas, for a pane that draws its pictures in the canvas's context.
    virtual void attachCanvas(QGLWidget*) {}

public slots:
    virtual void controlChanged(const int&) {}
    virtual void controlChanged(const double&) {}
    virtual void buttonHit() {}
    virtual void colorChanged(const QColor& color);
    virtual void cancelColor();
    virtual void triggerUndoState();
    virtual void createSpeedPaintEntry();
    void updateGL() override {}
    virtual void menuAction(QAction*) {}
    virtual void showActionMenu(const QPoint&) {}
    QMath::Vec3 getMousePosInGLWidget(bool clampToBorder) override;
    void updateUI() override { drawGL(); }
    bool isVisible() override { return !isHidden(); }
    void drawGL() override { paintgl(); }
    // Lets the mode draw its own interface, into the GL preview when there is one.
    virtual void paintgl();
    void showColorPicker() override;
    void updateInterfaceForCurrentVersion() override { updateUI(); }
    // Connects a control's value signal to controlChanged or buttonHit and, with
    // undoRedo, its release or end of editing to triggerUndoState.
    virtual void hookUpControl(QWidget* control, bool undoRedo);
    void hookUpControl(QWidget* control) { hookUpControl(control, true); }
    // Shape brushes: the plain pane has none.
    virtual bool selectBrush(unsigned int mode) { return false; }
    virtual bool nextBrush() { return false; }
    virtual bool previousBrush() { return false; }

    QGLWidget* getGLWidget() const { return mGLWidget; }
    QWidget* getBrushOptionsWidget() const { return mBrushOptionsWidget; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Whether this pane opened the shared picker last.
    bool isColorClient() const;
    // Starts the open picker at a colour, truncated to whole 1/255 steps and kept as
    // the colour a cancel restores.
    void startPickerAt(QMath::Vec4 color);
    ColorPickerHost* colorPickers() const { return mPickers; }

    QColor mSavedColor;
    QGLWidget* mGLWidget = nullptr;
    // The main window's strip adopts the container; it is the pane's all the same.
    QPointer<QWidget> mBrushOptionsWidget;
    bool mUpdatingUI = false;

private:
    void forwardKey(QKeyEvent* event, bool pressed);

    ColorPickerHost* mPickers = nullptr;
};

namespace DrawerPane {
// Whether widgets can be made: there is a widget application object.
bool canMakeWidgets();
// The picture at path, tinted with the interface colour, for every mode and state of
// an icon; empty when it cannot be read.
QIcon tintedIcon(const std::string& path);
// A pane of the given kind for a mode; null (the mode keeps a dummy) without an application object.
template <class Pane> DrawerUIBase* make() { return canMakeWidgets() ? new Pane() : nullptr; }
} // namespace DrawerPane
