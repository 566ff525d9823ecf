// The timeline's cel edits on small documents: adding, copying, removing and moving
// cels, instances and their masters, placing cels, inserting cels and holds after the
// current frame and removing cels with their holds. Each script checks the frame
// table and every layer's cel list (also after rebuilding them from the cels), the
// loops, the current position and the records of the step; refused edits must leave
// the document's records byte for byte as they were.
#include "support/DocumentBytes.h"
#include "TimelineDocument.h"
#include "support/ModalAnswerer.h"

#include <functional>

namespace {

using namespace timeline;

// One edit on a small document with everything it should leave behind. A row such as "A|A|B" names
// the cel shown on each frame, so a held cel repeats and "-" means that nothing shows. A cel list
// such as "A@0,B@2" holds just the key cels with their frames.
struct CelScript {
    const char* what;
    int layers;
    int frames;
    std::function<void()> setup; // places cels on the document
    int startLayer;
    int startFrame;
    std::function<void(FavelApp&)> edit;
    std::vector<std::string> rows; // shown(layer) per layer
    std::vector<std::string> cels; // keys(layer) per layer
    // First and last frame, as in "2-3", or empty when the layer has no loop.
    std::string loops;             // of layer 0
    int currentLayer;
    int currentFrame;
    // The records in the order they are made; an empty list means that the edit records nothing.
    std::vector<Record> undo;
};

void masterAndInstance()
{
    const Cel* a = place(0, 0, "A");
    instanceOf(a, 1, 1, "I");
}

// A holds over frame 1 and B starts at frame 2, which leaves a one-frame hold between the keys to
// fill, widen or remove.
void twoKeys()
{
    place(0, 0, "A");
    place(0, 2, "B");
}

// Setups and edits are functions because the cels exist only once the test has built its document;
// indexOf is therefore looked up when the edit runs. A new cel's name carries the number of cels
// there are with it, so the first one added beside A is "Cel 2". Removing a master that has an
// instance keeps the master: it moves to the instance's place and the instance goes, which is why
// "-|A|A" appears on layer 1 and layer 0 is left empty.
const CelScript kScripts[] = {
    {"a new cel becomes current", 1, 3, [] { place(0, 0, "A"); }, 0, 0,
     [](FavelApp& a) { a.addCel(0, 2, Cel::FavelCel); },
     {"A|A|Cel 2"}, {"A@0,Cel 2@2"}, "", 0, 2,
     step("Add Cel", {kAddCel, kChangeCel})},
    {"a copy starts a new key", 1, 3, [] { place(0, 0, "A"); }, 0, 0,
     [](FavelApp& a) { a.duplicateCel(indexOf("A"), 0, 1); },
     {"A|A copy|A copy"}, {"A@0,A copy@1"}, "", 0, 0,
     step("Duplicate Cel", {kDuplicateCel})},
    {"removing a cel switches to it and back", 1, 4, twoKeys, 0, 0,
     [](FavelApp& a) { a.removeCel(indexOf("B")); },
     {"A|A|A|A"}, {"A@0"}, "", 0, 0,
     step("Remove Cel", {kChangeCel, kDeleteCel, kChangeCel})},
    {"a removed master lives on in its instance's place", 2, 3, masterAndInstance, 0, 0,
     [](FavelApp& a) { a.removeCel(indexOf("A")); },
     {"-|-|-", "-|A|A"}, {"", "A@1"}, "", 0, 0,
     step("Remove Cel", {kChangeCel, kDeleteCel, kChangeCel, kCelData})},
    {"removing an instance leaves its master", 2, 3, masterAndInstance, 0, 0,
     [](FavelApp& a) { a.removeCel(indexOf("I")); },
     {"A|A|A", "-|-|-"}, {"A@0", ""}, "", 0, 0,
     step("Remove Cel", {kChangeCel, kDeleteCel, kChangeCel})},
    {"a cel moves to another layer and frame", 2, 3, twoKeys, 0, 0,
     [](FavelApp& a) { a.moveCel(indexOf("A"), 1, 1); },
     {"-|-|B", "-|A|A"}, {"B@2", "A@1"}, "", 0, 0,
     {{UndoField::SetCelProperties, "Set Cel Data", false, ""}}},
    {"an instance shows its master elsewhere", 2, 3, [] { place(0, 0, "A"); }, 0, 0,
     [](FavelApp& a) { a.createInstanceCel(indexOf("A"), 1, 1); },
     {"A|A|A", "-|Cel 2|Cel 2"}, {"A@0", "Cel 2@1"}, "", 0, 0,
     step("Create Cel Instance", {kAddCel, kCelData})},
    {"an instance of an instance shows the master", 2, 3, masterAndInstance, 0, 0,
     [](FavelApp& a) { a.createInstanceCel(indexOf("I"), 1, 2); },
     {"A|A|A", "-|I|Cel 3"}, {"A@0", "I@1,Cel 3@2"}, "", 0, 0,
     step("Create Cel Instance", {kAddCel, kCelData})},
    {"a master swapped to its instance leaves a copy", 2, 3, masterAndInstance, 0, 0,
     [](FavelApp& a) { a.moveCelToInstance(indexOf("A"), true, false); },
     {"A copy|A copy|A copy", "-|A|A"}, {"A copy@0", "A@1"}, "", 0, 0,
     step("Swap Cel To Instance", {kChangeCel, kDeleteCel, kChangeCel, kCelData, kDuplicateCel})},
    {"a master swapped to its instance leaves an instance", 2, 3, masterAndInstance, 0, 0,
     [](FavelApp& a) { a.moveCelToInstance(indexOf("A"), false, true); },
     {"Cel 2|Cel 2|Cel 2", "-|A|A"}, {"Cel 2@0", "A@1"}, "", 0, 0,
     step("Swap Cel To Instance", {kChangeCel, kDeleteCel, kChangeCel, kCelData, kAddCel, kCelData})},
    {"a master prefers an instance on another layer", 2, 4,
     [] {
         const Cel* a = place(0, 0, "A");
         instanceOf(a, 1, 1, "I");
         instanceOf(a, 0, 2, "J");
     },
     0, 0, [](FavelApp& a) { a.moveCelToInstance(indexOf("A"), false, false); },
     {"-|-|J|J", "-|A|A|A"}, {"J@2", "A@1"}, "", 0, 0,
     step("Swap Cel To Instance", {kChangeCel, kDeleteCel, kChangeCel, kCelData})},
    {"an instance dissolves into a copy of its master", 2, 3, masterAndInstance, 0, 0,
     [](FavelApp& a) { a.deInstanceCel(indexOf("I")); },
     {"A|A|A", "-|A copy|A copy"}, {"A@0", "A copy@1"}, "", 0, 0,
     step("DeInstance Cel", {kChangeCel, kDeleteCel, kChangeCel, kDuplicateCel})},
    {"an instance without a master becomes an empty cel", 2, 3,
     [] {
         place(0, 0, "A");
         // No cel has this id, so there is no content to copy and the instance is replaced by a
         // blank cel. The current position then moves to that cel, whereas dissolving an instance
         // with a master ends where the user was.
         place(1, 1, "I", Cel::InstanceCel)->mProperties.instanceTarget = 0xBEEF;
     },
     0, 0, [](FavelApp& a) { a.deInstanceCel(indexOf("I")); },
     {"A|A|A", "-|Cel 2|Cel 2"}, {"A@0", "Cel 2@1"}, "", 1, 1,
     step("DeInstance Cel", {kChangeCel, kDeleteCel, kChangeCel, kChangeCel, kAddCel})},
    {"placing a cel into a hold copies what shows there", 1, 4, [] { place(0, 0, "A"); }, 0, 0,
     [](FavelApp& a) { a.createCelAt(0, 2, false); },
     {"A|A|A copy|A copy"}, {"A@0,A copy@2"}, "", 0, 2,
     step("Create Cel", {kChangeCel, kDuplicateCel})},
    {"placing a cel where nothing shows makes a blank one", 2, 4, [] { place(1, 0, "A"); }, 1, 0,
     [](FavelApp& a) { a.createCelAt(0, 1, false); },
     {"-|Cel 2|Cel 2|Cel 2", "A|A|A|A"}, {"Cel 2@1", "A@0"}, "", 0, 1,
     step("Create Cel", {kChangeCel, kAddCel})},
    {"placing a cel where a key cel is changes nothing", 1, 2, [] { place(0, 0, "A"); }, 0, 0,
     [](FavelApp& a) { a.createCelAt(0, 0, true); },
     {"A|A"}, {"A@0"}, "", 0, 0, {}},
    {"a cel inserted into the next hold takes it", 1, 3, [] { place(0, 0, "A"); }, 0, 0,
     [](FavelApp& a) { a.addCelToRight(true); },
     {"A|Cel 2|Cel 2"}, {"A@0,Cel 2@1"}, "", 0, 1,
     step("Add Cel", {kChangeCel, kAddCel})},
    {"a copy inserted before the next key moves the later cels right", 1, 2,
     [] {
         // B follows A directly, so there is no hold to take. The document grows from 2 to 3
         // frames, B moves from frame 1 to 2 and the copy gets frame 1.
         place(0, 0, "A");
         place(0, 1, "B");
     },
     0, 0, [](FavelApp& a) { a.addCelToRight(false); },
     {"A|A copy|B"}, {"A@0,A copy@1,B@2"}, "", 0, 1,
     step("Add Cel", {kChangeCel, frames("Add Frame"), kChangeCel, kCelData, kChangeCel, kDuplicateCel, kInsertCel})},
    {"a cel inserted before a loop moves the loop", 1, 4,
     [] {
         // Loop 1 to 2 covers B and C. Inserting at frame 1 adds a fifth frame and moves B, C and
         // the loop one frame on, to 2 to 3. Frame 4 lies past the loop, so it starts over and
         // shows B.
         place(0, 0, "A");
         place(0, 1, "B");
         place(0, 2, "C");
         loop(0, 1, 2);
     },
     0, 0, [](FavelApp& a) { a.addCelToRight(true); },
     {"A|Cel 4|B|C|B"}, {"A@0,Cel 4@1,B@2,C@3"}, "2-3", 0, 1,
     step("Add Cel", {kChangeCel, frames("Add Frame"), kChangeCel, kCelData, kCelData, kChangeCel, kAddCel, kInsertCel,
                      kLayerData})},
    {"a cel put into a hold leaves the loops", 1, 5,
     [] {
         // The same cels end in the same places as in the case above, but here frame 1 is a hold
         // of A. The new cel takes it, no frame is added, and neither the loop nor a later cel
         // moves, which leaves only two records.
         place(0, 0, "A");
         place(0, 2, "B");
         place(0, 3, "C");
         loop(0, 2, 3);
     },
     0, 0, [](FavelApp& a) { a.addCelToRight(true); },
     {"A|Cel 4|B|C|B"}, {"A@0,Cel 4@1,B@2,C@3"}, "2-3", 0, 1,
     step("Add Cel", {kChangeCel, kAddCel})},
    {"an empty hold pushes the later cels right", 1, 4, twoKeys, 0, 0,
     [](FavelApp& a) { a.shiftCelsToRight(); },
     {"A|A|A|B"}, {"A@0,B@3"}, "", 0, 0,
     step("Add Empty Cel", {kCelData, kInsertCel})},
    {"an empty hold after the last key adds a frame", 1, 2,
     [] {
         // The edit starts on B, the last key on the last frame. There is no later cel to move, so
         // the longer hold comes from an added frame. In the case before, B still had room to move
         // from frame 2 to 3.
         place(0, 0, "A");
         place(0, 1, "B");
     },
     0, 1, [](FavelApp& a) { a.shiftCelsToRight(); },
     {"A|B|B"}, {"A@0,B@1"}, "", 0, 1,
     step("Add Empty Cel", {frames("Add Frame"), kChangeCel, kChangeCel, kInsertCel})},
    {"a cel removed with its hold pulls the later cels and loops back", 1, 8,
     [] {
         // B spans frames 1 to 3, so three frames go: C moves from 4 to 1, D from 5 to 2 and the
         // loop from 4-5 to 1-2, with one removal record per frame. The document keeps its 8
         // frames, and frames 3 to 7 are filled by the loop, starting with C again.
         place(0, 0, "A");
         place(0, 1, "B");
         place(0, 4, "C");
         place(0, 5, "D");
         loop(0, 4, 5);
     },
     0, 0, [](FavelApp& a) { a.removeCelAndShift(indexOf("B")); },
     {"A|C|D|C|D|C|D|C"}, {"A@0,C@1,D@2"}, "1-2", 0, 0,
     step("Delete Cel", {kChangeCel, kDeleteCel, kChangeCel, kCelData, kCelData, kLayerData, kRemoveCel, kRemoveCel,
                         kRemoveCel})},
    {"the last cel removed with its hold moves nothing", 1, 4, twoKeys, 0, 0,
     [](FavelApp& a) { a.removeCelAndShift(indexOf("B")); },
     {"A|A|A|A"}, {"A@0"}, "", 0, 0,
     step("Delete Cel", {kChangeCel, kDeleteCel, kChangeCel})},
    {"an empty hold removed pulls the later cels back", 1, 4, twoKeys, 0, 0,
     [](FavelApp& a) { a.removeEmptyCel(0, 1); },
     {"A|B|B|B"}, {"A@0,B@1"}, "", 0, 0,
     // A group names nothing while the history holds a single record.
     {{UndoField::SetCelProperties, "Set Cel Data", false, ""}}},
};

class CelScripts : public TimelineDocument, public ::testing::WithParamInterface<CelScript> {};

// Runs one row: build, set up, go to the start position, edit, compare. startAt comes after the
// setup because the position belongs to the document that the setup has filled.
TEST_P(CelScripts, LeaveTheTablesLoopsAndRecordsTheyShould)
{
    const CelScript& script = GetParam();
    makeDocument(script.layers, script.frames);
    script.setup();
    startAt(script.startLayer, script.startFrame);
    script.edit(app());
    EXPECT_EQ(app().getCurrentLayer(), script.currentLayer);
    expectOutcome(script);
}

// The test names come from the descriptions, and gtest needs them to be unique within a suite, so
// two rows must not share a text.
INSTANTIATE_TEST_SUITE_P(Scripts, CelScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<CelScript>& info) { return testName(info.param.what); });

