// The Zuravos Classic mode: cell positions and corners in both orientations, the
// cell under a point, the de-skew period, neighbours, brush footprints, rectangle
// selection, mirroring, the export area and the state block with hostile values.
#include "document/DocData.h"
#include "document/FavelList.h"
#include "modes/ZuravoFixture.h"
#include "tools/MoveBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Tolerance for computed positions and corners, whose expected values are written to five
// decimals. Settings read back from a state block are compared exactly instead, since their bits
// must survive.
constexpr float kEps = 1e-4f;

void expectNear(Vec3 got, Vec3 want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

// Helpers for asking the current drawer about cells and for building state blocks by hand, byte by
// byte, so that the format is checked against something other than the drawer's own writer.
class ZuravoModeTest : public ZuravoTest {
protected:
    // The point to hand to calls that take a pointer position. Cell positions have y pointing up
    // and pointer positions y pointing down, so flat cell (0, 1) at (0.57735, -1) becomes
    // (0.57735, 1).
    Vec3 pointer(int x, int y)
    {
        const Vec3 p = zuravo->getPosForFavel(x, y);
        return Vec3(p.x, -p.y, 0);
    }
    // The cells a brush of the given size covers at a cell's centre. Being a set, it hides order
    // and repeated entries.
    std::set<IVec2> footprint(int x, int y, int size)
    {
        FavelList list;
        zuravo->getFavelgon(pointer(x, y), size, &list);
        std::set<IVec2> at;
        for (const WrapZiz& z : list.entries)
            at.insert(z.pos);
        return at;
    }
    // The cell across a line by the standard neighbour table.
    IVec2 across(int x, int y, int line)
    {
        const int* d = Favel::standardNeighbors[y & 1][zuravo->getNeighborForLine(x, y, line)];
        return IVec2(x + d[0], y + d[1]);
    }
    std::vector<uint8_t> stateBytes()
    {
        Util::ByteWriter out;
        zuravo->saveState(out);
        const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
        return std::vector<uint8_t>(bytes, bytes + out.size());
    }
    // The size passed is the real number of bytes, not the length the block claims, so a test can
    // hand over a block that is cut short.
    bool load(const std::vector<uint8_t>& bytes)
    {
        int offset = 0;
        return zuravo->loadData(reinterpret_cast<const char*>(bytes.data()), offset, int(bytes.size()));
    }
    // A block of a version: the length, version byte, then the given payload.
    static std::vector<uint8_t> block(uint8_t version, std::vector<uint8_t> payload, std::vector<uint8_t> bytes = {})
    {
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        // The length counts its own four bytes and the version byte: three floats and three flags
        // give 5 + 12 + 3 = 20.
        const auto n = uint32_t(5 + payload.size());
        // The length is stored low byte first, unlike the floats, which go high byte first.
        std::vector<uint8_t> b{uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24), version};
        b.insert(b.end(), payload.begin(), payload.end());
        return b;
    }
    // Appends the float's bit pattern, high byte first: 1.5 is 0x3FC00000 and becomes 3F C0 00 00.
    static void addFloat(std::vector<uint8_t>& b, float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(uint8_t(bits >> s));
    }
    static std::vector<uint8_t> floats(std::initializer_list<float> values)
    {
        std::vector<uint8_t> b;
        for (float v : values)
            addFloat(b, v);
        return b;
    }
};

} // namespace

