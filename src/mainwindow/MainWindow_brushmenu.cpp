// The brush presets menu at the mouse: a toggle, for the GPU pixel brush tools.
#include "mainwindow/MainWindow.h"

#include "brush/BrushTopWidget.h"
#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "mainwindow/ToolOptionsStrip.h"

#include <QMenu>

void MainWindow::showBrushPresetsMenuAtMouse()
{
    if (!mToolStrip)
        return;
    BrushTopWidget& bar = mToolStrip->brushBar();
    if (QMenu* menu = bar.presetsMenu(); menu && menu->isVisible()) {
        menu->hide();
        return;
    }
    PixelBrush* tool = FavelApp::instance().getCurrentToolAsPixelBrush();
    if (tool && tool->usingGPUBrushTool())
        bar.showPresetsMenu(true);
}
