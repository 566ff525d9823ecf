#include "io/SpriteSheetImportDialog.h"

SpriteSheetImportDialog::SpriteSheetImportDialog(QWidget* parent, const ImageData& image)
    : QDialog(parent), mImage(image)
{
}

// STAND-IN: for running the dialog; see the header.
int SpriteSheetImportDialog::exec() { return QDialog::Rejected; }
