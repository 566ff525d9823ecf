// The layer tree: links, renumbering, the integrity check, the check of a table
// read from a file, panel rows, drawing order, clipping and visibility.
#include "document/LayerFixture.h"
#include "foundation/Loggin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Builds small trees in the document, then reads or breaks their links. Layers refer to one
// another by number: a parent lists its children bottom first, a child names its parent, and an
// owner names its mask apart from the children. The root stands outside the numbered table as -1.
// Numbers follow the order of adding, so a test that writes 0 or 1 relies on the order in which
// its layers were added. The checks of broken links prove the tree sound first, so that the one
// change made is what they report.
class LayerTreeTest : public LayerFixture {
protected:
    static bool logged(const std::string& text) { return Loggin::instance().fullLog().find(text) != std::string::npos; }
    // Lists the layers in number order, so index and number agree. The root is not among them and
    // is passed to linksAreSound on its own.
    static std::vector<Layer*> table()
    {
        std::vector<Layer*> layers;
        for (int n = 0; n < app().getLayerCount(); ++n)
            layers.push_back(app().getLayer(n));
        return layers;
    }
};

TEST_F(LayerTreeTest, LayerNumbersNameTheTableTheRootAndNoLayer)
{
    Layer* a = add(Layer::LayerPlain);
    EXPECT_EQ(app().getLayer(0), a);
    EXPECT_EQ(app().getLayer(-1), root());
    // -1 is a valid number, the root's. Below it and past the end the answer is null, and a
    // message goes to the log.
    EXPECT_EQ(app().getLayer(-2), nullptr);
    EXPECT_EQ(app().getLayer(1), nullptr);
    EXPECT_TRUE(logged("GetLayer::Invalid layer!"));
    EXPECT_EQ(Layer::nameForLayerType(Layer::LayerAdjustment), "Adjustment Layer");
    EXPECT_EQ(Layer::nameForLayerType(4), "Layer Mask");
    EXPECT_EQ(Layer::nameForLayerType(5), "");
}

TEST_F(LayerTreeTest, AGroupListsItsPropertyRowThenItsChildrenTopFirst)
{
    Layer* group = add(Layer::LayerGroup);
    Layer* bottom = add(Layer::LayerPlain, group->mNumber);
    Layer* middle = add(Layer::LayerPlain, group->mNumber);
    Layer* top = add(Layer::LayerPlain, group->mNumber);
    // One property row and three children. Rows run against the order of mChildren: the bottom
    // child has index 0 but row 3, and the top one has index 2 but row 1.
    EXPECT_EQ(group->getNumRows(false), 4);
    EXPECT_EQ(group->getChildRow(0, false), &group->mPropertyRoot);
    EXPECT_EQ(group->getChildRow(1, false), top);
    EXPECT_EQ(group->getChildRow(2, false), middle);
    EXPECT_EQ(group->getChildRow(3, false), bottom);
    EXPECT_EQ(group->getChildRow(4, false), nullptr);
    EXPECT_EQ(bottom->getRow(), 3);
    EXPECT_EQ(top->getRow(), 1);
    EXPECT_EQ(root()->getRow(), -1);
    EXPECT_EQ(group->getDecendentCount(), 3);
    EXPECT_EQ(group->getDecendentDepth(), 1);
    EXPECT_EQ(top->getAncestorDepth(), 2);
    EXPECT_EQ(root()->getAncestorDepth(), 0);
    // The spot packs two numbers: the parent's in the low 32 bits and the index among its children
    // in the high 32. The root's -1 becomes 0xFFFFFFFF, and index 0 adds nothing above it.
    EXPECT_EQ(group->getParentSpot(), int64_t(0xFFFFFFFFu));
    EXPECT_EQ(top->getParentSpot(), int64_t(group->mNumber) | (int64_t(2) << 32));
    // Unlike getChildRow, this counts in the stored order from the bottom and skips the property
    // row. Past the end, or on a plain layer, it returns null.
    EXPECT_EQ(group->getChildLayer(0), bottom);
    EXPECT_EQ(group->getChildLayer(3), nullptr);
    EXPECT_EQ(top->getChildLayer(0), nullptr);
}

