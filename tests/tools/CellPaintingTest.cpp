// Painting cells: the stroke mask keeps each cell's strongest application, pen
// pressure that changes the colour repaints, the Paint and Erase slots against
// layer kinds, blend modes and erase switches, scatter, the mode's own data on
// every cell painted, the refusals in order, wrapping lookups, a stroke that paints
// with what it read when it started, an open stroke's bounds, a stroke of the
// freehand tool undone byte for byte, a table of freehand strokes whose cells, undo
// record and random numbers stay as they were, one of segments whose listed cells
// and weights do, a segment listed in every mode as the mode's own segment finds
// its cells, and a segment painted in one call in every mode as listing it and
// painting the list do.
#include "PaintingFixture.h"

#include "brush/BasicDrawingTool.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "foundation/UtilMath.h"
#include "modes/ShardDrawer.h"
#include "tools/StrokeContext.h"
#include "tools/ToolBase.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class CellPaintingTest : public PaintingFixture {
protected:
    // One stroke of the tool in use over the cells, with the given weights.
    void strokeOnce(const std::vector<ZizIndex>& cells)
    {
        app().modifyFavels(cells, true);
        app().finishStroke();
    }
};

TEST_F(CellPaintingTest, AWeakerOrEqualPassLeavesTheCellAndAStrongerOneRepaintsFromBeforeTheStroke)
{
    fill(kWhite);
    app().mBrushOpacity = 0.6f;
    app().modifyFavels({cellAt(1, 1, 0.5f)}, true);
    const uint32_t once = colour(1, 1);
    EXPECT_NE(once, kWhite);
    app().modifyFavels({cellAt(1, 1, 0.5f)}, false);
    app().modifyFavels({cellAt(1, 1, 0.3f)}, false);
    EXPECT_EQ(colour(1, 1), once) << "overlapping dabs never build up";
    app().modifyFavels({cellAt(1, 1, 0.8f)}, false);
    const uint32_t stronger = colour(1, 1);
    app().finishStroke();

    // The same 0.8 pass alone on a white cell.
    strokeOnce({cellAt(2, 2, 0.8f)});
    EXPECT_EQ(stronger, colour(2, 2));
    EXPECT_NE(stronger, once);
}

TEST_F(CellPaintingTest, PressureThatShiftsTheColourRepaintsEveryPass)
{
    for (int mode : {int(FavelApp::PRESSURE_HUE), int(FavelApp::PRESSURE_TWO_COLOR)}) {
        fill(kWhite);
        app().mPressureMode = mode;
        app().mBackgroundColor = QMath::Vec4(0, 0, 1, 1);
        app().input().setUsingTablet(true);
        app().mBrushOpacity = 0.5f;
        app().input().setPenPressure(1.0f);
        app().input().setPreviousPenPressure(1.0f);
        app().modifyFavels({cellAt(1, 1, 1.0f)}, true);
        app().input().setPenPressure(0.2f);
        app().input().setPreviousPenPressure(0.2f);
        app().modifyFavels({cellAt(1, 1, 1.0f)}, false);
        const uint32_t repainted = colour(1, 1);
        app().finishStroke();
        // One pass at the second pressure on a white cell gives the same colour.
        strokeOnce({cellAt(2, 2, 1.0f)});
        EXPECT_EQ(repainted, colour(2, 2)) << mode;
        app().input().setUsingTablet(false);
    }
}

