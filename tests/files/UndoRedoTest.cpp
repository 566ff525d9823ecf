// Undo and redo of every kind of edit: undo gives back the document's bytes from
// before the edit, redo those from after it, and neither logs anything as wrong;
// groups step as one; a step that does not fit the document is refused whole.
#include "support/DocumentBytes.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"

#include "color/Palette.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/UtilMath.h"
#include "layers/ShaderProperties.h"
#include "tools/MoveBuffer.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Three plain layers with cels, a group holding a fourth, and a mask on layer 1;
// three frames; some painted cells and an outline.
class UndoRedo : public SmallDocument {
protected:
    // The edit cases below count on the numbers this order gives: layers 0 to 2 plain, 3 the
    // group, 4 the layer inside it, 5 the mask; cel 0 at layer 0 frame 0, cel 1 at layer 0 frame
    // 2, cel 2 at layer 1 frame 0, cel 3 at layer 2 frame 1. Anything added earlier would shift
    // them.
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(3, 3);
        withoutRecords([] {
            canvasOnWholeGrid();
            Cel* a = app().justAddCel(0, 0, Cel::FavelCel);
            app().justAddCel(0, 2, Cel::FavelCel);
            Cel* b = app().justAddCel(1, 0, Cel::FavelCel);
            app().justAddCel(2, 1, Cel::FavelCel);
            // As linear indices, y * 8 + x, these are cells 9 and 26, the ones the strokes and
            // selections below go back to.
            paint(a, 1, 1, 0xFF0000FFu);
            paint(a, 2, 3, 0xFF00FF00u);
            paint(b, 5, 5, 0x80FFFFFFu);
            a->outlines.byIndex(9) = Outline(0xFF00FFFFu, 50, 0, 0);
            Layer* group = app().justAddLayer(Layer::LayerGroup, true);
            Layer* inside = app().justAddLayer(Layer::LayerPlain, true);
            app().moveLayerTimeline(inside->mNumber, group->mNumber, 0);
            app().justAddCel(inside->mNumber, 0, Cel::FavelCel);
            app().addMaskForLayer(1);
            // The cells were written directly, so the bounds are taken again before a test
            // compares them.
            for (int i = 0; i < app().getCelCount(); ++i)
                app().getCelAtIndex(i)->recalcBounds();
            app().setCel(0, 0);
        });
        ASSERT_TRUE(app().verifyCels());
    }

    // One "Paint" record of the cells (linear indices) painted in one colour.
    static void strokeOn(Cel* cel, std::initializer_list<int> cells, uint32_t rgba)
    {
        // The record is not told which cel is meant; callers pass the current one.
        app().addUndoState(UndoField::Stroke, "Paint");
        for (int index : cells)
            paint(cel, index % kSide, index / kSide, rgba);
        app().finishUndoState();
    }

    // Both stop at a step that is refused.
    static void undoAll()
    {
        // Comparing with the index before the last step is what ends the loop on a refusal, which
        // leaves the index unmoved; -1 matches no index, so the first step is tried.
        for (int was = -1; app().getUndoIndex() > 0 && app().getUndoIndex() != was;) {
            was = app().getUndoIndex();
            app().undo(false);
        }
    }

    static void redoAll()
    {
        for (int was = -1; app().getUndoIndex() < app().getUndoCount() && app().getUndoIndex() != was;) {
            was = app().getUndoIndex();
            app().redo(false);
        }
    }
};

struct EditCase {
    const char* name;
    std::function<void()> edit;
    // What the document needs first, done without records.
    std::function<void()> setup = [] {};
};

// Lets a failing case print its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const EditCase& c)
{
    return out << c.name;
}

// The fixtures have their own app(); the edits in the table stand outside a class and need this
// one.
FavelApp& app()
{
    return FavelApp::instance();
}

// An instance of cel 0 at layer 1, frame 2.
void addInstance()
{
    app().createInstanceCel(0, 1, 2);
}

Layer::DynamicProps opacityKey(float opacity)
{
    Layer::DynamicProps props;
    props.opacityKey = true;
    props.opacity = opacity;
    return props;
}

// Keys a move of the layer's transform at a frame.
void keyMove(int layer, int frame, float x)
{
    // Starts from what the layer has at that frame, so that keying the move leaves its other
    // properties alone.
    Layer::DynamicProps props = app().getLayer(layer)->dynamicData(frame, true);
    props.transformKey = true;
    props.x = x;
    props.angle = 90.0f;
    app().setDynamicLayerProperty(Layer::TransformRow, layer, frame, props, true);
}

