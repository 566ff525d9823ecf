// Cell centres, the cell under a point, the canvas extent, the sub-sample pattern,
// moving indices, neighbours, the mode's state block and its settings pane.
#include "GeometryFixture.h"

#include "foundation/UtilBinary.h"
#include "foundation/UtilMath.h"
#include "modes/ClassicDrawer.h"
#include "modes/FavelDrawerWidget.h"

#include <tinyxml.h>

#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

// Centres are in world space, where y goes up, so row 3 lies at y = -3.
struct CentreCase {
    int x, y;
    float px, py;
};

// Points for picking have y going down: (1.5 kW, 1) is in row 1, although the centre of that cell
// is at y = -1 in world space.
struct PickCase {
    float x, y;
    int col, row;
};

// A mode whose edges 0 name a neighbour entry past the table and 1 none.
class OddNeighbourDrawer : public ClassicDrawer {
public:
    // The other edges keep their own number, so four of the six neighbours remain.
    int getNeighborForLine(int, int, int slot) override { return slot == 0 ? 8 : slot == 1 ? -1 : slot; }
};

// Columns offset instead of rows.
class ColumnDrawer : public ClassicDrawer {
public:
    int getLayoutType() override { return 1; }
};

class CountedDrawer : public ClassicDrawer {
public:
    // The flag is held by reference and has to outlive the drawer.
    explicit CountedDrawer(bool& destroyed) : mDestroyed(destroyed) {}
    ~CountedDrawer() override { mDestroyed = true; }

private:
    bool& mDestroyed;
};

float distanceSquared(QMath::Vec3 a, QMath::Vec3 b)
{
    return (a - b).lengthSquared();
}

} // namespace

TEST_F(GeometryTest, CellCentresShiftOddRowsHalfAColumnAtEitherSign)
{
    // Row -1 counts as odd and moves right like row 1, putting (3, -1) at 3.5 columns. A remainder
    // of -1 used as it is would move it left instead.
    const CentreCase cases[] = {
        {0, 0, 0.0f, 0.0f},      {1, 1, 1.5f * kW, -1.0f}, {3, -1, 3.5f * kW, 1.0f},
        {2, 2, 2.0f * kW, -2.0f}, {5, 3, 5.5f * kW, -3.0f}, {-2, -2, -2.0f * kW, 2.0f},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const QMath::Vec3 cached = drawer().getPosForFavel(c.x, c.y);
        EXPECT_FLOAT_EQ(cached.x, c.px);
        EXPECT_FLOAT_EQ(cached.y, c.py);
        // The stored position has to equal the calculated one exactly, negative cells included.
        EXPECT_EQ(cached, drawer().calcPosForFavel(c.x, c.y));
    }
}

TEST_F(GeometryTest, TheCellUnderAPointFollowsTheSlantedEdges)
{
    // The edge runs from (0, 0.667) to (0.577, 0.333) with its middle at (0.289, 0.5), so 0.48 and
    // 0.52 step just above and below it. At x = 0.5 it is at about y = 0.38, which puts a point at
    // y = 0.5 in the row below.
    const PickCase cases[] = {
        {0.0f, 0.0f, 0, 0},
        {1.5f * kW, 1.0f, 1, 1},
        // Above and below the edge from the bottom corner of (0, 0) to its lower right.
        {0.1f, 0.5f, 0, 0},
        {0.0f, 0.5f, 0, 0},
        {0.5f, 0.5f, 0, 1},
        {0.2886751f, 0.48f, 0, 0},
        {0.2886751f, 0.52f, 0, 1},
        // Exactly on that edge: the upper row.
        {0.2886751f, 0.5f, 0, 0},
        // Half-way between two centres of a row: the right-hand cell.
        {0.57735026f, 0.0f, 1, 0},
        {-0.7f, 0.0f, -1, 0},
        {0.5f * kW + 0.01f, 1.0f, 0, 1},
        {3.5f * kW, -1.0f, 3, -1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(drawer().indexAtPos(QMath::Vec3(c.x, c.y, 0)), QMath::IVec2(c.col, c.row));
    }
}

TEST_F(GeometryTest, TheCellUnderAPointHasTheNearestCentre)
{
    // A fixed seed repeats the same points on each run, so a failure can be traced.
    Util::seedRandom(11);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const QMath::Vec3 p(float(Util::randomInt() % 24000) / 1000.0f - 2.0f,
                            float(Util::randomInt() % 24000) / 1000.0f - 2.0f, 0);
        float best = std::numeric_limits<float>::max(), second = best;
        QMath::IVec2 nearest;
        // Converting to int cuts towards zero and odd rows are shifted by half a column; three
        // cells either way leave ample room for both.
        for (int r = int(p.y) - 3; r <= int(p.y) + 3; ++r)
            for (int c = int(p.x / kW) - 3; c <= int(p.x / kW) + 3; ++c) {
                const float d = distanceSquared(pointerCentre(c, r), p);
                if (d < best) {
                    // The old best becomes the runner-up before it is replaced, as the gap between
                    // the two shows how near a border the point is.
                    second = best;
                    best = d;
                    nearest = QMath::IVec2(c, r);
                } else if (d < second) {
                    second = d;
                }
            }
        // Points on a cell border may go either way.
        if (std::sqrt(second) - std::sqrt(best) < 0.002f)
            continue;
        ++checked;
        ASSERT_EQ(drawer().indexAtPos(p), nearest) << p.x << ", " << p.y;
    }
    // Keeps the border rule from skipping so many points that the test proves little.
    EXPECT_GT(checked, 19000);
}

