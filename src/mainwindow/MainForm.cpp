/*
 * Builds the main form while a file-level pointer lends the panel host to dock areas that are
 * constructed from a parent alone. setupMainForm sets the pointer, setupUi creates the widgets,
 * and the FormDockArea constructor picks the host up through buildingHost.
 */
#include "mainwindow/MainForm.h"

#include "foundation/Loggin.h"
#include "panels/PanelHost.h"
#include "ui_MainWindow.h"

#include <stdexcept>

namespace {
// The host of the form being built; the generated code gives a widget its parent only.
PanelHost* gBuildingHost = nullptr;

PanelHost& buildingHost()
{
    if (!gBuildingHost)
        throw std::logic_error("a form dock area made outside setupMainForm");
    return *gBuildingHost;
}
}

FormDockArea::FormDockArea(QWidget* parent) : TykDockArea(buildingHost(), parent) {}

void setupMainForm(QMainWindow& window, PanelHost& panels, Ui_MainWindow& ui)
{
    // As a local object it clears the pointer even when setupUi throws.
    struct Building {
        explicit Building(PanelHost& host) { gBuildingHost = &host; }
        ~Building() { gBuildingHost = nullptr; }
    } building(panels);
    Loggin::instance()(LOG_INFO, "Preparing to create the GLWidget.  Time %f\n", Loggin::getCurrentTime());
    ui.setupUi(&window);
    // The form's widget pointers are set by setupUi, so this must follow it.
    panels.setDockAreas(ui.mDockArea, ui.mTimelineArea, ui.tykscrollArea);
}