// Columns step by half the width, 1.1547 / 2 = 0.57735, and rows by 1. The X-shift of 1 moves odd
// rows by one such step, so flat cell (0, 1) starts at x 0.57735.
TEST_F(ZuravoModeTest, CellsLieInStripsOfAlternatingTriangles)
{
    EXPECT_FALSE(zuravo->cellsAlike());
    EXPECT_EQ(zuravo->numLines(), 3);
    EXPECT_EQ(zuravo->getPrimitiveType(), 4);
    set(false, 0.0f);
    expectNear(zuravo->getPosForFavel(0, 0), Vec3(0, 0, 0), "flat (0, 0)");
    expectNear(zuravo->getPosForFavel(1, 0), Vec3(0.57735f, 0, 0), "flat (1, 0)");
    expectNear(zuravo->getPosForFavel(0, 1), Vec3(0.57735f, -1, 0), "flat (0, 1)");
    const Vec3 flat[3] = {Vec3(0, -0.5f, 0), Vec3(-0.57735f, 0.5f, 0), Vec3(0.57735f, 0.5f, 0)};
    for (int k = 0; k < 3; ++k)
        expectNear(zuravo->getFavelPoint(k, 0, 0), flat[k], "flat corner " + std::to_string(k));
    // Cell (1, 0) is the other kind: apex up.
    EXPECT_GT(zuravo->getFavelPoint(0, 1, 0).y, 0.0f);

    set(true, 0.0f);
    EXPECT_EQ(zuravo->getLayoutType(), 1);
    expectNear(zuravo->getPosForFavel(0, 0), Vec3(0, 0, 0), "rotated (0, 0)");
    expectNear(zuravo->getPosForFavel(0, 1), Vec3(0, -0.57735f, 0), "rotated (0, 1)");
    // The flat corners turned a quarter, (x, y) becoming (-y, x): the apex (0, -0.5) goes to (0.5,
    // 0).
    const Vec3 rotated[3] = {Vec3(0.5f, 0, 0), Vec3(-0.5f, -0.57735f, 0), Vec3(-0.5f, 0.57735f, 0)};
    for (int k = 0; k < 3; ++k)
        expectNear(zuravo->getFavelPoint(k, 0, 0), rotated[k], "rotated corner " + std::to_string(k));
}

TEST_F(ZuravoModeTest, PitchOneMakesARightTriangle)
{
    set(false, 1.0f);
    // At pitch 0 the apex, corner 0, has x 0, midway between corners 1 and 2. At pitch 1 it shares
    // corner 1's x, so the edge between the two is vertical.
    EXPECT_NEAR(zuravo->getFavelPoint(0, 0, 0).x, zuravo->getFavelPoint(1, 0, 0).x, kEps);
}

TEST_F(ZuravoModeTest, EveryCellIsFoundAtItsOwnPosition)
{
    setCanvas(0, 0, 16, 16);
    for (bool rotated : {false, true})
        for (float pitch : {-1.0f, 0.0f, 1.0f})
            for (bool aligned : {false, true})
                for (bool deskew : {false, true}) {
                    set(rotated, pitch, aligned, deskew);
                    // An index counts in rows of FAVEL_WIDTH, not of the canvas's 16 columns. The
                    // first miss ends the test, which keeps a failure from printing thousands of
                    // lines.
                    for (int x = 0; x < 16; ++x)
                        for (int y = 0; y < 16; ++y)
                            ASSERT_EQ(zuravo->getFavelIndex(pointer(x, y)), y * FavelApp::FAVEL_WIDTH + x)
                                << "cell " << x << ", " << y << " rotated " << rotated << " pitch " << pitch
                                << " aligned " << aligned << " deskew " << deskew;
                }
    EXPECT_EQ(zuravo->getFavelIndex(Vec3(-3, -3, 0)), -1);
}

TEST_F(ZuravoModeTest, TheDeskewPeriodFollowsPitchAndCanvasHeight)
{
    // Pitch 0.25 gives a period of 8 on 64 rows but 0 on 14, so a canvas somewhat taller than one
    // period still gets none. Without alignment or without pitch the period is 0 too.
    const struct {
        int y1;
        float pitch;
        bool aligned;
        int period;
    } cases[] = {{64, 0.25f, true, 8}, {14, 0.25f, true, 0}, {64, 0.25f, false, 0}, {64, 0.0f, true, 0},
                 // A tiny pitch gives a period beyond any canvas, not an overflow.
                 {64, 1e-30f, true, 0}, {64, -1e-30f, true, 0}};
    for (const auto& c : cases) {
        // The canvas is sized first, because set() ends in recalcLines(), which derives the period
        // from the height.
        setCanvas(0, 0, 16, c.y1);
        set(false, c.pitch, c.aligned);
        // set() leaves mDeskew off here, so the period is worked out whether or not the de-skew is
        // in use.
        EXPECT_EQ(zuravo->mDeskewPeriod, c.period) << c.y1 << " " << c.pitch << " " << c.aligned;
    }
}

