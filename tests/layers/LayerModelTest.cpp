// The layer tree's item model: rows and columns as the document holds them, the
// cells' data and flags, the property switch with its undo step, the drag keys, and
// rows that the document freed.
#include "layers/LayerTreeFixture.h"

#include "document/Cel.h"
#include "files/UndoField.h"

#include <QAbstractItemModelTester>
#include <QMimeData>

#include <memory>

namespace {

// Builds a layer tree over the fixture's document and asks its item model the questions a Qt view
// would ask. Tests change the document first and then read rows, columns, flags and drag data
// through model indexes, which LayerModel::rowOf turns back into the document's own objects.
// Column 0 is the name column and column f + 1 stands for frame f, while row 0 at the top level is
// the document's property group. Some tests refresh the tree after a change, and others read the
// model directly.
class LayerModelTest : public LayerTreeFixture {
protected:
    void SetUp() override
    {
        LayerTreeFixture::SetUp();
        mTree = std::make_unique<ZwLayerTree>(nullptr);
    }
    void TearDown() override
    {
        // The tree goes before the fixture's teardown, the reverse of SetUp, so it never outlives
        // what the fixture set up for it.
        mTree.reset();
        LayerTreeFixture::TearDown();
    }

    LayerModel& model() { return *mTree->layerModel(); }
    QString text(const QModelIndex& index, int role = Qt::DisplayRole) { return model().data(index, role).toString(); }
    QModelIndex top(int row, int column = 0) { return model().index(row, column); }