TEST_F(LayerTreeTest, APlainLayerListsItsMaskThenItsPropertyRows)
{
    Layer* layer = add(Layer::LayerPlain);
    ShaderProperties effect;
    effect.name = "Blur";
    layer->addPostShader(effect);
    // Five built-in rows come first, so the effect is the sixth, at index 5.
    EXPECT_EQ(layer->getNumRows(false), 6);
    EXPECT_EQ(layer->getChildRow(5, false), layer->getProperty(Layer::FirstPostEffectRow));
    Layer* mask = addMask(layer);
    EXPECT_EQ(layer->getNumRows(false), 7);
    // The mask takes row 0 and pushes each property row down by one, so row numbers must not be
    // kept across adding a mask.
    EXPECT_EQ(layer->getChildRow(0, false), mask);
    EXPECT_EQ(layer->getChildRow(1, false), layer->getProperty(Layer::OpacityRow));
    EXPECT_EQ(mask->getParentLayer(), layer);
    EXPECT_EQ(layer->getMaskLayer(), mask);
    EXPECT_EQ(mask->getMaskLayer(), nullptr);
    // The high half is 0, as for a first child, though the owner holds the mask in maskLayer.
    EXPECT_EQ(mask->getParentSpot(), int64_t(layer->mNumber));
}

TEST_F(LayerTreeTest, DrawingOrderSkipsTheInsideOfClosedGroupsUnlessAllIsAsked)
{
    Layer* below = add(Layer::LayerPlain);
    Layer* group = add(Layer::LayerGroup);
    Layer* a = add(Layer::LayerPlain, group->mNumber);
    Layer* b = add(Layer::LayerPlain, group->mNumber);
    // Drawing goes from the bottom up, with a group after its own children and the root last.
    const std::vector<int> open = {below->mNumber, a->mNumber, b->mNumber, group->mNumber, -1};
    EXPECT_EQ(app().getLayerOrder(false), open);
    group->expanded = false;
    // A closed group stands for its contents: asked for what is visible, it gives just its own
    // number; asked for all, it gives the same as when open.
    EXPECT_EQ(getOrder(group, false), std::vector<int>{group->mNumber});
    EXPECT_EQ(getOrder(group, true), (std::vector<int>{a->mNumber, b->mNumber, group->mNumber}));
    EXPECT_EQ(app().getLayerOrder(true), open);
    // Siblings here are neighbours in drawing order and need not share a parent: the step up from
    // a top-level layer leads to the first layer inside the group.
    EXPECT_EQ(below->getNextSibling(false), a);
    EXPECT_EQ(below->getNextSibling(true), group) << "the closed group's inside is not visible";
    EXPECT_EQ(a->getPreviousSibling(false), below);
    EXPECT_EQ(below->getPreviousSibling(false), nullptr);
    EXPECT_EQ(group->getNextSibling(true), root());
}

TEST_F(LayerTreeTest, AClippedLayerClipsToTheNearestUnclippedLayerBelow)
{
    Layer* base = add(Layer::LayerPlain);
    Layer* c1 = add(Layer::LayerPlain);
    Layer* c2 = add(Layer::LayerPlain);
    Layer* c3 = add(Layer::LayerPlain);
    for (Layer* l : {c1, c2, c3})
        l->mStatic.clipped = true;
    // Clipped layers in between are passed over, so c3 goes down past c2 and c1 to base, and the
    // whole stack shares one clipping layer.
    EXPECT_EQ(c3->getClippingLayerNum(), base->mNumber);
    EXPECT_EQ(c1->getClippingLayerNum(), base->mNumber);
    EXPECT_TRUE(base->isClippingMask());
    EXPECT_FALSE(c3->isClippingMask());
    // Now no unclipped layer is left below c3, and the search falls back to its direct neighbour.
    // For base itself -1 means none, although the same number names the root elsewhere.
    base->mStatic.clipped = true;
    EXPECT_EQ(base->getClippingLayerNum(), -1) << "the bottom layer clips to nothing";
    EXPECT_EQ(c3->getClippingLayerNum(), c2->mNumber) << "all below clipped: the one directly below";
    // The answer is the same number for another reason: c2 is now the nearest unclipped layer.
    c2->mStatic.clipped = false;
    EXPECT_EQ(c3->getClippingLayerNum(), c2->mNumber);
    EXPECT_EQ(root()->getClippingLayerNum(), -1);
}

TEST_F(LayerTreeTest, VisibilityNeedsEveryAncestor)
{
    Layer* group = add(Layer::LayerGroup);
    Layer* inner = add(Layer::LayerPlain, group->mNumber);
    EXPECT_TRUE(inner->isVisible());
    group->mStatic.visible = false;
    EXPECT_FALSE(inner->isVisible());
    // The group is shown again before the root is hidden, so the second false can come from the
    // root alone. The inner layer's own flag stays on throughout.
    group->mStatic.visible = true;
    root()->mStatic.visible = false;
    EXPECT_FALSE(inner->isVisible());
}

