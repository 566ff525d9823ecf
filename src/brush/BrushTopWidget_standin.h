#pragma once
// STAND-IN: for the brush options bar, the strip's page of the brush-like tools; it
// holds only its blending box and an empty pen-pressure menu.
#include <QWidget>

class FavelApp;
class QComboBox;
class QMenu;

// The bar's form: the widgets the rest of the window reaches.
struct Ui_BrushToolWidget {
    // The paint blend modes by index; choosing one sets the application's.
    QComboBox* mBlendingBox = nullptr;
};

class BrushTopWidget : public QWidget {
    Q_OBJECT
public:
    BrushTopWidget(QWidget* parent, FavelApp& app);

    Ui_BrushToolWidget& form() { return mForm; }
    QMenu* pressureMenu() const { return mPressureMenu; }

private:
    Ui_BrushToolWidget mForm;
    QMenu* mPressureMenu;
};
