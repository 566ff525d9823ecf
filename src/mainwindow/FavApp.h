#pragma once
// The program's Qt application: an event that throws is logged and the program goes on.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPalette>

#include <functional>

// Runs deliver, which hands one event to its receiver. An exception that escapes is
// logged with the stack of open blocks and the event counts as not handled (false).
bool deliverCatchingExceptions(const std::function<bool()>& deliver);

class FavApp : public QApplication {
    Q_OBJECT
public:
    FavApp(int& argc, char** argv);
    ~FavApp() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Every X input event carries the Caps Lock state; key presses also reach the main window.
    class NativeInputFilter : public QAbstractNativeEventFilter {
    public:
        bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
    };

    QPalette mPalette;
    NativeInputFilter mNativeFilter;
};
