#pragma once
// STAND-IN: for the base of the widgets drawn in GL over the canvas (the panels'
// on-canvas widget framework); it keeps the centre and the visible, captured,
// hovered and modal flags with the base behaviour of each operation, and draws nothing.
#include "foundation/QMath.h"

class QPainter;

class CanvasWidget {
public:
    virtual ~CanvasWidget() = default;

    virtual int getCursor(bool precise) { return 2; }
    // Ages the widget while it is shown.
    virtual void update(float dt)
    {
        if (visible)
            age += dt;
    }
    virtual void show(QMath::Vec3 at, bool)
    {
        centre = at;
        visible = true;
        shown = true;
        age = 0.0f;
    }
    // Until first shown, the centre follows the mouse.
    virtual void mouseMove(QMath::Vec3 mouse)
    {
        if (!shown)
            centre = mouse;
        offset = mouse - centre;
        if (mouseIsOn(offset))
            hovered = true;
    }
    // A press that misses a modal widget hides it; true when the widget took the click.
    virtual bool click(bool down)
    {
        const bool hit = mouseIsOn(offset);
        if (down && !hit && modal)
            hide();
        return hit || modal;
    }
    virtual void hide()
    {
        visible = false;
        hovered = false;
    }
    virtual bool mouseIsOn(QMath::Vec3 offsetFromCentre) = 0;
    virtual void draw() = 0;
    virtual void drawOverlayText(QPainter*) {}
    virtual bool willTakeClick(QMath::Vec3 mouse)
    {
        if (visible && (captured || modal))
            return true;
        return mouseIsOn(mouse - centre);
    }

    QMath::Vec3 centre;
    bool visible = false;
    bool captured = false;
    bool hovered = false;
    bool modal = true;

protected:
    QMath::Vec3 offset;
    float age = 0.0f;
    bool shown = false;
};
