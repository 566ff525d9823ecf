// Merging cels, layers and groups and flattening the document: what the merged
// content holds, which layers are left, that each merge undoes as one step to the
// document's bytes from before, and that a merge that can't be done changes nothing.
#include "support/DocumentBytes.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "geometry/FavelDrawer.h"
#include "layers/ShaderProperties.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Alpha is the top byte and red the lowest, so blue at half opacity is expected as 0x7FFF0000.
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;

// A test builds its layers with the helpers, calls startRecording, takes the document's bytes,
// merges, and lets expectOneStepBackTo undo. The bytes must be taken after startRecording, because
// that call recalculates bounds and changes the current cel.
class LayerMerges : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        canvasOnWholeGrid();
    }

    // Layers are set up without records; the history starts after them.
    static void startRecording(int layer, int frame)
    {
        // Tests also write cells' textures and outlines directly into the cels, so the bounds are
        // recalculated for every cel before the document is checked.
        for (int i = 0; i < app().getCelCount(); ++i)
            app().getCelAtIndex(i)->recalcBounds();
        withoutRecords([&] { app().setCel(layer, frame); });
        ASSERT_TRUE(app().verifyCels());
    }

    // Cells are given by one index that counts along the rows: index % kSide is the column and
    // index / kSide the row, so 1 + 2 * kSide is column 1 of row 2. An empty list makes a cel
    // without content.
    static Cel* celWith(int layer, int frame, std::initializer_list<std::pair<int, uint32_t>> cells)
    {
        app().setUndoSuspended(true);
        Cel* cel = app().justAddCel(layer, frame, Cel::FavelCel);
        app().setUndoSuspended(false);
        for (const auto& [index, rgba] : cells)
            paint(cel, index % kSide, index / kSide, rgba);
        return cel;
    }

    // Position 99 is beyond the number of children in these documents, so the layer lands on top
    // of its siblings. Calls therefore build a group from the bottom up.
    static Layer* layerIn(Layer::LayerType type, int parent, const std::string& name)
    {
        app().setUndoSuspended(true);
        Layer* layer = app().justAddLayer(type, true);
        app().moveLayerTimeline(layer->mNumber, parent, 99);
        layer->mStatic.name = name;
        app().setUndoSuspended(false);
        return layer;
    }

    // The props start from what the layer has at that frame, so the other properties keep their
    // values; opacityKey makes the opacity a key at the frame.
    static void setOpacity(int layer, int frame, float opacity)
    {
        Layer::DynamicProps props = app().getLayer(layer)->dynamicData(frame, false);
        props.opacity = opacity;
        props.opacityKey = true;
        app().setUndoSuspended(true);
        app().setDynamicLayerProperty(Layer::OpacityRow, layer, frame, props, true);
        app().setUndoSuspended(false);
    }

    // The colour a layer shows at a cell at a frame; 0 without a cel.
    static uint32_t shown(int layer, int frame, int index)
    {
        // The key flag is required by the call but not used. An instance is followed to the cel
        // that holds its content. An empty cell also gives 0, so an expected 0 doesn't tell it
        // from a missing cel.
        bool key = false;
        Cel* cel = app().getCel(layer, frame, key);
        return cel ? cel->resolve()->cellAt(QMath::IVec2(index % kSide, index / kSide)).colorWord() : 0;
    }

    // Undoes the newest step alone and checks that it gave back the bytes.
    static void expectOneStepBackTo(const DocumentBytes& before, const std::string& name)
    {
        // The history was empty before the merge, so index 0 after a single undo proves that the
        // merge recorded one step, even where it went through several layers.
        EXPECT_EQ(app().getUndoName(), name);
        app().undo(false);
        EXPECT_EQ(app().getUndoIndex(), 0) << "more than one step";
        EXPECT_EQ(firstDifference(documentBytes(), before), "");
        EXPECT_TRUE(app().verifyCels());
    }
};

// One merge of a single cell, with the source in layer 1 and the target in layer 0. A colour of 0
// is an empty cell.
struct CellBlend {
    const char* name;
    uint32_t source;
    float sourceOpacity;
    bool sourceHidden;
    uint32_t target;
    float targetOpacity;
    uint32_t expected;
    int expectedTexture; // the source's is 3, the target's 2
};

// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CellBlend& c)
{
    return out << c.name;
}

// Half opacity is rounded down: 255 * 0.5 = 127.5 becomes 0x7F. Over an empty cell that is the
// alpha; over opaque blue the alpha stays 0xFF while red and blue both become 0x7F. The source's
// texture wins as soon as the source contributes anything, even at half opacity; an empty or
// hidden source leaves the target's.
const CellBlend kBlends[] = {
    {"OpaqueSourceCovers", kRed, 1.0f, false, kBlue, 1.0f, kRed, 3},
    {"HalfOpacityOverEmptyHalvesTheAlpha", kRed, 0.5f, false, 0, 1.0f, 0x7F0000FFu, 3},
    {"HalfOpacityOverOpaqueMixes", kRed, 0.5f, false, kBlue, 1.0f, 0xFF7F007Fu, 3},
    {"EmptySourceKeepsTheTargetAndItsTexture", 0, 1.0f, false, kBlue, 1.0f, kBlue, 2},
    {"TargetOpacityIsBakedUnderAnEmptySource", 0, 1.0f, false, kBlue, 0.5f, 0x7FFF0000u, 2},
    {"HiddenSourceBringsNothing", kRed, 1.0f, true, kBlue, 1.0f, kBlue, 2},
};

class CellBlends : public LayerMerges, public ::testing::WithParamInterface<CellBlend> {};

TEST_P(CellBlends, SourceGoesOverTheTargetAtBothOpacitiesAndTheTargetKeysOpacityOne)
{
    const CellBlend& c = GetParam();
    makeDocument(2, 2);
    Cel* target = celWith(0, 1, {{9, c.target}});
    Cel* source = celWith(1, 1, {{9, c.source}});
    // The array is indexed directly here, while the result is read back at column 1, row 1; index
    // 9 is the same cell in both because a row is eight cells long.
    target->favels()[9].texID = 2;
    source->favels()[9].texID = 3;
    setOpacity(1, 1, c.sourceOpacity);
    setOpacity(0, 1, c.targetOpacity);
    app().getLayer(1)->mStatic.visible = !c.sourceHidden;
    startRecording(1, 1);
    const DocumentBytes before = documentBytes();

    app().mergeCels(source->mIndex, target->mIndex);

    // The source's cel is gone and the merged one has index 0, so it is fetched again by index.
    ASSERT_EQ(app().getCelCount(), 1);
    const Favel merged = app().getCelAtIndex(0)->cellAt(QMath::IVec2(1, 1));
    EXPECT_EQ(merged.colorWord(), c.expected);
    EXPECT_EQ(merged.texID, c.expectedTexture);
    // The target's opacity is now in the cells, so its key must become 1. Left at 0.5 it would
    // apply twice, and an alpha of 0x7F would show at about a quarter.
    const Layer::DynamicProps opacity = app().getLayer(0)->dynamicData(1, false);
    EXPECT_FLOAT_EQ(opacity.opacity, 1.0f);
    EXPECT_TRUE(opacity.opacityKey);
    expectOneStepBackTo(before, "Merge Cel");
}

// The table's names become parts of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CellBlends, ::testing::ValuesIn(kBlends),
                         [](const ::testing::TestParamInfo<CellBlend>& info) { return std::string(info.param.name); });

