// The built program's tool options strip: clicks on the tool column change the options
// shown above the canvas and the cursor over it.
#include "support/ProgramOnDisplay.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class ToolStripProgram : public testsupport::ProgramTest {
protected:
    // The strip as shown: the top of the window right of the mode's logo.
    QImage strip() { return mDisplay.screenshot().copy(x().windowX() + 50, x().windowY() + 20, 800, 50); }

    // The strip once it shows something other than before, the same in two shots in a row.
    QImage settledStrip(const QImage& before)
    {
        QImage last;
        testsupport::waitUntil([&] {
            const QImage now = strip();
            const bool settled = now != before && now == last;
            last = now;
            return settled;
        });
        return last;
    }

    // Clicks the tool column's button at that height in the window (the column's buttons
    // sit 23 pixels in from the window's left edge) and returns the strip it changes to.
    QImage clickTool(int y, const QImage& before)
    {
        x().moveTo(x().windowX() + 23, x().windowY() + y);
        x().button(1, true);
        x().button(1, false);
        return settledStrip(before);
    }

    // The cursor over the canvas once the program has switched it since the output
    // position `from` and two reads in a row agree; null without the XFixes extension.
    QImage canvasCursor(int from)
    {
        EXPECT_TRUE(mDisplay.waitForOutput("Switch from cursor", testsupport::ProgramOnDisplay::kTimeoutMs, from))
            << output();
        x().moveTo(mDisplay.centre().x(), mDisplay.centre().y());
        QImage last;
        testsupport::waitUntil([&] {
            const QImage now = x().cursorImage();
            const bool settled = now == last;
            last = now;
            return settled;
        });
        return last;
    }
};

TEST_F(ToolStripProgram, ToolColumnClicksSwitchTheOptionsAboveTheCanvas)
{
    start();
    const QImage paint = settledStrip(QImage());
    ASSERT_FALSE(paint.isNull());
    const QImage fill = clickTool(245, paint);
    const QImage zoom = clickTool(496, fill);
    EXPECT_NE(fill, paint);
    EXPECT_NE(zoom, fill);
    EXPECT_NE(zoom, paint);
    // Back on Paint, its options show as at the start.
    EXPECT_EQ(clickTool(95, zoom), paint);
}

TEST_F(ToolStripProgram, ToolColumnClicksSwitchTheCursorOverTheCanvas)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QImage paint = canvasCursor(0);
    if (paint.isNull())
        GTEST_SKIP() << "the X server does not show its cursor through XFixes";
    QImage strip = settledStrip(QImage());
    const auto cursorAfterClick = [&](int y) {
        const int from = mDisplay.output().size();
        strip = clickTool(y, strip);
        return canvasCursor(from);
    };
    const QImage fill = cursorAfterClick(245);
    const QImage zoom = cursorAfterClick(496);
    EXPECT_NE(fill, paint);
    EXPECT_NE(zoom, fill);
    EXPECT_NE(zoom, paint);
    EXPECT_EQ(cursorAfterClick(95), paint);
}

} // namespace