// The edits run inside their tests, so building this table touches no document. The name becomes
// part of the test's name, so it must be unique and made of letters and digits. An edit may leave
// its last record open, as the tests finish it.
const std::vector<EditCase> kEdits = {
    {"PaintStroke",
     [] {
         app().addUndoState(UndoField::Stroke, "Paint");
         Cel* cel = app().getCurrentCel();
         cel->favels()[10].color[3] = 255;
         cel->favels()[9].color[0] = 7; // the painted cell again
         cel->outlines.byIndex(33) = Outline(0xFFFFFFFFu, 20, 0, 0);
         // The cells were written through the raw pointer, so the cel has to be told that its
         // cache is stale.
         cel->dirtyCache();
     }},
    {"EraseStroke",
     [] {
         app().addUndoState(UndoField::Stroke, "Erase");
         Cel* cel = app().getCurrentCel();
         // Both cells painted in SetUp, so the stroke leaves the cel without painted cells.
         for (int index : {9, 26})
             cel->favels()[index].setHData(Favel::HData{});
         cel->dirtyCache();
     }},
    // Rows 2 to 6 in one colour, the painted cell (2, 3) among them.
    {"FillStroke",
     [] {
         app().addUndoState(UndoField::Stroke, "Fill");
         Cel* cel = app().getCurrentCel();
         for (int index = 16; index < 56; ++index) { // rows 2 to 6 of the 8-cell side
             Favel& cell = cel->favels()[index];
             cell.color[1] = 90;
             cell.color[3] = 255;
         }
         cel->dirtyCache();
     }},
    {"NudgeSelection", [] { app().moveSelection(0, 1, false, false); },
     [] { app().setSelectionArea({ZizIndex(9), ZizIndex(26)}, false); }},
    {"NudgeFloatingCells", [] { app().moveSelection(1, 0, true, false); },
     [] { app().setSelectionArea({ZizIndex(9), ZizIndex(26)}, false); }},
    {"AddCel", [] { app().justAddCel(1, 2, Cel::FavelCel); }},
    {"AddImageCel", [] { app().justAddCel(2, 0, Cel::ImageCel); }},
    {"DeleteCel", [] { app().justRemoveCel(app().getCurrentCel()->mIndex); }},
    {"DeleteAnotherCel", [] { app().justRemoveCel(app().getKeyFrame(1).celInLayer[2]); }},
    {"ChangeCel", [] { app().setCel(2, 1); }},
    {"DuplicateCel", [] { app().justDuplicateCel(0, 1, 2); }},
    {"RenameCel",
     [] {
         Cel::Properties props = app().getCelAtIndex(1)->mProperties;
         props.name = "Renamed";
         app().setBasicCelProperties(1, props, true);
     }},
    {"MoveCelToAnotherFrame",
     [] {
         Cel::Properties props = app().getCelAtIndex(1)->mProperties;
         // Layer 0 has no cel at frame 1, so cel 1 can move there from frame 2 by its properties
         // alone.
         props.firstFrame = 1;
         app().setBasicCelProperties(1, props, true);
     }},
    {"MoveLayerWithinRoot", [] { app().moveLayerTimeline(0, -1, 2); }},
    {"MoveLayerIntoGroup", [] { app().moveLayerTimeline(0, 3, 1); }},
    {"MoveMaskToAnotherLayer", [] { app().moveLayerTimeline(5, 2, 0); }},
    {"MoveMaskToTheRoot", [] { app().moveLayerTimeline(5, -1, 0); }},
    {"MoveMaskToAGroup", [] { app().moveLayerTimeline(5, 3, 0); }},
    {"SetStaticProperties",
     [] {
         Layer::StaticProps props = app().getLayer(2)->mStatic;
         props.name = "Renamed";
         props.visible = false;
         app().setStaticLayerProperties(2, props, true);
     }},
    {"KeyOpacity", [] { app().setDynamicLayerProperty(Layer::OpacityRow, 0, 1, opacityKey(0.25f), true); }},
    {"AddLayer", [] { app().justAddLayer(Layer::LayerPlain, false); }},
    {"AddGroup", [] { app().justAddLayer(Layer::LayerGroup, false); }},
    {"AddLayerAboveTheCurrent", [] { app().addLayer(Layer::LayerPlain); }},
    {"AddLayerInsideAGroup", [] { app().addLayer(Layer::LayerPlain); }, [] { app().setCel(3, 0); }},
    {"AddMask", [] { app().addMaskForLayer(0); }},
    {"AddPixelLayer", [] { app().addPixelLayer(true); }},
    {"AddPixelLayerAboveAMask", [] { app().addPixelLayer(false); }, [] { app().setCel(5, 0); }},
    {"AddLayerFromSelection", [] { app().addLayerFromSelection(); },
     [] { app().setSelectionArea({ZizIndex(9), ZizIndex(26)}, false); }}, // cells (1, 1) and (2, 3)
    {"RemoveLayerWithCels", [] { app().removeLayer(0); }},
    {"RemoveLayerWithMask", [] { app().removeLayer(1); }},
    {"RemoveLayerHoldingTheMasterOfAnInstance", [] { app().removeLayer(0); }, addInstance},
    {"RemoveMask", [] { app().removeLayer(5); }},
    {"RemoveGroupWithChild", [] { app().removeLayer(3); }},
    {"DuplicateLayer", [] { app().duplicateLayer(0, -1, 1); }},
    {"DuplicateLayerWithMask", [] { app().duplicateLayer(1, -1, 99); }},
    {"DuplicateGroup", [] { app().duplicateLayer(3, -1, 0); }},
    // As the layer properties dialog records its changes.
    {"ModifyLayer",
     [] {
         Layer* layer = app().getLayer(2);
         UndoField* record = app().addUndoState(UndoField::ModifyLayer, "Modify Layer");
         record->layerData.layer = 2;
         // Taken before the two changes below, newLayer after them; in another order both would
         // describe the same layer and undo would do nothing.
         record->layerData.oldLayer = layer->toData();
         layer->mStatic.name = "Dialog";
         layer->mStatic.locked = true;
         record->layerData.newLayer = layer->toData();
     }},
    {"AddPostEffect",
     [] {
         app().addUndoState(UndoField::ModifyPostProcessSettings, "Add Post Effect");
         ShaderProperties effect;
         effect.name = "Blur";
         effect.addFloatSlider("Radius", 0.0f, 10.0f, 2.5f);
         app().getLayer(0)->addPostShader(effect);
     }},
    {"ChangeDocumentSettings",
     [] {
         DocData settings = app().getDocData();
         settings.glowAmount = 0.25f;
         settings.x1 = 6;
         app().setDocData(settings);
     }},
    {"InsertFrame", [] { app().addFrame(1); }},
    {"AddFramesAtTheEnd",
     [] {
         // This change of cel makes a record of its own, so the case is undone in more than one
         // step.
         app().setCel(0, 2);
         app().addFrame(2);
     }},
    {"RemoveFrame", [] { app().removeFrame(1); }},
    {"RemoveFirstFrame", [] { app().removeFrame(0); }},
    {"MoveFrame", [] { app().moveFrame(0, 2, false); }},
    {"TimelineAddCel", [] { app().addCel(1, 2, Cel::FavelCel); }},
    {"TimelineDuplicateCel", [] { app().duplicateCel(0, 2, 2); }},
    {"TimelineRemoveCel", [] { app().removeCel(3); }},
    {"TimelineMoveCel", [] { app().moveCel(3, 1, 1); }},
    {"CreateInstance", [] { app().createInstanceCel(0, 1, 2); }},
    {"RemoveMasterOfInstance", [] { app().removeCel(0); }, addInstance},
    {"DeInstance", [] { app().deInstanceCel(app().getKeyFrame(2).celInLayer[1]); }, addInstance},
    {"MoveMasterToInstance", [] { app().moveCelToInstance(0, false, true); }, addInstance},
    {"CopyMasterToInstance", [] { app().moveCelToInstance(0, true, false); }, addInstance},
    {"CreateCelAt", [] { app().createCelAt(2, 2, false); }},
    {"AddCelToRight", [] { app().addCelToRight(false); }},
    {"AddHoldToRight", [] { app().addCelToRight(true); }},
    {"ShiftCelsToRight", [] { app().shiftCelsToRight(); }},
    {"RemoveCelAndShift", [] { app().removeCelAndShift(0); }},
    {"RemoveLaterCelAndShift", [] { app().removeCelAndShift(3); }},
    {"RemoveEmptyCel", [] { app().removeEmptyCel(2, 0); }},
    {"MergeCels", [] { app().mergeCels(0, 2); }},
    {"MergeLayerDown", [] { app().mergeLayerDown(2); }},
    {"MergeLayerDownOntoAnInstanceOfItsCel", [] { app().mergeLayerDown(2); }, [] { app().createInstanceCel(3, 1, 2); }},
    {"MergeGroup", [] { app().mergeGroup(3); }},
    {"MergeGroupWithAMovedBottomChild", [] { app().mergeGroup(3); },
     [] { keyMove(app().getLayer(3)->mChildren[0], 0, 2.0f); }},
    {"FlattenImage", [] { app().flattenImage(); }, [] { app().removeLayer(5); }},
    {"BakeLayerTransform", [] { app().bakeLayerTransform(0); }, [] { keyMove(0, 0, 2.0f); }},
    {"BakeGroupTransform", [] { app().bakeLayerTransform(3); }, [] { keyMove(3, 1, 1.0f); }},
    {"BakeImageTransform", [] { app().bakeLayerTransform(2); }, [] {
         // Layer 2 has its cel at frame 1, which leaves frame 0 free for the image.
         app().justAddCel(2, 0, Cel::ImageCel)->setImage(ImageData::blank(4, 4));
         keyMove(2, 0, 2.0f);
     }},
    {"DuplicateTimeline", [] { app().duplicateTimeline(); },
     [] { app().getLayer(0)->setTimeData(opacityKey(0.25f), 1, false, false); }},
};

