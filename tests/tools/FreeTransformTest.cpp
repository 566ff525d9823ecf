// The free transform of the cell selection: the transform's matrix, the hit test of
// the box and its corners, the scale drags (about the centre with Option, never
// mirrored, one to one with Shift), the snapping windows, re-sampling from the
// untransformed cells, the press-by-press undo, and how Escape, Delete, Return and
// another tool end a transform.
#include "PaintingFixture.h"

#include "document/OutlineGeometry.h"
#include "files/UndoField.h"
#include "foundation/AffineMatrix.h"
#include "geometry/FavelDrawer.h"
#include "tools/FreeTransformTool.h"
#include "tools/MoveBuffer.h"

#include "support/LogTail.h"

#include <Qt>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

TEST(TransformMatrix, ScalesAndTurnsAboutTheAxisThenShifts)
{
    struct Case {
        Transform t;
        Vec3 axis, p, expected;
    };
    Transform turned;
    turned.position = Vec3(1, 2, 0);
    turned.angle = 90.0f;
    turned.scale = Vec3(2, 3, 1);
    Transform shifted;
    shifted.position = Vec3(-3, 0.5f, 0);
    const Case cases[] = {
        {Transform(), Vec3(5, 5, 0), Vec3(1, 2, 0), Vec3(1, 2, 0)},
        {shifted, Vec3(5, 5, 0), Vec3(1, 2, 0), Vec3(-2, 2.5f, 0)},
        // (2, 1) - axis = (1, 0); scaled (2, 0); turned (0, 2); + axis (1, 3); + position (2, 5).
        {turned, Vec3(1, 1, 0), Vec3(2, 1, 0), Vec3(2, 5, 0)},
        // The axis's z takes no part.
        {turned, Vec3(1, 1, 7), Vec3(2, 1, 0), Vec3(2, 5, 0)},
        {turned, Vec3(1, 1, 0), Vec3(1, 1, 0), Vec3(2, 3, 0)},
    };
    for (const Case& c : cases) {
        const Vec3 got = c.t.toMatrix(c.axis).xformPt(c.p);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
    }
}

class FreeTransformTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        app().getMoveBuffer()->clear();
    }

    void TearDown() override
    {
        app().setTool(FavelApp::PAINT);
        app().getMoveBuffer()->clear();
        app().input().setShiftDown(false);
        app().input().setOptionDown(false);
        app().input().setCommandDown(false);
        PaintingFixture::TearDown();
    }

    static FreeTransformTool& tool()
    {
        return *dynamic_cast<FreeTransformTool*>(app().getTool(FavelApp::FREE_TRANSFORM, false));
    }

    // A block of painted cells, columns x0 .. x1 and rows y0 .. y1, each its own
    // colour, selected; the free transform entered unless asked not to.
    void selectBlock(int x0, int y0, int x1, int y1, bool enter = true)
    {
        std::vector<ZizIndex> cells;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                paint(cel, x, y, 0xFF000000u | uint32_t(0x10 * x + 0x1000 * y + 0x20));
                cells.push_back(cellAt(x, y, 1.0f));
            }
        app().setSelectionArea(cells, true);
        app().selectionChanged();
        app().clearUndo();
        app().copyToPrevoiusState();
        if (enter)
            app().setTool(FavelApp::FREE_TRANSFORM);
    }

    // A point of layer space (y up) as the tool is handed it (y down).
    static Vec3 handed(Vec3 p) { return Vec3(p.x, -p.y, 0.0f); }
    static Vec3 corner(int sx, int sy)
    {
        const Vec4 b = tool().mBounds;
        return Vec3(sx < 0 ? b.x : b.x + b.z, sy > 0 ? b.y : b.y - b.w, 0.0f);
    }
    static void drag(Vec3 from, Vec3 to, int steps = 1)
    {
        FreeTransformTool& t = tool();
        t.mouseDown(handed(from), false);
        Vec3 last = from;
        for (int i = 1; i <= steps; ++i) {
            const Vec3 next = from + (to - from) * (float(i) / float(steps));
            t.mouseDrag(handed(last), handed(next));
            last = next;
        }
        t.mouseUp(handed(to), false);
    }

    // The lifted cells copied and converted in place through the tool's transform.
    static MoveBuffer liftedConverted()
    {
        const Matrix m = tool().mConstrainedTransform.toMatrix(tool().getAxis());
        MoveBuffer expected = app().getPreviousMoveBuffer();
        expected.pruneOutlines();
        EXPECT_TRUE(FavelDrawer::visualConvert(&expected, m, nullptr, nullptr).ok());
        expected.pruneOutlines();
        expected.updateBounds();
        return expected;
    }
    static std::string bytesOf(const std::vector<Favel>& records)
    {
        return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Favel));
    }
    static void turnTo(float angle)
    {
        tool().mRawTransform = Transform();
        tool().mRawTransform.angle = angle;
        tool().updateTransform(false);
    }

    // The cel's cells, the floating records and the selection, as bytes.
    std::string state() const
    {
        std::string out;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const Favel f = cel->cellAt(QMath::IVec2(x, y));
                out.append(reinterpret_cast<const char*>(&f), sizeof f);
            }
        for (const Favel& f : app().getMoveBuffer()->favels)
            out.append(reinterpret_cast<const char*>(&f), sizeof f);
        for (const ZizIndex& z : app().getSelectedFavels())
            out += std::to_string(z.index) + ";";
        return out;
    }
};

