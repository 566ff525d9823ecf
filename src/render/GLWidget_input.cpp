// The canvas's input: mouse, pen, wheel and key events become calls on the
// application object, with window positions measured from the top-left corner.
// Pen samples pass a rate filter, and mouse events that merely copy the pen's are
// held back by the input gate.
#include "render/GLWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilKeyNames.h"
#include "render/CanvasHost.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>

namespace {

// The mouse's eraser-end flag outlives the pen by this long.
constexpr float kPenEraserLinger = 0.1f;
// A pen motion slower than this lets the queued events through before the next one.
constexpr float kSlowPenMotion = 0.01f;

FavelApp::MouseButton routedButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return FavelApp::RIGHT_BUTTON;
    case Qt::MiddleButton: return FavelApp::MIDDLE_BUTTON;
    default: return FavelApp::LEFT_BUTTON;
    }
}

void press(FavelApp::MouseButton button, int x, int y)
{
    FavelApp& app = FavelApp::instance();
    app.mouseMotion(x, y);
    app.mouseClick(button, true);
}

void takeCommand(Qt::KeyboardModifiers modifiers)
{
    FavelApp::instance().input().setCommandDown(modifiers & Qt::ControlModifier);
}

// Alt pressed or released while the canvas had no keys is caught up with here;
// true when the Option state changed.
bool takeOption(Qt::KeyboardModifiers modifiers)
{
    FavelApp& app = FavelApp::instance();
    const bool alt = modifiers & Qt::AltModifier;
    if (alt == app.optionDown())
        return false;
    app.keyboard(Qt::Key_Alt, alt, false);
    return true;
}

bool isArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down; }

// A spin box or line edit with the focus owns the keys.
bool focusTakesKeys()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QAbstractSpinBox*>(focus) || qobject_cast<QLineEdit*>(focus);
}

} // namespace

bool GLWidget::gateDrops(Qt::MouseButton button) const
{
    const bool right = button == Qt::RightButton;
    if (FavelApp::instance().tabletContact())
        return !right || mTabletStrokeActive;
    return mTabletStrokeActive || (mInputBlocked && !right);
}

bool GLWidget::requestPressRepaint()
{
    const float now = Loggin::getCurrentTime();
    if (now - mLastRepaintRequest < 1.0f / mMaxPressRepaintRate)
        return false;
    mNeedsRepaint = true;
    update();
    mLastRepaintRequest = now;
    return true;
}

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    Loggin& log = Loggin::instance();
    log(LOG_TABLET, "Mouse press event at %i, %i:  button %i\n", event->x(), event->y(), int(event->button()));
    if (gateDrops(event->button()))
        return;
    log(LOG_TABLET, "Mouse press not blocked\n");
    FavelApp& app = FavelApp::instance();
    takeCommand(event->modifiers());
    app.setShift(event->modifiers() & Qt::ShiftModifier);
    app.input().setPenPressure(1.0f);
    app.input().setUsingTablet(false);
    app.setUsingTabletEraser(false);
    setFocus(Qt::OtherFocusReason);
    press(routedButton(event->button()), event->x(), event->y());
    if (requestPressRepaint() && !app.doingStroke())
        Util::updateGUIValues(false);
}

void GLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    Loggin& log = Loggin::instance();
    log(LOG_TABLET, "Mouse release event at %i, %i\n", event->x(), event->y());
    if (gateDrops(event->button()))
        return;
    log(LOG_TABLET, "Mouse release not blocked\n");
    takeCommand(event->modifiers());
    FavelApp::instance().mouseClick(routedButton(event->button()), false);
    mNeedsRepaint = true;
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    Loggin& log = Loggin::instance();
    const bool left = event->buttons() & Qt::LeftButton;
    log(LOG_TABLET, "Mouse move to %i, %i!  LB:  %i  RB:  %i\n", event->x(), event->y(), int(left),
        int(bool(event->buttons() & Qt::RightButton)));
    FavelApp& app = FavelApp::instance();
    if (app.tabletContact() || mInputBlocked)
        return;
    log(LOG_TABLET, "Mouse move not blocked\n");
    // A release the canvas never saw (it happened outside the window) ends the press here.
    if (!left && app.mouseDown(FavelApp::LEFT_BUTTON)) {
        log(LOG_ECHO, "Forcing upclick on mousemove event\n");
        app.mouseClick(FavelApp::LEFT_BUTTON, false);
    }
    takeCommand(event->modifiers());
    if (takeOption(event->modifiers()))
        std::printf("Flipped alt state in mousemove\n");
    if (!Util::weAreFrontApp() && app.mouseDown(FavelApp::LEFT_BUTTON)) {
        log(LOG_TABLET, "Skipping mouse event because Favels isn't in front and click is active\n");
        return;
    }
    app.mouseMotion(event->x(), event->y());
    if (!mTabletStrokeActive && Loggin::getCurrentTime() - mLastTabletTime > kPenEraserLinger)
        app.setUsingTabletEraser(false);
    mNeedsRepaint = true;
    update();
}

void GLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    FavelApp::instance().doubleClick(event->button() == Qt::RightButton);
    mNeedsRepaint = true;
    update();
    mLastRepaintRequest = Loggin::getCurrentTime();
}

void GLWidget::wheelEvent(QWheelEvent* event)
{
    ScopedBlock block("wheelEvent");
    // Qt swaps the wheel's axes while Alt is held; Alt+wheel is the zoom, so swap them back.
    const bool alt = event->modifiers() & Qt::AltModifier;
    const QPoint angle = alt ? event->angleDelta().transposed() : event->angleDelta();
    const bool horizontal = std::abs(angle.x()) > std::abs(angle.y());
    const int delta = horizontal ? angle.x() : angle.y();
    mFoundTrackpad = mFoundTrackpad || horizontal;
    mNeedsRepaint = true;
    FavelApp& app = FavelApp::instance();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    app.setShift(shift);
    takeOption(event->modifiers());
    // Shift turns a plain wheel sideways; a device that scrolls sideways itself keeps its axes.
    if (horizontal || (shift && !mFoundTrackpad))
        app.mouseWheel(delta, 0);
    else
        app.mouseWheel(0, -delta);
    Util::redrawMainViewport("Wheel event", true, false);
}

void GLWidget::passTabletOn(QTabletEvent* event)
{
    mInputBlocked = true;
    QGLWidget::tabletEvent(event);
    mInputBlocked = false;
}

bool GLWidget::penPosition(QTabletEvent* event, QPoint& at) const
{
    // The pen's place on the screen, as the cursor shows it, rather than the
    // event's own widget position.
    at = mapFromGlobal(event->globalPos());
    Loggin::instance()(LOG_TABLET, "Remapped position to %i, %i\n", at.x(), at.y());
    return at.x() >= 0 && at.y() >= 0 && at.x() <= width() && at.y() <= height();
}

void GLWidget::takeFocusForPen()
{
    // A pen pressing while the canvas cannot take the keys (another window of the
    // program is active) does not paint.
    const bool spinBox = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
    if (mPressure > 0.0f)
        setFocus(Qt::MouseFocusReason);
    if (!spinBox && !hasFocus())
        mPressure = 0.0f;
}

void GLWidget::tabletEvent(QTabletEvent* event)
{
    Loggin& log = Loggin::instance();
    const float pressure = float(event->pressure());
    const TabletFilter::Verdict verdict =
        mTabletFilter.canIgnoreTabletEvent(float(event->posF().x()), float(event->posF().y()), pressure);
    log(LOG_TABLET, "-------Tablet event at (%i, %i (p=%.2f, pointer %i).  canIgnore = %i\n", event->x(), event->y(),
        double(pressure), int(event->pointerType()), int(verdict));
    mTabletStrokeActive = pressure > 0.0f;
    mLastTabletTime = Loggin::getCurrentTime();
    // A sample the canvas keeps (or drops for good) gets no mouse copy from Qt.
    event->accept();
    if (verdict != TabletFilter::ContactChanged && mPumpingEvents) {
        log(LOG_TABLET, "Ignoring due to queue backup\n");
        passTabletOn(event);
        return;
    }
    if (verdict == TabletFilter::Ignore) {
        // Handed back, so that Qt delivers it as a mouse event.
        passTabletOn(event);
        log(LOG_TABLET, "Ignoring due to very low priority\n");
        return;
    }
    if (Util::fileDialogActive()) {
        log(LOG_TABLET, "Ignoring due to tablet currently blocked\n");
        return;
    }
    if (!Util::weAreFrontApp()) {
        log(LOG_TABLET, "Ignoring due to not being front app\n");
        return;
    }
    // The pen's barrel button is left to the mouse event Qt makes of it.
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    processTabletEvent(event);
}

