#pragma once
// A tool button that writes its name (the status tip) over its icon while the Option
// key is held; its owner repaints it when the key changes.
#include <QToolButton>

class ZwAltTextButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    int mTextOffset = 0; // added to the label's vertical position

protected:
    void paintEvent(QPaintEvent* event) override;
};