TEST_F(LayerMerges, SourceLinesGoOverTheTargetsAndTargetLinesUnderPaintedCellsAreFlagged)
{
    makeDocument(2, 1);
    Cel* target = celWith(0, 0, {});
    Cel* source = celWith(1, 0, {{9, kRed}});
    // Each cell has kSlots outlines, so cell * kSlots + slot addresses one. At cell 20 the two
    // cels use different slots, 2 and 4, so both lines can survive the merge; cell 9 has a target
    // line under the source's painted cell.
    target->outlines.byIndex(9 * OutlineData::kSlots + 2) = Outline(kBlue, 40, 0, 0);
    target->outlines.byIndex(20 * OutlineData::kSlots + 2) = Outline(kBlue, 40, 0, 0);
    source->outlines.byIndex(20 * OutlineData::kSlots + 4) = Outline(kGreen, 60, 0, 0);
    setOpacity(1, 0, 0.5f);
    setOpacity(0, 0, 0.5f);
    startRecording(1, 0);

    app().mergeCels(source->mIndex, target->mIndex);

    Cel* merged = app().getCelAtIndex(0);
    EXPECT_EQ(merged->getOutline(20 * OutlineData::kSlots + 2).colorWord(), 0x7FFF0000u)
        << "the target's own opacity is in its lines too";
    // Painting over a cell flags the target's line there instead of removing it. Cell 20 has a
    // source line but no source paint, so its target line stays unflagged.
    EXPECT_EQ(merged->getOutline(9 * OutlineData::kSlots + 2).flagged, 1) << "under the painted cell";
    EXPECT_EQ(merged->getOutline(20 * OutlineData::kSlots + 2).flagged, 0);
    EXPECT_TRUE(merged->outlines.hasFlagged);
    const Outline added = merged->getOutline(20 * OutlineData::kSlots + 4);
    EXPECT_EQ(added.width, 60);
    EXPECT_EQ(added.colorWord(), 0x7F00FF00u) << "its alpha halved by the source's opacity";
}

TEST_F(LayerMerges, CellsAndAnImageDoNotMergeAndNothingChanges)
{
    makeDocument(3, 1);
    celWith(0, 0, {{9, kBlue}});
    app().setUndoSuspended(true);
    Cel* image = app().justAddCel(1, 0, Cel::ImageCel);
    Cel* other = app().justAddCel(2, 0, Cel::ImageCel);
    app().setUndoSuspended(false);
    startRecording(1, 0);
    const DocumentBytes before = documentBytes();
    // Has to exist before the merges: each refused mergeCels opens a message, and this object
    // answers it and keeps its text for the checks below.
    testsupport::ModalAnswerer answerer;

    // The mixed pair is tried in both directions, because either argument may be the image; the
    // pair of images is refused for another reason.
    app().mergeCels(image->mIndex, 0);
    app().mergeCels(0, image->mIndex);
    app().mergeCels(image->mIndex, other->mIndex);

    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_EQ(app().getUndoCount(), 0);
    ASSERT_EQ(answerer.texts().size(), 3);
    EXPECT_TRUE(answerer.texts()[0].contains("one of them is an image-cel"));
    EXPECT_TRUE(answerer.texts()[1].contains("one of them is an image-cel"));
    EXPECT_TRUE(answerer.texts()[2].contains("canvas's renderer")) << "two images are composited on the GPU";
}

TEST_F(LayerMerges, KeysOfEitherLayerAreMatchedThenEveryFrameMerges)
{
    makeDocument(2, 6);
    celWith(0, 0, {{1, kBlue}});
    celWith(1, 0, {{2, kRed}});
    celWith(1, 5, {{3, kGreen}});
    startRecording(1, 0);
    const DocumentBytes before = documentBytes();

    // The upper layer has keys at frames 0 and 5, the lower one only at 0. The lower layer
    // therefore first gets a copy of its cel at frame 5, and then the two pairs merge.
    app().mergeLayerDown(1);

    ASSERT_EQ(app().getLayerCount(), 1);
    // The row lists the cel shown at each frame: cel 0 holds from frame 0 to 4 and cel 1 starts at
    // 5.
    EXPECT_EQ(layerRow(0), "0 0 0 0 0 1");
    EXPECT_EQ(shown(0, 0, 1), kBlue);
    EXPECT_EQ(shown(0, 0, 2), kRed);
    EXPECT_EQ(shown(0, 0, 3), 0u);
    EXPECT_EQ(shown(0, 5, 1), kBlue) << "the lower layer's cel copied to frame 5";
    // Red belongs to the upper layer's first cel, which its cel at frame 5 had already replaced,
    // so it must not be carried over.
    EXPECT_EQ(shown(0, 5, 2), 0u);
    EXPECT_EQ(shown(0, 5, 3), kGreen);
    EXPECT_EQ(app().getCurrentLayer(), 0);
    expectOneStepBackTo(before, "Merge Layer");
    app().redo(false);
    EXPECT_EQ(app().getLayerCount(), 1);
    EXPECT_EQ(shown(0, 5, 3), kGreen);
}