TEST_F(CellPaintingTest, PaintAndEraseAgainstLayerKindsBlendModesAndEraseSwitches)
{
    struct Case {
        const char* name;
        FavelApp::ClickMode slot;
        Layer::LayerType layer;
        int blendMode;
        bool eraseFavels;
        float opacity;
        uint32_t before, after;
    };
    const Case cases[] = {
        {"paint opaque", FavelApp::PAINT, Layer::LayerPlain, 0, true, 1.0f, kBlank, kRed},
        {"paint half over white", FavelApp::PAINT, Layer::LayerPlain, 0, true, 0.5f, kWhite, 0xFF7F7FFFu},
        {"replace half", FavelApp::PAINT, Layer::LayerPlain, 1, true, 0.5f, kWhite, 0x7F0000FFu},
        {"multiply half", FavelApp::PAINT, Layer::LayerPlain, 2, true, 0.5f, kWhite, 0xFF7F7FFFu},
        {"erase all", FavelApp::ERASE, Layer::LayerPlain, 0, true, 1.0f, kRed, kBlank},
        {"erase half", FavelApp::ERASE, Layer::LayerPlain, 0, true, 0.5f, kRed, 0x7F0000FFu},
        {"erase ignores replace", FavelApp::ERASE, Layer::LayerPlain, 1, true, 0.5f, kRed, 0x7F0000FFu},
        {"erase without cells", FavelApp::ERASE, Layer::LayerPlain, 0, false, 1.0f, kRed, kRed},
        {"erase on a mask paints the background grey", FavelApp::ERASE, Layer::LayerMask, 0, true, 1.0f, kWhite,
         0xFF000000u},
        {"paint on a mask takes the grey", FavelApp::PAINT, Layer::LayerMask, 0, true, 1.0f, kBlank, kWhite},
    };
    for (const Case& c : cases) {
        app().getLayer(0)->mType = c.layer;
        app().setTool(c.slot);
        app().mPaintBlendMode = c.blendMode;
        app().mEraseFavels = c.eraseFavels;
        app().mBrushOpacity = app().mEraserOpacity = c.opacity;
        app().mForegroundGrey = 1.0f;
        app().mBackgroundGrey = 0.0f;
        paint(cel, 3, 3, c.before);
        strokeOnce({cellAt(3, 3, 1.0f)});
        EXPECT_EQ(colour(3, 3), c.after) << c.name;
    }
    app().getLayer(0)->mType = Layer::LayerPlain;
}

TEST_F(CellPaintingTest, ErasingWithOutlinesOnlyFadesTheLinesAndKeepsTheColour)
{
    paint(cel, 2, 2, kRed);
    outlineCell(2, 2);
    app().setTool(FavelApp::ERASE);
    app().mEraseFavels = false;
    app().mEraserOpacity = 0.5f;
    strokeOnce({cellAt(2, 2, 1.0f)});
    EXPECT_EQ(colour(2, 2), kRed);
    EXPECT_EQ(cel->outlines.cells[QMath::IVec2(2, 2)].lines[0].color[3], 100);
}

TEST_F(CellPaintingTest, ScatterZeroPaintsEveryCellAndOnePaintsOnlyOnADrawOf99)
{
    std::vector<ZizIndex> all;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            all.push_back(cellAt(x, y, 1.0f));
    struct Case {
        float scatter;
        uint32_t seed;
    };
    for (const Case& c : {Case{0.0f, 3}, Case{1.0f, 3}, Case{1.0f, 11}}) {
        fill(kBlank);
        app().mBrushScatter = c.scatter;
        Util::seedRandom(c.seed);
        std::vector<bool> expected;
        for (size_t i = 0; i < all.size(); ++i)
            expected.push_back(c.scatter == 0.0f || Util::randomInt() % 100 == 99);
        Util::seedRandom(c.seed);
        strokeOnce(all);
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(colour(all[i].x, all[i].y) == kRed, bool(expected[i])) << c.scatter << " cell " << i;
    }
}