// Needs a cel at index 0, since the fillers are instances of that cel. Instances have a valid
// target and no grid of their own, so the table can be filled to its limit without broken links or
// many cell grids.
void fillCelTable()
{
    const unsigned int target = app().getCelAtIndex(0)->mUID;
    while (app().getCelCount() < FavelApp::kMaxCels) {
        Cel* extra = new Cel(Cel::InstanceCel);
        extra->mProperties.instanceTarget = target;
        app().adoptCel(extra);
    }
}

// Sets the type directly, so it works on the layer that makeDocument created without going through
// an edit of the app.
void makeGroup(int layer)
{
    app().getLayer(layer)->mType = Layer::LayerGroup;
}

// An edit that has to be turned down. The test adds A at index 0 and B at index 1, both on layer
// 0; layer 1 starts without cels.
struct CelRefusal {
    const char* what;
    int frames;
    int startLayer;
    int startFrame;
    std::function<void()> prepare; // after A@0 and B@2 are on layer 0
    std::function<void(FavelApp&)> edit;
    // True where the user has to be told, which in this table is the case of a full cel table; the
    // other refusals stay silent.
    bool alert;
};

// Rows without preparation still need something to call, as calling an empty std::function throws.
const auto kNothing = [] {};

// With 4 frames and 2 layers, frame 9, layer 5 and cel 99 do not exist. 65537 is 65536 + 1, which
// becomes 1 when cut to 16 bits, and layer 1 and frame 1 are both valid, so the range check has to
// come before any narrowing. In the hold at the frame limit, the current cel at frame 5 is B, the
// last key, so a longer hold would need one frame too many. The only-cel row first takes B out,
// leaving A alone.
const CelRefusal kRefusals[] = {
    {"a cel where a key cel is", 4, 0, 0, kNothing, [](FavelApp& a) { a.addCel(0, 0, Cel::FavelCel); }, false},
    {"a cel on a missing layer", 4, 0, 0, kNothing, [](FavelApp& a) { a.addCel(5, 0, Cel::FavelCel); }, false},
    {"a cel past the last frame", 4, 0, 0, kNothing, [](FavelApp& a) { a.addCel(0, 9, Cel::FavelCel); }, false},
    {"a cel in a full table", 4, 0, 0, fillCelTable, [](FavelApp& a) { a.addCel(0, 1, Cel::FavelCel); }, true},
    {"a copy of a missing cel", 4, 0, 0, kNothing, [](FavelApp& a) { a.duplicateCel(99, 0, 1); }, false},
    {"a copy onto a key cel", 4, 0, 0, kNothing, [](FavelApp& a) { a.duplicateCel(0, 0, 2); }, false},
    {"a copy in a full table", 4, 0, 0, fillCelTable, [](FavelApp& a) { a.duplicateCel(0, 0, 1); }, true},
    {"removing a missing cel", 4, 0, 0, kNothing, [](FavelApp& a) { a.removeCel(99); }, false},
    {"removing a negative cel", 4, 0, 0, kNothing, [](FavelApp& a) { a.removeCel(-1); }, false},
    {"moving a missing cel", 4, 0, 0, kNothing, [](FavelApp& a) { a.moveCel(99, 0, 1); }, false},
    {"moving a cel to its own place", 4, 0, 0, kNothing, [](FavelApp& a) { a.moveCel(0, 0, 0); }, false},
    {"moving a cel onto another key", 4, 0, 0, kNothing, [](FavelApp& a) { a.moveCel(0, 0, 2); }, false},
    {"moving a cel to a frame that wraps to a valid one", 4, 0, 0, kNothing,
     [](FavelApp& a) { a.moveCel(0, 0, 65537); }, false},
    {"moving a cel to a layer that wraps to a valid one", 4, 0, 0, kNothing,
     [](FavelApp& a) { a.moveCel(0, 65537, 1); }, false},
    {"an instance of a missing cel", 4, 0, 0, kNothing, [](FavelApp& a) { a.createInstanceCel(99, 1, 0); }, false},
    {"an instance at its master's place", 4, 0, 0, kNothing, [](FavelApp& a) { a.createInstanceCel(0, 0, 0); },
     false},
    {"an instance onto a key cel", 4, 0, 0, kNothing, [](FavelApp& a) { a.createInstanceCel(0, 0, 2); }, false},
    {"an instance in a full table", 4, 0, 0, fillCelTable, [](FavelApp& a) { a.createInstanceCel(0, 1, 0); },
     true},
    {"dissolving a missing instance", 4, 0, 0, kNothing, [](FavelApp& a) { a.deInstanceCel(99); }, false},
    {"dissolving a cel that is no instance", 4, 0, 0, kNothing, [](FavelApp& a) { a.deInstanceCel(0); }, false},
    {"swapping a cel without instances", 4, 0, 0, kNothing,
     [](FavelApp& a) { a.moveCelToInstance(0, true, true); }, false},
    {"placing on a missing layer", 4, 0, 0, kNothing, [](FavelApp& a) { a.createCelAt(5, 1, true); }, false},
    {"placing past the last frame", 4, 0, 0, kNothing, [](FavelApp& a) { a.createCelAt(0, 9, true); }, false},
    {"placing on a group", 4, 0, 0, [] { makeGroup(1); }, [](FavelApp& a) { a.createCelAt(1, 0, true); }, false},
    {"placing in a full table", 4, 0, 0, fillCelTable, [](FavelApp& a) { a.createCelAt(0, 1, true); }, true},
    {"inserting on a group", 4, 1, 0, [] { makeGroup(1); }, [](FavelApp& a) { a.addCelToRight(true); }, false},
    {"inserting on the root", 4, -1, 0, kNothing, [](FavelApp& a) { a.addCelToRight(true); }, false},
    {"inserting past the frame limit", FavelApp::kMaxFrames, 0, FavelApp::kMaxFrames - 1, kNothing,
     [](FavelApp& a) { a.addCelToRight(true); }, false},
    {"inserting in a full table", 4, 0, 0, fillCelTable, [](FavelApp& a) { a.addCelToRight(false); }, true},
    {"a hold on a group", 4, 1, 0, [] { makeGroup(1); }, [](FavelApp& a) { a.shiftCelsToRight(); }, false},
    {"a hold on a layer without cels", 4, 1, 0, kNothing, [](FavelApp& a) { a.shiftCelsToRight(); }, false},
    {"a hold past the frame limit", FavelApp::kMaxFrames, 0, 5, kNothing, [](FavelApp& a) { a.shiftCelsToRight(); },
     false},
    {"removing a missing cel with its hold", 4, 0, 0, kNothing, [](FavelApp& a) { a.removeCelAndShift(99); }, false},
    {"removing the only cel with its hold", 4, 0, 0, [] { app().justRemoveCel(1); },
     [](FavelApp& a) { a.removeCelAndShift(0); }, false},
    {"removing a hold where a key cel is", 4, 0, 0, kNothing, [](FavelApp& a) { a.removeEmptyCel(0, 2); }, false},
    {"removing a hold before the first frame", 4, 0, 0, kNothing, [](FavelApp& a) { a.removeEmptyCel(0, -1); },
     false},
    {"removing a hold of a missing layer", 4, 0, 0, kNothing, [](FavelApp& a) { a.removeEmptyCel(9, 1); }, false},
};

