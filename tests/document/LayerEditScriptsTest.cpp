// Layer edits as scripts on small documents: each edit's resulting tree, each
// layer's cel list and frame row as the rebuilt tables give them, the undo records
// it leaves; and edits that must be refused leave every stored byte as it was.
#include "support/DocumentBytes.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The script tables are built outside any fixture, so their lambdas and the helpers reach the
// document through this function.
FavelApp& app()
{
    return FavelApp::instance();
}

// Per layer "keys/row": the key frames of its cel list, then per frame the key
// frame of the cel the frame table shows ("." for none), e.g. "0,2/0 0 2 2".
std::vector<std::string> cels()
{
    std::vector<std::string> out;
    for (int l = 0; l < app().getLayerCount(); ++l) {
        std::string text;
        for (const Cel* cel : app().getLayer(l)->mCels)
            text += (text.empty() ? "" : ",") + std::to_string(cel->mProperties.firstFrame);
        text += "/";
        for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
            // A slot of -1 has no cel, which gives the "." for a frame before the layer's first
            // key.
            const Cel* shown = app().getCelAtIndex(app().getKeyFrame(f).celInLayer[l]);
            text += (f ? " " : "") + (shown ? std::to_string(shown->mProperties.firstFrame) : std::string("."));
            // Marks a shown cel that belongs to another layer. Without the mark, a mixed-up table
            // could pass when both cels have the same key frame.
            if (shown && shown->mProperties.layer != l)
                text += "!";
        }
        out.push_back(text);
    }
    return out;
}

// Builds without records: every call runs with undo suspended.
void quietly(const std::function<void()>& build)
{
    // Records are suspended only around the build, so the edit that follows is recorded as usual.
    app().setUndoSuspended(true);
    build();
    app().setUndoSuspended(false);
}

// Adds a group as the last child of the parent; position 99 is past the end and means the end. The
// number is returned so that calls can nest: group(group(-1)) makes a group under the root and
// then a second one inside it.
int group(int parent)
{
    Layer* g = app().justAddLayer(Layer::LayerGroup, true);
    app().moveLayerTimeline(g->mNumber, parent, 99);
    return g->mNumber;
}

// Returns void because ASSERT_NE needs it. A failure leaves only this helper; the rest of the
// script still runs.
void cel(int layer, int frame)
{
    ASSERT_NE(app().justAddCel(layer, frame, Cel::FavelCel), nullptr) << layer << "," << frame;
}

// Adds one active loop whose start and end frames both belong to it. Mode 0 starts over after the
// end, mode 1 runs back. It edits a copy of the static properties and hands it to the setter, so
// the change is recorded and the tables follow.
void loopOver(int layer, int start, int end, int mode)
{
    Layer::StaticProps props = app().getLayer(layer)->mStatic;
    Layer::CelLoop loop;
    loop.start = int16_t(start);
    loop.end = int16_t(end);
    loop.active = 1;
    loop.mode = uint8_t(mode);
    props.loops.push_back(loop);
    app().setStaticLayerProperties(layer, props, true);
}

// A build, an edit and all that must hold afterwards. The expected values describe the state after
// the edit, with layers listed by their new numbers.
struct Script {
    const char* name;
    int layers;
    int frames;
    std::function<void()> build; // run quietly, after the plain layers L0.. exist
    std::function<void()> edit;
    // Per layer "number:name^parent[children]{mask}", with the root as -1. For example,
    // "1:L1^2[]{3}" is layer 1, named L1, inside group 2, without children and with layer 3 as its
    // mask.
    std::string tree;
    std::vector<std::string> cels;
    std::vector<Record> records;
};

std::ostream& operator<<(std::ostream& out, const Script& s)
{
    return out << s.name;
}