class UndoRedoKinds : public UndoRedo, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UndoRedoKinds, UndoGivesBackTheDocumentBeforeAndRedoTheDocumentAfter)
{
    // Without records, so undoing everything ends at the document the edit found and not at the
    // one before its setup.
    withoutRecords(GetParam().setup);
    const DocumentBytes before = documentBytes();
    GetParam().edit();
    app().finishUndoState();
    // With an empty history the undo and redo below would do nothing and could pass for the wrong
    // reason.
    ASSERT_GT(app().getUndoCount(), 0);
    ASSERT_TRUE(app().verifyCels());
    const DocumentBytes after = documentBytes();
    undoAll();
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_TRUE(app().verifyCels());
    redoAll();
    EXPECT_EQ(app().getUndoIndex(), app().getUndoCount());
    EXPECT_EQ(firstDifference(documentBytes(), after), "");
    EXPECT_TRUE(app().verifyCels());
    undoAll(); // and once more, from records that were redone
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
}

// Every record is read back the way it was kept: no cel or layer record it holds is
// refused on the way, nor anything else logged as wrong.
TEST_P(UndoRedoKinds, UndoAndRedoLogNoError)
{
    withoutRecords(GetParam().setup);
    GetParam().edit();
    app().finishUndoState();
    // Made after the edit, so that only what undo and redo log is looked at.
    const LogTail log;
    undoAll();
    redoAll();
    EXPECT_FALSE(log.has("ERROR]")) << log.text();
}

