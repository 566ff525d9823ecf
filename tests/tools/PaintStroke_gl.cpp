// A freehand stroke made of synthetic press, move and release events on the
// canvas widget paints the cells under the pointer; the document saved and read
// back holds those cells painted and no others.
#include "PaintingFixture.h"

#include "render/GLWidget.h"
#include "support/FrontWindow.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>
#include <set>

namespace {

class PaintStrokeTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        // The canvas ignores held-button moves while another program is in front.
        ASSERT_TRUE(mFront.inFront());
        mCanvas = std::make_unique<GLWidget>();
    }
    void TearDown() override
    {
        mCanvas.reset();
        PaintingFixture::TearDown();
    }

    void mouseAt(QEvent::Type type, int cellX, int cellY)
    {
        const QMath::IVec2 screen = app().localToScreen(centre(cellX, cellY));
        const QPointF at(screen.x, app().getWindowHeight() - screen.y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(mCanvas.get(), &event);
    }

    testsupport::FrontWindow mFront;
    std::unique_ptr<GLWidget> mCanvas;
};

TEST_F(PaintStrokeTest, AStrokeSavedAndReadBackHoldsThePaintedCellsAndNoOthers)
{
    mouseAt(QEvent::MouseMove, 1, 1);
    mouseAt(QEvent::MouseButtonPress, 1, 1);
    mouseAt(QEvent::MouseMove, 2, 1);
    mouseAt(QEvent::MouseMove, 3, 1);
    mouseAt(QEvent::MouseButtonRelease, 3, 1);
    mouseAt(QEvent::MouseMove, 6, 6);

    std::set<int> painted;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (colour(x, y) != kBlank)
                painted.insert(x + y * kSide);
    EXPECT_EQ(painted, (std::set<int>{1 + kSide, 2 + kSide, 3 + kSide}));
    EXPECT_EQ(app().getUndoCount(), 1);

    const std::string path = testfiles::inHome("stroke.fvd");
    ASSERT_TRUE(app().save(path));
    ASSERT_TRUE(app().read(path, false));
    Cel* read = app().getCurrentCel();
    ASSERT_NE(read, nullptr);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            EXPECT_EQ(read->cellAt(QMath::IVec2(x, y)).colorWord(), painted.count(x + y * kSide) ? kRed : kBlank)
                << x << "," << y;
}

} // namespace