TEST_F(GeometryTest, FlatIndexIsMinusOneOutsideTheCanvasRectangle)
{
    setCanvas(2, 1, 20, 12);
    // Picking by itself ignores the canvas: the cell is still found, and only the flat index below
    // turns it down.
    EXPECT_EQ(drawer().indexAtPos(pointerCentre(1, 3)), QMath::IVec2(1, 3));
    EXPECT_EQ(drawer().getFavelIndex(pointerCentre(1, 3)), -1);
    // The flat index counts over rows of the whole grid and not from the corner of the canvas.
    EXPECT_EQ(drawer().getFavelIndex(pointerCentre(4, 5)), 4 + 5 * kSide);
    // The right and bottom limits are exclusive, so columns 2 to 19 and rows 1 to 11 are inside.
    EXPECT_EQ(drawer().getFavelIndex(pointerCentre(20, 5)), -1);
    EXPECT_EQ(drawer().getFavelIndex(pointerCentre(5, 0)), -1);
    EXPECT_EQ(drawer().getFavelIndex(pointerCentre(5, 12)), -1);
}

TEST_F(GeometryTest, CanvasExtentInBothTrimStates)
{
    setCanvas(0, 0, 512, 512);
    DocData& doc = app().getDocData();
    doc.exportBorders = 1;
    // 512 columns plus the half by which odd rows stick out. The height is 511 between the outer
    // centres plus a corner radius of two thirds at each end, about 512.333.
    EXPECT_FLOAT_EQ(drawer()._getCanvasSize().x, kW * 512.5f);
    EXPECT_NEAR(drawer()._getCanvasSize().y, 512.3333f, 1e-3);
    EXPECT_EQ(drawer().getCanvasTopLeft(), QMath::Vec3(-0.57735026f, 0.66666f, 0));
    doc.exportBorders = 0;
    // Without borders the extent goes from centre to centre, so a whole column and both corner
    // radii drop out and the top left is the centre of cell (0, 0).
    EXPECT_EQ(drawer()._getCanvasSize(), QMath::Vec3(kW * 511.5f, 511.0f, 0));
    EXPECT_EQ(drawer().getCanvasTopLeft(), QMath::Vec3(0, 0, 0));
}

