#pragma once
// The start-up splash: the splash picture with the version written on it.
#include <QSplashScreen>

class SplashScreen : public QSplashScreen {
    Q_OBJECT
public:
    SplashScreen();

protected:
    void drawContents(QPainter* painter) override;
};
