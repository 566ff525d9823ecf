/*
 * Checks how single cels and the links between them behave: type changes, instances that show
 * another cel, repair of broken links, bounds, colour counts and the compressed save cache. A test
 * builds cels through the fixture's addCel, paints cells or sets fields directly, calls the Cel or
 * app method under test, then reads public fields back. Results are cached behind stale and valid
 * flags, so the order of calls matters: a paint or an edited outline shows in the cell bounds
 * after recalcBounds, and the flags are asserted between steps. The aliases run one fixture under
 * several suite names.
 */
#include "DocumentFixture.h"

#include "geometry/FavelDrawer.h"
#include "tools/MoveBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using CelTypeTest = DocumentFixture;
using CelInstanceTest = DocumentFixture;
using CelRepairTest = DocumentFixture;
using CelBoundsTest = DocumentFixture;
using CelColorTest = DocumentFixture;

// Alpha sits in the top byte, so this colour is opaque, while 0x00FFFFFF further down counts as
// invisible.
constexpr uint32_t kRed = 0xFF0000FFu;
// A cell's box starts kHalfWidth left of its centre and kTip above it. A lone cell at (0, 0)
// therefore has its left edge at -0.577 and its top at 0.667.
constexpr float kHalfWidth = 0.57735026f;
constexpr float kTip = 0.6666667f;

TEST_F(CelTypeTest, NewCelsHaveDistinctIdsAndNoGridUntilAllocated)
{
    Cel* a = addCel(Cel::FavelCel);
    Cel* b = addCel(Cel::ImageCel);
    EXPECT_NE(a->mUID, 0u);
    EXPECT_NE(a->mUID, b->mUID);
    // Built directly instead of through addCel, which leaves the cel without a grid until allocate
    // is called.
    Cel fresh(Cel::FavelCel);
    EXPECT_EQ(fresh.favels(), nullptr);
    EXPECT_EQ(fresh.mProperties.name, "Layer");
    EXPECT_EQ(fresh.mProperties.layer, -1);
    fresh.allocate(false);
    // One position beyond each of the four edges. Valid coordinates run from 0 to kSide - 1, and
    // anything else has to give null instead of a neighbouring cell.
    for (const QMath::IVec2 pos : {QMath::IVec2(kSide, 0), QMath::IVec2(0, kSide), QMath::IVec2(-1, 3), QMath::IVec2(2, -1)})
        EXPECT_EQ(fresh.favelAt(pos), nullptr);
    EXPECT_NE(fresh.favelAt(QMath::IVec2(kSide - 1, kSide - 1)), nullptr);
}

TEST_F(CelTypeTest, FavelAndImageCelsConvertButNothingBecomesAnInstance)
{
    Cel cel(Cel::FavelCel);
    cel.allocate(false);
    cel.changeType(Cel::ImageCel);
    EXPECT_EQ(cel.mType, Cel::ImageCel);
    EXPECT_EQ(cel.favels(), nullptr);
    ASSERT_NE(cel.image(), nullptr);
    EXPECT_EQ(cel.image()->width, 4);
    EXPECT_EQ(cel.image()->height, 4);

    // An instance needs a target, which changeType has no way to receive, so the request leaves
    // the cel an image cel with its type unchanged.
    cel.changeType(Cel::InstanceCel);
    EXPECT_EQ(cel.mType, Cel::ImageCel);

    cel.changeType(Cel::FavelCel);
    EXPECT_EQ(cel.image(), nullptr);
    EXPECT_NE(cel.favels(), nullptr);
}

// Resolving goes one step: the target id is looked up, and a cel found there counts only if it is
// not itself an instance. That keeps two instances naming each other from sending the lookup round
// in circles.
TEST_F(CelInstanceTest, ResolvesToItsTargetAndNeverThroughAnotherInstance)
{
    Cel* target = addCel(Cel::FavelCel);
    paint(target, 2, 3, kRed);
    Cel* instance = addCel(Cel::InstanceCel);
    Cel* second = addCel(Cel::InstanceCel);
    EXPECT_EQ(instance->resolve(), nullptr) << "target id 0";

    instance->mProperties.instanceTarget = target->mUID;
    EXPECT_EQ(instance->resolve(), target);
    // The hint holds the index at which the target was found, not its id.
    EXPECT_EQ(instance->mInstanceHint, target->mIndex);
    EXPECT_EQ(instance->favels(), target->favels());
    EXPECT_EQ(instance->favelAt(QMath::IVec2(2, 3))->colorWord(), kRed);
    EXPECT_EQ(instance->image(), nullptr);

    second->mProperties.instanceTarget = instance->mUID;
    EXPECT_EQ(second->resolve(), nullptr) << "a chain is not followed";
    instance->mProperties.instanceTarget = instance->mUID;
    EXPECT_EQ(instance->resolve(), nullptr) << "nor a cel naming itself";
    EXPECT_EQ(instance->favels(), nullptr);
    EXPECT_EQ(instance->favelAt(QMath::IVec2(2, 3)), nullptr);
}

