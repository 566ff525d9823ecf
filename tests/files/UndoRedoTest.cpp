// Undo and redo of every kind of edit: undo gives back the document's bytes from
// before the edit, redo those from after it; groups step as one; a step that does
// not fit the document is refused whole.
#include "files/DocumentBytes.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Three plain layers with cels, a group holding a fourth, and a mask on layer 1;
// three frames; some painted cells and an outline.
class UndoRedo : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(3, 3);
        app().setUndoSuspended(true);
        DocData& doc = app().getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        app().adjustCanvasSize();
        Cel* a = app().justAddCel(0, 0, Cel::FavelCel);
        app().justAddCel(0, 2, Cel::FavelCel);
        Cel* b = app().justAddCel(1, 0, Cel::FavelCel);
        app().justAddCel(2, 1, Cel::FavelCel);
        paint(a, 1, 1, 0xFF0000FFu);
        paint(a, 2, 3, 0xFF00FF00u);
        paint(b, 5, 5, 0x80FFFFFFu);
        a->outlines.byIndex(9) = Outline(0xFF00FFFFu, 50, 0, 0);
        Layer* group = app().justAddLayer(Layer::LayerGroup, true);
        Layer* inside = app().justAddLayer(Layer::LayerPlain, true);
        app().moveLayerTimeline(inside->mNumber, group->mNumber, 0);
        app().justAddCel(inside->mNumber, 0, Cel::FavelCel);
        app().addMaskForLayer(1);
        for (int i = 0; i < app().getCelCount(); ++i)
            app().getCelAtIndex(i)->recalcBounds();
        app().setCel(0, 0);
        // Adding a mask opens its owner in the layers panel, which no record keeps.
        for (int n = 0; n < app().getLayerCount(); ++n)
            app().getLayer(n)->expanded = true;
        app().setUndoSuspended(false);
        app().clearUndo();
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        app().copyToPrevoiusState();
        ASSERT_TRUE(app().verifyCels());
    }

    // Both stop at a step that is refused.
    static void undoAll()
    {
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

std::ostream& operator<<(std::ostream& out, const EditCase& c)
{
    return out << c.name;
}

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

const std::vector<EditCase> kEdits = {
    {"PaintStroke",
     [] {
         app().addUndoState(UndoField::Stroke, "Paint");
         Cel* cel = app().getCurrentCel();
         cel->favels()[10].color[3] = 255;
         cel->favels()[9].color[0] = 7; // the painted cell again
         cel->outlines.byIndex(33) = Outline(0xFFFFFFFFu, 20, 0, 0);
         cel->dirtyCache();
     }},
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
         props.firstFrame = 1;
         app().setBasicCelProperties(1, props, true);
     }},
    {"MoveLayerWithinRoot", [] { app().moveLayerTimeline(0, -1, 2); }},
    {"MoveLayerIntoGroup", [] { app().moveLayerTimeline(0, 3, 1); }},
    {"MoveMaskToAnotherLayer", [] { app().moveLayerTimeline(5, 2, 0); }},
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
    {"AddMask", [] { app().addMaskForLayer(0); }},
    {"RemoveLayerWithCels", [] { app().removeLayer(0); }},
    {"RemoveLayerWithMask", [] { app().removeLayer(1); }},
    {"RemoveMask", [] { app().removeLayer(5); }},
    {"RemoveGroupWithChild", [] { app().removeLayer(3); }},
    {"DuplicateLayer", [] { app().duplicateLayer(0, -1, 1); }},
    {"DuplicateLayerWithMask", [] { app().duplicateLayer(1, -1, 99); }},
    {"DuplicateGroup", [] { app().duplicateLayer(3, -1, 0); }},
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
};

class UndoRedoKinds : public UndoRedo, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UndoRedoKinds, UndoGivesBackTheDocumentBeforeAndRedoTheDocumentAfter)
{
    app().setUndoSuspended(true);
    GetParam().setup();
    app().setUndoSuspended(false);
    app().clearUndo();
    app().copyToPrevoiusState();
    const DocumentBytes before = documentBytes();
    GetParam().edit();
    app().finishUndoState();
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

INSTANTIATE_TEST_SUITE_P(EveryEdit, UndoRedoKinds, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

} // namespace