TEST_F(LayerTreeTest, AncestryFollowsParentsAndPropertyRows)
{
    Layer* group = add(Layer::LayerGroup);
    Layer* inner = add(Layer::LayerPlain, group->mNumber);
    Layer* other = add(Layer::LayerPlain);
    // The casts choose between the overload for rows and the one for layers. A property row counts
    // as inside its layer; a layer is not its own ancestor, and null gives false.
    EXPECT_TRUE(group->isAncestorOf(static_cast<LayerRow*>(inner)));
    EXPECT_TRUE(group->isAncestorOf(static_cast<LayerRow*>(group->getProperty(Layer::OpacityRow))));
    EXPECT_FALSE(group->isAncestorOf(static_cast<LayerRow*>(other)));
    EXPECT_FALSE(group->isAncestorOf(static_cast<LayerRow*>(group)));
    EXPECT_FALSE(group->isAncestorOf(static_cast<LayerRow*>(nullptr)));
    EXPECT_TRUE(root()->isAncestorOf(static_cast<const Layer*>(inner)));
    EXPECT_FALSE(inner->isAncestorOf(static_cast<const Layer*>(group)));
}

TEST_F(LayerTreeTest, PostEffectsAboveAndAroundALayerActOnIt)
{
    Layer* group = add(Layer::LayerGroup);
    Layer* target = add(Layer::LayerPlain, group->mNumber);
    Layer* adjust = add(Layer::LayerAdjustment, group->mNumber);
    Layer* hidden = add(Layer::LayerAdjustment, group->mNumber);
    ShaderProperties effect;
    effect.name = "Blur";
    // All four get the same effect, so the hidden one can be missing from the result just because
    // of its visibility.
    for (Layer* l : {adjust, hidden, group, root()})
        l->addPostShader(effect);
    hidden->mStatic.visible = false;
    // The order goes outwards from the target: the adjustment layer above it, then its group, then
    // the root. The root has nothing above or around it and does not count its own effect.
    EXPECT_EQ(target->getPostAffectors(), (std::vector<Layer*>{adjust, group, root()}));
    EXPECT_TRUE(root()->getPostAffectors().empty());
}

TEST_F(LayerTreeTest, RenumberingKeepsEveryLinkToTheMovedNumber)
{
    Layer* group = add(Layer::LayerGroup);
    Layer* child = add(Layer::LayerPlain, group->mNumber);
    Layer* owner = add(Layer::LayerPlain, group->mNumber);
    Layer* mask = addMask(owner);
    // Owner goes from 2 to 3 and the links that name it follow: the mask's parent and the entry in
    // the group's list. Its own link to the mask stays at 3, so whoever shifts a range of layers
    // must call this for each one moved.
    owner->deltaNum(1);
    EXPECT_EQ(owner->mNumber, 3);
    EXPECT_EQ(mask->mParent, 3);
    EXPECT_EQ(owner->mStatic.maskLayer, mask->mNumber) << "the mask renumbers itself";
    EXPECT_EQ(group->mChildren, (std::vector<int>{child->mNumber, 3}));
    // From 0 to 2 the change reaches both ways: down to the child's parent number and up to the
    // root's list.
    group->deltaNum(2);
    EXPECT_EQ(child->mParent, 2);
    EXPECT_EQ(root()->mChildren, std::vector<int>{2});
    root()->deltaNum(1);
    EXPECT_EQ(root()->mNumber, -1) << "the root is never renumbered";
}

TEST_F(LayerTreeTest, TheIntegrityCheckFindsEachKindOfBrokenLink)
{
    // Each case breaks one link and names the layer whose check must notice it. That need not be
    // the layer that was changed: turning the mask into a plain layer is found through its owner.
    struct Case {
        const char* what;
        std::function<void(Layer& group, Layer& child, Layer& owner, Layer& mask)> breakIt;
        int checked; // 0 group, 1 child, 2 owner, 3 mask
    } cases[] = {
        {"wrong number", [](Layer&, Layer& c, Layer&, Layer&) { c.mNumber = 0; }, 1},
        {"mask points elsewhere", [](Layer&, Layer&, Layer& o, Layer&) { o.mStatic.maskLayer = 1; }, 2},
        {"mask is not a mask", [](Layer&, Layer&, Layer&, Layer& m) { m.mType = Layer::LayerPlain; }, 2},
        {"mask without owner", [](Layer&, Layer&, Layer& o, Layer&) { o.mStatic.maskLayer = 9; }, 2},
        {"missing parent", [](Layer&, Layer& c, Layer&, Layer&) { c.mParent = 7; }, 1},
        {"not in its parent", [](Layer& g, Layer& c, Layer&, Layer&) { g.removeChild(c.mNumber); }, 1},
        {"child names another", [](Layer&, Layer& c, Layer&, Layer&) { c.mParent = -1; }, 0},
        {"property row of another layer",
         [](Layer&, Layer& c, Layer&, Layer&) { c.getProperty(Layer::GlowRow)->layer = nullptr; }, 1},
    };
    for (const Case& c : cases) {
        // A broken tree must not reach the next case, so the fixture is rebuilt by hand. The
        // framework's own SetUp and TearDown around the test keep the calls paired.
        TearDown();
        SetUp();
        Layer* layers[] = {add(Layer::LayerGroup), nullptr, nullptr, nullptr};
        // Parent 0 is the group, which is the first layer added to the fresh document.
        layers[1] = add(Layer::LayerPlain, 0);
        layers[2] = add(Layer::LayerPlain, 0);
        layers[3] = addMask(layers[2]);
        // Without this a failure after the break would prove nothing, as the tree might have been
        // unsound from the start.
        for (Layer* l : layers)
            ASSERT_TRUE(l->checkIntegrity()) << c.what;
        ASSERT_TRUE(root()->checkIntegrity());
        c.breakIt(*layers[0], *layers[1], *layers[2], *layers[3]);
        EXPECT_FALSE(layers[c.checked]->checkIntegrity()) << c.what;
    }
}

