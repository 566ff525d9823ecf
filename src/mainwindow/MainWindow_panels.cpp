/*
 * Wires the panels to the window and drives them afterwards. The panels reach the window through
 * the hooks stored in the panel host, and key events arriving there are passed on to the canvas. A
 * delayed refresh re-reads the controls and, on request, also has every container put itself in
 * order.
 */
#include "mainwindow/MainWindow.h"

#include "modes/RenderOptions.h"
#include "panels/FloaterContainer.h"
#include "render/GLWidget.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

void MainWindow::connectPanels()
{
    // A reference, so the assignments land in the host itself. The lambdas capture this and must
    // not be called after the window is destroyed.
    PanelHost::Hooks& hooks = mPanels.hooks();
    hooks.refreshGUIInAMoment = [this](int ms, bool rebuild) { refreshGUIInAMoment(ms, rebuild); };
    hooks.reloadGUIValues = [this](bool full) { reloadGUIValues(full); };
    hooks.focusOnFavels = [this] { focusOnFavels(); };
    // The canvas's own key handlers take presses and releases alike.
    hooks.keyPressed = hooks.keyReleased = [this](QKeyEvent* event) { QApplication::sendEvent(mGLWidget, event); };
    hooks.dropOnWindow = [this](QDropEvent* event) {
        // The panel is looked up at the time of the drop, and a drop without one is ignored.
        if (RenderOptions* shape = getRenderOptions())
            shape->dropEvent(event);
    };
    hooks.setTimelineDocked = [this](bool docked) { setTimelineDocked(docked); };
    hooks.adjustSizeForDock = [this] { adjustSizeForDock(); };
    // Tabs and the timeline dropped where no dock takes them.
    mPanels.setTabDragHandler(&mTabDragHandler);
    installEventFilter(&mTabDragHandler);
    mLayout.setGroupButtons({ui->mFillButton, ui->mSelectButton, ui->mLineButton});
    mMiniButtons.setButtons({ui->mGridButton, ui->mPixelGridButton, ui->mGlowButton, ui->mExportOptionsButton,
                             ui->actionGrid});
}

void MainWindow::refreshGUIInAMoment(int ms, bool rebuildFloaters)
{
    // With this as the context object, Qt drops the pending call if the window is destroyed first.
    QTimer::singleShot(ms, this, [this, rebuildFloaters] {
        // The panels are not drawn again once the quit has begun.
        if (gQuitting)
            return;
        reloadGUIValues(true);
        if (!rebuildFloaters)
            return;
        for (FloaterContainer* container : mPanels.containers())
            container->fixDragon();
    });
}

void MainWindow::stepPanels(float dt)
{
    for (FloaterContainer* container : mPanels.containers())
        container->steppedUpdate(dt);
}
