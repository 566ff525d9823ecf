#pragma once
// The palette-from-image dialog: the number of colours on a slider and a spin box in
// step, the source picture and the preview of the palette made from it.
#include "color/Palette.h"
#include "foundation/ImageData.h"

#include <QDialog>

#include <memory>

namespace Ui {
class ImageToPaletteDialog;
}

// STAND-IN: for a dialog on the widget kit's slotted dialog base (ZwSlottedDialog,
// with its hookup of the controls) and its labelled slider (ZwLabeledSlider); plain
// Qt's dialog, slider and connections until the kit is there.
class ImageToPaletteDialog : public QDialog {
    Q_OBJECT
public:
    ImageToPaletteDialog(QWidget* parent, ImageData image);
    ~ImageToPaletteDialog() override;

    // Recomputes the palette and its preview from the spin box's count.
    void updatePaletteImage();
    // The palette for the count last shown; empty for a picture without colours.
    const PaletteData& paletteData() const { return mPaletteData; }

public slots:
    // Both controls' slot: puts the other in step and updates.
    void valueChanged(const int& value);

private:
    std::unique_ptr<Ui::ImageToPaletteDialog> mUi;
    ImageData mSourceImage;
    PaletteData mPaletteData;
    int mSourceColorCount = 0;
    bool mUpdating = false;
};
