// The outline tool driven through the application's pointer input: rings and loops,
// stepping back, drags onto another line, erasing, area outlines, the line wand,
// recolouring lines with the bucket, and the selection's outline and fill.
#include "PaintingFixture.h"

#include "document/Cel.h"
#include "document/OutlineMap.h"
#include "geometry/FavelDrawer.h"
#include "tools/OutlineTool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using QMath::Vec3;

namespace {

// Bytes handed out by operator new while counting is on (the snapshot probe).
std::atomic<bool> gCounting{false};
std::atomic<size_t> gAllocated{0};

} // namespace

// Every unaligned form is replaced, so that no block is freed by another allocator
// than the one that made it.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    if (gCounting)
        gAllocated += size;
    return std::malloc(size ? size : 1);
}
void* operator new(size_t size)
{
    if (void* p = operator new(size, std::nothrow))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class OutlineToolTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        // The history's first record is its baseline; the steps counted here come after it.
        app().addUndoState(UndoField::Stroke, "Baseline");
        app().finishUndoState();
        app().setTool(FavelApp::GRID_PAINT);
        app().setGridToolMode(FavelApp::GRID_MODE_NORMAL);
        app().mOutlineWidth = 24;
        OutlineTool::lastFillTolerance = 0.0f;
    }

    void TearDown() override
    {
        tool(FavelApp::GRID_PAINT).quitAndKeep();
        app().setGridToolMode(FavelApp::GRID_MODE_NORMAL);
        PaintingFixture::TearDown();
    }

    static OutlineTool& tool(int slot) { return *dynamic_cast<OutlineTool*>(app().getTool(slot, false)); }
    static FavelDrawer& drawer() { return *app().getCurrentDrawer(); }

    // A layer-space point inside cell (x, y) beside its edge slot.
    static Vec3 nearEdge(int x, int y, int slot, float t = 0.5f)
    {
        const Vec3 c = drawer().getPosForFavel(x, y);
        const Vec3 along(drawer().getFavelPoint(slot, x, y), drawer().getFavelPoint(slot + 1, x, y), t);
        const Vec3 world = c + along * 0.75f;
        return Vec3(world.x, -world.y, 0);
    }
    static void moveToPoint(Vec3 local)
    {
        const QMath::IVec2 screen = app().localToScreen(local);
        app().mouseMotion(screen.x, app().getWindowHeight() - screen.y);
    }
    static void click(Vec3 local)
    {
        moveToPoint(local);
        app().mouseClick(FavelApp::LEFT_BUTTON, true);
        app().mouseClick(FavelApp::LEFT_BUTTON, false);
    }
    static void clickEdge(int x, int y, int slot) { click(nearEdge(x, y, slot)); }
    // The application keeps the right button for its own actions; the canvas hands the tool the press.
    static void rightPress()
    {
        tool(FavelApp::GRID_PAINT).mouseDown(app().getLocalMousePos(), true);
        tool(FavelApp::GRID_PAINT).mouseUp(app().getLocalMousePos(), true);
    }

    const Outline& line(int x, int y, int slot) { return cel->outlines.byIndex(lineIndexFor(x, y, slot)); }
    bool painted(int x, int y, int slot) { return line(x, y, slot).width != 0; }
    int paintedCount()
    {
        int n = 0;
        for (const auto& [key, data] : cel->outlines.cells)
            for (const Outline& o : data.lines)
                n += o.width != 0 ? 1 : 0;
        return n;
    }
    static std::string captured()
    {
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    // Paints one line straight into the cel's map.
    void put(int x, int y, int slot, uint32_t rgba, uint8_t width = 24)
    {
        Outline& o = cel->outlines.byIndex(lineIndexFor(x, y, slot));
        o.setColorWord(rgba);
        o.width = width;
        cel->outlines.updateOrderedList(false);
    }
};

} // namespace

