// The Document page in the program on an X server of its own: a synthetic click on
// its Transparent box records a settings undo state, shows the box checked and the
// canvas transparent over the background tile on the screen, and Ctrl+Z over the
// canvas takes all of it back.
#include "support/BackgroundTile.h"
#include "support/ProgramOnDisplay.h"

#include <QImage>

#include <algorithm>

namespace {

// Where the layout puts the Document page's container, floating on its own; and the
// Transparent box's label and square in it.
constexpr QPoint kContainer(900, 140);
constexpr QPoint kTransparentLabel(206, 266);
constexpr QPoint kTransparentSquare(172, 266);
// Half the side of the square read at the canvas's middle.
constexpr int kCanvasSample = 8;

class ProgramPages : public testsupport::ProgramTest {
protected:
    static QPoint onScreen(QPoint inContainer) { return kContainer + inContainer; }

    // Dark pixels inside the box's square: its check mark.
    int markPixels(const QImage& screen) const
    {
        const QPoint centre = onScreen(kTransparentSquare);
        int dark = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                dark += qGray(screen.pixel(centre + QPoint(dx, dy))) < 100;
        return dark;
    }

    // Pixels of the background tile in a square at the canvas's middle, away from the pointer.
    int tilePixels(const QImage& screen) const
    {
        const QPoint centre = mDisplay.centre();
        int tile = 0;
        for (int dy = -kCanvasSample; dy < kCanvasSample; ++dy)
            for (int dx = -kCanvasSample; dx < kCanvasSample; ++dx)
                tile += testsupport::isBackgroundTile(screen.pixel(centre + QPoint(dx, dy)));
        return tile;
    }

    // Reads the screen until the box shows checked and the canvas transparent, or
    // neither; false when it never did.
    bool screenShows(bool transparent)
    {
        const auto shows = [&](const QImage& screen) {
            return (markPixels(screen) > 0) == transparent &&
                   (tilePixels(screen) > kCanvasSample * kCanvasSample) == transparent;
        };
        const QImage screen = mDisplay.screenshotShowing(shows);
        return !screen.isNull() && shows(screen);
    }
};

TEST_F(ProgramPages, TheTransparentBoxIsOneUndoStep)
{
    testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels({"Document"}, kContainer));
    start();
    // Without a window manager nothing keeps the pages' tool window over the main one.
    x().raiseSmallerWindowsOf(mDisplay.processId());
    // The raised window may be unpainted for a while: dark, as a check mark is.
    const QImage before =
        mDisplay.screenshotShowing([&](const QImage& screen) { return markPixels(screen) == 0; });
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(markPixels(before), 0) << "the box starts unchecked";
    ASSERT_EQ(tilePixels(before), 0) << "the canvas starts opaque";
    const QPoint label = onScreen(kTransparentLabel);
    x().moveTo(label.x(), label.y());
    x().button(1, true);
    x().button(1, false);
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Change Document Settings)")) << output();
    EXPECT_TRUE(screenShows(true)) << "the box checked and the tile through the canvas";
    // Leaving the page gives the keyboard back to the canvas.
    x().moveTo(mDisplay.centre().x() - 200, mDisplay.centre().y());
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "z"}, "Undo doc data change")) << output();
    EXPECT_TRUE(screenShows(false)) << "the undo unchecks the box and makes the canvas opaque";
}

} // namespace
