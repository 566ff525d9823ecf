#pragma once
// Reading the program's canvas off a screenshot: where the pixels of a colour lie,
// the canvas widget's rectangle, where the view of the document puts a cell, and a
// screen that has settled.
#include "support/FakeXInput.h"
#include "support/ProgramOnDisplay.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

namespace testsupport {

struct Colour {
    int r, g, b;
};

bool nearColour(QRgb pixel, Colour c, int tolerance);
// How many pixels of the screen inside area are near the colour.
int countPixels(const QImage& screen, QRect area, Colour c, int tolerance);
// How many pixels of area differ between the two screens.
int changedPixels(const QImage& a, const QImage& b, QRect area);
// Whether nine in ten pixels of area differ from before: something the program opened
// (a menu, a popup) covers it.
bool coveredSince(const QImage& screen, const QImage& before, QRect area);

struct ScreenPoint {
    double x = 0, y = 0;
    int count = 0;
};

// The centre of the pixels near a colour inside a rectangle of the screen.
ScreenPoint centroid(const QImage& screen, QRect area, Colour c, int tolerance = 12);
double distance(ScreenPoint a, ScreenPoint b);

// Where a picture the program shows lies inside area of the screen, whatever tint it
// gives the picture: the corner of the place whose grey levels follow the picture's
// opacity most closely, correlated at least least; none when no place is.
std::optional<QPoint> findPicture(const QImage& screen, const QImage& picture, QRect area, double least = 0.85);

// The canvas widget's rectangle on the screen: the innermost child window of the
// program's window that is at least the canvas's least size.
QRect findCanvas(const FakeXInput& x);

// Where the view of the document open in this process puts a cell's centre: the
// canvas centre shows the point (-pan x, -pan y), world y upwards, zoom pixels per unit.
QPoint cellOnScreen(QRect canvas, int column, int row);

// The screen once it shows what a step awaits and two shots in a row agree (the
// canvas eases into a zoom, and the pointer's overlay changes it too).
QImage settledScreen(const ProgramOnDisplay& display, const std::function<bool(const QImage&)>& shows);

} // namespace testsupport
