// The layer trees under the mouse: a sweep selects nothing new, the cell's corner
// box opens the layer on a second press, sub-loop handles drag, and double clicks
// key a property cell or make a cel.
#include "layers/LayerTreeFixture.h"

#include "document/Cel.h"
#include "files/UndoField.h"
#include "layers/ShaderProperties.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// Sends mouse and drag events straight to the cel table's viewport and checks what the selection,
// the expansion, the sub-loops and the undo list hold afterwards. The setup leaves one plain layer
// with a cel at frame 0 and one group, so tests have both a row that takes cels and one that does
// not. Positions come from the table's own cell rectangles, which is why the table is shown before
// a test starts. Events are delivered synchronously, so a check can follow directly on the event
// it is about.
class LayerTreeMouse : public LayerTreeFixture {
protected:
    void SetUp() override
    {
        LayerTreeFixture::SetUp();
        mLayer = add(Layer::LayerPlain, -1, "L");
        mGroup = add(Layer::LayerGroup, -1, "G");
        app().justAddCel(mLayer->mNumber, 0, Cel::FavelCel);
        app().rebuildFramesAndLayers();
        makeTrees();
        selectLikeTheForm();
        mCelTable->show();
    }

    // A move names no button as its cause, while the buttons argument gives the state after the
    // event: left during a press or drag, none at the release.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, keys);
        QCoreApplication::sendEvent(mCelTable->viewport(), &event);
    }
    void click(QPoint p)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
    QRect cell(LayerRow* row, int frame) { return mCelTable->visualRect(indexOf(*mCelTable, row, frame)); }

    Layer* mLayer = nullptr;
    Layer* mGroup = nullptr;
};

TEST_F(LayerTreeMouse, ASweepOverCellsKeepsTheSelectionOfThePress)
{
    // The sweep starts on a cell that is already selected, so a second selected index would have
    // to come from the moves.
    click(cell(mLayer, 2).center());
    mouse(QEvent::MouseButtonPress, cell(mLayer, 2).center(), Qt::LeftButton);
    for (int f = 3; f <= 5; ++f)
        mouse(QEvent::MouseMove, cell(mLayer, f).center(), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, cell(mLayer, 5).center(), Qt::NoButton);
    const QModelIndexList selected = mCelTable->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front(), indexOf(*mCelTable, mLayer, 2));
}

TEST_F(LayerTreeMouse, TheCornerBoxOpensTheLayerInBothTreesOnASecondPress)
{
    const QRect r = cell(mLayer, 1);
    // The corner is tried only on a row at least 30 pixels high; a lower one stops the test here.
    ASSERT_GE(r.height(), 30);
    const QPoint corner(r.right() - 4, r.bottom() - 4);
    click(corner);
    EXPECT_FALSE(mLayerTree->isExpanded(indexOf(*mLayerTree, mLayer))) << "a first press only selects";
    click(corner);
    EXPECT_TRUE(mLayerTree->isExpanded(indexOf(*mLayerTree, mLayer)));
    // The presses went to the cel table alone, yet both trees must be open.
    EXPECT_TRUE(mCelTable->isExpanded(indexOf(*mCelTable, mLayer)));
}

