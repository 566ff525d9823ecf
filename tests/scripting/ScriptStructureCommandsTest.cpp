// Script commands for frames, layers and cels on a document of three layers and three
// frames: each line's status and message, what it changed, and every edit undone to
// the document's bytes before it and redone to its bytes after it. Refused and hostile
// lines leave every byte as it was.
#include "ScriptFixture.h"

#include "support/DocumentBytes.h"

#include "document/Layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The document the lines run on, which the expected values lean on throughout: two names differ
// only in letter case, one layer has a cel while two are empty, and the current cel is on the
// first layer and the middle of three frames. A change here means going through every case in the
// table below.
class ScriptStructureCommandsTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // Built outside the undo history, so that the records a test looks at come from its own
        // lines and not from this setup.
        withoutRecords([] {
            makeDocument(2, 3);
            // SETLAYER compares names without regard to letter case, so "sky" fits both the first
            // and the third layer, and the later one wins.
            const char* const names[] = {"Sky", "Ground", "SKY"};
            for (int n = 0; n < 3; ++n)
                app().getLayer(n)->mStatic.name = names[n];
            // Indices start at 0 here while most script arguments start at 1: in script terms this
            // is the cel of layer 2 and frame 3.
            app().justAddCel(1, 2, Cel::FavelCel);
            // Lines without a number go by the current place. From frame index 1, ADDFRAME makes a
            // fourth frame and ends on index 2.
            app().setCel(0, 1);
        });
    }
};

// One script line and what must come of it. The check runs right after the line and before any
// undo, so it sees the edited document and the line's return value.
struct Case {
    const char* line;
    ScriptResultStatus status;
    const char* message;
    // Undo steps the line leaves; 0 for none (a line that only picks the current
    // layer, frame or cel may leave a record of the change, which is no edit).
    int steps;
    std::function<void()> check;
};

// The lambdas of the table stand outside the fixture class and reach the program through this.
// They do so when a case runs, not while the table is being built.
FavelApp& theApp() { return FavelApp::instance(); }
const Layer& layer(int n) { return *theApp().getLayer(n); }
// Read at the current frame, so the value belongs to whichever frame the line left current.
float opacity(int n) { return layer(n).dynamicData(theApp().getCurrentFrame(), false).opacity; }
float glow(int n) { return layer(n).dynamicData(theApp().getCurrentFrame(), false).glow; }

const ScriptResultStatus kOk = ScriptResultStatus::Ok;
const ScriptResultStatus kUsage = ScriptResultStatus::WrongArgumentCount;
const ScriptResultStatus kRefused = ScriptResultStatus::OtherError;

// For lines whose status, message and unchanged bytes already say everything.
void nothing() {}

// The names of the root's children, in order.
std::string rootChildNames()
{
    // Index -1 stands for the root, whose children are layer indices in their order. MOVELAYER is
    // judged by that order: moving 3 to 1 turns "Sky Ground SKY" into "SKY Sky Ground".
    std::string names;
    for (const int child : theApp().getLayer(-1)->mChildren)
        names += (names.empty() ? "" : " ") + layer(child).mStatic.name;
    return names;
}

