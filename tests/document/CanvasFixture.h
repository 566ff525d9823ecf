#pragma once
// The canvas widget on its own, fed synthetic mouse, pen, wheel and key events,
// with a recording tool in every slot, a window of the test's own in front and the
// profiler's clock stepped by hand.
#include "AppFixture.h"

#include "render/GLWidget.h"
#include "support/FrontWindow.h"
#include "support/SteppingClock.h"
#include "support/ToolRecorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

class CanvasFixture : public AppFixture {
protected:
    using Calls = std::vector<std::string>;

    void SetUp() override
    {
        AppFixture::SetUp();
        ToolRecorder::installRecorders();
        releaseInput();
        app().setTabletContact(false);
        app().setTool(FavelApp::PAINT);
        mFront = std::make_unique<testsupport::FrontWindow>();
        ASSERT_TRUE(mFront->inFront());
        mCanvas = std::make_unique<GLWidget>();
        // The pointer is over the canvas.
        mCanvas->setAttribute(Qt::WA_UnderMouse);
        for (int slot = 0; slot < FavelApp::NUM_CLICK_MODES; ++slot)
            tool(slot).mCalls.clear();
    }

    void TearDown() override
    {
        mCanvas.reset();
        mFront.reset();
        app().setTool(FavelApp::PAINT);
    }

    static ToolRecorder& tool(int slot) { return *dynamic_cast<ToolRecorder*>(app().getTool(slot, false)); }

    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(x, y), QPointF(x, y), button, held, mods);
        QApplication::sendEvent(mCanvas.get(), &event);
    }

    // A pen sample at widget pixels (x, y), afterMs after the previous one; the canvas
    // reads its place on the screen. False when the canvas handed it back to Qt.
    bool pen(QEvent::Type type, double x, double y, double pressure, bool eraser = false, double afterMs = 30.0)
    {
        mClock.advance(afterMs / 1000.0);
        const auto pointer = eraser ? QTabletEvent::Eraser : QTabletEvent::Pen;
        // A move while touching drags with the tip held.
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const QPointF global = QPointF(x, y) + mCanvas->mapToGlobal(QPoint(0, 0));
        QTabletEvent event(type, QPointF(x, y), global, QTabletEvent::Stylus, pointer, pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, 1, button, held);
        QApplication::sendEvent(mCanvas.get(), &event);
        return event.isAccepted();
    }

    void key(QEvent::Type type, int code, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent event(type, code, mods);
        QApplication::sendEvent(mCanvas.get(), &event);
    }

    void wheel(QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWheelEvent turn(QPointF(32, 32), QPointF(32, 32), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(mCanvas.get(), &turn);
    }

    testsupport::SteppingClock mClock{100.0};
    std::unique_ptr<testsupport::FrontWindow> mFront;
    std::unique_ptr<GLWidget> mCanvas;
};
