#pragma once
// The transparency tile that the canvas shows under a transparent document, as its
// two squares appear on the screen.
#include <QColor>

#include <cstdlib>

namespace testsupport {

inline bool isBackgroundTile(QRgb pixel)
{
    const auto near = [pixel](int r, int g, int b) {
        return std::abs(qRed(pixel) - r) <= 3 && std::abs(qGreen(pixel) - g) <= 3 && std::abs(qBlue(pixel) - b) <= 3;
    };
    return near(38, 38, 41) || near(45, 45, 49);
}

} // namespace testsupport
