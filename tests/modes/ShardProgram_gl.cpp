// The program in its own process on the X display, opened on a saved blank document in
// the shard mode: one click of the brush paints the whole super-shape under the pointer,
// which the screen shows and the document the program autosaves holds; a brush key of
// the Shards pane picks the super-shape, which the mode's state block keeps, and the
// Shape panel beside the canvas shows the mode's chooser and the Shards pane.
#include "document/Cel.h"
#include "document/Favels.h"
#include "modes/ShardDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

using testsupport::Colour;

constexpr int kZoom = 32;
const QMath::IVec2 kClicked{8, 6};
// Where the layout floats the Shape panel, right of the canvas's middle, and the part of
// the screen it may cover.
constexpr QPoint kShapePanel(900, 140);
const QRect kShapePanelReach(kShapePanel, QSize(380, 500));

// A picture the build renders for the program, at the size the program shows it.
QImage renderedPicture(const char* name, int side)
{
    const QImage picture(QString(FAVELS_SOURCE_DIR "/Resources/ui/") + name);
    EXPECT_FALSE(picture.isNull()) << name;
    return picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Whether the screen shows the Shape panel with the display-mode chooser on the shard
// mode (its icon) and the Shards pane below it (the picture of its width preset).
bool shapePanelShown(const QImage& screen)
{
    static const QImage modeIcon = renderedPicture("Shards_over.png", 32);
    static const QImage preset = renderedPicture("ZuravoWidth_2_1.png", 24);
    return testsupport::findPicture(screen, modeIcon, kShapePanelReach) &&
           testsupport::findPicture(screen, preset, kShapePanelReach);
}

class ShardProgram : public testsupport::AutosavedProgramTest {
protected:
    // A 16 x 12 blank canvas in the shard mode's super-shapes of six, red in hand.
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
        shards->mShardMode = 1;
        app.mForegroundColor = QMath::Vec4(1, 0, 0, 1);
        saveDocument(app, "shards.fvd");
    }

    // The painted cells of a document.
    static std::vector<Favel> paintedCells(FavelApp& app)
    {
        std::vector<Favel> out;
        Cel* cel = app.getCurrentCel();
        if (!cel)
            return out;
        for (int y = 0; y < FavelApp::FAVEL_HEIGHT; ++y)
            for (int x = 0; x < FavelApp::FAVEL_WIDTH; ++x)
                if (const Favel& f = cel->favels()[x + y * FavelApp::FAVEL_WIDTH]; f.color[3] != 0)
                    out.push_back(f);
        return out;
    }
};

TEST_F(ShardProgram, OneClickPaintsOneSuperShapeOfSixCellsShownAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    const QImage before = testsupport::settledScreen(mDisplay, [](const QImage&) { return true; });
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    const QPoint at = testsupport::cellOnScreen(canvas, kClicked.x, kClicked.y);
    click(at);
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)")) << output();
    x().moveTo(canvas.right() - 10, canvas.bottom() - 10);

    const bool saved = autosavedWhere([](FavelApp& app) { return !paintedCells(app).empty(); });
    ASSERT_TRUE(saved) << output();
    FavelApp& app = FavelApp::instance();
    const std::vector<Favel> painted = paintedCells(app);
    ASSERT_EQ(painted.size(), 6u);
    for (const Favel& f : painted) {
        EXPECT_EQ(f.shardShape, 1);
        EXPECT_EQ(f.color[0], 255);
        EXPECT_EQ(f.color[1], 0);
    }
    Cel* cel = app.getCurrentCel();
    ASSERT_NE(cel, nullptr);
    EXPECT_NE(cel->favels()[kClicked.x + kClicked.y * FavelApp::FAVEL_WIDTH].color[3], 0);

    // The six cells, each a third of a unit across, in the colour the document holds.
    const Colour shown{painted[0].color[0], painted[0].color[1], painted[0].color[2]};
    const QRect around = QRect(at - QPoint(2 * kZoom, 2 * kZoom), at + QPoint(2 * kZoom, 2 * kZoom)) & canvas;
    const int enough = kZoom * kZoom / 2;
    const QImage screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return testsupport::countPixels(shot, around, shown, 12) > enough;
    });
    EXPECT_EQ(testsupport::countPixels(before, around, shown, 12), 0);
    EXPECT_GT(testsupport::countPixels(screen, around, shown, 12), enough);
    EXPECT_FALSE(shapePanelShown(screen)) << "the panels are closed";
}

TEST_F(ShardProgram, AltEightThenAClickPaintsOneSidewaysFavelSavedWithItsBrush)
{
    // "Small Vud": hexagons of twelve triangles.
    constexpr int kSidewaysFavels = 6;
    ASSERT_NO_FATAL_FAILURE(startOnDocument({"Shape"}, kShapePanel));
    ASSERT_TRUE(mDisplay.waitForOutput("add UI widget")) << "the Shape panel shows the Shards pane\n" << output();
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Alt_L", "8"}, "Used Akt shortcut for pressing")) << output();
    click(testsupport::cellOnScreen(canvas, kClicked.x, kClicked.y));
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)")) << output();
    x().moveTo(canvas.right() - 10, canvas.bottom() - 10);

    const bool saved = autosavedWhere([](FavelApp& app) { return !paintedCells(app).empty(); });
    ASSERT_TRUE(saved) << output();
    FavelApp& app = FavelApp::instance();
    auto* shards = dynamic_cast<ShardDrawer*>(app.getCurrentDrawer());
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->mShardMode, kSidewaysFavels);
    const std::vector<Favel> painted = paintedCells(app);
    EXPECT_EQ(painted.size(), 12u);
    for (const Favel& f : painted)
        EXPECT_EQ(f.shardShape, kSidewaysFavels);

    // Without a window manager nothing keeps the panel's tool window over the main one.
    x().raiseSmallerWindowsOf(mDisplay.processId());
    EXPECT_TRUE(shapePanelShown(testsupport::settledScreen(mDisplay, shapePanelShown)))
        << "the Shape panel with the mode chooser and the Shards pane";
}

} // namespace