TEST_F(OutlineToolTest, ARingOfSinglePressesCompletesALoopLinkedAtBothEnds)
{
    const int before = app().getUndoCount();
    testing::internal::CaptureStdout();
    for (int slot = 0; slot < 6; ++slot)
        clickEdge(3, 3, slot);
    EXPECT_NE(captured().find("Complete a loop!"), std::string::npos);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_TRUE(painted(3, 3, slot)) << slot;
    // Each line links to both neighbours around the ring, the first and last included.
    for (int slot = 0; slot < 6; ++slot) {
        const Outline& o = line(3, 3, slot);
        const int prev = (slot + 5) % 6, next = (slot + 1) % 6;
        EXPECT_TRUE((o.prevSlot == prev && o.nextSlot == next) || (o.prevSlot == next && o.nextSlot == prev))
            << slot << ": " << int(o.prevSlot) << " " << int(o.nextSlot);
        EXPECT_EQ(o.prevDX, 0);
        EXPECT_EQ(o.nextDY, 0);
    }
    EXPECT_TRUE(tool(FavelApp::GRID_PAINT).lines().empty());
    EXPECT_FALSE(app().doingStroke());
    EXPECT_EQ(app().getUndoCount(), before + 1);
    // The next press starts a new path.
    clickEdge(5, 5, 0);
    EXPECT_EQ(tool(FavelApp::GRID_PAINT).lines(), std::vector<int>{lineIndexFor(5, 5, 0)});
    EXPECT_TRUE(app().doingStroke());
}

struct PreviewCase {
    int slot;      // a line of cell (3, 3)
    int linkedTo;  // the path's line it joins; -1 when it touches neither end
};

// A preview of lines touching the path's last or first line is mitred as joined to it
// and drawn without it; one touching neither end is drawn as it is.
TEST_F(OutlineToolTest, APreviewIsDrawnJoinedToThePathEndItTouchesWithoutThatEnd)
{
    clickEdge(3, 3, 0);
    clickEdge(3, 3, 1);
    OutlineTool& grid = tool(FavelApp::GRID_PAINT);
    ASSERT_EQ(grid.path().segments.size(), 2u);
    for (const PreviewCase c : {PreviewCase{2, 1}, PreviewCase{5, 0}, PreviewCase{3, -1}}) {
        Path preview;
        preview.segments.push_back(drawer().getOutlineGeometry(lineIndexFor(3, 3, c.slot), Outline()));
        const Path drawn = grid.previewOnPath(preview, grid.path(), drawer());
        ASSERT_EQ(drawn.segments.size(), 1u) << c.slot;
        const OutlineGeometry& g = drawn.segments.front();
        EXPECT_EQ(g.lineIndex(), lineIndexFor(3, 3, c.slot)) << c.slot;
        EXPECT_EQ(g.outline.width, app().mOutlineWidth) << c.slot;
        const bool linked = g.outline.prevSlot == c.linkedTo || g.outline.nextSlot == c.linkedTo;
        EXPECT_EQ(linked, c.linkedTo >= 0) << c.slot;
    }
}

// The grid tools' segment lists the line nearest each sample, so a drag through the
// middle of a cell still paints the cell's nearest edge rather than nothing.
TEST_F(OutlineToolTest, TheGridToolsSegmentPicksALineEvenFromACellsCentre)
{
    const Vec3 c = drawer().getPosForFavel(5, 5);
    const Vec3 centre(c.x, -c.y, 0);
    std::vector<ZizIndex> atCentre;
    app().getIndicesBetweenpoint(centre, centre, atCentre);
    ASSERT_EQ(atCentre.size(), 1u);
    EXPECT_NE(atCentre[0].index, -1);
    // Along an edge the line beside it is the one listed, once.
    std::vector<ZizIndex> beside;
    app().getIndicesBetweenpoint(nearEdge(5, 5, 2, 0.4f), nearEdge(5, 5, 2, 0.6f), beside);
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(beside[0].index, lineIndexFor(5, 5, 2));
}

