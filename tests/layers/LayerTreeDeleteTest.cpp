// Deleting the selection of the layer tree or the cel table: the question each
// selection asks, what OK removes (one undo step) and that Cancel changes nothing.
#include "layers/LayerTreeFixture.h"
#include "support/ModalAnswerer.h"

#include "document/Cel.h"
#include "files/UndoField.h"
#include "layers/ShaderProperties.h"

#include <QMessageBox>

#include <string>

namespace {

using testsupport::ModalAnswerer;

class LayerTreeDelete : public LayerTreeFixture {
protected:
    // Call this once the layers exist and the frames are rebuilt; the tests then look up their
    // indexes in the finished trees.
    void makeTrees()
    {
        LayerTreeFixture::makeTrees();
        selectLikeTheForm();
    }

    // Needs at least one index, because front() is read unchecked. The current index is set first,
    // as setting it can replace the selection; the loop then adds to the selection without
    // clearing it.
    void select(ZwLayerTree& tree, const std::vector<QModelIndex>& indexes)
    {
        tree.setCurrentIndex(indexes.front());
        for (const QModelIndex& index : indexes)
            tree.selectionModel()->select(index, QItemSelectionModel::Select);
    }

    // The question asked, "" for none; answered OK or Cancel.
    static std::string deleteAnswering(ZwLayerTree& tree, QMessageBox::StandardButton answer)
    {
        // Has to exist before hitDelete(), which does not return until its question box is
        // answered.
        ModalAnswerer answerer(answer);
        tree.hitDelete(false);
        return answerer.texts().isEmpty() ? "" : answerer.texts().back().toStdString();
    }

