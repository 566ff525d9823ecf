/*
 * Plans small layer trees and compares the resulting steps as texts, without carrying any of them
 * out. Each row of the main table builds its tree in the shared application document, names the
 * layer to plan, and gives the exact texts and the slot that holds the result. Slot numbers,
 * free-slot counts and wording are all compared, so a change in the order in which the planner
 * takes or frees slots shows up here. Two further tests cover a pool that runs out and a mask link
 * that points at its own layer.
 */
#include "RenderPathFixture.h"

#include "document/Layer.h"
#include "layers/ShaderProperties.h"
#include "render/RenderStep.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A named effect with a single slider, enough to give a layer something to post-process with. The
// step texts name the layer that carries the effect, not the effect.
ShaderProperties effect(const std::string& name)
{
    ShaderProperties set;
    set.name = name;
    set.addFloatSlider("Amount", 0, 1, 0.5f);
    return set;
}

} // namespace

class RenderPathTest : public RenderPathFixture {};

// Each case builds a tree under the root, chooses the current layer and the
// render, and lists the exact steps and the result of one path.
struct PathCase {
    const char* name;
    // Gets the fixture's own render by reference, so a row can change its settings before the path
    // is planned. A result of -1 asks for the root.
    std::function<int(RenderData&)> build; // returns the layer to plan
    std::vector<std::string> steps;
    int result;
};