TEST_F(CellPaintingTest, AListPaintsAsItsCellsHandedInOneByOne)
{
    // A list is painted with what its cells ask of the stroke read once, the scatter's
    // random numbers drawn a batch at a time and the cel's bounds and the grid's stale
    // box widened once at its end: the same as each cell handed in on its own.
    struct Case {
        const char* name;
        FavelApp::ClickMode slot;
        float scatter;
        float weight;
    };
    const Case cases[] = {
        {"paint", FavelApp::PAINT, 0.0f, 1.0f},
        {"paint lightly", FavelApp::PAINT, 0.0f, 0.4f},
        {"paint scattered", FavelApp::PAINT, 0.5f, 1.0f},
        {"erase cells and lines", FavelApp::ERASE, 0.0f, 0.6f},
        {"erase scattered", FavelApp::ERASE, 0.5f, 1.0f},
    };
    // More cells than one batch of draws, some of them twice, and a cell past the grid.
    std::vector<ZizIndex> list;
    for (int i = 0; i < 150; ++i)
        list.push_back(cellAt((i * 5) % kSide, (i * 3 / kSide + i) % kSide, i % 4 == 0 ? 1.0f : 0.7f));
    list.push_back(ZizIndex(kSide * kSide + 3));
    struct Result {
        std::vector<uint32_t> cells;
        std::vector<int> lines;
        QMath::Vec4 bounds, stale;
    };
    auto run = [&](const Case& c, bool oneByOne) {
        app().setTool(c.slot);
        app().mBrushScatter = app().mEraserScatter = c.scatter;
        app().mEraserOpacity = 0.5f;
        fill(kBlank);
        for (int x = 1; x < kSide; x += 2) {
            paint(cel, x, 2, kWhite);
            outlineCell(x, 3);
        }
        cel->recalcBounds();
        app().document().markGridUploaded();
        std::vector<ZizIndex> weighted = list;
        for (ZizIndex& z : weighted)
            z.weight *= c.weight;
        Util::seedRandom(7);
        if (oneByOne) {
            for (size_t i = 0; i < weighted.size(); ++i)
                app().modifyFavels({weighted[i]}, i == 0);
        } else {
            app().modifyFavels(weighted, true);
        }
        Result r;
        r.bounds = cel->getRoughBounds();
        r.stale = app().document().gridUploadRect();
        app().finishStroke();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                r.cells.push_back(colour(x, y));
                r.cells.push_back(cel->cellAt(QMath::IVec2(x, y)).texID);
            }
        for (int x = 1; x < kSide; x += 2)
            r.lines.push_back(cel->outlines.cells[QMath::IVec2(x, 3)].lines[0].color[3]);
        return r;
    };
    for (const Case& c : cases) {
        const Result together = run(c, false), alone = run(c, true);
        EXPECT_EQ(together.cells, alone.cells) << c.name;
        EXPECT_EQ(together.lines, alone.lines) << c.name;
        EXPECT_EQ(together.bounds, alone.bounds) << c.name;
        EXPECT_EQ(together.stale, alone.stale) << c.name;
    }
}

TEST_F(CellPaintingTest, AModeThatKeepsDataInTheCellsStampsEveryCellAListPaints)
{
    // The pass over a list asks the mode about each cell only where the mode says it
    // keeps data of its own: every mode that changes a cell must say so.
    for (FavelDrawer* mode : app().getDrawers()) {
        bool changes = false;
        for (uint8_t alpha : {0, 255})
            for (uint8_t shape : {0, 7, 200}) {
                Favel f{};
                f.color[3] = alpha;
                f.shardShape = shape;
                const Favel before = f;
                mode->updateModeSpecificData(f);
                changes |= std::memcmp(&f, &before, sizeof f) != 0;
            }
        EXPECT_TRUE(!changes || mode->keepsModeSpecificData()) << mode->getName();
    }
    // The shard mode stamps its grouping on the cells painted, blank and painted alike,
    // and on a preserved grid only on the blank ones; cells off the list keep theirs.
    struct Restore {
        ~Restore() { app().setCurrentDrawer("Standard"); }
    } restore;
    app().setCurrentDrawer("Shards");
    auto* shards = dynamic_cast<ShardDrawer*>(app().getCurrentDrawer());
    ASSERT_NE(shards, nullptr);
    const bool preserved[] = {false, true};
    for (const bool preserve : preserved) {
        fill(kBlank);
        for (int x = 0; x < kSide; ++x) {
            paint(cel, x, 2, kWhite);
            for (int y = 0; y < kSide; ++y)
                cel->favels()->at(x, y).shardShape = 5;
        }
        shards->mShardMode = 3;
        shards->mPreserveSuperGrid = preserve;
        strokeOnce({cellAt(1, 1, 1.0f), cellAt(2, 2, 1.0f), cellAt(3, 2, 0.5f), cellAt(4, 1, 1.0f)});
        const auto shape = [&](int x, int y) { return int(cel->cellAt(QMath::IVec2(x, y)).shardShape); };
        EXPECT_EQ(shape(1, 1), 3) << preserve;
        EXPECT_EQ(shape(4, 1), 3) << preserve;
        EXPECT_EQ(shape(2, 2), preserve ? 5 : 3) << preserve;
        EXPECT_EQ(shape(3, 2), preserve ? 5 : 3) << preserve;
        EXPECT_EQ(shape(5, 1), 5) << preserve;
        EXPECT_EQ(shape(5, 2), 5) << preserve;
        EXPECT_EQ(colour(1, 1), kRed) << preserve;
    }
    shards->resetToNew();
}

