#pragma once
// Keeps the mouse wheel from changing a control inside a scrolling panel: the
// control never sees the wheel, which goes on to the panel around it instead.
#include <QObject>

namespace Util {

class DontWheelMe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DontWheelMe() override = default;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Util
