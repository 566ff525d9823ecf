// The program on an X display of its own, opened on a saved document with a few
// painted cells on a transparent canvas: the screen shows the background tile, the
// canvas with its grid and the cells where the view geometry puts them, and again
// after a zoom by the wheel and a pan by a drag.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "support/BackgroundTile.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/ProgramOnDisplay.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using testsupport::centroid;
using testsupport::Colour;
using testsupport::distance;
using Point = testsupport::ScreenPoint;

using testsupport::PaintedCell;

constexpr PaintedCell kRed{4, 4, {230, 30, 30}};
constexpr PaintedCell kGreen{9, 4, {30, 220, 40}};
constexpr PaintedCell kBlue{4, 8, {40, 60, 230}};
constexpr int kZoom = 24;

class CanvasProgram : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        // No panel narrows the canvas that the document's view was saved for.
        testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels());
        saveDocument();
    }

    // A 16 x 12 transparent canvas at zoom 24, its centre in the middle of the view.
    void saveDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {kRed, kGreen, kBlue});
        app.getDocData().gridDisabled = 0;
        mPath = testfiles::inHome("cells.fvd");
        ASSERT_TRUE(app.save(mPath));
        // The wheel zooms rather than scrolls.
        Prefs::instance().ScrollToZoom = true;
        Prefs::instance().write();
    }

    QRect canvas() const { return mCanvas; }
    void findCanvas() { mCanvas = testsupport::findCanvas(mDisplay.input()); }
    QPoint cellOnScreen(const PaintedCell& p) const { return testsupport::cellOnScreen(mCanvas, p.x, p.y); }

    // The picture holds the tile between cells, a grid line across the tile, and the
    // cells at their places relative to the red one, whose screen position is given.
    void expectCanvas(const QImage& screen, Point red, double cellWidth)
    {
        const Point green = centroid(screen, canvas(), kGreen.colour);
        const Point blue = centroid(screen, canvas(), kBlue.colour);
        ASSERT_GT(green.count, 0);
        ASSERT_GT(blue.count, 0);
        // Columns are cellWidth apart, rows 1 / 1.1547 of that.
        EXPECT_NEAR(green.x - red.x, 5 * cellWidth, 3.0);
        EXPECT_NEAR(green.y - red.y, 0.0, 3.0);
        EXPECT_NEAR(blue.y - red.y, 4 * cellWidth / 1.1547005, 3.0);
        EXPECT_NEAR(blue.x - red.x, 0.0, 3.0) << "rows 4 and 8 have the same offset";
        // Halfway between the red and the green cell lie unpainted cells: tile there,
        // and somewhere a grid line over it.
        int tilePixels = 0, gridPixels = 0;
        for (int x = int(red.x + cellWidth * 0.8); x < int(green.x - cellWidth * 0.8); ++x) {
            const QRgb pixel = screen.pixel(x, int(red.y));
            tilePixels += testsupport::isBackgroundTile(pixel);
            gridPixels += !testsupport::isBackgroundTile(pixel);
        }
        EXPECT_GT(tilePixels, int(cellWidth));
        EXPECT_GT(gridPixels, 0) << "no grid line between the cells";
    }

    // Holds a key down once the program reports it took it: the window may take a
    // moment to give its canvas the keyboard.
    bool holdUntil(const char* keysym, const QString& report)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            mDisplay.input().key(keysym, true);
            if (mDisplay.waitForOutput(report, 500))
                return true;
            mDisplay.input().key(keysym, false);
        }
        return false;
    }

    std::string mPath;
    QRect mCanvas;
};

TEST_F(CanvasProgram, ShowsTheCellsWhereTheViewPutsThemAfterZoomAndPanToo)
{
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << mDisplay.output().toStdString();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << mDisplay.output().toStdString();
    findCanvas();
    ASSERT_FALSE(canvas().isNull()) << "no canvas window";
    QImage screen = testsupport::settledScreen(
        mDisplay, [&](const QImage& shot) { return centroid(shot, canvas(), kRed.colour).count > 0; });

    // As opened: the geometry's places.
    const QPoint expected = cellOnScreen(kRed);
    Point red = centroid(screen, canvas(), kRed.colour);
    ASSERT_GT(red.count, 0) << "the red cell is not on screen";
    EXPECT_NEAR(red.x, expected.x(), 3.0);
    EXPECT_NEAR(red.y, expected.y(), 3.0);
    expectCanvas(screen, red, kZoom * 1.1547005);

    // The wheel zooms in around the pointer, which stays over the red cell.
    testsupport::FakeXInput& x = mDisplay.input();
    x.moveTo(int(red.x), int(red.y));
    x.button(4, true);
    x.button(4, false);
    auto cellWidth = [&](const QImage& shot) {
        return (centroid(shot, canvas(), kGreen.colour).x - centroid(shot, canvas(), kRed.colour).x) / 5.0;
    };
    screen = testsupport::settledScreen(
        mDisplay, [&](const QImage& shot) { return cellWidth(shot) > kZoom * 1.1547005 * 1.1; });
    const Point zoomedRed = centroid(screen, canvas(), kRed.colour);
    const double zoomedWidth = cellWidth(screen);
    EXPECT_GT(zoomedWidth, kZoom * 1.1547005 * 1.1) << "the wheel did not zoom in";
    EXPECT_LT(distance(zoomedRed, red), 4.0) << "the cell under the pointer stays there";
    expectCanvas(screen, zoomedRed, zoomedWidth);

    // Space held with a drag pans by the drag.
    ASSERT_TRUE(holdUntil("space", "Used Akt shortcut for pressing Space")) << mDisplay.output().toStdString();
    x.button(1, true);
    for (int step = 1; step <= 10; ++step)
        x.moveTo(int(red.x) + 6 * step, int(red.y) + 4 * step);
    x.button(1, false);
    x.key("space", false);
    screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        const Point moved = centroid(shot, canvas(), kRed.colour);
        return moved.count > 0 && distance(moved, zoomedRed) > 50.0;
    });
    const Point pannedRed = centroid(screen, canvas(), kRed.colour);
    EXPECT_NEAR(pannedRed.x - zoomedRed.x, 60.0, 3.0);
    EXPECT_NEAR(pannedRed.y - zoomedRed.y, 40.0, 3.0);
    expectCanvas(screen, pannedRed, zoomedWidth);
}

// With the program's own layout the side column appears beside the canvas after the
// document has placed its view: the canvas narrows and keeps the view's centre.
TEST_F(CanvasProgram, TheSideColumnNarrowsTheCanvasAroundTheViewsCentre)
{
    QFile::remove(QString::fromStdString(testsupport::ProgramOnDisplay::dataFolder() + "uistate.xml"));
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << mDisplay.output().toStdString();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << mDisplay.output().toStdString();
    const QImage screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        findCanvas();
        return !canvas().isNull() && centroid(shot, canvas(), kRed.colour).count > 0;
    });
    const testsupport::FakeXInput& x = mDisplay.input();
    ASSERT_LT(canvas().right(), x.windowX() + x.windowWidth() - 200) << "no side column beside the canvas";
    const QPoint expected = cellOnScreen(kRed);
    const Point red = centroid(screen, canvas(), kRed.colour);
    EXPECT_NEAR(red.x, expected.x(), 3.0);
    EXPECT_NEAR(red.y, expected.y(), 3.0);
}

} // namespace