TEST_F(CellPaintingTest, RefusalsComeInTheirOrderAndChangeNothing)
{
    struct Case {
        const char* text;
        void (*setUp)(FavelApp&, Cel&);
    };
    const Case cases[] = {
        {"Can't draw on an adjustment layer, please select a standard layer",
         [](FavelApp& a, Cel&) { a.getLayer(0)->mType = Layer::LayerAdjustment; }},
        {"Can't draw on a layer group, please select a standard layer",
         [](FavelApp& a, Cel&) { a.getLayer(0)->mType = Layer::LayerGroup; }},
        // Locked and hidden: the lock is named first.
        {"Can't modify a locked layer",
         [](FavelApp& a, Cel&) { a.getLayer(0)->mStatic.locked = a.getLayer(0)->mStatic.visible = true; }},
        {"Can't modify a hidden layer", [](FavelApp& a, Cel&) { a.getLayer(0)->mStatic.visible = false; }},
        {"This tool requires a pixel layer.",
         [](FavelApp&, Cel& c) {
             c.changeType(Cel::ImageCel);
             c.setImage(ImageData());
         }},
        {"Create an animation cel here first", [](FavelApp&, Cel& c) { c.mProperties.firstFrame = 1; }},
    };
    paint(cel, 1, 1, kWhite);
    for (const Case& c : cases) {
        c.setUp(app(), *cel);
        app().mWarningText.clear();
        EXPECT_TRUE(app().showWarningIfWeCantDraw()) << c.text;
        EXPECT_EQ(app().mWarningText, c.text);
        app().getLayer(0)->mType = Layer::LayerPlain;
        app().getLayer(0)->mStatic.locked = false;
        app().getLayer(0)->mStatic.visible = true;
        cel->mProperties.firstFrame = 0;
        if (cel->mType == Cel::ImageCel)
            cel->changeType(Cel::FavelCel);
    }
    paint(cel, 1, 1, kWhite);
    app().getLayer(0)->mStatic.locked = true;
    strokeOnce({cellAt(1, 1, 1.0f)});
    EXPECT_EQ(colour(1, 1), kWhite);
    app().getLayer(0)->mStatic.locked = false;
    app().setUndoSuspended(true);
    app().setCel(-1, 0);
    app().setUndoSuspended(false);
    EXPECT_TRUE(app().showWarningIfWeCantDraw());
    EXPECT_EQ(app().mWarningText, "Can't draw on Document Properties layer, please select a standard layer");
}

TEST_F(CellPaintingTest, LookupsPastTheLastColumnWrapOnlyOnAWrappingLayer)
{
    const DocData& doc = app().getDocData();
    const int x1 = doc.x1, y = doc.y0;
    EXPECT_EQ(app().getPaintFavelAt(x1, y, -1), nullptr);
    app().getLayer(0)->mStatic.tilingMode = 1;
    Favel* wrapped = app().getPaintFavelAt(x1, y, -1);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->x, doc.x0);
    EXPECT_EQ(wrapped->y, y);
    app().getLayer(0)->mStatic.tilingMode = 0;
    // With a selection only selected cells may change.
    app().setSelectionArea({cellAt(1, 1, 1.0f)}, false);
    EXPECT_EQ(app().getModifyableFavelAt(2, 2, -1), nullptr);
    EXPECT_NE(app().getModifyableFavelAt(1, 1, -1), nullptr);
}

TEST_F(CellPaintingTest, AFreehandStrokeIsOneUndoStepThatRestoresTheExactBytes)
{
    fill(0x80402010u);
    paint(cel, 5, 5, 0x01020304u);
    std::vector<uint32_t> before;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            before.push_back(colour(x, y));
    app().mBrushOpacity = 0.7f;
    app().mScripting.clearLog();
    moveTo(1, 1);
    press();
    moveTo(3, 2);
    moveTo(5, 5);
    release();
    const std::string& events = app().mScripting.log();
    EXPECT_EQ(events.find("SP_EndStroke"), events.rfind("SP_EndStroke")) << "one stroke, one end: " << events;
    EXPECT_NE(events.find("SP_EndStroke"), std::string::npos);
    EXPECT_NE(colour(3, 2), before[size_t(3 + 2 * kSide)]);
    EXPECT_NE(colour(5, 5), before[size_t(5 + 5 * kSide)]);
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoName(), "Paint");
    app().undo(false);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            EXPECT_EQ(colour(x, y), before[size_t(x + y * kSide)]) << x << "," << y;
}