TEST_F(ZuravoModeTest, NeighboursLieAcrossEachLine)
{
    // (dx, dy) across lines 0, 1, 2 for even and odd rows, even and odd columns.
    const struct {
        bool rotated;
        IVec2 cell, line0, line1, line2;
    } cases[] = {
        {false, {4, 4}, {-1, 0}, {-1, -1}, {1, 0}}, {false, {5, 4}, {-1, 0}, {-1, 1}, {1, 0}},
        {false, {4, 5}, {-1, 0}, {1, -1}, {1, 0}},  {false, {5, 5}, {-1, 0}, {1, 1}, {1, 0}},
        {true, {4, 4}, {0, 1}, {-1, -1}, {0, -1}},  {true, {4, 5}, {0, 1}, {1, -1}, {0, -1}},
        {true, {5, 4}, {0, 1}, {-1, 1}, {0, -1}},   {true, {5, 5}, {0, 1}, {1, 1}, {0, -1}},
    };
    for (const auto& c : cases) {
        set(c.rotated, 0.0f);
        const IVec2 want[3] = {c.line0, c.line1, c.line2};
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(across(c.cell.x, c.cell.y, line), c.cell + want[line])
                << c.rotated << " " << c.cell.x << "," << c.cell.y << " line " << line;
        EXPECT_EQ(zuravo->getNeighborForLine(c.cell.x, c.cell.y, 3), -1);
    }
    set(false, 0.0f);
    EXPECT_EQ(zuravo->getNeighbor(nullptr, 0), nullptr);
    EXPECT_EQ(zuravo->getNeighbor(&cellAt(0, 4), 0), nullptr) << "off the canvas";
}

TEST_F(ZuravoModeTest, FootprintsGrowByNeighboursAndStopAtTheCanvas)
{
    set(false, 0.0f);
    EXPECT_EQ(footprint(6, 6, 1), (std::set<IVec2>{{6, 6}}));
    const std::set<IVec2> two = footprint(6, 6, 2);
    // Size 1 is the cell alone, and size 2 adds the cells across its three lines.
    EXPECT_EQ(two, (std::set<IVec2>{{6, 6}, across(6, 6, 0), across(6, 6, 1), across(6, 6, 2)}));
    const std::set<IVec2> three = footprint(6, 6, 3);
    EXPECT_GT(three.size(), two.size());
    for (const IVec2& c : two)
        EXPECT_EQ(three.count(c), 1u);
    // Size 3 is two steps away at most, and a step changes the column and the row by no more than
    // 1 each, so the sum stays within 4.
    for (const IVec2& c : three)
        EXPECT_LE(std::abs(c.x - 6) + std::abs(c.y - 6), 4) << c.x << "," << c.y;
    EXPECT_EQ(footprint(0, 0, 2), (std::set<IVec2>{{0, 0}, {1, 0}})) << "two neighbours lie off the canvas";
}

TEST_F(ZuravoModeTest, ARectangleBeyondTheCanvasStopsAtItsEdge)
{
    set(false, 0.0f);
    setCanvas(0, 0, 8, 8);
    // The rectangle is in pointer coordinates, y down. Cell (6, 4) lies at (3.46, 4) and cell (7,
    // 7) at (4.62, 7), both inside, while (0, 0) lies at the origin, outside. The far corner is
    // well past the 8 x 8 canvas.
    const std::vector<ZizIndex> cells = zuravo->getFavelsInRect(Vec3(2, 2, 0), Vec3(100, 100, 0));
    ASSERT_FALSE(cells.empty());
    std::set<IVec2> at;
    for (const ZizIndex& z : cells) {
        EXPECT_LT(z.x, 8);
        EXPECT_LT(z.y, 8);
        at.insert(IVec2(z.x, z.y));
    }
    EXPECT_EQ(at.count(IVec2(7, 7)), 1u);
    EXPECT_EQ(at.count(IVec2(6, 4)), 1u);
    EXPECT_EQ(at.count(IVec2(0, 0)), 0u);
}

