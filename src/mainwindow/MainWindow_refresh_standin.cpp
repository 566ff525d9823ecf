// STAND-IN: for the refresh of the controls from the model, the colour boxes and
// their picker slots: of the controls only the canvas, the radial menu and the pages are refreshed, the
// colour boxes open nothing, and the grid and canvas colours take a plain colour dialog.
#include "mainwindow/MainWindow.h"

#include "commands/RadialMenu.h"
#include "document/Favels.h"
#include "foundation/ModalHook.h"
#include "panels/FloaterContainer.h"
#include "panels/ZwFloatingWindow.h"
#include "render/GLWidget.h"

#include <QColorDialog>

namespace {

uint32_t pickColour(QWidget* parent, uint32_t rgba, bool alpha)
{
    QColorDialog dialog(QColor(int(rgba & 0xFF), int(rgba >> 8 & 0xFF), int(rgba >> 16 & 0xFF), int(rgba >> 24)),
                        parent);
    dialog.setOption(QColorDialog::ShowAlphaChannel, alpha);
    if (Util::runModal(dialog) != QDialog::Accepted)
        return rgba;
    const QColor c = dialog.selectedColor();
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16 |
           uint32_t(alpha ? c.alpha() : int(rgba >> 24)) << 24;
}

} // namespace

void MainWindow::reloadGUIValues(bool)
{
    if (mRefreshing || !mGLWidget)
        return;
    mRefreshing = true;
    mGLWidget->setNeedsRepaint();
    if (RadialMenu* menu = RadialMenu::instance())
        menu->updateEnabledness();
    mGLWidget->update();
    for (FloaterContainer* container : mFloatingWindows)
        for (ZwFloatingWindow* floater : container->mFloaters)
            floater->updateUI();
    mRefreshing = false;
}

void MainWindow::updateScrollBars() {}

void MainWindow::clickColorBoxForeground() {}
void MainWindow::clickColorBoxBackground() {}
void MainWindow::colorChanged(const QColor&) {}
void MainWindow::colorAccepted() {}
void MainWindow::colorRejected() {}

void MainWindow::changeGridColor()
{
    DocData& doc = FavelApp::instance().getDocData();
    doc.gridColor = pickColour(this, doc.gridColor, true);
    FavelApp::instance().createDocDataUndoState(false, false);
    reloadGUIValues(false);
}

void MainWindow::changeCanvasColor()
{
    DocData& doc = FavelApp::instance().getDocData();
    doc.canvasColor = pickColour(this, doc.canvasColor, false);
    FavelApp::instance().createDocDataUndoState(false, false);
    reloadGUIValues(false);
}
