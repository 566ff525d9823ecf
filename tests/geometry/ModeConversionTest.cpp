// The cell resampler on cels and the move buffer: the identity, a finer grid
// splitting outlines, a mirror reversing edges, the shard shapes of drawings from
// older modes, refused matrices and the box of the floating cells that show.
#include "GeometryFixture.h"
#include "TestModes.h"

#include "document/OutlineMap.h"
#include "modes/ShardDrawer.h"
#include "support/DocumentBytes.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Square cells of side 1 in straight rows: cell (x, y) centred at (x, -y).
class SquareGridDrawer : public SquareDrawer {
public:
    // One unit per column and, below, no shift between rows: positions can be checked in whole
    // numbers, unlike on the hexagon lattice.
    float getColumnWidth() override { return 1.0f; }
    float getRowOffset() override { return 0.0f; }
    QMath::IVec2 indexAtPos(QMath::Vec3 p) override
    {
        // Adding a half and taking the floor finds the nearest centre: (1.6, 2.4) gives cell (2,
        // 2). The floor matters left of the origin: -0.7 must give -1, where a plain cast of -0.2
        // would give 0. The y is not negated, because the point comes in pointer space.
        return QMath::IVec2(int(std::floor(p.x + 0.5f)), int(std::floor(p.y + 0.5f)));
    }
};

// The shard mode under its shown name, and the older triangle mode's shown name.
class ZuravoShards : public ShardDrawer {
public:
    std::string getDisplayName() override { return "Zuravo"; }
};
// Differs from the classic mode in nothing but its shown name, yet the conversion test below
// expects another shard shape for it, so the name is what the choice depends on.
class OldZuravos : public ClassicDrawer {
public:
    std::string getDisplayName() override { return "Zuravos Classic"; }
};

// Square slots: 0 top (right to left), 1 left, 2 bottom, 3 right (bottom to top).
enum SquareSlot { Top = 0, Left = 1, Bottom = 2, Right = 3 };

// Elements 12 and 13 hold the translation and 0 and 5 the scales; the rest stays as in the
// identity. It acts on world space, where y points up, so moving down takes a negative ty.
QMath::Matrix affine(float xx, float yy, float tx, float ty)
{
    QMath::Matrix m;
    m[0] = xx;
    m[5] = yy;
    m[12] = tx;
    m[13] = ty;
    return m;
}

// The colour word has red in its lowest byte and alpha in its highest: 0xFF0000FF is opaque red.
Outline line(uint32_t color, unsigned char width)
{
    Outline o;
    o.setColorWord(color);
    o.width = width;
    return o;
}

// One end of a line's links: the step in cells to the linked line, and its slot in that cell.
struct Link {
    int dx, dy, slot;
};

Link nextOf(const Outline& o) { return {o.nextDX, o.nextDY, o.nextSlot}; }
Link prevOf(const Outline& o) { return {o.prevDX, o.prevDY, o.prevSlot}; }

void expectLink(Link actual, Link expected, const char* what)
{
    EXPECT_EQ(actual.slot, expected.slot) << what;
    // Without a linked slot the cell step has no meaning, so it is not compared.
    if (expected.slot != Outline::kNoSlot) {
        EXPECT_EQ(actual.dx, expected.dx) << what;
        EXPECT_EQ(actual.dy, expected.dy) << what;
    }
}

// A transform of the moved cells: a turn and scale about the middle cell, and a mirror.
struct Turn {
    const char* name;
    float degrees, scale, mirror;
};