TEST_F(FreeTransformTest, TheHitTestScalesNearACornerTurnsInTheRingAlsoInsideAndMovesInside)
{
    selectBlock(2, 2, 4, 4);
    FreeTransformTool& t = tool();
    t.mBounds = Vec4(0, 4, 4, 4); // x 0 .. 4, y 0 .. 4; at zoom 16 the radii are 0.625 and 1.875
    t.mDownPos = Vec3(99, 99, 0);
    struct Case {
        Vec3 p;
        int mode;
    };
    const Case cases[] = {
        {Vec3(0.3f, 3.8f), FreeTransformTool::ModeScale},  {Vec3(0.0f, 4.6f), FreeTransformTool::ModeScale},
        {Vec3(1.0f, 3.0f), FreeTransformTool::ModeRotate}, {Vec3(4.8f, 4.8f), FreeTransformTool::ModeRotate},
        {Vec3(2.0f, 2.0f), FreeTransformTool::ModeMove},   {Vec3(5.5f, 2.0f), FreeTransformTool::ModeNone},
        {Vec3(-2.0f, 2.0f), FreeTransformTool::ModeNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.getMoveModeForPos(handed(c.p)), c.mode) << c.p.x << ", " << c.p.y;

    // At the press the grabbed corner's opposite one becomes the anchor.
    t.mDownPos = handed(Vec3(3.9f, 0.1f));
    EXPECT_EQ(t.getMoveModeForPos(t.mDownPos), FreeTransformTool::ModeScale);
    EXPECT_EQ(t.mScaleSign, QMath::IVec2(1, -1));
    EXPECT_EQ(t.mAnchor, Vec3(0, 4, 0));
    EXPECT_NEAR(t.mGrabOffset.x, -0.1f, 1e-5f);
    EXPECT_NEAR(t.mGrabOffset.y, 0.1f, 1e-5f);
}

TEST_F(FreeTransformTest, OptionScalesAboutTheCentreAtTwiceTheRateAndSnapsNothing)
{
    // The grid scale 2 catches a raw 2.05 (one-sided window) unless Option is held.
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "Option" : "no Option");
        selectBlock(2, 2, 4, 4);
        const Vec4 b = tool().mBounds;
        const Vec3 grabbed = corner(1, -1);
        const float centreX = b.x + b.z * 0.5f;
        const float targetX = option ? centreX + 1.025f * b.z : b.x + 2.05f * b.z;
        app().input().setOptionDown(option);
        drag(grabbed, Vec3(targetX, grabbed.y, 0));
        const Transform& shown = tool().mConstrainedTransform;
        EXPECT_NEAR(shown.scale.x, option ? 2.05f : 2.0f, 1e-4f);
        EXPECT_NEAR(shown.scale.y, 1.0f, 1e-4f);
        if (option) {
            EXPECT_EQ(shown.position, Vec3()) << "the centre stays";
        }
        app().input().setOptionDown(false);
        app().setTool(FavelApp::PAINT);
        app().getMoveBuffer()->clear();
    }
}