TEST_F(LayerMerges, AnInstanceOfAMergedCelKeepsShowingItsContent)
{
    makeDocument(3, 1);
    celWith(0, 0, {{1, kBlue}});
    Cel* master = celWith(1, 0, {{2, kRed}});
    startRecording(1, 0);
    app().setUndoSuspended(true);
    app().createInstanceCel(master->mIndex, 2, 0);
    app().setUndoSuspended(false);
    // Called again so that the bounds and the cel check take in the instance as well.
    startRecording(1, 0);
    const DocumentBytes before = documentBytes();

    app().mergeLayerDown(1);

    ASSERT_EQ(app().getLayerCount(), 2);
    EXPECT_EQ(shown(0, 0, 2), kRed);
    // The layer with the instance was number 2 and moved down to 1 when the merged layer went. Its
    // master was merged away, so the instance must have kept content of its own.
    EXPECT_EQ(shown(1, 0, 2), kRed) << "the instance's layer";
    EXPECT_EQ(shown(1, 0, 1), 0u) << "not the merged content";
    expectOneStepBackTo(before, "Merge Layer");
}

TEST_F(LayerMerges, AMovedSourceLandsWhereItShowsAndItsInstancesKeepItsOwnCells)
{
    makeDocument(3, 1);
    celWith(0, 0, {});
    Cel* master = celWith(1, 0, {{1 + 2 * kSide, kRed}});
    startRecording(1, 0);
    app().setUndoSuspended(true);
    app().createInstanceCel(master->mIndex, 2, 0);
    Layer::DynamicProps moved = app().getLayer(1)->dynamicData(0, false);
    moved.transformKey = true;
    // The move is two whole columns, so the red cell at column 1 shows at column 3 of the same
    // row. The merge has to write it there, as the target layer has no move of its own.
    moved.x = 2.0f * FavelDrawer::kColumnWidth;
    app().setDynamicLayerProperty(Layer::TransformRow, 1, 0, moved, true);
    app().setUndoSuspended(false);
    startRecording(1, 0);
    const DocumentBytes before = documentBytes();

    app().mergeLayerDown(1);

    ASSERT_EQ(app().getLayerCount(), 2);
    EXPECT_EQ(shown(0, 0, 3 + 2 * kSide), kRed) << "two columns over";
    EXPECT_EQ(shown(0, 0, 1 + 2 * kSide), 0u);
    EXPECT_EQ(shown(1, 0, 1 + 2 * kSide), kRed) << "the instance's layer shows the cel as it was";
    expectOneStepBackTo(before, "Merge Layer");
}

TEST_F(LayerMerges, FlatteningLeavesOutHiddenLayersAndShowsTheResult)
{
    makeDocument(3, 1);
    celWith(0, 0, {{1, kGreen}});
    celWith(1, 0, {{2, kRed}});
    celWith(2, 0, {{3, kBlue}, {4, kGreen}});
    app().getLayer(0)->mStatic.visible = false;
    app().getLayer(2)->mStatic.visible = false;
    startRecording(2, 0);
    const DocumentBytes before = documentBytes();

    app().flattenImage();

    ASSERT_EQ(app().getLayerCount(), 1);
    // The bottom layer was hidden, yet the one layer left must be visible, or the flattened
    // document would show nothing.
    EXPECT_TRUE(app().getLayer(0)->mStatic.visible);
    EXPECT_EQ(shown(0, 0, 1), 0u);
    EXPECT_EQ(shown(0, 0, 2), kRed);
    EXPECT_EQ(shown(0, 0, 3), 0u);
    expectOneStepBackTo(before, "Merge Layer");
}