TEST_F(RenderPathTest, TreesGiveTheirExactSteps)
{
    // The count in each text is what remains of eight slots: clearing FBO 0 leaves 7. A composite
    // still holds both inputs while it takes its output, so FBOs 0, 1 and 2 in use leave 5.
    const std::vector<PathCase> cases = {
        {"root alone",
         [](RenderData&) {
             setCurrent(-1);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
         },
         0},
        {"worked example on the fast road",
         [](RenderData&) {
             // setCurrent also rebuilds the frames and layers, so each row calls it once its last
             // layer has been added.
             setCurrent(add(Layer::LayerPlain, "A"));
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0  (D=0, 7 FBOs left)",
         },
         0},
        {"worked example off the fast road",
         [](RenderData&) {
             setCurrent(add(Layer::LayerPlain, "A"));
             // Same tree as the row above with only this switch changed. A now gets a slot of its
             // own, and the composite writes to a third slot instead of onto its backdrop, so the
             // result moves from FBO 0 to FBO 2. TearDown puts the switch back.
             app().mFastCompositing = false;
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=0, 6 FBOs left)",
             "Composite A on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
         },
         2},
        {"a group that is flattened",
         [](RenderData&) {
             // G needs no picture of its own, so it has no step at all and its children go
             // straight onto the root's slot. A and B lie below the current layer C and are marked
             // cacheable; C is not.
             const int g = add(Layer::LayerGroup, "G");
             add(Layer::LayerPlain, "A", g);
             add(Layer::LayerPlain, "B", g);
             setCurrent(add(Layer::LayerPlain, "C"));
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite B to FBO 0 [cacheable] (D=0, 7 FBOs left)",
             "Draw+Composite C to FBO 0  (D=0, 7 FBOs left)",
         },
         0},
        {"a group that cannot be flattened",
         [](RenderData&) {
             const int g = add(Layer::LayerGroup, "G");
             // Multiply has to blend the group as a whole, so A and B are gathered on a cleared
             // slot first and G is then composited over FBO 0. Only that last step is marked
             // cacheable, since the steps before it hold just part of G. C lies directly under the
             // root and still takes the fast road.
             blend(g, "Multiply");
             add(Layer::LayerPlain, "A", g);
             add(Layer::LayerPlain, "B", g);
             setCurrent(add(Layer::LayerPlain, "C"));
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=1, 6 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0)(blank for G)) (D=1, 5 FBOs left)",
             "Composite A on FBO 1 with FBO 2 onto FBO 3  (D=1, 4 FBOs left)",
             "Draw B to FBO 2  (D=1, 4 FBOs left)",
             "Composite B on FBO 2 with FBO 3 onto FBO 1  (D=1, 4 FBOs left)",
             "Composite G on FBO 1 with FBO 0 onto FBO 2 [cacheable] (D=0, 5 "
             "FBOs left)",
             "Draw+Composite C to FBO 2  (D=0, 6 FBOs left)",
         },
         2},
        {"clipping twice",
         [](RenderData&) {
             const int base = add(Layer::LayerPlain, "Base");
             // Both layers clip against Base, so Base is drawn to its own slot even on the fast
             // road. C1 finds that picture still in FBO 1. C2 is then drawn into FBO 1, so Base
             // has to be drawn a second time, to FBO 2, before C2 can be clipped.
             layer(add(Layer::LayerPlain, "C1")).mStatic.clipped = true;
             layer(add(Layer::LayerPlain, "C2")).mStatic.clipped = true;
             setCurrent(base);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw Base to FBO 1  (D=0, 6 FBOs left)",
             "Composite Base on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Draw C1 to FBO 0  (D=0, 5 FBOs left)",
             "Clip FBO 0 against FBO 1 to FBO -1, stored on FBO 3 (D=0, 4 FBOs "
             "left)",
             "Composite C1 on FBO 3 with FBO 2 onto FBO 0  (D=0, 5 FBOs left)",
             "Draw C2 to FBO 1  (D=0, 5 FBOs left)",
             "Draw Base to FBO 2 ([Redraw for Clipping]) (D=0, 4 FBOs left)",
             "Clip FBO 1 against FBO 2 to FBO -1, stored on FBO 3 (D=0, 4 FBOs "
             "left)",
             "Composite C2 on FBO 3 with FBO 0 onto FBO 1  (D=0, 5 FBOs left)",
         },
         1},
        {"an adjustment over a layer",
         [](RenderData&) {
             const int a = add(Layer::LayerPlain, "A");
             // An adjustment changes everything gathered beneath it. The backdrop is copied to FBO
             // 1, processed there and copied back, which is why the result stays in FBO 0. Each
             // copy is preceded by a step that matches the target's size to the source's.
             add(Layer::LayerAdjustment, "Adj");
             setCurrent(a);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0  (D=0, 7 FBOs left)",
             "Set FBO 1's size to that of FBO 0(Pre-Copy) (D=0, 6 FBOs left)",
             "Copy FBO 0's contents onto FBO 1(Copy for adjustment layer) (D=0, "
             "6 FBOs left)",
             "Post-process FBO 1 via Adj (D=0, 6 FBOs left)",
             "Set FBO 0's size to that of FBO 1(Pre-Copy) (D=0, 5 FBOs left)",
             "Copy FBO 1's contents onto FBO 0(Copy output from adjustment "
             "layer) (D=0, 5 FBOs left)",
         },
         0},
        {"an adjustment at the bottom of a group",
         [](RenderData&) {
             const int g = add(Layer::LayerGroup, "G");
             blend(g, "Multiply");
             // With nothing beneath it inside G, the adjustment has no backdrop to change and adds
             // no step; the path holds only A and its group.
             add(Layer::LayerAdjustment, "Adj", g);
             add(Layer::LayerPlain, "A", g);
             setCurrent(-1);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=2, 6 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0)(blank for G)) (D=2, 5 FBOs left)",
             "Composite A on FBO 1 with FBO 2 onto FBO 3  (D=2, 4 FBOs left)",
             "Composite G on FBO 3 with FBO 0 onto FBO 1  (D=1, 5 FBOs left)",
         },
         1},
        {"an adjustment asked for alone plans its parent",
         [](RenderData&) {
             const int a = add(Layer::LayerPlain, "A");
             const int adj = add(Layer::LayerAdjustment, "Adj");
             setCurrent(a);
             // The adjustment has no picture of its own to show, so the root above it is planned.
             // The first seven steps equal those of the row where the adjustment lies over a
             // layer; the last two composite the root onto a cleared slot, as happens when a
             // single layer is asked for.
             return adj;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite A to FBO 0  (D=0, 7 FBOs left)",
             "Set FBO 1's size to that of FBO 0(Pre-Copy) (D=0, 6 FBOs left)",
             "Copy FBO 0's contents onto FBO 1(Copy for adjustment layer) (D=0, "
             "6 FBOs left)",
             "Post-process FBO 1 via Adj (D=0, 6 FBOs left)",
             "Set FBO 0's size to that of FBO 1(Pre-Copy) (D=0, 5 FBOs left)",
             "Copy FBO 1's contents onto FBO 0(Copy output from adjustment "
             "layer) (D=0, 5 FBOs left)",
             "Clear FBO 1 to (0, 0, 0, 0) (D=0, 6 FBOs left)",
             "Composite Root on FBO 0 with FBO 1 onto FBO 2  (D=0, 5 FBOs left)",
         },
         2},
        {"a mask on a layer",
         [](RenderData&) {
             const int a = add(Layer::LayerPlain, "A");
             // A mask is drawn like a layer and then used in a clip step. The clipped picture
             // lands in FBO 3, and the composite reads it from there instead of from FBO 1. A
             // cannot be drawn straight onto the backdrop, because the mask must reach A alone.
             addMask(a, "M");
             setCurrent(a);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=0, 6 FBOs left)",
             "Draw M to FBO 2  (D=0, 5 FBOs left)",
             "Clip FBO 1 against FBO 2 to FBO -1, stored on FBO 3 (D=0, 4 FBOs "
             "left)",
             "Composite A on FBO 3 with FBO 0 onto FBO 1  (D=0, 5 FBOs left)",
         },
         1},
        {"a mask on a group",
         [](RenderData&) {
             const int g = add(Layer::LayerGroup, "G");
             add(Layer::LayerPlain, "A", g);
             // Without the mask this group would be flattened like the earlier one. The mask must
             // cut the children's combined picture, so they are gathered in FBO 3 first and the
             // clip works on that.
             addMask(g, "M");
             setCurrent(-1);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=2, 6 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0)(blank for G)) (D=2, 5 FBOs left)",
             "Composite A on FBO 1 with FBO 2 onto FBO 3  (D=2, 4 FBOs left)",
             "Draw M to FBO 2  (D=1, 4 FBOs left)",
             "Clip FBO 3 against FBO 2 to FBO -1, stored on FBO 4 (D=1, 3 FBOs "
             "left)",
             "Composite G on FBO 4 with FBO 0 onto FBO 1  (D=1, 5 FBOs left)",
         },
         1},
        {"a hidden layer inside a group that is not flattened",
         [](RenderData&) {
             const int g = add(Layer::LayerGroup, "G");
             blend(g, "Multiply");
             // Inside a group that keeps its own picture, a hidden layer is replaced by a cleared
             // slot and still composited, so it adds only transparent pixels.
             layer(add(Layer::LayerPlain, "A", g)).mStatic.visible = false;
             setCurrent(-1);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Clear FBO 1 to (0, 0, 0, 0) (D=2, 6 FBOs left)",
             "Clear FBO 2 to (0, 0, 0, 0)(blank for G)) (D=2, 5 FBOs left)",
             "Composite A on FBO 1 with FBO 2 onto FBO 3  (D=2, 4 FBOs left)",
             "Composite G on FBO 3 with FBO 0 onto FBO 1  (D=1, 5 FBOs left)",
         },
         1},
        {"a hidden layer on the fast road",
         [](RenderData&) {
             // On the fast road a hidden layer leaves no trace in the path, unlike the cleared
             // slot in the row above.
             layer(add(Layer::LayerPlain, "A")).mStatic.visible = false;
             setCurrent(add(Layer::LayerPlain, "B"));
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw+Composite B to FBO 0  (D=0, 7 FBOs left)",
         },
         0},
        {"a layer hidden in a whole-frame preview",
         [](RenderData& render) {
             // This setting overrides the fast road although the switch is still on: each layer is
             // drawn to its own slot and post-processed, and so is the root at the end. Hidden is
             // drawn and processed too but never composited, so the picture stays in FBO 2.
             render.analysisRender = true;
             const int a = add(Layer::LayerPlain, "A");
             layer(add(Layer::LayerPlain, "Hidden")).mStatic.visible = false;
             setCurrent(a);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=1, 6 FBOs left)",
             "Post-process FBO 1 via A (D=1, 6 FBOs left)",
             "Composite A on FBO 1 with FBO 0 onto FBO 2  (D=1, 5 FBOs left)",
             "Draw Hidden to FBO 0  (D=1, 5 FBOs left)",
             "Post-process FBO 0 via Hidden (D=1, 5 FBOs left)",
             "Post-process FBO 2 via Root (D=0, 7 FBOs left)",
         },
         2},
        {"the audition layer is drawn though hidden",
         [](RenderData&) {
             const int a = add(Layer::LayerPlain, "A");
             layer(a).mStatic.visible = false;
             setCurrent(-1);
             // Planning starts at A instead of the root, and its hidden state is ignored. With no
             // root there is no background colour either, so A is composited onto a transparent
             // slot.
             return a;
         },
         {
             "Draw A to FBO 0  (D=0, 7 FBOs left)",
             "Clear FBO 1 to (0, 0, 0, 0) (D=0, 6 FBOs left)",
             "Composite A on FBO 0 with FBO 1 onto FBO 2  (D=0, 5 FBOs left)",
         },
         2},
        {"a single layer",
         [](RenderData&) {
             const int a = add(Layer::LayerPlain, "A");
             // The effect runs in the slot A was drawn to, after the drawing and before the
             // composite, so it sees A without any backdrop.
             layer(a).addPostShader(effect("Blur"));
             setCurrent(-1);
             return a;
         },
         {
             "Draw A to FBO 0  (D=0, 7 FBOs left)",
             "Post-process FBO 0 via A (D=0, 7 FBOs left)",
             "Clear FBO 1 to (0, 0, 0, 0) (D=0, 6 FBOs left)",
             "Composite A on FBO 0 with FBO 1 onto FBO 2  (D=0, 5 FBOs left)",
         },
         2},
        {"per-layer effects carry the affectors",
         [](RenderData& render) {
             // In this mode the effect of Adj is applied to A's own slot, right after A's own
             // processing and before the composite. When the planner then reaches Adj, the copies
             // out and back remain but no processing stands between them, so the effect is not
             // applied twice.
             render.postEffectMode = 1;
             app().mFastCompositing = false;
             const int a = add(Layer::LayerPlain, "A");
             layer(add(Layer::LayerAdjustment, "Adj")).addPostShader(effect("Tint"));
             setCurrent(a);
             return -1;
         },
         {
             "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs "
             "left)",
             "Draw A to FBO 1  (D=0, 6 FBOs left)",
             "Post-process FBO 1 via A (D=0, 6 FBOs left)",
             "Post-process FBO 1 via Adj (D=0, 6 FBOs left)",
             "Composite A on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
             "Set FBO 0's size to that of FBO 2(Pre-Copy) (D=0, 5 FBOs left)",
             "Copy FBO 2's contents onto FBO 0(Copy for adjustment layer) (D=0, "
             "5 FBOs left)",
             "Set FBO 2's size to that of FBO 0(Pre-Copy) (D=0, 5 FBOs left)",
             "Copy FBO 0's contents onto FBO 2(Copy output from adjustment "
             "layer) (D=0, 5 FBOs left)",
         },
         2},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp replaces mRender, so it has to come before build, which may change that render.
        // The matching TearDown below undoes a fast-road switch made by the row, so it cannot leak
        // into the next one.
        SetUp();
        const int asked = c.build(mRender);
        const RenderPath path = plan(asked);
        // EXPECT lets the loop go on after a mismatch, so TearDown still runs for this row and
        // later rows are still checked.
        EXPECT_EQ(texts(path.steps), c.steps);
        EXPECT_EQ(path.resultFBO, c.result);
        // The fullest row, the mask on a group, still has 3 slots left, so no layer may be
        // reported as left out.
        EXPECT_TRUE(path.starvedLayers.empty());
        TearDown();
    }
}