// Adds to the geometry fixture a matrix in the lattice of the current mode, and readers that look
// at the outlines of a cel and of a move buffer alike.
class ModeConversionTest : public GeometryTest {
protected:
    // Turns and scales about the middle cell's centre in the current mode's own lattice.
    static QMath::Matrix turnAboutMiddle(float degrees, float scale, float mirror)
    {
        // Asks the current mode for the position, so the mode has to be switched before the matrix
        // is built.
        const QMath::Vec3 mid = drawer().getPosForFavel(15, 15);
        const float a = degrees * 3.14159265f / 180.0f;
        const float c = std::cos(a) * scale, s = std::sin(a) * scale;
        QMath::Matrix m;
        // The first pair is the image of the x axis, the second that of the y axis. Only the x
        // axis takes the mirror factor, so the mirror comes before the turn.
        m[0] = c * mirror, m[1] = s * mirror, m[4] = -s, m[5] = c;
        // The translation is whatever keeps the middle fixed: its position less its image. For a
        // plain mirror m[0] is -1 and this gives 2 * mid.x, which sends mid.x back to itself.
        m[12] = mid.x - (m[0] * mid.x + m[4] * mid.y);
        m[13] = mid.y - (m[1] * mid.x + m[5] * mid.y);
        return m;
    }

    // The store's line at a cell and slot; an empty line when the cell has none.
    static Outline lineAt(FavelStore& store, int x, int y, int slot)
    {
        // Looks the cell up without byIndex, which makes an entry when there is none; a check must
        // not add cells to the store it is checking. The line is returned as a copy, so it does
        // not follow later conversions.
        const auto it = store.outlines.cells.find(QMath::IVec2(x, y));
        return it == store.outlines.cells.end() ? Outline() : it->second.lines[slot];
    }

    // The outlined slots of a store as (line index, width).
    static std::vector<std::pair<int, int>> outlined(FavelStore& store)
    {
        std::vector<std::pair<int, int>> out;
        // Lists the lines in the map's own order and passes over entries whose slots are empty.
        // Two results can be compared directly only if their maps run in the same order.
        for (const auto& [cell, data] : store.outlines.cells)
            for (int slot = 0; slot < OutlineData::kSlots; ++slot)
                if (data.lines[slot].hasLine())
                    out.emplace_back(lineIndexFor(cell.x, cell.y, slot), data.lines[slot].width);
        return out;
    }

    void paint(int x, int y, uint32_t color)
    {
        // Changes the colour and texture only; the cell's index and coordinates stay as the grid
        // set them.
        Favel& cell = cellAt(x, y);
        cell.color[0] = uint8_t(color);
        cell.color[1] = uint8_t(color >> 8);
        cell.color[2] = uint8_t(color >> 16);
        cell.color[3] = uint8_t(color >> 24);
        // Derived from the colour so that textures differ between cells and a mix-up of cells
        // shows in them too.
        cell.texID = uint8_t(color % 7);
    }

    // Two linked lines on square cell (2, 2): its right edge, then its top edge.
    void squareCorner(FavelDrawer& squares, unsigned char topWidth, unsigned char rightWidth)
    {
        // The right edge runs upwards and ends at the corner where the top edge, running left,
        // begins. So right is passed to connectLines first and top becomes its next line.
        Outline& right = cel->outlines.byIndex(lineIndexFor(2, 2, Right));
        right = line(0xFF0000FFu, rightWidth);
        Outline& top = cel->outlines.byIndex(lineIndexFor(2, 2, Top));
        top = line(0xFF00FF00u, topWidth);
        ASSERT_TRUE(squares.connectLines(right, top, lineIndexFor(2, 2, Right), lineIndexFor(2, 2, Top)));
        expectLink(nextOf(right), {0, 0, Top}, "right's next");
        expectLink(prevOf(top), {0, 0, Right}, "top's previous");
    }

    SquareGridDrawer squares;
};

} // namespace