TEST_F(CelInstanceTest, ABrokenLinkIsNotRepairedWhileReading)
{
    Cel* instance = addCel(Cel::InstanceCel);
    // An id that no cel has. Every call in the loop is a read, so none may clear this id, add a
    // cel or add a frame.
    instance->mProperties.instanceTarget = 0xDEAD;
    const int cels = app().getCelCount(), frames = app().getNumAnimationFrames();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(instance->resolve(), nullptr);
        instance->recalcBounds();
        instance->getRoughBounds();
        instance->doColorListUpdate();
    }
    EXPECT_EQ(instance->mProperties.instanceTarget, 0xDEADu);
    EXPECT_EQ(app().getCelCount(), cels);
    EXPECT_EQ(app().getNumAnimationFrames(), frames);
}

TEST_F(CelInstanceTest, DirtyingAnInstanceInvalidatesItsTarget)
{
    Cel* target = addCel(Cel::FavelCel);
    Cel* instance = addCel(Cel::InstanceCel);
    instance->mProperties.instanceTarget = target->mUID;
    // Both caches are filled first; otherwise the checks after dirtyCache could pass on a target
    // that had been stale from the start.
    target->createSaveData(true, true);
    target->doColorListUpdate();
    ASSERT_TRUE(target->mCompressedCache.valid);
    ASSERT_FALSE(target->mColorListStale);
    instance->dirtyCache();
    EXPECT_FALSE(target->mCompressedCache.valid);
    EXPECT_TRUE(target->mColorListStale);
    EXPECT_TRUE(target->mPreciseBoundsStale);
}

TEST_F(CelInstanceTest, OutlinesAreReadAndRemovedThroughTheInstance)
{
    Cel* target = addCel(Cel::FavelCel);
    Cel* instance = addCel(Cel::InstanceCel);
    instance->mProperties.instanceTarget = target->mUID;
    // byIndex creates the entry it is asked for, while getOutline returns a zero width for a
    // missing one. The lookups below try another side of the same cell, a negative index and a
    // cell without outlines, and the map still holds one entry.
    target->outlines.byIndex(lineIndexFor(4, 5, 2)).width = 40;
    EXPECT_EQ(instance->getOutline(lineIndexFor(4, 5, 2)).width, 40);
    EXPECT_EQ(instance->getOutline(QMath::IVec2(4, 5), 3).width, 0);
    EXPECT_EQ(instance->getOutline(-4).width, 0);
    EXPECT_EQ(instance->getOutline(QMath::IVec2(9, 9), 2).width, 0);
    EXPECT_EQ(target->outlines.cells.size(), 1u) << "reading creates no entry";
    instance->removeOutlines(QMath::IVec2(4, 5));
    EXPECT_TRUE(target->outlines.cells.empty());
}

// Ids are settled by order: the first cel with an id keeps it and the later twin gets a new one. A
// chain is shortened to its end, so outer, which named middle, which named real, names real
// afterwards.
TEST_F(CelRepairTest, TheLoadPassMakesIdsUniqueAndCutsChains)
{
    Cel* first = addCel(Cel::FavelCel);
    Cel* twin = addCel(Cel::FavelCel, 1);
    twin->mUID = first->mUID;
    Cel* zero = addCel(Cel::FavelCel, 2);
    zero->mUID = 0;
    Cel* real = addCel(Cel::FavelCel, 3);
    Cel* middle = addCel(Cel::InstanceCel, 4);
    Cel* outer = addCel(Cel::InstanceCel, 5);
    middle->mProperties.instanceTarget = real->mUID;
    outer->mProperties.instanceTarget = middle->mUID;

    app().repairCelLinks();
    EXPECT_NE(twin->mUID, first->mUID);
    EXPECT_NE(zero->mUID, 0u);
    EXPECT_EQ(app().getCelByUID(first->mUID, -1), first);
    EXPECT_EQ(outer->mProperties.instanceTarget, real->mUID);
    EXPECT_EQ(outer->resolve(), real);
    EXPECT_EQ(middle->resolve(), real);
}

