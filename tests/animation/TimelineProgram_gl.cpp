// The timeline panel in the built program, on a display of its own: on a document in
// the timeline view the playhead's line runs down across the playhead strip, the
// frame numbers and the cels, and Next Frame moves it one column on; its float
// button floats it at its size and its collapse button then folds the tables away,
// the floating window down to its header; a document in the layers-only view shows
// no frame tables. Play/Pause runs the playhead through the frames, once or over and
// over as the loop box says, and the Animation Settings dialog from the Animation
// menu sets the frame rate the document saves.
#include "layers/CurrentRowFrame.h"
#include "support/CanvasScreen.h"
#include "support/PlayheadLine.h"
#include "support/ProgramDocument.h"
#include "support/WaitUntil.h"

#include "document/Favels.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

using Line = testsupport::PlayheadLine;
using testsupport::frameOf;
using testsupport::playheadLine;

// The middle of the light pixels (a button's picture on the dark panel) inside the
// box; none when there are none.
std::optional<QPoint> pictureIn(const QImage& screen, const QRect& box)
{
    QRect found;
    for (int y = std::max(0, box.top()); y <= box.bottom() && y < screen.height(); ++y)
        for (int x = std::max(0, box.left()); x <= box.right() && x < screen.width(); ++x)
            if (qGray(screen.pixel(x, y)) > 100)
                found |= QRect(x, y, 1, 1);
    return found.isNull() ? std::nullopt : std::optional<QPoint>(found.center());
}

// Where the frame tables begin on the row: the left end of their black border, which
// runs on from beside the playhead's marker.
int tablesLeft(const QImage& screen, int y, int lineX)
{
    int x = lineX - 8;
    if (x < 1 || !near(screen.pixelColor(x, y), Qt::black, 4))
        return -1;
    while (x > 0 && near(screen.pixelColor(x - 1, y), Qt::black, 4))
        --x;
    return x;
}

// The collapse button's arrow sits in the header row above the layer rows, the float
// button's picture to its right, left of the tables, whose top the playhead strip's
// bottom border marks.
struct HeaderButtons {
    QPoint collapse, floater;
};
std::optional<HeaderButtons> headerButtons(const QImage& screen)
{
    const std::optional<Line> line = playheadLine(screen);
    const int left = line ? tablesLeft(screen, line->top - 2, line->x) : -1;
    if (left < 0)
        return std::nullopt;
    const std::optional<QPoint> arrow = pictureIn(screen, QRect(left - 70, line->top - 30, 36, 25));
    if (!arrow)
        return std::nullopt;
    const std::optional<QPoint> floater = pictureIn(screen, QRect(arrow->x() + 12, arrow->y() - 10, 26, 20));
    return floater ? std::optional<HeaderButtons>(HeaderButtons{*arrow, *floater}) : std::nullopt;
}

// The frame rate in a saved document's settings block, read from its bytes: a float
// in the machine's order at 128 in the block after the 28-byte header.
std::optional<float> savedFrameRate(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    constexpr int kAt = 28 + 128;
    if (bytes.size() < kAt + 4 || !bytes.startsWith("FAVELS!"))
        return std::nullopt;
    float fps = 0.0f;
    std::memcpy(&fps, bytes.constData() + kAt, sizeof fps);
    return fps;
}