// Ok does not mean that something was edited: REMOVEFRAME 4 names a frame past the third, returns
// Ok and changes nothing, while MOVEFRAME 1 4 is refused with a message. Opacity is held to the
// range 0 to 1, so 1.5 gives 1 and -0.5 gives 0. In "Sky 0.5" the whole text is looked up as a
// layer name, so that line finds no layer.
const Case kCases[] = {
    // The animation mode's change is a step of its own, before the frame's.
    {"ADDFRAME", kOk, "", 2,
     [] {
         EXPECT_EQ(theApp().getDocData().showTimeline, 1);
         EXPECT_EQ(theApp().getNumAnimationFrames(), 4);
         EXPECT_EQ(theApp().getCurrentFrame(), 2);
     }},
    {"newframe", kOk, "", 2, [] { EXPECT_EQ(theApp().getNumAnimationFrames(), 4); }},
    {"REMOVEFRAME", kOk, "", 1,
     [] {
         EXPECT_EQ(theApp().getNumAnimationFrames(), 2);
         EXPECT_EQ(theApp().getCelAtIndex(0)->mProperties.firstFrame, 1) << "the cel of frame 3 moved up";
     }},
    {"DELETEFRAME 1", kOk, "", 1, [] { EXPECT_EQ(theApp().getCelAtIndex(0)->mProperties.firstFrame, 1); }},
    {"DELETEFRAME 3", kOk, "", 0, [] { EXPECT_EQ(theApp().getCelCount(), 1) << "its only cel stays"; }},
    {"REMOVEFRAME 0", kOk, "", 0, nothing},
    {"REMOVEFRAME 4", kOk, "", 0, nothing},
    {"MOVEFRAME 1 4", kRefused, "Invalid frame destination specified", 0, nothing},
    {"MOVEFRAME 0 1", kRefused, "Invalid frame specified", 0, nothing},
    {"MOVEFRAME x 1", kRefused, "Invalid frame specified", 0, nothing},
    {"MOVEFRAME 1", kUsage, "MOVEFRAME<number starting at 1> <number starting at 1>\n", 0, nothing},
    {"MOVEFRAME 3 1", kOk, "", 1, [] { EXPECT_EQ(theApp().getCelAtIndex(0)->mProperties.firstFrame, 0); }},
    {"SETFRAME 3", kOk, "", 0, [] { EXPECT_EQ(theApp().getCurrentFrame(), 2); }},
    {"SetFrame", kUsage, "SETFRAME<number starting with 1>", 0, nothing},
    {"SETLAYER sky", kOk, "", 0, [] { EXPECT_EQ(theApp().getCurrentLayer(), 2) << "the last of the name"; }},
    {"SETLAYER \"Ground\"", kOk, "", 0, [] { EXPECT_EQ(theApp().getCurrentLayer(), 1); }},
    {"SETLAYER 2", kOk, "", 0, [] { EXPECT_EQ(theApp().getCurrentLayer(), 1); }},
    {"SETLAYER", kUsage, "SETLAYER <name or number (starting with 1)>", 0, nothing},
    {"SETLAYER 4", kRefused, "No layer called \"4\" found", 0, nothing},
    {"HIDELAYER 3", kOk, "", 1, [] { EXPECT_FALSE(layer(2).mStatic.visible); }},
    {"HIDELAYER Ghost", kRefused, "No layer called \"Ghost\" found", 0, nothing},
    {"SHOWLAYER Ground", kOk, "", 0, [] { EXPECT_TRUE(layer(1).mStatic.visible); }},
    {"DELETELAYER ground", kOk, "", 1,
     [] {
         EXPECT_EQ(theApp().getLayerCount(), 2);
         // The layers behind the deleted one close up, which takes SKY from index 2 to index 1.
         EXPECT_EQ(layer(1).mStatic.name, "SKY");
     }},
    {"SETLAYEROPACITY 2 1.5", kOk, "", 1, [] { EXPECT_EQ(opacity(1), 1.0f); }},
    {"LAYEROPACITY 2 -0.5", kOk, "", 1, [] { EXPECT_EQ(opacity(1), 0.0f); }},
    {"SETLAYERGLOW 1 0.25", kOk, "", 1, [] { EXPECT_EQ(glow(0), 0.25f); }},
    {"SETLAYEROPACITY 2", kUsage, "SETLAYEROPACITY <layer> <opacity 0-1>", 0, nothing},
    {"SETLAYERGLOW 1", kUsage, "SETLAYERGLOW <layer> <glow strength 0-1>", 0, nothing},
    {"SETLAYEROPACITY Sky 0.5", kRefused, "No layer called \"Sky 0.5\" found", 0, nothing},
    {"GETLAYERNAME 2", kOk, "", 0, [] { EXPECT_EQ(theApp().mScripting.mReturnValue, "Ground"); }},
    {"GETLAYERNAME 0", kRefused, "Invalid layer number \"0\"", 0, nothing},
    {"GETLAYERNAME Sky", kRefused, "Invalid layer number \"Sky\"", 0, nothing},
    {"GETLAYERNAME", kUsage, "GETLAYERNAME <number (starting with 1)>", 0, nothing},
    {"NEWLAYER Clouds and rain", kOk, "", 1,
     [] {
         EXPECT_EQ(theApp().getLayerCount(), 4);
         // Everything after the command is the name, blanks included, and the new layer becomes
         // the current one.
         EXPECT_EQ(layer(theApp().getCurrentLayer()).mStatic.name, "Clouds and rain");
     }},
    {"ADDLAYER", kOk, "", 1, [] { EXPECT_EQ(layer(theApp().getCurrentLayer()).mStatic.name, "Layer"); }},
    {"DUPLICATELAYER", kOk, "", 1, [] { EXPECT_EQ(theApp().getLayerCount(), 4); }},
    {"DUPLICATECEL 0 1 1", kOk, "", 1,
     [] {
         // A failed assert leaves only this lambda; the loop still goes on to undo and redo the
         // line.
         ASSERT_EQ(theApp().getCelCount(), 2);
         bool key = false;
         // DUPLICATECEL counts cels from 0 but layers and frames from 1, so "0 1 1" copies the
         // only cel to layer index 0 and frame index 0. REMOVECEL counts the same cel as 1.
         EXPECT_NE(theApp().getCel(0, 0, key), nullptr);
     }},
    {"DUPLICATECEL 0 1", kUsage, "DUPLICATECEL<cel number> <destination layer (1+)> <destination frame (1+)>", 0,
     nothing},
    {"SETCEL 2 3", kOk, "", 0,
     [] {
         EXPECT_EQ(theApp().getCurrentLayer(), 1);
         EXPECT_EQ(theApp().getCurrentFrame(), 2);
     }},
    {"SETCEL 2", kUsage, "SETCEL <layer number (starting with 1)> <frame number(1+)>", 0, nothing},
    {"REMOVECEL 1", kOk, "", 1, [] { EXPECT_EQ(theApp().getCelCount(), 0); }},
    {"REMOVECEL 2", kOk, "", 0, nothing},
    {"REMOVECEL", kUsage, "REMOVECEL <number (starting with 1)>", 0, nothing},
    {"MOVECEL 1", kUsage, "MOVECEL <number (starting with 1)> <number (starting with 1)>", 0, nothing},
    {"MOVELAYER 3 1", kOk, "", 1, [] { EXPECT_EQ(rootChildNames(), "SKY Sky Ground"); }},
    {"MoveLayer 0.995 3", kOk, "", 1, [] { EXPECT_EQ(rootChildNames(), "Ground SKY Sky"); }},
    {"MOVELAYER 4 1", kOk, "", 0, nothing},
    {"MOVELAYER 1", kUsage, "MoveLayer <first, starting at 1> <newPosition>", 0, nothing},
    {"HIDEALLLAYERS", kOk, "", 1,
     [] {
         EXPECT_FALSE(layer(1).mStatic.visible) << "the layer with a cel";
         EXPECT_TRUE(layer(0).mStatic.visible && layer(2).mStatic.visible) << "empty layers";
     }},
    // Hostile numbers: far outside every range, or none at all.
    {"SETFRAME 99999999999999", kOk, "", 0, nothing},
    {"SETCEL nan -1e30", kOk, "", 0, nothing},
    {"MOVEFRAME 2147483648 -2147483648", kRefused, "Invalid frame specified", 0, nothing},
    {"REMOVEFRAME 1e30", kOk, "", 0, nothing},
    {"REMOVECEL -1e30", kOk, "", 0, nothing},
    {"MOVECEL 1e30 -1e30", kOk, "", 0, nothing},
    {"MOVELAYER 1e30 -1e30", kOk, "", 0, nothing},
    {"DUPLICATECEL 1e30 -1e30 inf", kOk, "", 0, nothing},
    {"HIDELAYER 0x7fffffffffffffff", kRefused, "No layer called \"0x7fffffffffffffff\" found", 0, nothing},
    {"GETLAYERNAME -2147483648", kRefused, "Invalid layer number \"-2147483648\"", 0, nothing},
};