class CelRefusals : public TimelineDocument, public ::testing::WithParamInterface<CelRefusal> {};

// A refusal means more than an unchanged picture: the serialized document, the undo count, the
// current position and the number of dialogs are compared as well.
TEST_P(CelRefusals, LeaveTheDocumentAsItWas)
{
    const CelRefusal& refusal = GetParam();
    makeDocument(2, refusal.frames);
    place(0, 0, "A");
    place(0, 2, "B");
    // The preparation edits the document too, and the undo count is expected to be 0 at the end,
    // so it runs while nothing is recorded.
    app().setUndoSuspended(true);
    refusal.prepare();
    app().setUndoSuspended(false);
    startAt(refusal.startLayer, refusal.startFrame);
    // Taken after the preparation and the move to the start position, so a difference can only
    // come from the edit.
    const DocumentBytes before = documentBytes();
    // Has to exist before the edit, because the dialog opens and must be answered while the edit
    // is still running.
    testsupport::ModalAnswerer answerer;
    refusal.edit(app());
    // An empty string means that there is no difference; otherwise the failure message shows where
    // the bytes part.
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_EQ(app().getCurrentLayer(), refusal.startLayer);
    EXPECT_EQ(app().getCurrentFrame(), refusal.startFrame);
    // Checked for silent refusals as well, where a dialog would be a failure.
    EXPECT_EQ(answerer.dialogsSeen(), refusal.alert ? 1 : 0);
    if (refusal.alert) {
        EXPECT_TRUE(answerer.texts().join(" ").contains("Cannot add any more animation cels"));
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, CelRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<CelRefusal>& info) { return testName(info.param.what); });

