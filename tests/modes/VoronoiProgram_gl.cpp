// The program in its own process on the X display, opened on a saved blank document in
// the classic mode with the Shape page showing: Voronoi chosen in the page's mode box,
// one click of the brush at size 2 paints a cell of the unjittered hexagon lattice and
// its six neighbours, which the screen shows and the autosaved document holds.
#include "document/Cel.h"
#include "document/Favels.h"
#include "modes/VoronoiDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::Colour;

constexpr int kZoom = 32;
const QMath::IVec2 kClicked{8, 6};
// Where the layout floats the Shape page, and its mode box in it.
constexpr QPoint kContainer(900, 140);
constexpr QPoint kModeBox(140, 68);

class VoronoiProgram : public testsupport::AutosavedProgramTest {
protected:
    // A 16 x 12 blank canvas in the classic mode whose Voronoi settings have no jitter.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        VoronoiDrawer* voronoi = voronoiMode(app);
        ASSERT_NE(voronoi, nullptr);
        voronoi->resetToNew();
        voronoi->mJitter = 0;
        ASSERT_EQ(app.getCurrentDrawer()->getName(), "Standard");
        saveDocument(app, "voronoi.fvd");
        // This process places the cells on the screen as the program will.
        app.setCurrentDrawer("Voronoi");
    }

    static VoronoiDrawer* voronoiMode(FavelApp& app)
    {
        for (FavelDrawer* mode : app.getDrawers())
            if (auto* voronoi = dynamic_cast<VoronoiDrawer*>(mode))
                return voronoi;
        return nullptr;
    }

    // The painted cells of a document.
    static std::set<QMath::IVec2> paintedCells(FavelApp& app)
    {
        std::set<QMath::IVec2> out;
        Cel* cel = app.getCurrentCel();
        if (!cel)
            return out;
        for (int y = 0; y < FavelApp::FAVEL_HEIGHT; ++y)
            for (int x = 0; x < FavelApp::FAVEL_WIDTH; ++x)
                if (cel->favels()[x + y * FavelApp::FAVEL_WIDTH].color[3] != 0)
                    out.insert(QMath::IVec2(x, y));
        return out;
    }

    // The clicked cell and its neighbours in the lattice this process holds.
    static std::set<QMath::IVec2> cellAndNeighbours(FavelApp& app)
    {
        Cel* cel = app.getCurrentCel();
        WrapZiz out[16];
        int count = 16;
        app.getCurrentDrawer()->getNeighborsForFavel(
            WrapZiz{&cel->favels()[kClicked.x + kClicked.y * FavelApp::FAVEL_WIDTH], kClicked}, out, count);
        std::set<QMath::IVec2> cells{kClicked};
        for (int i = 0; i < count; ++i)
            cells.insert(out[i].pos);
        return cells;
    }
};

TEST_F(VoronoiProgram, ChosenInTheShapePageOneClickPaintsACellAndItsSixNeighbours)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument({"Shape"}, kContainer));
    // Without a window manager nothing keeps the page's tool window over the main one.
    x().raiseSmallerWindowsOf(mDisplay.processId());
    const int loaded = output().size();
    // The box lists Classic, Zuravo, Voronoi, Custom: two rows down from Classic. Its
    // list opens over the rows below the box.
    const QPoint box = kContainer + kModeBox;
    const QRect list(box.x() - 40, box.y() + 40, 100, 40);
    const QImage closed = testsupport::settledScreen(mDisplay, [](const QImage&) { return true; });
    click(box);
    const QImage opened =
        mDisplay.screenshotShowing([&](const QImage& s) { return testsupport::changedPixels(closed, s, list) > 1000; });
    ASSERT_GT(testsupport::changedPixels(closed, opened, list), 1000) << "the mode box's list opens: " << output();
    pressKeys({"Down", "Down", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("add UI widget", 10000, loaded)) << output();

    FavelApp& app = FavelApp::instance();
    const std::set<QMath::IVec2> expected = cellAndNeighbours(app);
    ASSERT_EQ(expected.size(), 7u);
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    const QPoint at = testsupport::cellOnScreen(canvas, kClicked.x, kClicked.y);
    x().moveTo(at.x(), at.y());
    const QImage before = testsupport::settledScreen(mDisplay, [](const QImage&) { return true; });
    ASSERT_TRUE(mDisplay.pressUntil("bracketright", "Used Akt shortcut for pressing ] (Brush Size +)")) << output();
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    click(at);
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Paint)")) << output();
    x().moveTo(canvas.right() - 10, canvas.bottom() - 10);

    const bool saved = autosavedWhere([](FavelApp& read) { return !paintedCells(read).empty(); });
    ASSERT_TRUE(saved) << output();
    ASSERT_NE(app.getCurrentDrawer(), nullptr);
    EXPECT_EQ(app.getCurrentDrawer()->getName(), "Voronoi") << "the document keeps the chosen mode";
    EXPECT_EQ(paintedCells(app), expected);

    // Seven cells of about one square unit around the click, in the colour the document holds.
    const Favel& clicked = app.getCurrentCel()->favels()[kClicked.x + kClicked.y * FavelApp::FAVEL_WIDTH];
    const Colour shown{clicked.color[0], clicked.color[1], clicked.color[2]};
    const QRect around = QRect(at - QPoint(2 * kZoom, 2 * kZoom), at + QPoint(2 * kZoom, 2 * kZoom)) & canvas;
    const int enough = 5 * kZoom * kZoom;
    const QImage screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return testsupport::countPixels(shot, around, shown, 12) > enough;
    });
    EXPECT_EQ(testsupport::countPixels(before, around, shown, 12), 0);
    EXPECT_GT(testsupport::countPixels(screen, around, shown, 12), enough);
}

} // namespace
