// The layer tree as a view: when a refresh rebuilds it (the checksums), what comes
// back after a rebuild (expansion), the columns each mode shows, the selection as
// locator text, the current row, and the two trees of a pair expanding together.
#include "layers/LayerTreeFixture.h"

#include "document/Cel.h"
#include "layers/LayerTreeLayerWidget.h"
#include "ui_LayerDisplay.h"

#include <QLabel>
#include <QSignalSpy>

#include <functional>

namespace {

// Drives a pair of trees over a two-layer document and checks what a refresh rebuilds, keeps and
// restores. Edits go into the document first, then the frames and layers are rebuilt where rows or
// columns changed, and then refresh is called: with false it resets the model only if needed, with
// true it does so regardless. Spies on the model's reset signal tell the two apart. As the newest
// layer is at the top, under the Document Properties row, B starts in row 1 and A in row 2.
class LayerTreeView : public LayerTreeFixture {
protected:
    void SetUp() override
    {
        LayerTreeFixture::SetUp();
        mA = add(Layer::LayerPlain, -1, "A");
        mB = add(Layer::LayerPlain, -1, "B");
        app().setNumAnimationFrames(6);
        app().rebuildFramesAndLayers();
        makeTrees();
    }

    // How many times a refresh of the layer tree after the edit reset its model.
    int resetsAfter(const std::function<void()>& edit)
    {
        // The spy listens before the edit runs, so a reset caused by the edit itself or by the
        // rebuild would be counted as well.
        QSignalSpy resets(mLayerTree->layerModel(), &QAbstractItemModel::modelReset);
        edit();
        app().rebuildFramesAndLayers();
        mLayerTree->refresh(false);
        return resets.count();
    }

    // The fallback text lets a test check that a row has no widget, as well as what its label
    // says.
    QString shownName(Layer* layer)
    {
        auto* widget = qobject_cast<LayerTreeLayerWidget*>(mLayerTree->indexWidget(indexOf(*mLayerTree, layer)));
        return widget ? widget->form().mNameLabel->text() : QString("(no row widget)");
    }

