/*
 * Reads test screenshots pixel by pixel and turns document cells into screen points. The pixel
 * functions clip the caller's rectangle to the images before they loop, so a rectangle that hangs
 * over an edge is cut and one that misses gives no pixels. cellOnScreen takes the canvas rectangle
 * that findCanvas looks up, and it reads pan and zoom from the document in this process, so that
 * view must match the one on the screen.
 */
#include "support/CanvasScreen.h"

#include "document/Favels.h"
#include "support/WaitUntil.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace testsupport {

namespace {
// The canvas widget's least size.
constexpr int kCanvasMinWidth = 512, kCanvasMinHeight = 300;
} // namespace

bool nearColour(QRgb pixel, Colour c, int tolerance)
{
    return std::abs(qRed(pixel) - c.r) <= tolerance && std::abs(qGreen(pixel) - c.g) <= tolerance &&
           std::abs(qBlue(pixel) - c.b) <= tolerance;
}

int countPixels(const QImage& screen, QRect area, Colour c, int tolerance)
{
    int n = 0;
    area &= screen.rect();
    // QRect's bottom and right are inclusive, hence <=; an empty rectangle has bottom below top or
    // right below left, and the loops don't run.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += nearColour(screen.pixel(x, y), c, tolerance);
    return n;
}

int changedPixels(const QImage& a, const QImage& b, QRect area)
{
    area &= a.rect() & b.rect();
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

bool coveredSince(const QImage& screen, const QImage& before, QRect area)
{
    area &= screen.rect() & before.rect();
    // Nine tenths in whole numbers: a 10 by 10 area needs 90 changed pixels, as 90 * 10 >= 100 *
    // 9. Without the empty check, 0 >= 0 would report a cover.
    return !area.isEmpty() && changedPixels(screen, before, area) * 10 >= area.width() * area.height() * 9;
}

ScreenPoint centroid(const QImage& screen, QRect area, Colour c, int tolerance)
{
    ScreenPoint p;
    // The canvas may reach past the screen's edge.
    area &= screen.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (nearColour(screen.pixel(x, y), c, tolerance)) {
                p.x += x;
                p.y += y;
                ++p.count;
            }
        }
    }
    // With no match the point stays (0, 0), so count must be checked before the position is used.
    if (p.count) {
        p.x /= p.count;
        p.y /= p.count;
    }
    return p;
}

std::optional<QPoint> findPicture(const QImage& screen, const QImage& picture, QRect area, double least)
{
    // Each pixel of the picture: where it lies, and its opacity.
    struct Sample {
        int x, y;
        double opacity;
    };
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<Sample> samples;
    double sum = 0, squares = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const double a = qAlpha(argb.pixel(x, y)) / 255.0;
            samples.push_back({x, y, a});
            sum += a;
            squares += a * a;
        }
    const double n = double(samples.size());
    // The sum of squared deviations from the mean: opacities 0, 0, 1, 1 give 2 - 2 * 2 / 4 = 1. A
    // picture of uniform opacity gives 0 and has no pattern to correlate with.
    const double pictureSpread = squares - sum * sum / n;
    area &= screen.rect();
    if (samples.empty() || pictureSpread <= 0 || area.width() < argb.width() || area.height() < argb.height())
        return std::nullopt;
    const QImage grey = screen.convertToFormat(QImage::Format_Grayscale8);
    std::optional<QPoint> best;
    double bestCorrelation = least;
    // The + 1 makes up for the inclusive edge: in rows 0 to 9 a picture 4 high is last tried at
    // top 6.
    for (int top = area.top(); top + argb.height() <= area.bottom() + 1; ++top)
        for (int left = area.left(); left + argb.width() <= area.right() + 1; ++left) {
            double s = 0, ss = 0, st = 0;
            for (const Sample& p : samples) {
                const double g = grey.constScanLine(top + p.y)[left + p.x];
                s += g;
                ss += g * g;
                st += g * p.opacity;
            }
            const double screenSpread = ss - s * s / n;
            // A flat patch of screen has no spread and would divide by zero.
            if (screenSpread <= 0)
                continue;
            // Drawn darker or lighter than what lies under it.
            const double correlation = std::abs(st - s * sum / n) / std::sqrt(pictureSpread * screenSpread);
            // On a tie the later place wins, and a correlation of exactly least still counts.
            if (correlation >= bestCorrelation) {
                bestCorrelation = correlation;
                best = QPoint(left, top);
            }
        }
    return best;
}

double distance(ScreenPoint a, ScreenPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

QRect findCanvas(const FakeXInput& x) { return x.innermostChildWindow(kCanvasMinWidth, kCanvasMinHeight); }

QPoint cellOnScreen(QRect canvas, int column, int row)
{
    FavelApp& app = FavelApp::instance();
    const DocData& doc = app.getDocData();
    const QMath::Vec3 world = app.getPosForFavel(column, row);
    // A canvas 800 wide with world x 10, pan -5 and zoom 2 gives 400 + 5 * 2 = 410. The y line
    // subtracts because screen y grows downwards.
    const double x = canvas.width() / 2 + (world.x + doc.viewPanX) * doc.zoom;
    const double y = canvas.height() / 2 - (world.y + doc.viewPanY) * doc.zoom;
    return QPoint(canvas.left() + int(std::lround(x)), canvas.top() + int(std::lround(y)));
}

QImage settledScreen(const ProgramOnDisplay& display, const std::function<bool(const QImage&)>& shows)
{
    QImage last, now;
    waitUntil([&] {
        now = display.screenshot();
        // The first shot is compared with a null image, so at least two shots are taken.
        const bool settled = !now.isNull() && now == last && shows(now);
        last = now;
        return settled;
    }, 60000);
    return now;
}

} // namespace testsupport
