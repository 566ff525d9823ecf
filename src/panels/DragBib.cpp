/*
 * Sets up a tinted overlay that accepts drops and lets the tab drag handler, if given, filter its
 * events first.
 */
#include "panels/DragBib.h"

DragBib::DragBib(ZwFloatingWindow* window, QObject* tabDragHandler) : QDockWidget(nullptr), mWindow(window)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    setStyleSheet("Background-color:RGBA(250, 100, 150, 50%)");
    if (tabDragHandler)
        installEventFilter(tabDragHandler);
}