TEST_F(ModeConversionTest, TheIdentityKeepsEveryCellAndOutlineAndRecomputesMiters)
{
    // Both multipliers are odd, so the first 32 steps hit 32 different cells; the last eight
    // repeat earlier cells and overwrite their colours. The added colour stays below 2^24, so the
    // alpha is 0x80 throughout.
    for (int i = 0; i < 40; ++i)
        paint((i * 7) % kSide, (i * 5) % kSide, 0x80000000u + uint32_t(i) * 0x010305u);
    Outline& a = cel->outlines.byIndex(lineIndexFor(5, 5, 0));
    a = line(0xFF112233u, 60);
    Outline& b = cel->outlines.byIndex(lineIndexFor(5, 5, 1));
    b = line(0xFF445566u, 3);
    ASSERT_TRUE(drawer().connectLines(a, b, lineIndexFor(5, 5, 0), lineIndexFor(5, 5, 1)));
    cel->outlines.byIndex(lineIndexFor(9, 12, 4)) = line(0xFF778899u, 100);
    // The miters and the ordered list are brought up to date before the snapshot; otherwise a
    // difference afterwards could come from the snapshot being stale rather than from the
    // conversion.
    drawer().recalculateMiters(cel->outlines);
    cel->outlines.updateOrderedList(false);
    // The saved bytes stand for the whole cel, so one comparison covers cells, outlines and their
    // order.
    const std::string before = bytesOf(cel->createSaveData(true, false));
    const OutlineMap outlinesBefore = cel->outlines;
    // Miters stale on purpose: the conversion computes them again.
    cel->outlines.byIndex(lineIndexFor(5, 5, 0)).endMiter = QMath::Vec3(9, 9, 0);

    ASSERT_TRUE(FavelDrawer::visualConvert(cel, QMath::Matrix(), nullptr, nullptr).ok());

    EXPECT_EQ(bytesOf(cel->createSaveData(true, false)), before);
    // Goes through the slots one by one, empty ones included, and compares the miters separately:
    // the end miter spoilt above has to be back at its former value.
    for (const auto& [key, data] : outlinesBefore.cells) {
        for (int slot = 0; slot < OutlineData::kSlots; ++slot) {
            const Outline& was = data.lines[slot];
            const Outline now = lineAt(*cel, key.x, key.y, slot);
            EXPECT_EQ(now, was) << key.x << ", " << key.y << " slot " << slot;
            EXPECT_EQ(now.endMiter, was.endMiter) << key.x << ", " << key.y << " slot " << slot;
        }
    }
    // The loop above visits only cells that had an entry before; the count also rules out lines
    // added elsewhere.
    EXPECT_EQ(outlined(*cel).size(), 3u);
}

TEST_F(ModeConversionTest, ScaleTwoDoublesWidthsUpToTheToolsWidestAndLinksTheSplitPair)
{
    squareCorner(squares, 40, 60);
    // Each cell edge lands on two: corners stay on corners.
    ASSERT_TRUE(FavelDrawer::visualConvert(cel, affine(2, 2, 0.5f, -0.5f), &squares, &squares).ok());

    // The top line's width of 40 doubles to 80, while 60 would become 120 and stops at 100. The
    // list is in rising line index, which is why the result is sorted before the comparison.
    const std::vector<std::pair<int, int>> expected = {{lineIndexFor(4, 4, Top), 80},
                                                       {lineIndexFor(5, 4, Top), 80},
                                                       {lineIndexFor(5, 4, Right), 100},
                                                       {lineIndexFor(5, 5, Right), 100}};
    std::vector<std::pair<int, int>> lines = outlined(*cel);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lineAt(*cel, 4, 4, Top).colorWord(), 0xFF00FF00u);
    EXPECT_EQ(lineAt(*cel, 5, 5, Right).colorWord(), 0xFF0000FFu);
    // The halves of each split line are one run, and the corner joint carries over.
    expectLink(prevOf(lineAt(*cel, 4, 4, Top)), {1, 0, Top}, "left half of the top");
    // The top edge runs from right to left, so the half in column 5 comes first and leads to
    // column 4, a step of -1.
    expectLink(nextOf(lineAt(*cel, 5, 4, Top)), {-1, 0, Top}, "right half of the top");
    expectLink(prevOf(lineAt(*cel, 5, 4, Top)), {0, 0, Right}, "the corner, from the top");
    expectLink(nextOf(lineAt(*cel, 5, 4, Right)), {0, 0, Top}, "the corner, from the right");
    // The right edge runs upwards, so the half in row 5 comes first and leads to the one in row 4.
    expectLink(nextOf(lineAt(*cel, 5, 5, Right)), {0, -1, Right}, "lower half of the right");
    // The outlined cell had no colour, and moving its lines must not paint the cells they land on.
    for (int y = 4; y <= 5; ++y)
        for (int x = 4; x <= 5; ++x)
            EXPECT_EQ(cel->cellAt(QMath::IVec2(x, y)).colorWord(), 0u) << "no cell was painted";
}

