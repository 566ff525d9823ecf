// The program in its own process on the X display, opened on a saved blank document in
// the shard mode: Alt+8 picks the sideways favel brush through the Shards pane, and one
// click then paints one hexagon of twelve cells, which the autosaved document holds
// together with the brush in the mode's state block.
#include "document/Cel.h"
#include "document/Favels.h"
#include "modes/ShardDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

namespace {

constexpr int kZoom = 32;
// "Small Vud": hexagons of twelve triangles.
constexpr int kSidewaysFavels = 6;

class ShapeBrushProgram : public testsupport::AutosavedProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        app.setCurrentDrawer("Shards");
        auto* shards = dynamic_cast<ShardDrawer*>(app.getCurrentDrawer());
        ASSERT_NE(shards, nullptr);
        shards->resetToNew();
        app.mForegroundColor = QMath::Vec4(0, 0, 1, 1);
        saveDocument(app, "brushes.fvd");
    }

    static int paintedCells(FavelApp& app, int shardMode)
    {
        Cel* cel = app.getCurrentCel();
        int count = 0;
        for (int i = 0; cel && i < FavelApp::FAVEL_WIDTH * FavelApp::FAVEL_HEIGHT; ++i)
            if (const Favel& f = cel->favels()[i]; f.color[3] != 0 && f.shardShape == shardMode)
                ++count;
        return count;
    }
};

TEST_F(ShapeBrushProgram, AltEightThenAClickPaintsOneSidewaysFavelSavedWithItsBrush)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    ASSERT_TRUE(mDisplay.waitForOutput("add UI widget")) << "the Shape panel shows the Shards pane\n" << output();
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Alt_L", "8"}, "Used Akt shortcut for pressing")) << output();
    click(testsupport::cellOnScreen(canvas, 8, 6));
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)")) << output();
    x().moveTo(canvas.right() - 10, canvas.bottom() - 10);

    const bool saved = autosavedWhere([](FavelApp& app) { return paintedCells(app, kSidewaysFavels) > 0; });
    ASSERT_TRUE(saved) << output();
    FavelApp& app = FavelApp::instance();
    auto* shards = dynamic_cast<ShardDrawer*>(app.getCurrentDrawer());
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->mShardMode, kSidewaysFavels);
    EXPECT_EQ(paintedCells(app, kSidewaysFavels), 12);
}

} // namespace