// A cel inserted or removed with the frames it spans takes its layer's keyed
// properties along; a cel put into a hold and a removed empty hold do not.
struct CelSliceCase {
    const char* what;
    std::function<void()> setup;
    std::function<void(FavelApp&)> edit;
    std::string keys; // opacity keys of layer 0 after the edit
};

// The opacity key starts at frame 3. An inserted frame before it moves it to 4, and removing B
// with its frames 1 and 2 moves it to 1. Taking a hold leaves it at 3, and so does removing an
// empty hold, although that edit pulls B from frame 2 to 1.
const CelSliceCase kSliceCases[] = {
    {"a cel inserted before a key", [] { place(0, 0, "A"); place(0, 1, "B"); },
     [](FavelApp& a) { a.addCelToRight(true); }, "4"},
    {"a cel put into a hold", [] { place(0, 0, "A"); }, [](FavelApp& a) { a.addCelToRight(true); }, "3"},
    {"an empty hold", [] { place(0, 0, "A"); place(0, 2, "B"); }, [](FavelApp& a) { a.shiftCelsToRight(); }, "4"},
    {"a cel removed with its two frames", [] { place(0, 0, "A"); place(0, 1, "B"); place(0, 3, "C"); },
     [](FavelApp& a) { a.removeCelAndShift(indexOf("B")); }, "1"},
    {"a removed empty hold", [] { place(0, 0, "A"); place(0, 2, "B"); }, [](FavelApp& a) { a.removeEmptyCel(0, 1); },
     "3"},
};

