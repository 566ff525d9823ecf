// Frame edits on small documents: adding, removing, moving and doubling frames. Each
// script checks the frame table and every layer's cel list (also after rebuilding
// them from the cels), the loops, the current frame and the records of the step;
// refused edits must leave the document's records byte for byte as they were.
#include "support/DocumentBytes.h"
#include "support/EmptyDocument.h"
#include "TimelineDocument.h"
#include "document/PreviewIcon.h"
#include "foundation/Loggin.h"
#include "support/GUIHookRecorder.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"

#include <algorithm>
#include <functional>

namespace {

using namespace timeline;

// In the expected strings, "A|A|B" names the cel shown at each frame, with "-" for none; "A@0,B@2"
// gives each cel with its key frame; "0-2" is a loop's first and last frame. Note that addFrame()
// takes a count, while removeFrame() and moveFrame() take frame indices.
struct FrameScript {
    const char* what;
    int layers;
    int frames;
    std::function<void()> setup; // places cels on the document
    int startFrame;
    std::function<void(FavelApp&)> edit;
    std::vector<std::string> rows; // shown(layer) per layer
    std::vector<std::string> cels; // keys(layer) per layer
    std::string loops;             // of layer 0
    int currentFrame;
    std::vector<Record> undo;
};

// With a different cel keyed at every frame, the row after a move shows directly where each frame
// went.
void fiveKeys()
{
    for (int f = 0; f < 5; ++f)
        place(0, f, std::string(1, char('A' + f)));
}

// In the first script A is keyed at 0, B at 3, and frame 2 is current. Three frames go in behind
// frame 2, so B's key moves from 3 to 6 and the current frame from 2 to 5, the last one added. The
// expected records keep the order in which the edit makes them, and frames added at the very end
// need no slice insertions.
const FrameScript kScripts[] = {
    {"frames added in the middle repeat the current frame",
     1, 5, [] { place(0, 0, "A"); place(0, 3, "B"); }, 2,
     [](FavelApp& a) { a.addFrame(3); },
     {"A|A|A|A|A|A|B|B"}, {"A@0,B@6"}, "", 5,
     step("Add Frame", {frames("Add Frames"), kInsertSlice, kInsertSlice, kInsertSlice, kChangeCel})},
    {"a frame added after the last one only lengthens the timeline",
     1, 2, [] { place(0, 0, "A"); place(0, 1, "B"); }, 1,
     [](FavelApp& a) { a.addFrame(1); },
     {"A|B|B"}, {"A@0,B@1"}, "", 2,
     step("Add Frame", {frames("Add Frame"), kChangeCel})},
    {"frames added after the last one hold each layer's last cel",
     3, 3, [] { place(0, 0, "A"); place(0, 2, "B"); place(1, 1, "C"); }, 2,
     [](FavelApp& a) { a.addFrame(2); },
     {"A|A|B|B|B", "-|C|C|C|C", "-|-|-|-|-"}, {"A@0,B@2", "C@1", ""}, "", 4,
     step("Add Frame", {frames("Add Frames"), kChangeCel})},
    {"frames added after a loop at the end repeat it",
     1, 2, [] { place(0, 0, "A"); place(0, 1, "B"); loop(0, 0, 1); }, 1,
     [](FavelApp& a) { a.addFrame(3); },
     {"A|B|A|B|A"}, {"A@0,B@1"}, "0-1", 4,
     step("Add Frame", {frames("Add Frames"), kChangeCel})},
    {"a loop after the current frame moves with its cels",
     1, 6,
     [] {
         // The new frame goes in at 2 and holds B, so C's key moves from 2 to 3 and the loop's end
         // with it. Frames 4 to 6 lie past the loop and repeat its first three frames, A, B, B.
         // The changed loop adds a layer record to the step.
         place(0, 0, "A");
         place(0, 1, "B");
         place(0, 2, "C");
         loop(0, 0, 2);
     },
     1, [](FavelApp& a) { a.addFrame(1); },
     {"A|B|B|C|A|B|B"}, {"A@0,B@1,C@3"}, "0-3", 2,
     step("Add Frame", {frames("Add Frame"), kInsertSlice, kChangeCel, kLayerData})},
    {"removing a frame removes the cels keyed there",
     1, 4,
     [] {
         // B is keyed at the removed frame and goes with it, while C moves from 3 to 2. Frame 1
         // still shows A, which is held from frame 0.
         place(0, 0, "A");
         place(0, 2, "B");
         place(0, 3, "C");
     },
     0, [](FavelApp& a) { a.removeFrame(2); },
     {"A|A|C"}, {"A@0,C@2"}, "", 0,
     step("Remove Frame",
                           {kChangeCel, kDeleteCel, kChangeCel, kRemoveSlice, frames("Remove Frame")})},
    {"removing a frame inside a loop shortens it",
     1, 6,
     [] {
         // B goes with frame 1, C moves from 2 to 1 and the loop shrinks from 0-2 to 0-1. The
         // three frames after it now repeat two cels, A, C, A, and the loop's change needs a layer
         // record that a plain removal does not.
         place(0, 0, "A");
         place(0, 1, "B");
         place(0, 2, "C");
         loop(0, 0, 2);
     },
     0, [](FavelApp& a) { a.removeFrame(1); },
     {"A|C|A|C|A"}, {"A@0,C@1"}, "0-1", 0,
     step("Remove Frame",
                           {kChangeCel, kDeleteCel, kChangeCel, kLayerData, kRemoveSlice, frames("Remove Frame")})},
    {"removing the current last frame makes the one before current",
     2, 3, [] { place(0, 0, "A"); place(1, 1, "B"); }, 2,
     [](FavelApp& a) { a.removeFrame(2); },
     {"A|A", "-|B"}, {"A@0", "B@1"}, "", 1,
     step("Remove Frame", {kRemoveSlice, frames("Remove Frame")})},
    {"moving frame 0 to 3 moves the keys between back",
     1, 5, fiveKeys, 0, [](FavelApp& a) { a.moveFrame(0, 3, false); },
     {"B|C|D|A|E"}, {"B@0,C@1,D@2,A@3,E@4"}, "", 3,
     step("Move Frame", {kRemoveSlice, kInsertSlice, frames("Move Frame"), kChangeCel})},
    {"moving frame 3 to 1 moves the keys between on",
     1, 5, fiveKeys, 3, [](FavelApp& a) { a.moveFrame(3, 1, true); },
     {"A|D|B|C|E"}, {"A@0,D@1,B@2,C@3,E@4"}, "", 1,
     step("Move Frame", {kRemoveSlice, kInsertSlice, frames("Move Frame"), kChangeCel})},
    {"moving a held key leaves the frames before it empty",
     1, 3, [] { place(0, 0, "A"); place(0, 2, "B"); }, 1,
     [](FavelApp& a) { a.moveFrame(0, 1, true); },
     {"-|A|B"}, {"A@1,B@2"}, "", 1,
     step("Move Frame", {kRemoveSlice, kInsertSlice, frames("Move Frame")})},
    {"doubling the timeline copies every cel",
     2, 2,
     [] {
         // Each copy is keyed at its original's frame plus the old frame count, 2: A goes to 2, B
         // to 3, C to 2. C was held over both frames, and its copy is held over the two new ones.
         // There is one duplicate record per cel.
         place(0, 0, "A");
         place(0, 1, "B");
         place(1, 0, "C");
     },
     0, [](FavelApp& a) { a.duplicateTimeline(); },
     {"A|B|A copy|B copy", "C|C|C copy|C copy"}, {"A@0,B@1,A copy@2,B copy@3", "C@0,C copy@2"}, "", 0,
     step("Duplicate Timeline", {frames("Duplicate Timeline"), kDuplicateCel, kDuplicateCel, kDuplicateCel,
                                 kRemoveSlice, kInsertSlice, kRemoveSlice, kInsertSlice})},
};

// TimelineDocument is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FrameScripts : public TimelineDocument, public ::testing::WithParamInterface<FrameScript> {};

TEST_P(FrameScripts, LeaveTheTablesLoopsAndRecordsTheyShould)
{
    const FrameScript& script = GetParam();
    makeDocument(script.layers, script.frames);
    script.setup();
    // Comes after the cels are placed and right before the edit, because addFrame() inserts behind
    // the current frame.
    startAt(0, script.startFrame);
    script.edit(app());
    expectOutcome(script);
}

// The description becomes the test's name through testName(), since gtest accepts only letters,
// digits and underscores there. Descriptions within one table must give different names.
INSTANTIATE_TEST_SUITE_P(Scripts, FrameScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<FrameScript>& info) { return testName(info.param.what); });