// Records of one user step: all carry its name; each but the last is linked to the
// next. (A lone record that opens the history carries no step name.)
Record in(const std::string& step, int action, const std::string& name, bool linked = true)
{
    return Record{action, name, linked, step};
}
const Record kCopy{UndoField::DuplicateLayer, "Copy Layer", false, "Duplicate Layer"};
const Record kFirstMove{UndoField::MoveLayer, "Move Layer", false, ""};
// Used for a move that follows another one in the history, so unlike the first it carries its step
// name.
const Record kMove{UndoField::MoveLayer, "Move Layer", false, "Move Layer"};
const Record kStatic{UndoField::SetLayerStaticProperties, "Set Layer Data", false, ""};
// A removed cel is made current, then removed.
const Record kToCel = in("Remove Layer", UndoField::ChangeCel, "Change Cel");
const Record kRemoveCel = in("Remove Layer", UndoField::DeleteCel, "Delete Cel");
// Here the move also changes the current cel, so the step has two records and the first is linked
// to the second.
const std::vector<Record> kMoveAndSwitch = {in("Move Layer", UndoField::MoveLayer, "Move Layer"),
                                            in("Move Layer", UndoField::ChangeCel, "Change Cel", false)};

const std::vector<Script> kScripts = {
    {"a plain layer goes on top of the root and is named by its type's count", 2, 3, [] {},
     [] {
         // The two plain layers from the start count too, so the new one is the third and is
         // called "Layer 3".
         app().justAddLayer(Layer::LayerPlain, false);
         app().finishUndoState();
     },
     "-1:root^-1[0,1,2] 0:L0^-1[] 1:L1^-1[] 2:Layer 3^-1[]", {"/. . .", "/. . .", "/. . ."},
     {{UndoField::AddLayer, "Add Layer", false, ""}}},
    {"removing a middle layer takes its cels and renumbers the later layer's", 3, 4,
     [] {
         // Once layer 1 is gone, L2 is layer 1 and its cel has to follow. Its row ". 1 1 1" shows
         // nothing at frame 0, before its key, and then holds the cel of key 1 to the end.
         cel(0, 0);
         cel(1, 0);
         cel(1, 2);
         cel(2, 1);
     },
     [] { app().removeLayer(1); }, "-1:root^-1[0,1] 0:L0^-1[] 1:L2^-1[]", {"0/0 0 0 0", "1/. 1 1 1"},
     {kToCel, kRemoveCel, kToCel, kToCel, kRemoveCel, kToCel,
      in("Remove Layer", UndoField::DeleteLayer, "-----------Remove Layer"),
      in("Remove Layer", UndoField::ChangeCel, "Change Cel", false)}},
    {"a copy of a layer takes its cels at their key frames", 2, 4,
     [] {
         // Keys 0 and 2 over four frames give "0 0 2 2": each key holds until the next. The copy
         // must show the same row from cels of its own.
         cel(0, 0);
         cel(0, 2);
         cel(1, 1);
     },
     [] { app().duplicateLayer(0, -1, 2); }, "-1:root^-1[0,1,2] 0:L0^-1[] 1:L1^-1[] 2:L0 copy^-1[]",
     {"0,2/0 0 2 2", "1/. 1 1 1", "0,2/0 0 2 2"}, {kCopy}},
    {"a copy of a group takes its masked child with the mask", 2, 2,
     [] {
         // The group gets number 2 and the mask 3. The copies follow as group 4, child 5 and mask
         // 6, with the links inside the copy pointing at copies and not at the originals.
         cel(1, 1);
         const int g = group(-1);
         app().moveLayerTimeline(1, g, 0);
         app().addMaskForLayer(1);
     },
     [] { app().duplicateLayer(2, -1, 0); },
     "-1:root^-1[4,0,2] 0:L0^-1[] 1:L1^2[]{3} 2:Group 1^-1[1] 3:Mask 1^1[] 4:Group 1 copy^-1[5] "
     "5:L1 copy^4[]{6} 6:Mask 1 copy^5[]",
     {"/. .", "1/. 1", "/. .", "0/0 0", "/. .", "1/. 1", "0/0 0"}, {kCopy}},
    {"a layer moves into a group and back out to the top", 3, 1, [] { group(-1); },
     [] {
         // Into the group at position 0, then back to the root at position 9, which is past the
         // end and so means the top.
         app().moveLayerTimeline(0, 3, 0);
         app().moveLayerTimeline(0, -1, 9);
     },
     "-1:root^-1[1,2,3,0] 0:L0^-1[] 1:L1^-1[] 2:L2^-1[] 3:Group 1^-1[]", {"/.", "/.", "/.", "/."}, {kFirstMove, kMove}},
    {"a layer fits into a group with four ancestors", 1, 1,
     [] { group(group(group(group(-1)))); },
     [] { app().moveLayerTimeline(0, 4, 0); },
     "-1:root^-1[1] 0:L0^4[] 1:Group 1^-1[2] 2:Group 2^1[3] 3:Group 3^2[4] 4:Group 4^3[0]",
     {"/.", "/.", "/.", "/.", "/."}, kMoveAndSwitch},
    {"a group with a child fits under three ancestors", 1, 1,
     [] {
         // Groups 1 to 3 are nested and layer 0 sits in group 4. After the move it has four groups
         // above it, which makes the five levels allowed, so the depth check has to count the
         // moved group's children too.
         group(group(group(-1)));
         app().moveLayerTimeline(0, group(-1), 0);
     },
     [] { app().moveLayerTimeline(4, 3, 0); },
     "-1:root^-1[1] 0:L0^4[] 1:Group 1^-1[2] 2:Group 2^1[3] 3:Group 3^2[4] 4:Group 4^3[0]",
     {"/.", "/.", "/.", "/.", "/."}, kMoveAndSwitch},
    {"a copy of a layer fits into a group with four ancestors", 1, 2,
     [] {
         // The copy becomes the fifth level under groups 1 to 4 while its source stays under the
         // root, so the depth that counts is the target's and not the source's.
         cel(0, 1);
         group(group(group(group(-1))));
     },
     [] { app().duplicateLayer(0, 4, 0); },
     "-1:root^-1[0,1] 0:L0^-1[] 1:Group 1^-1[2] 2:Group 2^1[3] 3:Group 3^2[4] 4:Group 4^3[5] 5:L0 copy^4[]",
     {"1/. 1", "/. .", "/. .", "/. .", "/. .", "1/. 1"}, {kCopy}},
    {"a mask gets its first cel and stays out of the children", 2, 2, [] {},
     [] { app().addMaskForLayer(1); }, "-1:root^-1[0,1] 0:L0^-1[] 1:L1^-1[]{2} 2:Mask 1^1[]",
     {"/. .", "/. .", "0/0 0"},
     {in("Add Layer Mask", UndoField::ChangeCel, "Change Cel"), in("Add Layer Mask", UndoField::AddLayer, "Add Layer"),
      in("Add Layer Mask", UndoField::AddCel, "Add Cel"),
      in("Add Layer Mask", UndoField::SetLayerStaticProperties, "Set Layer Data"),
      in("Add Layer Mask", UndoField::ModifyLayer, "Show Layer Mask", false)}},
    {"the root gets a mask, which names the root as its owner", 1, 2, [] {},
     [] { app().addMaskForLayer(-1); }, "-1:root^-1[0]{1} 0:L0^-1[] 1:Mask 1^-1[]", {"/. .", "0/0 0"},
     {in("Add Layer Mask", UndoField::ChangeCel, "Change Cel"), in("Add Layer Mask", UndoField::AddLayer, "Add Layer"),
      in("Add Layer Mask", UndoField::AddCel, "Add Cel"),
      in("Add Layer Mask", UndoField::SetLayerStaticProperties, "Set Layer Data", false)}},
    {"a mask moves to a layer without one", 3, 1, [] { app().addMaskForLayer(0); },
     [] { app().moveLayerTimeline(3, 2, 0); }, "-1:root^-1[0,1,2] 0:L0^-1[] 1:L1^-1[] 2:L2^-1[]{3} 3:Mask 1^2[]",
     {"/.", "/.", "/.", "0/0"}, {{UndoField::MoveLayer, "Move Mask", false, ""}}},
    {"removing a masked layer removes its mask first", 3, 2,
     [] {
         // The cel on layer 2 shows that renumbering works across both removals. The mask is layer
         // 3 and goes first, which leaves the lower numbers alone; then layer 0 goes, and L2 with
         // its cel becomes layer 1.
         cel(2, 0);
         app().addMaskForLayer(0);
     },
     [] { app().removeLayer(0); }, "-1:root^-1[0,1] 0:L1^-1[] 1:L2^-1[]", {"/. .", "0/0 0"},
     {kToCel, kRemoveCel, kToCel, in("Remove Layer", UndoField::SetLayerStaticProperties, "Set Layer Data"),
      in("Remove Layer", UndoField::DeleteLayer, "-----------Remove Layer"), kToCel,
      in("Remove Layer", UndoField::DeleteLayer, "-----------Remove Layer"),
      in("Remove Layer", UndoField::ChangeCel, "Change Cel", false)}},
    {"a mask renumbered below its owner's neighbours keeps its owner", 3, 2,
     [] {
         // Moving number 3 to 1 shifts L1 to 2 and L2 to 3. The owner's mask link must change from
         // 3 to 1, and L1's cel row must move to layer 2. Renumbering leaves no records.
         cel(1, 1);
         app().addMaskForLayer(0);
     },
     [] { app().setLayerNumber(3, 1); }, "-1:root^-1[0,2,3] 0:L0^-1[]{1} 1:Mask 1^0[] 2:L1^-1[] 3:L2^-1[]",
     {"/. .", "0/0 0", "1/. 1", "/. ."}, {}},
    {"a masked layer renumbered past others keeps its mask", 3, 2,
     [] {
         // L0 goes from 0 to 2, while L1 and L2 drop to 0 and 1. The root's children become
         // [2,0,1], which is still L0, L1, L2 in order, and the mask's parent changes from 0 to 2.
         cel(1, 1);
         app().addMaskForLayer(0);
     },
     [] { app().setLayerNumber(0, 2); }, "-1:root^-1[2,0,1] 0:L1^-1[] 1:L2^-1[] 2:L0^-1[]{3} 3:Mask 1^2[]",
     {"1/. 1", "/. .", "/. .", "0/0 0"}, {}},
    {"a layer inside group 0 renumbered to the end stays in the group", 2, 1,
     [] {
         // The group is made as layer 2 and renumbered to 0, which shifts L0 to 1 and L1 to 2. L1
         // then moves into the group, and the edit swaps the numbers of L1 and L0 without touching
         // the parent.
         app().setLayerNumber(group(-1), 0);
         app().moveLayerTimeline(2, 0, 0);
     },
     [] { app().setLayerNumber(2, 1); }, "-1:root^-1[2,0] 0:Group 1^-1[1] 1:L1^0[] 2:L0^-1[]", {"/.", "/.", "/."},
     {}},
    {"an active loop repeats its frames until the next key", 1, 9,
     [] {
         // The loop covers frames 0 to 2 and fills 3 to 6 with 0 1 2 0. The key at 7 ends it in
         // the middle of a round, and frame 8 holds that key.
         cel(0, 0);
         cel(0, 1);
         cel(0, 2);
         cel(0, 7);
     },
     [] { loopOver(0, 0, 2, 0); }, "-1:root^-1[0] 0:L0^-1[]", {"0,1,2,7/0 1 2 0 1 2 0 7 7"}, {kStatic}},
    {"a loop forwards and back", 1, 9,
     [] {
         // The end frames are not doubled, so the pattern 0 1 2 1 has a period of four: frame 7
         // shows 1 and frame 8 shows 0 again. With no later key it runs to the last frame.
         cel(0, 0);
         cel(0, 1);
         cel(0, 2);
     },
     [] { loopOver(0, 0, 2, 1); }, "-1:root^-1[0] 0:L0^-1[]", {"0,1,2/0 1 2 1 0 1 2 1 0"}, {kStatic}},
    {"keying a layer's opacity at a frame", 1, 4, [] {},
     [] {
         Layer::DynamicProps props;
         props.opacity = 0.5f;
         props.opacityKey = true;
         app().setDynamicLayerProperty(Layer::OpacityRow, 0, 0, props, true);
     },
     "-1:root^-1[0] 0:L0^-1[]", {"/. . . ."}, {{UndoField::ModifyPropertySlice, "Modify Opacity", false, ""}}},
};