class CelSlices : public TimelineDocument, public ::testing::WithParamInterface<CelSliceCase> {};

TEST_P(CelSlices, MoveKeyedPropertiesOnlyWithTheFrames)
{
    // Five frames leave room for the key at 3 to move to 4 within the original length.
    makeDocument(1, 5);
    GetParam().setup();
    keyOpacity(0, 3);
    startAt(0, 0);
    GetParam().edit(app());
    EXPECT_EQ(opacityKeys(0), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Slices, CelSlices, ::testing::ValuesIn(kSliceCases),
                         [](const ::testing::TestParamInfo<CelSliceCase>& info) { return testName(info.param.what); });

using CelTimelineEdits = TimelineDocument;

// Layer 0 takes cell cels, 1 is a pixel layer, 2 a group and 3 a mask, so one document covers the
// kinds that are told apart.
TEST_F(CelTimelineEdits, CelsDropOnlyOnFreeFramesOfLayersOfTheirKind)
{
    makeDocument(4, 3);
    place(0, 0, "A");
    app().getLayer(1)->mStatic.pixelLayer = 1;
    makeGroup(2);
    app().getLayer(3)->mType = Layer::LayerMask;
    struct Drop {
        int layer, frame;
        bool image, allowed;
    };
    // A drop needs an existing layer and frame, a frame without a key cel and a cel of the layer's
    // kind. Frame 0 of layer 0 fails because A is there, frame 1 accepts a cell cel but no image
    // cel, and the mask takes cell cels like a plain layer. The last four rows step just outside
    // the layers and frames on either side.
    const Drop drops[] = {
        {0, 1, false, true},  {0, 0, false, false}, {0, 1, true, false},   {1, 0, true, true},
        {1, 0, false, false}, {2, 0, false, false}, {3, 2, false, true},   {4, 0, false, false},
        {-1, 0, false, false}, {0, 3, false, false}, {0, -1, false, false},
    };
    for (const Drop& d : drops)
        EXPECT_EQ(app().canDropCelAt(d.layer, d.frame, d.image), d.allowed)
            << "layer " << d.layer << ", frame " << d.frame << (d.image ? ", image cel" : ", cell cel");
    // Inserting depends on the current layer and not on a dropped cel, so a pixel layer passes
    // here too. The group and the root, which is -1, hold no cels.
    const std::pair<int, bool> inserts[] = {{0, true}, {1, true}, {2, false}, {3, true}, {-1, false}};
    for (const auto& [layer, allowed] : inserts) {
        startAt(layer, 0);
        EXPECT_EQ(app().canAddCelToRight(), allowed) << "layer " << layer;
    }
}

TEST_F(CelTimelineEdits, ABlankCelPlacedOnAPixelLayerIsAnImageWithAClearPreview)
{
    makeDocument(1, 3);
    app().getLayer(0)->mStatic.pixelLayer = 1;
    startAt(0, 0);
    // Nothing shows on this layer yet, so there is nothing to copy and the cel starts blank. It
    // opens for editing at once and gets its preview directly.
    Cel* blank = app().createCelAt(0, 1, true);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->mType, Cel::ImageCel);
    EXPECT_EQ(blank->mPreviewImage.width, 200);
    EXPECT_EQ(blank->mPreviewImage.height, 200);
    QMath::IVec2 at, painted;
    // Yields the position and size of the painted part; a width of 0 means that no pixel is
    // painted.
    blank->mPreviewImage.calcBounds(at, painted);
    EXPECT_EQ(painted.x, 0) << "fully transparent";
    EXPECT_TRUE(blank->isEditing());
    // The blank cel of frame 1 holds over frame 2, so this call copies it, as the name "Cel 1
    // copy" shows.
    Cel* copy = app().createCelAt(0, 2, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->mPreviewImage.valid) << "a copy waits for the preview pass";
    EXPECT_EQ(keys(0), "Cel 1@1,Cel 1 copy@2");
}