// An edit that has to be turned down completely: no change to the document, no undo record and no
// move of the current frame. Only the cel limit also tells the user.
struct Refusal {
    const char* what;
    int frames;
    int extraCels; // instances of A beside A and B
    std::function<void(FavelApp&)> edit;
    bool alert;
};

// The limit rows sit just past the edge: kMaxFrames / 2 + 1 frames doubled exceed kMaxFrames. In
// the overflow row, 4 + 0x7FFFFFFF does not fit an int, so a limit check cannot rely on that sum.
const Refusal kRefusals[] = {
    {"no frames to add", 4, 0, [](FavelApp& a) { a.addFrame(0); }, false},
    {"a negative count", 4, 0, [](FavelApp& a) { a.addFrame(-3); }, false},
    {"a frame past the limit", FavelApp::kMaxFrames, 0, [](FavelApp& a) { a.addFrame(1); }, false},
    {"frames that would cross the limit", 100, 0, [](FavelApp& a) { a.addFrame(FavelApp::kMaxFrames); }, false},
    {"a count that would overflow", 4, 0, [](FavelApp& a) { a.addFrame(0x7FFFFFFF); }, false},
    {"the only frame", 1, 0, [](FavelApp& a) { a.removeFrame(0); }, false},
    {"a frame before the first", 4, 0, [](FavelApp& a) { a.removeFrame(-1); }, false},
    {"a frame after the last", 4, 0, [](FavelApp& a) { a.removeFrame(4); }, false},
    {"moving a frame onto itself", 4, 0, [](FavelApp& a) { a.moveFrame(1, 1, false); }, false},
    {"moving a frame off the timeline", 4, 0, [](FavelApp& a) { a.moveFrame(0, 4, false); }, false},
    {"moving from before the first frame", 4, 0, [](FavelApp& a) { a.moveFrame(-1, 2, false); }, false},
    {"doubling past the frame limit", FavelApp::kMaxFrames / 2 + 1, 0, [](FavelApp& a) { a.duplicateTimeline(); },
     false},
    {"doubling past the cel limit", 4, FavelApp::kMaxCels / 2 - 1, [](FavelApp& a) { a.duplicateTimeline(); },
     true},
};