class LayerEditScripts : public SmallDocument, public ::testing::WithParamInterface<Script> {
protected:
    void TearDown() override
    {
        // The root outlives the document; its mask goes with the layers.
        app().getLayer(-1)->mStatic.maskLayer = -1;
        SmallDocument::TearDown();
    }
};

TEST_P(LayerEditScripts, LeaveTheTreeTheCelTablesAndTheRecordsTheyShould)
{
    const Script& s = GetParam();
    makeDocument(s.layers, s.frames);
    // Names stay with their layers when numbers change, so the expected tree shows which layer
    // ended up where.
    for (int l = 0; l < s.layers; ++l)
        app().getLayer(l)->mStatic.name = "L" + std::to_string(l);
    quietly(s.build);
    // Empties the history between build and edit, so that records() returns the edit's records
    // alone.
    app().clearUndo();
    s.edit();
    EXPECT_EQ(tree(), s.tree);
    EXPECT_EQ(cels(), s.cels);
    EXPECT_TRUE(app().verifyCels());
    std::string problem;
    // Numbers from 0 up do not include the root, so it is passed separately from the list.
    EXPECT_TRUE(Layer::linksAreSound(*app().getLayer(-1), [] {
        std::vector<Layer*> all;
        for (int n = 0; n < app().getLayerCount(); ++n)
            all.push_back(app().getLayer(n));
        return all;
    }(), problem)) << problem;
    // This value is static and outlives the document, so an edit that left it raised would also
    // affect the tests that follow.
    EXPECT_EQ(FavelApp::gDontRebuildFrames, 0);
    EXPECT_EQ(records(), s.records);
}