TEST_F(CelTimelineEdits, AnInstanceShowsItsMastersContent)
{
    makeDocument(2, 2);
    Cel* a = place(0, 0, "A");
    startAt(0, 0);
    Cel* instance = app().createInstanceCel(a->mIndex, 1, 1);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->mType, Cel::InstanceCel);
    EXPECT_EQ(instance->mProperties.instanceTarget, a->mUID);
    EXPECT_EQ(instance->resolve(), a);
    // The reverse lookup, from a master to the cels that show it, has to agree with the forward
    // link tested above.
    EXPECT_EQ(app().getInstancesOfCel(a->mIndex), std::vector<Cel*>{instance});
}

// Events are looked up as text in the script log, so each check depends on what has been logged up
// to that point.
TEST_F(CelTimelineEdits, CelEditsLogTheirScriptEvents)
{
    makeDocument(1, 4);
    place(0, 0, "A");
    startAt(0, 0);
    app().addCel(0, 2, Cel::FavelCel);
    EXPECT_NE(app().mScripting.log().find("NewCel A"), std::string::npos) << "the cel shown where the user is";
    app().duplicateCel(indexOf("A"), 0, 1);
    EXPECT_NE(app().mScripting.log().find("DuplicateCel"), std::string::npos);
    app().removeCel(indexOf("A copy"));
    EXPECT_NE(app().mScripting.log().find("RemoveCel 3"), std::string::npos);
    // The log still holds the event of the removal above, which would be found again by the last
    // check.
    app().mScripting.clearLog();
    // Cleared again right after the edit, since it is a switch on the app and would silence later
    // cel edits too.
    app().mSuppressCelScriptEvents = true;
    app().removeCel(indexOf("A"));
    app().mSuppressCelScriptEvents = false;
    EXPECT_EQ(app().mScripting.log().find("RemoveCel"), std::string::npos);
}