// Steps of strokes and selections keep the current layer's cached transform without
// taking it again; after every step it is the transform the current layer has then.
TEST_P(UndoRedoKinds, EveryStepLeavesTheCurrentLayersTransformCached)
{
    withoutRecords([this] {
        // The plain layers and the group move by 1, 2, 3 and 4, so the transform of a wrong layer
        // cannot pass for the right one.
        for (int layer = 0; layer < 4; ++layer)
            keyMove(layer, 0, 1.0f + float(layer));
        GetParam().setup();
        // The keys and the setup may have changed the current layer's transform, so the cache is
        // brought up to date before the first step.
        app().updateLayerTransform();
    });
    ASSERT_NE(app().getCurrentDrawer(), nullptr);
    GetParam().edit();
    app().finishUndoState();
    const auto expectCached = [](const char* step) {
        const int current = app().getCurrentLayer();
        // A current number that names no layer expects the default matrix.
        const Layer* layer = current >= 0 && current < app().getLayerCount() ? app().getLayer(current) : nullptr;
        const QMath::Matrix expected = layer ? layer->getTransformf(float(app().getCurrentFrame()), true) : QMath::Matrix();
        EXPECT_EQ(app().mCurrentLayerTransform, expected) << step;
        EXPECT_EQ(app().mCurrentLayerTransformInverse, expected.inverse()) << step;
    };
    // The check stands in the loop's step expression, so it runs after every step, a refused one
    // included.
    for (int was = -1; app().getUndoIndex() > 0 && app().getUndoIndex() != was; expectCached("undo")) {
        was = app().getUndoIndex();
        app().undo(false);
    }
    for (int was = -1; app().getUndoIndex() < app().getUndoCount() && app().getUndoIndex() != was;
         expectCached("redo")) {
        was = app().getUndoIndex();
        app().redo(false);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, UndoRedoKinds, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The cel's record, for comparing one cel.
std::string celBytes(int index)
{
    return bytesOf(FavelApp::instance().getCelAtIndex(index)->createSaveData(true, false));
}

// A layer's flat per-frame copy can lag behind its property rows; undoing a key puts
// back the copy that was there, not one made again from the rows.
TEST_F(UndoRedo, UndoingAKeyGivesBackTheFlatCopyThatWasThere)
{
    Layer* layer = app().getLayer(0);
    // Only the flat copies change, not the rows, so copies made again from the rows would differ
    // from before.
    for (Layer::DynamicProps& flat : layer->mDynamic)
        flat.opacity = 0.5f;
    const DocumentBytes before = documentBytes();
    app().setDynamicLayerProperty(Layer::OpacityRow, 0, 1, opacityKey(0.25f), true);
    const DocumentBytes after = documentBytes();
    // Guards against a key that changes no bytes, which would make the two comparisons below
    // empty.
    ASSERT_NE(firstDifference(after, before), "");
    app().undo(false);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    app().redo(false);
    EXPECT_EQ(firstDifference(documentBytes(), after), "");
}

// Layer 0's post effect, made without records.
ShaderProperties* quietEffect()
{
    Layer* layer = app().getLayer(0);
    // The caller may have suspended undo already, as the last part of the test below does; putting
    // back false instead of the old value would start recording in the middle of its edit.
    const bool suspended = app().undoSuspended();
    app().setUndoSuspended(true);
    if (layer->mPostEffects.empty()) {
        ShaderProperties effect;
        effect.name = "Blur";
        effect.addFloatSlider("Radius", 0.0f, 10.0f, 2.5f);
        layer->addPostShader(effect);
    }
    app().setUndoSuspended(suspended);
    // The layer owns the effect, so the pointer is good only until the effect is removed.
    return layer->mPostEffects.front().get();
}

// Removing or copying an effect records its own layer's effects, whichever layer is
// current, and nothing while undo is being applied.
TEST_F(UndoRedo, AnEffectRemovedOrCopiedIsRecordedOnItsOwnLayer)
{
    const std::vector<std::function<void()>> edits = {
        [] { app().getLayer(0)->removeProperty(quietEffect()); },
        [] { app().getLayer(0)->copyPFXShader(quietEffect(), 0); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        // Makes the effect part of before. Left to edits[i](), it would be made there without a
        // record, and undoing could not lead back to before.
        quietEffect();
        // The edits work on layer 0 while layer 2 is current, so a record of the current layer's
        // effects would not bring layer 0 back.
        withoutRecords([] { app().setCel(2, 1); });
        const DocumentBytes before = documentBytes();
        edits[i]();
        const DocumentBytes after = documentBytes();
        ASSERT_EQ(app().getUndoCount(), 1) << i;
        app().undo(false);
        EXPECT_EQ(firstDifference(documentBytes(), before), "") << i;
        app().redo(false);
        EXPECT_EQ(firstDifference(documentBytes(), after), "") << i;

        app().clearUndo();
        // The same edit once more with recording off: the history was just cleared, so it must
        // stay empty.
        app().setUndoSuspended(true);
        edits[i]();
        app().setUndoSuspended(false);
        EXPECT_EQ(app().getUndoCount(), 0) << i;
    }
}

TEST_F(UndoRedo, UndoingAStrokeRestoresEveryCellItHoldsWhateverIsSelected)
{
    // One of the three cells is selected; 30 and 63 are not, and must come back all the same.
    app().setSelectionArea({ZizIndex(9)}, false);
    const DocumentBytes before = documentBytes();
    strokeOn(app().getCurrentCel(), {9, 30, 63}, 0xFF123456u);
    const DocumentBytes after = documentBytes();
    app().undo(false);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    app().redo(false);
    EXPECT_EQ(firstDifference(documentBytes(), after), "");
}

// The palette a stroke's record keeps is put back only when the edit changed it: a
// colour added during the stroke goes with its undo and comes back with its redo.
TEST_F(UndoRedo, APaletteChangedDuringAStrokeGoesWithItsUndoAndComesBackWithItsRedo)
{
    const auto palette = [] { return bytesOf(app().getPalette().createSaveData()); };
    const std::string before = palette();
    app().addUndoState(UndoField::Stroke, "Paint");
    // A stroke that paints nothing is thrown away by undo(), so a cell is painted along with the
    // new colour.
    paint(app().getCurrentCel(), 4, 4, 0xFF0000FFu);
    app().getPalette().addColor(QMath::Vec4(0.5f, 0.25f, 1.0f, 1.0f));
    app().finishUndoState();
    const std::string after = palette();
    ASSERT_NE(after, before);
    app().undo(false);
    EXPECT_EQ(palette(), before);
    app().redo(false);
    EXPECT_EQ(palette(), after);
}

// Strokes one after another, over cells painted before, with a switch of the current
// cel between them: undoing each gives back every cel as it was before it, redoing
// each as it was after it.
TEST_F(UndoRedo, ARunOfStrokesUndoesAndRedoesToEachStateOfTheCelsInTurn)
{
    const auto cels = [] {
        std::vector<std::string> all;
        for (int i = 0; i < app().getCelCount(); ++i)
            all.push_back(celBytes(i));
        return all;
    };
    // states[0] is the start and states[i] follows stroke i, so undoing stroke i must give
    // states[i - 1].
    std::vector<std::vector<std::string>> states{cels()};
    const auto stroke = [&](std::initializer_list<int> cells, uint32_t rgba) {
        strokeOn(app().getCurrentCel(), cells, rgba);
        states.push_back(cels());
    };
    stroke({9, 10, 11}, 0xFF123456u);
    stroke({10, 11, 12, 63}, 0xFF654321u);
    stroke({9}, 0x00000000u);
    app().setUndoSuspended(true);
    // Switched without a record, or the undo steps would no longer pair with the states one to
    // one.
    app().setCel(1, 0);
    app().setUndoSuspended(false);
    stroke({0, 45}, 0xFFABCDEFu);
    stroke({45, 46}, 0xFF000001u);
    // i is unsigned, so the loop stops at 1 and i - 1 never wraps below 0.
    for (size_t i = states.size() - 1; i > 0; --i) {
        app().undo(false);
        EXPECT_EQ(cels(), states[i - 1]) << "undone to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        app().redo(false);
        EXPECT_EQ(cels(), states[i]) << "redone to state " << i;
    }
}

// Every cel's bounds as a full look at its cells and outlines finds them.
void expectBoundsAsFound(const std::string& when)
{
    for (int i = 0; i < app().getCelCount(); ++i) {
        Cel* cel = app().getCelAtIndex(i);
        // Copies, because recalcBounds() overwrites the cel's own. It also leaves the cel with
        // correct bounds, so one wrong step is not reported again at each later one.
        const QMath::IVec2 min = cel->mBoundsMin, max = cel->mBoundsMax;
        const bool empty = cel->mBoundsEmpty;
        cel->recalcBounds();
        EXPECT_EQ(empty, cel->mBoundsEmpty) << when << ", cel " << i;
        // An empty cel's box is not compared, as it surrounds nothing.
        if (!cel->mBoundsEmpty) {
            EXPECT_EQ(min, cel->mBoundsMin) << when << ", cel " << i;
            EXPECT_EQ(max, cel->mBoundsMax) << when << ", cel " << i;
        }
    }
}

// Strokes that widen the painted box, cut it back, empty the cel with its outline,
// add an outline beyond the cells, a group of two, and one in another cel undone and
// redone while the first is current: each step leaves the bounds a full look finds.
TEST_F(UndoRedo, EveryStrokeStepLeavesTheCelsBoundsAsAFullLookFindsThem)
{
    Cel* first = app().getCurrentCel();
    const auto stroke = [](std::initializer_list<int> cells, uint32_t rgba,
                           const std::function<void(Cel&)>& outlines = [](Cel&) {}) {
        Cel* cel = app().getCurrentCel();
        app().addUndoState(UndoField::Stroke, "Paint");
        for (int index : cells)
            paint(cel, index % kSide, index / kSide, rgba);
        outlines(*cel);
        // The bounds are settled before the record is finished, so that it closes on the cel as
        // painting would leave it.
        cel->recalcBounds();
        app().finishUndoState();
    };
    // Unrecorded, so the switches do not count among the records below.
    const auto switchTo = [](int layer) {
        app().setUndoSuspended(true);
        app().setCel(layer, 0);
        app().setUndoSuspended(false);
    };
    // Cells 0 and 63 are opposite corners of the 8 x 8 grid, so the box of the cells grows from
    // (1, 1)-(2, 3) to the whole grid, and the next stroke cuts it back.
    stroke({0, 63}, 0xFF0000FFu);
    stroke({0, 63}, 0x00000000u);
    // The last two painted cells and the outline on (1, 1) go together, which leaves the cel
    // empty.
    stroke({9, 26}, 0x00000000u, [](Cel& cel) { cel.removeOutlines(QMath::IVec2(1, 1)); });
    stroke({18}, 0xFF00FF00u, [](Cel& cel) { cel.outlines.byIndex(62) = Outline(0xFF00FFFFu, 50, 0, 0); });
    {
        UndoLinker linker(app(), "Two Strokes", false);
        stroke({36, 37}, 0xFF123456u);
        stroke({18, 36}, 0x00000000u);
    }
    switchTo(1);
    stroke({7, 56}, 0xFF654321u);
    switchTo(0);
    ASSERT_EQ(app().getCurrentCel(), first);
    // Four strokes, two in the group and one in the other cel.
    ASSERT_EQ(app().getUndoCount(), 7);
    expectBoundsAsFound("after the strokes");
    // step counts calls of undo(), and the group goes in one, so the 7 records take 6 steps.
    for (int step = 1; app().getUndoIndex() > 0; ++step) {
        app().undo(false);
        expectBoundsAsFound("after undo " + std::to_string(step));
    }
    for (int step = 1; app().getUndoIndex() < app().getUndoCount(); ++step) {
        app().redo(false);
        expectBoundsAsFound("after redo " + std::to_string(step));
    }
}

// Random strokes that paint or erase runs of a row or a column, so that whole edges
// of the painted box go blank at once, changes of the current cel, recorded or not,
// and cells written outside any record, between random undo and redo steps: after
// each step every cel's bounds are those a full look finds.
TEST_F(UndoRedo, RandomStrokesErasesAndCelChangesLeaveTheBoundsAFullLookFinds)
{
    Util::seedRandom(20261229);
    // Has no guard for 0, so n must be at least 1; kSide - first below is, as first is at most
    // kSide - 1.
    const auto pick = [](int n) { return Util::randomInt() % n; };
    const auto unrecorded = [](const std::function<void()>& edit) {
        app().setUndoSuspended(true);
        edit();
        app().setUndoSuspended(false);
    };
    for (int round = 0; round < 600; ++round) {
        Cel* cel = app().getCurrentCel();
        const bool cells = cel && cel->favels();
        // Of nine equal chances strokes have three and undo two; redo and the three other changes
        // have one each.
        switch (pick(9)) {
        case 0:
        case 1:
        case 2:
            if (cells) {
                const uint32_t colour = pick(3) == 0 ? 0u : uint32_t(Util::randomInt()) | 0xFF000000u;
                const bool row = pick(2) == 0;
                // first is drawn before count uses it, which keeps the run on the grid: from 5 it
                // is at most 3 cells long, ending at 7.
                const int line = pick(kSide), first = pick(kSide), count = 1 + pick(kSide - first);
                app().addUndoState(UndoField::Stroke, "Paint");
                for (int i = 0; i < count; ++i)
                    paint(cel, row ? first + i : line, row ? line : first + i, colour);
                // As painting leaves them.
                cel->recalcBounds();
                app().finishUndoState();
            }
            break;
        case 3:
            app().setCel(pick(3), pick(3));
            break;
        case 4:
            // Puts the current cel where the history does not expect it, so the next step may have
            // to work on a cel that is not current.
            unrecorded([&] { app().setCel(pick(3), pick(3)); });
            break;
        case 5:
            if (cells)
                unrecorded([&] {
                    // Changes cells behind the history, so that bounds kept from when a record was
                    // made may no longer hold.
                    paint(cel, pick(kSide), pick(kSide), pick(2) == 0 ? 0u : 0xFF808080u);
                    cel->recalcBounds();
                });
            break;
        case 6:
        case 7:
            // At the start of the history this does nothing, and the bounds are still checked.
            app().undo(false);
            expectBoundsAsFound("after an undo in round " + std::to_string(round));
            break;
        default:
            app().redo(false);
            expectBoundsAsFound("after a redo in round " + std::to_string(round));
            break;
        }
        // EXPECT does not stop the run, so this ends it at the first bad round.
        if (HasFailure())
            return;
    }
}

TEST_F(UndoRedo, AStrokeIsUndoneInTheCelItPaintedWhicheverCelIsCurrent)
{
    const std::string painted = celBytes(0);
    strokeOn(app().getCelAtIndex(0), {3, 4}, 0xFFFFFFFFu);
    app().setUndoSuspended(true);
    app().setCel(1, 0);
    app().setUndoSuspended(false);
    // Cel 2 lies at layer 1, frame 0, and is now current; an undo that went to the current cel
    // would change it.
    const std::string other = celBytes(2);
    app().undo(false);
    EXPECT_EQ(celBytes(0), painted);
    EXPECT_EQ(celBytes(2), other);
}

TEST_F(UndoRedo, AStepThatDoesNotFitTheDocumentIsRefusedWithTheUserToldAndNothingChanged)
{
    strokeOn(app().getCurrentCel(), {3}, 0xFFFFFFFFu);
    app().setUndoSuspended(true);
    app().justRemoveCel(0); // behind the history's back
    app().setUndoSuspended(false);
    const DocumentBytes before = documentBytes();
    // Has to be there before the undo, as it takes the message that the refused step shows.
    testsupport::ModalAnswerer answerer;
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 1);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts()[0].startsWith("Can't undo \"Paint\": its cel")) << answerer.texts()[0].toStdString();
}

TEST_F(UndoRedo, ARefusedRecordInsideAGroupPutsBackTheRecordsAlreadyUndone)
{
    {
        UndoLinker linker(app(), "Three", false);
        strokeOn(app().getCurrentCel(), {3}, 0xFFFFFFFFu);
        Layer::StaticProps props = app().getLayer(2)->mStatic;
        props.name = "Middle";
        app().setStaticLayerProperties(2, props, true);
        strokeOn(app().getCurrentCel(), {4}, 0xFF00FFFFu);
    }
    ASSERT_EQ(app().getUndoCount(), 3);
    // The newest record is undone first, so records 2 and 1 are already undone when record 0 turns
    // out not to fit, and both have to be put back.
    app().getUndoState(0)->pieces[0].index = 1 << 30; // a cell outside the grid
    const DocumentBytes before = documentBytes();
    testsupport::ModalAnswerer answerer;
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 3);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    // One message for the whole group, not one for each record.
    EXPECT_EQ(answerer.texts().size(), 1);
}