TEST_F(OutlineToolTest, RightPressesStepBackALineEachUntilTheStrokeEnds)
{
    for (int slot = 0; slot < 3; ++slot)
        clickEdge(3, 3, slot);
    const int records = app().getUndoCount();
    struct Step {
        std::vector<bool> left; // slots 0, 1, 2 still painted
        bool stroke;
    };
    const Step steps[] = {{{true, true, false}, true}, {{true, false, false}, true}, {{false, false, false}, false}};
    for (const Step& s : steps) {
        rightPress();
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(painted(3, 3, slot), s.left[size_t(slot)]) << slot;
        EXPECT_EQ(app().doingStroke(), s.stroke);
    }
    EXPECT_TRUE(tool(FavelApp::GRID_PAINT).path().segments.empty());
    EXPECT_EQ(paintedCount(), 0);
    // A stroke stepped back all the way adds no further step.
    EXPECT_LE(app().getUndoCount(), records);
}

TEST_F(OutlineToolTest, SteppingBackRestoresTheLinksAndOrderOfTheLineBefore)
{
    clickEdge(3, 3, 0);
    clickEdge(3, 3, 1);
    const OutlineMap before = cel->outlines;
    clickEdge(3, 3, 2);
    EXPECT_TRUE(line(3, 3, 1).nextSlot == 2 || line(3, 3, 1).prevSlot == 2);
    rightPress();
    OutlineMap after = cel->outlines;
    EXPECT_EQ(after.maxOrder, before.maxOrder);
    for (const auto& [key, data] : before.cells) {
        ASSERT_TRUE(after.cells.count(key)) << key.x << "," << key.y;
        EXPECT_TRUE(after.cells[key] == data) << key.x << "," << key.y;
    }
    for (const auto& [key, data] : after.cells)
        EXPECT_TRUE(before.cells.count(key) || !data.hasLine()) << key.x << "," << key.y;
}

TEST_F(OutlineToolTest, APressOnOneLineAndReleaseOnAnotherDrawsTheConnectionAndEndsTheStroke)
{
    const int before = app().getUndoCount();
    moveToPoint(nearEdge(2, 3, 5));
    app().mouseClick(FavelApp::LEFT_BUTTON, true);
    moveToPoint(nearEdge(5, 3, 2));
    app().mouseClick(FavelApp::LEFT_BUTTON, false);
    EXPECT_TRUE(painted(2, 3, 5));
    EXPECT_TRUE(painted(5, 3, 2));
    EXPECT_GE(paintedCount(), 4);
    EXPECT_FALSE(app().doingStroke());
    EXPECT_TRUE(tool(FavelApp::GRID_PAINT).lines().empty());
    EXPECT_EQ(app().getUndoCount(), before + 1);
}

TEST_F(OutlineToolTest, GridEraseTakesPaintedLinesAndOpensNoStepForNothing)
{
    put(3, 3, 0, kRed);
    put(3, 3, 1, kRed);
    app().setTool(FavelApp::GRID_ERASE);
    const int before = app().getUndoCount();
    // Over an unpainted line nothing changes and no step is recorded.
    clickEdge(5, 5, 2);
    EXPECT_EQ(app().getUndoCount(), before);
    EXPECT_FALSE(app().doingStroke());
    clickEdge(3, 3, 0);
    EXPECT_FALSE(painted(3, 3, 0));
    EXPECT_TRUE(painted(3, 3, 1));
    EXPECT_FALSE(app().doingStroke());
    EXPECT_EQ(app().getUndoCount(), before + 1);
}

TEST_F(OutlineToolTest, AnEraseDragFromOffALineIsOneStepThatUndoes)
{
    for (int slot : {0, 1, 2})
        put(3, 3, slot, kRed);
    app().setTool(FavelApp::GRID_ERASE);
    const int before = app().getUndoCount();
    moveToPoint(nearEdge(6, 6, 0));
    app().mouseClick(FavelApp::LEFT_BUTTON, true);
    EXPECT_FALSE(app().doingStroke());
    for (int slot : {0, 1, 2})
        moveToPoint(nearEdge(3, 3, slot));
    app().mouseClick(FavelApp::LEFT_BUTTON, false);
    EXPECT_EQ(paintedCount(), 0);
    EXPECT_FALSE(app().doingStroke());
    ASSERT_EQ(app().getUndoCount(), before + 1);
    app().undo(true);
    EXPECT_EQ(paintedCount(), 3);
}