TEST_F(FreeTransformTest, ACornerDraggedAcrossTheAnchorNeverMirrorsAndShiftTakesTheSmallerFactor)
{
    selectBlock(2, 2, 4, 4);
    Vec4 b = tool().mBounds;
    Vec3 grabbed = corner(1, -1);
    drag(grabbed, Vec3(b.x - 0.5f * b.z, grabbed.y, 0));
    EXPECT_NEAR(tool().mConstrainedTransform.scale.x, 0.5f, 1e-4f);
    EXPECT_GT(tool().mConstrainedTransform.toMatrix(tool().getAxis()).determ(), 0.0f);

    app().setTool(FavelApp::PAINT);
    app().getMoveBuffer()->clear();
    selectBlock(2, 2, 4, 4);
    b = tool().mBounds;
    grabbed = corner(1, -1);
    app().input().setShiftDown(true);
    drag(grabbed, Vec3(b.x + 1.5f * b.z, b.y - 1.2f * b.w, 0));
    EXPECT_NEAR(tool().mConstrainedTransform.scale.x, 1.2f, 1e-4f);
    EXPECT_NEAR(tool().mConstrainedTransform.scale.y, 1.2f, 1e-4f);
}

TEST_F(FreeTransformTest, TheSnapWindowsAreEighteenAndThirtySixPixelsASineOfPointFifteenAndPointThreeAndOneSidedForScale)
{
    selectBlock(2, 2, 4, 4);
    app().getDocData().zoom = 160.0f; // 18 screen pixels are 0.1125 units, well inside a row
    FreeTransformTool& t = tool();
    struct Case {
        int mode;
        bool shift, command, option;
        Transform raw;
        Transform expected;
    };
    const auto at = [](Vec3 p) {
        Transform r;
        r.position = p;
        return r;
    };
    const auto turned = [](float a) {
        Transform r;
        r.angle = a;
        return r;
    };
    const auto scaled = [](float x) {
        Transform r;
        r.scale = Vec3(x, 1, 1);
        return r;
    };
    const float px = 1.0f / 160.0f;
    Transform movedAndTurned = at(Vec3(0, 17 * px, 0));
    movedAndTurned.angle = 8.0f;
    Transform movedButNotTurned = at(Vec3());
    movedButNotTurned.angle = 8.0f;
    const Case cases[] = {
        {1, false, false, false, at(Vec3(0, 17 * px, 0)), at(Vec3())},
        {1, false, false, false, at(Vec3(0, 19 * px, 0)), at(Vec3(0, 19 * px, 0))},
        {1, true, false, false, at(Vec3(0, 35 * px, 0)), at(Vec3())},
        {1, true, false, false, at(Vec3(0, 37 * px, 0)), at(Vec3(0, 37 * px, 0))},
        {1, false, false, true, at(Vec3(0, 1 * px, 0)), at(Vec3(0, 1 * px, 0))},
        // Only the component of the mode snaps.
        {1, false, false, false, movedAndTurned, movedButNotTurned},
        {2, false, false, false, turned(8.0f), turned(0.0f)},
        {2, false, false, false, turned(9.5f), turned(9.5f)},
        {2, true, false, false, turned(16.5f), turned(0.0f)},
        {2, true, false, false, turned(18.5f), turned(18.5f)},
        {2, false, false, true, turned(1.0f), turned(1.0f)},
        {3, false, false, false, scaled(2.05f), scaled(2.0f)},
        {3, false, false, false, scaled(1.95f), scaled(1.95f)},
        {3, false, false, false, scaled(2.33f), scaled(2.33f)},
        {3, false, true, false, scaled(2.33f), scaled(2.3f)},
        {3, false, true, true, scaled(2.33f), scaled(2.33f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " position y " + std::to_string(c.raw.position.y / px) +
                     " angle " + std::to_string(c.raw.angle) + " scale " + std::to_string(c.raw.scale.x));
        app().input().setShiftDown(c.shift);
        app().input().setCommandDown(c.command);
        app().input().setOptionDown(c.option);
        t.mMoveMode = c.mode;
        const Transform r = t.applyConstraints(c.raw);
        EXPECT_NEAR(r.position.x, c.expected.position.x, 1e-6f);
        EXPECT_NEAR(r.position.y, c.expected.position.y, 1e-6f);
        EXPECT_NEAR(r.angle, c.expected.angle, 1e-4f);
        EXPECT_NEAR(r.scale.x, c.expected.scale.x, 1e-5f);
    }
    t.mMoveMode = 0;
}

TEST_F(FreeTransformTest, ManySmallDragsGiveTheCellsOfOneDrag)
{
    // Up past 1.5 and back to 1.3 in small steps, against one step to 1.3.
    std::string oneDrag;
    for (const int steps : {1, 9}) {
        selectBlock(2, 2, 4, 3);
        const Vec4 b = tool().mBounds;
        const Vec3 grabbed = corner(1, -1);
        const Vec3 target(b.x + 1.3f * b.z, b.y - 1.3f * b.w, 0);
        app().input().setOptionDown(true);
        if (steps > 1) {
            tool().mouseDown(handed(grabbed), false);
            const Vec3 far(b.x + 1.8f * b.z, b.y - 1.8f * b.w, 0);
            Vec3 last = grabbed;
            for (int i = 1; i <= steps; ++i) {
                const Vec3 next = i < steps ? grabbed + (far - grabbed) * (float(i) / float(steps - 1)) : target;
                tool().mouseDrag(handed(last), handed(next));
                last = next;
            }
            tool().mouseUp(handed(target), false);
        } else {
            drag(grabbed, target);
        }
        app().input().setOptionDown(false);
        EXPECT_GT(app().getMoveBuffer()->favels.size(), 6u) << "the cells grew";
        if (steps == 1)
            oneDrag = state();
        else
            EXPECT_EQ(state(), oneDrag);
        app().setTool(FavelApp::PAINT);
        app().getMoveBuffer()->clear();
        app().setSelectionArea({}, true);
        fill(kBlank);
    }
}

TEST_F(FreeTransformTest, EachStepFloatsTheLiftedCellsAndLinesConvertedThroughTheWholeTransform)
{
    // Against the lifted cells copied and converted in place; lines go with them.
    struct Case {
        const char* name;
        float angle;
        Vec3 scale, position;
    };
    const Case cases[] = {{"a turn of 10 degrees", 10, {1, 1, 1}, {}},
                          {"a turn of -35 degrees, moved", -35, {1, 1, 1}, {0.7f, -1.2f, 0}},
                          {"a quarter turn", 90, {1, 1, 1}, {}},
                          {"twice the size", 0, {2, 2, 1}, {}},
                          {"stretched and turned", 25, {1.6f, 0.7f, 1}, {}},
                          {"half the size, a half turn", 180, {0.5f, 0.5f, 1}, {}}};
    selectBlock(2, 2, 5, 4, false);
    Cel* shown = cel->resolve();
    // Every edge of a row of the block outlined, so that some land on edges after a turn.
    for (int x = 2; x <= 5; ++x)
        for (int slot = 0; slot < 6; ++slot) {
            Outline& edge = shown->outlines.byIndex(lineIndexFor(x, 3, slot));
            edge.setColorWord(0xFF00FF00u + uint32_t(slot));
            edge.width = uint8_t(20 + x);
        }
    app().clearUndo();
    app().copyToPrevoiusState();
    app().setTool(FavelApp::FREE_TRANSFORM);
    app().input().setOptionDown(true); // no snapping: the raw transforms stand
    FreeTransformTool& t = tool();
    // Lines land only on edges that lie along them; some of the steps must carry some.
    int carried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.mRawTransform = Transform();
        t.mRawTransform.angle = c.angle;
        t.mRawTransform.scale = c.scale;
        t.mRawTransform.position = c.position;
        t.updateTransform(false);
        const MoveBuffer expected = liftedConverted();

        const MoveBuffer& floating = *app().getMoveBuffer();
        ASSERT_EQ(floating.favels.size(), expected.favels.size());
        EXPECT_EQ(0, std::memcmp(floating.favels.data(), expected.favels.data(), expected.favels.size() * sizeof(Favel)));
        EXPECT_TRUE(floating.outlines.cells == expected.outlines.cells);
        carried += floating.outlines.cells.empty() ? 0 : 1;
        EXPECT_EQ(floating.mMin, expected.mMin);
        EXPECT_EQ(floating.mMax, expected.mMax);
        const std::vector<ZizIndex>& selected = app().getSelectedFavels();
        ASSERT_EQ(selected.size(), floating.favels.size());
        for (size_t i = 0; i < selected.size(); ++i)
            EXPECT_EQ(selected[i].index, floating.favels[i].index);
        // A click away from the box changes nothing, and the press keeps what floats for redo.
        const Vec3 away = handed(Vec3(-50.0f, 50.0f, 0.0f));
        t.mouseDown(away, false);
        t.mouseUp(away, false);
        UndoField* record = app().newestUndoState();
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->newMoveBuffer.favels.size(), expected.favels.size());
        EXPECT_EQ(0, std::memcmp(record->newMoveBuffer.favels.data(), expected.favels.data(),
                                 expected.favels.size() * sizeof(Favel)))
            << "redo floats the step's cells";
    }
    EXPECT_GE(carried, 2);
    app().input().setOptionDown(false);
}