// Another cel would show what the instance never showed, and one made for it
// would change the timeline; the instance keeps its place with nothing in it.
TEST_F(CelRepairTest, AnInstanceOfNoCelBecomesAnEmptyCelOfItsOwn)
{
    Cel* cells = addCel(Cel::FavelCel);
    paint(cells, 1, 1, kRed);
    Cel* shown = addCel(Cel::InstanceCel, 1);
    shown->mProperties.instanceTarget = cells->mUID;
    // Four kinds of broken link follow: no target, an id nobody has, a cel naming itself, and two
    // instances naming each other.
    Cel* none = addCel(Cel::InstanceCel, 2);
    Cel* lost = addCel(Cel::InstanceCel, 3);
    lost->mProperties.instanceTarget = 0xBEEF;
    Cel* itself = addCel(Cel::InstanceCel, 4);
    itself->mProperties.instanceTarget = itself->mUID;
    Cel* a = addCel(Cel::InstanceCel, 5);
    Cel* b = addCel(Cel::InstanceCel, 6);
    a->mProperties.instanceTarget = b->mUID;
    b->mProperties.instanceTarget = a->mUID;

    app().repairCelLinks();
    EXPECT_TRUE(app().repairBrokenInstances());
    EXPECT_EQ(shown->resolve(), cells);
    // b is left out of this list. Once a has become a cel of its own, b names a real cel and is no
    // longer broken.
    for (Cel* broken : {none, lost, itself, a}) {
        EXPECT_EQ(broken->mType, Cel::FavelCel);
        EXPECT_EQ(broken->resolve(), broken);
        EXPECT_EQ(broken->mProperties.instanceTarget, 0u);
        ASSERT_NE(broken->favels(), nullptr);
        // Cell (1, 1) is red in the intact cel, so a colour word of 0 shows that nothing was
        // copied from it.
        EXPECT_EQ(broken->favelAt(QMath::IVec2(1, 1))->colorWord(), 0u);
    }
    EXPECT_EQ(b->resolve(), a) << "the other half of the cycle shows the cel made of the first";
    EXPECT_EQ(app().getCelCount(), 7);
    EXPECT_FALSE(app().repairBrokenInstances()) << "nothing is left to repair";
}

TEST_F(CelRepairTest, OnAPixelLayerTheRepairMakesAnImageCel)
{
    // The layer's pixel flag decides the type of the replacement; on the plain layer of the test
    // before, the same repair gives a cell cel.
    layer->mStatic.pixelLayer = 1;
    Cel* lost = addCel(Cel::InstanceCel);
    lost->mProperties.instanceTarget = 0xBEEF;
    // A second image cel is present, yet the repair must not adopt it as a target: lost resolves
    // to itself, and the counts of cels and frames stay put.
    addCel(Cel::ImageCel, 1);

    EXPECT_EQ(lost->checkAndRepairInstanceLinkage(), lost);
    EXPECT_EQ(lost->mType, Cel::ImageCel);
    ASSERT_NE(lost->image(), nullptr);
    EXPECT_TRUE(lost->image()->hasPixels());
    EXPECT_EQ(app().getCelCount(), 2);
    EXPECT_EQ(app().getNumAnimationFrames(), 1);
}

TEST_F(CelBoundsTest, CellBoundsCoverPaintedCellsAndOutlinedCells)
{
    Cel* cel = addCel(Cel::FavelCel);
    // A made-up box that shows whether recalcBounds writes to it. With nothing painted it stays,
    // so mBoundsEmpty has to be read before the box is used.
    cel->mBoundsMin = QMath::IVec2(1, 2);
    cel->mBoundsMax = QMath::IVec2(3, 4);
    cel->recalcBounds();
    EXPECT_TRUE(cel->mBoundsEmpty);
    EXPECT_EQ(cel->mBoundsMin, QMath::IVec2(1, 2)) << "nothing to bound keeps the old box";

    paint(cel, 10, 12, kRed);
    cel->recalcBounds();
    EXPECT_FALSE(cel->mBoundsEmpty);
    EXPECT_EQ(cel->mBoundsMin, QMath::IVec2(10, 12));
    EXPECT_EQ(cel->mBoundsMax, QMath::IVec2(10, 12));

    paint(cel, 3, 14, 0x00FFFFFFu); // painted, though not visible
    // Cells (10, 12) and (3, 14) and the outline on (12, 1) now count. The smallest column and row
    // are 3 and 1, the largest 12 and 14.
    cel->outlines.byIndex(lineIndexFor(12, 1, 0)).width = 5;
    cel->recalcBounds();
    EXPECT_EQ(cel->mBoundsMin, QMath::IVec2(3, 1));
    EXPECT_EQ(cel->mBoundsMax, QMath::IVec2(12, 14));

    // Cleared by hand, so that the flag found set below can only come from expandBounds.
    cel->mPreciseBoundsStale = false;
    cel->expandBounds(QMath::IVec2(0, 15));
    EXPECT_EQ(cel->mBoundsMin, QMath::IVec2(0, 1));
    EXPECT_EQ(cel->mBoundsMax, QMath::IVec2(12, 15));
    EXPECT_TRUE(cel->mPreciseBoundsStale);
}

