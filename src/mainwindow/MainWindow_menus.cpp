// The window's menus (MainMenus): the menu bar set-up, the dispatching slot, the key
// binding, the effect and script menus, the layer dialogs' launchers, the colour
// adjustment dialog and the export progress.
#include "mainwindow/MainWindow.h"

#include "color/ColorAdjustmentDialog.h"
#include "document/Favels.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilWidgets.h"
#include "io/ExportSettingsPrompt.h"
#include "layers/LayerPicker.h"
#include "layers/LayerPropertiesDialog.h"
#include "mainwindow/ExportOptions.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MenuCommands.h"
#include "ui_MainWindow.h"

#include <QTimer>

// Creates the menu object, wires the file, quit and About actions straight to window slots, and
// routes the remaining menu traffic through that object. It also connects export to the window:
// progress reports and the settings prompt come in as callbacks and go on to the menu object's
// export progress. setupMenuBar has to run before the other menu calls, since most of them use
// mMenus unchecked. The layer and colour dialogs are launched from here as well.
void MainWindow::setupMenuBar()
{
    mMenus = std::make_unique<MainMenus>(*this, *ui, mMenuHost, [this](QAction& entry) {
        connect(&entry, &QAction::triggered, this, &MainWindow::menuItem);
    });
    connect(ui->actionNoo, &QAction::triggered, this, &MainWindow::newFile);
    connect(ui->actionOpen, &QAction::triggered, this, qOverload<>(&MainWindow::openFile));
    connect(ui->actionSave, &QAction::triggered, this, &MainWindow::saveFile);
    connect(ui->actionSave_Ass, &QAction::triggered, this, &MainWindow::saveAs);
    connect(ui->actionQuit, &QAction::triggered, this, &MainWindow::hitQuit);
    connect(ui->actionAbout_Favels, &QAction::triggered, this, &MainWindow::showAwesomeScreen);
    mMenus->setupMenuBar();
    FavelApp& app = FavelApp::instance();
    // The first callback makes the canvas's context current, but only once the application has
    // one; the second asks for a repaint that isn't immediate.
    mMenus->exportProgress().setCanvas({[this, &app] {
                                            if (app.hasGLContext())
                                                mGLWidget->makeCurrent();
                                        },
                                        [this] { repaintGL(false); }});
    app.mExport.progressShown = [this](float fraction, const std::string& text) { updateProgressBar(fraction, text); };
    setExportSettingsPrompt([this] { return promptForExportSettings(); });
}

void MainWindow::recentFilesChanged()
{
    // May be called before setupMenuBar has made the menus; the call is then dropped.
    if (mMenus)
        mMenus->recentFilesChanged();
}

// sender() identifies the triggered entry, so this works only as a slot.
void MainWindow::menuItem() { mMenus->menuItem(sender(), mRefreshing); }
void MainWindow::menuAction(QAction*) { reloadGUIValues(false); }
void MainWindow::setupActionWithAkt(QAction* action) { mMenus->binding().bind(*action); }
void MainWindow::updateShortcuts()
{
    if (mMenus)
        mMenus->updateShortcuts(mRefreshing);
}
void MainWindow::PFXMenuChanged() { mMenus->PFXMenuChanged(); }

void MainWindow::scriptMenuItem() { runScriptEntry(sender()); }

// The dialog runs its own event loop, ticked every 5 ms; the menus' commands that
// would change the document under it wait meanwhile (layerPropertiesOpen).
bool MainWindow::showLayerPropertiesWindow(bool toBlendMode, int postShader)
{
    // A locked layer ends the call before any dialog is made, and the caller sees the same false
    // as for a cancelled dialog.
    if (warnIfLayerLocked())
        return false;
    auto* dialog = new LayerPropertiesDialog(this);
    dialog->show();
    // -1 stands for no post shader. Any other value wins over toBlendMode, so (true, 2) jumps to
    // post shader 2.
    if (postShader != -1)
        dialog->jumpToPostShader(postShader);
    else if (toBlendMode)
        dialog->jumpToBlendMode();
    QTimer tick;
    // The step of 0.005 seconds matches the 5 ms interval; change both together, or the dialog's
    // time runs faster or slower than the clock.
    connect(&tick, &QTimer::timeout, dialog, [dialog] { dialog->update(0.005f); });
    tick.start(5);
    // Set for exactly as long as the modal loop runs. The window's event filter reads it to hold
    // back files the desktop opens until the loop has ended.
    mLayerPropertiesOpen = true;
    Util::runModal(*dialog);
    mLayerPropertiesOpen = false;
    // Read before the dialog is given up for deletion, which happens later from the event loop.
    const bool accepted = dialog->accepted();
    dialog->deleteLater();
    reloadGUIValues(true);
    return accepted;
}

void MainWindow::showLayerPicker()
{
    // Made once and kept, so reopening shows the same picker; it is brought back into view first
    // in case it lies off screen.
    if (!mLayerPicker)
        mLayerPicker = new LayerPicker(this);
    Util::makeSureWindowIsVisible(mLayerPicker);
    mLayerPicker->show();
}

void MainWindow::showColorAdjustmentDialog()
{
    if (!mColorAdjustmentDialog)
        mColorAdjustmentDialog = new ColorAdjustmentDialog(this);
    mColorAdjustmentDialog->show();
    mColorAdjustmentDialog->begin();
}

void MainWindow::applyAdjustmentAgain()
{
    // Until the dialog has been opened once there is no adjustment to repeat, and the call does
    // nothing.
    if (mColorAdjustmentDialog)
        mColorAdjustmentDialog->applyAgain();
}

bool MainWindow::canApplyAdjustmentAgain() const
{
    return mColorAdjustmentDialog && mColorAdjustmentDialog->canGoAgain();
}

void MainWindow::updateProgressBar(float fraction, const std::string& text)
{
    mMenus->exportProgress().update(fraction, text);
}

// The leading :: picks the free function of the same name; without it the member's name would hide
// that function.
bool MainWindow::showPSDOptionsDialog(ExportSettings& settings) { return ::showPSDOptionsDialog(settings, this); }

bool MainWindow::showSVGOptionsDialog(ExportSettings& settings) { return ::showSVGOptionsDialog(settings, this); }

void MainWindow::cancelExport() { mMenus->exportProgress().cancel(); }

bool MainWindow::finishExportNow(int, int)
{
    // Both int arguments are ignored. The progress object gets a callback that renders the next
    // frame, so it can drive the rendering itself.
    return mMenus->exportProgress().finishNow([this] { renderNextFrame(); });
}

void MainWindow::finishExport() { mMenus->exportProgress().start(FavelApp::instance()); }
ExportSettings MainWindow::promptForExportSettings()
{
    return mMenus->exportProgress().promptForSettings(FavelApp::instance());
}
