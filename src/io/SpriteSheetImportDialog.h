#pragma once
// Cuts a picture into a grid of columns x rows: a preview marks the cut, and the
// pieces come back in reading order. The numbers are remembered between uses, class
// wide, and read by other code after the dialog closes (the texture panel splits a
// texture by them).
#include "foundation/ImageData.h"
#include "panels/ZwSlottedDialog.h"

#include <memory>
#include <vector>

namespace Ui {
class TileMapImportDialog;
}

class SpriteSheetImportDialog : public ZwSlottedDialog {
    Q_OBJECT
public:
    explicit SpriteSheetImportDialog(QWidget* parent);
    ~SpriteSheetImportDialog() override;

    // The picture to cut, kept as a deep copy; the first one ever set guesses the
    // numbers from its aspect.
    void setImage(const ImageData& image);
    // The pieces, left to right and then top to bottom; none without a usable picture.
    std::vector<ImageData> getSprites() const;
    void updatePreview();

    // The columns and rows last chosen or guessed; 0 until then. Each is kept to
    // 1 .. the picture's width (or height) when it cuts.
    static inline int mCols = 0;
    static inline int mRows = 0;

    std::unique_ptr<Ui::TileMapImportDialog> ui;

public slots:
    void valueChanged(const int&) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The piece size of the cut; 0 x 0 without a usable picture.
    QMath::IVec2 cellSize() const;

    ImageData mImage;
};