// A changed cell is held against both ends of the grid wherever it lies in its
// record: one just outside refuses the step, one just inside is undone.
TEST_F(UndoRedo, AChangedCellJustOutsideTheGridRefusesTheStepAndOneJustInsideDoesNot)
{
    const int cells = FavelApp::FAVEL_WIDTH * FavelApp::FAVEL_HEIGHT;
    // The bad index stands at the first, the last and the middle one of three pieces, so a check
    // of the ends of the list alone would miss one; the last two rows are the grid's own last and
    // first cell.
    const struct {
        int index;
        size_t piece;
        bool refused;
    } cases[] = {
        {-1, 0, true}, {INT_MIN, 2, true}, {cells, 1, true}, {cells - 1, 2, false}, {0, 0, false},
    };
    uint32_t green = 0x10;
    for (const auto& c : cases) {
        // A colour of its own, so that each stroke changes all three cells.
        strokeOn(app().getCurrentCel(), {12, 30, 40}, 0xFF000000u | (++green << 8));
        // Read afresh each time, because a refused record stays in the history: newest is 1, 2 and
        // 3 for the refused strokes, then 4 twice, as each of the last two is undone.
        const int newest = app().getUndoIndex();
        ASSERT_EQ(app().getUndoState(newest - 1)->pieces.size(), 3u);
        app().getUndoState(newest - 1)->pieces[c.piece].index = c.index;
        testsupport::ModalAnswerer answerer;
        app().undo(false);
        EXPECT_EQ(app().getUndoIndex(), c.refused ? newest : newest - 1) << c.index;
        EXPECT_EQ(answerer.texts().size(), c.refused ? 1 : 0) << c.index;
    }
}