TEST_F(ModeConversionTest, AMirrorSwapsNextAndPreviousLinks)
{
    squareCorner(squares, 40, 60);
    // Painted so that the test also sees where the cell itself goes: 31 - 2 = column 29.
    paint(2, 2, 0xFF123456u);
    // x becomes 31 - x: cell (2, 2) shows as cell (29, 2), its right edge as the left.
    ASSERT_TRUE(FavelDrawer::visualConvert(cel, affine(-1, 1, 31, 0), &squares, &squares).ok());

    EXPECT_EQ(cel->cellAt(QMath::IVec2(29, 2)).colorWord(), 0xFF123456u);
    // The conversion replaces the cel's content; the old place must be empty, or the mirror would
    // have made a copy.
    EXPECT_EQ(cel->cellAt(QMath::IVec2(2, 2)).colorWord(), 0u);
    const Outline top = lineAt(*cel, 29, 2, Top), left = lineAt(*cel, 29, 2, Left);
    EXPECT_EQ(top.width, 40);
    EXPECT_EQ(left.width, 60);
    // The old run went up the right edge and then left along the top. Mirrored, it would go along
    // the top to the right, against the direction of that slot. Read the way slots run, it goes
    // along the top and then down the left, so the top now has a next line where it had a previous
    // one.
    expectLink(nextOf(top), {0, 0, Left}, "top's next");
    expectLink(prevOf(top), {0, 0, Outline::kNoSlot}, "top's previous");
    expectLink(prevOf(left), {0, 0, Top}, "left's previous");
    expectLink(nextOf(left), {0, 0, Outline::kNoSlot}, "left's next");
    EXPECT_EQ(outlined(*cel).size(), 2u);
}

TEST_F(ModeConversionTest, TheMoveBufferKeepsOnlyPaintedCellsInGridOrder)
{
    MoveBuffer buffer;
    // Builds an entry as the buffer stores it, with coordinates and index in agreement. Only red
    // and alpha are taken from the colour word.
    auto held = [](int x, int y, uint32_t color) {
        Favel cell{};
        cell.color[0] = uint8_t(color);
        cell.color[3] = uint8_t(color >> 24);
        cell.texID = 3; // a texture alone does not paint a cell
        cell.x = int16_t(x);
        cell.y = int16_t(y);
        cell.index = x + y * kSide;
        return cell;
    };
    // Four cases in one unsorted list: a cell out of order, one with a texture but no colour, one
    // with colour and no alpha, and a second entry for (6, 4). Having colour makes a cell count as
    // painted even when its alpha is zero, so the third stays and the second goes.
    buffer.favels = {held(6, 4, 0xFF000001u), held(3, 4, 0), held(1, 2, 0x00000002u), held(6, 4, 0xFF000009u)};

    ASSERT_TRUE(FavelDrawer::visualConvert(&buffer, QMath::Matrix(), nullptr, nullptr).ok());

    ASSERT_EQ(buffer.favels.size(), 2u);
    // Rising index order: 1 + 2 * 32 = 65 comes before 6 + 4 * 32 = 134, although it was added
    // later.
    EXPECT_EQ(buffer.favels[0].index, 1 + 2 * kSide);
    EXPECT_EQ(buffer.favels[0].colorWord(), 0x00000002u);
    EXPECT_EQ(buffer.favels[1].index, 6 + 4 * kSide);
    EXPECT_EQ(buffer.favels[1].colorWord(), 0xFF000001u) << "the first entry of a cell stands";
    EXPECT_EQ(buffer.favels[1].texID, 3);
}