TEST_F(LayerTreeTest, ATableReadFromAFileMustFormOneShallowTree)
{
    // No layer is named here, unlike in the integrity cases, because linksAreSound judges the
    // whole table at once. In it 0 is the group, 1 a plain child, 2 the owner and 3 its mask.
    struct Case {
        const char* what;
        std::function<void(std::vector<Layer*>&)> breakIt;
    } cases[] = {
        {"parent out of range", [](std::vector<Layer*>& t) { t[1]->mParent = 40; }},
        {"child out of range", [](std::vector<Layer*>& t) { t[0]->mChildren.push_back(77); }},
        {"listed twice", [](std::vector<Layer*>& t) { root()->mChildren.push_back(t[1]->mNumber); }},
        {"listed nowhere", [](std::vector<Layer*>& t) { t[0]->mChildren.clear(); }},
        {"cycle", [](std::vector<Layer*>& t) {
             // Layers 0 and 1 end up as each other's parent and child, cut off from the root.
             // Layer 1 also becomes a group, so that the refusal cannot come from the rule against
             // children of a plain layer.
             root()->removeChild(0);
             t[0]->mParent = 1;
             t[1]->addChild(0, 0);
             t[1]->mType = Layer::LayerGroup;
         }},
        {"children of a plain layer", [](std::vector<Layer*>& t) { t[2]->mChildren.push_back(1); }},
        {"mask of nobody", [](std::vector<Layer*>& t) { t[2]->mStatic.maskLayer = -1; }},
        {"mask listed as a child", [](std::vector<Layer*>& t) { t[0]->mChildren.push_back(3); }},
        {"misnumbered", [](std::vector<Layer*>& t) { t[1]->mNumber = 2; }},
        {"bad type", [](std::vector<Layer*>& t) { t[1]->mType = Layer::LayerType(9); }},
        {"a second root", [](std::vector<Layer*>& t) { t[1]->mType = Layer::LayerRoot; }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Layer* group = add(Layer::LayerGroup);
        add(Layer::LayerPlain, group->mNumber);
        Layer* owner = add(Layer::LayerPlain, group->mNumber);
        addMask(owner);
        std::vector<Layer*> layers = table();
        std::string problem;
        ASSERT_TRUE(Layer::linksAreSound(*root(), layers, problem)) << problem;
        c.breakIt(layers);
        EXPECT_FALSE(Layer::linksAreSound(*root(), layers, problem)) << c.what;
        // A refusal must also say why, so each failing path has to fill in the text.
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

TEST_F(LayerTreeTest, TheDepthLimitCountsTheRoot)
{
    int parent = -1;
    // Each group goes inside the one before, so kMaxDepth of them below the root are still
    // accepted. A plain layer in the deepest one is a level too many.
    for (int depth = 1; depth <= Layer::kMaxDepth; ++depth)
        parent = add(Layer::LayerGroup, parent)->mNumber;
    std::string problem;
    EXPECT_TRUE(Layer::linksAreSound(*root(), table(), problem)) << problem;
    add(Layer::LayerPlain, parent);
    EXPECT_FALSE(Layer::linksAreSound(*root(), table(), problem));
}

TEST_F(LayerTreeTest, NamesAndDescriptions)
{
    Layer* group = add(Layer::LayerGroup, -1, "a/b:c\\d");
    add(Layer::LayerPlain, group->mNumber);
    // The slash, colon and backslash each become a dash. The stored name is not changed, as the
    // description below still shows it in full.
    EXPECT_EQ(group->sanitizedName(), "a-b-c-d");
    const std::string text = group->getDescription();
    // Finding the text at position 0 is a test of how it begins. What follows "Ptr = " is a
    // pointer that differs from run to run, so the comparison stops before it.
    EXPECT_EQ(text.rfind("0:  a/b:c\\d (Group) P: -1.  Children:  1   Ptr = ", 0), 0u) << text;
    EXPECT_EQ(group->locator(5).kind, Locator::EmptyCel);
}

} // namespace