TEST_F(ScriptStructureCommandsTest, EachLineEditsAsItsMenuDoesAndIsUndoneAndRedoneToTheSameBytes)
{
    // Taken once for all cases: each one has to bring the document back to these bytes, or the
    // cases after it fail as well.
    const DocumentBytes start = documentBytes();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        const int records = app().getUndoIndex();
        const ScriptResult result = line(c.line);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        c.check();
        // Kept from before the undo, as the bytes that the redo has to reproduce.
        const DocumentBytes after = documentBytes();
        if (c.steps > 0) {
            // Only growth is asked for, not a number of records; whether the step count is right
            // shows when that many undos lead back to the start.
            EXPECT_GT(app().getUndoIndex(), records) << "undo records";
        }
        if (c.steps == 0) {
            // Holds for lines that pick a layer, frame or cel too: the current place must not show
            // up in the compared bytes.
            EXPECT_EQ(firstDifference(start, after), "");
        }
        for (int i = 0; i < c.steps; ++i)
            app().undo(false);
        EXPECT_EQ(firstDifference(start, documentBytes()), "") << "undone";
        for (int i = 0; i < c.steps; ++i)
            app().redo(false);
        EXPECT_EQ(firstDifference(after, documentBytes()), "") << "redone";
        // Undone a second time, so that the next case finds the starting document again.
        for (int i = 0; i < c.steps; ++i)
            app().undo(false);
        // Lines such as SETFRAME 3 have no steps to undo, so the current cel is put back by hand.
        // Recording is suspended meanwhile to keep this move out of the undo history.
        app().setUndoSuspended(true);
        app().setCel(0, 1);
        app().setUndoSuspended(false);
    }
}

// Groups and empty layers keep their visibility; every layer with a cel is one step,
// whatever it showed before.
TEST_F(ScriptStructureCommandsTest, ShowingAllLayersShowsEachLayerWithACelInAStepOfItsOwn)
{
    // Together with the fixture's cel on layer 1, this gives one empty hidden layer, one hidden
    // layer with a cel and one visible layer with a cel.
    withoutRecords([] {
        app().justAddCel(2, 0, Cel::FavelCel);
        app().getLayer(0)->mStatic.visible = false;
        app().getLayer(1)->mStatic.visible = false;
    });
    EXPECT_EQ(line("SHOWALLLAYERS").status, kOk);
    EXPECT_FALSE(layer(0).mStatic.visible);
    EXPECT_TRUE(layer(1).mStatic.visible);
    EXPECT_TRUE(layer(2).mStatic.visible);
    const std::vector<Record> all = records();
    // Two records for layers 1 and 2, though layer 2 was visible already. The assert stops the
    // test before a shorter list is indexed.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "Set Layer Data");
    EXPECT_EQ(all[1].name, "Set Layer Data");
    // The first undo takes back the later step, that of layer 2, so layer 1 is hidden again only
    // by the second.
    app().undo(false);
    EXPECT_TRUE(layer(1).mStatic.visible) << "each layer is a step of its own";
    app().undo(false);
    EXPECT_FALSE(layer(1).mStatic.visible);
}

} // namespace