TEST_F(ModeConversionTest, AFlatteningMatrixIsRefusedAndChangesNothing)
{
    paint(4, 4, 0xFF00FF00u);
    cel->outlines.byIndex(lineIndexFor(4, 4, 2)) = line(0xFF0000FFu, 50);
    const std::string before = bytesOf(cel->createSaveData(true, false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        QMath::Matrix m;
    } cases[] = {{"zero x scale", affine(0, 1, 0, 0)},
                 {"zero y scale", affine(1, 0, 0, 0)},
                 {"collapsed to a line", affine(1e-4f, 1e-3f, 0, 0)},
                 {"not a number", affine(1, 1, nan, 0)}};
    for (const Case& c : cases) {
        // The refusal has to come before anything is written: each case compares the cel with the
        // same snapshot, taken once before the loop.
        const Util::Result result = FavelDrawer::visualConvert(cel, c.m, nullptr, nullptr);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_FALSE(result.message().empty()) << c.name;
        EXPECT_EQ(bytesOf(cel->createSaveData(true, false)), before) << c.name;
    }
}

TEST_F(ModeConversionTest, DrawingsFromTheOlderModesTakeTheirShardShapeInTheShardMode)
{
    ClassicDrawer classic;
    OldZuravos oldZuravos;
    ZuravoShards shards;
    struct Case {
        const char* name;
        FavelDrawer* from;
        FavelDrawer* to;
        // Cells are painted with shape 4 beforehand, so an expected 4 means that the conversion
        // left the shape alone; 7 and 1 are given only on the way from an older mode into the
        // shard mode.
        int shape;
    } cases[] = {{"Classic to shards", &classic, &shards, 7},
                 {"Zuravos Classic to shards", &oldZuravos, &shards, 1},
                 {"Classic to Classic", &classic, &classic, 4},
                 {"shards to shards", &shards, &shards, 4}};
    // The whole canvas painted: the shard lattice places its cells elsewhere than the hexagons.
    for (const Case& c : cases) {
        // Painted again for each case, because the conversion before has rewritten this same cel.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                paint(x, y, 0xFF102030u);
                cellAt(x, y).shardShape = 4;
            }
        // Reset so that a value left by the previous case cannot pass for one set by this
        // conversion.
        shards.mShardMode = 0;
        ASSERT_TRUE(FavelDrawer::visualConvert(cel, QMath::Matrix(), c.from, c.to).ok()) << c.name;
        EXPECT_EQ(cel->cellAt(QMath::IVec2(6, 6)).shardShape, c.shape) << c.name;
        EXPECT_EQ(cel->cellAt(QMath::IVec2(6, 6)).colorWord(), 0xFF102030u) << c.name;
        // The shard mode takes on the new shape together with the cells. It stays 0 when the
        // target is another mode or when the shapes were kept.
        EXPECT_EQ(shards.mShardMode, c.to == &shards && c.shape != 4 ? c.shape : 0) << c.name;
    }
}

