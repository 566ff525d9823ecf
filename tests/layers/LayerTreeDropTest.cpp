// Dragging in the layer tree and the cel table: where a drag lands (the landing
// rules, read through getDropIndex at row positions), and what the drop then does
// to the document, each drop one undo step; refused drags change nothing.
#include "layers/LayerTreeFixture.h"

#include "document/Cel.h"
#include "document/Locator.h"
#include "files/UndoField.h"
#include "layers/ShaderProperties.h"
#include "panels/DragOrigin.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <string>

namespace {

using QMath::IVec2;

// Plays synthetic drags over a paired layer tree and cel table and compares the document
// afterwards. A test adds layers and cels, rebuilds the frames, calls makeTrees and then looks up
// model indexes; from these come the mime data, made by the tree's own model, and the points to
// aim at. Checks of the landing rules ask getDropIndex for the spot, while full drops send enter,
// move and drop events through dropAt and read back child order, key cels or undo steps. The
// property key tests run the same path over one layer's opacity row.
class LayerTreeDrops : public LayerTreeFixture {
protected:
    // Hides the fixture's method of the same name, which is not virtual; the qualified call inside
    // keeps it from calling itself.
    void makeTrees()
    {
        LayerTreeFixture::makeTrees();
        selectLikeTheForm();
    }

    // The children of a layer, bottom first, by name.
    static std::string children(const Layer* parent)
    {
        // mChildren holds layer numbers, so each name is looked up in the document. Names are
        // joined by one space and are not quoted, so a name with a space in it reads like two.
        std::string out;
        for (int child : parent->mChildren)
            out += (out.empty() ? "" : " ") + app().getLayer(child)->mStatic.name;
        return out;
    }

    static std::unique_ptr<QMimeData> dragOf(ZwLayerTree& tree, const std::vector<QModelIndex>& indexes)
    {
        // The caller owns what mimeData returns; the unique_ptr frees it once the drag is over.
        return std::unique_ptr<QMimeData>(tree.layerModel()->mimeData(QModelIndexList(indexes.begin(), indexes.end())));
    }

    static std::unique_ptr<QMimeData> fileDrag(const QString& path)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    }

