#pragma once
// How a display mode talks to its settings pane. The panes are widgets of the
// display-mode panels (src/modes); the geometry reaches them only through this
// interface and the DrawerPane functions, so it needs no widget header.
#include "foundation/QMath.h"

class FavelDrawer;
class FavelDrawerWidget;

class DrawerUIBase {
public:
    virtual ~DrawerUIBase() = default;

    virtual void updateUI() = 0;
    virtual void setDrawer(FavelDrawer* drawer) { mDrawer = drawer; }
    virtual bool isVisible() = 0;
    // Redraws the pane's GL preview.
    virtual void drawGL() = 0;
    // The mouse in the GL preview, -1..1 across it with y up.
    virtual QMath::Vec3 getMousePosInGLWidget(bool clampToBorder) { return QMath::Vec3(); }
    virtual void showColorPicker() {}
    virtual void updateInterfaceForCurrentVersion() {}
    // Called once for every mode after the main window is complete.
    virtual void finishInit() {}
    // x, y, width, height of the visible part of the GL preview.
    virtual QMath::Vec4 getVisibleGLRect() { return QMath::Vec4(); }
    virtual void updateGL() {}

protected:
    FavelDrawer* mDrawer = nullptr;
    bool mInitDone = false;
};

// The pane of a mode that has none: every call does nothing.
class DrawerUIDummy : public DrawerUIBase {
public:
    void updateUI() override {}
    bool isVisible() override { return false; }
    void drawGL() override {}
};

// The widget side of a pane (src/modes/FavelDrawerWidget.cpp).
namespace DrawerPane {
// A plain pane with no controls; null when no widget can be made (no application object).
DrawerUIBase* makePlain();
// Deletes a pane made by makePlain or a mode; widgets only while the application object lives.
void release(DrawerUIBase* pane);
// The pane as a widget, or null.
FavelDrawerWidget* asWidget(DrawerUIBase* pane);
// Shows or hides the pane's companion widget, the mode's brush options.
void showCompanion(DrawerUIBase* pane, bool show);
// Shows the pane widget and has it repaint.
void showAndRepaint(DrawerUIBase* pane);
// The pane's shape brushes; false when it has none.
bool selectBrush(DrawerUIBase* pane, unsigned int mode);
bool nextBrush(DrawerUIBase* pane);
bool previousBrush(DrawerUIBase* pane);
} // namespace DrawerPane
