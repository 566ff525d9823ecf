// The window's side of the floating windows offscreen: the page table by name and by
// settings tab, and the drops of tabs and of the timeline that no dock takes.
#include "DockingFixture.h"
#include "panels/TabDragHandler.h"

#include <QDropEvent>
#include <QMimeData>

using namespace panelstest;

namespace {

// Builds a docking window with its panels, sends made-up drag events straight into the tab drag
// handler's event filter, and checks which windows open, move, hide or change page. The handler
// works on the host inside the docking window, so it is created after the window and released
// before it. Calls of the host's docking hook for the timeline are collected in a list, which
// shows whether a drag changed the docking state and in what order.
class FloatingWindowsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dock = std::make_unique<DockingWindow>();
        dock->window.move(0, 0);
        dock->host.hooks().setTimelineDocked = [this](bool docked) { dockedCalls.push_back(docked); };
        handler = std::make_unique<TabDragHandler>(dock->host);
        // With the overlay at the screen's corner its own coordinates equal screen coordinates, so
        // the expected window positions can be compared with the drop point directly.
        overlay.move(0, 0);
    }
    void TearDown() override
    {
        handler.reset();
        dock.reset();
    }

    // A drop at (x, y) of the overlay, a widget at the screen's corner, with the given MIME keys.
    bool drop(QEvent::Type type, const std::vector<std::pair<const char*, QByteArray>>& keys, QPoint at = {500, 300})
    {
        QMimeData data;
        for (const auto& [key, value] : keys)
            data.setData(key, value);
        // The enter event has a class of its own, while a move and a drop both go through the
        // plain drop event with their type passed in. The filter is called directly, so the result
        // is its own verdict: true means it took the event.
        if (type == QEvent::DragEnter) {
            QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            return handler->eventFilter(&overlay, &enter);
        }
        QDropEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier, type);
        return handler->eventFilter(&overlay, &event);
    }

    std::unique_ptr<DockingWindow> dock;
    std::vector<bool> dockedCalls;
    QWidget overlay;
    std::unique_ptr<TabDragHandler> handler;
};

