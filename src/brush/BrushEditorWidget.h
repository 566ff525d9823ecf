#pragma once
// The brush editor: the settings of the current pixel brush.
#include "panels/FFGItem.h"

class QMenu;
class Ui_BrushToolWidget;

// STAND-IN: for the brush editor, the page titled "Brush"; it has no settings to edit yet,
// and only keeps the brush bar's pen-pressure menu and form it is handed.
class BrushEditorWidget : public FFGItem {
public:
    explicit BrushEditorWidget(QWidget* parent) : FFGItem(parent) { setWindowTitle("Brush"); }

    void setPressureMenu(QMenu* menu) { mPressureMenu = menu; }
    void setTopUI(Ui_BrushToolWidget* form) { mTopUI = form; }
    QMenu* pressureMenu() const { return mPressureMenu; }
    Ui_BrushToolWidget* topUI() const { return mTopUI; }

private:
    QMenu* mPressureMenu = nullptr;
    Ui_BrushToolWidget* mTopUI = nullptr;
};
