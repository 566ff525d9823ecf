#pragma once
// The translucent full-screen overlay shown while a tab is dragged: it catches the
// drops that land outside every window and area, for the window's tab drag handler.
#include <QDockWidget>

class QObject;
class ZwFloatingWindow;

class DragBib : public QDockWidget {
    Q_OBJECT
public:
    DragBib(ZwFloatingWindow* window, QObject* tabDragHandler);
    void captureScreen() {}

    ZwFloatingWindow* mWindow;
};
