#pragma once
// STAND-IN: for the brush options bar, the strip's page of the brush-like tools; it
// holds only its blending box and an empty pen-pressure menu, counts its refreshes and
// keeps the brush icon it is handed without showing it.
#include "foundation/ImageData.h"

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

    // Shows the brush settings; the bar has none to show yet.
    void updateUI() { ++mUpdates; }
    int updates() const { return mUpdates; }
    // The brush's rendered icon for the bar, kept with the count of hand-overs.
    void setBrushPreviewIcon(const ImageData& preview);
    const ImageData& brushPreviewIcon() const { return mPreviewIcon; }
    int brushPreviewIconSets() const { return mPreviewIconSets; }

private:
    Ui_BrushToolWidget mForm;
    QMenu* mPressureMenu;
    int mUpdates = 0;
    ImageData mPreviewIcon;
    int mPreviewIconSets = 0;
};