TEST_F(CellPaintingTest, EveryToolIsHandedTheApplicationAsItsHost)
{
    for (int slot = 0; slot < FavelApp::NUM_CLICK_MODES; ++slot)
        for (const bool pixel : {false, true}) {
            ToolBase* tool = app().getTool(slot, pixel);
            ASSERT_NE(tool, nullptr) << slot;
            EXPECT_EQ(&tool->host(), static_cast<EditHost*>(&app())) << slot << (pixel ? " pixel" : " cell");
        }
}

TEST_F(CellPaintingTest, AnOpenStrokePaintsWithWhatItReadWhenItStarted)
{
    fill(kBlank);
    app().modifyFavels({cellAt(1, 1, 1.0f)}, true);
    ASSERT_NE(app().openStroke(), nullptr);
    // Settings changed while the stroke is open wait for the next stroke.
    app().mForegroundColor = QMath::Vec4(0, 0, 1, 1);
    app().mBrushScatter = 1.0f;
    app().modifyFavels({cellAt(2, 1, 1.0f)}, false);
    EXPECT_EQ(colour(2, 1), kRed);
    // The tool in use is asked again each time: turned to selecting, it selects.
    BasicDrawingTool* tool = app().getCurrentToolAsBDT();
    ASSERT_NE(tool, nullptr);
    tool->mAction = BDT::Select;
    app().modifyFavels({cellAt(4, 1, 1.0f)}, false);
    tool->mAction = BDT::Paint;
    EXPECT_TRUE(app().favelIsSelected(4, 1));
    EXPECT_EQ(colour(4, 1), kBlank);
    app().deselectFavel(4, 1);
    app().finishStroke();
    EXPECT_EQ(app().openStroke(), nullptr);
    app().mBrushScatter = 0.0f;
    strokeOnce({cellAt(3, 1, 1.0f)});
    EXPECT_EQ(colour(3, 1), 0xFFFF0000u);
}

// The drawing of an open stroke shows the cel's cells within its bounds: they must
// hold every cell painted so far, on the way out and over its own cells coming back.
TEST_F(CellPaintingTest, AnOpenStrokesBoundsHoldTheCellsItHasPaintedGoingAndComingBack)
{
    cel->recalcBounds();
    app().setBrushSize(3, true);
    moveTo(3, 3);
    press();
    for (const QMath::IVec2 to : {QMath::IVec2(9, 4), QMath::IVec2(3, 3), QMath::IVec2(5, 9)}) {
        moveTo(to.x, to.y);
        int painted = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (colour(x, y) != kBlank) {
                    ++painted;
                    EXPECT_TRUE(x >= cel->mBoundsMin.x && y >= cel->mBoundsMin.y && x <= cel->mBoundsMax.x &&
                                y <= cel->mBoundsMax.y)
                        << x << "," << y << " painted on the way to " << to.x << "," << to.y;
                }
        EXPECT_GT(painted, 9) << to.x << "," << to.y;
    }
    release();
}

TEST_F(CellPaintingTest, AStrokeKeepsOneRecordThatItsEndOrTheNextStrokeFinishes)
{
    app().startStroke();
    UndoField* first = app().newestUndoState();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->finished);
    app().modifyFavels({cellAt(1, 1, 1.0f)}, false);
    // A stroke opened over an open one ends it, record and all.
    app().startStroke();
    EXPECT_TRUE(first->finished);
    UndoField* second = app().newestUndoState();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->finished);
    app().modifyFavels({cellAt(2, 2, 1.0f)}, false);
    app().finishStroke();
    EXPECT_TRUE(second->finished);
    EXPECT_EQ(app().getUndoCount(), 2);
    app().undo(false);
    EXPECT_EQ(colour(2, 2), kBlank);
    EXPECT_EQ(colour(1, 1), kRed);
    app().undo(false);
    EXPECT_EQ(colour(1, 1), kBlank);
}

