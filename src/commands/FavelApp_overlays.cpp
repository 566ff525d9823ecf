// The on-canvas overlays, the radial menu and the floating colour picker: showing
// and hiding them, which one takes input first, drawing it, and the cursor.
#include "document/Favels.h"

#include "color/CircleColorPicker.h"
#include "commands/RadialMenu.h"
#include "foundation/Prefs.h"
#include "tools/ToolBase.h"

#include <GL/glew.h>

using QMath::Vec3;

namespace {
// Overlays take the mouse in window pixels, flat.
Vec3 flat(Vec3 p) { return Vec3(p.x, p.y, 0.0f); }
} // namespace

// Defined here, where the widget headers are included, so that delete sees a full type.
void FavelApp::OverlayDeleter::operator()(CanvasWidget* overlay) const { delete overlay; }

// Built on the first request and kept, so callers never get null and later calls return the same
// menu.
CanvasWidget* FavelApp::getRadialMenu()
{
    if (!mRadialMenu)
        mRadialMenu.reset(new RadialMenu());
    return mRadialMenu.get();
}

CanvasWidget* FavelApp::getCirclePicker()
{
    if (!mCirclePicker)
        mCirclePicker.reset(new CircleColorPicker());
    return mCirclePicker.get();
}

// The menu takes the front even from an open picker, which gets it back through updateOverlays
// once the menu has closed.
void FavelApp::showRadialMenu(bool flag)
{
    mActiveOverlay = getRadialMenu();
    mActiveOverlay->show(flat(mInput.rawMouse()), flag);
}

void FavelApp::toggleRadialMenu()
{
    if (getRadialMenu()->mVisible)
        hideRadialMenu();
    else
        showRadialMenu(false);
}

// mActiveOverlay stays set here; updateOverlays replaces it when it finds the menu no longer
// visible.
void FavelApp::hideRadialMenu() { getRadialMenu()->hide(); }

// Tests the pointer instead of calling getRadialMenu, which would build a menu just to answer no.
bool FavelApp::radialMenuShown() const { return mRadialMenu && mRadialMenu->mVisible; }

// Opens at the picker's last position, at the window's middle the first time, or at the mouse,
// which overrides both.
void FavelApp::showCirclePicker(bool atMouse)
{
    CanvasWidget* picker = getCirclePicker();
    Vec3 at = picker->mPos;
    // Never shown yet: the middle of the window.
    if (picker->mTimeShown < 0.0f)
        at = Vec3(float(mView.windowWidth() / 2), float(mView.windowHeight() / 2), 0.0f);
    if (atMouse)
        at = flat(mInput.rawMouse());
    picker->show(at, false);
    // An open radial menu stays in front.
    if (!mActiveOverlay)
        mActiveOverlay = picker;
}

void FavelApp::toggleCirclePicker(bool atMouse)
{
    if (circlePickerIsVisible())
        hideCirclePicker();
    else
        showCirclePicker(atMouse);
}

void FavelApp::hideCirclePicker() { getCirclePicker()->hide(); }

void FavelApp::hideActiveOverlay()
{
    if (!mActiveOverlay)
        return;
    mActiveOverlay->hide();
    mActiveOverlay = nullptr;
}

bool FavelApp::circlePickerIsVisible() { return getCirclePicker()->mVisible; }

bool FavelApp::mouseIsOverWidget()
{
    // A left button that is down but not held by the overlay belongs to a drag begun elsewhere, so
    // crossing the overlay must not interrupt it.
    if (!mActiveOverlay || (mouseDown(LEFT_BUTTON) && !mActiveOverlay->mMouseHeld))
        return false;
    return mActiveOverlay->willTakeClick(flat(mInput.rawMouse()));
}

bool FavelApp::updateOverlays(float dt)
{
    if (!mActiveOverlay)
        return false;
    mActiveOverlay->update(dt);
    // A closed overlay hands the front to the picker when that is still open.
    if (!mActiveOverlay->mVisible) {
        // When the picker itself has just closed, it is not visible either and the front becomes
        // empty.
        CanvasWidget* picker = getCirclePicker();
        mActiveOverlay = picker->mVisible ? picker : nullptr;
    }
    return mActiveOverlay && mActiveOverlay->mVisible;
}

// Draws whichever overlay is in front, the picker included, with the fixed-function pipeline.
void FavelApp::drawRadialMenu()
{
    if (!mActiveOverlay || !mActiveOverlay->mVisible)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glUseProgram(0);
    // Counting down leaves unit 0 active for the drawing that follows.
    for (int unit = 4; unit >= 0; --unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int width = mView.windowWidth(), height = mView.windowHeight();
    glViewport(0, 0, width, height);
    // One unit is one window pixel, with the origin at the bottom left.
    glOrtho(0, width, 0, height, -5, 5);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    mActiveOverlay->draw();
    mActiveOverlay->drawOverlayText(nullptr);
    // The mode is named before each pop, since the overlay's drawing may have left another matrix
    // selected.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

int FavelApp::getCursor()
{
    const bool precise = Prefs::instance().UsePreciseCursors;
    if (mouseIsOverWidget())
        return mActiveOverlay->getCursor(precise);
    ToolBase* tool = getActiveTool();
    return tool ? tool->getCursor(precise) : 2;
}

bool FavelApp::widgetMouseClick(MouseButton button, bool down)
{
    if (!mActiveOverlay || !mActiveOverlay->mVisible)
        return false;
    if (button == LEFT_BUTTON)
        return mActiveOverlay->click(down);
    // Another button only closes a modal overlay.
    if (!down || !mActiveOverlay->mModal)
        return false;
    mActiveOverlay->hide();
    return true;
}

bool FavelApp::widgetMouseMotion(int x, int y)
{
    if (!mActiveOverlay)
        return false;
    // Hovering is passed on too, but the motion is claimed only while the overlay holds the mouse.
    mActiveOverlay->mouseMove(Vec3(float(x), float(y), 0.0f));
    return mActiveOverlay->mMouseHeld;
}
