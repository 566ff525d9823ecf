/*
 * Plays a preview strip by cutting it into equal frames, and converts images and description texts
 * into what Qt widgets display. update picks a frame from the elapsed time, shownFrame cuts it
 * out, and cropCenter and toPixmap turn it into the item's icon. Links are limited to http and
 * https twice, once when the text is converted and again when a link is opened.
 */
#include "panels/SamplePanel.h"

#include "foundation/UtilDesktop.h"
#include "foundation/UtilIcons.h"
#include "io/ImageCodec.h"
#include "io/ImageProcessing.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTableWidgetItem>
#include <QUrl>

#include <algorithm>

bool SamplePanel::update(float dt)
{
    // Also keeps a count of zero away from the modulo below.
    if (numFrames <= 1)
        return false;
    time += dt;
    // At 2 frames a second and 4 frames, time 2.6 gives int(5.2) = 5 and so frame 1. currentFrame
    // starts at -1, so the first call sets an icon even for frame 0.
    const int frame = int(time * fps) % numFrames;
    if (frame == currentFrame)
        return false;
    currentFrame = frame;
    if (item)
        item->setIcon(QIcon(toPixmap(cropCenter(shownFrame()))));
    return true;
}

ImageData SamplePanel::shownFrame() const
{
    if (numFrames < 2)
        return image;
    const int width = image.width / numFrames;
    // The maximum turns the -1 from before the first update into frame 0.
    return Util::cropImage(image, QMath::IVec2(std::max(currentFrame, 0) * width, 0), QMath::IVec2(width, image.height),
                           false, false);
}

ImageData cropCenter(const ImageData& image)
{
    const int side = std::min(image.width, image.height);
    return Util::cropImage(image, QMath::IVec2((image.width - side) / 2, (image.height - side) / 2),
                           QMath::IVec2(side, side), false, false);
}

QPixmap toPixmap(const ImageData& image)
{
    if (!image.hasPixels())
        return QPixmap();
    // copy() gives the picture its own pixels, independent of the lifetime of the image's buffer.
    return QPixmap::fromImage(ImageCodec::wrapRGBA(image.pixels, image.width, image.height).copy());
}

QString describePlainText(const QString& text)
{
    // Escaping has to come first, or it would also escape the link and line break tags added
    // below.
    QString html = text.toHtmlEscaped();
    static const QRegularExpression address(QStringLiteral("(https?://[^\\s<>\"']+)"));
    html.replace(address, QStringLiteral("<a href=\"\\1\">\\1</a>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

void openDescriptionLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == "http" || scheme == "https"))
        Util::openURL(link.toStdString());
}

void SamplePanelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    icon.paint(painter, option.rect, Qt::AlignCenter, QIcon::Normal, QIcon::On);
    if (!(option.state & QStyle::State_Selected))
        return;
    const QMath::Vec4 c = Util::getUIHighlightColor();
    QPen pen(QColor(int(c.x * 255), int(c.y * 255), int(c.z * 255)), 3, Qt::SolidLine, Qt::SquareCap);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // drawRect's outline reaches one pixel beyond the given width and height, hence the -1.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