// What a freehand stroke leaves: every cell's content, the undo record's pieces and
// the random number that follows, folded into one number (FNV-1a over their bytes).
class StrokeDigest {
public:
    template <typename T> void add(const T& value)
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i)
            mHash = (mHash ^ bytes[i]) * 0x100000001b3ull;
    }
    uint64_t value() const { return mHash; }

private:
    uint64_t mHash = 0xcbf29ce484222325ull;
};

TEST_F(CellPaintingTest, FreehandStrokesPaintAndRecordAsTheyAlwaysHave)
{
    // Brushes whose footprints fit inside the grid and ones that reach past it, over
    // cells painted beforehand, back and forth over cells already reached.
    struct Case {
        const char* name;
        FavelApp::ClickMode slot;
        int size;
        float scatter;
        float opacity;
        bool pressure;
        bool wraps;
        bool selection;
        std::vector<QMath::IVec2> path;
        uint64_t digest;
        // Shift held: the freehand brush snaps to grid angles, asked again at each ask.
        bool angleSnapped = false;
    };
    const std::vector<QMath::IVec2> across{{1, 4}, {3, 4}, {5, 3}, {3, 4}, {6, 5}};
    const std::vector<QMath::IVec2> middle{{3, 3}, {4, 3}, {4, 4}, {3, 3}, {4, 3}};
    // Off the canvas past its right edge and back in from its left.
    const std::vector<QMath::IVec2> beyond{{6, 2}, {8, 3}, {9, 3}, {-1, 5}, {1, 5}, {0, 7}};
    const Case cases[] = {
        {"one cell", FavelApp::PAINT, 1, 0.0f, 1.0f, false, false, false, across, 10666379564680303454ull},
        {"inside", FavelApp::PAINT, 3, 0.0f, 0.6f, false, false, false, middle, 16248779644929955858ull},
        {"inside scattered", FavelApp::PAINT, 3, 0.5f, 1.0f, false, false, false, middle, 323634914950205883ull},
        {"past the edges", FavelApp::PAINT, 5, 0.3f, 0.8f, false, false, false, across, 1667613376580138383ull},
        {"pressure", FavelApp::PAINT, 4, 0.0f, 0.7f, true, false, false, across, 6743385204119869330ull},
        {"wrapping", FavelApp::PAINT, 4, 0.2f, 1.0f, false, true, false, across, 12716636365058967678ull},
        {"selection", FavelApp::PAINT, 3, 0.0f, 0.9f, false, false, true, across, 13822212446772459316ull},
        {"erase", FavelApp::ERASE, 3, 0.4f, 0.5f, false, false, false, middle, 15921070531553594173ull},
        {"one cell wrapping", FavelApp::PAINT, 1, 0.0f, 0.6f, false, true, false, beyond, 7647224514485104730ull},
        {"large past the edges", FavelApp::PAINT, 12, 0.1f, 0.7f, false, false, false, beyond, 12772376201352449750ull},
        {"large wrapping", FavelApp::PAINT, 12, 0.0f, 0.8f, false, true, false, beyond, 16416467551987388798ull},
        {"erase past the edges", FavelApp::ERASE, 6, 0.0f, 0.6f, false, false, false, beyond, 15604399629895041119ull},
        {"large erase wrapping", FavelApp::ERASE, 12, 0.2f, 1.0f, false, true, false, beyond, 4701779913230206312ull},
        {"angle snapped", FavelApp::PAINT, 3, 0.0f, 0.8f, false, false, false, beyond, 17257780531360967902ull, true},
        {"angle snapped erase with pressure", FavelApp::ERASE, 5, 0.3f, 0.7f, true, true, false, across, 1190123426556753050ull, true},
    };
    // One stroke of the case over a freshly painted cel, from the first cell of its path.
    auto strokeDigest = [&](const Case& c) {
        app().setTool(c.slot);
        app().setBrushSize(c.size, true);
        app().mBrushScatter = app().mEraserScatter = c.scatter;
        app().mBrushOpacity = app().mEraserOpacity = c.opacity;
        app().mPressureMode = c.pressure ? FavelApp::PRESSURE_SIZE | FavelApp::PRESSURE_OPACITY : 0;
        app().getLayer(0)->mStatic.tilingMode = c.wraps ? 1 : 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                paint(cel, x, y, (x + y) % 3 == 0 ? 0x80402010u : kBlank);
        std::vector<ZizIndex> selected;
        for (int i = 0; c.selection && i < kSide * kSide; i += 3)
            selected.push_back(ZizIndex(i));
        app().setSelectionArea(selected, false);
        app().clearUndo();
        Util::seedRandom(5);
        InputState& input = app().input();
        input.setUsingTablet(c.pressure);
        input.setShiftDown(c.angleSnapped);
        for (size_t i = 0; i < c.path.size(); ++i) {
            input.setPreviousPenPressure(input.penPressure());
            input.setPenPressure(0.2f + 0.2f * float(i));
            moveTo(c.path[i].x, c.path[i].y);
            if (i == 0)
                press();
        }
        release();
        input.setShiftDown(false);
        StrokeDigest digest;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                digest.add(cel->cellAt(QMath::IVec2(x, y)).hdata());
        digest.add(app().getUndoCount());
        if (const UndoField* record = app().newestUndoState())
            for (const UndoPiece& piece : record->pieces)
                digest.add(piece);
        digest.add(Util::randomInt());
        input.setUsingTablet(false);
        app().setSelectionArea({}, true);
        app().getLayer(0)->mStatic.tilingMode = 0;
        return digest.value();
    };
    // The first round leaves the pointer and the tool as every later stroke finds them,
    // whatever the tests before left: the second is checked.
    for (const Case& c : cases)
        strokeDigest(c);
    for (const Case& c : cases)
        EXPECT_EQ(strokeDigest(c), c.digest) << c.name;
}

