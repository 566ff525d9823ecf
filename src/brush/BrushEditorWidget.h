#pragma once
// The brush editor: the settings of the current pixel brush.
#include "panels/FFGItem.h"

// STAND-IN: for the brush editor, the page titled "Brush"; it has no settings to edit yet.
class BrushEditorWidget : public FFGItem {
public:
    explicit BrushEditorWidget(QWidget* parent) : FFGItem(parent) { setWindowTitle("Brush"); }
};