TEST_F(UndoRedo, ALinkedGroupOfThreeUndoesAndRedoesAsOneStepUnderItsName)
{
    const DocumentBytes before = documentBytes();
    {
        UndoLinker linker(app(), "Three Edits", false);
        // Three edits that each make one record and build on the one before: the layer, a cel on
        // it, its new name.
        Layer* added = app().justAddLayer(Layer::LayerPlain, false);
        app().justAddCel(added->mNumber, 1, Cel::FavelCel);
        Layer::StaticProps props = added->mStatic;
        props.name = "Third";
        app().setStaticLayerProperties(added->mNumber, props, true);
    }
    ASSERT_EQ(app().getUndoCount(), 3);
    const DocumentBytes after = documentBytes();
    // The group's name is shown, not that of its newest record.
    EXPECT_EQ(app().getUndoName(), "Three Edits");
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_EQ(app().getRedoName(), "Three Edits");
    // After the whole group is undone, the next redo starts at its first record.
    EXPECT_EQ(app().getCurrentRedoField(), app().getUndoState(0));
    app().redo(false);
    EXPECT_EQ(app().getUndoIndex(), 3);
    EXPECT_EQ(firstDifference(documentBytes(), after), "");
    EXPECT_EQ(app().getCurrentRedoField(), nullptr);
}

TEST_F(UndoRedo, ASingleStepTakesOneRecordOfAGroup)
{
    {
        UndoLinker linker(app(), "Two", false);
        strokeOn(app().getCurrentCel(), {3}, 0xFFFFFFFFu);
        strokeOn(app().getCurrentCel(), {4}, 0xFFFFFFFFu);
    }
    // With true the links are ignored: the index goes from 2 to 1, then to 0, and the redo brings
    // it back to 1.
    app().undo(true);
    EXPECT_EQ(app().getUndoIndex(), 1);
    app().undo(true);
    app().redo(true);
    EXPECT_EQ(app().getUndoIndex(), 1);
}

TEST_F(UndoRedo, UndoingPastTheStartAndRedoingPastTheEndChangeNothing)
{
    const DocumentBytes start = documentBytes();
    // The setup left no records, so index 0 is both start and end here and both names are empty.
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), start), "");
    EXPECT_EQ(app().getUndoName(), "");
    EXPECT_EQ(app().getRedoName(), "");
    strokeOn(app().getCurrentCel(), {3}, 0xFFFFFFFFu);
    const DocumentBytes end = documentBytes();
    app().redo(false);
    EXPECT_EQ(app().getUndoIndex(), 1);
    EXPECT_EQ(firstDifference(documentBytes(), end), "");
    app().undo(false);
    // This second undo finds index 0 already and must leave the document as the first one left it.
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), start), "");
}

TEST_F(UndoRedo, AnEmptyNewestStrokeIsThrownAwayAndTheRecordBeforeIsUndone)
{
    const DocumentBytes before = documentBytes();
    strokeOn(app().getCurrentCel(), {3}, 0xFFFFFFFFu);
    // Opened and left open without painting, so the newest record holds no change when undo()
    // comes.
    app().addUndoState(UndoField::Stroke, "Nothing painted");
    // One call both drops the empty record and undoes the one before, so the user does not meet a
    // step that seems to do nothing.
    app().undo(false);
    EXPECT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
}

