#pragma once
// One document offered by the new-file and sample dialogs: its table item, its
// description and its preview strip (frames 256 pixels wide, side by side), which
// the dialogs play on their item at the panel's speed.
#include "foundation/ImageData.h"

#include <QStyledItemDelegate>

#include <string>

class QPixmap;
class QTableWidgetItem;

struct SamplePanel {
    static constexpr int kFrameWidth = 256;

    QTableWidgetItem* item = nullptr;
    std::string name;
    // Rich text for the description label (the document's name in bold, then its text).
    std::string description;
    std::string path;
    ImageData image;
    float time = 0.0f;
    float fps = 2.0f;
    int currentFrame = -1;
    int numFrames = 1;

    // Advances the animation by dt seconds; true when the item got a new frame.
    bool update(float dt);
    // The strip's frame shown now (the whole image when the strip has fewer than two frames).
    ImageData shownFrame() const;
};

// The centred square of an image, as large as its shorter side.
ImageData cropCenter(const ImageData& image);
// An RGBA image as a pixmap for the display.
QPixmap toPixmap(const ImageData& image);
// A description file's plain text as rich text: escaped, line breaks kept, and only
// http and https addresses made into links.
QString describePlainText(const QString& text);
// Opens a link of a description when it is an http or https address.
void openDescriptionLink(const QString& link);

// Draws a table cell as its item's icon, centred, framed in the interface's
// highlight colour when selected; no text.
class SamplePanelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
