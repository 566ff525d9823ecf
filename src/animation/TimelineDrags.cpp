/*
 * Builds the data, the picture and the drop moves for dragged timeline cells. frameMoves turns a
 * selection into single moves that must be applied in the order returned: it cleans the columns,
 * limits the distance, then records each move while tracking how it shifts the frames still
 * waiting. The functions share no state.
 */
#include "animation/TimelineDrags.h"

#include "document/Locator.h"

#include <QMimeData>

#include <algorithm>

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

std::vector<FrameMove> frameMoves(std::vector<int> columns, int delta, int frameCount)
{
    columns.erase(std::remove_if(columns.begin(), columns.end(), [frameCount](int c) { return c < 0 || c >= frameCount; }),
                  columns.end());
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    if (columns.empty())
        return {};
    // For columns 1 and 3 of 6 frames dragged by 4, the limit is 5 - 3 = 2, so the moves are 3 to
    // 5, then 1 to 3.
    delta = std::clamp(delta, -columns.front(), frameCount - 1 - columns.back());
    if (delta > 0)
        std::reverse(columns.begin(), columns.end());
    std::vector<int> at = columns; // where each frame stands after the moves so far
    std::vector<FrameMove> moves;
    for (size_t i = 0; i < columns.size(); ++i) {
        const FrameMove move{at[i], columns[i] + delta};
        if (move.from == move.to)
            continue;
        moves.push_back(move);
        for (size_t later = i + 1; later < at.size(); ++later) {
            int& f = at[later];
            // Taking a frame out lowers those behind it by one; putting it back raises those at or
            // after the target.
            f -= f > move.from ? 1 : 0;
            f += f >= move.to ? 1 : 0;
        }
    }
    return moves;
}

QImage emptyThumbnail(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage starts with uninitialised pixels.
    image.fill(Qt::transparent);
    return image;
}

QPixmap framedDragIcon(QImage image)
{
    if (image.isNull())
        return QPixmap();
    // setPixel takes a colour only in a direct-colour format; in an indexed image the value would
    // be a palette index.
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