TEST_F(UndoRedo, SelectionsComeBackOnUndoAndRedo)
{
    for (UndoField::UndoAction kind : {UndoField::Select, UndoField::MoveSelection}) {
        app().clearUndo();
        app().setSelectionArea({ZizIndex(2)}, false);
        // Cell 2 is selected as the record opens and cells 5 and 6 as it is finished; these are
        // the two selections it holds.
        app().addUndoState(kind, "Select");
        app().setSelectionArea({ZizIndex(5), ZizIndex(6)}, false);
        app().finishUndoState();
        app().undo(false);
        ASSERT_EQ(app().getSelectedFavels().size(), 1u) << kind;
        EXPECT_EQ(app().getSelectedFavels()[0].index, 2) << kind;
        app().redo(false);
        ASSERT_EQ(app().getSelectedFavels().size(), 2u) << kind;
        EXPECT_EQ(app().getSelectedFavels()[1].index, 6) << kind;
    }
}

TEST_F(UndoRedo, ACelChangeIsUndoneToTheCelBeforeAndRedoneToTheCelAfter)
{
    // setCel() makes the record itself, with layer 0, frame 0 as the place to go back to.
    app().setCel(2, 1);
    app().undo(false);
    EXPECT_EQ(app().getCurrentLayer(), 0);
    EXPECT_EQ(app().getCurrentFrame(), 0);
    app().redo(false);
    EXPECT_EQ(app().getCurrentLayer(), 2);
    EXPECT_EQ(app().getCurrentFrame(), 1);
}

TEST_F(UndoRedo, ADeletedCelComesBackWithTheSelectionOfThatTime)
{
    app().setSelectionArea({ZizIndex(7)}, false);
    app().justRemoveCel(0);
    // Clears the selection without a record, so the next undo is that of the removal and has to
    // bring cell 7 back itself.
    app().setSelectionArea({}, false);
    app().undo(false);
    ASSERT_EQ(app().getSelectedFavels().size(), 1u);
    EXPECT_EQ(app().getSelectedFavels()[0].index, 7);
    EXPECT_EQ(app().getCurrentCel(), app().getCelAtIndex(0));
}

// As a release build checks, only the layers rebuilt since the last check: a record
// that rebuilds a layer has the layer checked after it, so that a break the check
// before the step could not see is still found.
TEST_F(UndoRedo, ALayerARecordRebuildsIsCheckedAfterItWhenOnlyRebuiltLayersAreChecked)
{
    app().justRemoveCel(0);
    FavelApp::sCheckWholeDocument = false;
    // Uses up what removing the cel rebuilt, so the check at the start of the undo has no layer to
    // look at and cannot see the wrong mask number set next.
    ASSERT_TRUE(app().verifyCels());
    // Layer 0 names a mask layer the document lacks, which its cel's return leaves so.
    app().getLayer(0)->mStatic.maskLayer = 99;
    const LogTail log;
    app().undo(false);
    // The mask number and the flag are put back before the expectations, so the rest runs with a
    // whole document and full checking.
    app().getLayer(0)->mStatic.maskLayer = -1;
    FavelApp::sCheckWholeDocument = true;
    // The undo is carried through although the check after it fails.
    EXPECT_EQ(app().getCelAtIndex(0)->mProperties.layer, 0);
    EXPECT_FALSE(log.has("Cels broken before undo")) << log.text();
    EXPECT_TRUE(log.has("Cels broken after undo")) << log.text();
}

TEST_F(UndoRedo, ADisplayModeSwitchIsUndoneToTheModeBefore)
{
    const int before = app().getCurrentDrawerIndex();
    app().setCurrentDrawer(1);
    const int after = app().getCurrentDrawerIndex();
    // Makes sure that 1 was not already the mode, as an unchanged mode makes no record.
    ASSERT_NE(after, before);
    ASSERT_EQ(app().getUndoCount(), 1);
    app().undo(false);
    EXPECT_EQ(app().getCurrentDrawerIndex(), before);
    app().redo(false);
    EXPECT_EQ(app().getCurrentDrawerIndex(), after);
}

TEST_F(UndoRedo, UndoingADropFloatsTheCellsAgainAndRedoingDropsThemAgain)
{
    MoveBuffer floating;
    for (int index : {10, 11}) {
        // Cells 10 and 11 are blank in the cel; the copies are given colour so that dropping them
        // changes it.
        Favel cell = app().getCurrentCel()->favels()[index];
        cell.color[0] = cell.color[3] = 200;
        floating.favels.push_back(cell);
    }
    *app().getMoveBuffer() = floating;
    app().copyToPrevoiusState();
    const std::string before = celBytes(0);
    // The record opens before the cells reach the cel and is given them by hand, so undo has
    // something to float again.
    if (UndoField* record = app().addUndoState(UndoField::DropMoveBuffer, "Drop Movebuffer"))
        record->oldMoveBuffer = floating;
    // A drop is these two steps together, blend and empty; the record is finished after both.
    floating.blendInto(*app().getCurrentCel(), app().getDocData());
    app().getMoveBuffer()->clear();
    app().finishUndoState();
    const std::string dropped = celBytes(0);
    ASSERT_NE(dropped, before);
    app().undo(false);
    EXPECT_EQ(celBytes(0), before);
    EXPECT_EQ(app().getMoveBuffer()->favels.size(), 2u);
    app().redo(false);
    EXPECT_EQ(celBytes(0), dropped);
    EXPECT_FALSE(app().getMoveBuffer()->hasContent());
    // The buffer belongs to the app and not to the fixture, so it is emptied for the next test.
    app().getMoveBuffer()->clear();
}

TEST_F(UndoRedo, PastedAndChangedFloatingCellsComeAndGoWithTheirRecords)
{
    MoveBuffer pasted;
    pasted.favels.push_back(app().getCurrentCel()->favels()[3]);
    // The paste's record is opened while nothing floats yet, so undoing it ends with an empty
    // buffer.
    if (UndoField* record = app().addUndoState(UndoField::Paste, "Paste"))
        record->oldMoveBuffer = pasted;
    *app().getMoveBuffer() = pasted;
    app().addUndoState(UndoField::ModifyMovebuffer, "Flip");
    // One cell after the paste, two after the change; the undos go to one and none, and the redos
    // back to two.
    app().getMoveBuffer()->favels.push_back(app().getCurrentCel()->favels()[4]);
    app().finishUndoState();
    app().undo(false);
    EXPECT_EQ(app().getMoveBuffer()->favels.size(), 1u);
    app().undo(false);
    EXPECT_FALSE(app().getMoveBuffer()->hasContent());
    app().redo(false);
    app().redo(false);
    EXPECT_EQ(app().getMoveBuffer()->favels.size(), 2u);
    app().getMoveBuffer()->clear();
}