// No name generator is given, because the script names contain spaces and can't be test names. The
// tests are numbered instead, and the stream operator shows the name.
INSTANTIATE_TEST_SUITE_P(Layers, LayerEditScripts, ::testing::ValuesIn(kScripts));

// A document whose root has a mask must read back with its tree as it was.
TEST_F(LayerEditScripts, TheTreeCheckTakesARootMaskOnlyWhenItIsOne)
{
    makeDocument(2, 1);
    ASSERT_NE(app().addMaskForLayer(-1), nullptr);
    std::vector<Layer*> layers;
    for (int n = 0; n < app().getLayerCount(); ++n)
        layers.push_back(app().getLayer(n));
    std::string problem;
    EXPECT_TRUE(Layer::linksAreSound(*app().getLayer(-1), layers, problem)) << problem;
    // Layer 0 is an ordinary child of the root, so naming it as the root's mask must fail.
    app().getLayer(-1)->mStatic.maskLayer = 0;
    EXPECT_FALSE(Layer::linksAreSound(*app().getLayer(-1), layers, problem));
    // The correct link is put back first, so the next failure comes only from the mask, layer 2,
    // naming layer 1 as its owner instead of the root.
    app().getLayer(-1)->mStatic.maskLayer = 2;
    app().getLayer(2)->mParent = 1;
    EXPECT_FALSE(Layer::linksAreSound(*app().getLayer(-1), layers, problem));
    app().getLayer(2)->mParent = -1;
}