class TimelineProgram : public testsupport::AutosavedProgramTest {
protected:
    // frames frames at fps per second, frame current current, in the view given, the
    // loop box as given; the timeline docked.
    void makeDocument(bool timelineView, int frames = 24, float fps = 24.0f, int current = 12, bool loop = false)
    {
        FavelApp& app = testsupport::setUpProgramDocument(8, {{2, 2, {255, 0, 0}}});
        app.setNumAnimationFrames(frames);
        app.getDocData().fps = fps;
        app.getDocData().showTimeline = timelineView ? 1 : 0;
        app.getDocData().loopPlayback = loop ? 1 : 0;
        app.rebuildFramesAndLayers();
        app.setCel(0, current);
        saveDocument(app, "frames.fvd");
        testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels({}, {}, true));
    }
    void startProgram()
    {
        ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
        ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    }
    // The playhead's x once the timeline shows it.
    int shownPlayhead()
    {
        const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return playheadLine(s).has_value(); });
        const std::optional<Line> line = playheadLine(screen);
        return line ? line->x : -1;
    }
    // Whether the playhead shows at an x other than x within the time.
    bool playheadLeaves(int x, int timeoutMs)
    {
        const QImage screen = mDisplay.screenshotShowing(
            [x](const QImage& s) {
                const std::optional<Line> line = playheadLine(s);
                return line && line->x != x;
            },
            timeoutMs);
        const std::optional<Line> line = playheadLine(screen);
        return line && line->x != x;
    }
    QRect settingsWindow() { return x().windowTitled(mDisplay.processId(), "Animation Settings"); }
    // Opens Animation Settings, the Animation menu's first entry, waits for its window
    // and gives it the keyboard: with no window manager on the display, keys sent
    // before the program focuses the new window would go to the blocked main window.
    void openAnimationSettings()
    {
        const int from = mDisplay.output().size();
        // File, Edit, Select, View, Layers, Shaders, Animation.
        walkMenus({"Right", "Right", "Right", "Right", "Right", "Right", "Return"});
        ASSERT_TRUE(mDisplay.waitForOutput("do action AnimationSettings", testsupport::ProgramOnDisplay::kTimeoutMs,
                                           from))
            << output();
        ASSERT_TRUE(mDisplay.waitForOutput("update halp", testsupport::ProgramOnDisplay::kTimeoutMs, from))
            << output();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !settingsWindow().isNull(); })) << output();
        const QRect window = settingsWindow();
        ASSERT_TRUE(x().focusWindowOf(mDisplay.processId(), window.width(), window.height())) << output();
    }
    // Presses the key in the dialog and waits until its window has gone.
    void closeAnimationSettings(const char* key)
    {
        pressKeys({key});
        ASSERT_TRUE(testsupport::waitUntil([&] { return settingsWindow().isNull(); })) << output();
    }
    // Types 12 over the text of the authored rate's box, which has the focus, and
    // leaves the box.
    void typeAuthoredRate12()
    {
        pressChord({"Control_L", "a"});
        pressKeys({"1", "2", "Tab"});
        ASSERT_TRUE(mDisplay.waitForOutput("Set authored framerate to 12.00")) << output();
    }
    // Presses the key once in the focused window; true once the program reports it.
    // A toggle such as Play/Pause is never pressed a second time, so the Brush's key,
    // harmless to press again, first shows that the canvas takes the keys.
    bool pressOnce(const char* key, const QString& report)
    {
        x().focusWindowOf(mDisplay.processId());
        if (!mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)"))
            return false;
        const int from = mDisplay.output().size();
        pressKeys({key});
        return mDisplay.waitForOutput(report, testsupport::ProgramOnDisplay::kTimeoutMs, from);
    }
    // Saves through File > Save: New, Open, Open Recent, Import Image, Save.
    void saveFromTheMenu()
    {
        const int from = mDisplay.output().size();
        walkMenus({"Down", "Down", "Down", "Down", "Down", "Return"});
        ASSERT_TRUE(mDisplay.waitForOutput("Menu item:  actionSave", testsupport::ProgramOnDisplay::kTimeoutMs, from))
            << output();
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

    const std::optional<HeaderButtons> docked = headerButtons(mDisplay.screenshot());
    ASSERT_TRUE(docked) << "no collapse and float buttons left of the tables\n" << output();
    click(docked->collapse);
    const QImage collapsed = mDisplay.screenshotShowing([](const QImage& s) { return !playheadLine(s); });
    EXPECT_FALSE(playheadLine(collapsed)) << "the tables fold away with the body\n" << output();
}

TEST_F(TimelineProgram, FloatingKeepsThePanelsSizeAndItsCollapseButtonFoldsItsTables)
{
    makeDocument(true);
    startProgram();
    const QImage shown = mDisplay.screenshotShowing([](const QImage& s) { return headerButtons(s).has_value(); });
    const std::optional<HeaderButtons> docked = headerButtons(shown);
    ASSERT_TRUE(docked) << "no collapse and float buttons left of the tables\n" << output();

    // Floating, the open panel keeps its size, at least the floating view's width, its
    // tables showing.
    const int before = mDisplay.output().size();
    click(docked->floater);
    ASSERT_TRUE(mDisplay.waitForOutput("Undocked.", testsupport::ProgramOnDisplay::kTimeoutMs, before)) << output();
    int x = 0, y = 0, width = 0, height = 0;
    const std::string undocked = output().substr(output().find("Undocked.", size_t(before)));
    ASSERT_EQ(std::sscanf(undocked.c_str(), "Undocked.  now at %d,%d (%d x %d)", &x, &y, &width, &height), 4);
    EXPECT_GE(width, 857) << "the floating timeline view's least width";
    EXPECT_GT(height, 45) << "open, not folded to its header";
    // The window settles where the floating frame puts it: the same buttons on two screens in a row.
    std::optional<HeaderButtons> floating, again;
    for (int look = 0; look < 20 && !(floating && again && floating->collapse == again->collapse); ++look) {
        floating = again;
        mDisplay.readFor(250);
        again = headerButtons(mDisplay.screenshot());
    }
    ASSERT_TRUE(floating) << "the floating panel shows its tables and buttons\n" << output();
    EXPECT_NE(floating->collapse, docked->collapse) << "the floating window's frame moves its header down";

    // Its collapse button folds the tables away.
    click(floating->collapse);
    ASSERT_TRUE(mDisplay.waitForOutput("Timeline collapsed.", testsupport::ProgramOnDisplay::kTimeoutMs, before))
        << output();
    const QImage folded = mDisplay.screenshotShowing([](const QImage& s) { return !playheadLine(s); });
    EXPECT_FALSE(playheadLine(folded)) << "the floating panel's tables fold away\n" << output();
    // Folded and floating, its own window on the screen is the header's 45 rows high,
    // the width kept.
    const auto window = [&] { return this->x().windowTitled(mDisplay.processId(), "Timeline"); };
    testsupport::waitUntil([&] { return window().height() == 45; });
    EXPECT_EQ(window().height(), 45) << output();
    EXPECT_EQ(window().width(), width) << output();
}

