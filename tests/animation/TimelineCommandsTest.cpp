// The timeline's menu commands on a small document offscreen: the debounce of doubled
// triggers, and the layer commands its buttons share (duplicate, group, break group).
#include "animation/TimelinePanelFixture.h"

#include "document/Cel.h"
#include "document/Locator.h"
#include "layers/ZwLayerTree.h"
#include "support/SteppingClock.h"

#include <QAction>

#include <string>
#include <vector>

namespace {

class TimelineCommands : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        showIn(true);
    }
    // Selects these layers' rows in the layer tree, in this order. The current layer
    // follows the tree unrecorded: the tests count the commands' steps.
    void selectLayers(const std::vector<int>& layers)
    {
        std::string text;
        // The rows are named by locators, as in the clipboard's text; an empty list gives an empty
        // text and selects nothing.
        for (int n : layers)
            text += Locator(Locator::LayerRowKind, n, -1, -1).toString();
        // Brings the table up to date with the document first, so that rows of layers just added
        // or moved can be found.
        line->updateUI();
        app().setUndoSuspended(true);
        ui().mLayerTable->setSelectionFromLocatorString(text);
        app().setUndoSuspended(false);
    }
};

TEST_F(TimelineCommands, ATriggerWithinATenthOfASecondOfTheLastCommandIsDropped)
{
    struct Case {
        double apart;
        int runs;
    };
    testsupport::SteppingClock clock(5000.0);
    // Two triggers 0.05 s apart insert one frame, two triggers 0.15 s apart insert two.
    for (const Case& c : {Case{0.05, 1}, Case{0.15, 2}}) {
        SCOPED_TRACE(c.apart);
        // Separates the cases: without it the second case's first trigger would come too soon
        // after the last command and could be dropped itself.
        clock.advance(1.0);
        // Counted anew for each case, since the case before has already added frames.
        const int frames = app().getNumAnimationFrames();
        line->actionMenu(ui().actionInsert_Frame);
        clock.advance(c.apart);
        line->actionMenu(ui().actionInsert_Frame);
        EXPECT_EQ(app().getNumAnimationFrames(), frames + c.runs);
    }
}

TEST_F(TimelineCommands, InsertPixelLayerAddsOnePixelLayer)
{
    testsupport::SteppingClock clock(6000.0);
    const int layers = app().getLayerCount();
    line->actionMenu(ui().actionCreate_Blank_Image_Layer);
    ASSERT_EQ(app().getLayerCount(), layers + 1);
    // The new layer is expected to be the current one, which is how it is found here.
    EXPECT_EQ(app().getLayer(app().getCurrentLayer())->mStatic.pixelLayer, 1);
    EXPECT_EQ(steps(), 1);
}

TEST_F(TimelineCommands, DuplicateLayerPutsTheCopyAboveItsSourceAndMakesItCurrent)
{
    withoutRecords([] { app().setCel(1, 0); });
    const std::string before = tree();
    // A copy, not a reference: it has to keep the order from before the command.
    std::vector<int> siblings = app().getLayer(-1)->mChildren;
    line->duplicateLayer();
    ASSERT_EQ(app().getLayerCount(), int(siblings.size()) + 1);
    const Layer* copy = app().getLayer(app().getCurrentLayer());
    EXPECT_NE(copy->mNumber, 1);
    // Children are listed from the bottom up and layer 1 is at index 1, so the copy belongs at
    // index 2: 0, 1, 2 becomes 0, 1, copy, 2.
    siblings.insert(siblings.begin() + 2, copy->mNumber);
    EXPECT_EQ(app().getLayer(-1)->mChildren, siblings) << "the copy right above its source";
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(stepName(), "Duplicate Layer");
    app().undo(false);
    // One undo must bring back the whole tree, not just the number of layers.
    EXPECT_EQ(tree(), before);
}

