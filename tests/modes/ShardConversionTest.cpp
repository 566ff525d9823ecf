// A Zuravos Classic drawing converted to shards: the canvas and super-shape grouping
// each orientation gives, a canvas too big for the grid refused with nothing changed,
// and one undo that gives back the old document in the old mode with both modes'
// settings.
#include "ShardFixture.h"

#include "modes/ZuravoDrawer.h"
#include "support/DocumentBytes.h"
#include "support/ModalAnswerer.h"

namespace {

using QMath::IVec2;

class ShardConversionTest : public ShardTest {
protected:
    void SetUp() override
    {
        ShardTest::SetUp();
        for (FavelDrawer* mode : app().getDrawers())
            if (auto* found = dynamic_cast<ZuravoDrawer*>(mode))
                zuravo = found;
        ASSERT_NE(zuravo, nullptr);
        // Undo checks the layer tree and the layers' frame tables, which the geometry
        // fixture leaves out.
        app().getLayer(-1)->mChildren.push_back(layer->mNumber);
        app().rebuildFramesAndLayers();
        app().setCurrentDrawer("Zuravo");
    }

    void TearDown() override
    {
        zuravo->mWidth = 1.1547f;
        zuravo->mPitch = 0.0f;
        zuravo->mRowOffset = 1.0f;
        zuravo->mRotated = false;
        zuravo->recalcLines();
        ShardTest::TearDown();
    }

    // A drawing of the orientation on a canvas ending at end, its settings off their
    // defaults, one cell painted and the undo history empty.
    void drawing(bool rotated, IVec2 end)
    {
        setCanvas(0, 0, end.x, end.y);
        zuravo->mRotated = rotated;
        zuravo->mWidth = 1.5f;
        zuravo->mPitch = 0.25f;
        zuravo->mRowOffset = 0.5f;
        zuravo->recalcLines();
        paint(2, 2, 0x3366CC, 200);
        app().clearUndo();
        app().copyToPrevoiusState();
    }

    struct Settings {
        float width, pitch, rowOffset, n, d, column;
        int shardMode;
        bool operator==(const Settings& o) const
        {
            return width == o.width && pitch == o.pitch && rowOffset == o.rowOffset && n == o.n && d == o.d &&
                   column == o.column && shardMode == o.shardMode;
        }
    };
    Settings settings() const
    {
        return {zuravo->mWidth,      zuravo->mPitch,        zuravo->mRowOffset, shards->mNumerator,
                shards->mDenominator, shards->mColumnWidth, shards->mShardMode};
    }

    ZuravoDrawer* zuravo = nullptr;
};

} // namespace

TEST_F(ShardConversionTest, EachOrientationGivesItsCanvasAndGroupingAndOneUndoGivesTheDocumentBack)
{
    const struct Case {
        const char* name;
        bool rotated;
        IVec2 end, size;
        int shardMode;
    } cases[] = {
        {"rotated", true, {10, 6}, {30, 8}, 1},
        {"unrotated", false, {16, 12}, {16, 24}, 8},
    };
    for (const Case& c : cases) {
        drawing(c.rotated, c.end);
        const DocumentBytes before = documentBytesWithoutView();
        const Settings old = settings();

        ASSERT_TRUE(shards->convertFromZuravos(app()).ok()) << c.name;

        const DocData& doc = app().getDocData();
        EXPECT_EQ(IVec2(doc.x1 - doc.x0, doc.y1 - doc.y0), c.size) << c.name;
        EXPECT_EQ(shards->mShardMode, c.shardMode) << c.name;
        EXPECT_EQ(app().getCurrentDrawer(), shards) << c.name;
        EXPECT_FLOAT_EQ(zuravo->mWidth, 1.1547f) << c.name;
        EXPECT_FLOAT_EQ(zuravo->mPitch, 0.0f) << c.name;
        EXPECT_EQ(app().getUndoName(), "Convert to Shards") << c.name;

        app().undo(false);
        EXPECT_EQ(app().getUndoIndex(), 0) << c.name;
        EXPECT_EQ(app().getCurrentDrawer(), zuravo) << c.name;
        EXPECT_EQ(firstDifference(documentBytesWithoutView(), before), "") << c.name;
        const Settings back = settings();
        EXPECT_EQ(back.width, old.width) << c.name;
        EXPECT_EQ(back.pitch, old.pitch) << c.name;
        EXPECT_EQ(back.rowOffset, old.rowOffset) << c.name;
        EXPECT_EQ(zuravo->mRotated, c.rotated) << c.name;
        EXPECT_EQ(back.n, old.n) << c.name;
        EXPECT_EQ(back.d, old.d) << c.name;
        EXPECT_EQ(back.column, old.column) << c.name;
        EXPECT_EQ(back.shardMode, old.shardMode) << c.name;
    }
}

TEST_F(ShardConversionTest, ACanvasTooBigForTheGridIsRefusedWithNothingChanged)
{
    // Unrotated, the rows double: 2 x 20 rows do not fit the grid.
    drawing(false, {20, 20});
    const DocumentBytes before = documentBytes();
    const Settings old = settings();
    const int undoCount = app().getUndoCount();
    testsupport::ModalAnswerer answer;

    EXPECT_FALSE(shards->convertFromZuravos(app()).ok());

    EXPECT_EQ(answer.texts().size(), 1);
    EXPECT_EQ(app().getCurrentDrawer(), zuravo);
    EXPECT_TRUE(settings() == old);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    EXPECT_EQ(app().getUndoCount(), undoCount);
}
