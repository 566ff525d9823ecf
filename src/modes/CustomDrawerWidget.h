#pragma once
// The Custom mode's settings pane: the selected corner's coordinates, the corner
// count, spacing and row offset of the tiling, flips and the column turn, the preset
// grid with its context menu, saving, loading and resetting the shape, zooming the
// shape editor, and the editor's keys (S snaps, Backspace deletes a corner, Space pans).
#include "modes/FavelDrawerWidget.h"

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
    // The grid's entries: "Preset..." and one per preset of the mode's list.
    void fillPresetGrid();
    // The selected corner as cell (0, 0) draws it.
    void updateCoords();

    Ui_CustomDrawer* mUi;
    CustomDrawer* mCustomDrawer = nullptr;
    QMenu* mActionMenu = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // A spacing or the offset moved: the centres and the selection outline follow.
    void layoutChanged();
};
