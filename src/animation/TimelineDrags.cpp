#include "animation/TimelineDrags.h"

#include "document/Locator.h"

#include <QMimeData>

namespace TimelineDrags {

void addFrameData(QMimeData& data, int column, int pressColumn, int frameCount)
{
    if (pressColumn == frameCount) {
        data.setData("invalid", QByteArray());
        return;
    }
    data.setData("valid", QByteArray());
    data.setData("LocatorData", QByteArray::fromStdString(Locator(Locator::Frame, -1, column, -1).toString()));
    data.setData("FrameIndex", QByteArray::number(column));
}

bool frameTableTakes(int column, int frameCount) { return column < frameCount; }

QImage emptyThumbnail(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QPixmap framedDragIcon(QImage image)
{
    if (image.isNull())
        return QPixmap();
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb grey = qRgba(80, 80, 80, 255);
    const int w = image.width(), h = image.height();
    for (int x = 0; x < w; ++x) {
        image.setPixel(x, 0, grey);
        image.setPixel(x, h - 1, grey);
    }
    for (int y = 0; y < h; ++y) {
        image.setPixel(0, y, grey);
        image.setPixel(w - 1, y, grey);
    }
    return QPixmap::fromImage(image);
}

} // namespace TimelineDrags