// Strings several edits together with undo suspended. They have to change cels, instances and
// keyed properties just as they do otherwise, while the history stays empty. The final lists
// depend on each step, so the order must be kept.
TEST_F(CelTimelineEdits, WhileUndoIsAppliedCelEditsChangeTheDocumentAndRecordNothing)
{
    makeDocument(2, 6);
    Cel* a = place(0, 0, "A");
    place(0, 1, "B");
    instanceOf(a, 1, 2, "I");
    keyOpacity(0, 3);
    startAt(0, 0);
    app().setUndoSuspended(true);
    // B sits on frame 1, so a frame is inserted: Cel 4 takes frame 1, B moves to 2 and the opacity
    // key from 3 to 4. The instance on layer 1 stays at frame 2.
    app().addCelToRight(true);
    // Cel 4 is current now. Its hold grows by a frame, which moves B to 3 and the opacity key to
    // 5.
    app().shiftCelsToRight();
    // B is the last key of the layer, so nothing is pulled back and the opacity key stays at 5.
    app().removeCelAndShift(indexOf("B"));
    // A has an instance, so it moves into that instance's place on layer 1, frame 2, and can still
    // be found by name below.
    app().removeCel(indexOf("A"));
    const Cel* instance = app().createInstanceCel(indexOf("A"), 0, 3);
    ASSERT_NE(instance, nullptr);
    // Puts a copy of A in place of the instance at frame 3. The instance itself goes, so its
    // pointer is not used after this line.
    app().deInstanceCel(instance->mIndex);
    app().setUndoSuspended(false);
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_EQ(keys(0), "Cel 4@1,A copy@3");
    EXPECT_EQ(keys(1), "A@2");
    EXPECT_EQ(opacityKeys(0), "5");
    EXPECT_TRUE(app().verifyCels());
}