class FrameRefusals : public TimelineDocument, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FrameRefusals, LeaveTheDocumentAsItWas)
{
    const Refusal& refusal = GetParam();
    makeDocument(1, refusal.frames);
    const Cel* a = place(0, 0, "A");
    place(0, 2, "B");
    // Frame 1 where there is one, and frame 0 for the document with a single frame.
    const int start = std::min(1, refusal.frames - 1);
    startAt(0, start);
    // The fillers only take up places in the cel table. With A and B, kMaxCels / 2 - 1 of them
    // make kMaxCels / 2 + 1 cels, whose double is over the limit, while four frames doubled stay
    // well within theirs.
    for (int i = 0; i < refusal.extraCels; ++i) {
        Cel* extra = new Cel(Cel::InstanceCel);
        extra->mProperties.instanceTarget = a->mUID;
        app().adoptCel(extra);
    }
    // Taken after the fillers and the starting frame are in place, so any difference found later
    // comes from the edit alone.
    const DocumentBytes before = documentBytes();
    testsupport::ModalAnswerer answerer;
    refusal.edit(app());
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_EQ(app().getCurrentFrame(), start);
    EXPECT_EQ(answerer.dialogsSeen(), refusal.alert ? 1 : 0);
    if (refusal.alert) {
        EXPECT_TRUE(answerer.texts().join(" ").contains("Cannot add any more animation cels"));
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, FrameRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return testName(info.param.what); });

using FrameEdits = TimelineDocument;

// A is keyed at frame 1 and is the document's only cel. Removing that frame would leave no cel at
// all, so the edit does nothing, even though three frames exist.
TEST_F(FrameEdits, TheFrameOfTheOnlyCelStays)
{
    makeDocument(1, 3);
    place(0, 1, "A");
    startAt(0, 0);
    const DocumentBytes before = documentBytes();
    app().removeFrame(1);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_EQ(app().getUndoCount(), 0);
}

