#pragma once
// What the Brush page and the brush options bar show alike: the pixel brush type
// buttons, the paint effect box and the brush previews.
#include "brush/Brush.h"
#include "foundation/ImageData.h"

#include <QPixmap>

#include <vector>

class QAbstractButton;
class QComboBox;
class QWidget;
class TykShader;

namespace BrushControls {

// Recolours the icons of the three brush type buttons for the window's theme.
void recolorTypeButtonIcons(QWidget* paintbrush, QWidget* pencil, QWidget* airbrush);
// Checks the button of the brush's type and clears the others.
void showBrushType(BrushType type, QAbstractButton* pencil, QAbstractButton* paintbrush, QAbstractButton* airbrush);
// Fills the paint effect box with the effects' short names, in their order.
void fillPaintEffects(QComboBox* box, const std::vector<TykShader*>& effects);
// Selects the paint effect's entry in the box, "Paint" for none.
void selectPaintEffect(QComboBox* box, const TykShader* shader);
// A preview or tip image (red and blue swapped) as a picture.
QPixmap previewPixmap(const ImageData& image);

} // namespace BrushControls