// Looks into the last record of a step, which has to name the frame and layer and carry the slice
// of that one layer only.
TEST_F(CelTimelineEdits, InsertedAndRemovedHoldsRecordTheLayersSliceAtTheirFrame)
{
    makeDocument(2, 5);
    place(0, 0, "A");
    place(1, 0, "B");
    place(1, 2, "C");
    startAt(1, 0);
    // C moves from frame 2 to 3, and the slice goes in at frame 1, right after the current cel.
    app().shiftCelsToRight();
    const UndoField* inserted = app().getUndoState(app().getUndoCount() - 1);
    ASSERT_EQ(inserted->action, UndoField::InsertPropertySlice);
    EXPECT_EQ(inserted->frameData.frame, 1);
    EXPECT_EQ(inserted->layerData.layer, 1);
    ASSERT_EQ(inserted->frameData.oldSlices.size(), 1u);
    EXPECT_EQ(inserted->frameData.oldSlices[0].layer, 1);
    // An inserted slice carries no keys, so the row for opacity has to be unset.
    EXPECT_FALSE(inserted->frameData.oldSlices[0].rows[Layer::OpacityRow].key) << "a blank slice";
    EXPECT_TRUE(app().needsSave());

    keyOpacity(1, 1);
    app().clearUndo();
    // After the inserted hold B spans frames 0 to 2 and C starts at 3. Removing B with those three
    // frames brings C to frame 0, the frame the last record names.
    app().removeCelAndShift(indexOf("B"));
    const UndoField* removed = app().getUndoState(app().getUndoCount() - 1);
    ASSERT_EQ(removed->action, UndoField::RemovePropertySlice);
    EXPECT_EQ(removed->frameData.frame, 0);
    ASSERT_EQ(removed->frameData.oldSlices.size(), 1u);
    EXPECT_EQ(removed->frameData.oldSlices[0].layer, 1);
    EXPECT_EQ(keys(1), "C@0");
    // Layer 0 has a key on the same frame as the removed cel, which shows that the shift is
    // limited to the cel's own layer.
    EXPECT_EQ(keys(0), "A@0") << "other layers keep their cels";
}

} // namespace