TEST_F(ZuravoModeTest, MirroringKeepsCellsOnTheCanvas)
{
    set(false, 0.0f);
    // Without the X-shift odd rows line up with even ones, so the first two cases depend on the
    // columns alone.
    zuravo->mRowOffset = 0.0f;
    MoveBuffer& buffer = *app().getMoveBuffer();
    const auto fill = [&](std::vector<IVec2> cells) {
        buffer.favels.clear();
        for (IVec2 c : cells) {
            Favel f = cellAt(c.x, c.y);
            f.x = int16_t(c.x), f.y = int16_t(c.y);
            buffer.favels.push_back(f);
        }
    };
    const auto cells = [&] {
        std::set<IVec2> at;
        for (const Favel& f : buffer.favels) {
            // A flip has to update the index along with x and y.
            EXPECT_EQ(f.index, f.y * FavelApp::FAVEL_WIDTH + f.x);
            at.insert(IVec2(f.x, f.y));
        }
        return at;
    };
    // Columns 2 to 4 mirror onto themselves, 2 and 4 changing places and 3 staying, so a second
    // flip restores the selection.
    const std::vector<IVec2> even{{2, 3}, {4, 3}, {3, 5}};
    fill(even);
    zuravo->flipSelection(true, false);
    zuravo->flipSelection(true, false);
    EXPECT_EQ(cells(), std::set<IVec2>(even.begin(), even.end()));

    // Which way a flat triangle points depends on its column's parity, and a mirrored one must
    // keep pointing the same way. Swapping columns 2 and 5 would break that, so each flip lands
    // one column further right: 2 and 5 become 6 and 3, then 4 and 7.
    fill({{2, 3}, {5, 3}});
    zuravo->flipSelection(true, false);
    zuravo->flipSelection(true, false);
    EXPECT_EQ(cells(), (std::set<IVec2>{{4, 3}, {7, 3}})) << "an odd span moves two columns right";

    // With the X-shift on, the even row of a one-column selection at the canvas's
    // right edge would mirror past it.
    zuravo->mRowOffset = 1.0f;
    setCanvas(0, 0, 8, 8);
    fill({{7, 2}, {7, 3}});
    zuravo->flipSelection(true, false);
    for (const IVec2& c : cells())
        EXPECT_TRUE(c.x >= 0 && c.x < 8 && c.y >= 0 && c.y < 8) << c.x << "," << c.y;
    // The cell that would pass the edge is dropped, not pushed back onto the canvas.
    EXPECT_EQ(cells().size(), 1u);
    // The buffer is the application's own and is left empty for later tests.
    buffer.favels.clear();
}

TEST_F(ZuravoModeTest, TheExportAreaEndsAtTheInnerPointsWhenCellsExtend)
{
    set(false, 0.0f);
    setCanvas(0, 0, 8, 8);
    DocData& doc = app().getDocData();
    doc.exportBorders = 1;
    const auto whole = zuravo->getExportOriginAndSize();
    // With borders the area starts at the outermost corner of cell (0, 0), (-0.57735, 0.5).
    EXPECT_NEAR(whole.first.x, -0.57735f, kEps);
    EXPECT_NEAR(whole.first.y, 0.5f, kEps);
    EXPECT_NEAR(whole.second.y, 8.0f, kEps);
    doc.exportBorders = 0;
    const auto trimmed = zuravo->getExportOriginAndSize();
    // Cell (0, 1) points down with its apex at x 0.57735, the furthest its slanted left edge
    // reaches inwards. The height stays 8 because flat rows have straight tops and bottoms.
    EXPECT_NEAR(trimmed.first.x, 0.57735f, kEps) << "the odd rows' first inner point";
    EXPECT_NEAR(trimmed.second.y, 8.0f, kEps);
    EXPECT_LT(trimmed.second.x, whole.second.x);
    expectNear(zuravo->getCanvasTopLeft(), trimmed.first, "top left");
}

TEST_F(ZuravoModeTest, TheStateBlockRoundTripsByteExact)
{
    set(false, -0.5f, false, true);
    // Assigned after set(), which puts the built-in width and X-shift back.
    zuravo->mWidth = 1.5f;
    zuravo->mRowOffset = 0.25f;
    // The floats are width, X-shift and pitch; the flags are de-skew, rotation and alignment, in
    // that order.
    const std::vector<uint8_t> want = block(3, floats({1.5f, 0.25f, -0.5f}), {1, 0, 0});
    EXPECT_EQ(stateBytes(), want);
    EXPECT_EQ(want.size(), 20u);

    set(true, 0.0f);
    ASSERT_TRUE(load(want));
    EXPECT_EQ(zuravo->mWidth, 1.5f);
    EXPECT_EQ(zuravo->mRowOffset, 0.25f);
    EXPECT_EQ(zuravo->mPitch, -0.5f);
    EXPECT_TRUE(zuravo->mDeskew);
    EXPECT_FALSE(zuravo->mRotated);
    EXPECT_FALSE(zuravo->mPreserveAlignment);
    EXPECT_EQ(stateBytes(), want);
}

