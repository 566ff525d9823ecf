#pragma once
// The timeline's playhead on a screenshot of the built program: the line of its colour
// that runs down across the playhead strip, the frame numbers and the cels, through
// the middle of the current frame's column.
#include <QColor>
#include <QImage>

#include <cstdlib>
#include <optional>

namespace testsupport {

inline const QColor kPlayhead(245, 174, 48);

struct PlayheadLine {
    int x, top, length;
};

// The leftmost column with a vertical run of the playhead's colour taller than the
// strip and the numbers together, and the run's top.
inline std::optional<PlayheadLine> playheadLine(const QImage& screen)
{
    const auto isPlayhead = [](QColor c) {
        return std::abs(c.red() - kPlayhead.red()) <= 10 && std::abs(c.green() - kPlayhead.green()) <= 10 &&
               std::abs(c.blue() - kPlayhead.blue()) <= 10;
    };
    for (int x = 0; x < screen.width(); ++x) {
        for (int y = 0, run = 0; y < screen.height(); ++y) {
            run = isPlayhead(screen.pixelColor(x, y)) ? run + 1 : 0;
            const bool ends = y + 1 == screen.height() || !isPlayhead(screen.pixelColor(x, y + 1));
            if (run >= 60 && ends)
                return PlayheadLine{x, y - run + 1, run};
        }
    }
    return std::nullopt;
}

} // namespace testsupport