TEST_F(LayerMerges, AGroupOfThreeBecomesOneLayerInItsPlaceWithItsSettings)
{
    makeDocument(1, 2);
    celWith(0, 0, {{1, kBlue}});
    Layer* group = layerIn(Layer::LayerGroup, -1, "G");
    // The three children hold red at cells 2, 3 and 4, one each, so the merged layer must contain
    // all three.
    for (int i = 0; i < 3; ++i)
        celWith(layerIn(Layer::LayerPlain, group->mNumber, "C" + std::to_string(i))->mNumber, 0, {{2 + i, kRed}});
    layerIn(Layer::LayerPlain, -1, "Top");
    group->mStatic.blendMode = "Multiply";
    group->mStatic.clipped = true;
    ShaderProperties effect;
    effect.name = "Blur";
    effect.addFloatSlider("Radius", 0.0f, 10.0f, 2.5f);
    group->addPostShader(effect);
    setOpacity(group->mNumber, 1, 0.25f);
    app().setUndoSuspended(true);
    app().addMaskForLayer(group->mNumber)->mStatic.name = "GroupMask";
    app().setUndoSuspended(false);
    // The group's data is copied out now, because the group itself is gone after the merge.
    const std::vector<BinaryData> effects = group->getPostShaderData();
    const std::vector<BinaryData> dynamic = group->getDynamicPropertyData();
    startRecording(group->mNumber, 0);
    const DocumentBytes before = documentBytes();

    app().mergeGroup(group->mNumber);

    const Layer& root = *app().getLayer(-1);
    ASSERT_EQ(root.mChildren.size(), 3u);
    EXPECT_EQ(app().getLayer(root.mChildren[2])->mStatic.name, "Top");
    const Layer& merged = *app().getLayer(root.mChildren[1]);
    EXPECT_EQ(merged.mType, Layer::LayerPlain);
    // The name comes from the group's bottom child, while the blend mode, clipping, mask, effects
    // and opacity keys come from the group.
    EXPECT_EQ(merged.mStatic.name, "C0");
    EXPECT_EQ(merged.mStatic.blendMode, "Multiply");
    EXPECT_TRUE(merged.mStatic.clipped);
    ASSERT_NE(merged.getMaskLayer(), nullptr);
    EXPECT_EQ(merged.getMaskLayer()->mStatic.name, "GroupMask");
    // The getters for the effect and property data aren't const, hence the casts on the const
    // reference.
    EXPECT_EQ(bytesOf(const_cast<Layer&>(merged).getPostShaderData().at(0)), bytesOf(effects.at(0)));
    ASSERT_EQ(const_cast<Layer&>(merged).getDynamicPropertyData().size(), dynamic.size());
    EXPECT_FLOAT_EQ(merged.dynamicData(1, false).opacity, 0.25f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown(merged.mNumber, 0, 2 + i), kRed);
    for (int n = 0; n < app().getLayerCount(); ++n)
        EXPECT_NE(app().getLayer(n)->mType, Layer::LayerGroup);
    expectOneStepBackTo(before, "Merge Group");
}

TEST_F(LayerMerges, AnAdjustmentAtTheBottomStopsTheCollapseButSubgroupsStillMerge)
{
    makeDocument(0, 1);
    layerIn(Layer::LayerAdjustment, -1, "Adjust");
    Layer* group = layerIn(Layer::LayerGroup, -1, "G");
    celWith(layerIn(Layer::LayerPlain, group->mNumber, "A")->mNumber, 0, {{1, kRed}});
    celWith(layerIn(Layer::LayerPlain, group->mNumber, "B")->mNumber, 0, {{2, kBlue}});
    celWith(layerIn(Layer::LayerPlain, -1, "Top")->mNumber, 0, {{3, kGreen}});
    startRecording(app().getLayerCount() - 1, 0);

    app().flattenImage();

    const Layer& root = *app().getLayer(-1);
    // Still three children: the adjustment can't take anything merged onto it, so the root isn't
    // collapsed, but the group in the middle has become a plain layer with both its cells.
    ASSERT_EQ(root.mChildren.size(), 3u);
    EXPECT_EQ(app().getLayer(root.mChildren[0])->mStatic.name, "Adjust");
    const int merged = root.mChildren[1];
    EXPECT_EQ(app().getLayer(merged)->mType, Layer::LayerPlain);
    EXPECT_EQ(shown(merged, 0, 1), kRed);
    EXPECT_EQ(shown(merged, 0, 2), kBlue);
    EXPECT_EQ(app().getLayer(root.mChildren[2])->mStatic.name, "Top");
}