// One page can answer to several names, as "modes" and "Shape" do, and an unknown or empty name
// gives null.
TEST_F(FloatingWindowsTest, PagesAreFoundByAnyOfTheirNamesInAnyCase)
{
    struct Case {
        const char* name;
        const char* page; // null: none
    };
    const Case cases[] = {
        {"Shape", "Shape"}, {"modes", "Shape"}, {"MODES", "Shape"}, {"sHaPe", "Shape"}, {"glow", "Glow"},
        {"Color", "Color"}, {"document", "Document"}, {"INFO", "Info"}, {"Layers", nullptr}, {"layers", nullptr},
        {"Nonesuch", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dock->host.getFFGItem(c.name), c.page ? dock->pages[c.page] : nullptr) << c.name;
}

TEST_F(FloatingWindowsTest, ASettingsTabNumberBringsItsPageForwardWhereverItIs)
{
    FloaterContainer* first = dock->container({{"Color", "Shape"}});
    FloaterContainer* second = dock->container({{"Document", "Glow"}});
    // Tab 2 is Glow, which sits in the second window. Only that window changes page; the first
    // keeps Color in front.
    dock->host.showSettingsTab(2);
    EXPECT_EQ(second->mFloaters[0]->currentItem(), dock->pages["Glow"]);
    EXPECT_EQ(first->mFloaters[0]->currentItem(), dock->pages["Color"]);
    dock->host.showSettingsTab(1);
    EXPECT_EQ(first->mFloaters[0]->currentItem(), dock->pages["Shape"]);
    // Numbers below or above the range of tabs are ignored and leave both windows on their pages.
    for (int outside : {-1, 9, 100})
        dock->host.showSettingsTab(outside);
    EXPECT_EQ(first->mFloaters[0]->currentItem(), dock->pages["Shape"]);
    EXPECT_EQ(second->mFloaters[0]->currentItem(), dock->pages["Glow"]);
}

TEST_F(FloatingWindowsTest, FloatingPanelsHideForAWhileAndThoseComeBack)
{
    // A docked panel counts as visible only while the window around it is shown too.
    dock->window.show();
    FloaterContainer* shown = dock->container({{"Color"}});
    shown->show();
    FloaterContainer* hidden = dock->container({{"Glow"}});
    FloaterContainer* docked = dock->container({{"Shape"}});
    dock->side->addWidget(docked, -1);
    docked->setFloating(false);
    dock->timeline->setFloating(true);
    dock->timeline->show();

    dock->host.temporarilyHideFloatingWindows();
    EXPECT_TRUE(shown->isHidden());
    EXPECT_TRUE(dock->timeline->isHidden());
    EXPECT_TRUE(docked->isVisible()) << "a docked panel stays";
    dock->host.restoreHiddenFloatingWindows();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(dock->timeline->isVisible());
    EXPECT_TRUE(hidden->isHidden()) << "what was hidden before stays hidden";
    EXPECT_TRUE(docked->isVisible());
}

TEST_F(FloatingWindowsTest, ADroppedTabOpensItsPageFloatingBackByItsGripAndTheTitleBar)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> extra;
        QPoint at;
    };
    // The window opens 44 pixels above the drop point: 300 - 44 = 256. A valid offset is
    // subtracted as well, giving 500 - 10 = 490 and 300 - 5 - 44 = 251. An offset that cannot be
    // read in full is dropped whole, so "10" alone does not shift x.
    const Case cases[] = {
        {"with the grip's offset", {{"Origin", "10, 5"}}, {490, 251}},
        {"without it", {}, {500, 256}},
        {"a malformed offset", {{"Origin", "10;5"}}, {500, 256}},
        {"half an offset", {{"Origin", "10"}}, {500, 256}},
        {"no digits", {{"Origin", "left, up"}}, {500, 256}},
    };
    for (const Case& c : cases) {
        dock->container({{"Color", "Glow"}});
        auto keys = c.extra;
        keys.emplace_back("TabName", "Glow");
        // Counted after the source window is added, so windows from earlier cases do not disturb
        // the comparison.
        const size_t before = dock->host.containers().size();
        EXPECT_TRUE(drop(QEvent::Drop, keys)) << c.name;
        ASSERT_EQ(dock->host.containers().size(), before + 1) << c.name;
        FloaterContainer* opened = dock->host.containers().back();
        EXPECT_EQ(opened->pos(), c.at) << c.name;
        EXPECT_EQ(opened->mFloaters[0]->currentItem(), dock->pages["Glow"]) << c.name;
        EXPECT_TRUE(opened->isVisible()) << c.name;
        EXPECT_TRUE(opened->isFloating()) << c.name;
    }
    EXPECT_TRUE(dockedCalls.empty());
}

TEST_F(FloatingWindowsTest, ATabThatNoWindowHoldsOpensNothingButIsTaken)
{
    dock->container({{"Color"}});
    const size_t before = dock->host.containers().size();
    EXPECT_TRUE(drop(QEvent::Drop, {{"TabName", "Glow"}})) << "a page of the table in no window";
    EXPECT_TRUE(drop(QEvent::Drop, {{"TabName", "Nonesuch"}}));
    EXPECT_EQ(dock->host.containers().size(), before);
}

TEST_F(FloatingWindowsTest, ADroppedTimelineFloatsWhereItFell)
{
    EXPECT_TRUE(drop(QEvent::DragEnter, {{"Timeline", "1"}}));
    EXPECT_TRUE(drop(QEvent::DragMove, {{"Timeline", "1"}}));
    EXPECT_TRUE(dockedCalls.empty()) << "only the drop acts";
    EXPECT_TRUE(drop(QEvent::Drop, {{"Timeline", "1"}}, {320, 240}));
    // Exactly one call, with false. Unlike a tab's window, the timeline lands on the drop point
    // itself, with no shift for a title bar or grip.
    EXPECT_EQ(dockedCalls, std::vector<bool>{false});
    EXPECT_EQ(dock->timeline->pos(), QPoint(320, 240));
}

TEST_F(FloatingWindowsTest, OtherDragsAndEventsPassThrough)
{
    EXPECT_FALSE(drop(QEvent::Drop, {{"text/plain", "hello"}}));
    EXPECT_FALSE(drop(QEvent::DragEnter, {{"text/uri-list", "file:///tmp/x.png"}}));
    // A bare event of another type carries no drop data, so the filter has to look at the type
    // before it reads any.
    QEvent other(QEvent::MouseMove);
    EXPECT_FALSE(handler->eventFilter(&overlay, &other));
    EXPECT_TRUE(drop(QEvent::DragEnter, {{"TabName", "Glow"}}));
}

} // namespace
