#pragma once
// SIGTERM and SIGINT (the session ending, Ctrl+C in a terminal) become a Qt signal on
// the GUI thread, so that they quit through the ordinary shutdown.
#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // One per process; the default handlers come back when it is destroyed.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* mNotifier = nullptr;
};
