// Edit scripts on small documents: adding, duplicating, removing, renumbering and
// moving cels and switching the current position. After every step the document
// must pass verifyCels; at the end the frame table, the current position and the
// undo records left are compared with what the script should leave.
#include "support/SmallDocument.h"

#include "files/UndoLinker.h"

#include <cctype>
#include <functional>

namespace {

using Step = std::function<void(FavelApp&)>;

// The builders capture their arguments by value, because the closures sit in a static table and
// run long after the builder has returned. They also drop the edit's return value, so a refused
// edit doesn't stop a script; it shows in the rows and records compared at the end.
Step add(int layer, int frame)
{
    return [=](FavelApp& a) { a.justAddCel(layer, frame, Cel::FavelCel); };
}
Step duplicate(int index, int layer, int frame)
{
    return [=](FavelApp& a) { a.justDuplicateCel(index, layer, frame); };
}
Step removeCel(int index)
{
    return [=](FavelApp& a) { a.justRemoveCel(index); };
}
Step moveCel(int from, int to)
{
    return [=](FavelApp& a) { a.moveCel(from, to, false); };
}
Step setCel(int layer, int frame)
{
    return [=](FavelApp& a) { a.setCel(layer, frame); };
}
// Starts from the cel's present properties, so a step changes nothing but layer and first frame.
// The cel is looked up when the step runs and is dereferenced unchecked, so index must name a cel
// that earlier steps have made. Passing final as false stands for a drag still going on.
Step place(int index, int layer, int frame, bool final)
{
    return [=](FavelApp& a) {
        Cel::Properties props = a.getCelAtIndex(index)->mProperties;
        props.layer = int16_t(layer);
        props.firstFrame = int16_t(frame);
        a.setBasicCelProperties(index, props, final);
    };
}

// These must stay above kScripts, which copies them while statics are initialized in order. The
// third value is true on a record that is followed by another of the same step; the fourth is the
// name of the group, empty for an edit recorded alone.
const Record kAdd{UndoField::AddCel, "Add Cel", false, ""};
const Record kChange{UndoField::ChangeCel, "Change Cel", false, ""};

struct EditScript {
    const char* what;
    int layers;
    int frames;
    std::vector<Step> steps;
    // One entry per frame: the index of the cel seen there, held frames included, or a dot for
    // none. Keys at frames 0 and 2 of four give "0 0 1 1". There must be a row for each layer,
    // since the test indexes rows by layer number.
    std::vector<std::string> rows; // per layer, as SmallDocument::layerRow
    // Adding or duplicating a cel doesn't move the current position, so scripts without a switch
    // expect 0, 0.
    int currentLayer;
    int currentFrame;
    // Oldest first and compared whole, so one record too many fails as surely as a missing one.
    std::vector<Record> undo;
};

// Rows show indices after renumbering. With cels 0 to 4 on frames 0 to 4, moveCel(2, 0) turns cel
// 2 into 0, 0 into 1 and 1 into 2, while their frames stay put: "1 2 0 3 4". Removing cel 0 of "0
// 0 1 1" leaves ". . 0 0", since a hold never reaches back before its key; removing cel 1 lets cel
// 0 hold to the end. Steps with a bad index, layer or frame are there to leave no trace.
const EditScript kScripts[] = {
    {"a second key splits the first cel's hold", 1, 4, {add(0, 0), add(0, 2)}, {"0 0 1 1"}, 0, 0, {kAdd, kAdd}},
    {"a cel where a key cel is is refused", 1, 3, {add(0, 1), add(0, 1), add(2, 0)}, {". 0 0"}, 0, 0, {kAdd}},
    {"cels on two layers", 2, 3, {add(1, 1), add(0, 0)}, {"1 1 1", ". 0 0"}, 0, 0, {kAdd, kAdd}},
    {"a duplicate starts a new key",
     1,
     4,
     {add(0, 0), duplicate(0, 0, 2), duplicate(0, 0, 2), duplicate(5, 0, 3)},
     {"0 0 1 1"},
     0,
     0,
     {kAdd, {UndoField::DuplicateCel, "Duplicate Cel", false, ""}}},
    {"removing the current cel",
     1,
     4,
     {add(0, 0), add(0, 2), removeCel(0)},
     {". . 0 0"},
     0,
     0,
     {kAdd, kAdd, {UndoField::DeleteCel, "Delete Cel", false, "Remove Cel"}}},
    {"removing another cel switches to it first, as one step",
     1,
     4,
     {add(0, 0), add(0, 2), removeCel(1)},
     {"0 0 0 0"},
     0,
     2,
     {kAdd,
      kAdd,
      {UndoField::ChangeCel, "Change Cel", true, "Remove Cel"},
      {UndoField::DeleteCel, "Delete Cel", false, "Remove Cel"}}},
    {"moving cel 2 to 0 renumbers 0 and 1 up",
     1,
     5,
     {add(0, 0), add(0, 1), add(0, 2), add(0, 3), add(0, 4), moveCel(2, 0)},
     {"1 2 0 3 4"},
     0,
     0,
     {kAdd, kAdd, kAdd, kAdd, kAdd}},
    {"moving cel 0 to 2 renumbers 1 and 2 down",
     1,
     5,
     {add(0, 0), add(0, 1), add(0, 2), add(0, 3), add(0, 4), moveCel(0, 2), moveCel(9, 1)},
     {"2 0 1 3 4"},
     0,
     0,
     {kAdd, kAdd, kAdd, kAdd, kAdd}},
    {"scrubbing frames and switching layers is one record",
     2,
     4,
     {add(0, 0), add(1, 0), setCel(0, 1), setCel(0, 2), setCel(0, 3), setCel(1, 3), setCel(1, 3)},
     {"0 0 0 0", "1 1 1 1"},
     1,
     3,
     {kAdd, kAdd, kChange}},
    {"a bad position is refused", 1, 2, {setCel(1, 0), setCel(0, 2), setCel(-2, 0)}, {". ."}, 0, 0, {}},
    {"a dragged cel makes one record",
     1,
     4,
     {add(0, 0), place(0, 0, 1, false), place(0, 0, 2, false), place(0, 0, 3, true)},
     {". . . 0"},
     0,
     0,
     {kAdd, {UndoField::SetCelProperties, "Set Cel Data", false, ""}}},
    {"an unchanged final place leaves no record", 1, 2, {add(0, 0), place(0, 0, 0, true)}, {"0 0"}, 0, 0, {kAdd}},
    {"a cel can't move onto another key or off the timeline",
     1,
     3,
     {add(0, 0), add(0, 2), place(0, 0, 2, true), place(0, 0, 3, true), place(0, 1, 0, true)},
     {"0 0 1"},
     0,
     0,
     {kAdd, kAdd}},
};

class CelTableTest : public SmallDocument, public ::testing::WithParamInterface<EditScript> {};

TEST_P(CelTableTest, ScriptLeavesTheTablesAndRecordsItShould)
{
    const EditScript& script = GetParam();
    makeDocument(script.layers, script.frames);
    for (const Step& step : script.steps) {
        step(app());
        // Checked inside the loop and with ASSERT, so the script stops at the first step that
        // breaks the tables instead of running later edits on them.
        ASSERT_TRUE(app().verifyCels());
    }
    for (int l = 0; l < script.layers; ++l)
        EXPECT_EQ(layerRow(l), script.rows[size_t(l)]) << "layer " << l;
    EXPECT_EQ(app().getCurrentLayer(), script.currentLayer);
    EXPECT_EQ(app().getCurrentFrame(), script.currentFrame);
    EXPECT_EQ(records(), script.undo);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CelTableTest, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<EditScript>& info) {
                             // GoogleTest takes letters, digits and underscores in these names and
                             // needs them unique, so two descriptions that differ just in
                             // punctuation would clash: "cel's hold" ends as "cel_s_hold". The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

using CelEdits = SmallDocument;

TEST_F(CelEdits, NewCelsAreNumberedNamedAndRecordedWithTheirPlace)
{
    makeDocument(2, 3);
    Cel* first = app().justAddCel(1, 2, Cel::FavelCel);
    Cel* image = app().justAddCel(0, 0, Cel::ImageCel);
    ASSERT_TRUE(first && image);
    EXPECT_EQ(first->mProperties.name, "Cel 1");
    EXPECT_EQ(image->mProperties.name, "Cel 2");
    // Names count from 1 but indices from 0, so "Cel 2" has index 1. Both follow the order of
    // creation, not layer or frame.
    EXPECT_EQ(image->mIndex, 1);
    EXPECT_EQ(image->image()->width, 2);
    const UndoField* record = app().getUndoState(0);
    EXPECT_TRUE(record->finished);
    EXPECT_EQ(record->celsData.celUid, first->mUID);
    EXPECT_EQ(record->layerData.to.x, 1);
    EXPECT_EQ(record->frameData.toFrame, 2);
    EXPECT_TRUE(app().needsSave());
}

TEST_F(CelEdits, ACelOnAMaskLayerStartsOpaqueWhite)
{
    makeDocument(1, 1);
    Layer* mask = new Layer(Layer::LayerMask);
    app().adoptLayer(mask);
    // The number is read after adoption, so the cel lands on the mask wherever the document placed
    // that layer.
    Cel* cel = app().justAddCel(mask->mNumber, 0, Cel::FavelCel);
    ASSERT_NE(cel, nullptr);
    EXPECT_EQ(cel->favels()[0].colorWord(), 0xFFFFFFFFu);
}

TEST_F(CelEdits, CopiesTakeTheContentAndACopyName)
{
    makeDocument(1, 3);
    Cel* source = app().justAddCel(0, 0, Cel::FavelCel);
    // Renamed so the copy's name has to come from its source and not from the cel count. A copy of
    // "Cel 3 copy" then becomes "Cel 3 copy 2", not "Cel 3 copy copy".
    source->mProperties.name = "Cel 3";
    paint(source, 2, 3, 0xFF0000FFu);
    source->outlines.byIndex(5) = Outline(0xFF00FF00u, 200, 0, 0);
    Cel* copy = app().justDuplicateCel(0, 0, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mProperties.name, "Cel 3 copy");
    // Favels lie row by row, so column 2 of row 3 is at 2 + 3 * kSide.
    EXPECT_EQ(copy->favels()[2 + 3 * kSide].colorWord(), 0xFF0000FFu);
    EXPECT_EQ(copy->outlines.cells.size(), 1u);
    // Different addresses show that the copy has its own favels, so painting one cel leaves the
    // other alone.
    EXPECT_NE(copy->favels(), source->favels());
    Cel* second = app().justDuplicateCel(copy->mIndex, 0, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mProperties.name, "Cel 3 copy 2");
    // Record 0 is the add, so 1 is the first duplicate.
    EXPECT_EQ(app().getUndoState(1)->celsData.celUid, copy->mUID);
}

TEST_F(CelEdits, RemovedCelsWaitForTheNextTickAndTheirRecordKeepsThem)
{
    makeDocument(1, 2);
    app().justAddCel(0, 0, Cel::FavelCel);
    app().justRemoveCel(0);
    EXPECT_EQ(app().getCelCount(), 0);
    ASSERT_EQ(app().getDeletedCels().size(), 1u);
    const UndoField* record = app().getUndoState(app().getUndoCount() - 1);
    EXPECT_TRUE(record->celsData.oldCel.valid);
    // The menu shows the name of the group, not the record's own "Delete Cel".
    EXPECT_EQ(record->getMenuName(), "Remove Cel");
    app().freeDeletedCels();
    EXPECT_TRUE(app().getDeletedCels().empty());
    app().justRemoveCel(0); // nothing left: refused
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(CelEdits, TheCelLimitIsShownAndChangesNothing)
{
    makeDocument(1, 1);
    // One place is left free: the next add must succeed and the one after it must be refused,
    // which pins the limit exactly.
    const int64_t filled = FavelApp::kMaxCels - 1;
    for (int64_t i = 0; i < filled; ++i)
        app().adoptCel(new Cel(Cel::InstanceCel));
    app().setUndoSuspended(true);
    EXPECT_NE(app().justAddCel(0, 0, Cel::InstanceCel), nullptr);
    EXPECT_EQ(app().justAddCel(0, 0, Cel::InstanceCel), nullptr);
    EXPECT_EQ(app().justDuplicateCel(0, 0, 0), nullptr);
    app().setUndoSuspended(false);
    EXPECT_EQ(app().getCelCount(), FavelApp::kMaxCels);
    EXPECT_EQ(app().getUndoCount(), 0);
}

TEST_F(CelEdits, WhileUndoIsAppliedEditsRecordNothing)
{
    makeDocument(1, 3);
    app().setUndoSuspended(true);
    app().justAddCel(0, 0, Cel::FavelCel);
    app().justDuplicateCel(0, 0, 1);
    // Moves off cel 0, so the removal below has to switch back first; that inner switch must stay
    // unrecorded too. The copy, cel 1, then becomes cel 0 and holds from frame 1: ". 0 0".
    app().setCel(0, 2);
    app().justRemoveCel(0);
    app().setUndoSuspended(false);
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_EQ(layerRow(0), ". 0 0");
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(CelEdits, SwitchingLogsItsScriptEventAndRecordsWhereItCameFrom)
{
    makeDocument(2, 3);
    app().setCel(1, 2);
    app().setCel(0, 1);
    EXPECT_NE(app().mScripting.log().rfind("SetCel 0 1"), std::string::npos);
    // The two switches merge into one record that runs from the start, 0 0, to the last stop, 0 1;
    // the stop at 1 2 leaves no trace in it.
    ASSERT_EQ(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_EQ(record->layerData.from.x, 0);
    EXPECT_EQ(record->frameData.fromFrame, 0);
    EXPECT_EQ(record->layerData.to.x, 0);
    EXPECT_EQ(record->frameData.toFrame, 1);
}

TEST_F(CelEdits, ASwitchAfterAGroupedChangeCelStartsANewRecord)
{
    makeDocument(1, 4);
    app().justAddCel(0, 0, Cel::FavelCel);
    {
        // The linker has to go out of scope before the next switch, or that switch would fall
        // inside the group. Without a group the two switches would merge into one record.
        UndoLinker group(app(), "Go There", false);
        app().setCel(0, 1);
    }
    app().setCel(0, 2);
    EXPECT_EQ(records(),
              (std::vector<Record>{kAdd, {UndoField::ChangeCel, "Change Cel", false, "Go There"}, kChange}));
}

TEST_F(CelEdits, PropertiesAreLoggedOnlyWhenFinal)
{
    makeDocument(1, 2);
    app().justAddCel(0, 0, Cel::FavelCel);
    Cel::Properties props = app().getCelAtIndex(0)->mProperties;
    props.firstFrame = 1;
    props.legacyFlag4 = 3;
    app().setBasicCelProperties(0, props, false);
    EXPECT_EQ(app().mScripting.log().find("SetCelProps"), std::string::npos);
    // Passes the same values as the call before, so the log line hangs on the final argument and
    // not on a new change.
    app().setBasicCelProperties(0, props, true);
    // The trailing space keeps the 3 from matching a longer number and leaves the rest of the line
    // open.
    EXPECT_NE(app().mScripting.log().find("SetCelProps 1 0 1 3 "), std::string::npos);
}

TEST_F(CelEdits, SyncTakesEachCelsPlaceFromItsFirstFrame)
{
    makeDocument(2, 4);
    app().justAddCel(0, 0, Cel::FavelCel);
    app().justAddCel(1, 0, Cel::FavelCel);
    // The edits write straight to the frame table, so it disagrees with the cels' own properties
    // until the sync. Layer 0 becomes "0 0 . 1". Layer 1 has to be cleared on frames 0 to 2, or
    // cel 1 would still be found there first, at frame 0.
    KeyFrame& f2 = app().getKeyFrame(2);
    KeyFrame& f3 = app().getKeyFrame(3);
    f2.celInLayer[0] = -1;
    f3.celInLayer[0] = 1;
    f3.celInLayer[1] = 7; // names no cel: skipped
    app().getKeyFrame(0).celInLayer[1] = -1;
    app().getKeyFrame(1).celInLayer[1] = -1;
    app().getKeyFrame(2).celInLayer[1] = -1;
    app().syncAnimationDataToFrames();
    EXPECT_EQ(app().getCelAtIndex(1)->mProperties.layer, 0);
    EXPECT_EQ(app().getCelAtIndex(1)->mProperties.firstFrame, 3);
    EXPECT_EQ(app().getLayer(0)->getCelAtFrame(3), app().getCelAtIndex(1));
}

TEST_F(CelEdits, QueriesFindCelsByLayerCellAndInstance)
{
    makeDocument(2, 3);
    Cel* late = app().justAddCel(0, 2, Cel::FavelCel);
    // Added second but on an earlier frame, so the first cel in the layer must be found by frame
    // and not by index.
    Cel* early = app().justAddCel(0, 1, Cel::FavelCel);
    Cel* instance = app().justAddCel(1, 0, Cel::InstanceCel);
    // The link is by UID, which stays with the cel when indices are renumbered.
    instance->mProperties.instanceTarget = early->mUID;
    EXPECT_EQ(app().getFirstCelInLayer(0), early);
    EXPECT_EQ(app().getFirstCelInLayer(1), instance);
    EXPECT_EQ(app().getCurrentCelInLayer(1), instance);
    EXPECT_EQ(app().getCurrentCelInLayer(-1), nullptr); // layer 0 shows nothing at frame 0
    EXPECT_EQ(app().getInstancesOfCel(early->mIndex), std::vector<Cel*>{instance});
    EXPECT_TRUE(app().getInstancesOfCel(late->mIndex).empty());
    EXPECT_EQ(app().getCelForFavel(&late->favels()[9]), late);
    // Equal in value but stored outside the cel, so the lookup has to go by address.
    Favel stray = late->favels()[9];
    EXPECT_EQ(app().getCelForFavel(&stray), nullptr);
    // Set to true beforehand, so the test sees that a failed lookup writes false and doesn't leave
    // the flag alone.
    bool isKey = true;
    EXPECT_EQ(app().getCel(-1, 0, isKey), nullptr);
    EXPECT_FALSE(isKey);
}

TEST_F(CelEdits, LayerSpotsNameChildrenOfGroupsAndTheRootOnly)
{
    makeDocument(2, 1);
    // In a spot, x is the parent, with -1 for the root, and y the position among its children. The
    // root holds layers 0 and 1 here, so y = 2 is past the end.
    EXPECT_EQ(app().layerSpotToLayerID(QMath::IVec2(-1, 1)), 1);
    EXPECT_EQ(app().layerSpotToLayerID(QMath::IVec2(0, 0)), -1); // a plain layer has no children
    EXPECT_EQ(app().layerSpotToLayerID(QMath::IVec2(-1, 2)), -1);
    EXPECT_EQ(app().layerSpotToLayerID(QMath::IVec2(5, 0)), -1);
    // A layer that doesn't exist yields neutral values, with opacity and scale at 1 and not 0.
    const Layer::DynamicProps missing = app().getLayerDynamicPropertiesAtFrame(7, 0);
    EXPECT_FLOAT_EQ(missing.opacity, 1.0f);
    EXPECT_FLOAT_EQ(missing.scaleX, 1.0f);
    app().getLayer(1)->mStatic.locked = true;
    // A lock doesn't stop a layer from becoming current.
    app().setCel(1, 0);
    EXPECT_TRUE(app().currentLayerLocked());
    EXPECT_FALSE(app().currentLayerHidden());
}

} // namespace
