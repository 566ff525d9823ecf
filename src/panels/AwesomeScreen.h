#pragma once
// The About screen: the credits picture with the program's version drawn over it.
// It goes away on a click, on Escape, Return or Enter, and shortly after it loses
// the focus (so that the click on the logo that caused the loss does not reopen it).
#include <QSplashScreen>

class AwesomeScreen : public QSplashScreen {
public:
    using QSplashScreen::QSplashScreen;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void drawContents(QPainter* painter) override;
};
