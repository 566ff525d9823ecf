/*
 * Paints two overlays with a painter the caller has already begun: the warning text on its box,
 * and the replay readout. The warning is laid out as one path per pass, measured, then shifted
 * left by its own width to stay inside the canvas. It leaves its pen and brush set on the painter,
 * while the readout restores what it changes.
 */
#include "render/GLWidgetWarning.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Its font size, where its block ends, how faint it may be and still show.
constexpr int kWarningFontSize = 20;
constexpr float kWarningRightMargin = 37.0f;
constexpr float kWarningTop = 27.0f;
constexpr float kWarningMinAlpha = 0.05f;
// The soft text is seven fills around a small circle.
constexpr int kWarningPasses = 7;
constexpr float kWarningJitter = 0.375f;

// Blank lines vanish: "a\n\nb" gives two lines with no gap.
std::vector<QString> warningLines(const std::string& text)
{
    std::vector<QString> lines;
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts))
        lines.push_back(line);
    return lines;
}
} // namespace

void drawCanvasWarning(QPainter& painter, int canvasWidth, const std::string& text, float alpha)
{
    if (alpha <= kWarningMinAlpha)
        return;
    QFont overlay = painter.font();
    overlay.setPixelSize(kWarningFontSize);
    overlay.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    const std::vector<QString> lines = warningLines(text);
    QColor outline(Qt::black);
    // The clamp matters only for an alpha above 1; at 4 the fill would reach 1.2.
    outline.setAlphaF(std::min(1.0f, 0.2f * alpha));
    QColor fill(Qt::white);
    fill.setAlphaF(std::min(1.0f, 0.3f * alpha));
    painter.setPen(outline);
    painter.setBrush(fill);
    // Each pass moves the text 0.375 pixels in another direction. At alpha 1, seven fills of 0.3
    // build up to about 0.92 where they all overlap and less at the edges.
    for (int pass = 0; pass < kWarningPasses; ++pass) {
        const float angle = float(pass) * 6.28f / float(kWarningPasses);
        QPainterPath path;
        for (size_t i = 0; i < lines.size(); ++i) {
            const float x = float(canvasWidth) - kWarningRightMargin + kWarningJitter * std::sin(angle);
            // Baselines lie 26 pixels apart: about 27, 53, 79.
            const float y = kWarningTop + kWarningJitter * std::cos(angle) + float(i) * 1.3f * kWarningFontSize;
            path.addText(QPointF(x, y), overlay, lines[i]);
        }
        const QRectF bounds = path.boundingRect();
        // On a canvas 1000 wide, text 200 wide starts at 963 and moves to 763, ending at the
        // margin.
        painter.translate(-bounds.width(), bounds.height() / 2);
        // Drawn once, beneath all passes; a repeat would cover the text already painted.
        if (pass == 0) {
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(125, 125, 125, int(200.0f * std::min(1.0f, alpha))));
            painter.drawRoundedRect(bounds.adjusted(-25, -15, 25, 15), 4, 4);
            painter.restore();
        }
        painter.drawPath(path);
        // Undoes the shift, which would otherwise add up from pass to pass.
        painter.translate(bounds.width(), -bounds.height() / 2);
    }
}

void drawReplayTimeLeft(QPainter& painter, int canvasWidth, int queued, float secondsLeft)
{
    if (queued <= 0)
        return;
    painter.save();
    painter.setPen(Qt::gray);
    painter.drawText(canvasWidth - 300, 40, QString::asprintf("> (%i) %.2f", queued, double(secondsLeft)));
    painter.restore();
}
