#pragma once
// The settings pane of a display mode: a widget that is also the mode's
// DrawerUIBase, with a companion widget for the mode's brush options.
#include "geometry/DrawerUIBase.h"

#include <QWidget>

// STAND-IN: for the plain settings pane (its control wiring and undo points, the
// borrowed colour picker, input forwarding and the GL preview); it is a pane with
// no controls whose brush-options companion is made hidden.
class FavelDrawerWidget : public QWidget, public DrawerUIBase {
    Q_OBJECT
public:
    FavelDrawerWidget();
    ~FavelDrawerWidget() override;

    void updateUI() override { drawGL(); }
    bool isVisible() override { return !isHidden(); }
    void drawGL() override { paintgl(); }
    // Lets the mode draw its own interface.
    virtual void paintgl();
    void updateInterfaceForCurrentVersion() override { updateUI(); }

    // Shape brushes: the plain pane has none.
    virtual bool selectBrush(unsigned int mode) { return false; }
    virtual bool nextBrush() { return false; }
    virtual bool previousBrush() { return false; }

    QWidget* getBrushOptionsWidget() const { return mBrushOptionsWidget; }

private:
    QWidget* mBrushOptionsWidget = nullptr;
};