// Keyed properties belong to their frame: they move with it and go with it.
struct SliceCase {
    const char* what;
    int startFrame;
    std::function<void(FavelApp&)> edit;
    std::string keys; // opacity keys of layer 0 after the edit
};

// The key starts at frame 3 of six. Two frames added behind frame 1 push it to 5; added behind
// frame 4 they leave it alone. Doubling copies it to 3 + 6 = 9 and also leaves a key at 6, where
// the second half begins.
const SliceCase kSliceCases[] = {
    {"frames added before a key push it on", 1, [](FavelApp& a) { a.addFrame(2); }, "5"},
    {"frames added after it leave it", 4, [](FavelApp& a) { a.addFrame(2); }, "3"},
    {"a frame removed before it pulls it back", 0, [](FavelApp& a) { a.removeFrame(1); }, "2"},
    {"removing its frame removes it", 0, [](FavelApp& a) { a.removeFrame(3); }, ""},
    {"moving its frame takes it along", 0, [](FavelApp& a) { a.moveFrame(3, 1, true); }, "1"},
    {"doubling the timeline repeats it", 0, [](FavelApp& a) { a.duplicateTimeline(); }, "3,6,9"},
};

class FrameSlices : public TimelineDocument, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(FrameSlices, MoveKeyedPropertiesWithTheirFrames)
{
    makeDocument(1, 6);
    place(0, 0, "A");
    keyOpacity(0, 3);
    startAt(0, GetParam().startFrame);
    GetParam().edit(app());
    EXPECT_EQ(opacityKeys(0), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Slices, FrameSlices, ::testing::ValuesIn(kSliceCases),
                         [](const ::testing::TestParamInfo<SliceCase>& info) { return testName(info.param.what); });

TEST_F(FrameEdits, AddedFramesTakeTheirPlaceWithTheRecordsAfterThem)
{
    makeDocument(1, 4);
    place(0, 0, "A");
    place(0, 2, "B");
    // Each frame gets a preview of its own width, 1 to 4, so the widths afterwards tell which
    // frame every record came from.
    for (int f = 0; f < 4; ++f)
        app().getKeyFrame(f).setPreviewData(ImageData::blank(f + 1, 1));
    {
        // The recorder supplies the icon size while the icon is stored, and is gone again before
        // the edit runs.
        testsupport::GUIHookRecorder window;
        window.setLayerIconSize(QMath::IVec2(3, 3));
        app().getLayer(0)->setIconPreview(3, ImageData::blank(3, 3));
    }
    startAt(0, 1);
    app().addFrame(2);
    ASSERT_EQ(app().getNumAnimationFrames(), 6);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(app().getKeyFrame(f).number, f);
    // Frames 0 and 1 stay, the two added ones repeat width 2, and the old frames 2 and 3 end up at
    // 4 and 5. The icon set on frame 3 is therefore looked for at 5, and its old place must be
    // empty.
    const int previewWidths[] = {1, 2, 2, 2, 3, 4}; // the new frames copy frame 1
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(app().getKeyFrame(f).preview.width, previewWidths[f]) << "frame " << f;
    EXPECT_EQ(app().getLayer(0)->mIcons[5].image.width(), 3) << "the icon moved with its frame";
    EXPECT_EQ(app().getLayer(0)->mIcons[3].hash, 0u);
    const std::string& log = app().mScripting.log();
    // Finding the event twice and no third time proves exactly two events for the two frames
    // added.
    const size_t first = log.find("AddFrame");
    ASSERT_NE(first, std::string::npos);
    const size_t second = log.find("AddFrame", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(log.find("AddFrame", second + 1), std::string::npos) << "one event per frame";
}

// Every frame edit ends with the panels refreshed in full; edits that change which
// frames there are also repaint the canvas and every frame's preview, and a batch
// edit refreshes the panels once, at its end.
TEST_F(FrameEdits, EachEditAsksTheWindowForItsRefreshes)
{
    using Calls = std::vector<std::string>;
    const Calls framesChanged{"repaintCanvas(false)", "updateFramePreviewInUI(-1)", "reloadGUIValues(true)"};
    struct Case {
        const char* what;
        std::function<void(FavelApp&)> edit;
        Calls lastCalls;
        bool batch;
    } cases[] = {
        {"adding", [](FavelApp& a) { a.addFrame(1); }, framesChanged, false},
        {"removing", [](FavelApp& a) { a.removeFrame(1); }, framesChanged, false},
        {"moving", [](FavelApp& a) { a.moveFrame(0, 2, true); }, {"reloadGUIValues(true)"}, false},
        {"doubling", [](FavelApp& a) { a.duplicateTimeline(); }, {"reloadGUIValues(true)"}, true},
    };
    // Every case starts from a new document, so the refreshes of one edit do not depend on the one
    // before.
    for (const Case& c : cases) {
        makeDocument(1, 3);
        place(0, 0, "A");
        place(0, 1, "B");
        startAt(0, 0);
        // Created after the set-up, so the calls made while building the document are not
        // recorded.
        testsupport::GUIHookRecorder window;
        c.edit(app());
        const Calls& calls = window.calls();
        // Must be fatal: with fewer calls than expected, stepping back from the end would pass the
        // beginning of the list.
        ASSERT_GE(calls.size(), c.lastCalls.size()) << c.what;
        EXPECT_EQ(Calls(calls.end() - long(c.lastCalls.size()), calls.end()), c.lastCalls) << c.what;
        if (c.batch) {
            // The other edits may make further calls before the expected tail. For a batch edit
            // the tail has to be everything, which shows that nothing was refreshed along the way.
            EXPECT_EQ(calls.size(), c.lastCalls.size()) << c.what;
        }
    }
}

TEST_F(FrameEdits, RemovingAFrameNeitherLogsItsCelsNorKeepsTheSuppression)
{
    makeDocument(1, 3);
    place(0, 0, "A");
    place(0, 1, "B");
    startAt(0, 0);
    app().removeFrame(1);
    EXPECT_EQ(app().mScripting.log().find("RemoveCel"), std::string::npos);
    // The removal keeps the cel's own event out of the log; a flag left set afterwards would
    // outlast the edit.
    EXPECT_FALSE(app().mSuppressCelScriptEvents);
    // B leaves the cel table at once, so the count drops from 2 to 1, while the object itself
    // waits in the deleted list.
    EXPECT_EQ(app().getCelCount(), 1);
    EXPECT_EQ(app().getDeletedCels().size(), 1u) << "freed at the next tick, not now";
}

TEST_F(FrameEdits, MovingAFrameLogsItsEventUnlessQuiet)
{
    makeDocument(1, 4);
    place(0, 0, "A");
    startAt(0, 0);
    app().moveFrame(0, 2, false);
    // The log counts frames from 1, so moving 0 to 2 appears as "moveFrame 1 3".
    EXPECT_NE(app().mScripting.log().find("moveFrame 1 3"), std::string::npos);
    // The first move's event would otherwise still be found by the search after the quiet one.
    app().mScripting.clearLog();
    app().moveFrame(2, 0, true);
    EXPECT_EQ(app().mScripting.log().find("moveFrame"), std::string::npos);
}

TEST_F(FrameEdits, WhileUndoIsAppliedFrameEditsChangeTheDocumentAndRecordNothing)
{
    makeDocument(1, 5);
    place(0, 0, "A");
    place(0, 2, "B");
    loop(0, 2, 3);
    keyOpacity(0, 3);
    startAt(0, 1);
    app().setUndoSuspended(true);
    // The new frame goes in at 2, so everything from there on moves by one: B from 2 to 3, the
    // loop from 2-3 to 3-4 and the opacity key from 3 to 4. The timeline now has six frames.
    app().addFrame(1);
    EXPECT_EQ(keys(0), "A@0,B@3");
    EXPECT_EQ(loops(0), "3-4");
    EXPECT_EQ(opacityKeys(0), "4");
    // Takes B's frame to the front, which puts A at 1. Removing frame 1 then deletes A and leaves
    // five frames, so doubling keys B's copy at 5.
    app().moveFrame(3, 0, true);
    app().removeFrame(1);
    app().duplicateTimeline();
    app().setUndoSuspended(false);
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_EQ(keys(0), "B@0,B copy@5");
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(FrameEdits, AskingForFramesAddsThatManyAsOneStep)
{
    makeDocument(1, 2);
    place(0, 0, "A");
    startAt(0, 0);
    {
        testsupport::ModalAnswerer answerer;
        // The answer given to the dialog: 2 + 3 = 5 frames, with the current frame going from 0 to
        // 3, the last one added.
        answerer.setNumber(3);
        app().addMultipleFrames();
        ASSERT_EQ(answerer.dialogsSeen(), 1);
        EXPECT_TRUE(answerer.texts().join(" ").contains("Add how many frames?"));
    }
    EXPECT_EQ(app().getNumAnimationFrames(), 5);
    EXPECT_EQ(app().getCurrentFrame(), 3);
    for (const Record& r : records())
        EXPECT_EQ(r.linkName, "Add Multiple Frames") << r;
    // An unlinked last record closes the step, so one undo takes back all three frames.
    EXPECT_FALSE(records().back().linked);

    // The first answerer ended with its block, so this one alone replies. Zero frames asked for
    // leaves the count at 5.
    testsupport::ModalAnswerer none;
    none.setNumber(0);
    app().addMultipleFrames();
    EXPECT_EQ(app().getNumAnimationFrames(), 5);
}

TEST_F(FrameEdits, InstalledFramesKeepThePreviewsOfThoseThatDidNotChange)
{
    makeDocument(2, 3);
    const Cel* a = place(0, 0, "A");
    const Cel* b = place(0, 1, "B");
    for (int f = 0; f < 3; ++f)
        app().getKeyFrame(f).setPreviewData(ImageData::blank(2, 2));
    startAt(0, 2);
    std::vector<KeyFrame> records(2);
    // Same cels as the installed frame but no preview. If frame 0 still has one afterwards, it was
    // kept from the old frame and not copied from this record.
    records[0] = app().getKeyFrame(0);
    records[0].preview = ImageData();
    records[1] = app().getKeyFrame(1);
    // Frame 1 now shows A on layer 0 and B on layer 1. B was keyed on layer 0 before, so its own
    // layer has to change to match the table.
    records[1].celInLayer[0] = a->mIndex;
    records[1].celInLayer[1] = b->mIndex;
    records[1].preview = ImageData();
    // Only log text written from here on is searched, so earlier messages cannot fail the check.
    const size_t logStart = Loggin::instance().fullLog().size();
    app().replaceFrames(records.data(), 2);
    EXPECT_EQ(Loggin::instance().fullLog().find("in getCel()", logStart), std::string::npos)
        << "the current frame is clamped before the layers are rebuilt";
    EXPECT_EQ(app().getNumAnimationFrames(), 2);
    EXPECT_TRUE(app().getKeyFrame(0).preview.valid) << "an unchanged frame keeps its preview";
    EXPECT_FALSE(app().getKeyFrame(1).preview.valid) << "a changed frame takes the new record";
    EXPECT_EQ(shown(0), "A|A");
    EXPECT_EQ(keys(1), "B@1") << "the cels follow the tables";
    EXPECT_EQ(app().getCurrentFrame(), 1);
    EXPECT_TRUE(app().verifyCels());
    // A null table is ignored: the count stays at 2 although 1 was asked for.
    app().replaceFrames(nullptr, 1);
    EXPECT_EQ(app().getNumAnimationFrames(), 2);
}

} // namespace

namespace {

// The document emptied as the benchmarks empty it between runs, after a longer one
// with a layer: no layers, cels or history, one frame, the root current. Frames
// added to its new layer then find every table agreeing with the cels, with the
// history recording or suspended.
TEST_F(FrameEdits, FramesAddedAfterTheDocumentIsEmptiedFindTheTablesAgreeing)
{
    for (const bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "undo suspended" : "recording");
        // Two layers and four frames, so that anything left behind by the emptying would disagree
        // with the single-frame document that follows.
        makeDocument(2, 4);
        place(0, 0, "A");
        place(1, 2, "B");
        // Switched before the emptying, so in the second round the new layer and its frames are
        // made with undo suspended as well.
        app().setUndoSuspended(suspended);
        FavelApp& a = testsupport::emptiedDocument();
        a.addLayer(Layer::LayerPlain);
        const LogTail log;
        for (int i = 0; i < 6; ++i)
            a.addFrame(1);
        // Set back before the checks, so the suspended round does not carry over to later tests.
        // One frame plus six added makes the seven expected.
        a.setUndoSuspended(false);
        EXPECT_EQ(a.getNumAnimationFrames(), 7);
        EXPECT_FALSE(log.has("Mismatch")) << log.text();
        EXPECT_TRUE(a.verifyCels());
    }
}

} // namespace