TEST_F(OutlineToolTest, AnAreaDragWidensTheToleranceWithTheDistance)
{
    fill(kRed);
    app().setGridToolMode(FavelApp::GRID_MODE_FILL);
    app().setWindowSize(1024, 1024);
    app().getDocData().zoom = 1.0f;
    OutlineTool& t = tool(FavelApp::GRID_PAINT);
    moveToPoint(centre(4, 4));
    const Vec3 down = app().getLocalMousePos();
    const QMath::IVec2 pink = drawer().indexAtPos(down);
    paint(cel, pink.x, pink.y, 0xFF8080FFu); // green and blue half up from the red
    testing::internal::CaptureStdout();
    t.mouseDown(down, false);
    // Tolerance 0 takes the pink cell alone: its six edges.
    EXPECT_EQ(paintedCount(), 6);
    moveToPoint(down + Vec3(400.0f, 0, 0));
    t.mouseUp(app().getLocalMousePos(), false);
    const std::string out = captured();
    EXPECT_NE(out.find("New:  1.000"), std::string::npos) << out;
    EXPECT_EQ(OutlineTool::lastFillTolerance, 1.0f);
    // Tolerance 1 takes the whole canvas; the pink ring went with the snapshot.
    EXPECT_FALSE(painted(pink.x, pink.y, 0));
    EXPECT_TRUE(painted(0, 0, 3) || painted(0, 0, 2));
    EXPECT_FALSE(app().doingStroke());
}

TEST_F(OutlineToolTest, TheLineWandJoinsLinesByColourDistanceWeightedByOpacity)
{
    struct Case {
        uint32_t first, second; // RGBA, red in the low byte
        float tolerance;
        size_t lines;
    };
    const uint32_t grey = 0xFF808080u, faint = 0x40808080u;
    const Case cases[] = {
        {grey, grey + 51, 0.25f, 2},   // 0.2 apart in red
        {grey, grey + 51, 0.15f, 1},   //
        {faint, faint + 51, 0.15f, 2}, // both at alpha 64: the distance counts a quarter
        {grey, 0, 1.0f, 1},            // a line without colour stops the walk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        cel->outlines.clear();
        put(3, 3, 0, c.first);
        put(3, 3, 1, c.second);
        const Path p = tool(FavelApp::GRID_PAINT).getMagicLineWandSelection(lineIndexFor(3, 3, 0), c.tolerance);
        EXPECT_EQ(p.segments.size(), c.lines);
    }
    // Through a joined line the walk goes on; with a selection, lines of other cells are skipped.
    cel->outlines.clear();
    for (int slot : {0, 1, 2})
        put(3, 3, slot, grey);
    OutlineIndex beside;
    for (const OutlineIndex& e : drawer().getConnectedLinesForLine(lineIndexFor(3, 3, 2), false, false))
        if (e.cell != QMath::IVec2(3, 3))
            beside = e;
    ASSERT_GE(beside.edge, 0);
    put(beside.cell.x, beside.cell.y, beside.edge, grey);
    EXPECT_EQ(tool(FavelApp::GRID_PAINT).getMagicLineWandSelection(lineIndexFor(3, 3, 0), 0.0f).segments.size(), 4u);
    app().setSelectionArea({ZizIndex(3 + 3 * kSide)}, false);
    EXPECT_EQ(tool(FavelApp::GRID_PAINT).getMagicLineWandSelection(lineIndexFor(3, 3, 0), 0.0f).segments.size(), 3u);
}