// The selection's outline after a step, which reads the re-sampled cells from the lookup
// table, is the one the selection's entries give; floating records that do not all lie at
// their index's cell on the canvas are read from the entries.
TEST_F(FreeTransformTest, TheOutlineAfterAStepIsTheOneTheSelectionsEntriesGive)
{
    const auto outlineText = [] {
        std::string out;
        for (const Vec3& p : app().getCurrentDrawer()->selectionOutline())
            out += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
        return out;
    };
    const auto expectOutlineOfEntries = [&outlineText](const char* name) {
        const std::string got = outlineText();
        EXPECT_FALSE(got.empty()) << name;
        app().getCurrentDrawer()->calcSelectionOutline();
        EXPECT_EQ(got, outlineText()) << name;
    };
    // Enough cells that the outline marks the canvas's box.
    selectBlock(1, 1, 5, 4, false);
    app().setTool(FavelApp::FREE_TRANSFORM);
    app().input().setOptionDown(true); // no snapping: the raw transforms stand
    FreeTransformTool& t = tool();
    const struct {
        const char* name;
        float angle;
        Vec3 scale;
    } steps[] = {{"a turn of 10 degrees", 10, {1, 1, 1}}, {"a turn of -35 degrees", -35, {1, 1, 1}},
                 {"a quarter turn", 90, {1, 1, 1}}, {"twice the size, past the canvas", 0, {2, 2, 1}}};
    for (const auto& step : steps) {
        t.mRawTransform = Transform();
        t.mRawTransform.angle = step.angle;
        t.mRawTransform.scale = step.scale;
        t.updateTransform(false);
        expectOutlineOfEntries(step.name);
    }
    app().input().setOptionDown(false);

    const MoveBuffer floating = *app().getMoveBuffer();
    ASSERT_FALSE(floating.favels.empty());
    const struct {
        const char* name;
        QMath::IVec2 at;
        int indexShift;
    } strays[] = {{"a record off the canvas", {kSide - 1, 3}, 0}, {"a record off its index's cell", {0, 6}, 1}};
    app().getDocData().setCanvasRect(0, 0, kSide - 1, kSide);
    for (const auto& stray : strays) {
        MoveBuffer buffer = floating;
        Favel f = buffer.favels.front();
        f.x = int16_t(stray.at.x), f.y = int16_t(stray.at.y);
        f.index = stray.at.x + stray.at.y * kSide + stray.indexShift;
        buffer.favels.push_back(f);
        app().setMoveBuffer(buffer);
        expectOutlineOfEntries(stray.name);
    }
    app().getDocData().setCanvasRect(0, 0, kSide, kSide);
}