TEST_F(TimelineCommands, AGroupOfThreeSiblingsKeepsTheirOrderAndBreakGroupPutsThemBack)
{
    withoutRecords([] {
        makeDocument(2, 1); // two more siblings around the three grouped
    });
    const std::string before = tree();
    const std::vector<int> order = app().getLayer(-1)->mChildren;
    // Selected out of order on purpose: the group must take the document's order 1, 2, 3 and not
    // the order of selection.
    selectLayers({3, 1, 2});
    ASSERT_TRUE(line->layerSelectionIsAllSiblingLayers());
    line->addGroupWithSelection();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(stepName(), "Create Group From Selection");
    // The group's number is not known beforehand, so it is reached through the parent of a grouped
    // layer.
    const Layer* group = app().getLayer(app().getLayer(1)->mParent);
    ASSERT_EQ(group->mType, Layer::LayerGroup);
    EXPECT_EQ(group->mChildren, (std::vector<int>{1, 2, 3}));

    // breakApartGroup() works on the current layer, so the group is made current first, unrecorded
    // to keep that out of the count.
    withoutRecords([&] { app().setLayer(group->mNumber); });
    line->breakApartGroup();
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(app().getLayer(-1)->mChildren, order);
    // Breaking the group is a single step too, however many layers it moves back.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(stepName(), "Break Apart Group");
}

TEST_F(TimelineCommands, AGroupNeedsSiblingLayers)
{
    withoutRecords([] {
        const Layer* group = app().addLayer(Layer::LayerGroup);
        // Layer 2 now lies inside the group while layer 0 stays outside, so the two have different
        // parents.
        app().moveLayerTimeline(2, group->mNumber, 0);
    });
    const std::string before = tree();
    selectLayers({0, 2});
    line->addGroupWithSelection();
    // An empty selection is the second case refused; like the first, it must change nothing and
    // record nothing.
    selectLayers({});
    line->addGroupWithSelection();
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(records().empty());
}

TEST_F(TimelineCommands, TheSubLoopEntriesLoopTheSelectedCelsAndOneWithNothingToDoKeepsTheDebounceTime)
{
    withoutRecords([] {
        for (int f = 2; f <= 4; ++f)
            app().addCel(0, f, Cel::FavelCel);
        app().rebuildFramesAndLayers();
        app().setCel(0, 2);
    });
    line->updateUI();
    testsupport::SteppingClock clock(10000.0);
    ZwLayerTree& cels = *ui().mCelTable;
    cels.clearSelection();
    line->updateActionStates();
    EXPECT_FALSE(ui().actionCreate_Looplet->isEnabled());
    line->actionMenu(ui().actionCreate_Looplet); // nothing to loop
    // Only 0.05 s later, within the debounce time: the insertion below can run only if the command
    // that found nothing to loop did not count as the last one.
    clock.advance(0.05);
    const int frames = app().getNumAnimationFrames();
    line->actionMenu(ui().actionInsert_Frame);
    EXPECT_EQ(app().getNumAnimationFrames(), frames + 1) << "the early stop set no command time";

    std::string text;
    // One locator for each selected cel; together they give the loop its range.
    for (int f = 2; f <= 4; ++f)
        text += Locator(Locator::KeyCel, 0, f, -1).toString();
    cels.setSelectionFromLocatorString(text);
    line->updateActionStates();
    EXPECT_EQ(ui().actionCreate_Looplet->text(), "Make Sub-Loop");
    EXPECT_TRUE(ui().actionCreate_Bouncing_Looplet->isEnabled());
    // Needed because the insertion above did run and set the command time.
    clock.advance(1.0);
    line->actionMenu(ui().actionCreate_Bouncing_Looplet);
    ASSERT_EQ(app().getLayer(0)->mStatic.loops.size(), 1u);
    // The bouncing entry is recognised by mode 1 of the loop it makes.
    EXPECT_EQ(app().getLayer(0)->mStatic.loops[0].mode, 1);

    // Moves the current frame into the loop, and the same menu entry turns from making a sub-loop
    // to removing it.
    withoutRecords([] { app().setCel(0, 3); });
    line->updateActionStates();
    EXPECT_EQ(ui().actionCreate_Looplet->text(), "Remove Sub-Loop");
    clock.advance(1.0);
    line->actionMenu(ui().actionCreate_Looplet);
    EXPECT_TRUE(app().getLayer(0)->mStatic.loops.empty());
}

} // namespace
