#pragma once
// Asks how an image divides into tiles: columns and rows.
#include "foundation/ImageData.h"

#include <QDialog>

// STAND-IN: for the tile-splitting dialog of import and export; it shows nothing and
// answers Cancel, so nothing is ever split through it yet.
class SpriteSheetImportDialog : public QDialog {
    Q_OBJECT
public:
    SpriteSheetImportDialog(QWidget* parent, const ImageData& image);
    int exec() override;

    // The division the user chose.
    int mCols = 1;
    int mRows = 1;

private:
    ImageData mImage;
};