// A step makes the selection as it writes the floating records: its entries, lookup
// table and outline are those setMoveBuffer makes from the same records, in every mode,
// for turned, scaled and mirrored steps one after another (each unlisting the one
// before), from a selection unlisted entry by entry and from one whose table is
// cleared whole; a flattening step, refused, keeps the records the selection lists.
TEST_F(FreeTransformTest, EachStepsSelectionIsTheOneItsRecordsGiveInEveryMode)
{
    struct Restore {
        ~Restore() { app().setCurrentDrawer("Standard"); }
    } restore;
    const auto selection = [] {
        std::string out;
        for (const ZizIndex& z : app().getSelectedFavels())
            out += std::to_string(z.index) + " " + std::to_string(z.x) + " " + std::to_string(z.y) + " " +
                   std::to_string(z.weight) + ";";
        out += "|";
        for (const int64_t at : app().document().selectionLookup())
            out += std::to_string(at) + ",";
        out += "|";
        for (const Vec3& p : app().getCurrentDrawer()->selectionOutline())
            out += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
        return out;
    };
    const struct {
        const char* name;
        float angle;
        Vec3 scale;
    } steps[] = {{"a turn of 10 degrees", 10, {1, 1, 1}},
                 {"a turn of -35 degrees at 1.5 times", -35, {1.5f, 1.5f, 1}},
                 {"mirrored", 0, {-1, 1, 1}},
                 {"flattened", 20, {0, 1, 1}},
                 {"mirrored and turned at half the size", 30, {-0.5f, 0.5f, 1}},
                 {"a quarter turn", 90, {1, 1, 1}}};
    const struct {
        const char* name;
        int x0, y0, x1, y1;
    } blocks[] = {{"two cells", 3, 3, 4, 3}, {"most of the canvas", 1, 1, 6, 6}};
    // A small selection may land on no cell in a mode; nearly every step floats some.
    size_t sampled = 0, taken = 0;
    for (FavelDrawer* mode : app().getDrawers()) {
        app().setCurrentDrawer(mode->getName());
        for (const auto& block : blocks) {
            selectBlock(block.x0, block.y0, block.x1, block.y1);
            app().input().setOptionDown(true); // no snapping: the raw transforms stand
            for (const auto& step : steps) {
                const std::string name = mode->getName() + ", " + block.name + ", " + step.name;
                tool().mRawTransform = Transform();
                tool().mRawTransform.angle = step.angle;
                tool().mRawTransform.scale = step.scale;
                tool().updateTransform(false);
                sampled += app().getMoveBuffer()->favels.empty() ? 0 : 1;
                const std::string made = selection();
                app().setMoveBuffer(*app().getMoveBuffer());
                EXPECT_EQ(made, selection()) << name;
                ++taken;
            }
            app().input().setOptionDown(false);
            tool().finish(false);
        }
    }
    EXPECT_GT(sampled, taken * 3 / 4);
}

