// A document drawn in the Zuravos Classic mode opens as a Shards document that keeps
// its painted cells, and is saved and read back so.
#include "DocumentFiles.h"

#include "document/DocData.h"
#include "modes/ShardDrawer.h"
#include "modes/ZuravoDrawer.h"

#include <gtest/gtest.h>

namespace {

// Takes one painted drawing through a save and load that changes its mode, then through a second
// that must change nothing. paintedCells() gives the count compared between the two loads, and
// newFile() comes before each read so that what is found comes from the bytes.
class ZuravoDocument : public DocumentFiles {
protected:
    static int paintedCells(Cel* cel)
    {
        int n = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                n += colorAt(cel, x, y) != 0;
        return n;
    }
};

} // namespace

TEST_F(ZuravoDocument, ARotatedDrawingOpensAsShardsWithItsCells)
{
    ZuravoDrawer* zuravo = nullptr;
    ShardDrawer* shards = nullptr;
    // Drawers are found by type, and the assert below stops the test before a null one is
    // dereferenced.
    for (FavelDrawer* mode : app().getDrawers()) {
        if (auto* z = dynamic_cast<ZuravoDrawer*>(mode))
            zuravo = z;
        if (auto* s = dynamic_cast<ShardDrawer*>(mode))
            shards = s;
    }
    ASSERT_TRUE(zuravo && shards);
    app().getDocData().setCanvasRect(0, 0, 10, 6);
    app().setCurrentDrawer("Zuravo");
    zuravo->mRotated = true;
    zuravo->recalcLines();
    paint(app().getCelAtIndex(0), 4, 3, 0xFF3366CCu);
    const std::string bytes = written();

    app().newFile();
    ASSERT_TRUE(readBytes(bytes));
    EXPECT_EQ(app().getCurrentDrawer(), shards);
    const DocData& doc = app().getDocData();
    // The 10 by 6 canvas set above comes back as 30 by 8 in the other mode.
    EXPECT_EQ(doc.x1 - doc.x0, 30);
    EXPECT_EQ(doc.y1 - doc.y0, 8);
    EXPECT_EQ(shards->mShardMode, 1);
    const int painted = paintedCells(app().getCelAtIndex(0));
    // Without this, two blank documents would agree on a count of zero and pass the last
    // comparison.
    EXPECT_GT(painted, 0);

    const std::string resaved = written();
    app().newFile();
    ASSERT_TRUE(readBytes(resaved, "again.fvd"));
    EXPECT_EQ(app().getCurrentDrawer(), shards);
    EXPECT_EQ(paintedCells(app().getCelAtIndex(0)), painted);
    app().setCurrentDrawer("Standard");
}
