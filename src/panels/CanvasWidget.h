#pragma once
// The base of the small widgets drawn with GL straight onto the canvas (the radial
// menu, the circle colour picker): position, show time and flags, and the shared
// part of showing, hiding, hit testing and click routing. Not a Qt widget.
#include "foundation/QMath.h"

class QPainter;

class CanvasWidget {
public:
    CanvasWidget() = default;
    virtual ~CanvasWidget() = default;

    // The cursor kind while the mouse is over the widget; 2 is a tool's default.
    virtual int getCursor(bool preciseCursors) { return 2; }
    // Ages the widget while it is shown.
    virtual void update(float dt);
    virtual void show(QMath::Vec3 pos, bool flag);
    // Until first shown, the centre follows the mouse.
    virtual void mouseMove(QMath::Vec3 pos);
    // True when the widget takes the click; a press that misses a modal widget hides it.
    virtual bool click(bool down);
    virtual void hide();
    virtual bool mouseIsOn(QMath::Vec3 offset) = 0;
    virtual void draw() = 0;
    virtual void drawOverlayText(QPainter*) {}
    // Whether the mouse at pos counts as over the widget.
    virtual bool willTakeClick(QMath::Vec3 pos);

    QMath::Vec3 mPos;
    QMath::Vec3 mMouseOffset;
    float mTimeShown = -1.0f; // below 0 until the first show
    float mShowTime = 0.0f;   // profiler clock at the last show, seconds
    bool mVisible = false;
    bool mMouseHeld = false; // a press that began on the widget is still held
    bool mHovered = false;   // the mouse has been over it since it was shown
    bool mModal = true;      // swallows every click while visible
};
