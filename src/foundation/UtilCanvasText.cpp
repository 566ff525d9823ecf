/*
 * Printf-style text is formatted once into a bounded buffer and then follows one of two routes.
 * The basic and pretty calls end in drawVerbatim, which hands the string to the painter and keeps
 * the shared countdown gTextTryAgain after a GL error. The GUI calls turn each line into glyph
 * outlines, paint them several times for a halo, and neither read nor set that countdown.
 * captureGUIText runs the second route twice on images of its own, first to measure and then to
 * draw. Calls without a painter borrow the one that the installed GUI hooks supply.
 */
#include "foundation/UtilCanvasText.h"

#include "foundation/GUIHooks.h"
#include "io/ImageCodec.h"
#include "render/GLDiagnostics.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Util {

int gTextTryAgain = 0;

namespace {

constexpr size_t kMaxFormattedText = 4095;
// These three limits apply to the format string before expansion; the expanded text is cut
// separately at kMaxFormattedText.
constexpr size_t kMaxBasicFormat = 3000;
constexpr size_t kMaxColouredFormat = 1000;
constexpr size_t kMaxPrettyFormat = 3000;
constexpr int kTryAgainAfterError = 20;
constexpr int kPrettyLineSpacing = 15;
constexpr float kCaptureSize = 20.0f;
// Room around a captured text for its halo.
constexpr int kCaptureMargin = 8;

QString formatText(const char* format, va_list args)
{
    // The extra byte holds the terminator, so vsnprintf cuts longer output at 4095 bytes. The
    // limit counts UTF-8 bytes, so accented text reaches it with fewer characters.
    char text[kMaxFormattedText + 1];
    std::vsnprintf(text, sizeof text, format, args);
    return QString::fromUtf8(text);
}

QPainter* canvasPainter()
{
    GUIHooks* hooks = installedGUIHooks();
    return hooks ? hooks->canvasPainter() : nullptr;
}

// Clamps before scaling, so components outside 0 to 1 cannot give an invalid QColor. The fraction
// is dropped: 0.1 becomes 25.5 and then 25.
QColor opaque(const QMath::Vec4& colour, float alpha = 1.0f)
{
    auto channel = [](float c) { return int(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    QColor result(channel(colour.x), channel(colour.y), channel(colour.z));
    result.setAlphaF(std::clamp(alpha, 0.0f, 1.0f));
    return result;
}

// Empty parts are dropped, so blank lines take up no height: "a\n\nb" gives two adjacent lines.
QStringList linesOf(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

bool paintsWithGL(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && (engine->type() == QPaintEngine::OpenGL || engine->type() == QPaintEngine::OpenGL2);
}

// The last step of the basic and pretty calls. A draw skipped by the countdown still answers true;
// false means no painter or a fresh GL error.
bool drawVerbatim(QPainter* painter, int x, int y, const QString& text)
{
    if (!painter)
        return false;
    // From 20, the next 19 calls count down to 1 and return here; the twentieth reaches 0 and
    // draws. Calls are counted, not frames, and a pretty line uses up two of them.
    if (gTextTryAgain > 0 && --gTextTryAgain > 0)
        return true;
    painter->drawText(x, y, text);
    // The GL error state says something about this draw only when the painter's engine is a GL
    // one, so other engines skip the check.
    if (paintsWithGL(*painter) && CHECK_GL_ERRORS("drawText") != GL_NO_ERROR) {
        gTextTryAgain = kTryAgainAfterError;
        return false;
    }
    return true;
}

bool drawRotatedVerbatim(const QMath::Vec4& colour, int x, int y, float angle, const QString& text)
{
    QPainter* painter = canvasPainter();
    if (!painter)
        return false;
    // The colour, opacity and turn below are undone by restore, so the caller's painter state
    // survives.
    painter->save();
    painter->setPen(opaque(colour));
    painter->setOpacity(std::clamp(colour.w, 0.0f, 1.0f));
    // Moves the origin to (x, y), turns, and moves back, so that the point (x, y) maps to itself
    // and the text pivots on its own start.
    painter->translate(x, y);
    painter->rotate(angle);
    painter->translate(-x, -y);
    const bool drawn = drawVerbatim(painter, x, y, text);
    painter->restore();
    return drawn;
}

bool drawPrettyVerbatim(int x, int y, float angle, const QString& text)
{
    const QStringList lines = linesOf(text);
    // Each part holds no newline, so the recursion goes one level deep. Lines are offset before
    // turning, and each turns about its own start.
    if (lines.size() >= 2) {
        for (int i = 0; i < lines.size(); ++i)
            drawPrettyVerbatim(x, y + kPrettyLineSpacing * i, angle, lines[i]);
        return true;
    }
    // The dark copy goes first, because the light one must lie on top of it.
    if (!drawRotatedVerbatim(QMath::Vec4(0.1f, 0.1f, 0.1f, 1.0f), x, y, angle, text))
        return false;
    return drawRotatedVerbatim(QMath::Vec4(0.8f, 0.8f, 0.8f, 1.0f), x - 1, y - 1, angle, text);
}

QFont guiFont(const QFont& base, float size)
{
    QFont font(base);
    // Qt needs a positive pixel size, so fractions are dropped and anything below 1 becomes 1.
    font.setPixelSize(std::max(1, int(size)));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setWeight(QFont::Normal);
    return font;
}

// One line: eight slightly displaced, translucent copies give it a soft halo.
void drawHaloLine(QPainter& painter, int x, int y, const QMath::Vec4& colour, const QString& text, float size,
                  QMath::Vec3* measure)
{
    const QFont font = guiFont(painter.font(), size);
    if (!measure) {
        painter.setFont(font);
        painter.setPen(opaque(colour));
        painter.setOpacity(std::clamp(colour.w, 0.0f, 1.0f));
    }
    // The copies are faint because they add up: at full alpha, a pixel inside all eight fills is
    // covered to 1 - 0.7^8, about 94 percent.
    const float outlineAlpha = 0.1f * colour.w;
    const float fillAlpha = 0.3f * colour.w;
    // The displacement grows with the text: 0.375 pixels at size 20, 0.75 at size 40.
    const float radius = size / 20.0f * 0.375f;
    for (int i = 0; i < 8; ++i) {
        const float angle = i * 6.28f / 7.0f;
        QPainterPath path;
        path.addText(QPointF(x + std::sin(angle) * radius, y + std::cos(angle) * radius), font, text);
        const QRectF bounds = path.boundingRect();
        // The displacement does not change the size of the outline, so whichever pass writes last
        // gives the same measure.
        if (measure) {
            *measure = QMath::Vec3(float(bounds.width()), float(bounds.height()), 0.0f);
            continue;
        }
        painter.setPen(opaque(QMath::Vec4(0, 0, 0, 1), outlineAlpha));
        painter.setBrush(opaque(colour, fillAlpha));
        // The path starts at the baseline point, so half its width left and half its height down
        // centres it there. The opposite shift after drawing keeps the offsets from adding up over
        // the passes.
        painter.translate(-bounds.width() / 2, bounds.height() / 2);
        painter.drawPath(path);
        painter.translate(bounds.width() / 2, -bounds.height() / 2);
    }
}

// The bounds of the pixels that are not fully transparent; empty when there are none.
QRect visibleBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb needs a 32-bit format with alpha, which the image from
        // captureGUIText has.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0)
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

} // namespace

bool drawText(QPainter* painter, int x, int y, const char* format, ...)
{
    if (!painter || std::strlen(format) > kMaxBasicFormat)
        return false;
    va_list args;
    va_start(args, format);
    const QString text = formatText(format, args);
    va_end(args);
    return drawVerbatim(painter, x, y, text);
}

bool drawText(QMath::Vec4 colour, int x, int y, const char* format, ...)
{
    // An overlong format is dropped but reported as drawn, unlike in the overload that takes a
    // painter. The rotated variant answers whether a canvas painter exists.
    if (std::strlen(format) > kMaxColouredFormat)
        return true;
    va_list args;
    va_start(args, format);
    const QString text = formatText(format, args);
    va_end(args);
    return drawRotatedVerbatim(colour, x, y, 0.0f, text);
}

bool drawRotatedText(QMath::Vec4 colour, int x, int y, float angle, const char* format, ...)
{
    if (std::strlen(format) > kMaxColouredFormat)
        return canvasPainter() != nullptr;
    va_list args;
    va_start(args, format);
    const QString text = formatText(format, args);
    va_end(args);
    return drawRotatedVerbatim(colour, x, y, angle, text);
}

bool drawPrettyText(int x, int y, const char* format, ...)
{
    if (std::strlen(format) > kMaxPrettyFormat)
        return true;
    va_list args;
    va_start(args, format);
    const QString text = formatText(format, args);
    va_end(args);
    return drawPrettyVerbatim(x, y, 0.0f, text);
}

bool drawPrettyRotatedText(int x, int y, float angle, const char* format, ...)
{
    if (std::strlen(format) > kMaxPrettyFormat)
        return true;
    va_list args;
    va_start(args, format);
    const QString text = formatText(format, args);
    va_end(args);
    return drawPrettyVerbatim(x, y, angle, text);
}

bool drawGUIText(int x, int y, QMath::Vec4 colour, const std::string& text, float size, QPainter* painter,
                 QMath::Vec3* measure)
{
    if (measure)
        *measure = QMath::Vec3();
    const QString all = QString::fromUtf8(text.c_str());
    const QStringList lines = linesOf(all);
    if (lines.size() >= 2) {
        const int n = lines.size();
        for (int i = 0; i < n; ++i) {
            // Spreads the lines evenly about y: three lines at size 20 around y = 100 go to 80,
            // 100 and 120, two lines to 90 and 110.
            const int lineY = int((i - (n - 1) / 2.0f) * size + y);
            QMath::Vec3 lineMeasure;
            // A measure pointer also switches drawing off, so it is passed down only when the
            // caller gave one.
            drawGUIText(x, lineY, colour, lines[i].toStdString(), size, painter, measure ? &lineMeasure : nullptr);
            if (measure) {
                measure->x = std::max(measure->x, lineMeasure.x);
                // The last line wins, being the lowest. Two lines at size 20, each 15 high, end 10
                // + 15 = 25 below y.
                measure->y = lineY + lineMeasure.y - y;
            }
        }
        return true;
    }
    if (!painter)
        painter = canvasPainter();
    if (!painter)
        return false;
    // drawHaloLine changes font, pen, brush and opacity without resetting them and relies on this
    // pair.
    painter->save();
    drawHaloLine(*painter, x, y, colour, all, size, measure);
    painter->restore();
    return true;
}

ImageData captureGUIText(QMath::Vec4 colour, const char* format, ...)
{
    if (std::strlen(format) > kMaxBasicFormat)
        return ImageData();
    va_list args;
    va_start(args, format);
    const QString text = formatText(format, args);
    va_end(args);
    const std::string line = text.toStdString();
    // Measured and drawn off screen, so that the canvas is left as it was.
    QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Measuring needs a painter for its base font, though it paints nothing, so one pixel is
    // enough.
    QPainter measuring(&canvas);
    QMath::Vec3 extent;
    drawGUIText(0, 0, colour, line, kCaptureSize, &measuring, &extent);
    measuring.end();
    const int width = int(std::ceil(extent.x)) + 2 * kCaptureMargin;
    // The text is centred and the extent counts from the centre down, so it is doubled: 25 gives
    // 50 + 16 = 66 rows. The minimum of 20 leaves room for a single low line.
    const int height = int(std::ceil(std::max(extent.y, kCaptureSize))) * 2 + 2 * kCaptureMargin;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawGUIText(width / 2, height / 2, colour, line, kCaptureSize, &painter);
    // Painting has to end before the pixels are read and copied.
    painter.end();
    const QRect bounds = visibleBounds(image);
    return bounds.isEmpty() ? ImageData() : ImageCodec::fromQImage(image.copy(bounds));
}

} // namespace Util
