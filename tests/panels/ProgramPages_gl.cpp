// The Document page in the program on an X server of its own: a synthetic click on
// its Transparent box records a settings undo state and shows the box checked on the
// screen, and Ctrl+Z over the canvas takes both back.
#include "support/ProgramOnDisplay.h"

#include <QImage>

namespace {

// Where the main window puts the pages' container: its right edge 300 pixels in from
// the window's, 40 below the window's top; and the Transparent box's label and square in it.
constexpr int kContainerInset = 301;
constexpr int kContainerDrop = 40;
constexpr QPoint kTransparentLabel(200, 279);
constexpr QPoint kTransparentSquare(166, 279);

class ProgramPages : public testsupport::ProgramTest {
protected:
    QPoint onScreen(QPoint inContainer) const
    {
        const testsupport::FakeXInput& x = mDisplay.input();
        return QPoint(x.windowX() + x.windowWidth() - kContainerInset, x.windowY() + kContainerDrop) + inContainer;
    }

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

    // Reads the screen until the box shows checked or not; false when it never did.
    bool boxShows(bool checked)
    {
        for (int attempt = 0; attempt < 40; ++attempt) {
            const QImage screen = mDisplay.screenshot();
            if (!screen.isNull() && (markPixels(screen) > 0) == checked)
                return true;
            mDisplay.readFor(100);
        }
        return false;
    }
};

TEST_F(ProgramPages, TheTransparentBoxIsOneUndoStep)
{
    start();
    // Without a window manager nothing keeps the pages' tool window over the main one.
    x().raiseSmallerWindowsOf(mDisplay.processId());
    const QImage before = mDisplay.screenshot();
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(markPixels(before), 0) << "the box starts unchecked";
    const QPoint label = onScreen(kTransparentLabel);
    x().moveTo(label.x(), label.y());
    x().button(1, true);
    x().button(1, false);
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Change Document Settings)")) << output();
    EXPECT_TRUE(boxShows(true));
    // Leaving the page gives the keyboard back to the canvas.
    x().moveTo(mDisplay.centre().x() - 200, mDisplay.centre().y());
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "z"}, "Undo doc data change")) << output();
    EXPECT_TRUE(boxShows(false)) << "the undo unchecks the box";
}

} // namespace
