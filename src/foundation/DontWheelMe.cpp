#include "foundation/DontWheelMe.h"

#include <QEvent>

namespace Util {

bool DontWheelMe::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    // Not accepted: the toolkit offers the wheel to the parent widgets.
    event->ignore();
    return true;
}

} // namespace Util
