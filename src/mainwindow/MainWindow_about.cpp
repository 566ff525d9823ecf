// The About screen, the start-up follow-up and the remaking of the sample previews.
#include "mainwindow/MainWindow.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "panels/AwesomeScreen.h"
#include "panels/ProTipsWindow.h"
#include "panels/SampleDialog.h"
#include "render/GLWidget.h"
#include "ui_MainWindow.h"

bool gNeedsSPU = false;

namespace {

// A press on the logo while the About screen was hidden: the click that follows opens it.
bool gAwesomePrimed = false;

} // namespace

void MainWindow::awesomeClickDown()
{
    if (!mAwesomeScreen || !mAwesomeScreen->isVisible())
        gAwesomePrimed = true;
}

void MainWindow::showAwesomeScreen()
{
    // A press made while the screen showed closes it through the focus loss instead.
    if (sender() == ui->mFavelButton && !gAwesomePrimed)
        return;
    gAwesomePrimed = false;
    Loggin::instance()(LOG_ECHO, "Awesome!\n");
    if (!mAwesomeScreen)
        mAwesomeScreen = new AwesomeScreen(QPixmap("Resources/ui/splashscreen-credits.png"));
    if (mAwesomeScreen->isVisible()) {
        mAwesomeScreen->hide();
        return;
    }
    mAwesomeScreen->show();
    mAwesomeScreen->activateWindow();
    mAwesomeScreen->setFocus();
    if (mTipsWindow)
        mTipsWindow->hide();
}

void MainWindow::hideAwesomeScreen()
{
    if (mAwesomeScreen && mAwesomeScreen->isVisible())
        mAwesomeScreen->hide();
}

void MainWindow::showStartupTips()
{
    activateWindow();
    if (gShowShapeTab) {
        gShowShapeTab = false;
        showSettingsTab(1);
    }
}

void MainWindow::flagUpdateSamplePreviews() { gNeedsSPU = true; }

void MainWindow::updateSamplePreviews()
{
    delete mSampleDialog;
    mSampleDialog = nullptr;
    gNeedsSPU = false;
    Util::redrawMainViewport("Main window updating sample previews", true, false);
    if (mGLWidget)
        mGLWidget->makeCurrent();
    mSelfTests.updateSamplePreviews("Resources/Samples/");
}