// A tree whose group is layer 0: the root holds G(0) [A(1), B(2)], C(3) with mask
// M(5), and an adjustment D(4).
class MergeTree : public LayerMerges {
protected:
    // The tests use the numbers directly, so the order of creation matters: the layers take 0 to 4
    // as they are added, and the mask, added last, takes 5.
    void SetUp() override
    {
        LayerMerges::SetUp();
        makeDocument(0, 1);
        Layer* group = layerIn(Layer::LayerGroup, -1, "G");
        celWith(layerIn(Layer::LayerPlain, group->mNumber, "A")->mNumber, 0, {{1, kRed}});
        celWith(layerIn(Layer::LayerPlain, group->mNumber, "B")->mNumber, 0, {{2, kBlue}});
        celWith(layerIn(Layer::LayerPlain, -1, "C")->mNumber, 0, {{3, kGreen}});
        layerIn(Layer::LayerAdjustment, -1, "D");
        app().setUndoSuspended(true);
        app().addMaskForLayer(3);
        app().setUndoSuspended(false);
        startRecording(0, 0);
    }
};

TEST_F(MergeTree, OnlyThePositionInTheParentDecidesWhetherALayerMerges)
{
    // Each entry of the tree reads number:name^parent[children]{mask}, with the mask's braces
    // present only where a layer has one.
    ASSERT_EQ(tree(), "-1:root^-1[0,3,4] 0:G^-1[1,2] 1:A^0[] 2:B^0[] 3:C^-1[]{5} 4:D^-1[] 5:Mask 1^3[]");
    const struct {
        int layer;
        bool mergeable;
    } cases[] = {{-1, true}, {0, true}, {1, false}, {2, true}, {3, true}, {4, false}, {5, true}};
    for (const auto& c : cases) {
        app().setUndoSuspended(true);
        // canMergeCurrentLayer takes no argument, so each case first makes its layer current.
        // Layer 1 is refused as the bottom child of its group, while layer 2 just above it is
        // accepted.
        app().setCel(c.layer, 0);
        app().setUndoSuspended(false);
        EXPECT_EQ(app().canMergeCurrentLayer(), c.mergeable) << "layer " << c.layer;
    }
}

TEST_F(MergeTree, ALayerInsideGroupZeroMergesDown)
{
    app().mergeLayerDown(2);
    // B is gone and the numbers above it close up: C goes from 3 to 2, D from 4 to 3 and the mask
    // from 5 to 4. The group stays, with A as its single child.
    EXPECT_EQ(tree(), "-1:root^-1[0,2,3] 0:G^-1[1] 1:A^0[] 2:C^-1[]{4} 3:D^-1[] 4:Mask 1^2[]");
    EXPECT_EQ(shown(1, 0, 1), kRed);
    EXPECT_EQ(shown(1, 0, 2), kBlue);
}

TEST_F(MergeTree, AMovedBottomLayerOfAGroupIsBakedSoTheMergedLayerShowsWhatTheGroupShowed)
{
    Layer::DynamicProps moved;
    moved.transformKey = true;
    moved.x = 2.0f;
    app().setUndoSuspended(true);
    app().getLayer(1)->setTimeData(moved, 0, false, false);
    app().setUndoSuspended(false);
    startRecording(0, 0);
    FavelDrawer* drawer = app().getCurrentDrawer();
    // The cell where red shows is worked out from the layer's own transform instead of being
    // written down: the cell's position is transformed, its y negated, and the result turned back
    // into a cell index.
    const QMath::Vec3 redShown = app().getLayer(1)->getTransformi(0, false).xformPt(drawer->getPosForFavel(1, 0));
    const int red = drawer->getFavelIndex(QMath::Vec3(redShown.x, -redShown.y, 0.0f));
    // A move too small to reach another cell would make the checks after the merge pass without
    // any baking.
    ASSERT_NE(red, 1) << "the move shows the red cell elsewhere";
    const DocumentBytes before = documentBytes();

    app().mergeGroup(0);

    EXPECT_EQ(tree(), "-1:root^-1[0,1,2] 0:A^-1[] 1:C^-1[]{3} 2:D^-1[] 3:Mask 1^1[]");
    const int merged = 0;
    // The move is now in the cells, so the layer must not keep it; otherwise red would shift twice
    // and blue, which never moved, would shift too.
    EXPECT_FALSE(app().getLayer(merged)->hasTransform());
    EXPECT_EQ(shown(merged, 0, red), kRed);
    EXPECT_EQ(shown(merged, 0, 1), 0u);
    EXPECT_EQ(shown(merged, 0, 2), kBlue);
    expectOneStepBackTo(before, "Merge Group");
}

