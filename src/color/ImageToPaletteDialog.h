#pragma once
// The palette-from-image dialog: the number of colours on a slider and a spin box in
// step, the source picture and the preview of the palette made from it.
#include "color/Palette.h"
#include "foundation/ImageData.h"
#include "panels/ZwSlottedDialog.h"

#include <memory>

namespace Ui {
class ImageToPaletteDialog;
}

class ImageToPaletteDialog : public ZwSlottedDialog {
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
    void valueChanged(const int& value) override;

private:
    std::unique_ptr<Ui::ImageToPaletteDialog> mUi;
    ImageData mSourceImage;
    PaletteData mPaletteData;
    int mSourceColorCount = 0;
    bool mUpdating = false;
};
