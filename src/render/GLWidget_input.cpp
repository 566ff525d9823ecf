// The canvas's input: mouse, pen, wheel and key events become calls on the
// application object, with window positions measured from the top-left corner.
#include "render/GLWidget.h"

#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilKeyNames.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

#include <cstdio>

namespace {

FavelApp::MouseButton routedButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return FavelApp::RIGHT_BUTTON;
    case Qt::MiddleButton: return FavelApp::MIDDLE_BUTTON;
    default: return FavelApp::LEFT_BUTTON;
    }
}

// While the pen touches, the pen's own events carry it; only its right button
// arrives as a mouse event.
bool penOwnsButton(Qt::MouseButton button)
{
    return FavelApp::instance().tabletContact() && button != Qt::RightButton;
}

void press(FavelApp::MouseButton button, int x, int y)
{
    FavelApp& app = FavelApp::instance();
    app.mouseMotion(x, y);
    app.mouseClick(button, true);
}

bool isArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down; }

} // namespace

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    if (penOwnsButton(event->button()))
        return;
    FavelApp& app = FavelApp::instance();
    app.input().setCommandDown(event->modifiers() & Qt::ControlModifier);
    app.setShift(event->modifiers() & Qt::ShiftModifier);
    app.input().setPenPressure(1.0f);
    app.input().setUsingTablet(false);
    app.setUsingTabletEraser(false);
    press(routedButton(event->button()), event->x(), event->y());
}

void GLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!penOwnsButton(event->button()))
        FavelApp::instance().mouseClick(routedButton(event->button()), false);
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    FavelApp& app = FavelApp::instance();
    if (app.tabletContact())
        return;
    // A release the canvas never saw (it happened outside the window) ends the press here.
    if (event->buttons() == Qt::NoButton && app.mouseDown(FavelApp::LEFT_BUTTON)) {
        Loggin::instance()(LOG_INFO, "Forcing upclick on mousemove event\n");
        app.mouseClick(FavelApp::LEFT_BUTTON, false);
    }
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (alt != app.optionDown())
        app.keyboard(Qt::Key_Alt, alt, false);
    app.mouseMotion(event->x(), event->y());
}

void GLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    FavelApp::instance().doubleClick(event->button() == Qt::RightButton);
}

void GLWidget::wheelEvent(QWheelEvent* event)
{
    FavelApp& app = FavelApp::instance();
    app.setShift(event->modifiers() & Qt::ShiftModifier);
    app.mouseWheel(0, -event->angleDelta().y());
}

void GLWidget::tabletEvent(QTabletEvent* event)
{
    event->accept();
    if (Util::fileDialogActive())
        return;
    FavelApp& app = FavelApp::instance();
    app.input().setPenPressure(float(event->pressure()));
    app.input().setUsingTablet(true);
    app.setUsingTabletEraser(event->pointerType() == QTabletEvent::Eraser);
    const int x = event->pos().x(), y = event->pos().y();
    switch (event->type()) {
    case QEvent::TabletPress:
        if (event->button() == Qt::RightButton) {
            // Left to the mouse event Qt makes of it.
            event->ignore();
            return;
        }
        press(routedButton(event->button()), x, y);
        break;
    case QEvent::TabletRelease:
        if (event->button() == Qt::RightButton) {
            event->ignore();
            return;
        }
        app.mouseClick(routedButton(event->button()), false);
        break;
    default:
        app.mouseMotion(x, y);
        break;
    }
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QAbstractSpinBox*>(focus))
        return;
    const std::string keys = Util::QTKeyToString(*event);
    const Akt::Action bound = Akt::actionFromShortcut(keys);
    // A line edit's keys, and keys whose action a menu item runs, are not dispatched.
    const bool dispatch = !qobject_cast<QLineEdit*>(focus) && !Akt::window().actionIsOnMenu(bound);
    if (dispatch && Akt::doActionForShortcut(keys, true, event->isAutoRepeat())) {
        if (!event->isAutoRepeat())
            std::printf("Used Akt shortcut for pressing %s (%s)\n", keys.c_str(), Akt::GUINameForAction(bound).c_str());
        return;
    }
    FavelApp& app = FavelApp::instance();
    app.input().setCommandDown(event->modifiers() & Qt::ControlModifier);
    if (isArrow(event->key()) || !app.commandDown())
        app.keyboard(event->key(), true, event->isAutoRepeat());
}

void GLWidget::keyReleaseEvent(QKeyEvent* event)
{
    FavelApp& app = FavelApp::instance();
    const bool space = event->key() == Qt::Key_Space;
    if ((event->modifiers() & ~Qt::KeypadModifier) && !space) {
        app.keyboard(event->key(), false, event->isAutoRepeat());
        return;
    }
    const std::string keys = Util::QTKeyToString(*event);
    if (Akt::doActionForShortcut(keys, false, event->isAutoRepeat())) {
        Util::updateGUIValues(false);
        std::printf("Used Akt shortcut for releasing %s (%s)\n", keys.c_str(),
                    Akt::GUINameForAction(Akt::actionFromShortcut(keys)).c_str());
    } else if (!(space && event->isAutoRepeat())) {
        app.keyboard(event->key(), false, event->isAutoRepeat());
    }
}

void GLWidget::focusOutEvent(QFocusEvent* event)
{
    QGLWidget::focusOutEvent(event);
    FavelApp::instance().lostFocus();
}