TEST_F(LayerTreeMouse, APressNearABracketEdgeDragsItsHandle)
{
    // The loop is written straight into the layer and covers frames 2 to 4, so its opening edge
    // lies at the left of frame 2's cell.
    Layer::CelLoop loop;
    loop.start = 2;
    loop.end = 4;
    loop.active = 1;
    mLayer->mStatic.loops = {loop};
    click(cell(mLayer, 0).center());
    const QModelIndexList before = mCelTable->selectionModel()->selectedIndexes();
    const QRect start = cell(mLayer, 2);
    // The reach of a handle ends between 6 and 7 pixels: 7 finds nothing here, the press at 6
    // below takes hold. The layer tree finds nothing even right on the edge.
    EXPECT_TRUE(mCelTable->loopletLocatorAtPos(QMath::IVec2(start.left() + 7, start.center().y())).empty());
    EXPECT_TRUE(mLayerTree->loopletLocatorAtPos(QMath::IVec2(start.left(), start.center().y())).empty());

    mouse(QEvent::MouseButtonPress, QPoint(start.left() + 6, start.center().y()), Qt::LeftButton);
    EXPECT_FALSE(mCelTable->getDraggedLoopletLocator().empty());
    EXPECT_EQ(mCelTable->selectionModel()->selectedIndexes(), before) << "the selection stays";
    const QRect five = cell(mLayer, 5);
    mouse(QEvent::MouseMove, QPoint(five.right() - 2, five.center().y()), Qt::LeftButton);
    // Frame 5's right half gives 5 + 1 = 6, past the end of 4 set above, so the end does not hold
    // the dragged start back. The left half, next, gives 5.
    EXPECT_EQ(mLayer->mStatic.loops.front().start, 6) << "the right half: that frame + 1";
    mouse(QEvent::MouseMove, QPoint(five.left() + 2, five.center().y()), Qt::LeftButton);
    EXPECT_EQ(mLayer->mStatic.loops.front().start, 5);
    mouse(QEvent::MouseButtonRelease, QPoint(five.left() + 2, five.center().y()), Qt::NoButton);
    EXPECT_TRUE(mCelTable->getDraggedLoopletLocator().empty());
}

TEST_F(LayerTreeMouse, DoubleClicksKeyPropertiesAndMakeCelsWhereTheyCan)
{
    // The property cell has a rectangle to hit only once its layer is open in the trees.
    mLayer->expanded = true;
    mLayerTree->expand(indexOf(*mLayerTree, mLayer));
    refresh(false);
    ShaderProperties* opacity = mLayer->getProperty(Layer::OpacityRow);
    struct Case {
        const char* name;
        LayerRow* row;
        int frame;
        Qt::KeyboardModifiers keys;
    } cases[] = {
        {"an unkeyed property cell", opacity, 3, Qt::NoModifier},
        {"an empty cell of a group", mGroup, 2, Qt::NoModifier},
        {"an empty cell of a plain layer", mLayer, 4, Qt::NoModifier},
        {"with Shift", mLayer, 6, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count below belongs to this double click alone.
        app().clearUndo();
        const QPoint p = cell(c.row, c.frame).center();
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, c.keys);
        SCOPED_TRACE(c.name);
        if (c.row == opacity) {
            EXPECT_TRUE(opacity->hasKeyAtFrame(3));
            EXPECT_TRUE(opacity->animated);
            ASSERT_EQ(app().getUndoCount(), 1);
            EXPECT_EQ(app().getUndoState(0)->name, "Modify Property Slice");
        } else if (c.row == mGroup) {
            // A group takes no cel, and the double click must not leave an empty undo step either.
            EXPECT_EQ(app().getUndoCount(), 0);
        } else {
            EXPECT_NE(mLayer->getKeyCelAtFrame(c.frame), nullptr);
        }
    }
}

TEST_F(LayerTreeMouse, ADragFromTheLoopBackColumnIsRefused)
{
    app().getDocData().propertyLooping = 1;
    refresh(true);
    const int frames = app().getNumAnimationFrames();
    QMimeData data;
    data.setData("Layer", QByteArray::number(mLayer->mNumber));
    // Clicks the frame, then lets the drag enter over frame 1 both times, so the answer can differ
    // only by the column clicked.
    const auto entered = [&](int frame) {
        click(cell(mLayer, frame).center());
        QDragEnterEvent enter(cell(mLayer, 1).center(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mCelTable->viewport(), &enter);
        return enter.isAccepted();
    };
    // With looping on, frames run from 0 to frames - 1 and one more column follows, which the
    // index "frames" reaches.
    EXPECT_TRUE(entered(frames - 1));
    EXPECT_FALSE(entered(frames)) << "the column after the last frame loops back";
    app().getDocData().propertyLooping = 0;
}

} // namespace
