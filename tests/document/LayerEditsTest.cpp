// Structural layer edits on small documents: the tree, the numbers, the cels and the
// undo records each edit leaves; refused edits change nothing.
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"

#include <string>
#include <vector>

namespace {

// Each test builds a small document with makeDocument, makes one kind of edit through the shared
// app(), and compares tree(), records() and often verifyCels() with what the edit should leave.
// Setup edits that would add records run with undo suspended, or the log is cleared afterwards, so
// records() shows just the edit under test. Layers are named by their number in the layer table,
// and -1 stands for the root. Removing a layer or calling setLayerNumber shifts those numbers, so
// a number taken before such an edit may name another layer after it.
class LayerEdits : public SmallDocument {
protected:
    // A group appended under parent, without undo records.
    static int addGroup(int parent)
    {
        // The group is first created under the root and then moved, so two edits must stay out of
        // the log. Position 99 is past the end of these short child lists, which puts the group
        // last under parent.
        app().setUndoSuspended(true);
        Layer* group = app().justAddLayer(Layer::LayerGroup, true);
        app().moveLayerTimeline(group->mNumber, parent, 99);
        app().setUndoSuspended(false);
        return group->mNumber;
    }

    // Takes a plain function pointer, so a lambda passed here can't capture anything; it reaches
    // the document through the static app(). The log is cleared as well, so an empty lambda is
    // enough to drop the records of earlier steps.
    static void quietly(void (*edit)())
    {
        app().setUndoSuspended(true);
        edit();
        app().setUndoSuspended(false);
        app().clearUndo();
    }
};

// The number in a new name counts layers of the same type: two plain layers give "Layer 3", while
// the first group is "Group 1" although it is the fourth entry in the table.
TEST_F(LayerEdits, NewLayersAreNumberedByTypeAndGoOnTopOfTheRoot)
{
    makeDocument(2, 1);
    app().getLayer(0)->mStatic.name = "Layer 1";
    app().getLayer(1)->mStatic.name = "Layer 2";
    Layer* plain = app().justAddLayer(Layer::LayerPlain, false);
    // Closes the record of this add, so that the group below gets one of its own.
    app().finishUndoState();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mStatic.name, "Layer 3");
    Layer* group = app().justAddLayer(Layer::LayerGroup, false);
    app().finishUndoState();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->mStatic.name, "Group 1");
    // tree() writes each entry as number:name^parent[children]. The last child is the topmost, so
    // 2 and 3 at the end of the root's list are the new layers.
    EXPECT_EQ(tree(), "-1:root^-1[0,1,2,3] 0:Layer 1^-1[] 1:Layer 2^-1[] 2:Layer 3^-1[] 3:Group 1^-1[]");
    // justAddLayer leaves the selection where it was; addLayer, tested next, is the call that
    // moves it.
    EXPECT_EQ(app().getCurrentLayer(), 0);
    EXPECT_TRUE(app().verifyCels());
    const std::vector<Record> expected = {{UndoField::AddLayer, "Add Layer", false, ""},
                                          {UndoField::AddLayer, "Add Layer", false, ""}};
    EXPECT_EQ(records(), expected);
}