TEST_F(CellPaintingTest, ASegmentListsTheCellsAndWeightsItAlwaysHasInPlaceOfWhatTheListHeld)
{
    struct Case {
        const char* name;
        int size;
        bool wraps;
        QMath::IVec2 from, to;
        uint64_t digest;
    };
    const Case cases[] = {
        {"one cell", 1, false, {2, 3}, {5, 4}, 17009405643264436581ull},
        {"one cell wrapping", 1, true, {6, 2}, {9, 3}, 8961524481236414014ull},
        {"a point", 3, false, {4, 4}, {4, 4}, 12972756235694487755ull},
        {"past the edges", 5, false, {0, 0}, {7, 7}, 633538015123183553ull},
        {"large", 12, false, {1, 4}, {6, 5}, 3950368025282717561ull},
        {"large wrapping", 12, true, {-1, 5}, {8, 3}, 3373908033433074833ull},
    };
    for (const Case& c : cases) {
        app().setBrushSize(c.size, true);
        app().getLayer(0)->mStatic.tilingMode = c.wraps ? 1 : 0;
        // A drag's list holds the event before's cells when it is handed in again.
        std::vector<ZizIndex> cells(7, ZizIndex(5));
        app().getIndicesBetweenpoint(centre(c.from.x, c.from.y), centre(c.to.x, c.to.y), cells);
        StrokeDigest digest;
        digest.add(cells.size());
        for (const ZizIndex& z : cells)
            digest.add(z);
        EXPECT_EQ(digest.value(), c.digest) << c.name;
    }
    app().getLayer(0)->mStatic.tilingMode = 0;
}

TEST_F(CellPaintingTest, EveryModeListsASegmentAsTheCellsItsFootprintsCover)
{
    // A segment of one footprint is written without the merge list where the ring order
    // gives it: in every mode it lists the cells the mode's own segment finds, in order.
    struct Restore {
        ~Restore() { app().setCurrentDrawer("Standard"); }
    } restore;
    struct Case {
        int size;
        QMath::IVec2 from, to;
    };
    const Case cases[] = {{3, {4, 4}, {4, 4}}, {3, {3, 3}, {4, 3}}, {5, {4, 3}, {4, 4}}, {3, {1, 1}, {6, 5}}};
    for (FavelDrawer* mode : app().getDrawers()) {
        app().setCurrentDrawer(mode->getName());
        for (const Case& c : cases) {
            app().setBrushSize(c.size, true);
            const QMath::Vec3 a = centre(c.from.x, c.from.y), b = centre(c.to.x, c.to.y);
            std::vector<ZizIndex> listed;
            app().getIndicesBetweenpoint(a, b, listed);
            std::vector<int> found, expected;
            for (const ZizIndex& z : listed)
                found.insert(found.end(), {z.index, z.x, z.y});
            const DocData& canvas = app().getDocData();
            for (const WrapZiz& entry : app().getFavelsBetween(a, b)->entries) {
                const ZizIndex z(entry.favel->index);
                if (z.x >= canvas.x0 && z.x < canvas.x1 && z.y >= canvas.y0 && z.y < canvas.y1)
                    expected.insert(expected.end(), {z.index, z.x, z.y});
            }
            EXPECT_FALSE(found.empty()) << mode->getName() << " size " << c.size;
            EXPECT_EQ(found, expected) << mode->getName() << " size " << c.size << " from " << c.from.x << ","
                                       << c.from.y;
        }
    }
}

