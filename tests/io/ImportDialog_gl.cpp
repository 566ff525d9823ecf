// The image import dialog on the started application: the largest scale factor for
// the grid, OK as one step with the added layer (whose undo brings the glow and the
// other cels back), Cancel taking the layer away and the glow back, a sequence of
// pictures as the next frames; and the one-to-one import of a file as one step.
#include "io/ImportDialog.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilFiles.h"
#include "geometry/FavelDrawer.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TempHome.h"
#include "ui_ImportDialog.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Runs the dialog the way the program does: begin(), setData() with plain pictures that filled()
// makes, then accept() or reject(). The results are read from the application that the tests
// share: its layers, document data and undo index. The fixture starts each test on a new file with
// the glow on and the undo list cleared, so an index of 0 means that nothing is left to undo.
// colourAt() reads the current cel, so it also shows which cel the dialog left current.
constexpr uint32_t kGreen = 0xFF00FF00u;

ImageData filled(int width, int height, uint32_t rgba)
{
    ImageData image = ImageData::blank(width, height);
    image.valid = true;
    // The cast widens the product before it is multiplied, so a large picture cannot overflow int.
    for (int64_t i = 0; i < int64_t(width) * height; ++i)
        std::memcpy(image.pixels + i * 4, &rgba, 4);
    return image;
}

class ImportDialogTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        // The base class comes first, since the lines below use the application. clearUndo() comes
        // last, so that what this setup did is not counted when a test expects undo index 0.
        StartedApp::SetUp();
        app().newFile();
        app().getDocData().glowOff = 0;
        app().getDocData().sizeInPixels = 0;
        app().clearUndo();
    }
    void TearDown() override { app().newFile(); }

    static uint32_t colourAt(int column, int row)
    {
        // Cells lie row after row, so column 2 of row 2 on a grid 512 wide is index 1026. The
        // current cel must exist and hold favels.
        return app().getCurrentCel()->favels()->cell(column + row * FavelApp::FAVEL_WIDTH).colorWord();
    }
};

