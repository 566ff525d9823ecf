#pragma once
// The built program's layer tree on a screenshot: the accent frame around the
// current row, as the standard colour scheme draws it, and a group's folder.
#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace testsupport {

// The accent colour of the standard colour scheme, which frames the current row.
inline const QColor kAccent(0x00, 0xa3, 0xdf);

inline bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// The current row's frame: the first run of accent pixels as wide as a name cell,
// and how far the frame's left edge runs down.
inline std::optional<QRect> frameOf(const QImage& screen)
{
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0, run = 0; x < screen.width(); ++x) {
            run = near(screen.pixelColor(x, y), kAccent) ? run + 1 : 0;
            if (run < 150 || (x + 1 < screen.width() && near(screen.pixelColor(x + 1, y), kAccent)))
                continue;
            const int left = x - run + 1;
            int bottom = y;
            while (bottom + 1 < screen.height() && near(screen.pixelColor(left, bottom + 1), kAccent))
                ++bottom;
            return QRect(QPoint(left, y), QPoint(x, bottom));
        }
    }
    return std::nullopt;
}

// The folder picture's fill.
inline const QColor kFolder(0xa8, 0xa8, 0xa8);

// The folder picture in the rows above the frame.
inline bool showsFolderAbove(const QImage& screen, const QRect& frame)
{
    for (int y = std::max(0, frame.top() - 150); y < frame.top(); ++y) {
        for (int x = frame.left(); x < frame.left() + 80 && x < screen.width(); ++x) {
            if (near(screen.pixelColor(x, y), kFolder))
                return true;
        }
    }
    return false;
}

} // namespace testsupport