TEST_F(CellPaintingTest, EveryModePaintsASegmentInOneCallAsListingItAndPaintingTheListDo)
{
    // One call hands the painter the records its listing found, for a segment of one
    // footprint; the others are listed as always. Opening the stroke in the same call,
    // scatter and a selection each take their own way.
    struct Restore {
        ~Restore() { app().setCurrentDrawer("Standard"); }
    } restore;
    struct Case {
        const char* name;
        int size;
        QMath::IVec2 from, to;
        bool opens;
        float scatter;
        bool selection;
    };
    const Case cases[] = {
        {"one footprint", 3, {4, 4}, {4, 4}, false, 0.0f, false},
        {"one footprint, wider", 5, {4, 3}, {4, 4}, false, 0.0f, false},
        {"opening the stroke", 3, {3, 3}, {4, 3}, true, 0.0f, false},
        {"scattered", 3, {4, 4}, {4, 4}, false, 0.5f, false},
        {"selection", 5, {4, 4}, {4, 4}, false, 0.0f, true},
        {"several footprints", 3, {1, 1}, {6, 5}, false, 0.0f, false},
        {"past the edge", 5, {0, 0}, {0, 0}, false, 0.0f, false},
    };
    // The cel, the list, the stroke's undo record and the next random number after one
    // segment painted by paint(a, b, cells, opens) on a fresh cel (a mode's own data
    // stays in the cells painted before).
    const auto digestOf = [&](const Case& c, auto paint) {
        replaceCel(Cel::FavelCel);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                this->paint(cel, x, y, (x + y) % 3 == 0 ? 0x80402010u : kBlank);
        std::vector<ZizIndex> selected;
        for (int i = 0; c.selection && i < kSide * kSide; i += 2)
            selected.push_back(ZizIndex(i));
        app().setSelectionArea(selected, false);
        app().setBrushSize(c.size, true);
        app().mBrushScatter = c.scatter;
        app().clearUndo();
        Util::seedRandom(7);
        if (!c.opens)
            app().modifyFavels({}, true);
        std::vector<ZizIndex> cells(3, cellAt(1, 1, 0.5f));
        paint(centre(c.from.x, c.from.y), centre(c.to.x, c.to.y), cells, c.opens);
        app().finishStroke();
        StrokeDigest digest;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                digest.add(cel->cellAt(QMath::IVec2(x, y)).hdata());
        for (const ZizIndex& z : cells)
            digest.add(z);
        if (const UndoField* record = app().newestUndoState())
            for (const UndoPiece& piece : record->pieces)
                digest.add(piece);
        digest.add(Util::randomInt());
        app().setSelectionArea({}, true);
        return digest.value();
    };
    const auto inOneCall = [](QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& cells, bool opens) {
        app().paintBetween(a, b, cells, opens);
    };
    const auto listedThenPainted = [](QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& cells, bool opens) {
        app().getIndicesBetweenpoint(a, b, cells);
        app().modifyFavels(cells, opens);
    };
    for (FavelDrawer* mode : app().getDrawers()) {
        app().setCurrentDrawer(mode->getName());
        for (const Case& c : cases)
            EXPECT_EQ(digestOf(c, inOneCall), digestOf(c, listedThenPainted)) << mode->getName() << ": " << c.name;
    }
    app().mBrushScatter = 0.0f;
}

} // namespace