// An image cel on layer 2, frame 0 (current), and a record of a pixel stroke on it
// that grew its image from 2 x 2 at (1, 1) to 3 x 2 at (0, 1).
class UndoPixels : public UndoRedo {
protected:
    void SetUp() override
    {
        UndoRedo::SetUp();
        // Placing the image cel and making it current belong to the setup; clearUndo() then leaves
        // record() to make the sole record.
        app().setUndoSuspended(true);
        cel = app().justAddCel(2, 0, Cel::ImageCel);
        app().setCel(2, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        before = image(2, 1, 1, 0x11);
        after = image(3, 0, 1, 0x22);
        record(before, after);
    }

    // Records a pixel stroke on the cel from one image to the other, as the brush does.
    void record(const ImageData& from, const ImageData& to)
    {
        // Puts the cel at the start image first, so that the cel and the delta agree when the
        // record opens.
        cel->setImage(from);
        UndoField* record = app().addUndoState(UndoField::PixelPaintSelect, "Pixel Paint");
        record->pixelDelta = from.makeDelta(to);
        // Size and offset of both ends go with the delta: undo looks for the new image and goes
        // back to the old one, redo the reverse.
        record->oldImageSize = QMath::IVec2(from.width, from.height);
        record->oldImageOffset = QMath::IVec2(from.offsetX, from.offsetY);
        record->newImageSize = QMath::IVec2(to.width, to.height);
        record->newImageOffset = QMath::IVec2(to.offsetX, to.offsetY);
        cel->setImage(to);
        app().finishUndoState();
    }

    // An image of width x 2 at (x, y) whose every byte is its index plus seed.
    static ImageData image(int width, int x, int y, int seed)
    {
        ImageData made = ImageData::blank(width, 2);
        // Different neighbouring bytes show a pixel put in the wrong place; the cast wraps above
        // 255, which the small images here do not reach.
        for (int64_t i = 0; i < made.byteCount(); ++i)
            made.pixels[i] = uint8_t(i + seed);
        made.offsetX = x;
        made.offsetY = y;
        return made;
    }

    static std::string pixelsOf(Cel* cel)
    {
        const ImageData* image = cel->image();
        // The byte count is passed with the pointer because pixel bytes may be 0, which would
        // otherwise end the string.
        return std::to_string(image->width) + "x" + std::to_string(image->height) + "@" +
               std::to_string(image->offsetX) + "," + std::to_string(image->offsetY) + ":" +
               std::string(reinterpret_cast<const char*>(image->pixels), size_t(image->byteCount()));
    }

    Cel* cel = nullptr;
    ImageData before;
    ImageData after;
};

TEST_F(UndoPixels, TheDeltaGoesIntoTheRecordsCelWhicheverCelIsCurrent)
{
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_FALSE(app().getUndoState(0)->pixelDelta.hasPixels()); // kept encoded
    app().setUndoSuspended(true);
    app().setCel(0, 0);
    app().setUndoSuspended(false);
    // The cel that is current during the undo; a delta put into it would show here.
    const std::string other = celBytes(0);
    const std::string afterPixels = pixelsOf(cel);
    app().undo(false);
    EXPECT_EQ(cel->image()->width, 2);
    EXPECT_EQ(cel->image()->offsetX, 1);
    // 2 x 2 pixels of 4 bytes make the 16 compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cel->image()->pixels), 16),
              std::string(reinterpret_cast<const char*>(before.pixels), 16));
    EXPECT_EQ(celBytes(0), other);
    app().redo(false);
    EXPECT_EQ(pixelsOf(cel), afterPixels);
}

TEST_F(UndoPixels, ACelWhoseImageChangedSizeSinceIsRefused)
{
    // 4 x 2 now, while the record expects 3 x 2, so its delta does not fit and the image must stay
    // as it is.
    cel->setImage(image(4, 0, 0, 0x33)); // behind the history's back
    const std::string changed = pixelsOf(cel);
    testsupport::ModalAnswerer answerer;
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 1);
    EXPECT_EQ(pixelsOf(cel), changed);
    EXPECT_EQ(answerer.texts().size(), 1);
}

// The first stroke on an expandable image that is not trimmed: its transparent
// margins stay through undo and redo, so each finds the image as its record left it.
TEST_F(UndoPixels, AnUntrimmedExpandableImageComesBackExactlyThroughUndoAndRedo)
{
    app().getLayer(2)->mStatic.imageSizeMode = 1;
    // Drops the record from SetUp, which belongs to other images.
    app().clearUndo();
    ImageData untrimmed = ImageData::blank(4, 4);
    untrimmed.valid = true;
    // Pixel 5 of a 4-wide image is row 1, column 1, and its fourth byte the opacity: 4 * 5 + 3 =
    // 23.
    untrimmed.pixels[4 * 5 + 3] = 0xFF; // one opaque pixel at (1, 1)
    // A copy with its own pixels, so the stroke does not reach into untrimmed.
    ImageData painted = untrimmed.clone();
    painted.pixels[4 * 10] = 0x80; // and a stroke on (2, 2)
    painted.pixels[4 * 10 + 3] = 0xFF;
    cel->setImage(untrimmed);
    const std::string beforeStroke = pixelsOf(cel);
    record(untrimmed, painted);
    const std::string afterStroke = pixelsOf(cel);
    testsupport::ModalAnswerer answerer;
    // An undo that trimmed would leave 1 x 1 at (1, 1) instead of 4 x 4, and the redo would then
    // be refused for the size.
    app().undo(false);
    EXPECT_EQ(pixelsOf(cel), beforeStroke);
    app().redo(false);
    EXPECT_EQ(app().getUndoIndex(), 1) << "the redo was refused";
    EXPECT_EQ(pixelsOf(cel), afterStroke);
    app().undo(false);
    EXPECT_EQ(pixelsOf(cel), beforeStroke);
    EXPECT_TRUE(answerer.texts().empty());
}

} // namespace