// The user's new layer: named like any new layer, with its cel on frame 0, just above
// the current layer or on top inside a current group, and made current.
TEST_F(LayerEdits, AnAddedLayerGoesAboveTheCurrentOneWithItsCel)
{
    makeDocument(3, 2);
    const int group = addGroup(-1);
    struct Case {
        int current;
        int parent;
        int position;
    };
    // The cases build on each other. The group is 3, so the root starts as [0,1,2,3]. Adding above
    // 0 makes it [0,4,1,2,3]; adding with the group current puts 5 inside it; layer 2 now sits at
    // position 3, so the last new layer lands at 4.
    for (const Case& c : {Case{0, -1, 1}, Case{group, group, 0}, Case{2, -1, 4}}) {
        quietly([] {});
        // Frame 1 is current on purpose: the new cel must still start at frame 0, not at the
        // current frame.
        app().setCel(c.current, 1);
        // New layers go at the end of the table, so the count before the add is the number the new
        // layer gets.
        const int count = app().getLayerCount();
        Layer* added = app().addLayer(Layer::LayerPlain);
        ASSERT_NE(added, nullptr) << c.current;
        EXPECT_EQ(added->mNumber, count) << c.current;
        // The count includes the one group, which plain names skip, so it equals the plain layers
        // plus one: with three plain layers and a group, the next name is "Layer 4".
        EXPECT_EQ(added->mStatic.name, "Layer " + std::to_string(count)) << c.current;
        EXPECT_EQ(added->mParent, c.parent) << c.current;
        const std::vector<int>& siblings = app().getLayer(c.parent)->mChildren;
        ASSERT_LT(size_t(c.position), siblings.size()) << c.current;
        EXPECT_EQ(siblings[size_t(c.position)], count) << c.current;
        ASSERT_EQ(added->mCels.size(), 1u) << c.current;
        EXPECT_EQ(added->mCels[0]->mProperties.firstFrame, 0) << c.current;
        EXPECT_EQ(app().getCurrentLayer(), count) << c.current;
        EXPECT_TRUE(app().verifyCels()) << c.current;
    }
}

TEST_F(LayerEdits, TheLayerPastTheLimitIsRefusedWithAnAlertAndNoRecord)
{
    // Fills the layer table to the limit, so the very next add has to fail.
    makeDocument(FavelApp::kMaxLayers, 1);
    const std::string before = tree();
    // Has to be in scope before the refused add, because the alert is raised during that call and
    // its text is read from here afterwards.
    testsupport::ModalAnswerer answerer;
    EXPECT_EQ(app().justAddLayer(Layer::LayerPlain, false), nullptr);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains("Can't add a layer.  We're at the limit!"));
    EXPECT_EQ(app().getLayerCount(), FavelApp::kMaxLayers);
    EXPECT_TRUE(records().empty());

    // A duplicate at the limit stops cleanly: no layer, no open record, nothing changed.
    EXPECT_EQ(app().duplicateLayer(0, -1, 0), nullptr);
    EXPECT_EQ(app().getLayerCount(), FavelApp::kMaxLayers);
    EXPECT_TRUE(records().empty());
    // The early return has to put this back to 0, the same value a completed duplicate leaves.
    EXPECT_EQ(FavelApp::gDontRebuildFrames, 0);
    EXPECT_EQ(tree(), before);
}

TEST_F(LayerEdits, RemovingAMiddleLayerRenumbersTheLaterOnesAndTheirCels)
{
    makeDocument(5, 2);
    for (int l = 0; l < 5; ++l)
        ASSERT_NE(app().justAddCel(l, 0, Cel::FavelCel), nullptr);
    // Makes the layer about to be removed the current one, so the selection has to be settled too.
    app().setCel(3, 0);
    app().clearUndo();
    app().removeLayer(3);
    EXPECT_EQ(app().getLayerCount(), 4);
    EXPECT_EQ(tree(), "-1:root^-1[0,1,2,3] 0:^-1[] 1:^-1[] 2:^-1[] 3:^-1[]");
    // Layer 3 is now the former layer 4. Its cel stores a layer number of its own, which must drop
    // from 4 to 3 along with the table slot.
    ASSERT_EQ(app().getLayer(3)->mCels.size(), 1u);
    EXPECT_EQ(app().getLayer(3)->mCels[0]->mProperties.layer, 3);
    // The row lists the cel index shown at both frames: the cel starting at frame 0 is held
    // through frame 1, so the same index appears twice.
    EXPECT_EQ(layerRow(3), std::to_string(app().getLayer(3)->mCels[0]->mIndex) + " " +
                               std::to_string(app().getLayer(3)->mCels[0]->mIndex));
    // The number stays at 3, which now means the layer that moved down into the slot.
    EXPECT_EQ(app().getCurrentLayer(), 3);
    EXPECT_TRUE(app().verifyCels());
    ASSERT_FALSE(records().empty());
    // A removal may leave several records. The shared link name ties them together, and the
    // deletion of the layer itself comes last.
    for (const Record& r : records())
        EXPECT_EQ(r.linkName, "Remove Layer") << r;
    EXPECT_EQ(records().back().action, int(UndoField::DeleteLayer));
    EXPECT_EQ(records().back().name, "-----------Remove Layer");

    // This time layer 3 is the last one, so nothing moves into its slot and the selection falls
    // back to 2.
    app().removeLayer(3);
    EXPECT_EQ(app().getCurrentLayer(), 2);
    EXPECT_TRUE(app().verifyCels());
}

