#pragma once
// Chooses the rectangle of a texture's image that its slot uses, an offset and a
// size in image pixels, applied live while the values change. Cancel puts the crop
// the dialog found back; the panel records the undo state after the dialog closes.
#include "textures/Texturer.h"

#include <QDialog>

class TextureTab;
class Ui_TextureCropDialog;

class TextureCropDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextureCropDialog(QWidget* parent);
    ~TextureCropDialog() override;

    // The slot to crop; the boxes show its crop and reach as far as its image does.
    void setData(Texturer::Favture* slot);
    // Writes the boxes' values into the crop and refreshes what shows it.
    void apply();

    TextureTab* mTab = nullptr;
    Ui_TextureCropDialog* mUi;

public slots:
    void buttonPressed();
    void valueChanged(const int&);
    void accept() override;
    void reject() override;

private:
    struct Crop {
        int x = 0, y = 0, width = 0, height = 0;
    };
    void writeCrop(const Crop& crop);
    void showCrop(const Crop& crop);

    bool mUpdating = false;
    Texturer::Favture* mSlot = nullptr;
    Crop mSaved;
};