// One merge that must be refused. prepare brings the tree into the needed state without records;
// warning is a part of the expected text.
struct Refusal {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> merge;
    const char* warning; // "" for none
};

std::ostream& operator<<(std::ostream& out, const Refusal& r)
{
    return out << r.name;
}

// The table's lambdas stand outside the fixture classes, so they need an app() of their own.
FavelApp& app()
{
    return FavelApp::instance();
}

// The layer numbers are those of MergeTree. The lambdas run inside the test, once the tree exists,
// not when the table is built. Some rows move a layer first so that the wanted pair is adjacent: C
// goes into the group above B, or D goes below C.
const Refusal kRefusals[] = {
    {"TheBottomLayerOfAGroup", [] {}, [] { app().mergeLayerDown(1); }, ""},
    {"AMask", [] {}, [] { app().mergeLayerDown(5); }, ""},
    {"AnAdjustmentLayer", [] {}, [] { app().mergeLayerDown(4); }, "Can't merge this layer."},
    {"OntoAnAdjustmentLayer", [] { app().moveLayerTimeline(4, -1, 1); }, [] { app().mergeLayerDown(3); },
     "Can't merge down to this layer."},
    // Without the canvas's renderer nothing that needs a picture can be merged.
    {"ALayerWithAMask", [] { app().moveLayerTimeline(3, 0, 2); }, [] { app().mergeLayerDown(3); },
     "mask or clipping needs the canvas's renderer"},
    {"AClippedLayer", [] { app().getLayer(2)->mStatic.clipped = true; }, [] { app().mergeLayerDown(2); },
     "mask or clipping needs the canvas's renderer"},
    {"APixelLayer", [] { app().getLayer(2)->mStatic.pixelLayer = 1; }, [] { app().mergeLayerDown(2); },
     "pixel layers needs the canvas's renderer"},
    {"OntoAPixelLayer", [] { app().getLayer(1)->mStatic.pixelLayer = 1; }, [] { app().mergeLayerDown(2); },
     "pixel layers needs the canvas's renderer"},
    {"AFlattenWithAPixelLayer", [] { app().getLayer(2)->mStatic.pixelLayer = 1; }, [] { app().flattenImage(); },
     "pixel layers needs the canvas's renderer"},
    {"AFlattenWithAMask", [] {}, [] { app().flattenImage(); }, "mask or clipping needs the canvas's renderer"},
    {"AGroupWithAnAdjustmentAboveItsBottom",
     [] {
         // Puts the adjustment between A and B, so the group's bottom is still a plain layer and
         // the refusal comes from what lies above it.
         app().moveLayerTimeline(4, 0, 1);
     },
     [] { app().mergeGroup(0); }, "effects needs the canvas's renderer"},
};

class MergeRefusals : public MergeTree, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MergeRefusals, ChangeNothingAndRecordNothing)
{
    app().setUndoSuspended(true);
    GetParam().prepare();
    app().setUndoSuspended(false);
    startRecording(0, 0);
    // Cleared after the preparation, so any text found later comes from the merge itself.
    app().mWarningText.clear();
    const DocumentBytes before = documentBytes();
    testsupport::ModalAnswerer answerer;

    GetParam().merge();

    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_EQ(app().getUndoCount(), 0);
    // These refusals leave their text in mWarningText and open no dialog, unlike those of
    // mergeCels.
    EXPECT_EQ(answerer.dialogsSeen(), 0);
    const std::string warning = GetParam().warning;
    // An empty expectation means the merge must be refused silently. It needs its own branch,
    // since searching for an empty string succeeds in any text.
    if (warning.empty())
        EXPECT_EQ(app().mWarningText, "");
    else
        EXPECT_NE(app().mWarningText.find(warning), std::string::npos) << app().mWarningText;
}

INSTANTIATE_TEST_SUITE_P(Table, MergeRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
