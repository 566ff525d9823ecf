#pragma once
// The About screen over the main window.
#include <QWidget>

// STAND-IN: for the About screen; nothing makes one yet, so it shows nothing.
class AwesomeScreen : public QWidget {
public:
    using QWidget::QWidget;
};
