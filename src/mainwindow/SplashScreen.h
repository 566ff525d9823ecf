#pragma once
// The start-up splash: the splash picture with the version written on it. Start-up
// does not wait for it: a show asked for before the event loop runs is put off until
// the loop runs (Qt would otherwise stop to paint it at once), a hide before then
// calls it off, and the picture is read, and the version's font looked up, only
// when the splash really shows.
#include <QSplashScreen>

class SplashScreen : public QSplashScreen {
    Q_OBJECT
public:
    void setVisible(bool visible) override;

protected:
    void drawContents(QPainter* painter) override;

private:
    void showPutOff();
    void showNow(bool visible);

    bool mShowPutOff = false;
};
