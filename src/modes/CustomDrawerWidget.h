#pragma once
// The Custom mode's settings pane: the selected corner's coordinates, the corner
// count, spacing and row offset of the tiling, flips and the column turn, the preset
// grid with its context menu, saving, loading and resetting the shape, zooming the
// shape editor, and the editor's keys (S snaps, Backspace deletes a corner, Space pans).
// The editor picture and the preset icons are drawn in the canvas's context and shown
// as pixmaps: the pane has no GL of its own.
#include "modes/FavelDrawerWidget.h"

#include <QPointer>

class CustomDrawer;
class QMenu;
class Ui_CustomDrawer;

class CustomDrawerWidget : public FavelDrawerWidget {
public:
    CustomDrawerWidget();
    ~CustomDrawerWidget() override;

    void setDrawer(FavelDrawer* drawer) override;
    void controlChanged(const int& value) override;
    void controlChanged(const double& value) override;
    void buttonHit() override;
    void triggerUndoState() override;
    void menuAction(QAction* action) override;
    void showActionMenu(const QPoint& at) override;
    QMath::Vec3 getMousePosInGLWidget(bool clampToBorder) override;
    void updateUI() override;
    // The preset list made again, and the grid's entries for it.
    void updateInterfaceForCurrentVersion() override;
    // The grid's entries: "Preset..." and one per preset of the mode's list, named
    // without icons until the icon pass.
    void fillPresetGrid();
    void attachCanvas(QGLWidget* canvas) override;
    // The editor picture in mGLWidget, drawn at the label's size.
    void updateGL() override;
    void paintgl() override { updateGL(); }
    // The preset icons are made again at the next paint from the pane's third on.
    void remakeIcons() { mRemakeIcons = true; }
    // The grid again with one icon per preset.
    void paintPreview();
    // The selected corner as cell (0, 0) draws it.
    void updateCoords();

    Ui_CustomDrawer* mUi;
    CustomDrawer* mCustomDrawer = nullptr;
    QMenu* mActionMenu = nullptr;
    bool mRemakeIcons = false;
    // The pane's paint events so far: the icons wait for the third, when the window is up.
    int mPaints = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A spacing or the offset moved: the centres and the selection outline follow.
    void layoutChanged();
    // Makes the canvas's context current; false without a usable canvas.
    bool canvasCurrent();

    QPointer<QGLWidget> mCanvas;
};