TEST_F(FreeTransformTest, AStepAfterTheLiftedCellsChangedSamplesThemAsTheyAreNow)
{
    // The tool keeps the lifted cells laid out for sampling; a later lift or snapshot must not meet the old layout.
    const auto leave = [this] {
        app().setTool(FavelApp::PAINT);
        app().getMoveBuffer()->clear();
        app().setSelectionArea({}, true);
        fill(kBlank);
    };
    for (const bool newTransform : {true, false}) {
        SCOPED_TRACE(newTransform ? "a new transform of the same box repainted" : "the snapshot retaken mid-transform");
        selectBlock(2, 2, 5, 4);
        app().input().setOptionDown(true); // no snapping
        turnTo(45);
        const std::string firstLift = bytesOf(app().getPreviousMoveBuffer().favels);
        if (newTransform) {
            leave();
            selectBlock(2, 2, 5, 4, false);
            for (int y = 2; y <= 4; ++y)
                for (int x = 2; x <= 5; ++x)
                    paint(cel, x, y, 0xFF000000u | uint32_t(0x30 * x + 0x700 * y + 0x90000));
            app().setTool(FavelApp::FREE_TRANSFORM);
        } else {
            app().copyToPrevoiusState();
        }
        turnTo(-20);
        ASSERT_NE(bytesOf(app().getPreviousMoveBuffer().favels), firstLift) << "the lifted cells changed";
        EXPECT_EQ(bytesOf(app().getMoveBuffer()->favels), bytesOf(liftedConverted().favels));
        app().input().setOptionDown(false);
        leave();
    }
}

