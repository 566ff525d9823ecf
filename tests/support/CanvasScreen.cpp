#include "support/CanvasScreen.h"

#include "document/Favels.h"
#include "support/WaitUntil.h"

#include <cmath>
#include <cstdlib>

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
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += nearColour(screen.pixel(x, y), c, tolerance);
    return n;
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
    if (p.count) {
        p.x /= p.count;
        p.y /= p.count;
    }
    return p;
}

double distance(ScreenPoint a, ScreenPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

QRect findCanvas(const FakeXInput& x) { return x.innermostChildWindow(kCanvasMinWidth, kCanvasMinHeight); }

QPoint cellOnScreen(QRect canvas, int column, int row)
{
    FavelApp& app = FavelApp::instance();
    const DocData& doc = app.getDocData();
    const QMath::Vec3 world = app.getPosForFavel(column, row);
    const double x = canvas.width() / 2 + (world.x + doc.viewPanX) * doc.zoom;
    const double y = canvas.height() / 2 - (world.y + doc.viewPanY) * doc.zoom;
    return QPoint(canvas.left() + int(std::lround(x)), canvas.top() + int(std::lround(y)));
}

QImage settledScreen(const ProgramOnDisplay& display, const std::function<bool(const QImage&)>& shows)
{
    QImage last, now;
    waitUntil([&] {
        now = display.screenshot();
        const bool settled = !now.isNull() && now == last && shows(now);
        last = now;
        return settled;
    }, 60000);
    return now;
}

} // namespace testsupport
