#pragma once
// Helpers for widgets and windows: panel backgrounds, wheel-proof controls,
// full-screen mode, keeping windows on a screen, screen size and capture, and
// fitting a rectangle to an aspect ratio. GUI thread only.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

class QLabel;
class QWidget;

namespace Util {

// A background colour (0..1) with black or white text, whichever reads better.
void setWidgetBG(QWidget* widget, QMath::Vec4 colour);
// Shows RGBA pixels (8 bits per channel, rows from the top) as the label's picture.
void setWidgetBG(QLabel* label, const unsigned char* rgba, int width, int height);
// The wheel scrolls the panel around the widget's controls instead of changing them.
void dewheelWidgetContents(QWidget* widget);

void toggleFullScreen();
void setFullScreen(bool on);
// Moves a window that lies (almost) off every screen back onto the main screen.
void makeSureWindowIsVisible(QWidget* window);
QMath::IVec2 getGlobalWidgetPos(const QWidget* widget);
// (width, height, 0, 0) of screen 0, or of the area every screen spans.
QMath::Vec4 getScreenSize(bool allScreens);
// The whole desktop as RGBA.
ImageData getScreenCap();
// rect (x, y, width, height) grown in one direction to the aspect (width / height).
QMath::Vec4 fitRectangleAroundImage(QMath::Vec4 rect, float aspect);

} // namespace Util
