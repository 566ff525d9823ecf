// The frame tables and each layer's cel list and per-frame table derived from the
// cels again: key cels held until the next key, cel loops, properties taken from the
// cels of older documents, and the change notes of frames that changed.
#include "support/SmallDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"

#include <string>
#include <vector>

namespace {

// Builds small documents by hand, puts key cels and loops straight into the application's tables,
// runs a rebuild and compares what was derived. Two views are read back as rows of text: the
// shared frame table, which holds a cel index per layer, and the layer's own per-frame table,
// which also marks the keys. Adding a cel or a loop derives nothing, so a test must run a rebuild
// before it reads a row. The application outlives a single case, so tests that build several
// documents empty the cel and layer tables between them.
class Rebuild : public SmallDocument {
protected:
    // A cel keyed at the frame on the layer, appended to the cel table as it is.
    static Cel* keyCel(int layer, int frame, const std::string& name = "")
    {
        Cel* cel = new Cel(Cel::FavelCel);
        cel->allocate(false);
        cel->mUID = app().newCelUID();
        cel->mProperties.layer = int16_t(layer);
        cel->mProperties.firstFrame = int16_t(frame);
        cel->mProperties.name = name;
        // From here on the cel has its place in the table; tests compare its mIndex with the slots
        // of the frame table and do not delete it themselves.
        app().adoptCel(cel);
        return cel;
    }

    // Per frame, the key frame of the cel the frame table shows ("." for none).
    static std::string frameRow(int layer)
    {
        std::string row;
        for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
            // An empty slot holds -1, and the lookup has to give null for it to print a dot. With
            // three frames and one cel keyed at 1 the row reads ". 1 1".
            const Cel* cel = app().getCelAtIndex(app().getKeyFrame(f).celInLayer[layer]);
            row += (f ? " " : "") + (cel ? std::to_string(cel->mProperties.firstFrame) : std::string("."));
        }
        return row;
    }

    // The same from the layer's own table, a key marked with "*".
    static std::string layerRow(int layer)
    {
        std::string row;
        const Layer* l = app().getLayer(layer);
        for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
            // Indexed by frame without a check, so the layer's table must already hold an entry
            // for each frame of the document.
            const Layer::PerFrameData& entry = l->mFrames[size_t(f)];
            row += (f ? " " : "") +
                   (entry.cel ? std::to_string(entry.cel->mProperties.firstFrame) : std::string(".")) +
                   (entry.isKey ? "*" : "");
        }
        return row;
    }

    // Both ends are frame numbers and belong to the loop: start 0 and end 1 replay frames 0 and 1.
    // The values go in unchecked, so a test can also hand the rebuild a loop that cannot run.
    static void addLoop(int layer, int start, int end, bool active, int mode)
    {
        Layer::CelLoop loop;
        loop.start = int16_t(start);
        loop.end = int16_t(end);
        loop.active = active ? 1 : 0;
        loop.mode = uint8_t(mode);
        app().getLayer(layer)->mStatic.loops.push_back(loop);
    }
};

TEST_F(Rebuild, AKeyCelShowsUntilTheNextKeyWhateverTheTableOrder)
{
    // The same two keys are added in both orders, and the expected rows do not depend on it: a cel
    // is held from its key frame, not from its place in the table.
    for (const bool laterFirst : {false, true}) {
        makeDocument(1, 10);
        if (laterFirst) {
            keyCel(0, 5);
            keyCel(0, 2);
        } else {
            keyCel(0, 2);
            keyCel(0, 5);
        }
        app().rebuildFramesAndLayers();
        EXPECT_EQ(frameRow(0), ". . 2 2 2 5 5 5 5 5") << laterFirst;
        EXPECT_EQ(layerRow(0), ". . 2* 2 2 5* 5 5 5 5") << laterFirst;
        ASSERT_EQ(app().getLayer(0)->mCels.size(), 2u);
        // The layer's cel list is sorted by key frame, so the cel keyed at 2 comes first even when
        // it was added second.
        EXPECT_EQ(app().getLayer(0)->mCels[0]->mProperties.firstFrame, 2);
        app().clearCels();
        app().clearLayers();
        // Layer -1 is the root. Its list of children is emptied separately, so that the next
        // document does not start with entries of the layers just cleared.
        app().getLayer(-1)->mChildren.clear();
    }
}

