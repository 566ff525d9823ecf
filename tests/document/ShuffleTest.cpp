// Shuffle with a fixed seed: within its bounds, never in a deprecated mode, repeatable.
#include "AppFixture.h"

#include "document/DocData.h"
#include "files/UndoField.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <vector>

namespace {

class ShuffleTest : public AppFixture {};

struct Outcome {
    int drawer;
    int x1, y1;
    uint32_t canvasColor;
    float glowAmount, glowRadius;
    int next; // the draw after the shuffle
    bool operator==(const Outcome& o) const
    {
        return drawer == o.drawer && x1 == o.x1 && y1 == o.y1 && canvasColor == o.canvasColor &&
               glowAmount == o.glowAmount && glowRadius == o.glowRadius && next == o.next;
    }
};

Outcome shuffled(uint32_t seed)
{
    FavelApp& app = FavelApp::instance();
    app.setCurrentDrawer(0);
    app.getDocData().x0 = 0;
    app.getDocData().y0 = 0;
    Util::seedRandom(seed);
    app.shuffle();
    const DocData& doc = app.getDocData();
    return {app.getCurrentDrawerIndex(), doc.x1, doc.y1, doc.canvasColor, doc.glowAmount, doc.glowRadius,
            Util::randomInt()};
}

TEST_F(ShuffleTest, FixedSeedsStayWithinBoundsAndRepeat)
{
    for (uint32_t seed : {1u, 7u, 42u, 1234u, 99999u}) {
        const Outcome first = shuffled(seed);
        EXPECT_TRUE(first == shuffled(seed)) << seed;
        const DocData& doc = app().getDocData();
        EXPECT_EQ(doc.x0, 0);
        EXPECT_EQ(doc.y0, 0);
        EXPECT_GE(doc.x1, 8);
        EXPECT_LE(doc.x1, std::min(204, FavelApp::FAVEL_WIDTH));
        EXPECT_GE(doc.y1, 8);
        EXPECT_LE(doc.y1, std::min(8 + 196 * 4, FavelApp::FAVEL_HEIGHT));
        EXPECT_GE(doc.glowAmount, 0.0f);
        EXPECT_LE(doc.glowAmount, 0.5f);
        EXPECT_GE(doc.glowRadius, 0.32f - 1e-4f);
        EXPECT_LE(doc.glowRadius, 11.52f + 1e-4f);
        EXPECT_FALSE(app().getCurrentDrawer()->isDeprecated()) << seed;
        EXPECT_EQ(doc.canvasColor >> 24, 255u);
    }
}

TEST_F(ShuffleTest, ADeprecatedModeIsLeftForVoronoi)
{
    // From Squares, a pick of a name no mode has keeps the deprecated mode and picks again.
    for (uint32_t seed : {3u, 11u, 2024u}) {
        app().setCurrentDrawer(4);
        ASSERT_TRUE(app().getCurrentDrawer()->isDeprecated());
        Util::seedRandom(seed);
        app().shuffle();
        EXPECT_EQ(app().getCurrentDrawer()->getName(), "Voronoi") << seed;
    }
}

TEST_F(ShuffleTest, TheCanvasSizeGoesThroughTheClampingSetter)
{
    // With the left edge far right, the wanted right edge (8 .. 204) may lie left of it or
    // beyond the grid: the setter keeps the canvas at least two cells wide and inside the grid.
    for (uint32_t seed : {1u, 5u, 9u, 77u}) {
        app().getDocData().x0 = FavelApp::FAVEL_WIDTH - 28;
        app().getDocData().x1 = FavelApp::FAVEL_WIDTH - 8;
        Util::seedRandom(seed);
        app().shuffle();
        const DocData& doc = app().getDocData();
        EXPECT_EQ(doc.x0, FavelApp::FAVEL_WIDTH - 28) << seed;
        EXPECT_GE(doc.x1, doc.x0 + 2) << seed;
        EXPECT_LE(doc.x1, FavelApp::FAVEL_WIDTH) << seed;
    }
}

TEST_F(ShuffleTest, EveryRecordOfAShuffleIsOneStepNamedShuffle)
{
    app().setCurrentDrawer(0);
    app().clearUndo();
    Util::seedRandom(42);
    app().shuffle();
    ASSERT_GE(app().getUndoCount(), 2);
    for (int i = 0; i < app().getUndoCount(); ++i) {
        const UndoField* record = app().getUndoState(i);
        EXPECT_EQ(record->getMenuName(), "Shuffle") << i << " " << record->name;
        // Each record links to the next one; the newest ends the step.
        EXPECT_EQ(record->linked, i + 1 < app().getUndoCount()) << i << " " << record->name;
    }
}

} // namespace
