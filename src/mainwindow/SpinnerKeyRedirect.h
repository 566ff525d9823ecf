#pragma once
// Sends tool hotkeys typed into a tool option's number box to the canvas, so that a
// letter changes the tool instead of being typed into the box.
#include <QObject>

class QWidget;

class SpinnerKeyRedirect : public QObject {
    Q_OBJECT
public:
    // canvas takes the redirected keys; window's event filter then sees them as the
    // canvas's, as it does every key the canvas gets.
    SpinnerKeyRedirect(QWidget& canvas, QObject& window);

    // Letters, Space and Alt move the focus to the canvas and are handled there; a key
    // the canvas already had the focus for is eaten. Everything else passes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& mCanvas;
    QObject& mWindow;
};