TEST_F(Rebuild, OfTwoCelsAtOneKeyTheLaterInTheTableIsShown)
{
    makeDocument(1, 3);
    keyCel(0, 1, "first");
    Cel* later = keyCel(0, 1, "later");
    keyCel(0, 7); // past the last frame: skipped
    app().rebuildFrames();
    EXPECT_EQ(app().getKeyFrame(0).celInLayer[0], -1);
    // Both cels claim frame 1 and the table is walked in order, so the second one overwrites the
    // first; frame 2 then holds the winner as well.
    EXPECT_EQ(app().getKeyFrame(1).celInLayer[0], later->mIndex);
    EXPECT_EQ(app().getKeyFrame(2).celInLayer[0], later->mIndex);
}

// A frame stores the slots up to the highest layer that shows a cel and no more:
// a new document's frames hold one slot, frames past the count none, and a cel
// on the last layer of the largest table grows every frame to all slots.
TEST_F(Rebuild, FrameTablesHoldTheSlotsOfTheLayersInUse)
{
    const struct {
        int layers, frames, keyedLayer;
    } cases[] = {{1, 1, 0}, {3, 10, 2}, {64, GridLimits::kMaxFrames, 40}, {GridLimits::kMaxLayers, 4, 1023},
                 {GridLimits::kMaxLayers, GridLimits::kMaxFrames, GridLimits::kMaxLayers - 1}};
    for (const auto& c : cases) {
        TearDown(); // each case on a new document
        SetUp();
        makeDocument(c.layers, c.frames);
        const Cel* cel = keyCel(c.keyedLayer, 0);
        app().rebuildFrames();
        // Slots run from layer 0 to the keyed layer, so a cel on layer 40 needs 41 of them
        // although the 40 below it are empty.
        const size_t slots = size_t(c.keyedLayer) + 1;
        for (int f = 0; f < GridLimits::kMaxFrames; ++f) {
            const CelSlots& row = app().getKeyFrame(f).celInLayer;
            const bool shown = f < c.frames;
            ASSERT_EQ(row.used(), shown ? slots : 0) << c.layers << " x " << c.frames << " frame " << f;
            // The storage may be up to twice what is used, which leaves room for a table that
            // grows in steps. Frames past the count must own no memory at all.
            EXPECT_LE(row.memorySize(), shown ? 2 * slots * sizeof(int32_t) : 0) << c.layers << " x " << c.frames;
            EXPECT_EQ(row[slots - 1], shown ? cel->mIndex : -1);
            // Reading past the stored slots is allowed and gives -1, the same answer as an empty
            // slot, so callers need not know how many slots a frame holds.
            EXPECT_EQ(row[slots], -1);
        }
    }
}

TEST_F(Rebuild, LoopsThatCannotRunChangeNothing)
{
    struct Case {
        const char* name;
        int start, end;
        bool active;
    };
    // Nine frames are numbered 0 to 8, so an end of 9 is already one too far.
    const Case cases[] = {
        {"first frame is the last", 1, 1, true},
        {"inactive", 0, 2, false},
        {"last frame beyond the document", 0, 9, true},
        {"first frame before the document", -1, 2, true},
    };
    for (const Case& c : cases) {
        makeDocument(1, 9);
        keyCel(0, 0);
        keyCel(0, 1);
        keyCel(0, 2);
        addLoop(0, c.start, c.end, c.active, 0);
        app().rebuildFramesAndLayers();
        // This is the row without any loop: each key shows at its own frame and the last one is
        // held to the end.
        EXPECT_EQ(frameRow(0), "0 1 2 2 2 2 2 2 2") << c.name;
        EXPECT_EQ(layerRow(0), "0* 1* 2* 2 2 2 2 2 2") << c.name;
        app().clearCels();
        app().clearLayers();
        app().getLayer(-1)->mChildren.clear();
    }
}

TEST_F(Rebuild, ALoopWritesTheFrameTableAndStopsAtTheNextKey)
{
    makeDocument(1, 9);
    keyCel(0, 0);
    keyCel(0, 1);
    keyCel(0, 6);
    addLoop(0, 0, 1, true, 0);
    app().rebuildFramesAndLayers();
    // Frames 0 and 1 repeat from frame 2 on, giving 0 1 0 1 in frames 2 to 5. The key at 6 ends
    // the repetition and is held. In the layer's row the repeated frames carry no star, because a
    // loop shows cels without making keys.
    EXPECT_EQ(frameRow(0), "0 1 0 1 0 1 6 6 6");
    EXPECT_EQ(layerRow(0), "0* 1* 0 1 0 1 6* 6 6");
}