TEST_F(GeometryTest, SubSamplePatternAndTheRandomSource)
{
    ClassicDrawer mode;
    mode.calcJitter(1.0f);
    ASSERT_EQ(mode.mJitterCount, 5);
    // The centre first, then right, down, left and up at half the radius passed in, each of these
    // at half the centre's weight.
    const QMath::Vec3 expected[5] = {{0, 0, 0}, {0.5f, 0, 0}, {0, -0.5f, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(mode.mJitterOffsets[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(mode.mJitterOffsets[i].y, expected[i].y, 1e-4) << i;
        EXPECT_FLOAT_EQ(mode.mJitterWeights[i], i == 0 ? 1.0f : 0.5f);
    }

    app().getDocData().antiAliasOff = 1;
    mode.calcJitter(2.0f);
    // With antialiasing off one centred sample of full weight is left, whatever radius was asked
    // for.
    EXPECT_EQ(mode.mJitterCount, 1);
    EXPECT_EQ(mode.mJitterOffsets[0], QMath::Vec3());
    EXPECT_FLOAT_EQ(mode.mJitterWeights[0], 1.0f);

    // The pattern leaves the sequence of the random source where it was.
    Util::seedRandom(42);
    // The first number after seeding has to come out again even though the pattern is calculated
    // in between.
    const int first = Util::randomInt();
    Util::seedRandom(42);
    mode.calcJitter(1.0f);
    EXPECT_EQ(Util::randomInt(), first);
}

TEST_F(GeometryTest, MovedIndicesKeepShapesOnTheOffsetGrid)
{
    struct MoveCase {
        QMath::IVec2 index, delta, rowsOffset, columnsOffset;
    };
    // From odd row 1 one step down takes (3, 1) to (4, 2), from even row 2 it takes (3, 2) to (3,
    // 3): both go half a column right on screen. Two rows down keep the column. With columns
    // offset it is the row that takes the extra step, as in (1, 3) to (2, 4).
    const MoveCase cases[] = {
        {{3, 1}, {0, 1}, {4, 2}, {3, 2}},   {{3, 2}, {0, 1}, {3, 3}, {3, 3}},  {{3, 1}, {0, 2}, {3, 3}, {3, 3}},
        {{3, -1}, {0, 1}, {4, 0}, {3, 0}},  {{1, 3}, {1, 0}, {2, 3}, {2, 4}},  {{-1, 3}, {1, 0}, {0, 3}, {0, 3}},
    };
    ColumnDrawer columns;
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index.x << ", " << c.index.y << " by " << c.delta.x << ", " << c.delta.y);
        EXPECT_EQ(drawer().moveIndex(c.index, c.delta), c.rowsOffset);
        EXPECT_EQ(columns.moveIndex(c.index, c.delta), c.columnsOffset);
    }
}

// A move said to translate takes every cell by its delta alone; one that does not
// takes some cell of any two rows and columns by more.
TEST_F(GeometryTest, AMoveTranslatesExactlyWhenNoCellTakesTheOddStep)
{
    ColumnDrawer columns;
    for (FavelDrawer* mode : {static_cast<FavelDrawer*>(&drawer()), static_cast<FavelDrawer*>(&columns)})
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QMath::IVec2 delta(dx, dy);
                bool alike = true;
                // This window holds odd and even rows and columns on both sides of zero, so an
                // extra step taken by only some cells shows up.
                for (int x = -1; x <= 2; ++x)
                    for (int y = -1; y <= 2; ++y)
                        alike &= mode->moveIndex(QMath::IVec2(x, y), delta) == QMath::IVec2(x, y) + delta;
                // Compared both ways: a move that wrongly claims to translate fails, and so does
                // one that wrongly denies it.
                EXPECT_EQ(mode->indexMove(delta).translates(), alike) << dx << ", " << dy;
            }
}

TEST_F(GeometryTest, NeighboursAcrossTheSixEdges)
{
    // Both lists go round the same way: upper right, upper left, left, lower left, lower right,
    // right. Only the columns in the rows above and below differ, because odd rows sit half a
    // column further right.
    const QMath::IVec2 odd[6] = {{6, 4}, {5, 4}, {4, 5}, {5, 6}, {6, 6}, {6, 5}};
    const QMath::IVec2 even[6] = {{4, 3}, {3, 3}, {3, 4}, {3, 5}, {4, 5}, {5, 4}};
    for (const auto& [cell, expected] : {std::make_pair(QMath::IVec2(5, 5), odd), std::make_pair(QMath::IVec2(4, 4), even)}) {
        const std::vector<WrapZiz> found = drawer().getNeighborsForFavel(WrapZiz{&cellAt(cell.x, cell.y), cell});
        ASSERT_EQ(found.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(found[i].pos, expected[i]);
            // The pointer is checked as well as the position, as callers get both.
            EXPECT_EQ(found[i].favel, &cellAt(expected[i].x, expected[i].y));
        }
    }
}

TEST_F(GeometryTest, NeighboursAcrossTheSeamOnlyWhenTheDocumentWraps)
{
    const WrapZiz corner{&cellAt(0, 0), QMath::IVec2(0, 0)};
    // Only the right and the lower right neighbour of the corner cell lie on the grid.
    EXPECT_EQ(drawer().getNeighborsForFavel(corner).size(), 2u);

    setWrap(1);
    const std::vector<WrapZiz> found = drawer().getNeighborsForFavel(corner);
    ASSERT_EQ(found.size(), 6u);
    // The position stays unwrapped, so it still tells on which side the neighbour lies, while the
    // pointer goes to the cell at the far corner.
    EXPECT_EQ(found[1].pos, QMath::IVec2(-1, -1));
    EXPECT_EQ(found[1].favel, &cellAt(kSide - 1, kSide - 1));
}

TEST_F(GeometryTest, NeighbourEntriesOutsideTheTableAreSkipped)
{
    OddNeighbourDrawer mode;
    const std::vector<WrapZiz> found = mode.getNeighborsForFavel(WrapZiz{&cellAt(5, 5), QMath::IVec2(5, 5)});
    ASSERT_EQ(found.size(), 4u);
    // With edges 0 and 1 dropped, the list starts with edge 2, the left neighbour, and leaves no
    // gaps.
    EXPECT_EQ(found[0].pos, QMath::IVec2(4, 5));
}