// Expected boxes are left, top, width and height, with rows running downwards, so row 1 has its
// centre at y = -1. Odd rows sit half a column further right: (2, 1) is centred at 2.5 columns but
// (3, 2) at 3. In the last case the centres span 1.5 to 2 columns, which gives a width of 0.5 + 1
// columns, and rows 1 to 3 give a height of 2 + 2 * kTip.
TEST_F(CelBoundsTest, PreciseBoundsAreTheCornersOfVisibleBorderCells)
{
    const float w = FavelDrawer::kColumnWidth;
    const struct {
        std::vector<QMath::IVec2> cells;
        QMath::Vec4 bounds;
    } cases[] = {
        {{{0, 0}}, {-kHalfWidth, kTip, w, 2 * kTip}},
        {{{2, 1}}, {2.5f * w - kHalfWidth, -1 + kTip, w, 2 * kTip}},
        {{{0, 0}, {3, 2}}, {-kHalfWidth, kTip, 3 * w + w, 2 + 2 * kTip}},
        {{{1, 1}, {1, 3}, {2, 2}}, {1.5f * w - kHalfWidth, -1 + kTip, 1.5f * w, 2 + 2 * kTip}},
    };
    for (const auto& c : cases) {
        Cel* cel = addCel(Cel::FavelCel);
        for (const QMath::IVec2& p : c.cells)
            paint(cel, p.x, p.y, kRed);
        cel->recalcBounds();
        const QMath::Vec4 b = cel->getPreciseBounds();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], c.bounds[i], 1e-5) << c.cells.size() << " cells, component " << i;
        EXPECT_FALSE(cel->mPreciseBoundsStale);
    }
}

TEST_F(CelBoundsTest, PreciseBoundsWithoutVisibleCellsAreZeroAndKeepTheOldValue)
{
    Cel* cel = addCel(Cel::FavelCel);
    paint(cel, 4, 4, 0x00FFFFFFu);
    cel->recalcBounds();
    // A marker value: the call returns a zero box for a cel whose only painted cell is invisible,
    // but must not store it over the last good bounds.
    cel->mPreciseBounds = QMath::Vec4(1, 2, 3, 4);
    EXPECT_EQ(cel->getPreciseBounds(), QMath::Vec4());
    EXPECT_EQ(cel->mPreciseBounds, QMath::Vec4(1, 2, 3, 4));

    Cel empty(Cel::FavelCel);
    EXPECT_EQ(empty.getPreciseBounds(), app().getCanvasArea()) << "no grid";
}

TEST_F(CelBoundsTest, RoughBoundsOfTheCurrentCelCoverFloatingCells)
{
    Cel* cel = addCel(Cel::FavelCel);
    // Floating cells are added only to the cel that is currently shown, so this has to come before
    // the bounds are read.
    show(cel);
    paint(cel, 5, 5, kRed);
    cel->recalcBounds();
    const QMath::Vec4 alone = cel->getRoughBounds();
    EXPECT_LT(alone.x, app().getCurrentDrawer()->getPosForFavel(5, 5).x);
    EXPECT_GT(alone.y, -5.0f);

    MoveBuffer& picked = *app().getMoveBuffer();
    Favel floating{};
    // The floating cell (1, 12) pushes the box to the left and down, and the outline on (9, 2)
    // pushes it to the right and up, so each of the four comparisons rests on one of them.
    floating.x = 1;
    floating.y = 12;
    picked.favels.push_back(floating);
    picked.outlines.byIndex(lineIndexFor(9, 2, 0)).width = 1;
    const QMath::Vec4 both = cel->getRoughBounds();
    EXPECT_LT(both.x, alone.x);
    EXPECT_GT(both.y, alone.y);
    EXPECT_GT(both.x + both.z, alone.x + alone.z);
    EXPECT_LT(both.y - both.w, alone.y - alone.w);

    Cel* other = addCel(Cel::FavelCel, 1);
    paint(other, 5, 5, kRed);
    other->recalcBounds();
    EXPECT_EQ(other->getRoughBounds(), alone) << "only the current cel floats the buffer";
    // The buffer belongs to the app and not to the cel, so the test takes out what it put in.
    picked.favels.clear();
    picked.outlines.clear();
}