TEST_F(ModeConversionTest, AMirrorOfHexagonsTradesTheEdgesOfACornerAndTheirLinks)
{
    // The upper-right edge (slot 0) runs into the upper-left edge (slot 1) at the top corner.
    Outline& upperRight = cel->outlines.byIndex(lineIndexFor(5, 5, 0));
    upperRight = line(0xFF0000FFu, 30);
    Outline& upperLeft = cel->outlines.byIndex(lineIndexFor(5, 5, 1));
    upperLeft = line(0xFF00FF00u, 70);
    ASSERT_TRUE(drawer().connectLines(upperRight, upperLeft, lineIndexFor(5, 5, 0), lineIndexFor(5, 5, 1)));
    // x becomes 31 columns less x: odd-row cell (5, 5) shows as cell (25, 5).
    ASSERT_TRUE(FavelDrawer::visualConvert(cel, affine(-1, 1, 31 * kW, 0), nullptr, nullptr).ok());

    // Only colours tell the lines apart here. The mirror swaps the two edges and also reverses the
    // run, so the links again lead from slot 0 to slot 1, but with the colours exchanged.
    const Outline slot0 = lineAt(*cel, 25, 5, 0), slot1 = lineAt(*cel, 25, 5, 1);
    EXPECT_EQ(slot0.colorWord(), 0xFF00FF00u);
    EXPECT_EQ(slot1.colorWord(), 0xFF0000FFu);
    expectLink(nextOf(slot0), {0, 0, 1}, "upper right's next");
    expectLink(prevOf(slot1), {0, 0, 0}, "upper left's previous");
    expectLink(prevOf(slot0), {0, 0, Outline::kNoSlot}, "upper right's previous");
    expectLink(nextOf(slot1), {0, 0, Outline::kNoSlot}, "upper left's next");
    EXPECT_EQ(outlined(*cel).size(), 2u);
}

TEST_F(ModeConversionTest, MovedCellsLandInEveryModeAsTheWholeCanvasSampledWouldPlaceThem)
{
    // A 3 x 3 patch in the middle with an outlined cell: as floating cells only the
    // rows and columns they can reach are sampled, and that must lose nothing.
    const Turn cases[] = {{"a turn of 45 degrees", 45, 1, 1},
                          {"a turn of 30 degrees at 2.5 times", 30, 2.5f, 1},
                          {"a turn of 100 degrees at 0.6 times", 100, 0.6f, 1},
                          {"a mirror", 0, 1, -1}};
    const std::vector<FavelDrawer*> modes = app().getDrawers();
    for (size_t mode = 0; mode < modes.size(); ++mode) {
        // Must come before the matrix is built and before the conversion, since turnAboutMiddle
        // takes the middle cell's position from the current mode.
        app().setCurrentDrawer(int(mode));
        const std::string modeName = modes[mode]->getDisplayName();
        for (const Turn& c : cases) {
            const QMath::Matrix m = turnAboutMiddle(c.degrees, c.scale, c.mirror);
            const std::string name = modeName + ", " + c.name;
            // The same patch goes into a full cel and into a buffer of nine loose cells; the cel's
            // result serves as the reference for the buffer's.
            Cel whole(Cel::FavelCel);
            whole.allocate(false);
            MoveBuffer floating;
            for (int y = 14; y < 17; ++y)
                for (int x = 14; x < 17; ++x) {
                    Favel cell{};
                    // Gives each of the nine cells its own colour: the values run from 140 to 160
                    // without repeating, so a cell landing in the wrong place is noticed.
                    cell.color[0] = uint8_t(x * 9 + y);
                    cell.color[3] = 255;
                    cell.x = int16_t(x);
                    cell.y = int16_t(y);
                    cell.index = x + y * kSide;
                    whole.favels()->set(cell.index, cell.hdata());
                    floating.favels.push_back(cell);
                }
            whole.outlines.byIndex(lineIndexFor(15, 15, 0)) = line(0xFF0000FFu, 20);
            floating.outlines = whole.outlines;

            ASSERT_TRUE(FavelDrawer::visualConvert(&whole, m, nullptr, nullptr).ok()) << name;
            ASSERT_TRUE(FavelDrawer::visualConvert(&floating, m, nullptr, nullptr).ok()) << name;

            // Both lists are filled by rising grid index on the cel's side and in stored order on
            // the buffer's, so the comparison also requires the buffer to be in grid order.
            std::vector<std::pair<int, uint32_t>> expected, landed;
            for (int i = 0; i < kSide * kSide; ++i)
                if (const Favel cell = whole.cellAt(QMath::IVec2(i % kSide, i / kSide)); cell.isPainted())
                    expected.emplace_back(i, cell.colorWord());
            for (const Favel& cell : floating.favels)
                landed.emplace_back(cell.index, cell.colorWord());
            // Two empty lists would be equal too; the patch has to survive the transform for the
            // comparison to mean anything.
            EXPECT_FALSE(expected.empty()) << name;
            EXPECT_EQ(landed, expected) << name;
            EXPECT_EQ(outlined(floating), outlined(whole)) << name;
        }
    }
    app().setCurrentDrawer(0);
}