TEST_F(ZuravoModeTest, OlderAndShortBlocksKeepWhatTheyLack)
{
    // Version 1: width and X-shift, rotation off, the pitch reset.
    set(true, 0.5f, false);
    ASSERT_TRUE(load(block(1, floats({2.0f, 0.5f}))));
    EXPECT_EQ(zuravo->mWidth, 2.0f);
    EXPECT_EQ(zuravo->mRowOffset, 0.5f);
    EXPECT_FALSE(zuravo->mRotated);
    EXPECT_EQ(zuravo->mPitch, 0.0f);
    EXPECT_FALSE(zuravo->mPreserveAlignment);

    // Version 2 and a 19-byte version 3 keep the alignment flag.
    for (uint8_t version : {uint8_t(2), uint8_t(3)}) {
        set(false, 0.0f, false);
        // With two flags instead of three the block is 5 + 12 + 2 = 19 bytes. Alignment was turned
        // off beforehand, so finding it off means it was kept and not reset to the built-in on.
        ASSERT_TRUE(load(block(version, floats({1.0f, 1.0f, 0.25f}), {0, 1}))) << int(version);
        EXPECT_EQ(zuravo->mPitch, 0.25f) << int(version);
        EXPECT_TRUE(zuravo->mRotated) << int(version);
        EXPECT_FALSE(zuravo->mPreserveAlignment) << int(version);
    }
    // Four bytes are no block.
    set(false, 0.5f);
    // The length claims 20 bytes, but there is not even a version byte. The load fails and leaves
    // the settings alone.
    EXPECT_FALSE(load({20, 0, 0, 0}));
    EXPECT_EQ(zuravo->mPitch, 0.5f);
}

TEST_F(ZuravoModeTest, HostileValuesKeepTheGeometrySound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // A width outside the allowed range falls back to 1.1547 and an X-shift outside 0 to 1 falls
    // back to 1, neither being clamped to the nearer limit. Pitch differs: a finite one is clamped
    // to -1 or 1, as 5 becomes 1, while NaN and infinity become 0.
    const struct {
        float width, shift, pitch;
        float wantWidth, wantShift, wantPitch;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, 1.1547f, 1.0f, 0.0f},    {-2.0f, 1.0f, 0.0f, 1.1547f, 1.0f, 0.0f},
        {nan, nan, nan, 1.1547f, 1.0f, 0.0f},       {inf, 1.0f, -inf, 1.1547f, 1.0f, 0.0f},
        {1.0f, 1.0f, 1e-30f, 1.0f, 1.0f, 1e-30f},  {1.0f, 1.0f, 5.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, -5.0f, 1.0f, 1.0f, -1.0f},
        // Past the settings pane's: strips shifted far apart, a hair-thin or too wide width.
        {1.0f, 1.07375e8f, 0.0f, 1.0f, 1.0f, 0.0f}, {1.0f, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
        {9.4e-38f, 1.0f, 0.0f, 1.1547f, 1.0f, 0.0f}, {2.5f, 1.0f, 0.0f, 1.1547f, 1.0f, 0.0f},
        // The pane's own extremes are taken.
        {ZuravoDrawer::kLeastWidth, 0.0f, 0.0f, ZuravoDrawer::kLeastWidth, 0.0f, 0.0f},
        {ZuravoDrawer::kGreatestWidth, 1.0f, 0.0f, ZuravoDrawer::kGreatestWidth, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        set(false, 0.0f);
        // Alignment is on so that a pitch can lead to a de-skew period, which the check below
        // needs.
        ASSERT_TRUE(load(block(3, floats({c.width, c.shift, c.pitch}), {0, 0, 1})));
        EXPECT_EQ(zuravo->mWidth, c.wantWidth) << c.width;
        EXPECT_EQ(zuravo->mRowOffset, c.wantShift) << c.shift;
        EXPECT_EQ(zuravo->mPitch, c.wantPitch) << c.pitch;
        EXPECT_GE(zuravo->mDeskewPeriod, 0) << c.pitch;
        for (int x = 0; x < 4; ++x) {
            const Vec3 p = zuravo->getPosForFavel(x, 3);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GE(zuravo->getFavelIndex(pointer(x, 3)), -1);
        }
    }
}
