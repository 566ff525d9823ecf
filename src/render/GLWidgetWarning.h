#pragma once
// The on-canvas warning: soft white text on a translucent grey box near the top
// right corner, one line per line of the text, as faint as its alpha.
#include <string>

class QPainter;

// Draws nothing while alpha is 0.05 or less.
void drawCanvasWarning(QPainter& painter, int canvasWidth, const std::string& text, float alpha);

// A speed-paint replay's readout near the top right: the records queued and the
// seconds left; nothing while none are queued.
void drawReplayTimeLeft(QPainter& painter, int canvasWidth, int queued, float secondsLeft);
