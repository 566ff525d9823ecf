// The timeline panel in the built program, on a display of its own: on a document in
// the timeline view the playhead's line runs down across the playhead strip, the
// frame numbers and the cels, and Next Frame moves it one column on; a document in
// the layers-only view shows no frame tables.
#include "support/ProgramDocument.h"

#include "document/Favels.h"

#include <QColor>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QColor kPlayhead(245, 174, 48);

bool near(QColor a, QColor b, int tolerance = 10)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The playhead's line: the leftmost column with a vertical run of its colour taller
// than the strip and the numbers together, and the run's top.
struct Line {
    int x, top, length;
};
std::optional<Line> playheadLine(const QImage& screen)
{
    for (int x = 0; x < screen.width(); ++x) {
        for (int y = 0, run = 0; y < screen.height(); ++y) {
            run = near(screen.pixelColor(x, y), kPlayhead) ? run + 1 : 0;
            const bool ends = y + 1 == screen.height() || !near(screen.pixelColor(x, y + 1), kPlayhead);
            if (run >= 60 && ends)
                return Line{x, y - run + 1, run};
        }
    }
    return std::nullopt;
}

class TimelineProgram : public testsupport::AutosavedProgramTest {
protected:
    // 24 frames at 24 per second, frame 12 current, in the view given; the timeline docked.
    void makeDocument(bool timelineView)
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {{2, 2, {255, 0, 0}}});
        app.setNumAnimationFrames(24);
        app.getDocData().fps = 24.0f;
        app.getDocData().showTimeline = timelineView ? 1 : 0;
        app.rebuildFramesAndLayers();
        app.setCel(0, 12);
        saveDocument(app, "frames.fvd");
        std::string layout = testsupport::ProgramOnDisplay::closedPanels();
        const std::string closed = "<Timeline><Floating>1</Floating><open>0</open></Timeline>";
        layout.replace(layout.find(closed), closed.size(), "<Timeline><Floating>0</Floating><open>1</open></Timeline>");
        testsupport::ProgramOnDisplay::useLayout(layout);
    }
    void startProgram()
    {
        ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
        ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    }
};

TEST_F(TimelineProgram, ThePlayheadCrossesTheTablesAndNextFrameMovesItOneColumn)
{
    makeDocument(true);
    startProgram();
    const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return playheadLine(s).has_value(); });
    const std::optional<Line> first = playheadLine(screen);
    ASSERT_TRUE(first) << "no playhead line on the screen\n" << output();
    EXPECT_GT(first->length, 100) << "across the strip, the numbers and the cels";

    std::vector<int> xs{first->x};
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(mDisplay.pressUntil("period", "(Next Frame)")) << output();
        const int before = xs.back();
        const QImage moved = mDisplay.screenshotShowing([before](const QImage& s) {
            const std::optional<Line> line = playheadLine(s);
            return line && line->x != before;
        });
        const std::optional<Line> now = playheadLine(moved);
        ASSERT_TRUE(now) << output();
        xs.push_back(now->x);
    }
    EXPECT_GT(xs[1] - xs[0], 10) << "one column to the right";
    EXPECT_EQ(xs[2] - xs[1], xs[1] - xs[0]) << "each step one column";
}

TEST_F(TimelineProgram, TheLayersOnlyViewShowsNoFrameTables)
{
    makeDocument(false);
    startProgram();
    mDisplay.readFor(2000);
    const QImage screen = mDisplay.screenshot();
    ASSERT_FALSE(screen.isNull());
    EXPECT_FALSE(playheadLine(screen));
}

} // namespace