// The deepest layer of poolStarvingTree has no slot for its mask: the path names it
// instead of dropping it silently, and its other steps are still planned.
TEST_F(RenderPathTest, ARunOutPoolNamesTheLayersLeftOut)
{
    const int deep = poolStarvingTree();
    const RenderPath path = plan();
    EXPECT_EQ(path.starvedLayers, std::vector<int>{deep});
    int broken = 0;
    // Counts the steps that verifyStep refuses. They stay in the path, so whoever carries it out
    // has to cope with them.
    for (const RenderStep& s : path.steps)
        broken += s.verifyStep(app().document(), true) ? 0 : 1;
    EXPECT_GT(broken, 0);
    // More than ten sound steps show that planning went on past the layer that found no slot, and
    // the check below shows that the result still lies in a real one.
    EXPECT_GT(int(path.steps.size()) - broken, 10);
    EXPECT_NE(path.resultFBO, -1);
}

// A damaged mask link that leads back to the layer itself is not followed.
TEST_F(RenderPathTest, AMaskLinkToTheLayerItselfIsNotFollowed)
{
    const int a = add(Layer::LayerPlain, "A");
    setCurrent(a);
    // Set after setCurrent, so the rebuild there does not meet the looped link.
    layer(a).mStatic.maskLayer = a;
    const RenderPath path = plan();
    // These are the steps of a plain layer off the fast road. The link still keeps A from being
    // drawn straight onto the backdrop, but no mask is drawn and no clip follows.
    EXPECT_EQ(texts(path.steps), (std::vector<std::string>{
                                     "Clear FBO 0 to the background color(Blank for Root) (D=0, 7 FBOs left)",
                                     "Draw A to FBO 1  (D=0, 6 FBOs left)",
                                     "Composite A on FBO 1 with FBO 0 onto FBO 2  (D=0, 5 FBOs left)",
                                 }));
    // The link is removed before TearDown gets to work on the tree.
    layer(a).mStatic.maskLayer = -1;
}
