// The timeline panel docked into the area of its view, floated, and the window's
// minimum height that follows.
#include "mainwindow/TimelineDocking.h"

#include "panels/DockingFixture.h"

using namespace panelstest;

namespace {

// The window's minimum height without a docked timeline, handed over as a callback. Tests expect
// this value plus whatever the timeline's row needs.
constexpr int kBase = 300;

class TimelineDockingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dock = std::make_unique<DockingWindow>();
        docking = std::make_unique<TimelineDocking>(dock->window, dock->host, [] { return kBase; });
        // Three panels fill the column first, so that third place, index 2 of 4, differs from both
        // the top and the end.
        for (const char* page : {"Color", "Shape", "Glow"}) {
            FloaterContainer* c = dock->container({{page}});
            dock->side->addWidget(c, -1);
            c->setFloating(false);
        }
    }
    void TearDown() override
    {
        // Goes first because it was built on the window and host that dock owns.
        docking.reset();
        dock.reset();
    }

    std::unique_ptr<DockingWindow> dock;
    std::unique_ptr<TimelineDocking> docking;
};

TEST_F(TimelineDockingTest, InLayersViewItDocksThirdInTheColumnAndAddsNoHeight)
{
    app().getDocData().showTimeline = 0;
    docking->setTimelineDocked(true);
    const std::vector<TykDockable*> column = dock->side->getDockables();
    // An ASSERT, as the next line indexes the column.
    ASSERT_EQ(column.size(), 4u);
    EXPECT_EQ(column[2], dock->timeline);
    EXPECT_EQ(dock->window.minimumHeight(), kBase);

    // Repeating the request must not add the panel a second time or move it.
    docking->setTimelineDocked(true);
    EXPECT_EQ(dock->side->getDockables(), column) << "docked already: nothing changes";
}

TEST_F(TimelineDockingTest, InTimelineViewItDocksInItsRowAndTheWindowMakesRoom)
{
    app().getDocData().showTimeline = 1;
    docking->setTimelineDocked(true);
    EXPECT_EQ(dock->timeline->mDockArea, dock->strip);
    EXPECT_EQ(dock->strip->getDockables(), std::vector<TykDockable*>{dock->timeline});
    // The requirement is passed upwards: the row takes the timeline's minimum height, and the
    // window adds that to its base.
    EXPECT_EQ(dock->strip->minimumHeight(), dock->timeline->minimumHeight());
    EXPECT_EQ(dock->window.minimumHeight(), kBase + dock->timeline->minimumHeight());
}

TEST_F(TimelineDockingTest, FloatingTakesItOutOfWhicheverAreaHoldsIt)
{
    app().getDocData().showTimeline = 1;
    docking->setTimelineDocked(true);
    // Going by the view alone would now look in the side column and leave the panel in its row.
    // The area that really holds it has to be used.
    app().getDocData().showTimeline = 0; // the view changed while it sat in its row
    docking->setTimelineDocked(false);
    EXPECT_TRUE(dock->strip->getDockables().empty());
    EXPECT_EQ(dock->timeline->mDockArea, nullptr);
    EXPECT_TRUE(dock->timeline->isFloating());
    // Floating does not orphan the panel: the main window stays its parent.
    EXPECT_EQ(dock->timeline->parentWidget(), &dock->window);
    EXPECT_TRUE(dock->strip->isHidden());
    // The emptied row is hidden and no longer counts, so the minimum is back at the base.
    EXPECT_EQ(dock->window.minimumHeight(), kBase);
}

} // namespace