TEST_F(TimelineProgram, TheLayersOnlyViewShowsNoFrameTables)
{
    makeDocument(false);
    startProgram();
    // The panel has painted its rows and the screen has settled.
    const QImage screen = testsupport::settledScreen(mDisplay, [](const QImage& s) { return frameOf(s).has_value(); });
    ASSERT_TRUE(frameOf(screen)) << "no layer rows on the screen\n" << output();
    EXPECT_FALSE(playheadLine(screen));
}

TEST_F(TimelineProgram, PlayRunsThePlayheadOnceWithoutLoopingThenItRestsOnTheCurrentFrame)
{
    makeDocument(true, 4, 8.0f, 1);
    startProgram();
    const int rest = shownPlayhead();
    ASSERT_GE(rest, 0) << output();
    ASSERT_TRUE(pressOnce("p", "(Play/Pause)")) << output();
    EXPECT_TRUE(playheadLeaves(rest, 2000)) << "the playhead moves once playing\n" << output();
    // Four frames at 8 per second and the hold of the last: back well within 3 s.
    const QImage back = mDisplay.screenshotShowing(
        [rest](const QImage& s) {
            const std::optional<Line> line = playheadLine(s);
            return line && line->x == rest;
        },
        3000);
    ASSERT_TRUE(playheadLine(back)) << output();
    EXPECT_EQ(playheadLine(back)->x, rest) << output();
    EXPECT_FALSE(playheadLeaves(rest, 1500)) << "stopped, it stays on the current frame\n" << output();
}

TEST_F(TimelineProgram, WithTheLoopBoxOnThePlayheadKeepsMoving)
{
    makeDocument(true, 4, 8.0f, 1, true);
    startProgram();
    const int rest = shownPlayhead();
    ASSERT_GE(rest, 0) << output();
    ASSERT_TRUE(pressOnce("p", "(Play/Pause)")) << output();
    // A second pass: the playhead leaves the rest, comes back to it and leaves it again.
    // Playing once, it ends back on the rest and stays there.
    int passes = 0;
    bool away = false;
    mDisplay.screenshotShowing(
        [rest, &passes, &away](const QImage& s) {
            const std::optional<Line> line = playheadLine(s);
            if (line && (line->x != rest) != away) {
                away = !away;
                passes += away ? 1 : 0;
            }
            return passes >= 2;
        },
        20000);
    ASSERT_GE(passes, 2) << "the playhead comes round again\n" << output();
    const int later = shownPlayhead();
    ASSERT_GE(later, 0) << output();
    EXPECT_TRUE(playheadLeaves(later, 2000)) << "still playing after a whole pass\n" << output();
}

TEST_F(TimelineProgram, AnimationSettingsFromItsMenuEntrySetsTheFrameRateTheDocumentSaves)
{
    makeDocument(true, 4, 8.0f, 0);
    startProgram();
    openAnimationSettings();
    typeAuthoredRate12();
    closeAnimationSettings("Return");
    saveFromTheMenu();
    EXPECT_TRUE(testsupport::waitUntil([&] { return savedFrameRate(mPath) == 12.0f; }, 30000)) << output();
}

TEST_F(TimelineProgram, CancellingAnimationSettingsLeavesTheFrameRate)
{
    makeDocument(true, 4, 8.0f, 0);
    startProgram();
    openAnimationSettings();
    typeAuthoredRate12();
    closeAnimationSettings("Escape");
    // Opened again, the dialog shows the document's rate: 8 once more.
    const int from = mDisplay.output().size();
    openAnimationSettings();
    EXPECT_TRUE(mDisplay.waitForOutput("set exportFPS box to 8.00", 5000, from)) << output();
    closeAnimationSettings("Escape");
    // Saved again, the file holds the rate the Cancel left. The old file goes first, so
    // that only the new save can answer.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(mPath)));
    saveFromTheMenu();
    EXPECT_TRUE(testsupport::waitUntil([&] { return savedFrameRate(mPath).has_value(); }, 30000)) << output();
    EXPECT_EQ(savedFrameRate(mPath), 8.0f) << output();
}

} // namespace
