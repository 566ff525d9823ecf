// The parts of the window that follow what is installed and the user's settings, and
// the option that hides the newer controls.
#include "mainwindow/MainWindow.h"

#include "animation/Timeline.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "layers/LayerPicker.h"
#include "mainwindow/VersionSetup.h"
#include "modes/RenderOptions.h"
#include "panels/FloaterContainer.h"
#include "panels/GridWidget.h"
#include "panels/SampleDialog.h"
#include "panels/ZwFloatingWindow.h"
#include "ui_MainWindow.h"

void MainWindow::setupUIForCurrentVersion()
{
    ScopedBlock block("setupUIForCurrentVersion");
    VersionSetup::applyToForm(*ui, Prefs::instance().ExpOn);
    if (mRenderOptions)
        mRenderOptions->updateInterfaceForCurrentVersion();
    for (FloaterContainer* container : mFloatingWindows)
        container->updateInterfaceForCurrentVersion();
    fillScriptMenu(*ui->menuRun_Script, VersionSetup::scriptFolders(), [this](QAction& entry) {
        connect(&entry, &QAction::triggered, this, &MainWindow::scriptMenuItem);
    });
    VersionSetup::fillModeStrip(*ui->mModeBrushSpot->layout(),
                                VersionSetup::modeBrushBars(FavelApp::instance().getDrawers()));
    reloadGUIValues(true);
}

void MainWindow::updateInterfaceForCurrentVersion()
{
    ScopedBlock block("updateInterfaceForCurrentVersion");
    FavelApp::instance().updateInterfaceForCurrentVersion();
    // The sample browser lists what the version offers: it is made again when next shown.
    delete mSampleDialog;
    mSampleDialog = nullptr;
    setupUIForCurrentVersion();
    if (mLayerPicker)
        mLayerPicker->show();
    showTimeline(false);
}

void MainWindow::hide26Stuff()
{
    if (mGridWidget) {
        mGridWidget->hide26Stuff();
        if (ZwFloatingWindow* window = mGridWidget->mFloatingWindow)
            window->updateContainerSize();
    }
    FavelApp::instance().hide26Stuff();
    if (mTimeline)
        mTimeline->hide26Stuff();
}