    std::unique_ptr<ZwLayerTree> mTree;
};

TEST_F(LayerModelTest, RowsFollowTheDocumentsTree)
{
    EXPECT_EQ(model().rowCount(), 1) << "no layers";
    EXPECT_EQ(text(top(0)), "Document Properties");
    // The group row has one child per property set of the root, in the same order, so child 0 is
    // getProperty(0).
    EXPECT_EQ(model().rowCount(top(0)), root()->getPropertyCount());
    EXPECT_EQ(LayerModel::rowOf(model().index(0, 0, top(0))), root()->getProperty(0));
    EXPECT_EQ(model().parent(model().index(2, 0, top(0))), top(0)) << "the root's sets hang under its group row";

    Layer* a = add(Layer::LayerPlain, -1, "A");
    Layer* b = add(Layer::LayerPlain, -1, "B");
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(LayerModel::rowOf(top(1)), b) << "the topmost first";
    EXPECT_EQ(LayerModel::rowOf(top(2)), a);
    EXPECT_FALSE(model().parent(top(1)).isValid());

    // A mask takes child row 0 and pushes each property set down by one. With it, property p sits
    // at row p + 1, which is why the effect, property 5, is looked up at row 6 below.
    Layer* mask = addMask(a);
    ShaderProperties effect;
    effect.name = "Blur";
    a->addPostShader(effect);
    const QModelIndex aIndex = top(2);
    ASSERT_EQ(model().rowCount(aIndex), 7) << "mask, four built-in sets, blend set, effect";
    EXPECT_EQ(LayerModel::rowOf(model().index(0, 0, aIndex)), mask);
    const QModelIndex effectIndex = model().index(6, 0, aIndex);
    EXPECT_EQ(LayerModel::rowOf(effectIndex), a->getProperty(5));
    EXPECT_EQ(a->getProperty(5)->name, "Blur");
    EXPECT_EQ(model().parent(effectIndex), aIndex);
    EXPECT_EQ(model().parent(model().index(0, 0, aIndex)), aIndex) << "a plain layer's mask";

    Layer* group = add(Layer::LayerGroup, -1, "G");
    Layer* inside = add(Layer::LayerPlain, group->mNumber, "inside");
    Layer* groupMask = addMask(group);
    // The group was added last, so it is now the topmost layer and takes row 1, right under the
    // document's property row.
    const QModelIndex groupIndex = top(1);
    EXPECT_EQ(text(model().index(0, 0, groupIndex)), "Group Properties");
    // Row 0 of a group is its property group row, so the layers inside it start at row 1.
    EXPECT_EQ(LayerModel::rowOf(model().index(1, 0, groupIndex)), inside);
    const QModelIndex groupProperties = model().index(0, 0, groupIndex);
    EXPECT_EQ(LayerModel::rowOf(model().index(0, 0, groupProperties)), groupMask);
    EXPECT_EQ(model().parent(model().index(0, 0, groupProperties)), groupProperties)
        << "a group's mask hangs under its property group row";
    EXPECT_EQ(text(aIndex), "") << "a layer's row widget shows its name";
}

TEST_F(LayerModelTest, PassesQtsModelChecks)
{
    Layer* a = add(Layer::LayerPlain, -1, "A");
    addMask(a);
    Layer* group = add(Layer::LayerGroup, -1, "G");
    add(Layer::LayerPlain, group->mNumber, "inside");
    addMask(group);
    add(Layer::LayerAdjustment, -1, "adjust");
    app().setNumAnimationFrames(4);
    app().getDocData().propertyLooping = 1;
    app().rebuildFramesAndLayers();
    // The tester listens to the model's signals and aborts on a broken rule, so it has to exist
    // before the refreshes that follow. They cover both a refresh(true) and a refresh(false) after
    // a layer was appended.
    QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    mTree->refresh(true);
    add(Layer::LayerPlain, -1, "appended");
    app().rebuildFramesAndLayers();
    mTree->refresh(false);
}

// A listener that makes its own index of a row as the layout is about to change (the
// selection model does, from its ranges) must not take the row's place from an index
// held before: two in one place are let go together, and the one held before would
// no longer follow its row (and would outlive the model).
TEST_F(LayerModelTest, AnIndexHeldBeforeAnAppendFollowsItsRow)
{
    Layer* a = add(Layer::LayerPlain, -1, "A");
    app().rebuildFramesAndLayers();
    mTree->refresh(true);
    // Column 1 is frame 0. A name column index would not show whether the column is kept along
    // with the row.
    const QPersistentModelIndex held = top(LayerModel::rowNumberOf(a), 1);
    std::vector<QPersistentModelIndex> madeMeanwhile;
    // Plays the selection model's part: it makes a second persistent index for the same cell just
    // before the layout changes, while the held one still exists.
    QObject::connect(&model(), &QAbstractItemModel::layoutAboutToBeChanged,
                     [&] { madeMeanwhile.emplace_back(top(LayerModel::rowNumberOf(a), 1)); });
    for (const char* name : {"B", "C", "D"}) {
        add(Layer::LayerPlain, -1, name);
        app().rebuildFramesAndLayers();
        mTree->refresh(false);
        // Letting the listener's indexes go before the checks leaves the held one to show by
        // itself that it was moved.
        madeMeanwhile.clear();
        // Each new layer goes on top, so A's row grows by one each time: from row 1 it moves to 2,
        // 3 and 4 after B, C and D.
        EXPECT_EQ(held.row(), LayerModel::rowNumberOf(a)) << "after " << name;
        EXPECT_EQ(held.column(), 1);
        EXPECT_EQ(LayerModel::rowOf(held), a);
    }
}

TEST_F(LayerModelTest, ColumnsAreFramesAndTheLoopBackColumn)
{
    Layer* layer = add(Layer::LayerPlain);
    app().setNumAnimationFrames(10);
    app().rebuildFramesAndLayers();
    Cel* cel = app().justAddCel(layer->mNumber, 0, Cel::FavelCel);
    ASSERT_NE(cel, nullptr);
    struct Case {
        int looping;
        int columns;
    };
    // The name column and ten frames make 11 columns. Only looping value 1 adds the loop-back
    // column, for 12; value 2 does not.
    for (const Case& c : {Case{0, 11}, Case{1, 12}, Case{2, 11}}) {
        app().getDocData().propertyLooping = uint8_t(c.looping);
        EXPECT_EQ(model().columnCount(), c.columns) << "looping " << c.looping;
    }
    app().getDocData().propertyLooping = 1;
    // With ten frames, columns 1 to 10 are frames 0 to 9, so column 11 is the loop-back column. It
    // shows the cel of frame 0 again but takes no selection or drag.
    const QModelIndex loopBack = top(1, 11);
    EXPECT_EQ(text(loopBack, Qt::ToolTipRole), QString("Cel %1 in layer %2, frame 0").arg(cel->mIndex).arg(layer->mNumber));
    EXPECT_FALSE(model().data(loopBack, Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_EQ(model().flags(loopBack), Qt::NoItemFlags);
    EXPECT_NE(model().flags(top(1, 10)), Qt::NoItemFlags);
    // Column 1 is frame 0 itself, so its tip must equal that of the loop-back column.
    EXPECT_EQ(text(top(1, 1), Qt::ToolTipRole), text(loopBack, Qt::ToolTipRole));
    EXPECT_EQ(text(top(1, 5), Qt::ToolTipRole), QString("Cel %1 in layer %2, frame 4").arg(cel->mIndex).arg(layer->mNumber))
        << "a cel held from its key";
}

TEST_F(LayerModelTest, NameColumnTips)
{
    add(Layer::LayerPlain, -1, "plain");
    add(Layer::LayerGroup, -1, "group");
    // The group was added after the plain layer and therefore comes first, at row 1.
    EXPECT_EQ(text(top(1), Qt::ToolTipRole), "Folder Icon");
    EXPECT_EQ(text(top(2), Qt::ToolTipRole), "plain");
    app().getDocData().showTimeline = 1;
    EXPECT_EQ(text(top(2), Qt::ToolTipRole), "") << "the timeline view shows no name tips";
    // Back to 0, so that the next check fails to find a tip only because the timeline is gone and
    // not because of this setting.
    app().getDocData().showTimeline = 0;
    LayerTreeTimeline::install(nullptr);
    EXPECT_EQ(text(top(2), Qt::ToolTipRole), "") << "nor does a tree without a timeline";
    EXPECT_FALSE(model().data(top(2), Qt::CheckStateRole).isValid());
}

TEST_F(LayerModelTest, FlagsDecideWhatDragsAndWhatTakesDrops)
{
    Layer* layer = add(Layer::LayerPlain);
    Layer* mask = addMask(layer);
    add(Layer::LayerGroup);
    app().setNumAnimationFrames(4);
    app().rebuildFramesAndLayers();
    app().justAddCel(layer->mNumber, 1, Cel::FavelCel);
    // The mask hangs under its layer and takes no top-level row, so the group is row 1 and the
    // layer row 2.
    const QModelIndex layerRow = top(2);
    const QModelIndex groupRow = top(1);
    // The mask is child 0, which puts property 0 at child row 1.
    const QModelIndex opacity = model().index(1, 0, layerRow);
    // The flag is set for frame 3, so it has to show at column 4. Column 3, which is frame 2, must
    // stay undraggable.
    layer->getProperty(0)->keyFlags[3] = 1;
    const auto drags = [&](const QModelIndex& i) { return bool(model().flags(i) & Qt::ItemIsDragEnabled); };
    const auto drops = [&](const QModelIndex& i) { return bool(model().flags(i) & Qt::ItemIsDropEnabled); };
    EXPECT_TRUE(drags(layerRow));
    EXPECT_FALSE(drags(layerRow.sibling(2, 1)));
    EXPECT_TRUE(drags(top(2, 2))) << "the key cel at frame 1";
    // Frame 2 still shows the cel keyed at frame 1, but only the frame that holds the key can be
    // dragged.
    EXPECT_FALSE(drags(top(2, 3))) << "held, not keyed";
    EXPECT_FALSE(drops(layerRow));
    EXPECT_TRUE(drops(groupRow));
    EXPECT_TRUE(drops(top(1, 3)));
    EXPECT_TRUE(drags(opacity));
    EXPECT_FALSE(drops(opacity));
    EXPECT_TRUE(drags(opacity.sibling(1, 4)) && drops(opacity.sibling(1, 4))) << "keyed at frame 3";
    EXPECT_FALSE(drags(opacity.sibling(1, 3)));
    const QModelIndex maskRow = model().index(0, 0, layerRow);
    ASSERT_EQ(LayerModel::rowOf(maskRow), mask);
    // A mask row can be selected but neither dragged nor dropped on, unlike the property rows
    // beside it.
    EXPECT_FALSE(drags(maskRow) || drops(maskRow));
    EXPECT_TRUE(model().flags(maskRow) & Qt::ItemIsSelectable);
    const QModelIndex properties = model().index(0, 0, groupRow);
    EXPECT_FALSE(drags(properties) || drops(properties));
}

TEST_F(LayerModelTest, ThePropertySwitchRecordsOneStepOnlyForAChange)
{
    Layer* layer = add(Layer::LayerPlain);
    ShaderProperties* glow = layer->getProperty(1);
    // Switched off first, so that the Unchecked request below asks for the state the set already
    // has. The model must answer true to that and still record nothing.
    glow->enabled = false;
    // This layer has no mask, so property 1 is at child row 1 without the shift by one.
    const QModelIndex glowRow = model().index(1, 0, top(1));
    ASSERT_EQ(LayerModel::rowOf(glowRow), glow);
    EXPECT_TRUE(model().setData(glowRow, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_FALSE(model().setData(glowRow, Qt::Checked, Qt::EditRole)) << "only the check state";
    EXPECT_FALSE(glow->enabled);

    EXPECT_TRUE(model().setData(glowRow, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(glow->enabled);
    ASSERT_GT(app().getUndoCount(), 0);
    // The one step may be made of several undo states. They share a link name, and a single undo
    // has to take all of them back, down to index 0.
    for (int i = 0; i < app().getUndoCount(); ++i)
        EXPECT_EQ(app().getUndoState(i)->linkName, "Property State Toggled");
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0) << "one step";
    EXPECT_FALSE(layer->getProperty(1)->enabled);
}

TEST_F(LayerModelTest, DragKeysOfALayerRowAndOfACel)
{
    // The filler's 17 cels take indexes 0 to 16, so the dragged layer's cel gets 17. An index that
    // differs from its frame, 2, shows up any mix-up between the Frame and CelIndex formats.
    Layer* filler = add(Layer::LayerPlain, -1, "filler");
    Layer* layer = add(Layer::LayerPlain, -1, "dragged");
    app().setNumAnimationFrames(18);
    app().rebuildFramesAndLayers();
    for (int f = 0; f < 17; ++f)
        app().justAddCel(filler->mNumber, f, Cel::FavelCel);
    ASSERT_EQ(app().getCelCount(), 17);
    Cel* key = app().justAddCel(layer->mNumber, 2, Cel::FavelCel);
    ASSERT_EQ(key->mIndex, 17);

    // The dragged layer was added last, so it is row 1. The caller owns what mimeData returns,
    // hence the unique_ptr.
    std::unique_ptr<QMimeData> row(model().mimeData({top(1)}));
    EXPECT_EQ(row->data("LocatorData").toStdString(), Locator(Locator::LayerRowKind, layer->mNumber, -1, -1).toString());
    EXPECT_EQ(row->data("Layer"), QByteArray::number(layer->mNumber));
    EXPECT_FALSE(row->hasFormat("Frame") || row->hasFormat("CelIndex") || row->hasFormat("Property"));

    // Column 3 is frame 2, where the key cel sits. A cel's drag data adds its frame and cel index
    // to what a layer row carries.
    std::unique_ptr<QMimeData> cel(model().mimeData({top(1, 3)}));
    EXPECT_EQ(cel->data("LocatorData").toStdString(), layer->locator(2).toString());
    EXPECT_EQ(Locator(cel->data("LocatorData").toStdString()).kind, Locator::KeyCel);
    EXPECT_EQ(cel->data("CelIndex"), "17");
    EXPECT_EQ(cel->data("Frame"), "2");

    std::unique_ptr<QMimeData> two(model().mimeData({top(1, 3), top(1, 4)}));
    EXPECT_EQ(two->data("LocatorData").size(), 64) << "every index's locator, in order";

    const QModelIndex glow = model().index(1, 0, top(1));
    // Glow is property 1 and column 2 is frame 1, so both formats read "1". There is no cel in a
    // property row, hence no CelIndex.
    std::unique_ptr<QMimeData> property(model().mimeData({glow.sibling(1, 2)}));
    EXPECT_EQ(property->data("Property"), "1");
    EXPECT_EQ(property->data("Frame"), "1");
    EXPECT_FALSE(property->hasFormat("CelIndex"));
    std::unique_ptr<QMimeData> group(model().mimeData({top(0)}));
    EXPECT_FALSE(group->hasFormat("Layer")) << "a property group row names no layer";
}

TEST_F(LayerModelTest, AnUntaggedRowIsDeadAndMarksTheViewStale)
{
    Layer* layer = add(Layer::LayerPlain);
    const QModelIndex row = top(1);
    // Only the tag changes and the layer itself stays allocated, so these checks show that the
    // model decides by the tag whether a row is alive.
    layer->rowTag = 0;
    // Asking for the parent of a dead row is what marks the tree for a reset, so this call has to
    // come before the check of mNeedsReset.
    EXPECT_FALSE(model().parent(row).isValid());
    EXPECT_TRUE(mTree->mNeedsReset);
    EXPECT_FALSE(model().data(row, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model().flags(row), Qt::NoItemFlags);
    EXPECT_EQ(model().rowCount(row), 0);
    // The layer is still part of the document, so the tag is put back before teardown.
    layer->rowTag = LayerRow::kAliveTag;
}

TEST_F(LayerModelTest, AFreedRowIsNeverFollowed)
{
    Layer* doomed = add(Layer::LayerPlain);
    const QModelIndex row = top(1);
    // This index belongs to a property set of the layer, so it goes stale together with its owner.
    const QModelIndex child = model().index(2, 0, row);
    ASSERT_TRUE(child.isValid());
    app().clearLayers();
    // Empties the root's list of children as well, so the tree does not go on naming the layer
    // that was just freed.
    root()->mChildren.clear();
    (void)doomed; // freed with the table
    // Both indexes were made while the layer lived and still refer to it. Every question about
    // them must end in an empty answer, without a read through the old pointer.
    EXPECT_EQ(LayerModel::rowOf(row), nullptr);
    EXPECT_FALSE(model().parent(child).isValid());
    EXPECT_TRUE(mTree->mNeedsReset);
    EXPECT_EQ(model().flags(child), Qt::NoItemFlags);
    EXPECT_EQ(model().rowCount(row), 0);
    EXPECT_FALSE(model().index(0, 0, row).isValid());
}

} // namespace
