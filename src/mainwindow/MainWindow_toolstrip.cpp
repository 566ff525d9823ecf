// The window's side of the tool options strip: the strip is made on the form once,
// and the window's slots for it forward with their sender.
#include "mainwindow/MainWindow.h"

#include "brush/BrushEditorWidget.h"
#include "brush/BrushTopWidget.h"
#include "document/Favels.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/SpinnerKeyRedirect.h"
#include "mainwindow/ToolOptionCommands.h"
#include "mainwindow/ToolOptionsStrip.h"
#include "render/GLWidget.h"

void MainWindow::setupToolOptionsWindow()
{
    mToolStrip = std::make_unique<ToolOptionsStrip>(
        *ui, FavelApp::instance(), *mBrushEditor,
        ToolOptionsStrip::Window{*this, mRefreshing, [this](bool full) { reloadGUIValues(full); },
                                 [this](float alpha) { updateAlphaSliders(alpha); },
                                 [this] { return std::make_unique<SpinnerKeyRedirect>(*mGLWidget, *this); },
                                 [this] { return mHasTablet; }});
    mToolStrip->setup();
    addToolOptionCommands(mMenus->dispatcher(), *mToolStrip, FavelApp::instance());
}

void MainWindow::toolChanged(int tool, bool temporary)
{
    // The model may report a tool before the strip is built.
    if (mToolStrip)
        mToolStrip->toolChanged(tool, temporary);
}

void MainWindow::setBrushPreviewIcon(const ImageData& preview)
{
    if (mToolStrip)
        mToolStrip->brushBar().setBrushPreviewIcon(preview);
}

void MainWindow::toolSliderChanged(const int& value) { mToolStrip->toolSliderChanged(sender(), value); }

void MainWindow::changeTool() { mToolStrip->changeTool(sender()); }
