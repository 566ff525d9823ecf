// On the X display: a floating container dragged by its title bar onto the side
// column docks there and floats again by its detach button; a tab dragged onto a
// window of the column moves its page there. The column is grabbed before and after.
#include "DockingFixture.h"
#include "SyntheticMouse.h"
#include "panels/FloaterTitleBar.h"
#include "panels/ZwFloaterTabWidget.h"
#include "support/WaitUntil.h"

#include <QCursor>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>

using namespace panelstest;

namespace {

class DockingOnScreen : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dock = std::make_unique<DockingWindow>();
        dock->window.move(0, 0);
        dock->window.show();
        dock->finishInit();
        ASSERT_TRUE(testsupport::waitUntil([&] { return dock->window.windowHandle()->isExposed(); }));
    }
    void TearDown() override { dock.reset(); }

    // The whole screen as the user sees it, cut to the column's place at the right.
    QImage column() const
    {
        QApplication::processEvents();
        const QPoint corner = dock->window.mapToGlobal(QPoint(dock->window.width() - 310, 0));
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.copy(QRect(corner, QSize(310, 500)));
    }

    static void save(const QImage& image, const char* name)
    {
        if (const char* dir = std::getenv("FAVELS_TEST_BINARY_DIR"))
            image.save(QString(dir) + "/" + name);
    }

    // Drags the bar from where it is to a global point, the pointer going along.
    static void dragBar(FloaterTitleBar* bar, QPoint to)
    {
        const QPoint from(bar->width() / 2, bar->height() / 2);
        QCursor::setPos(bar->mapToGlobal(from));
        press(bar, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint global = bar->mapToGlobal(from) + (to - bar->mapToGlobal(from)) * step / 4;
            QCursor::setPos(global);
            drag(bar, bar->mapFromGlobal(global));
            QApplication::processEvents();
        }
        QCursor::setPos(to);
        release(bar, bar->mapFromGlobal(to));
        QApplication::processEvents();
    }

    // Drags the strip's tab to a global point. The drag runs its own loop; the
    // pointer's moves and release reach it there through the window.
    void dragTab(ZwFloaterTabWidget* from, int row, QPoint end)
    {
        const QPoint start = from->visualItemRect(from->item(row)).center();
        const QPoint startGlobal = from->viewport()->mapToGlobal(start);
        // Other tests share the display: our windows go on top of theirs.
        dock->window.raise();
        from->window()->raise();
        QApplication::processEvents();
        QTimer::singleShot(0, [&] {
            QWindow* window = dock->window.windowHandle();
            dock->window.raise();
            for (int step = 1; step <= 3; ++step) {
                const QPoint global = startGlobal + (end - startGlobal) * step / 3;
                QCursor::setPos(global);
                QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(global), global, Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(window, &move);
                // The overlay the first move shows, and the window raised above it,
                // settle on the display before the pointer goes on.
                QApplication::processEvents();
                dock->window.raise();
            }
            QMouseEvent up(QEvent::MouseButtonRelease, window->mapFromGlobal(end), end, Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(window, &up);
        });
        // The drag begins where the pointer is; the view starts it on the second move
        // past the drag distance.
        QCursor::setPos(startGlobal);
        press(from->viewport(), start);
        drag(from->viewport(), start + QPoint(15, 0));
        drag(from->viewport(), start + QPoint(30, 0));
        QApplication::processEvents();
    }

    std::unique_ptr<DockingWindow> dock;
};

} // namespace

TEST_F(DockingOnScreen, AContainerDraggedByItsTitleBarOntoTheColumnDocksAndFloatsAgain)
{
    FloaterContainer* c = dock->container({{"Color", "Shape"}});
    c->move(200, 200);
    c->show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return c->windowHandle() && c->windowHandle()->isExposed(); }));
    const QImage before = column();
    save(before, "docking-column-before.png");

    // The empty column at the window's right peeks 50 px wide at its left edge while
    // the drag lasts.
    const QPoint target = dock->scroll->parentWidget()->mapToGlobal(
        QPoint(dock->window.width() - 270, dock->window.height() / 3));
    dragBar(c->mTitleBar, target);
    ASSERT_EQ(c->mDockArea, dock->side);
    EXPECT_FALSE(c->isFloating());
    EXPECT_FALSE(c->mDragging);
    EXPECT_FALSE(dock->side->mPeeking);
    EXPECT_TRUE(dock->side->isVisible());
    const QImage after = column();
    save(after, "docking-column-after.png");
    EXPECT_NE(before, after);

    c->mFloaters[0]->floatButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(c->mDockArea, nullptr);
    EXPECT_TRUE(c->isFloating());
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(dock->side->hasStuff());
}

TEST_F(DockingOnScreen, AContainerReleasedAwayFromTheColumnStaysFloating)
{
    FloaterContainer* c = dock->container({{"Glow"}});
    c->move(100, 100);
    c->show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return c->windowHandle() && c->windowHandle()->isExposed(); }));
    dragBar(c->mTitleBar, QPoint(300, 300));
    EXPECT_EQ(c->mDockArea, nullptr);
    EXPECT_TRUE(c->isFloating());
    EXPECT_FALSE(dock->side->isVisible());
}

TEST_F(DockingOnScreen, ATabDraggedOntoAWindowOfTheColumnMovesItsPage)
{
    FloaterContainer* target = dock->container({{"Document"}});
    dock->side->addWidget(target, -1);
    FloaterContainer* source = dock->container({{"Color", "Shape"}});
    source->move(150, 150);
    source->show();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return source->windowHandle() && source->windowHandle()->isExposed() && target->isVisible();
    }));
    ZwFloaterTabWidget* to = target->mFloaters[0]->tabStrip();
    // The drop point: on the right half of the tab, where the column shows it.
    QPoint end;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QRect rightHalf = to->visualItemRect(to->item(0));
        rightHalf.setLeft(rightHalf.center().x() + 1);
        const QRect shown = rightHalf & to->viewport()->visibleRegion().boundingRect();
        end = to->viewport()->mapToGlobal(shown.center());
        return !shown.isEmpty();
    }));
    ZwFloaterTabWidget* from = source->mFloaters[0]->tabStrip();
    dragTab(from, 1, end);

    EXPECT_EQ(target->mFloaters[0]->mPages.size(), 2u);
    EXPECT_EQ(target->mFloaters[0]->currentItem(), dock->pages["Shape"]);
    EXPECT_EQ(source->mFloaters[0]->mPages.size(), 1u);
    EXPECT_EQ(from->count(), 1);
    EXPECT_EQ(to->count(), 2);
}

TEST_F(DockingOnScreen, ATabDroppedWhereNothingTakesItOpensItsPageFloatingThere)
{
    FloaterContainer* source = dock->container({{"Color", "Glow"}});
    source->move(150, 150);
    source->show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return source->windowHandle() && source->windowHandle()->isExposed(); }));
    const size_t before = dock->host.containers().size();
    dragTab(source->mFloaters[0]->tabStrip(), 1, QPoint(1200, 950));
    ASSERT_EQ(dock->host.containers().size(), before + 1);
    FloaterContainer* opened = dock->host.containers().back();
    ASSERT_EQ(opened->mFloaters.size(), 1u);
    EXPECT_EQ(opened->mFloaters[0]->currentItem(), dock->pages["Glow"]);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(opened->isFloating());
    EXPECT_EQ(source->mFloaters[0]->mPages.size(), 1u);
}