    Layer* mA = nullptr;
    Layer* mB = nullptr;
};

TEST_F(LayerTreeView, ARefreshResetsOnlyWhenTheRowObjectsChanged)
{
    // Names an edit and the number of model resets the refresh after it may cause.
    struct Case {
        const char* edit;
        std::function<void()> run;
        int resets;
    };
    // The cases run in this order on one document and build on each other. Each ends in a refresh,
    // so a reset is charged to its own edit. Edits that keep the existing row objects in place,
    // even an added layer, need none. The deletion takes the last layer, so mA is still there for
    // the name check at the end.
    const std::vector<Case> cases = {
        {"nothing", [] {}, 0},
        {"an appended layer", [] { add(Layer::LayerPlain, -1, "C"); }, 0},
        {"a rename",
         [this] {
             // A changed copy is handed over whole, so the layer's other settings stay as they
             // are.
             Layer::StaticProps props = mA->mStatic;
             props.name = "renamed";
             app().setStaticLayerProperties(mA->mNumber, props, true);
         },
         0},
        {"a visibility flag", [this] { mB->mStatic.visible = false; }, 0},
        {"a post effect", [this] { mA->addPostShader(ShaderProperties()); }, 1},
        {"a blend change",
         [this] {
             Layer::StaticProps props = mB->mStatic;
             props.blendMode = "Multiply";
             app().setStaticLayerProperties(mB->mNumber, props, true);
         },
         1},
        {"renumbering", [this] { app().setLayerNumber(mA->mNumber, 1); }, 1},
        {"a deletion", [] { app().removeLayer(app().getLayerCount() - 1); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resetsAfter(c.run), c.resets) << c.edit;
    // The rename caused no reset, so the existing widget must have been updated in place.
    EXPECT_EQ(shownName(mA), "renamed") << "the row widget picks the name up";
}

TEST_F(LayerTreeView, AnAppendedLayerAppearsWithItsRowsAndKeepsTheSelection)
{
    // A is made current, so the selection has a row to follow when C is inserted above it.
    mLayerTree->setCurrentIndex(indexOf(*mLayerTree, mA));
    Layer* c = add(Layer::LayerPlain, -1, "C");
    app().rebuildFramesAndLayers();
    mLayerTree->refresh(false);
    EXPECT_EQ(LayerModel::rowOf(mLayerTree->currentIndex()), mA) << "moved down a row with its layer";
    // Row 0 is Document Properties; C takes row 1, B moves to 2 and A from 2 to 3.
    EXPECT_EQ(mLayerTree->currentIndex().row(), 3);
    EXPECT_TRUE(mLayerTree->visualRect(indexOf(*mLayerTree, c)).isValid());
    EXPECT_EQ(shownName(c), "C");
}

TEST_F(LayerTreeView, ExpansionComesBackAfterAReset)
{
    Layer* group = add(Layer::LayerGroup, -1, "G");
    Layer* inside = add(Layer::LayerPlain, group->mNumber, "inside");
    app().rebuildFramesAndLayers();
    // Expanding through the tree also sets the layer's own flag, which outlives the model reset.
    mLayerTree->expand(indexOf(*mLayerTree, group));
    EXPECT_TRUE(group->expanded);
    // A model reset makes a view forget which rows were open, so the open group here was expanded
    // again after it, in both trees.
    refresh(true);
    EXPECT_TRUE(mLayerTree->isExpanded(indexOf(*mLayerTree, group)));
    EXPECT_TRUE(mCelTable->isExpanded(indexOf(*mCelTable, group)));
    EXPECT_FALSE(mLayerTree->isExpanded(indexOf(*mLayerTree, inside)));
    // The closed state has to survive as well: a reset must not simply open every group.
    mLayerTree->collapse(indexOf(*mLayerTree, group));
    refresh(true);
    EXPECT_FALSE(mLayerTree->isExpanded(indexOf(*mLayerTree, group)));
}

TEST_F(LayerTreeView, HiddenPropertyRowsStayHidden)
{
    mLayerTree->expand(indexOf(*mLayerTree, mA));
    // The row is hidden under its parent, so the parent's index is needed. It is looked up anew
    // after the refresh below, because a reset invalidates older indices.
    const QModelIndex a = indexOf(*mLayerTree, mA);
    EXPECT_TRUE(mLayerTree->isRowHidden(Layer::BlendRow, a)) << "Normal blending has no parameters to show";
    EXPECT_FALSE(mLayerTree->isRowHidden(Layer::OpacityRow, a));
    refresh(true);
    EXPECT_TRUE(mLayerTree->isRowHidden(Layer::BlendRow, indexOf(*mLayerTree, mA)));
}

TEST_F(LayerTreeView, AnOpenRowsPropertyRowsFollowTheDocumentWithoutAReset)
{
    mLayerTree->expand(indexOf(*mLayerTree, mA));
    ASSERT_FALSE(mLayerTree->isRowHidden(Layer::GlowRow, indexOf(*mLayerTree, mA)));
    QSignalSpy resets(mLayerTree->layerModel(), &QAbstractItemModel::modelReset);
    // This document setting hides the glow row without changing any row object, so an unforced
    // refresh has to apply it, and take it back, with no reset.
    app().getDocData().glowOff = 1;
    mLayerTree->refresh(false);
    EXPECT_TRUE(mLayerTree->isRowHidden(Layer::GlowRow, indexOf(*mLayerTree, mA)));
    app().getDocData().glowOff = 0;
    mLayerTree->refresh(false);
    EXPECT_FALSE(mLayerTree->isRowHidden(Layer::GlowRow, indexOf(*mLayerTree, mA)));
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(LayerTreeView, RowWidgetsAreBuiltForTheRowsOnScreenAndReused)
{
    // With A and B this makes 42 rows of 40 pixels, 1680 in all, of which a 400 pixel view holds
    // about ten.
    for (int i = 0; i < 40; ++i)
        add(Layer::LayerPlain, -1, "L" + std::to_string(i));
    app().rebuildFramesAndLayers();
    mLayerTree->show();
    refresh(true);
    // Counts the tree's layer widgets wherever they are, scrolled out of view or not, so any built
    // too many would show up.
    const auto widgets = [this] { return mLayerTree->findChildren<LayerTreeLayerWidget*>().size(); };
    const int onScreen = widgets();
    // The bounds are loose, so headers and partly visible rows do not matter, yet far below the 42
    // that building every row would give.
    EXPECT_GT(onScreen, 3);
    EXPECT_LT(onScreen, 20) << "42 layers of 40 pixels in a 400 pixel view";
    // The highest number is the topmost row and number 0 the lowest, so one is in view at the
    // start and the other is not.
    Layer* top = app().getLayer(app().getLayerCount() - 1);
    const QModelIndex topRow = indexOf(*mLayerTree, top);
    QWidget* topWidget = mLayerTree->indexWidget(topRow);
    ASSERT_NE(topWidget, nullptr);
    EXPECT_EQ(topWidget->geometry(), mLayerTree->visualRect(topRow)) << "the widget spans its row";
    Layer* bottom = app().getLayer(0);
    EXPECT_EQ(shownName(bottom), "(no row widget)");
    mLayerTree->scrollToBottom();
    EXPECT_EQ(shownName(bottom), "A") << "a row coming into view gets its widget";
    // Counted after scrolling, as new rows came into view; the reset that follows must take up
    // these widgets again.
    const int scrolled = widgets();
    refresh(true);
    EXPECT_EQ(widgets(), scrolled) << "a reset builds no new widgets";
    EXPECT_EQ(shownName(bottom), "A");
}

TEST_F(LayerTreeView, TheLayerTreeShowsOnlyTheNameColumnAlsoForNewFrames)
{
    // Goes by the hidden flag and not by the width, so a column of width 0 still counts as shown.
    const auto shown = [](ZwLayerTree& tree) {
        std::vector<int> columns;
        for (int c = 0; c < tree.layerModel()->columnCount(); ++c) {
            if (!tree.isColumnHidden(c))
                columns.push_back(c);
        }
        return columns;
    };
    EXPECT_EQ(shown(*mLayerTree), std::vector<int>{0});
    app().setNumAnimationFrames(9);
    app().rebuildFramesAndLayers();
    refresh(false);
    // Nine frames and the name column make ten. The new columns must arrive hidden in the layer
    // tree.
    EXPECT_EQ(mLayerTree->layerModel()->columnCount(), 10);
    EXPECT_EQ(shown(*mLayerTree), std::vector<int>{0});
    EXPECT_EQ(shown(*mCelTable).size(), 10u);
    // The cel table keeps its name column in the view and gives it no width, so all ten columns
    // count as shown above.
    EXPECT_EQ(mCelTable->columnWidth(0), 0) << "the cel table's name column collapses";
    EXPECT_EQ(mCelTable->columnWidth(4), mTimeline.columnWidth);
}

TEST_F(LayerTreeView, SelectionAsLocatorText)
{
    const std::string a = mA->locator(-1).toString();
    const std::string b = mB->locator(-1).toString();
    // Each locator is 32 characters long, so the text holds 32 + 32 + 6 = 70, and the incomplete
    // rest is ignored.
    mLayerTree->setSelectionFromLocatorString(a + b + "123456");
    EXPECT_EQ(mLayerTree->selectionModel()->selectedIndexes().size(), 2) << "70 characters: two locators";
    // The first locator in the text names the row that becomes current.
    EXPECT_EQ(LayerModel::rowOf(mLayerTree->currentIndex()), mA);
    const std::string back = mLayerTree->getCurrentSelectionAsLocatorString();
    EXPECT_EQ(back.size(), 64u);
    // Either locator may come first in the text, so each is only searched for.
    EXPECT_NE(back.find(a), std::string::npos);
    EXPECT_NE(back.find(b), std::string::npos);

    // No layer has the number 40, so the text is well formed but finds no row, and the two
    // selected rows stay.
    mLayerTree->setSelectionFromLocatorString(Locator(Locator::LayerRowKind, 40, -1, -1).toString());
    EXPECT_EQ(mLayerTree->selectionModel()->selectedIndexes().size(), 2) << "naming nothing keeps the selection";

    QItemSelectionModel& cells = *mCelTable->selectionModel();
    const QModelIndex row = indexOf(*mCelTable, mA, 2);
    // Frame 2 is in column 3, because the name takes column 0. The next cell, column 4, is
    // therefore frame 3.
    ASSERT_EQ(row.column(), 3);
    cells.select(row, QItemSelectionModel::ClearAndSelect);
    cells.select(row.sibling(row.row(), 4), QItemSelectionModel::Select);
    EXPECT_EQ(mCelTable->getCurrentSelectionAsLocatorString(), mA->locator(2).toString() + mA->locator(3).toString());
    const std::string cellText = mCelTable->getCurrentSelectionAsLocatorString();
    // Cleared first, so the selection read back can only come from the text.
    cells.clearSelection();
    mCelTable->setSelectionFromLocatorString(cellText);
    EXPECT_EQ(mCelTable->getCurrentSelectionAsLocatorString(), cellText) << "restored at the same columns";
}

TEST_F(LayerTreeView, FollowsTheCurrentLayerAndFrame)
{
    // Makes B at frame 3 current in the document only; each tree takes it over when updateUI is
    // called.
    app().setCel(mB->mNumber, 3);
    mLayerTree->updateUI();
    mCelTable->updateUI();
    EXPECT_EQ(LayerModel::rowOf(mLayerTree->currentIndex()), mB);
    EXPECT_EQ(LayerModel::rowOf(mCelTable->currentIndex()), mB);
    // Frame 3 plus the name column gives column 4.
    EXPECT_EQ(mCelTable->currentIndex().column(), 4);

    mLayerTree->setSelectionFromLocatorString(mA->locator(-1).toString() + mB->locator(-1).toString());
    // A is already one of the two selected rows, so following it must not shrink the selection to
    // A alone.
    app().setCel(mA->mNumber, 3);
    mLayerTree->updateUI();
    EXPECT_EQ(mLayerTree->selectionModel()->selectedIndexes().size(), 2) << "a selected row among several";
}

TEST_F(LayerTreeView, WithoutLayersTheDocumentPropertiesRowIsCurrent)
{
    // The higher number goes first, so 0 still names a layer at the second call.
    app().removeLayer(1);
    app().removeLayer(0);
    refresh(false);
    ASSERT_EQ(app().getLayerCount(), 0);
    mLayerTree->updateUI();
    EXPECT_EQ(mLayerTree->currentIndex().data().toString(), "Document Properties");
    mCelTable->updateUI();
    EXPECT_EQ(mCelTable->currentIndex().row(), 0);
    // The cel table falls back to row 0 too, but stays in the current frame's column, one to the
    // right of its number because of the name column.
    EXPECT_EQ(mCelTable->currentIndex().column(), app().getCurrentFrame() + 1);
}

TEST_F(LayerTreeView, ExpandingOneTreeExpandsTheTwin)
{
    Layer* group = add(Layer::LayerGroup, -1, "G");
    add(Layer::LayerPlain, group->mNumber, "inside");
    app().rebuildFramesAndLayers();
    refresh(false);
    ASSERT_TRUE(mCelTable->isExpanded(indexOf(*mCelTable, group))) << "a new group starts open";
    QTreeView& plain = *mLayerTree; // as a click on the branch does
    // Goes past any collapse or expand of the tree's own, so the layer's flag and the twin must
    // follow from the view's signals.
    plain.QTreeView::collapse(indexOf(*mLayerTree, group));
    EXPECT_FALSE(group->expanded);
    EXPECT_FALSE(mCelTable->isExpanded(indexOf(*mCelTable, group)));
    plain.QTreeView::expand(indexOf(*mLayerTree, group));
    EXPECT_TRUE(group->expanded);
    EXPECT_TRUE(mCelTable->isExpanded(indexOf(*mCelTable, group)));
}

TEST_F(LayerTreeView, AStaleRowRebuildsTheViewOnce)
{
    // Sets the mark by hand. No row has changed, so the reset counted below is due to the mark
    // alone.
    mLayerTree->mNeedsReset = true;
    QSignalSpy resets(mLayerTree->layerModel(), &QAbstractItemModel::modelReset);
    mLayerTree->refresh(false);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_FALSE(mLayerTree->mNeedsReset);
    mLayerTree->refresh(false);
    // The first refresh used up the mark, so the second finds nothing to do.
    EXPECT_EQ(resets.count(), 1);
    // Now two reasons to rebuild come together, the mark and the forced refresh, and they must add
    // one reset, not two.
    mLayerTree->mNeedsReset = true;
    mLayerTree->refresh(true);
    EXPECT_EQ(resets.count(), 2) << "a forced refresh rebuilds once";
    EXPECT_FALSE(mLayerTree->mNeedsReset) << "and answers the mark";
}

TEST_F(LayerTreeView, RefreshGuardsTheTimelinesSignals)
{
    // Starts false, so the check also fails if the reset never happens.
    bool ignoringAtReset = false;
    // Takes the state at the moment the reset begins; after refresh returns, both guards are
    // already lifted again.
    QObject::connect(mLayerTree->layerModel(), &QAbstractItemModel::modelAboutToBeReset,
                     [&] { ignoringAtReset = mTimeline.ignoringSignals() && mLayerTree->isBusy(); });
    mLayerTree->refresh(true);
    EXPECT_TRUE(ignoringAtReset);
    EXPECT_FALSE(mTimeline.ignoringSignals()) << "put back";
    EXPECT_FALSE(mLayerTree->isBusy());
}

} // namespace
