// The canvas paints a frame only when something it shows changed, once its first
// frames are up; an unchanged repaint leaves the picture on screen as it is.
#include "AppFixture.h"

#include "render/CanvasHost.h"
#include "render/GLResources.h"
#include "render/GLWidget.h"
#include "support/SteppingClock.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kFramesAlwaysPainted = 11;

// The program around the canvas, as each test sets it.
class HostStandIn : public CanvasHost {
public:
    bool quitting() const override { return mQuitting; }
    void firstFramesShown() override { ++mFirstFramesShown; }
    bool runShortcut(const std::string&, bool, bool) override { return false; }

    bool mQuitting = false;
    int mFirstFramesShown = 0;
};

class CanvasPaintTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        mCanvas.setHost(&mHost);
        // Inside a window of its own, so that resizing it takes effect at once.
        mWindow.resize(600, 400);
        mWindow.show();
        ASSERT_TRUE(testsupport::waitUntil([this] {
            return mWindow.windowHandle() && mWindow.windowHandle()->isExposed() && mCanvas.paintCount() > 0;
        }));
    }

    // Repaints at once, as the main window's immediate redraw does.
    int framesFromRepaints(int repaints)
    {
        const int before = mCanvas.paintCount();
        for (int i = 0; i < repaints; ++i)
            mCanvas.repaint();
        return mCanvas.paintCount() - before;
    }

    HostStandIn mHost;
    QWidget mWindow;
    GLWidget& mCanvas = *new GLWidget(&mWindow);
};

TEST_F(CanvasPaintTest, TheFirstElevenRepaintsDrawAndLaterOnesOnlyAfterAChange)
{
    framesFromRepaints(kFramesAlwaysPainted - mCanvas.paintCount());
    ASSERT_EQ(mCanvas.paintCount(), kFramesAlwaysPainted);
    // The first frame asks for a second; by now every request is used up.
    ASSERT_FALSE(mCanvas.needsRepaint());

    struct Case {
        const char* what;
        std::function<void(GLWidget&)> change;
        int frames;
    };
    const Case cases[] = {
        {"nothing changed", [](GLWidget&) {}, 0},
        {"something asked for a frame", [](GLWidget& canvas) { canvas.setNeedsRepaint(); }, 1},
        {"the canvas was resized", [](GLWidget& canvas) { canvas.resize(canvas.width() + 8, canvas.height()); }, 1},
        {"the pointer moved",
         [](GLWidget& canvas) {
             QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
             QApplication::sendEvent(&canvas, &move);
         },
         1},
        {"a key was pressed",
         [](GLWidget& canvas) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
             QApplication::sendEvent(&canvas, &press);
         },
         1},
    };
    for (const Case& c : cases) {
        c.change(mCanvas);
        EXPECT_EQ(framesFromRepaints(3), c.frames) << c.what;
    }
    FavelApp::instance().setShift(false);
}

TEST_F(CanvasPaintTest, TheHostHearsAfterEachPaintFromTheThirdOnThatTheFirstFramesAreShown)
{
    // The splash screen goes once two frames are on screen, not before.
    for (int repaints : {0, 1, 1, 3}) {
        framesFromRepaints(repaints);
        EXPECT_EQ(mHost.mFirstFramesShown, std::max(0, mCanvas.paintCount() - 2))
            << "after " << mCanvas.paintCount() << " paints";
    }
}

TEST_F(CanvasPaintTest, ABlockedApplicationDrawsNoFrame)
{
    framesFromRepaints(kFramesAlwaysPainted);
    FavelApp& app = FavelApp::instance();
    app.setBlocked(true);
    mCanvas.setNeedsRepaint();
    EXPECT_EQ(framesFromRepaints(1), 0);
    app.setBlocked(false);
    mCanvas.setNeedsRepaint();
    EXPECT_EQ(framesFromRepaints(1), 1);
}

// Every framebuffer made so far with its size.
std::vector<std::pair<const TykFBO*, QSize>> framebufferSizes()
{
    std::vector<std::pair<const TykFBO*, QSize>> sizes;
    for (const TykFBO* fbo : FavelApp::instance().getGLResources().framebuffers())
        sizes.emplace_back(fbo, QSize(fbo->mWidth, fbo->mHeight));
    return sizes;
}

TEST_F(CanvasPaintTest, OnceTheQuitHasBegunNoFrameIsDrawnNorAFramebufferMadeOrGrown)
{
    // Within the frames that always draw, and after a change that makes the
    // render larger: a frame now would grow the buffers.
    mWindow.resize(900, 700);
    mCanvas.resize(880, 680);
    const std::vector<std::pair<const TykFBO*, QSize>> before = framebufferSizes();
    ASSERT_LT(mCanvas.paintCount(), kFramesAlwaysPainted);
    mHost.mQuitting = true;
    mCanvas.setNeedsRepaint();
    const int frames = framesFromRepaints(2);
    mHost.mQuitting = false;
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(framebufferSizes(), before);
    mCanvas.setNeedsRepaint();
    EXPECT_EQ(framesFromRepaints(1), 1);
    EXPECT_NE(framebufferSizes(), before);
}

TEST_F(CanvasPaintTest, MousePressesAskForAtMost15FramesASecond)
{
    testsupport::SteppingClock clock{100.0};
    framesFromRepaints(kFramesAlwaysPainted);
    struct Case {
        double afterMs; // since the previous press
        int frames;
    };
    const Case cases[] = {{0, 1}, {10, 0}, {50, 0}, {70, 1}, {67, 1}, {30, 0}};
    for (const Case& c : cases) {
        clock.advance(c.afterMs / 1000.0);
        // A right press, which no tool answers with a change of its own.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&mCanvas, &press);
        EXPECT_EQ(framesFromRepaints(2), c.frames) << c.afterMs << " ms after the previous press";
        FavelApp::instance().input().setMouseDown(FavelApp::RIGHT_BUTTON, false);
    }
}

} // namespace
