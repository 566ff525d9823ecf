#pragma once
// The keys, mouse buttons, pen and pointer as the canvas last reported them.
// Window positions are in pixels with y from the bottom edge.
#include "foundation/QMath.h"

class InputState {
public:
    bool shiftDown() const { return mShiftDown; }
    bool optionDown() const { return mOptionDown; }
    bool commandDown() const { return mCommandDown; }
    bool capsLock() const { return mCapsLock; }
    void setShiftDown(bool down) { mShiftDown = down; }
    void setOptionDown(bool down) { mOptionDown = down; }
    void setCommandDown(bool down) { mCommandDown = down; }
    void setCapsLock(bool on) { mCapsLock = on; }

    // Buttons 0 left, 1 right, 2 middle.
    bool mouseDown(int button) const { return mMouseDown[button]; }
    bool anyMouseButtonDown() const { return mMouseDown[0] || mMouseDown[1] || mMouseDown[2]; }
    void setMouseDown(int button, bool down) { mMouseDown[button] = down; }

    // The pen's pressure (1 for the mouse) and the pressure the stroke last used.
    float penPressure() const { return mPenPressure; }
    float previousPenPressure() const { return mPreviousPenPressure; }
    void setPenPressure(float pressure) { mPenPressure = pressure; }
    void setPreviousPenPressure(float pressure) { mPreviousPenPressure = pressure; }

    // The pointer as reported, and where the screen shows it once snapped to a cell.
    QMath::Vec3 rawMouse() const { return mRawMouse; }
    QMath::Vec3 screenMouse() const { return mScreenMouse; }
    void setRawMouse(QMath::Vec3 p) { mRawMouse = p; }
    void setScreenMouse(QMath::Vec3 p) { mScreenMouse = p; }

    // The pen touches the tablet; its eraser end is the one in use.
    // The latest input came from the pen.
    bool usingTablet() const { return mUsingTablet; }
    void setUsingTablet(bool on) { mUsingTablet = on; }
    bool tabletContact() const { return mTabletContact; }
    bool usingTabletEraser() const { return mUsingTabletEraser; }
    void setTabletContact(bool on) { mTabletContact = on; }
    void setUsingTabletEraser(bool on) { mUsingTabletEraser = on; }

private:
    bool mShiftDown = false;
    bool mOptionDown = false;
    bool mCommandDown = false;
    bool mCapsLock = false;
    bool mMouseDown[3] = {false, false, false};
    float mPenPressure = 1.0f;
    float mPreviousPenPressure = 0.0f;
    QMath::Vec3 mRawMouse;
    QMath::Vec3 mScreenMouse;
    bool mUsingTablet = false;
    bool mTabletContact = false;
    bool mUsingTabletEraser = false;
};