TEST_F(GeometryTest, BaseStateBlockIsFiveBytesAndShortBlocksAreRefused)
{
    Util::ByteWriter out;
    drawer().saveState(out);
    ASSERT_EQ(out.size(), 5u);
    // The leading 5 equals the size of the block itself.
    EXPECT_EQ(std::vector<char>(out.data(), out.data() + 5), (std::vector<char>{5, 0, 0, 0, 0}));

    const char block[] = {9, 9, 5, 0, 0, 0, 3};
    struct LoadCase {
        int offset, length;
        bool ok;
        int after;
    };
    // From offset 2, length 7 leaves exactly the five bytes needed and the offset moves to the
    // end. One byte less, a negative offset or no data is refused, and the offset then stays where
    // it was.
    const LoadCase cases[] = {{2, 7, true, 7}, {2, 6, false, 2}, {0, 4, false, 0}, {-1, 7, false, -1}, {0, 0, false, 0}};
    for (const LoadCase& c : cases) {
        int offset = c.offset;
        EXPECT_EQ(drawer().loadData(block, offset, c.length), c.ok) << c.offset << " " << c.length;
        EXPECT_EQ(offset, c.after);
    }
}

TEST_F(GeometryTest, StateFieldsRoundTripAndStopAtTheBlockEnd)
{
    Util::ByteWriter out;
    FavelDrawer::write(out, 1.5f);
    FavelDrawer::write(out, -3);
    FavelDrawer::write(out, static_cast<unsigned char>(7));
    FavelDrawer::write(out, QMath::Vec4(1, 2, 3, 4));
    // Four bytes each for the float and the int, one for the byte and sixteen for the vector.
    ASSERT_EQ(out.size(), 25u);
    // Ints are stored plus 0x7FFFFFF, most significant byte first.
    EXPECT_EQ(static_cast<unsigned char>(out.data()[4]), 0x07);
    EXPECT_EQ(static_cast<unsigned char>(out.data()[7]), 0xFC);

    Util::ByteReader in(out.data(), out.size());
    float f = 0;
    int i = 0;
    unsigned char b = 0;
    QMath::Vec4 v;
    // Nothing in the data marks the fields, so they have to be read in the order and with the
    // types they were written.
    ASSERT_TRUE(FavelDrawer::read(in, f) && FavelDrawer::read(in, i) && FavelDrawer::read(in, b) &&
                FavelDrawer::read(in, v));
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(v, QMath::Vec4(1, 2, 3, 4));

    // Three bytes cannot hold a float: the read fails, leaves the variable alone and marks the
    // reader as failed.
    Util::ByteReader shortField(out.data(), 3);
    f = 9.0f;
    EXPECT_FALSE(FavelDrawer::read(shortField, f));
    EXPECT_EQ(f, 9.0f);
    EXPECT_TRUE(shortField.failed());
}

TEST_F(GeometryTest, ClassicModeNamesAndXml)
{
    ClassicDrawer mode;
    EXPECT_EQ(mode.getName(), "Standard");
    EXPECT_EQ(mode.getDisplayName(), "Classic");
    EXPECT_FLOAT_EQ(mode.getUIZoomMultiplier(), 0.72f);
    // The caller owns the element, so it is put straight into a smart pointer.
    std::unique_ptr<TiXmlElement> xml(mode.toXML());
    EXPECT_STREQ(xml->Value(), "Standard");
    EXPECT_STREQ(xml->Attribute("version"), "1");
    EXPECT_EQ(mode.downMovement(), QMath::Vec3(-1, -1, 0));
}

TEST_F(GeometryTest, ModesAreDestroyedThroughTheBase)
{
    bool destroyed = false;
    // Held by a base pointer, so the derived destructor runs only if the one in the base is
    // virtual.
    std::unique_ptr<FavelDrawer> mode(new CountedDrawer(destroyed));
    mode.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(GeometryTest, SettingsPaneShowsItsCompanionWhileTheModeIsCurrent)
{
    ClassicDrawer mode;
    FavelDrawerWidget* pane = mode.getUIWidget();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(mode.selectBrush(2));
    // Asked before selected(), so a new mode starts out hidden.
    EXPECT_TRUE(mode.isHidden());
    mode.selected();
    EXPECT_TRUE(pane->getBrushOptionsWidget()->isVisible());
    mode.deselected();
    EXPECT_FALSE(pane->getBrushOptionsWidget()->isVisible());

    // A mode without a pane runs with one that does nothing.
    mode.setUI(nullptr);
    // getUI() still gives an object that can be called, while getUIWidget() gives null, so the two
    // differ for a mode without a pane.
    ASSERT_NE(mode.getUI(), nullptr);
    EXPECT_FALSE(mode.getUI()->isVisible());
    EXPECT_EQ(mode.getUIWidget(), nullptr);
    // Has no check after it; the call only has to get through without a pane.
    mode.selected();
}
