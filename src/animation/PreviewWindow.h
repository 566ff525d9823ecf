#pragma once
// The animation preview: the document's frames played in a small view of their own.
#include "panels/FFGItem.h"

// STAND-IN: for the animation preview, the page titled "Preview"; it plays nothing yet.
class PreviewWindow : public FFGItem {
public:
    explicit PreviewWindow(QWidget* parent) : FFGItem(parent)
    {
        setObjectName("PreviewWidget");
        setWindowTitle("Preview");
    }
};
