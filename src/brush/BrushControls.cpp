/*
 * Sets up and fills Qt widgets that the caller passes in, and keeps no state between calls. The
 * effect box is filled by one function and selected by another, which finds the entry by its text,
 * so the box must be filled before an effect can be selected.
 */
#include "brush/BrushControls.h"

#include "foundation/UtilIcons.h"
#include "render/TykShader.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>

#include <string>
#include <vector>

namespace BrushControls {

void recolorTypeButtonIcons(QWidget* paintbrush, QWidget* pencil, QWidget* airbrush)
{
    const std::string ui = "./Resources/ui/";
    std::vector<std::string> modeIcons;
    for (const char* mode : {"paintbrush", "pencil", "airbrush"})
        for (const char* state : {"_press.png", "_normal.png", "_over.png"})
            modeIcons.push_back(ui + mode + state);
    for (QWidget* button : {paintbrush, pencil, airbrush})
        Util::recolorIconsInStylesheet(button, modeIcons);
}

void showBrushType(BrushType type, QAbstractButton* pencil, QAbstractButton* paintbrush, QAbstractButton* airbrush)
{
    pencil->setChecked(type == BrushType::Pencil);
    paintbrush->setChecked(type == BrushType::Paintbrush);
    airbrush->setChecked(type == BrushType::Airbrush);
}

void fillPaintEffects(QComboBox* box, const std::vector<TykShader*>& effects)
{
    box->clear();
    for (const TykShader* shader : effects)
        box->addItem(QString::fromStdString(shader->mShortName));
}

void selectPaintEffect(QComboBox* box, const TykShader* shader)
{
    const QString name = QString::fromStdString(shader ? shader->mShortName : "Paint");
    // A name that is not in the box makes findText return -1, and setting that index leaves the
    // box with no selection.
    box->setCurrentIndex(box->findText(name, Qt::MatchExactly));
}

QPixmap previewPixmap(const ImageData& image)
{
    // The QImage only wraps the caller's pixels; rgbSwapped makes the copy, so the pixmap does not
    // depend on the image afterwards.
    const QImage picture(image.pixels, image.width, image.height, QImage::Format_ARGB32);
    return QPixmap::fromImage(picture.rgbSwapped());
}

} // namespace BrushControls