    static QString imageFile()
    {
        const QString path = QDir::home().filePath("dropped.png");
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a path.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // A point inside the index's row: at dy from its top (negative: from its bottom).
    static QPoint at(ZwLayerTree& tree, const QModelIndex& index, int dy)
    {
        const QRect r = tree.visualRect(index);
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. In a row 20
        // pixels high with its top at 0, dy 6 gives y 6 and dy -7 gives 19 + 1 - 7 = 13, so six
        // pixels lie beyond the point on either side.
        return QPoint(r.center().x(), dy >= 0 ? r.top() + dy : r.bottom() + 1 + dy);
    }

    // The selection the drag is made of, the first index pressed.
    static void press(ZwLayerTree& tree, const std::vector<QModelIndex>& indexes)
    {
        // The row must be laid out by now, since the click goes to the centre of its visual
        // rectangle. The other indexes are added through the selection model below, as a second
        // plain click would replace the selection instead of extending it.
        const QPoint p = tree.visualRect(indexes.front()).center();
        QMouseEvent down(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &up);
        for (size_t i = 1; i < indexes.size(); ++i)
            tree.selectionModel()->select(indexes[i], QItemSelectionModel::Select);
    }

    // What the tree answered: whether it accepted the move event, and whether it accepted the drop
    // event.
    struct Drop {
        bool moved, dropped;
    };
    // A drag moved over the tree to the point and released; source null: another program.
    static Drop dropAt(ZwLayerTree& tree, QPoint p, QMimeData& data, bool copy, QObject* source)
    {
        // No QDrag is running, so Qt knows no source for these events. This local supplies one and
        // has to stay in scope until the drop has been sent.
        DragOrigin::SyntheticSource origin(source);
        // A move is all the drag allows, or a copy with Alt held.
        const Qt::KeyboardModifiers keys = copy ? Qt::AltModifier : Qt::NoModifier;
        const Qt::DropActions actions = copy ? Qt::CopyAction | Qt::MoveAction : Qt::MoveAction;
        // The enter has to come first: Qt hands later moves and drops to the widget that accepted
        // it. The events go to the viewport because visualRect, and so the point, is in viewport
        // coordinates; sendEvent delivers at once, so events on the stack will do.
        QDragEnterEvent enter(p, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(tree.viewport(), &enter);
        QDragMoveEvent move(p, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(tree.viewport(), &move);
        // Sent even if the move was refused, where a real drag would end without a drop.
        QDropEvent drop(p, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(tree.viewport(), &drop);
        return {move.isAccepted(), drop.isAccepted()};
    }

    static int records() { return app().getUndoCount(); }
};

TEST_F(LayerTreeDrops, LayersLandWhereTheRowSpotSays)
{
    // Root's children count from the bottom: A is 0, B is 1 and G is 2. The gap above a child has
    // its position plus one, so above A is 1 and above G is 3, while below A is 0.
    Layer* a = add(Layer::LayerPlain, -1, "A");
    Layer* b = add(Layer::LayerPlain, -1, "B");
    Layer* group = add(Layer::LayerGroup, -1, "G");
    Layer* inside = add(Layer::LayerPlain, group->mNumber, "C");
    group->expanded = true;
    app().rebuildFramesAndLayers();
    makeTrees();
    // The new view has to be expanded as well as the layer's own flag set, or C would have no
    // visible row for the case that aims at it.
    mLayerTree->expand(indexOf(*mLayerTree, group));
    ZwLayerTree& tree = *mLayerTree;
    const auto dragged = [&](Layer* layer) { return dragOf(tree, {indexOf(tree, layer)}); };
    const QModelIndex g = indexOf(tree, group);
    // With 14 pixels the two "onto a group" points fall on pixels 6 and 7, each with six pixels
    // outside it. In a lower row they would meet or cross, and the cases would no longer test the
    // edge from their own side.
    ASSERT_GE(tree.visualRect(g).height(), 2 * 6 + 2);
    struct Case {
        const char* name;
        Layer* source;
        QPoint pos;
        // The parent's layer number, -1 for the root, and the position among its children; (-1,
        // -1) is a refusal.
        IVec2 spot;
    } cases[] = {
        {"onto a group, 6 pixels from its top", b, at(tree, g, 6), IVec2(group->mNumber, 0)},
        {"onto a group, 6 pixels from its bottom", b, at(tree, g, -7), IVec2(group->mNumber, 0)},
        {"above a group, within its edge", b, at(tree, g, 1), IVec2(-1, 3)},
        {"below an expanded group: its top", b, at(tree, g, -1), IVec2(group->mNumber, 1)},
        {"above a plain layer", b, at(tree, indexOf(tree, a), 1), IVec2(-1, 1)},
        {"below a plain layer", b, at(tree, indexOf(tree, a), -1), IVec2(-1, 0)},
        {"onto its own child", group, at(tree, indexOf(tree, inside), 1), IVec2(-1, -1)},
        {"the root", root(), at(tree, indexOf(tree, a), 1), IVec2(-1, -1)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> data = dragged(c.source);
        // The root's number is written by hand, so this case does not depend on what the model
        // puts in the data for it.
        if (c.source == root())
            data->setData("Layer", "-1");
        EXPECT_EQ(tree.getDropIndex(c.pos, data.get(), false), c.spot) << c.name;
    }
    // Below an expanded plain layer (its property rows show under it): refused.
    a->expanded = true;
    // The indexes used after this are looked up afresh, because an index taken before a model
    // reset must not be used after it.
    refresh(true);
    tree.expand(indexOf(tree, a));
    EXPECT_EQ(tree.getDropIndex(at(tree, indexOf(tree, a), -1), dragged(b).get(), false), IVec2(-1, -1));
}

TEST_F(LayerTreeDrops, DragsThatNameNoLayerOrCarryBadValuesAreRefused)
{
    Layer* a = add(Layer::LayerPlain, -1, "A");
    add(Layer::LayerPlain, -1, "B");
    app().rebuildFramesAndLayers();
    makeTrees();
    // The spot just above A, where the landing test has B accepted, so a refusal here comes from
    // the data and not from the place.
    const QPoint p = at(*mLayerTree, indexOf(*mLayerTree, a), 1);
    struct Case {
        const char* name;
        const char* key;
        QByteArray value;
    } cases[] = {
        {"a property without a frame", "Property", "0"},
        {"a frame", "Frame", "2"},
        {"a layer number past the table", "Layer", "7"},
        {"a layer number that is no integer", "Layer", "1.9"},
    };
    for (const Case& c : cases) {
        // New data for each case, so no key carries over. It starts out naming layer 1, a valid
        // one; the case then adds a key beside it or replaces the number. Cutting "1.9" down to 1
        // would name B, so the refusal shows that the value is not truncated.
        QMimeData data;
        data.setData("Layer", "1");
        data.setData(c.key, c.value);
        EXPECT_EQ(mLayerTree->getDropIndex(p, &data, false), IVec2(-1, -1)) << c.name;
    }
    // An image file names no layer: the layer tree leaves it to the window's own drop.
    EXPECT_EQ(mLayerTree->getDropIndex(p, fileDrag(imageFile()).get(), false), IVec2(-1, -1));
}

TEST_F(LayerTreeDrops, ImageFilesLandOnFreeCellsOfPixelLayersOnly)
{
    Layer* pixels = add(Layer::LayerPlain, -1, "P");
    pixels->mStatic.pixelLayer = 1;
    Layer* cells = add(Layer::LayerPlain, -1, "C");
    app().justAddCel(pixels->mNumber, 1, Cel::ImageCel);
    app().rebuildFramesAndLayers();
    makeTrees();
    const std::unique_ptr<QMimeData> file = fileDrag(imageFile());
    const auto spot = [&](Layer* layer, int frame) {
        // In the cel table the answer for a file is the layer's number and the frame, not a parent
        // and a child position.
        return mCelTable->getDropIndex(at(*mCelTable, indexOf(*mCelTable, layer, frame), 2), file.get(), false);
    };
    EXPECT_EQ(spot(pixels, 3), IVec2(pixels->mNumber, 3));
    EXPECT_EQ(spot(pixels, 1), IVec2(-1, -1)) << "a keyed frame";
    EXPECT_EQ(spot(cells, 3), IVec2(-1, -1)) << "a cell layer";

    // Dropped, it becomes the image cel there, in one step.
    app().clearUndo();
    // The null source stands for a drag from outside the program, which a file may be, though cels
    // dragged that way are refused.
    const Drop d = dropAt(*mCelTable, at(*mCelTable, indexOf(*mCelTable, pixels, 3), 2), *file, false, nullptr);
    EXPECT_TRUE(d.moved && d.dropped);
    Cel* cel = pixels->getKeyCelAtFrame(3);
    ASSERT_NE(cel, nullptr);
    EXPECT_EQ(cel->mType, Cel::ImageCel);
    // The history was cleared just before the drop, so this name can only come from a step the
    // drop made.
    EXPECT_EQ(newestStep(), "Add Image Layer");
}

TEST_F(LayerTreeDrops, ALayerMovedUpInItsParentSkipsItsOwnSlot)
{
    for (const char* name : {"0", "1", "2", "3", "4", "5"})
        add(Layer::LayerPlain, -1, name);
    app().rebuildFramesAndLayers();
    makeTrees();
    // Layers are numbered in the order they were added, so here number and name agree.
    Layer* two = app().getLayer(2);
    Layer* four = app().getLayer(4);
    press(*mLayerTree, {indexOf(*mLayerTree, two)});
    const std::unique_ptr<QMimeData> data = dragOf(*mLayerTree, {indexOf(*mLayerTree, two)});
    // Just above layer 4: the gap at position 5.
    const Drop d = dropAt(*mLayerTree, at(*mLayerTree, indexOf(*mLayerTree, four), 1), *data, false, mLayerTree.get());
    EXPECT_TRUE(d.moved && d.dropped);
    // The gap at 5 is counted with layer 2 still in place. Taking it out leaves 0 1 3 4 5 and
    // moves the gap down to 4, between 4 and 5; without that correction the layer would end up
    // above 5.
    EXPECT_EQ(children(root()), "0 1 3 4 2 5");
}

TEST_F(LayerTreeDrops, ACopiedLayerLandsThereAndTheOriginalStays)
{
    for (const char* name : {"0", "1", "2"})
        add(Layer::LayerPlain, -1, name);
    app().rebuildFramesAndLayers();
    makeTrees();
    Layer* zero = app().getLayer(0);
    press(*mLayerTree, {indexOf(*mLayerTree, zero)});
    const std::unique_ptr<QMimeData> data = dragOf(*mLayerTree, {indexOf(*mLayerTree, zero)});
    dropAt(*mLayerTree, at(*mLayerTree, indexOf(*mLayerTree, app().getLayer(2)), 1), *data, true, mLayerTree.get());
    // Four layers, the last one named "0 copy". The gap above layer 2 is 3, and it needs no
    // correction because the original keeps its slot.
    EXPECT_EQ(children(root()), "0 1 2 0 copy");
}

TEST_F(LayerTreeDrops, SelectedSiblingsKeepTheirOrderMovingUpAndDown)
{
    struct Case {
        const char* name;
        std::vector<int> selected;
        // For "up" the gap above 4 is 5; three dragged layers lie below it, so they go in at 2
        // among the remaining 2 4 5. For "down" the gap above 0 is 1 with none of them below it,
        // so they go in at 1 among 0 1 2.
        int target; // dropped just above this layer
        const char* order;
    } cases[] = {
        {"up", {0, 1, 3}, 4, "2 4 0 1 3 5"},
        {"down", {3, 4, 5}, 0, "0 3 4 5 1 2"},
    };
    for (const Case& c : cases) {
        // Each case needs a new document so that numbers match names again. Googletest has already
        // run SetUp, so the open fixture is closed first, and the last one is left for googletest
        // to close.
        TearDown();
        SetUp();
        for (const char* name : {"0", "1", "2", "3", "4", "5"})
            add(Layer::LayerPlain, -1, name);
        app().rebuildFramesAndLayers();
        makeTrees();
        std::vector<QModelIndex> rows;
        for (int n : c.selected)
            rows.push_back(indexOf(*mLayerTree, app().getLayer(n)));
        press(*mLayerTree, rows);
        const std::unique_ptr<QMimeData> data = dragOf(*mLayerTree, rows);
        app().clearUndo();
        dropAt(*mLayerTree, at(*mLayerTree, indexOf(*mLayerTree, app().getLayer(c.target)), 1), *data, false,
               mLayerTree.get());
        EXPECT_EQ(children(root()), c.order) << c.name;
        EXPECT_EQ(newestStep(), "Move Layers") << c.name;
    }
}

TEST_F(LayerTreeDrops, DropsFromTheOtherTreeOrAnotherProgramChangeNothing)
{
    Layer* a = add(Layer::LayerPlain, -1, "A");
    add(Layer::LayerPlain, -1, "B");
    app().justAddCel(a->mNumber, 0, Cel::FavelCel);
    app().rebuildFramesAndLayers();
    makeTrees();
    const QModelIndex cel = indexOf(*mCelTable, a, 0);
    press(*mCelTable, {cel});
    const std::unique_ptr<QMimeData> data = dragOf(*mCelTable, {cel});
    const QPoint there = at(*mCelTable, indexOf(*mCelTable, a, 3), 2);
    // The refusals are tried before the accepted drop, as that one changes the document the checks
    // below them rely on.
    EXPECT_FALSE(dropAt(*mCelTable, there, *data, false, mLayerTree.get()).dropped) << "from the other tree";
    EXPECT_FALSE(dropAt(*mCelTable, there, *data, false, nullptr).dropped) << "from another program";
    EXPECT_NE(a->getKeyCelAtFrame(0), nullptr);
    EXPECT_EQ(a->getKeyCelAtFrame(3), nullptr);
    // From this tree it moves, the pressed cel keeping its distance.
    EXPECT_TRUE(dropAt(*mCelTable, there, *data, false, mCelTable.get()).dropped);
    // The cel was pressed at frame 0 and released over frame 3, a shift of three frames.
    EXPECT_EQ(a->getKeyCelAtFrame(0), nullptr);
    EXPECT_NE(a->getKeyCelAtFrame(3), nullptr);
}

// Drags keys along the opacity row of a single expanded layer. The first frame given to dragKeys
// is the one pressed, and the shift is the target less that frame, applied to the whole selection:
// {0, 2} dropped on 5 lands on 5 and 7.
class PropertyKeyDrops : public LayerTreeDrops {
protected:
    void SetUp() override
    {
        LayerTreeDrops::SetUp();
        mLayer = add(Layer::LayerPlain, -1, "L");
        mLayer->expanded = true;
        app().justAddCel(mLayer->mNumber, 0, Cel::FavelCel);
        app().rebuildFramesAndLayers();
        makeTrees();
        // cell() needs the opacity row to exist in the cel table, so the layer is expanded and
        // both trees are refreshed before a test asks for an index.
        mLayerTree->expand(indexOf(*mLayerTree, mLayer));
        refresh(false);
    }

    ShaderProperties* opacity() { return mLayer->getProperty(Layer::OpacityRow); }
    void key(int frame, float value)
    {
        // Starts from the layer's values at the frame, so what is written back differs only in the
        // opacity and its key flag.
        Layer::DynamicProps d = mLayer->dynamicData(frame, true);
        d.opacityKey = true;
        d.opacity = value;
        mLayer->setTimeData(d, frame, false, false);
    }
    // Gives an opacity for frames without a key too, so a matching value alone does not prove a
    // key; the tests ask keyed() as well.
    float value(int frame) { return mLayer->dynamicData(frame, true).opacity; }
    bool keyed(int frame) { return mLayer->propertyIsKeyAtFrame(opacity(), frame); }
    QModelIndex cell(int frame) { return indexOf(*mCelTable, opacity(), frame); }

    Drop dragKeys(const std::vector<int>& frames, int to, bool copy = false)
    {
        std::vector<QModelIndex> cells;
        for (int f : frames)
            cells.push_back(cell(f));
        press(*mCelTable, cells);
        const std::unique_ptr<QMimeData> data = dragOf(*mCelTable, cells);
        return dropAt(*mCelTable, at(*mCelTable, cell(to), 2), *data, copy, mCelTable.get());
    }

    Layer* mLayer = nullptr;
};

TEST_F(PropertyKeyDrops, SeveralKeysMoveTogetherWithoutResettingOnesThatAreLandedOn)
{
    key(3, 0.3f);
    key(4, 0.4f);
    app().clearUndo();
    // A shift of one makes frame 4 both a source and a target. Clearing the sources after writing
    // the targets would wipe the key that had just arrived from frame 3.
    const Drop d = dragKeys({3, 4}, 4);
    EXPECT_TRUE(d.moved && d.dropped);
    EXPECT_FALSE(keyed(3)) << "frame 3 was reset";
    EXPECT_TRUE(keyed(4) && keyed(5));
    EXPECT_FLOAT_EQ(value(4), 0.3f);
    EXPECT_FLOAT_EQ(value(5), 0.4f);
    EXPECT_EQ(newestStep(), "Move Property Keyframe");
}

TEST_F(PropertyKeyDrops, AKeyThatWouldLeaveTheTimelineMovesNothing)
{
    const int last = app().getNumAnimationFrames() - 1;
    key(last - 1, 0.3f);
    key(last, 0.4f);
    app().clearUndo();
    // Shifted by one, the key at last - 1 would still fit but the one at last would not, and the
    // drag is refused as a whole.
    dragKeys({last - 1, last}, last);
    EXPECT_TRUE(keyed(last - 1) && keyed(last));
    EXPECT_FLOAT_EQ(value(last - 1), 0.3f);
    EXPECT_EQ(records(), 0);
}

TEST_F(PropertyKeyDrops, AMoveFromFrameZeroKeepsTheBaseValues)
{
    key(0, 0.25f);
    key(2, 0.5f);
    // The shift is five: frame 2 goes to 7 and loses its key, while frame 0 puts a key on 5 and
    // keeps its own.
    dragKeys({0, 2}, 5);
    EXPECT_TRUE(keyed(0)) << "frame 0 holds the base values";
    EXPECT_FLOAT_EQ(value(0), 0.25f);
    EXPECT_TRUE(keyed(5) && keyed(7));
    EXPECT_FALSE(keyed(2));
}

TEST_F(PropertyKeyDrops, AKeyLandsOnlyOnARowOfTheSameUniforms)
{
    ShaderProperties other;
    other.name = "Other";
    other.addFloatSlider("Amount", 0, 1, 0.5f);
    mLayer->addPostShader(other);
    // The effect adds a row, so the trees are rebuilt before the layer is expanded again and the
    // cells are looked up.
    refresh(true);
    mLayerTree->expand(indexOf(*mLayerTree, mLayer));
    refresh(false);
    key(2, 0.5f);
    const std::unique_ptr<QMimeData> data = dragOf(*mCelTable, {cell(2)});
    const QModelIndex effect = indexOf(*mCelTable, mLayer->getProperty(Layer::FirstPostEffectRow), 4);
    // An invalid index has an empty rectangle; the point would then miss the effect's row, and the
    // refusal below would prove nothing.
    ASSERT_TRUE(effect.isValid());
    EXPECT_EQ(mCelTable->getDropIndex(at(*mCelTable, effect, 2), data.get(), false), IVec2(-1, -1));
    // The same row takes the key. The pair is (0, 0) although the target is frame 4, so for keys
    // it does not carry the frame.
    EXPECT_EQ(mCelTable->getDropIndex(at(*mCelTable, cell(4), 2), data.get(), false), IVec2(0, 0));
}

} // namespace
