// The tool-group buttons' keyboard commands: the fill, select and shape groups.
#include "mainwindow/MainWindow.h"

#include "panels/ToolGroupButton.h"
#include "ui_MainWindow.h"

namespace {

// A checked button's group holds the current tool: the next tool of the group becomes
// current; otherwise the tool the button shows does.
void cycleOrActivate(ToolGroupButton& button)
{
    if (button.isChecked())
        button.cycle();
    else
        button.activate();
}

} // namespace

ToolGroupButton* MainWindow::toolGroupButton(int group) const
{
    switch (group) {
    case 0: return ui->mFillButton;
    case 1: return ui->mSelectButton;
    case 2: return ui->mLineButton;
    default: return nullptr;
    }
}

void MainWindow::cycleFillTool() { cycleOrActivate(*ui->mFillButton); }
void MainWindow::cycleSelectTool() { cycleOrActivate(*ui->mSelectButton); }
void MainWindow::cycleShapeTool() { cycleOrActivate(*ui->mLineButton); }

int MainWindow::groupTool(int group) const
{
    const ToolGroupButton* button = toolGroupButton(group);
    return button ? button->selectedTool() : -1;
}