// An edit that must be refused, the document it meets and what the user is told.
struct Refusal {
    const char* name;
    int layers;
    int frames;
    std::function<void()> build;
    std::function<void()> edit;
    const char* alert; // "" when only a report or a log line is due
};

std::ostream& operator<<(std::ostream& out, const Refusal& r)
{
    return out << r.name;
}

constexpr const char* kLayerLimit = "Can't add a layer.  We're at the limit!";
constexpr const char* kCelLimit = "Cannot add any more animation cels.";
constexpr const char* kTooDeep = "Can't move this layer here because the layer hierarchy can only be 5 deep";

// Fills the cel table up to count cels, one key cel per frame on the layers from 1 on.
void fillCels(int count)
{
    // Starts at layer 1 to leave layer 0 to the script. The loops end when the keys run out, so
    // the document needs at least count free places on the later layers; the scripts use three
    // layers and kMaxFrames frames for that.
    for (int l = 1; l < app().getLayerCount(); ++l) {
        for (int f = 0; f < app().getNumAnimationFrames() && app().getCelCount() < count; ++f) {
            Cel* filler = new Cel(Cel::FavelCel);
            filler->allocate(false);
            filler->mUID = app().newCelUID();
            // The layer and key frame are set by hand because adoptCel receives a finished cel.
            // The frame tables are rebuilt once, after the loops, instead of for each of the many
            // cels.
            filler->mProperties.layer = int16_t(l);
            filler->mProperties.firstFrame = int16_t(f);
            app().adoptCel(filler);
        }
    }
    app().rebuildFramesAndLayers();
}

