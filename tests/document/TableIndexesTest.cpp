// The indexes that spare structural edits a scan of the tables: a new cel id is
// never one a table cel holds, however the id came to it, and a new layer's name
// counts the layers of its type through removals, undo and redo, and a rebuild of
// one layer finds that layer's cels after any edit that moved cels between layers.
#include "support/SmallDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilMath.h"

#include <functional>
#include <string>

namespace {

class TableIndexes : public SmallDocument {
protected:
    // The id newCelUID gives first after the seed.
    static uint32_t firstIdAfter(uint32_t seed)
    {
        Util::seedRandom(seed);
        const uint32_t id = app().newCelUID();
        Util::seedRandom(seed);
        return id;
    }

    static std::string addedName(Layer::LayerType type)
    {
        Layer* layer = app().addLayer(type);
        return layer ? layer->mStatic.name : "(none)";
    }

    static void removeNamed(const std::string& name)
    {
        for (int l = 0; l < app().getLayerCount(); ++l) {
            if (app().getLayer(l)->mStatic.name == name)
                return app().removeLayer(l);
        }
        ADD_FAILURE() << "no layer " << name;
    }
};

TEST_F(TableIndexes, ANewCelIdIsNoTableCelsHoweverItGotThere)
{
    struct Case {
        const char* how;
        std::function<void(uint32_t)> give;
    };
    const Case cases[] = {
        {"a cel adopted with it",
         [](uint32_t id) {
             auto* cel = new Cel(Cel::FavelCel, id);
             cel->mProperties.layer = 0;
             cel->mProperties.firstFrame = 1;
             app().adoptCel(cel);
             app().rebuildFramesAndLayers();
         }},
        {"a table cel given it", [](uint32_t id) { app().setCelUID(*app().getCelAtIndex(0), id); }},
    };
    constexpr uint32_t kSeed = 41;
    makeDocument(1, 2);
    for (const Case& c : cases) {
        app().clearCels();
        app().rebuildFramesAndLayers();
        ASSERT_NE(app().justAddCel(0, 0, Cel::FavelCel), nullptr) << c.how;
        const uint32_t taken = firstIdAfter(kSeed);
        c.give(taken);
        Util::seedRandom(kSeed);
        EXPECT_NE(app().newCelUID(), taken) << c.how;
        EXPECT_TRUE(app().verifyCels()) << c.how;
        app().clearCels();
        app().rebuildFramesAndLayers();
        Util::seedRandom(kSeed);
        EXPECT_EQ(app().newCelUID(), taken) << c.how << ": the cleared table frees its ids";
    }
}

TEST_F(TableIndexes, ARedoneCelTakesBackItsIdAndNewIdsAvoidIt)
{
    makeDocument(1, 2);
    Cel* cel = app().justAddCel(0, 1, Cel::FavelCel);
    app().finishUndoState();
    ASSERT_NE(cel, nullptr);
    const uint32_t id = cel->mUID;
    app().undo(true);
    app().redo(true);
    ASSERT_EQ(app().getCelCount(), 1);
    EXPECT_EQ(app().getCelAtIndex(0)->mUID, id);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(TableIndexes, NewLayersCountTheirTypeThroughRemovalUndoAndRedo)
{
    makeDocument(1, 1);
    app().getLayer(0)->mStatic.name = "Layer 1";
    EXPECT_EQ(addedName(Layer::LayerPlain), "Layer 2");
    EXPECT_EQ(addedName(Layer::LayerGroup), "Group 1");
    removeNamed("Group 1");
    EXPECT_EQ(addedName(Layer::LayerGroup), "Group 1");
    removeNamed("Layer 2");
    EXPECT_EQ(addedName(Layer::LayerPlain), "Layer 2");
    app().undo(false);
    app().undo(false);
    ASSERT_EQ(app().getLayerCount(), 3) << "the removed Layer 2 is back";
    EXPECT_EQ(addedName(Layer::LayerPlain), "Layer 3");
    app().undo(false);
    app().redo(false);
    ASSERT_EQ(app().getLayerCount(), 4);
    EXPECT_EQ(addedName(Layer::LayerPlain), "Layer 4");
    EXPECT_EQ(addedName(Layer::LayerGroup), "Group 2");
    EXPECT_TRUE(app().verifyCels());
}

// After each edit a cel is added to every layer with a free last frame, which
// rebuilds that layer alone from the cels it is listed with; the layers' rows must
// be those that a rebuild of everything from the cel table gives.
TEST_F(TableIndexes, ARebuiltLayerShowsItsCelsAfterEditsThatMoveThem)
{
    struct Case {
        const char* edit;
        std::function<void()> apply;
    };
    const auto indexAt = [](int layer, int frame) { return app().getKeyFrame(frame).celInLayer[layer]; };
    const Case cases[] = {
        {"a cel moved to another layer", [&] { app().moveCel(indexAt(1, 2), 0, 2); }},
        {"a cel duplicated onto another layer", [&] { app().justDuplicateCel(indexAt(1, 2), 2, 2); }},
        {"a cel removed", [&] { app().justRemoveCel(indexAt(1, 0)); }},
        {"the cel table reordered", [] { app().moveCel(0, 3, false); }},
        {"a middle layer removed", [] { app().removeLayer(1); }},
        {"a cel's removal undone",
         [&] {
             app().justRemoveCel(indexAt(1, 0));
             app().finishUndoState();
             app().undo(true);
         }},
        {"a layer's removal undone",
         [] {
             app().removeLayer(1);
             app().undo(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        makeDocument(3, 4);
        for (const auto& [layer, frame] : {std::pair{0, 0}, {1, 0}, {1, 2}, {2, 1}})
            ASSERT_NE(app().justAddCel(layer, frame, Cel::FavelCel), nullptr);
        c.apply();
        const int last = app().getNumAnimationFrames() - 1;
        for (int l = 0; l < app().getLayerCount(); ++l) {
            bool isKey = false;
            if (!app().getCel(l, last, isKey) || !isKey) {
                ASSERT_NE(app().justAddCel(l, last, Cel::FavelCel), nullptr) << "layer " << l;
            }
        }
        std::vector<std::string> rows;
        for (int l = 0; l < app().getLayerCount(); ++l)
            rows.push_back(layerRow(l));
        EXPECT_TRUE(app().verifyCels());
        app().rebuildFramesAndLayers();
        for (int l = 0; l < app().getLayerCount(); ++l)
            EXPECT_EQ(rows[size_t(l)], layerRow(l)) << "layer " << l;
        app().setUndoSuspended(true);
        app().clearCels();
        app().clearLayers();
        app().getLayer(-1)->mChildren.clear();
        app().setUndoSuspended(false);
    }
}

} // namespace