void GLWidget::processTabletEvent(QTabletEvent* event)
{
    Loggin& log = Loggin::instance();
    FavelApp& app = FavelApp::instance();
    takeCommand(event->modifiers());
    ScopedBlock block("tabletEvent");
    if (!mTabletDetected) {
        mTabletDetected = true;
        log(LOG_ECHO, "Tablet pen detected\n");
    }
    mNeedsRepaint = true;
    mLastRepaintRequest = Loggin::getCurrentTime();
    mPressure = float(event->pressure());
    if (!testAttribute(Qt::WA_UnderMouse))
        takeFocusForPen();
    QPoint at;
    if (!penPosition(event, at))
        return;
    if (mPressure != 0.0f)
        setFocus(Qt::MouseFocusReason);
    app.setUsingTabletEraser(event->pointerType() == QTabletEvent::Eraser);
    app.input().setUsingTablet(true);

    const bool wasDown = app.mouseDown(FavelApp::LEFT_BUTTON);
    app.input().setPenPressure(mPressure);
    const float start = Loggin::getCurrentTime();
    app.mouseMotion(at.x(), at.y());
    const float elapsed = Loggin::getCurrentTime() - start;
    log(LOG_TABLET, "Executing tablet event took %.2f ms\n", double(elapsed * 1000.0f));
    // Pen contact becomes the left button.
    if (!wasDown && mPressure > 0.0f) {
        log(LOG_TABLET, "Sending left click to Favels\n");
        app.mouseClick(FavelApp::LEFT_BUTTON, true);
    } else if (mPressure == 0.0f && wasDown) {
        log(LOG_TABLET, "Sending left release to Favels\n");
        app.mouseClick(FavelApp::LEFT_BUTTON, false);
    }
    if (elapsed > kSlowPenMotion && !mPumpingEvents) {
        mPumpingEvents = true;
        log(LOG_TABLET, "Processing remaining events inside tabletEvent\n");
        QCoreApplication::processEvents();
        log(LOG_TABLET, "Finished processing\n");
        mPumpingEvents = false;
    }
    log(LOG_TABLET, "-----Finished tablet event\n");
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    if (mInputBlocked)
        return;
    mNeedsRepaint = true;
    if (focusTakesKeys())
        return;
    if (mHost && mHost->runShortcut(Util::QTKeyToString(*event), true, event->isAutoRepeat()))
        return;
    takeCommand(event->modifiers());
    FavelApp& app = FavelApp::instance();
    if (isArrow(event->key()) || !app.commandDown())
        app.keyboard(event->key(), true, event->isAutoRepeat());
}

void GLWidget::keyReleaseEvent(QKeyEvent* event)
{
    mNeedsRepaint = true;
    if (focusTakesKeys())
        return;
    FavelApp& app = FavelApp::instance();
    const bool space = event->key() == Qt::Key_Space;
    if ((event->modifiers() & ~Qt::KeypadModifier) && !space) {
        app.keyboard(event->key(), false, event->isAutoRepeat());
        return;
    }
    if (mHost && mHost->runShortcut(Util::QTKeyToString(*event), false, event->isAutoRepeat())) {
        Util::updateGUIValues(false);
    } else if (!(space && event->isAutoRepeat())) {
        app.keyboard(event->key(), false, event->isAutoRepeat());
    }
}

void GLWidget::focusOutEvent(QFocusEvent* event)
{
    QGLWidget::focusOutEvent(event);
    FavelApp::instance().lostFocus();
}
