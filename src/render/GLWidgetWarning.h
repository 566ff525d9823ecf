#pragma once
// The on-canvas warning: soft white text on a translucent grey box near the top
// right corner, one line per line of the text, as faint as its alpha.
#include <string>

class QPainter;

// Draws nothing while alpha is 0.05 or less.
void drawCanvasWarning(QPainter& painter, int canvasWidth, const std::string& text, float alpha);