TEST_F(FreeTransformTest, UndoStepsBackPressByPressThenGoesToTheApplication)
{
    selectBlock(2, 2, 3, 3);
    app().getDocData().zoom = 64.0f; // the box's middle lies outside the turning ring
    // Nothing transformed yet: the application's undo.
    EXPECT_TRUE(tool().interrupt(ToolBase::InterruptUndo));

    const Vec3 inside = Vec3(tool().mBounds.x + tool().mBounds.z * 0.5f, tool().mBounds.y - tool().mBounds.w * 0.5f, 0);
    const float row = app().getCurrentDrawer()->getRowHeight();
    app().input().setOptionDown(true); // no snapping: the moves are exact
    drag(inside, inside + Vec3(0, -2 * row, 0));
    const std::string afterFirst = state();
    const Transform first = tool().mRawTransform;
    // A click that changes nothing is no step.
    const Vec3 moved = inside + Vec3(0, -2 * row, 0);
    drag(moved, moved);
    drag(moved, moved + Vec3(0, 1 * row, 0));
    app().input().setOptionDown(false);
    EXPECT_NE(state(), afterFirst);
    EXPECT_EQ(tool().mHistory.size(), 2u);

    LogTail log;
    app().undo(false);
    EXPECT_EQ(log.count("Partial free transform undo"), 1);
    EXPECT_EQ(tool().mRawTransform, first);
    EXPECT_EQ(state(), afterFirst);
    app().undo(false);
    EXPECT_EQ(log.count("Partial free transform undo"), 2);
    EXPECT_EQ(tool().mRawTransform, Transform());
    // The cells are back in place, still floating.
    EXPECT_TRUE(tool().mTransforming);
    EXPECT_FALSE(app().getMoveBuffer()->favels.empty());
    EXPECT_TRUE(tool().interrupt(ToolBase::InterruptUndo)) << "no press left: the application's undo";
    EXPECT_EQ(log.count("Partial free transform undo"), 2);
}