TEST_F(ModeConversionTest, FloatingCellsConvertedIntoAnotherBufferAreThoseConvertedInPlaceAndTheSourceStays)
{
    // The target held other cells and lines before, which must leave no trace.
    MoveBuffer source;
    // Thirty cells, in rows 12 to 16 and columns 13 to 18, added in grid order.
    for (int y = 12; y < 17; ++y)
        for (int x = 13; x < 19; ++x) {
            Favel cell{};
            cell.color[0] = uint8_t(x * 9 + y);
            cell.color[3] = uint8_t(x == 13 ? 0 : 255); // a column painted but invisible
            cell.texID = uint8_t(y % 3);
            cell.x = int16_t(x);
            cell.y = int16_t(y);
            cell.index = x + y * kSide;
            source.favels.push_back(cell);
        }
    // Lines on every edge of a row of cells, so that some land on the target's edges.
    for (int x = 14; x < 18; ++x)
        for (int slot = 0; slot < 6; ++slot)
            source.outlines.byIndex(lineIndexFor(x, 14, slot)) = line(0xFF0000FFu + uint32_t(slot), uint8_t(7 + x));
    source.outlines.cells[QMath::IVec2(17, 15)].key = QMath::IVec2(17, 15); // an entry without a line
    source.outlines.updateOrderedList(false);
    // Scales above and below one, both directions of turning and a mirror, so that the target
    // needs now more records than the source and now fewer.
    const struct {
        const char* name;
        float degrees, scale, mirror;
    } cases[] = {{"the identity", 0, 1, 1},
                 {"a turn of 10 degrees", 10, 1, 1},
                 {"a turn of -75 degrees at 1.6 times", -75, 1.6f, 1},
                 {"a quarter turn at a third of the size", 90, 0.33f, 1},
                 {"a mirror, turned", 20, 1, -1}};
    // Lines land only on target edges that lie along them; some cases must carry some.
    int carried = 0;
    const std::vector<FavelDrawer*> modes = app().getDrawers();
    for (size_t mode = 0; mode < modes.size(); ++mode) {
        app().setCurrentDrawer(int(mode));
        for (const auto& c : cases) {
            const std::string name = modes[mode]->getDisplayName() + ", " + c.name;
            const QMath::Matrix m = turnAboutMiddle(c.degrees, c.scale, c.mirror);
            // The conversion in place, made from a fresh copy for each case, is the reference for
            // the one between two buffers.
            MoveBuffer inPlace = source;
            ASSERT_TRUE(FavelDrawer::visualConvert(&inPlace, m, nullptr, nullptr).ok()) << name;
            MoveBuffer target = source;
            // Ninety records, the added ones copies of a visible cell, and below a line at (2, 3)
            // that the source does not have. Anything the conversion fails to clear shows up as
            // extra cells or an extra line.
            target.favels.resize(3 * source.favels.size(), source.favels[4]);
            target.outlines.byIndex(lineIndexFor(2, 3, 1)) = line(0xFF123456u, 9);
            // Taken right before the call, to prove afterwards that the source was only read.
            const MoveBuffer sourceBefore = source;
            ASSERT_TRUE(FavelDrawer::visualConvert(source, target, m, nullptr, nullptr).ok()) << name;

            // An ASSERT, because the byte comparison below reads as many records as the reference
            // holds and would run past a shorter target.
            ASSERT_EQ(target.favels.size(), inPlace.favels.size()) << name;
            // Compares whole records byte by byte, so each field has to match, not just colour and
            // place.
            EXPECT_EQ(0, std::memcmp(target.favels.data(), inPlace.favels.data(),
                                     inPlace.favels.size() * sizeof(Favel)))
                << name;
            EXPECT_TRUE(target.outlines.cells == inPlace.outlines.cells) << name;
            // Counts the cases in which at least one line arrived; the final check wants more than
            // ten, so that the comparison of outlines is not one of empty maps.
            carried += outlined(target).empty() ? 0 : 1;
            EXPECT_EQ(0, std::memcmp(source.favels.data(), sourceBefore.favels.data(),
                                     source.favels.size() * sizeof(Favel)))
                << name;
            EXPECT_TRUE(source.outlines.cells == sourceBefore.outlines.cells) << name;
        }
    }
    EXPECT_GT(carried, 10);
    app().setCurrentDrawer(0);
}