TEST_F(OutlineToolTest, TheBucketOnALineRecoloursConnectedSimilarLinesKeepingTheirWidths)
{
    // The outline tool's own mode does not turn the bucket into an eraser.
    for (const FavelApp::GridToolMode mode : {FavelApp::GRID_MODE_NORMAL, FavelApp::GRID_MODE_ERASE}) {
        SCOPED_TRACE(mode);
        cel->outlines.clear();
        put(3, 3, 0, kWhite, 40);
        put(3, 3, 1, kWhite, 10);
        put(3, 3, 3, kWhite, 10); // not connected to the others
        app().setGridToolMode(mode);
        app().setTool(FavelApp::FILL);
        const int before = app().getUndoCount();
        const Vec3 on = nearEdge(3, 3, 0, 0.5f);
        bool isLine = false;
        app().lineOrFavelAt(on, isLine);
        ASSERT_TRUE(isLine);
        click(on);
        EXPECT_EQ(line(3, 3, 0).colorWord(), kRed);
        EXPECT_EQ(line(3, 3, 0).width, 40);
        EXPECT_EQ(line(3, 3, 1).colorWord(), kRed);
        EXPECT_EQ(line(3, 3, 1).width, 10);
        EXPECT_EQ(line(3, 3, 3).colorWord(), kWhite);
        EXPECT_EQ(OutlineTool::lastFillTolerance, -1.0f);
        EXPECT_EQ(colour(3, 3), kBlank);
        EXPECT_EQ(app().getUndoCount(), before + 1);
    }
}

TEST_F(OutlineToolTest, TheSelectionIsOutlinedAndFilledInOneStepEach)
{
    app().setSelectionArea({ZizIndex(2 + 3 * kSide), ZizIndex(3 + 3 * kSide)}, false);
    int records = app().getUndoCount();
    app().selectionOutline();
    EXPECT_EQ(paintedCount(), 10);
    EXPECT_EQ(app().getUndoCount(), records + 1);
    EXPECT_FALSE(app().doingStroke());
    // Touching lines are linked: every line has a neighbour on each side.
    for (const auto& [key, data] : cel->outlines.cells)
        for (const Outline& o : data.lines)
            if (o.width != 0) {
                EXPECT_NE(o.prevSlot, Outline::kNoSlot);
                EXPECT_NE(o.nextSlot, Outline::kNoSlot);
            }

    app().setTool(FavelApp::PAINT);
    records = app().getUndoCount();
    app().fillSelection();
    EXPECT_EQ(colour(2, 3), kRed);
    EXPECT_EQ(colour(3, 3), kRed);
    EXPECT_EQ(colour(4, 3), kBlank);
    EXPECT_EQ(app().getUndoCount(), records + 1);
}

TEST_F(OutlineToolTest, EachLineKeepsOnlyTheEntriesItChangesToStepBack)
{
    // A map with an entry in half the cells: a full copy per line would grow with it.
    const auto bytesForFourLines = [this](bool fullMap) {
        tool(FavelApp::GRID_PAINT).quitAndKeep();
        cel->outlines.clear();
        if (fullMap)
            for (int y = 4; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    put(x, y, 4, kWhite);
        clickEdge(1, 1, 0);
        gAllocated = 0;
        gCounting = true;
        for (int slot = 1; slot < 5; ++slot)
            clickEdge(1, 1, slot);
        gCounting = false;
        EXPECT_LE(tool(FavelApp::GRID_PAINT).snapshotEntryCount(), 5u * 2u);
        return size_t(gAllocated);
    };
    const size_t sparse = bytesForFourLines(false);
    const size_t full = bytesForFourLines(true);
    gAllocated = 0;
    gCounting = true;
    {
        const auto copy = cel->outlines;
    }
    gCounting = false;
    const size_t mapCopy = size_t(gAllocated);
    // The stroke's start takes one copy of the map; a copy per line would take four.
    EXPECT_LT(full, sparse + 2 * mapCopy) << sparse << " " << full << " " << mapCopy;
}