TEST_F(ImportDialogTest, TheLargestScaleFactorFitsThePictureOnTheGrid)
{
    // The classic cells, 2 / sqrt(3) wide; on a 512 x 512 grid the two cases are
    // 0.591 and 1.024.
    ASSERT_NEAR(app().getCurrentDrawer()->getColumnWidth(), 1.1547f, 1e-4f);
    const double mw = FavelApp::FAVEL_WIDTH, mh = FavelApp::FAVEL_HEIGHT;
    // The smaller of the width and height factors wins. On a 512 x 512 grid, 1000 x 500 gives
    // 0.591 by width and 1.024 by height, so width decides; 400 x 500 gives 1.28 and 1.024, so
    // height decides.
    const struct {
        int width, height;
        double most;
    } cases[] = {{1000, 500, std::min(mw * 1.1547005 / 1000, mh / 500)}, {400, 500, std::min(mw / 400, mh / 500)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ImportDialog dialog(app(), nullptr);
        dialog.begin();
        dialog.setData(filled(c.width, c.height, kGreen));
        EXPECT_NEAR(dialog.ui->mScaleFactorSpinner->maximum(), c.most, 0.001);
        EXPECT_FALSE(dialog.ui->mScaleFactorSpinner->isEnabled()) << "one to one takes no scale";
        dialog.ui->mScaledBox->click();
        EXPECT_TRUE(dialog.ui->mScaleFactorSpinner->isEnabled());
        // Rejecting removes the preview layer, so the next case does not start on top of this one.
        dialog.reject();
    }
    // The literal values hold for this grid size only; on another grid the formulas above are the
    // whole check.
    if (mw == 512 && mh == 512) {
        EXPECT_NEAR(cases[0].most, 0.591, 0.001);
        EXPECT_NEAR(cases[1].most, 1.024, 0.001);
    }
}

TEST_F(ImportDialogTest, OKIsOneStepWithTheAddedLayerAndItsUndoBringsBackTheGlowAndCanvas)
{
    // Both values are taken before begin(), because the dialog changes the layers and the document
    // while it is still open. DocData is copied, so later changes do not reach it.
    const int layers = app().getLayerCount();
    const DocData before = app().getDocData();
    ImportDialog dialog(app(), nullptr);
    dialog.begin();
    dialog.setData(filled(6, 5, kGreen));
    EXPECT_EQ(app().getDocData().glowOff, 1) << "the preview shows no glow";
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    EXPECT_EQ(colourAt(2, 2), kGreen);
    // The canvas has taken the picture's width of 6 cells, which is why the undo below must also
    // restore x1 and y1.
    EXPECT_EQ(app().getDocData().x1 - app().getDocData().x0, 6);

    app().undo(false);
    EXPECT_EQ(app().getLayerCount(), layers);
    EXPECT_EQ(app().getUndoIndex(), 0) << "one step";
    EXPECT_EQ(app().getDocData().glowOff, 0);
    EXPECT_EQ(app().getDocData().x1, before.x1);
    EXPECT_EQ(app().getDocData().y1, before.y1);
    // Redo has to make the import layer's cel current again as well, or colourAt() would read
    // another cel.
    app().redo(false);
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    EXPECT_EQ(colourAt(2, 2), kGreen);
}

TEST_F(ImportDialogTest, CancelTakesTheLayerAwayAndTheGlowBack)
{
    const int layers = app().getLayerCount();
    // Read from the cel that is current before the dialog opens; after reject() the same cel must
    // be current again with its colour unchanged.
    const uint32_t untouched = colourAt(1, 1);
    const DocData before = app().getDocData();
    ImportDialog dialog(app(), nullptr);
    dialog.begin();
    dialog.setData(filled(9, 7, kGreen));
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(app().getLayerCount(), layers);
    EXPECT_EQ(colourAt(1, 1), untouched);
    EXPECT_EQ(app().getDocData().glowOff, 0);
    EXPECT_EQ(app().getDocData().x1, before.x1);
    EXPECT_EQ(app().getUndoIndex(), 0);
}

TEST_F(ImportDialogTest, ASequenceFillsTheNextFramesOfTheImportLayer)
{
    for (const int frames : {1, 5}) {
        SCOPED_TRACE(testing::Message() << frames << " frames");
        // The test framework calls SetUp() once per test, so the second pass calls it again to
        // start from a new document with one frame.
        SetUp();
        if (frames > 1)
            app().addFrame(frames - 1);
        // The pictures go in from the current frame on, and the checks below expect the first of
        // them on frame 0.
        app().setFrame(0);
        app().clearUndo();
        ImportDialog dialog(app(), nullptr);
        dialog.begin();
        // Read after begin(), when the import layer is the current one; the index finds its cels
        // after the dialog has closed.
        const int layer = app().getCurrentLayer();
        dialog.setData(std::vector<ImageData>{filled(4, 4, 0xFF0000FFu), filled(4, 4, kGreen), filled(4, 4, 0xFFFF0000u)});
        dialog.accept();
        // Three pictures lengthen an animation of 1 frame to 3, while one of 5 frames keeps its 5.
        EXPECT_EQ(app().document().getNumAnimationFrames(), std::max(frames, 3));
        for (const auto& [frame, colour] : {std::pair<int, uint32_t>{0, 0xFF0000FFu}, {1, kGreen}, {2, 0xFFFF0000u}}) {
            // An output of getCel(); it starts false, so a frame without a key fails the check.
            bool key = false;
            Cel* cel = app().getCel(layer, frame, key);
            ASSERT_NE(cel, nullptr) << frame;
            EXPECT_TRUE(key) << frame;
            EXPECT_EQ(cel->favels()->cell(1 + FavelApp::FAVEL_WIDTH).colorWord(), colour) << frame;
        }
        const int layers = app().getLayerCount();
        app().undo(false);
        EXPECT_EQ(app().getLayerCount(), layers - 1) << "the whole import is one step";
    }
}

TEST_F(ImportDialogTest, OneToOneFromAFileWritesTheCurrentCelAsOneStep)
{
    const QString path = testsupport::tempHome() + "/wide.png";
    const int grid = FavelApp::FAVEL_WIDTH;
    // 188 pixels wider than the grid, so the import has to cut the width and say so; the 3 rows
    // fit.
    QImage wide(grid + 188, 3, QImage::Format_ARGB32);
    wide.fill(QColor(0, 255, 0));
    ASSERT_TRUE(wide.save(path, "PNG"));
    ASSERT_NE(app().addLayer(Layer::LayerPlain), nullptr);
    app().clearUndo();
    const uint32_t before = colourAt(4, 1);

    // Must exist before the import, which opens a message box that would otherwise wait for a
    // user.
    testsupport::ModalAnswerer answerer;
    EXPECT_TRUE(app().importImageOneToOne(Util::fromQPath(path)));
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().front().contains(QString("%1 pixels wide and %2 pixels tall").arg(grid).arg(FavelApp::FAVEL_HEIGHT)))
        << answerer.texts().front().toStdString();
    EXPECT_EQ(app().getDocData().x1 - app().getDocData().x0, grid);
    EXPECT_EQ(app().getDocData().y1 - app().getDocData().y0, 3);
    EXPECT_EQ(colourAt(4, 1), 0xFF00FF00u);
    EXPECT_EQ(app().getUndoName(), "Import Image");
    app().undo(false);
    EXPECT_EQ(colourAt(4, 1), before);

    testsupport::ModalAnswerer refused;
    EXPECT_FALSE(app().importImageOneToOne(Util::fromQPath(testsupport::tempHome() + "/missing.png")));
    ASSERT_EQ(refused.texts().size(), 1);
    EXPECT_TRUE(refused.texts().front().startsWith("Favels couldn't load the image "));
}

} // namespace