TEST_F(Rebuild, OlderDocumentsTakeOpacityGlowAndNameFromTheirCels)
{
    struct Case {
        const char* name;
        uint8_t perCelOpacity, perCelGlow;
        float opacityAt4, glowAt4; // the second cel's key frame
    };
    // Without a per-cel flag the first cel's value holds for the whole layer, so frame 4 still
    // reads 0.25 and 0.5. With a flag set, only that property takes the second cel's value.
    const Case cases[] = {
        {"first cel only", 0, 0, 0.25f, 0.5f},
        {"opacity per cel", 1, 0, 0.75f, 0.5f},
        {"glow per cel", 0, 1, 0.25f, 0.125f},
    };
    for (const Case& c : cases) {
        makeDocument(1, 8);
        app().getDocData().perCelOpacity = c.perCelOpacity;
        app().getDocData().perCelGlow = c.perCelGlow;
        Cel* first = keyCel(0, 1, "from the cel");
        first->mProperties.opacity = 0.25f;
        first->mProperties.glowStrength = 0.5f;
        Cel* second = keyCel(0, 4, "second");
        second->mProperties.opacity = 0.75f;
        second->mProperties.glowStrength = 0.125f;
        app().rebuildFrames();
        // Passing true makes the rebuild take name, opacity and glow from the cels; the other
        // tests here pass false.
        app().rebuildLayerFromCels(0, true);
        const Layer* layer = app().getLayer(0);
        EXPECT_EQ(layer->mStatic.name, "from the cel") << c.name;
        EXPECT_EQ(layer->mBuiltIn[Layer::OpacityRow].animated, c.perCelOpacity != 0) << c.name;
        EXPECT_EQ(layer->mBuiltIn[Layer::GlowRow].animated, c.perCelGlow != 0) << c.name;
        const Layer::DynamicProps atFirst = layer->dynamicData(1, true);
        // The first cel's frame gets a key for both properties in every case, even where the row
        // is not animated.
        EXPECT_TRUE(atFirst.opacityKey && atFirst.glowKey) << c.name;
        EXPECT_FLOAT_EQ(atFirst.opacity, 0.25f) << c.name;
        EXPECT_FLOAT_EQ(atFirst.glow, 0.5f) << c.name;
        const Layer::DynamicProps atSecond = layer->dynamicData(4, true);
        EXPECT_FLOAT_EQ(atSecond.opacity, c.opacityAt4) << c.name;
        EXPECT_FLOAT_EQ(atSecond.glow, c.glowAt4) << c.name;
        app().clearCels();
        app().clearLayers();
        app().getLayer(-1)->mChildren.clear();
        // These flags belong to the document data and are not reset by clearing cels and layers,
        // so they are put back by hand.
        app().getDocData().perCelOpacity = app().getDocData().perCelGlow = 0;
    }
}

TEST_F(Rebuild, FramesWhoseCelsChangedAreNotedAndThePreviewsDropped)
{
    makeDocument(1, 4);
    keyCel(0, 0);
    app().rebuildFramesAndLayers();
    for (int f = 0; f < 4; ++f)
        app().getKeyFrame(f).previewStatus = "";
    // Four empty images stand in for previews, so that the list being empty afterwards shows that
    // the rebuild dropped it.
    app().mTweenPreviews.assign(4, ImageData());
    keyCel(0, 2);
    app().rebuildLayerFromCels(0, false);
    EXPECT_EQ(app().getKeyFrame(0).previewStatus, "");
    EXPECT_EQ(app().getKeyFrame(1).previewStatus, "");
    // The new key at 2 replaces the held cel 0 in frames 2 and 3. Frames 0 and 1 show the same cel
    // as before and keep their empty note.
    EXPECT_EQ(app().getKeyFrame(2).previewStatus, "Animation Changed");
    EXPECT_EQ(app().getKeyFrame(3).previewStatus, "Animation Changed");
    EXPECT_TRUE(app().mTweenPreviews.empty());
}

TEST_F(Rebuild, AMissingLayerIsReportedAndNothingChanges)
{
    makeDocument(1, 3);
    keyCel(0, 1);
    app().rebuildFramesAndLayers();
    const std::string before = layerRow(0);
    app().rebuildLayerFromCels(1, false);
    // The document has only layer 0, and -1 is the root, so -2 is the first negative number that
    // names no layer.
    app().rebuildLayerFromCels(-2, false);
    EXPECT_EQ(layerRow(0), before);
}

TEST_F(Rebuild, NothingIsRebuiltWhileDeferred)
{
    makeDocument(1, 3);
    keyCel(0, 1);
    // A shared counter, not a flag. It has to be lowered again as often as it was raised, or later
    // rebuilds in this process would be skipped as well.
    ++FavelApp::gDontRebuildFrames;
    app().rebuildFrames();
    EXPECT_EQ(frameRow(0), ". . .");
    --FavelApp::gDontRebuildFrames;
    app().rebuildFrames();
    EXPECT_EQ(frameRow(0), ". 1 1");
}

} // namespace
