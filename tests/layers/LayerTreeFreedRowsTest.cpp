// Rows the document frees under a shown tree (a deleted layer or group, an undone
// post effect, another document read): both trees paint, refresh and restore their
// selection without touching the freed rows (the sanitizer build reads every
// access), and each rebuilds once.
#include "layers/LayerTreeFixture.h"

#include "document/Cel.h"
#include "files/UndoField.h"
#include "foundation/Settings.h"
#include "foundation/UtilBinary.h"
#include "support/TestFiles.h"

#include <QSignalSpy>

#include <functional>

namespace {

// Checks that both trees survive having a row's object destroyed by an edit. SetUp builds a plain
// layer, a group and a layer inside it; each test then passes freeUnder one row and the edit that
// frees it. freeUnder selects the row, keeps the selection as locator strings, runs the edit and
// then paints, refreshes and restores, counting model resets throughout. Pointers to freed rows,
// the fixture's members among them, must not be followed after the edit.
class FreedRows : public LayerTreeFixture {
protected:
    void SetUp() override
    {
        LayerTreeFixture::SetUp();
        mPlain = add(Layer::LayerPlain, -1, "plain");
        mGroup = add(Layer::LayerGroup, -1, "group");
        mInside = add(Layer::LayerPlain, mGroup->mNumber, "inside");
        app().setNumAnimationFrames(3);
        app().rebuildFramesAndLayers();
        app().justAddCel(mPlain->mNumber, 0, Cel::FavelCel);
        app().justAddCel(mInside->mNumber, 1, Cel::FavelCel);
        app().clearUndo();
        makeTrees();
        mLayerTree->show();
        mCelTable->show();
    }

    // Expands and selects the row in both trees, runs the edit, then paints, refreshes
    // and restores the selection as the program does after an edit.
    void freeUnder(LayerRow* row, const std::function<void()>& edit)
    {
        mLayerTree->expand(indexOf(*mLayerTree, row));
        mLayerTree->setCurrentIndex(indexOf(*mLayerTree, row));
        mCelTable->setCurrentIndex(indexOf(*mCelTable, row, 1));
        // Kept as text because the row's pointer is dead once the edit has run, while a locator
        // can be looked up again in the changed document.
        const std::string treeSelection = mLayerTree->getCurrentSelectionAsLocatorString();
        const std::string cellSelection = mCelTable->getCurrentSelectionAsLocatorString();
        ASSERT_FALSE(treeSelection.empty());
        // The spies start after the expanding and selecting, so they count only resets from the
        // edit onwards.
        QSignalSpy treeResets(mLayerTree->layerModel(), &QAbstractItemModel::modelReset);
        QSignalSpy cellResets(mCelTable->layerModel(), &QAbstractItemModel::modelReset);

        edit();
        // Painting comes before the refresh on purpose: the views must cope while the document has
        // already dropped the row.
        mLayerTree->grab();
        mCelTable->grab();
        refresh(false);
        mLayerTree->setSelectionFromLocatorString(treeSelection);
        mCelTable->setSelectionFromLocatorString(cellSelection);
        mLayerTree->grab();
        mCelTable->grab();
        // With nothing changed since the last refresh, this one must not rebuild again, or the
        // counts below would be 2.
        refresh(false);

        EXPECT_EQ(treeResets.count(), 1);
        EXPECT_EQ(cellResets.count(), 1);
        EXPECT_FALSE(mLayerTree->mNeedsReset);
    }

    Layer* mPlain = nullptr;
    Layer* mGroup = nullptr;
    Layer* mInside = nullptr;
};

TEST_F(FreedRows, DeletingAnExpandedLayer)
{
    freeUnder(mPlain, [this] { app().removeLayer(mPlain->mNumber); });
    // rowCount() without a parent counts top-level rows, so the layer inside the group adds none.
    EXPECT_EQ(mLayerTree->layerModel()->rowCount(), 2);
}

TEST_F(FreedRows, DeletingAGroupWithItsChild)
{
    // The child needs a visible row to be selected. The edit removes its parent, so the selected
    // row is freed indirectly.
    mGroup->expanded = true;
    refresh(false);
    freeUnder(mInside, [this] { app().removeLayer(mGroup->mNumber); });
    EXPECT_EQ(mLayerTree->layerModel()->rowCount(), app().getLayerCount() + 1);
}

TEST_F(FreedRows, UndoingAnAddedPostEffect)
{
    // The step is opened before the effect is added and finished after it, so that undoing it
    // takes the effect away.
    app().addUndoState(UndoField::ModifyPostProcessSettings, "Add Post Effect");
    ShaderProperties effect;
    effect.name = "Blur";
    mPlain->addPostShader(effect);
    app().finishUndoState();
    mPlain->expanded = true;
    refresh(false);
    ShaderProperties* added = mPlain->getProperty(Layer::FirstPostEffectRow);
    freeUnder(added, [] { app().undo(false); });
    // Post effects start at this row number, so a count equal to it means that none is left.
    EXPECT_EQ(mPlain->getPropertyCount(), Layer::FirstPostEffectRow);
    EXPECT_EQ(LayerModel::rowOf(mLayerTree->currentIndex()), mPlain) << "the freed effect's locator names its layer";
}

TEST_F(FreedRows, ReadingAnotherDocument)
{
    const std::string defaults = testfiles::inHome("defaults.txt");
    testfiles::writeFile(defaults, "");
    Settings::load(defaults);
    if (app().getDrawers().empty())
        app().updateInterfaceForCurrentVersion();
    // The document is written out and read back over itself: the same three layers, but as new
    // objects. That is why the last check compares with getLayer(0) and not with mPlain.
    Util::ByteWriter out;
    ASSERT_TRUE(app().writeDocument(out));
    const std::string path = testfiles::inHome("other.fvd");
    // The size is passed along because the bytes may contain zeros, at which a plain C string
    // would end.
    testfiles::writeFile(path, std::string(out.data(), out.size()));
    freeUnder(mPlain, [&] { ASSERT_TRUE(app().read(path, false)); });
    ASSERT_EQ(app().getLayerCount(), 3);
    EXPECT_EQ(LayerModel::rowOf(mLayerTree->currentIndex()), app().getLayer(0))
        << "the selection comes back on the read document's layer";
}

} // namespace