TEST_F(CelBoundsTest, WrapSpacingIsThePreciseSizeOnLocallyWrappingLayers)
{
    Cel* cel = addCel(Cel::FavelCel);
    paint(cel, 1, 1, kRed);
    // Two neighbours in one row make the precise box two columns wide and one cell high, which is
    // the spacing expected once the tiling mode is set. Before that the canvas size is used.
    paint(cel, 2, 1, kRed);
    cel->recalcBounds();
    const QMath::Vec3 canvas = app().getCanvasSize();
    EXPECT_EQ(cel->getWrapSpacing(), QMath::Vec3(canvas.x, canvas.y, 0));
    layer->mStatic.tilingMode = 2;
    EXPECT_NEAR(cel->getWrapSpacing().x, 2 * FavelDrawer::kColumnWidth, 1e-5);
    EXPECT_NEAR(cel->getWrapSpacing().y, 2 * kTip, 1e-5);
}

// Of five painted cells two colours remain: the alpha byte is dropped, which merges the first two,
// the invisible cell is skipped and (15, 15) lies outside the 8 by 8 canvas. The list maps
// 0x102030 to 1 although two cells have it, so its values are not cell counts.
TEST_F(CelColorTest, CountsDistinctColoursOfVisibleCellsInTheCanvas)
{
    Cel* cel = addCel(Cel::FavelCel);
    paint(cel, 0, 0, 0xFF102030u);
    paint(cel, 1, 0, 0x80102030u); // same RGB, other alpha
    paint(cel, 2, 0, 0xFF000001u);
    paint(cel, 3, 0, 0x00FFFFFFu); // invisible
    paint(cel, 15, 15, 0xFF0000FFu);
    setCanvas(0, 0, 8, 8); // leaves (15, 15) outside
    cel->doColorCountUpdate();
    EXPECT_EQ(cel->mColorCount, 2);
    EXPECT_FALSE(cel->mColorCountStale);
    EXPECT_TRUE(cel->mColorListStale);

    cel->doColorListUpdate();
    const std::map<uint32_t, int32_t> expected = {{0x000001u, 1}, {0x102030u, 1}};
    EXPECT_EQ(cel->mColorList, expected);
    EXPECT_FALSE(cel->mColorListStale);
    // A wrong count is planted, and the update has to put it right even though the count is not
    // marked stale.
    cel->mColorCount = 0;
    cel->doColorCountUpdate();
    EXPECT_EQ(cel->mColorCount, 2) << "from the fresh list";
}

TEST_F(CelColorTest, ImageCelsCountTheirPixels)
{
    ImageData picture = ImageData::blank(2, 2);
    // Two equal opaque pixels, one of another colour and one with zero alpha, which leaves two
    // colours.
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFF0000FFu, 0x000000FFu};
    std::memcpy(picture.pixels, pixels, sizeof pixels);
    Cel cel(picture);
    cel.doColorListUpdate();
    EXPECT_EQ(cel.mColorCount, 2);
}

TEST_F(CelColorTest, TheCompressedCacheIsReusedUntilTheCelChanges)
{
    Cel* cel = addCel(Cel::FavelCel);
    paint(cel, 3, 3, kRed);
    const BinaryData first = cel->createSaveData(true, true);
    const BinaryData second = cel->createSaveData(true, true);
    EXPECT_EQ(first.data, second.data) << "the same shared bytes";
    EXPECT_TRUE(cel->checkCache());
    // Flipping one bit makes the stored hash disagree with the content. checkCache reports that
    // once and rebuilds, so the next call succeeds.
    cel->mCompressedCache.hash ^= 1;
    EXPECT_FALSE(cel->checkCache());
    EXPECT_TRUE(cel->checkCache()) << "the rebuilt cache stays";
    paint(cel, 4, 3, kRed);
    EXPECT_FALSE(cel->mCompressedCache.valid);

    cel->openEditing();
    cel->closeEditing();
    EXPECT_TRUE(cel->mCompressedCache.valid) << "closing an editing session rebuilds it";
}

} // namespace
