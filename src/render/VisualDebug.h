#pragma once
// The visual debugging overlay: tools record points, lines and text while they
// work, and the canvas draws them on top. Muting scopes nest; while muted
// nothing is recorded.
#include "foundation/QMath.h"

#include <string>
#include <vector>

namespace VDB {

struct Element {
    enum Kind { Point = 0, Line = 1, Text = 2 };
    int kind = Point;
    QMath::Vec3 from;
    QMath::Vec3 to; // lines only
    QMath::Vec4 colour;
    std::string text; // text only: at most one line, ending with its line feed
};

class Muter {
public:
    Muter();
    ~Muter();
    Muter(const Muter&) = delete;
    Muter& operator=(const Muter&) = delete;
};

bool isMuted();
void clear();
const std::vector<Element>& elements();

// Canvas coordinates.
void drawPoint(QMath::Vec3 position, QMath::Vec4 colour);
void drawLine(QMath::Vec3 from, QMath::Vec3 to, QMath::Vec4 colour);
// The current layer's coordinates, mapped through its transform; alpha 1.
void drawPointX(QMath::Vec3 position, QMath::Vec3 colour);
void drawLineX(QMath::Vec3 from, QMath::Vec3 to, QMath::Vec3 colour);
// Pixels of the current image cel; nothing without one.
void drawPointPX(QMath::Vec3 pixel, QMath::Vec4 colour);
void drawLinePX(QMath::Vec3 from, QMath::Vec3 to, QMath::Vec3 colour);

// Appends text, continuing the last line until it ends with a line feed.
void drawText(const std::string& text, QMath::Vec4 colour);
// printf-style, in grey; formats over 1000 characters are ignored.
void drawFormat(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The text lines, 14 pixels apart from (x, y), drawn as they stand.
void drawText(int x, int y);
// The points and lines.
void drawToScreen();

} // namespace VDB
