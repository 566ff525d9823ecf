// The page keys step the current frame and the current layer among its siblings.
#include "support/SmallDocument.h"

#include <vector>

namespace {

// Pages through a small document with pageScroll(frame step, layer step) and checks where the
// current frame and layer end up. SetUp gives each test three frames, 0 to 2, and three layers,
// which with the root make four entries in drawing order. A step beyond the timeline or past the
// last layer must leave the position unchanged.
class ViewPagingTest : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(3, 3);
    }
};

TEST_F(ViewPagingTest, FramesStepWithinTheTimeline)
{
    struct Case {
        int startFrame, df, expected;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 2}, {2, -1, 1}, {0, -1, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        app().setCel(1, c.startFrame);
        app().pageScroll(c.df, 0);
        EXPECT_EQ(app().getCurrentFrame(), c.expected) << c.startFrame << " " << c.df;
        EXPECT_EQ(app().getCurrentLayer(), 1);
    }
}

TEST_F(ViewPagingTest, LayersStepToTheirNeighboursInDrawingOrderKeepingTheFrame)
{
    // Drawing order, the root last.
    const std::vector<int> order = app().getLayerOrder(false);
    ASSERT_EQ(order.size(), 4u);
    app().setCel(order[0], 2);
    for (size_t i = 1; i < order.size(); ++i) {
        app().pageScroll(0, 1);
        EXPECT_EQ(app().getCurrentLayer(), order[i]);
        EXPECT_EQ(app().getCurrentFrame(), 2);
    }
    app().pageScroll(0, 1); // the last stays
    EXPECT_EQ(app().getCurrentLayer(), order.back());
    app().pageScroll(0, -1);
    app().pageScroll(-1, -1); // both at once
    // Two steps back from the last of four entries: index 3 to 2 to 1, which is size - 3.
    EXPECT_EQ(app().getCurrentLayer(), order[order.size() - 3]);
    EXPECT_EQ(app().getCurrentFrame(), 1);
}

} // namespace