// An instance elsewhere of a removed layer's cel takes the cel over, so it keeps
// showing what it showed; and the next stroke compares against the cel it paints.
TEST_F(LayerEdits, RemovingALayerKeepsInstancesOfItsCelsOnOtherLayers)
{
    makeDocument(3, 2);
    Cel* master = app().justAddCel(0, 0, Cel::FavelCel);
    ASSERT_NE(master, nullptr);
    paint(master, 1, 1, 0xFF302010u);
    // The instance sits on layer 2 at frame 1. Once layer 0 is gone that layer is number 1, which
    // is why the lookup below asks for layer 1, frame 1.
    ASSERT_NE(app().createInstanceCel(master->mIndex, 2, 1), nullptr);
    app().setCel(0, 0);
    app().clearUndo();
    app().removeLayer(0);
    ASSERT_TRUE(app().verifyCels());
    bool isKey = false;
    Cel* shown = app().getCel(1, 1, isKey);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->resolve(), nullptr);
    // The resolved cel must belong to the surviving layer; an instance still aimed at the removed
    // layer's cel would have nothing to show.
    EXPECT_EQ(shown->resolve()->mProperties.layer, 1);
    // Favels are stored row by row, so point (1, 1) is at 1 + 1 * kSide. The painted 0xFF302010
    // has its lowest byte, 0x10, in color[0].
    EXPECT_EQ(shown->resolve()->favels()[1 + 1 * kSide].color[0], 0x10);
}

TEST_F(LayerEdits, RemovingAGroupRemovesItsChildrenAndTheirMasksFirst)
{
    makeDocument(1, 1);
    const int outer = addGroup(-1);
    const int inner = addGroup(outer);
    app().setUndoSuspended(true);
    Layer* child = app().justAddLayer(Layer::LayerPlain, true);
    app().moveLayerTimeline(child->mNumber, inner, 0);
    Layer* mask = app().addMaskForLayer(child->mNumber);
    app().setUndoSuspended(false);
    app().clearUndo();
    ASSERT_NE(mask, nullptr);
    // A mask is not in its owner's child list: braces after the list give its number, here {4},
    // while the mask's own parent is the owner, 3.
    EXPECT_EQ(tree(), "-1:root^-1[0,1] 0:^-1[] 1:Group 1^-1[2] 2:Group 2^1[3] 3:Layer 2^2[]{4} 4:Mask 1^3[]");
    app().removeLayer(outer);
    EXPECT_EQ(tree(), "-1:root^-1[0] 0:^-1[]");
    EXPECT_TRUE(app().verifyCels());
    int deletes = 0;
    for (const Record& r : records()) {
        EXPECT_EQ(r.linkName, "Remove Layer") << r;
        deletes += r.action == UndoField::DeleteLayer ? 1 : 0;
    }
    // Two groups, the plain layer and its mask make four deletions, although removeLayer was
    // called once.
    EXPECT_EQ(deletes, 4);
}