TEST_F(ModeConversionTest, FloatingCellsComeWithTheBoxOfThoseThatShowInEveryMode)
{
    // A patch whose left and right columns and top row are painted but do not show:
    // the records at the ends of the rows they land on must not widen the box.
    const Turn cases[] = {{"a turn of 10 degrees", 10, 1, 1},
                          {"a turn of -10 degrees", -10, 1, 1},
                          {"a turn of 33 degrees at 1.7 times", 33, 1.7f, 1},
                          {"half the size, turned", 20, 0.5f, 1},
                          {"a mirror, turned", 15, 1, -1}};
    const std::vector<FavelDrawer*> modes = app().getDrawers();
    for (size_t mode = 0; mode < modes.size(); ++mode) {
        app().setCurrentDrawer(int(mode));
        const std::string modeName = modes[mode]->getDisplayName();
        for (const Turn& c : cases) {
            // Runs each transform with and without a line in the middle of the patch, as the box
            // must come out right in both cases.
            for (const bool outlined : {false, true}) {
                const std::string name = modeName + ", " + c.name + (outlined ? ", with a line" : "");
                MoveBuffer floating;
                for (int y = 10; y < 21; ++y)
                    for (int x = 10; x < 21; ++x) {
                        Favel cell{};
                        cell.color[0] = uint8_t(x * 9 + y);
                        // Zero alpha with a red value above zero: painted, so the record is kept,
                        // but not visible. This concerns 31 of the 121 cells; the bottom row stays
                        // visible between its corners.
                        cell.color[3] = x == 10 || x == 20 || y == 10 ? 0 : 255;
                        cell.x = int16_t(x);
                        cell.y = int16_t(y);
                        cell.index = x + y * kSide;
                        floating.favels.push_back(cell);
                    }
                if (outlined)
                    floating.outlines.byIndex(lineIndexFor(15, 15, 0)) = line(0xFF0000FFu, 20);
                ASSERT_TRUE(FavelDrawer::visualConvert(&floating, turnAboutMiddle(c.degrees, c.scale, c.mirror),
                                                       nullptr, nullptr)
                                .ok())
                    << name;
                // Some hidden records must have come through the conversion; if they had all been
                // dropped, the box could not have been widened by them and the test would show
                // nothing.
                const auto hidden = std::count_if(floating.favels.begin(), floating.favels.end(),
                                                  [](const Favel& cell) { return !cell.isVisible(); });
                EXPECT_GT(hidden, 0) << name;
                // A copy works out its box afresh from the same cells, while the converted buffer
                // keeps the box that came with the conversion. The two must agree exactly.
                MoveBuffer measured = floating;
                measured.updateBounds();
                EXPECT_EQ(floating.mMin, measured.mMin) << name;
                EXPECT_EQ(floating.mMax, measured.mMax) << name;
            }
        }
    }
    app().setCurrentDrawer(0);
}