TEST_F(FreeTransformTest, EscapeAndDeleteCancelWithoutDeselectingOrClearingReturnAndAnotherToolCommit)
{
    struct Case {
        const char* name;
        int key; // 0: choose another tool
        bool commits;
    };
    const Case cases[] = {{"Escape", Qt::Key_Escape, false},
                          {"Delete", Qt::Key_Delete, false},
                          {"Return", Qt::Key_Return, true},
                          {"another tool", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Floating already: the transform starts from these cells.
        selectBlock(2, 2, 3, 3, false);
        app().generateMoveBuffer(true);
        app().clearUndo();
        app().copyToPrevoiusState();
        const std::string lifted = state();
        app().setTool(FavelApp::FREE_TRANSFORM);
        app().getDocData().zoom = 64.0f;
        const Vec3 inside(tool().mBounds.x + tool().mBounds.z * 0.5f, tool().mBounds.y - tool().mBounds.w * 0.5f, 0);
        app().input().setOptionDown(true);
        drag(inside, inside + Vec3(0, -2 * app().getCurrentDrawer()->getRowHeight(), 0));
        app().input().setOptionDown(false);
        const std::string moved = state();
        ASSERT_NE(moved, lifted);
        EXPECT_FALSE(tool().canAutoSave()) << "no autosave while transforming";
        if (c.key)
            app().keyboard(c.key, true, false);
        else
            app().setTool(FavelApp::FILL);
        EXPECT_NE(app().getSelectedTool(), int(FavelApp::FREE_TRANSFORM));
        EXPECT_EQ(state(), c.commits ? moved : lifted);
        EXPECT_FALSE(app().getSelectedFavels().empty()) << "nothing deselected";
        EXPECT_FALSE(app().getMoveBuffer()->favels.empty()) << "nothing cleared";
        UndoField* record = app().newestUndoState();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, "Free Transform");
        EXPECT_TRUE(record->finished);
        EXPECT_TRUE(tool().canAutoSave());
        app().setTool(FavelApp::PAINT);
        app().getMoveBuffer()->clear();
        app().setSelectionArea({}, true);
        fill(kBlank);
    }
}

TEST_F(FreeTransformTest, UndoAndRedoOfACommittedTransformGiveTheExactCells)
{
    // The record keeps what floats at its close, also after steps that followed the last press.
    const struct {
        const char* name;
        int nudges, partialUndos;
    } cases[] = {{"a drag", 0, 0}, {"a drag, then nudges", 2, 0}, {"two drags, the second undone", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selectBlock(2, 2, 3, 3);
        app().getDocData().zoom = 64.0f;
        const std::string before = state();
        const Vec3 inside(tool().mBounds.x + tool().mBounds.z * 0.5f, tool().mBounds.y - tool().mBounds.w * 0.5f, 0);
        const float row = app().getCurrentDrawer()->getRowHeight();
        app().input().setOptionDown(true);
        drag(inside, inside + Vec3(0, -2 * row, 0));
        if (c.partialUndos)
            drag(inside + Vec3(0, -2 * row, 0), inside + Vec3(0, -3 * row, 0));
        app().input().setOptionDown(false);
        const std::string released = state();
        // 40 screen pixels a nudge, at the zoom of 64: over a column in two.
        for (int i = 0; i < c.nudges; ++i)
            tool().nudge(QMath::IVec2(40, 0));
        for (int i = 0; i < c.partialUndos; ++i)
            app().undo(false);
        if (c.nudges > 0)
            EXPECT_NE(state(), released) << "the nudges moved the cells";
        app().keyboard(Qt::Key_Return, true, false);
        const std::string after = state();
        while (app().getUndoIndex() > 0)
            app().undo(false);
        EXPECT_EQ(state(), before);
        while (app().getUndoIndex() < app().getUndoCount())
            app().redo(false);
        EXPECT_EQ(state(), after);
        app().setTool(FavelApp::PAINT);
        app().getMoveBuffer()->clear();
        app().setSelectionArea({}, true);
        fill(kBlank);
    }
}

} // namespace