TEST_F(LayerEdits, RemovingAMaskClearsItsOwnersReference)
{
    makeDocument(2, 1);
    app().setUndoSuspended(true);
    Layer* mask = app().addMaskForLayer(1);
    app().setUndoSuspended(false);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(app().getLayer(1)->mStatic.maskLayer, mask->mNumber);
    EXPECT_TRUE(app().getLayer(1)->expanded);
    // A layer holds at most one mask, and a mask can't have a mask itself; both calls return null
    // and add no layer.
    EXPECT_EQ(app().addMaskForLayer(1), nullptr);
    EXPECT_EQ(app().addMaskForLayer(mask->mNumber), nullptr);
    app().removeLayer(mask->mNumber);
    // -1 means no mask. If the old number stayed, it would point past the end of the table, or
    // later at an unrelated layer.
    EXPECT_EQ(app().getLayer(1)->mStatic.maskLayer, -1);
    EXPECT_EQ(app().getLayerCount(), 2);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(LayerEdits, AGroupsMaskOpensItsPropertyRows)
{
    makeDocument(1, 1);
    const int group = addGroup(-1);
    ASSERT_NE(app().addMaskForLayer(group), nullptr);
    // On a group the mask opens the property root, whereas on a plain layer it sets the layer's
    // own expanded flag.
    EXPECT_TRUE(app().getLayer(group)->mPropertyRoot.expanded);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(LayerEdits, MovesRespectTheDepthLimit)
{
    makeDocument(1, 1);
    int g = -1;
    std::vector<int> chain;
    // Each group goes inside the previous one; g starts at -1, so the first hangs from the root.
    for (int i = 0; i < 4; ++i) {
        g = addGroup(g);
        chain.push_back(g);
    }
    // chain[3] has four ancestors (three groups and the root).
    const std::string before = tree();
    {
        testsupport::ModalAnswerer answerer;
        // Inside chain[3] the layer has five ancestors, four groups and the root, which is the
        // deepest place allowed. No dialog may appear.
        app().moveLayerTimeline(0, chain[3], 0);
        EXPECT_EQ(answerer.dialogsSeen(), 0);
        EXPECT_EQ(app().getLayer(0)->mParent, chain[3]);
    }
    // Goes back to the front of the root, so the tree matches the one saved before the move.
    app().moveLayerTimeline(0, -1, 0);
    EXPECT_EQ(tree(), before);
    // The fifth group itself still fits with five ancestors, but anything placed inside it would
    // have six.
    const int fifth = addGroup(chain[3]);
    // The two moves of layer 0 above were made with undo on, so their records must go before the
    // log is checked for being empty.
    app().clearUndo();
    {
        testsupport::ModalAnswerer answerer;
        const std::string deep = tree();
        app().moveLayerTimeline(0, fifth, 0);
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains(
            "Can't move this layer here because the layer hierarchy can only be 5 deep"));
        EXPECT_EQ(tree(), deep);
        EXPECT_TRUE(records().empty());
    }
    {
        // A group with a child (descendant depth 1) does not fit under four ancestors.
        testsupport::ModalAnswerer answerer;
        const int group = addGroup(-1);
        app().setUndoSuspended(true);
        app().moveLayerTimeline(0, group, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        const std::string deep = tree();
        // The group alone would fit here with five ancestors; its child would have six. The check
        // therefore has to count the depth below the moved layer, not just its own.
        app().moveLayerTimeline(group, chain[3], 0);
        EXPECT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(tree(), deep);
        EXPECT_TRUE(records().empty());
        // A circular move is refused too.
        app().moveLayerTimeline(chain[0], chain[2], 0);
        EXPECT_EQ(tree(), deep);
    }
}

TEST_F(LayerEdits, MovingToTheSamePlaceRecordsNothing)
{
    makeDocument(3, 1);
    // Layer 1 is already at position 1 of the root, so the move has no effect and must not leave
    // an undo step.
    app().moveLayerTimeline(1, -1, 1);
    EXPECT_TRUE(records().empty());
    // A position past the end means last: [0,1,2] becomes [1,2,0]. Only the order of children
    // changes; the layers keep their numbers.
    app().moveLayerTimeline(0, -1, 9);
    EXPECT_EQ(tree(), "-1:root^-1[1,2,0] 0:^-1[] 1:^-1[] 2:^-1[]");
    const std::vector<Record> expected = {{UndoField::MoveLayer, "Move Layer", false, "Move Layer"}};
    ASSERT_FALSE(records().empty());
    EXPECT_EQ(records().back().action, int(UndoField::MoveLayer));
    EXPECT_EQ(records().back().name, "Move Layer");
    EXPECT_TRUE(app().verifyCels());
}

// Moving a mask changes three links together: the old owner's maskLayer, the new owner's maskLayer
// and the mask's parent. Layer 1 already has a mask, so the first move is refused; layer 2 has
// none.
TEST_F(LayerEdits, MasksMoveOnlyToLayersWithoutOne)
{
    makeDocument(3, 1);
    app().setUndoSuspended(true);
    Layer* first = app().addMaskForLayer(0);
    Layer* second = app().addMaskForLayer(1);
    app().setUndoSuspended(false);
    app().clearUndo();
    ASSERT_TRUE(first && second);
    const std::string before = tree();
    app().moveLayerTimeline(first->mNumber, 1, 0);
    EXPECT_EQ(tree(), before);
    app().moveLayerTimeline(first->mNumber, 2, 0);
    EXPECT_EQ(app().getLayer(0)->mStatic.maskLayer, -1);
    EXPECT_EQ(app().getLayer(2)->mStatic.maskLayer, first->mNumber);
    EXPECT_EQ(first->mParent, 2);
}

TEST_F(LayerEdits, DuplicatingAGroupCopiesChildrenAndMasksAsOneRecord)
{
    makeDocument(1, 2);
    ASSERT_NE(app().justAddCel(0, 0, Cel::FavelCel), nullptr);
    const int group = addGroup(-1);
    app().setUndoSuspended(true);
    app().moveLayerTimeline(0, group, 0);
    Layer* mask = app().addMaskForLayer(0);
    app().setUndoSuspended(false);
    app().clearUndo();
    ASSERT_NE(mask, nullptr);
    // Taken after the setup, so the comparison below counts just the cels made by the duplicate.
    const int cels = app().getCelCount();
    Layer* copy = app().duplicateLayer(group, -1, 1);
    ASSERT_NE(copy, nullptr);
    // The group, its child and the child's mask are three layers, and their copies make six.
    EXPECT_EQ(app().getLayerCount(), 6);
    EXPECT_EQ(copy->mStatic.name, "Group 1 copy");
    EXPECT_EQ(copy->mChildren.size(), 1u);
    const Layer* childCopy = app().getLayer(copy->mChildren[0]);
    EXPECT_EQ(childCopy->mParent, copy->mNumber);
    // The copied child must refer to a mask of its own. A maskLayer copied unchanged would lead to
    // the original mask, whose parent is the original child, and the next check would fail.
    ASSERT_GE(childCopy->mStatic.maskLayer, 0);
    EXPECT_EQ(app().getLayer(childCopy->mStatic.maskLayer)->mParent, childCopy->mNumber);
    EXPECT_GT(app().getCelCount(), cels);
    EXPECT_EQ(app().getLayer(-1)->mChildren, (std::vector<int>{group, copy->mNumber}));
    EXPECT_TRUE(app().verifyCels());
    EXPECT_EQ(FavelApp::gDontRebuildFrames, 0);
    // Copying three layers with their cels must fold into a single record, so that one undo can
    // take the whole copy back.
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].action, int(UndoField::DuplicateLayer));
    EXPECT_EQ(records()[0].name, "Copy Layer");
}