const std::vector<Refusal> kRefusals = {
    {"a layer past the table's end", FavelApp::kMaxLayers, 1, [] {},
     [] { app().justAddLayer(Layer::LayerPlain, false); }, kLayerLimit},
    {"a mask past the table's end", FavelApp::kMaxLayers, 1, [] {}, [] { app().addMaskForLayer(3); }, kLayerLimit},
    {"a pixel layer past the table's end", FavelApp::kMaxLayers, 1, [] {}, [] { app().addPixelLayer(true); }, ""},
    {"a copy of a group whose children do not fit", FavelApp::kMaxLayers - 3, 1,
     [] {
         // With the group, kMaxLayers - 2 layers exist, so two places are free. The copy needs
         // three, for the group and both children, and must be refused as a whole instead of
         // stopping halfway.
         const int g = group(-1);
         app().moveLayerTimeline(0, g, 0);
         app().moveLayerTimeline(1, g, 0);
     },
     [] { app().duplicateLayer(FavelApp::kMaxLayers - 3, -1, 0); }, kLayerLimit},
    {"a copy whose cels do not fit", 3, FavelApp::kMaxFrames,
     [] {
         // The two cels count towards the total, so exactly one place is left while the copy needs
         // two.
         cel(0, 0);
         cel(0, 1);
         fillCels(FavelApp::kMaxCels - 1);
     },
     [] { app().duplicateLayer(0, -1, 0); }, kCelLimit},
    {"a mask whose cel does not fit", 3, FavelApp::kMaxFrames, [] { fillCels(FavelApp::kMaxCels); },
     [] { app().addMaskForLayer(1); }, kCelLimit},
    {"a pixel layer whose cel does not fit", 3, FavelApp::kMaxFrames, [] { fillCels(FavelApp::kMaxCels); },
     [] { app().addPixelLayer(false); }, kCelLimit},
    {"a copy of a group into a group with four ancestors", 1, 1,
     [] {
         // Groups 1 to 4 are nested, and group 5 holds layer 0. A copy of group 5 alone would fit
         // as the fifth level, but its child would be the sixth.
         group(group(group(group(-1))));
         app().moveLayerTimeline(0, group(-1), 0);
     },
     [] { app().duplicateLayer(5, 4, 0); }, kTooDeep},
    {"a layer into a group with five ancestors", 1, 1, [] { group(group(group(group(group(-1))))); },
     [] { app().moveLayerTimeline(0, 5, 0); }, kTooDeep},
    {"a group into its own child", 1, 1, [] { group(group(-1)); }, [] { app().moveLayerTimeline(1, 2, 0); }, ""},
    {"a layer into a plain layer", 2, 1, [] {}, [] { app().moveLayerTimeline(0, 1, 0); }, ""},
    {"a layer into itself", 2, 1, [] {}, [] { app().moveLayerTimeline(1, 1, 0); }, ""},
    {"a layer to its own place", 2, 1, [] {}, [] { app().moveLayerTimeline(1, -1, 1); }, ""},
    {"a mask to a layer that has one", 2, 1,
     [] {
         // The masks get numbers 2 and 3. The edit moves mask 2 to layer 1, which already owns
         // mask 3.
         app().addMaskForLayer(0);
         app().addMaskForLayer(1);
     },
     [] { app().moveLayerTimeline(2, 1, 0); }, ""},
    {"a mask onto a mask", 2, 1,
     [] {
         app().addMaskForLayer(0);
         app().addMaskForLayer(1);
     },
     [] { app().moveLayerTimeline(2, 3, 0); }, ""},
    {"a mask for a mask or for a masked layer", 1, 1, [] { app().addMaskForLayer(0); },
     [] {
         // Layer 1 is the mask of layer 0, and number 7 doesn't exist. The three calls share one
         // snapshot, so none of them may change anything.
         app().addMaskForLayer(1);
         app().addMaskForLayer(0);
         app().addMaskForLayer(7);
     },
     ""},
    {"numbers outside the table", 2, 1, [] {},
     [] {
         // Only 0 and 1 are valid here. The root, -1, is a real layer but can be neither
         // renumbered nor removed.
         app().setLayerNumber(2, 0);
         app().setLayerNumber(0, 2);
         app().setLayerNumber(-1, 0);
         app().removeLayer(2);
         app().removeLayer(-1);
         app().duplicateLayer(2, -1, 0);
     },
     ""},
    {"a group renumbered with its children", 1, 1, [] { app().moveLayerTimeline(0, group(-1), 0); },
     [] { app().setLayerNumber(1, 0); }, ""},
    {"property changes for missing layers, rows and frames", 1, 2, [] {},
     [] {
         // The name and opacity differ from the stored values, so a change applied to the wrong
         // layer would show in the bytes. Frame 2 in the last call is one past the two frames 0
         // and 1.
         Layer::StaticProps s = app().getLayer(0)->mStatic;
         s.name = "changed";
         app().setStaticLayerProperties(1, s, true);
         Layer::DynamicProps d;
         d.opacity = 0.5f;
         app().setDynamicLayerProperty(4, 0, 0, d, true);
         app().setDynamicLayerProperty(Layer::OpacityRow, 1, 0, d, true);
         app().setDynamicLayerProperty(Layer::OpacityRow, 0, 2, d, true);
     },
     ""},
};

class RefusedLayerEdits : public SmallDocument, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedLayerEdits, LeaveEveryStoredByteAndTheHistoryAsTheyWere)
{
    const Refusal& r = GetParam();
    makeDocument(r.layers, r.frames);
    quietly(r.build);
    app().clearUndo();
    const DocumentBytes before = documentBytes();
    // Must exist before the edit: it answers the modal dialogs the edit opens, which would
    // otherwise wait for a user, and keeps their texts for the checks below.
    testsupport::ModalAnswerer answerer;
    r.edit();
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_TRUE(records().empty()) << records().size();
    EXPECT_EQ(FavelApp::gDontRebuildFrames, 0);
    if (*r.alert) {
        // An assertion and not an expectation, since the next line reads the first text and needs
        // it to exist.
        ASSERT_EQ(answerer.texts().size(), 1u);
        EXPECT_TRUE(answerer.texts()[0].contains(r.alert)) << answerer.texts()[0].toStdString();
    } else {
        // A case without an alert text must open no dialog at all.
        EXPECT_EQ(answerer.dialogsSeen(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, RefusedLayerEdits, ::testing::ValuesIn(kRefusals));

} // namespace
