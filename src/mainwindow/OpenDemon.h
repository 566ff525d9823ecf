#pragma once
// The application-wide event filter: desktop file-open requests, the mouse moves
// that follow a finished drag, and the tablet pen's contact and proximity.
#include <QObject>

class OpenDemon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override;
};