    // Lists the frames that have a key cel of their own, so keys at 0, 2 and 7 give "0 2 7" and
    // held frames are left out.
    static std::string keyFrames(const Layer* layer)
    {
        std::string out;
        for (int f = 0; f < app().getNumAnimationFrames(); ++f)
            if (layer->getKeyCelAtFrame(f))
                out += (out.empty() ? "" : " ") + std::to_string(f);
        return out;
    }

};

TEST_F(LayerTreeDelete, TwoSelectedKeyCelsGoInOneStepAndCancelKeepsThem)
{
    Layer* layer = add(Layer::LayerPlain, -1, "L");
    for (int f : {0, 2, 7})
        app().justAddCel(layer->mNumber, f, Cel::FavelCel);
    app().rebuildFramesAndLayers();
    makeTrees();
    // Drops the steps made while setting up, so that the count of 0 after Cancel speaks for the
    // deletion alone.
    app().clearUndo();
    select(*mCelTable, {indexOf(*mCelTable, layer, 2), indexOf(*mCelTable, layer, 7)});
    EXPECT_EQ(deleteAnswering(*mCelTable, QMessageBox::Cancel), "Delete the selected items?");
    EXPECT_EQ(keyFrames(layer), "0 2 7");
    EXPECT_EQ(app().getUndoCount(), 0);
    // The selection is not made again: it has to survive the Cancel for this call to delete the
    // same two cels.
    deleteAnswering(*mCelTable, QMessageBox::Ok);
    EXPECT_EQ(keyFrames(layer), "0");
    EXPECT_EQ(newestStep(), "Delete Keyframes");
    app().undo(false);
    EXPECT_EQ(keyFrames(layer), "0 2 7") << "one step";
}

TEST_F(LayerTreeDelete, AHeldFrameShiftsTheLaterCelsOnlyWhenThereAreSome)
{
    Layer* layer = add(Layer::LayerPlain, -1, "L");
    app().justAddCel(layer->mNumber, 0, Cel::FavelCel);
    app().rebuildFramesAndLayers();
    makeTrees();
    // Frame 2 has no key and holds the cel from frame 0, so there is no cel to remove here, just a
    // frame to close up.
    app().setCel(layer->mNumber, 2);
    select(*mCelTable, {indexOf(*mCelTable, layer, 2)});
    EXPECT_EQ(deleteAnswering(*mCelTable, QMessageBox::Ok), "") << "no later cel: nothing to ask";
    EXPECT_EQ(keyFrames(layer), "0");

    // With a later key at 4 the deletion has something to move: closing up frame 2 brings that key
    // to 3, and the user is asked first.
    app().justAddCel(layer->mNumber, 4, Cel::FavelCel);
    app().rebuildFramesAndLayers();
    refresh(false);
    app().setCel(layer->mNumber, 2);
    select(*mCelTable, {indexOf(*mCelTable, layer, 2)});
    EXPECT_EQ(deleteAnswering(*mCelTable, QMessageBox::Ok), "Remove this empty cel and shift other cels to the left?");
    EXPECT_EQ(keyFrames(layer), "0 3");
}

TEST_F(LayerTreeDelete, AKeyAtFrameZeroIsResetAfterItsOwnQuestion)
{
    Layer* layer = add(Layer::LayerPlain, -1, "L");
    // The opacity row is picked by its index below, so the layer is expanded both in its own flag
    // and in the view.
    layer->expanded = true;
    app().justAddCel(layer->mNumber, 0, Cel::FavelCel);
    // Puts an opacity key of 0.25 at frame 0, a value that differs from the 1.0 expected after the
    // reset.
    Layer::DynamicProps d = layer->dynamicData(0, true);
    d.opacityKey = true;
    d.opacity = 0.25f;
    layer->setTimeData(d, 0, false, false);
    app().rebuildFramesAndLayers();
    makeTrees();
    mLayerTree->expand(indexOf(*mLayerTree, layer));
    refresh(false);
    app().setCel(layer->mNumber, 0);
    ShaderProperties* opacity = layer->getProperty(Layer::OpacityRow);
    select(*mCelTable, {indexOf(*mCelTable, opacity, 0)});
    EXPECT_EQ(deleteAnswering(*mCelTable, QMessageBox::Ok), "Reset this key value for " + opacity->name + "?");
    EXPECT_FLOAT_EQ(layer->dynamicData(0, true).opacity, 1.0f);
}

TEST_F(LayerTreeDelete, LayersAskByTheirKindAndAGroupWithItsChildGoesOnce)
{
    Layer* plain = add(Layer::LayerPlain, -1, "P");
    Layer* group = add(Layer::LayerGroup, -1, "G");
    Layer* child = add(Layer::LayerPlain, group->mNumber, "C");
    Layer* mask = addMask(plain);
    app().rebuildFramesAndLayers();
    makeTrees();
    group->expanded = true;
    mLayerTree->expand(indexOf(*mLayerTree, group));
    refresh(false);

    select(*mLayerTree, {indexOf(*mLayerTree, group)});
    EXPECT_EQ(deleteAnswering(*mLayerTree, QMessageBox::Cancel),
              "Delete the selected group?  This will delete all its children too.");
    // The selected row is the plain layer's, but setCel has made its mask current, and the
    // question is about the mask.
    app().setCel(mask->mNumber, 0);
    select(*mLayerTree, {indexOf(*mLayerTree, plain)});
    EXPECT_EQ(deleteAnswering(*mLayerTree, QMessageBox::Cancel), "Delete the selected mask?");
    EXPECT_EQ(app().getLayerCount(), 4) << "Cancel changes nothing";

    // The child named with its group: the group's removal takes it along.
    mLayerTree->clearSelection();
    // The child is named before its group, so the removal has to cope with both being listed. Of
    // the four layers, P and its mask remain, which leaves the root with one child.
    select(*mLayerTree, {indexOf(*mLayerTree, child), indexOf(*mLayerTree, group)});
    EXPECT_EQ(deleteAnswering(*mLayerTree, QMessageBox::Ok), "Delete the selected layers?");
    EXPECT_EQ(app().getLayerCount(), 2);
    EXPECT_EQ(root()->mChildren.size(), 1u);
    EXPECT_TRUE(app().verifyCels());
}

} // namespace