TEST_F(LayerEdits, AMaskAloneIsNotCopied)
{
    makeDocument(2, 1);
    ASSERT_NE(app().justAddCel(0, 0, Cel::FavelCel), nullptr);
    // With two layers in the document, the mask becomes layer 2, the one the duplicate below is
    // asked for.
    quietly([] { app().addMaskForLayer(0); });
    const std::string before = tree();
    EXPECT_EQ(app().duplicateLayer(2, -1, 0), nullptr);
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(LayerEdits, SetLayerNumberMovesALayerInsideTheTable)
{
    makeDocument(4, 1);
    for (int l = 0; l < 4; ++l) {
        app().getLayer(l)->mStatic.name = "L" + std::to_string(l);
        ASSERT_NE(app().justAddCel(l, 0, Cel::FavelCel), nullptr);
    }
    // L0 goes to slot 2, and L1 and L2 each move down one. The root's list becomes [2,0,1,3],
    // which still reads L0, L1, L2, L3: table numbers change, the stacking order doesn't.
    app().setLayerNumber(0, 2);
    EXPECT_EQ(tree(), "-1:root^-1[2,0,1,3] 0:L1^-1[] 1:L2^-1[] 2:L0^-1[] 3:L3^-1[]");
    app().setLayerNumber(2, 0);
    EXPECT_EQ(tree(), "-1:root^-1[0,1,2,3] 0:L0^-1[] 1:L1^-1[] 2:L2^-1[] 3:L3^-1[]");
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ(app().getLayer(l)->mCels[0]->mProperties.layer, l);
    // Layer 5 doesn't exist and -1 is the root, not a slot in the table; both calls leave
    // everything as it was.
    app().setLayerNumber(5, 0);
    app().setLayerNumber(0, -1);
    EXPECT_EQ(tree(), "-1:root^-1[0,1,2,3] 0:L0^-1[] 1:L1^-1[] 2:L2^-1[] 3:L3^-1[]");
    EXPECT_TRUE(app().verifyCels());
}

// The last argument of setStaticLayerProperties tells whether the change is finished. While it is
// false, later changes to the same layer join the open record; true closes it.
TEST_F(LayerEdits, ADraggedStaticChangeMakesOneRecord)
{
    makeDocument(1, 1);
    Layer::StaticProps props = app().getLayer(0)->mStatic;
    props.name = "a";
    EXPECT_TRUE(app().setStaticLayerProperties(0, props, false));
    props.name = "ab";
    // False here means that no new record was opened, not that the change was refused: the name is
    // still applied, as the check for "abc" shows.
    EXPECT_FALSE(app().setStaticLayerProperties(0, props, false));
    props.name = "abc";
    EXPECT_FALSE(app().setStaticLayerProperties(0, props, true));
    EXPECT_EQ(app().getLayer(0)->mStatic.name, "abc");
    const std::vector<Record> expected = {{UndoField::SetLayerStaticProperties, "Set Layer Data", false, ""}};
    EXPECT_EQ(records(), expected);
    // The open record's new state follows the drag, so it holds the final name and not the first
    // one.
    EXPECT_EQ(app().getUndoState(0)->layerData.newStatic.name, "abc");
    // False also comes back for a layer that doesn't exist, and here nothing is changed or
    // recorded.
    EXPECT_FALSE(app().setStaticLayerProperties(3, props, true));
    EXPECT_EQ(records(), expected);
}

TEST_F(LayerEdits, AnUnanimatedRowStoresItsValueAtFrameZero)
{
    makeDocument(1, 4);
    ASSERT_FALSE(app().getLayer(0)->mBuiltIn[Layer::OpacityRow].animated);
    Layer::DynamicProps props;
    props.opacity = 0.25f;
    // Frame 3 is asked for, but a row that isn't animated has one value for the whole timeline,
    // kept at frame 0. The record names frame 0 as well, so undo restores the slot that was really
    // written.
    EXPECT_TRUE(app().setDynamicLayerProperty(Layer::OpacityRow, 0, 3, props, true));
    EXPECT_FLOAT_EQ(app().getLayer(0)->dynamicData(0, true).opacity, 0.25f);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].action, int(UndoField::ModifyPropertySlice));
    EXPECT_EQ(app().getUndoState(0)->frameData.frame, 0);
    // Row 4 and frame 4 are both refused; with four frames the last valid frame is 3.
    EXPECT_FALSE(app().setDynamicLayerProperty(4, 0, 0, props, true));
    EXPECT_FALSE(app().setDynamicLayerProperty(Layer::OpacityRow, 0, 4, props, true));
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(LayerEdits, ADraggedKeyMakesOneRecordPerLayerAndFrame)
{
    makeDocument(2, 4);
    // With the row animated, the value is stored at the frame asked for instead of at frame 0.
    app().getLayer(0)->mBuiltIn[Layer::TransformRow].animated = true;
    Layer::DynamicProps props;
    props.transformKey = true;
    props.x = 1.0f;
    EXPECT_TRUE(app().setDynamicLayerProperty(Layer::TransformRow, 0, 2, props, false));
    // Same row, layer and frame as the open record, so this value replaces the last one in it and
    // the call returns false.
    props.x = 2.0f;
    EXPECT_FALSE(app().setDynamicLayerProperty(Layer::TransformRow, 0, 2, props, false));
    props.x = 3.0f;
    EXPECT_FALSE(app().setDynamicLayerProperty(Layer::TransformRow, 0, 2, props, true));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].name, "Modify Transform");
    EXPECT_EQ(app().getUndoState(0)->frameData.frame, 2);
    const Layer::DynamicProps atKey = app().getLayer(0)->dynamicData(2, true);
    EXPECT_TRUE(atKey.transformKey);
    EXPECT_FLOAT_EQ(atKey.x, 3.0f);
    // Only the transform group took the given values.
    EXPECT_FLOAT_EQ(atKey.opacity, 1.0f);
    // Another frame or another layer opens a record of its own, even mid-drag.
    props.x = 4.0f;
    EXPECT_TRUE(app().setDynamicLayerProperty(Layer::TransformRow, 0, 3, props, false));
    props.opacity = 0.5f;
    // The change at frame 3 was left unfinished, yet a different layer can't join its record, so
    // this makes the third.
    EXPECT_TRUE(app().setDynamicLayerProperty(Layer::OpacityRow, 1, 0, props, false));
    EXPECT_EQ(records().size(), 3u);
    // The last change was passed as unfinished, so its record is closed by hand.
    app().finishUndoState();
}

