// The program in its own process on the X display, opened on a document drawn in the
// retired Zuravos Classic mode: it opens as a Shards document on the converted canvas,
// shows the painted cells, and saves them so.
#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Favels.h"
#include "modes/ShardDrawer.h"
#include "modes/ZuravoDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr int kZoom = 32;
const testsupport::Colour kRed{255, 0, 0};

class ZuravoProgram : public testsupport::AutosavedProgramTest {
protected:
    // A rotated Zuravos Classic drawing whose canvas ends at (10, 6), a few cells painted red.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        app.getDocData().setCanvasRect(0, 0, 10, 6);
        app.setCurrentDrawer("Zuravo");
        auto* zuravo = dynamic_cast<ZuravoDrawer*>(app.getCurrentDrawer());
        ASSERT_NE(zuravo, nullptr);
        zuravo->mRotated = true;
        zuravo->recalcLines();
        testsupport::paintCells(app, {{4, 3, kRed}, {5, 3, kRed}, {4, 2, kRed}, {5, 2, kRed}});
        saveDocument(app, "zuravo.fvd");
    }

    static int paintedCells(FavelApp& app)
    {
        Cel* cel = app.getCurrentCel();
        int n = 0;
        for (int i = 0; cel && i < FavelApp::FAVEL_WIDTH * FavelApp::FAVEL_HEIGHT; ++i)
            n += cel->favels()[i].color[3] != 0;
        return n;
    }
};

TEST_F(ZuravoProgram, ARotatedDrawingOpensAsShardsShowsItsCellsAndSavesThem)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    const QImage screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return testsupport::countPixels(shot, canvas, kRed, 12) > kZoom;
    });
    EXPECT_GT(testsupport::countPixels(screen, canvas, kRed, 12), kZoom) << "the painted cells are shown";

    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "s"}, "Menu item:  actionSave")) << output();
    FavelApp& app = FavelApp::instance();
    const std::string copy = testfiles::inHome("saved.fvd");
    const bool saved = testsupport::waitUntil([&] {
        QFile::remove(QString::fromStdString(copy));
        return QFile::copy(QString::fromStdString(mPath), QString::fromStdString(copy)) && app.read(copy, false) &&
               dynamic_cast<ShardDrawer*>(app.getCurrentDrawer()) != nullptr;
    }, 60000);
    ASSERT_TRUE(saved) << output();
    auto* shards = dynamic_cast<ShardDrawer*>(app.getCurrentDrawer());
    EXPECT_EQ(shards->mShardMode, 1);
    const DocData& doc = app.getDocData();
    EXPECT_EQ(doc.x1 - doc.x0, 30);
    EXPECT_EQ(doc.y1 - doc.y0, 8);
    EXPECT_GT(paintedCells(app), 0);
}

} // namespace
