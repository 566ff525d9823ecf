#pragma once
// The main window's form (MainWindow.ui): the hook that builds it, and the dock areas
// it places, which the generated code makes from their parent alone.
#include "panels/TykDockArea.h"

class PanelHost;
class QMainWindow;
class Ui_MainWindow;

// Builds the form on `window` and hands its two dock areas and the dock column's
// scroll area to `panels`, whose areas the form's dock areas become.
void setupMainForm(QMainWindow& window, PanelHost& panels, Ui_MainWindow& ui);

// A dock area of the form, working for the PanelHost of the setupMainForm call that
// makes it; made anywhere else it throws std::logic_error.
class FormDockArea : public TykDockArea {
    Q_OBJECT
public:
    explicit FormDockArea(QWidget* parent);
};