TEST_F(LayerEdits, AuditionModeInvalidatesTheLayerCaches)
{
    makeDocument(1, 1);
    app().mLowerCacheValid = app().mUpperCacheValid = true;
    // The mode is off already, so nothing that is drawn changes and the caches stay valid.
    app().setLayerAuditionMode(false);
    EXPECT_TRUE(app().mLowerCacheValid);
    app().setLayerAuditionMode(true);
    EXPECT_TRUE(app().layerAuditionMode());
    EXPECT_FALSE(app().mLowerCacheValid || app().mUpperCacheValid);
    app().setLayerAuditionMode(false);
}

TEST_F(LayerEdits, DeletingSelectedRowsSkipsRowsInsideAnotherSelectedRow)
{
    // The child named before or after its group: either way it goes once, with the group.
    for (bool childFirst : {false, true}) {
        // Both orders run inside one test, so the fixture is renewed by hand. The test framework
        // has already called SetUp before the body, which is why TearDown comes first.
        SmallDocument::TearDown();
        SmallDocument::SetUp();
        makeDocument(2, 1);
        const int group = addGroup(-1);
        app().setUndoSuspended(true);
        app().moveLayerTimeline(1, group, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        // Rows are held by pointer because removals shift the numbers.
        Layer* inner = app().getLayer(1);
        ASSERT_TRUE(app().getLayer(group)->isAncestorOf(inner));
        LayerRow* outer = app().getLayer(group);
        // The first list also names the child twice. Once the group is removed its child is gone,
        // so a second removal through the same pointer would touch a deleted row.
        app().removeStuff(childFirst ? std::vector<LayerRow*>{inner, outer, inner} : std::vector<LayerRow*>{outer, inner});
        EXPECT_EQ(tree(), "-1:root^-1[0] 0:^-1[]") << childFirst;
        EXPECT_TRUE(app().verifyCels());
        ASSERT_FALSE(records().empty());
        // The records carry the name of the whole operation, "Delete", and not the "Remove Layer"
        // that removeLayer gives when called directly.
        for (const Record& r : records())
            EXPECT_EQ(r.linkName, "Delete") << r;
    }
}

TEST_F(LayerEdits, AnInstanceInACopiedLayerShowsTheCopyOfItsSource)
{
    makeDocument(2, 4);
    app().setUndoSuspended(true);
    Cel* master = app().justAddCel(0, 0, Cel::FavelCel);
    Cel* elsewhere = app().justAddCel(1, 0, Cel::FavelCel);
    ASSERT_TRUE(master && elsewhere);
    Cel* inLayer = app().justAddCel(0, 2, Cel::InstanceCel);
    Cel* toOther = app().justAddCel(0, 3, Cel::InstanceCel);
    ASSERT_TRUE(inLayer && toOther);
    // Instances refer to their source by mUID, so the copy's instance must be given the UID of the
    // copied cel; keeping the old one would show the original layer's cel.
    inLayer->mProperties.instanceTarget = master->mUID;
    toOther->mProperties.instanceTarget = elsewhere->mUID;
    app().setUndoSuspended(false);
    app().clearUndo();
    Layer* copy = app().duplicateLayer(0, -1, 2);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mCels.size(), 3u);
    // The copied cels are in frame order: the master from frame 0, then the instances from frames
    // 2 and 3.
    const Cel* copiedMaster = copy->mCels[0];
    EXPECT_NE(copiedMaster, master);
    EXPECT_EQ(copy->mCels[1]->resolve(), copiedMaster);
    // An instance of a cel on another layer still shows that cel.
    EXPECT_EQ(copy->mCels[2]->resolve(), elsewhere);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(LayerEdits, UndoingADuplicateOnceRemovesTheWholeCopy)
{
    makeDocument(1, 2);
    ASSERT_NE(app().justAddCel(0, 0, Cel::FavelCel), nullptr);
    const int group = addGroup(-1);
    app().setUndoSuspended(true);
    app().moveLayerTimeline(0, group, 0);
    app().addMaskForLayer(0);
    app().setUndoSuspended(false);
    app().clearUndo();
    const std::string before = tree();
    const int cels = app().getCelCount();
    ASSERT_NE(app().duplicateLayer(group, -1, 0), nullptr);
    ASSERT_EQ(app().getLayerCount(), 6);
    // One call must remove all three copied layers and their cels, leaving the tree and the cel
    // count as they were.
    app().undo(true);
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(app().getCelCount(), cels);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(LayerEdits, TheCurrentCelMustBeTheOneItsLayerShows)
{
    makeDocument(2, 3);
    Cel* cel = app().justAddCel(1, 0, Cel::FavelCel);
    ASSERT_NE(cel, nullptr);
    app().setUndoSuspended(true);
    // The cel starts at frame 0 and is held at frame 1, so it is the current cel although it has
    // no start there.
    app().setCel(1, 1);
    app().setUndoSuspended(false);
    EXPECT_TRUE(app().verifySelectionConsistency());
    // The layer's own table and the cel's layer number each disagree in turn.
    Layer* layer = app().getLayer(1);
    // Kept so that the table can be restored before the cel's layer number is changed; that way
    // each check meets just one disagreement.
    const Layer::PerFrameData kept = layer->mFrames[1];
    layer->mFrames[1].cel = nullptr;
    EXPECT_FALSE(app().verifySelectionConsistency());
    layer->mFrames[1] = kept;
    cel->mProperties.layer = 0;
    EXPECT_FALSE(app().verifySelectionConsistency());
    cel->mProperties.layer = 1;
    EXPECT_TRUE(app().verifySelectionConsistency());
}

TEST_F(LayerEdits, AnUnknownPostEffectIsNotAdded)
{
    makeDocument(1, 1);
    // The size is compared with the one before the call, so the test doesn't depend on a new layer
    // having no effects.
    const size_t before = app().getLayer(0)->getPostShaderData().size();
    app().addPFXToCurrentLayer("no such effect h15");
    EXPECT_EQ(app().getLayer(0)->getPostShaderData().size(), before);
    EXPECT_TRUE(records().empty());
}

} // namespace
