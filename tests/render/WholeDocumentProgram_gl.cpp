// The program on an X display of its own shows whole documents: a two-layer document
// opened again after a smaller one shows every painted cell of both layers, a menu closed
// over the canvas leaves nothing of itself behind, a document made from a template
// fills the canvas at first sight, and the previews written beside a saved document
// show its colours.
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/ProgramOnDisplay.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Colour;
using testsupport::PaintedCell;

constexpr Colour kRed{230, 30, 30};
constexpr Colour kGreen{30, 200, 40};
constexpr int kZoom = 24;
constexpr int kTolerance = 12;

// Nine cells on each layer, spread over the 16 x 12 canvas.
const std::vector<PaintedCell> kLower = {{1, 1, kRed},  {7, 1, kRed},  {14, 1, kRed},  {1, 6, kRed}, {7, 6, kRed},
                                         {14, 6, kRed}, {1, 10, kRed}, {7, 10, kRed}, {14, 10, kRed}};
const std::vector<PaintedCell> kUpper = {{3, 2, kGreen},  {10, 2, kGreen}, {12, 4, kGreen},
                                         {3, 8, kGreen},  {10, 8, kGreen}, {12, 9, kGreen},
                                         {5, 11, kGreen}, {9, 11, kGreen}, {13, 11, kGreen}};

class WholeDocumentProgram : public testsupport::ProgramTest {
protected:
    // Saves the two-layer document in the home, with every panel closed for the program.
    void saveDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        testsupport::paintCells(app, kLower);
        ASSERT_NE(app.addLayer(Layer::LayerPlain), nullptr);
        testsupport::paintCells(app, kUpper);
        mPath = testfiles::inHome("two layers.fvd");
        ASSERT_TRUE(app.save(mPath));
        forgetOwnSaves();
        testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels());
    }

    // Saves a new document of 5 x 6 cells as name in the home; the two-layer document
    // stays open here, for the places of its cells.
    std::string saveSmallDocument(const std::string& name)
    {
        FavelApp& app = FavelApp::instance();
        app.newFile();
        app.setCanvasSize(5, 6);
        const std::string path = testfiles::inHome(name);
        EXPECT_TRUE(app.save(path));
        EXPECT_TRUE(app.read(mPath, false));
        forgetOwnSaves();
        return path;
    }

    // Only the program's own autosave and previews count.
    static void forgetOwnSaves()
    {
        const QString data = QString::fromStdString(testsupport::ProgramOnDisplay::dataFolder());
        QFile::remove(data + "Favels.autosave");
        for (const char* folder : {"iconPreviews", "backups"})
            QDir(data + folder).removeRecursively();
    }

    // The painted cells whose centres the screen does not show in their colours.
    std::vector<std::string> missingCells(const QImage& screen) const
    {
        std::vector<std::string> missing;
        for (const std::vector<PaintedCell>* layer : {&kLower, &kUpper})
            for (const PaintedCell& p : *layer) {
                const QPoint at = testsupport::cellOnScreen(mCanvas, p.x, p.y);
                if (!screen.rect().contains(at) || !testsupport::nearColour(screen.pixel(at), p.colour, kTolerance))
                    missing.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
            }
        return missing;
    }

    QImage screenShowingEveryCell()
    {
        return testsupport::settledScreen(mDisplay, [&](const QImage& shot) { return missingCells(shot).empty(); });
    }

    // File > Open, answered with the next of the unattended files.
    void openNext()
    {
        walkMenus({"Down", "Down", "Return"});
        ASSERT_TRUE(mDisplay.waitForOutput("Unattended file dialog answered:  Open Document", 60000, mOpenAnswers))
            << output();
        mOpenAnswers = mDisplay.output().lastIndexOf("Unattended file dialog answered:  Open Document") + 1;
    }

    std::string mPath;
    QRect mCanvas;
    int mOpenAnswers = 0;
};

std::string joined(const std::vector<std::string>& cells)
{
    std::string text;
    for (const std::string& cell : cells)
        text += cell + " ";
    return text;
}

// The document between is a small one: opened after it, the two-layer document's cells
// were kept to its canvas.
TEST_F(WholeDocumentProgram, ADocumentOpenedAgainAfterASmallerOneShowsEveryCellOfBothLayers)
{
    saveDocument();
    const std::string small = saveSmallDocument("small.fvd");
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", QString::fromStdString(small + "\n" + mPath));

    start({QString::fromStdString(mPath)});
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    mCanvas = testsupport::findCanvas(x());
    ASSERT_FALSE(mCanvas.isNull()) << "no canvas window";
    EXPECT_EQ(joined(missingCells(screenShowingEveryCell())), "") << "as opened first";

    openNext();
    const QString request = "got request for file open ";
    ASSERT_TRUE(mDisplay.waitForOutput(request + QString::fromStdString(small))) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.", 60000, mDisplay.output().lastIndexOf(request))) << output();
    openNext();
    ASSERT_TRUE(mDisplay.waitForOutput(request + QString::fromStdString(mPath), 60000, mOpenAnswers)) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.", 60000, mDisplay.output().lastIndexOf(request))) << output();
    EXPECT_EQ(joined(missingCells(screenShowingEveryCell())), "") << "as opened again";
}

TEST_F(WholeDocumentProgram, AMenuClosedOverTheCanvasLeavesNoGhost)
{
    saveDocument();
    start({QString::fromStdString(mPath)});
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    mCanvas = testsupport::findCanvas(x());
    ASSERT_FALSE(mCanvas.isNull()) << "no canvas window";
    // The pointer crosses the canvas, which paints for it: past the first frames, which
    // always draw, a paint draws only what asked for it. Over a row of the document each
    // cell it enters moves its overlay, a paint of its own.
    QImage shown = mDisplay.screenshot().copy(mCanvas);
    for (int column = 0; column < 16; ++column) {
        const QPoint at = testsupport::cellOnScreen(mCanvas, column, 5);
        x().moveTo(at.x(), at.y());
        const QImage moved =
            mDisplay.screenshotShowing([&](const QImage& shot) { return shot.copy(mCanvas) != shown; });
        ASSERT_NE(moved.copy(mCanvas), shown) << "the overlay follows the pointer into cell " << column;
        shown = moved.copy(mCanvas);
    }
    // The pointer waits on the menu bar, where the menu opens and closes.
    x().moveTo(x().windowX() + 20, x().windowY() + 10);
    const QImage before = screenShowingEveryCell().copy(mCanvas);

    clickInWindow(20, 10);
    const QImage open = mDisplay.screenshotShowing([&](const QImage& shot) { return shot.copy(mCanvas) != before; });
    ASSERT_NE(open.copy(mCanvas), before) << "the File menu did not open over the canvas";
    x().key("Escape", true);
    x().key("Escape", false);
    const QImage after = mDisplay.screenshotShowing([&](const QImage& shot) { return shot.copy(mCanvas) == before; });
    EXPECT_EQ(after.copy(mCanvas), before) << "the menu's picture stayed on the canvas";
}

// The start-up dialog's first template, chosen with Return: its canvas is fitted to
// the window the program shows, not to the canvas widget's size before it was shown.
TEST_F(WholeDocumentProgram, ATemplateDocumentFillsTheCanvasAtFirstSight)
{
    testsupport::ProgramOnDisplay::useLayout(testsupport::ProgramOnDisplay::closedPanels());
    Prefs::instance().CheckForUpdates = false;
    Prefs::instance().write();
    // Attended, so that the start-up dialog stays to be answered.
    mDisplay.setEnvironment("FAVELS_UNATTENDED", "");
    start();
    ASSERT_TRUE(mDisplay.pressUntil("Return", "Selected sample")) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Paint first time")) << output();
    ASSERT_TRUE(x().focusWindowOf(mDisplay.processId()));
    mCanvas = testsupport::findCanvas(x());
    ASSERT_FALSE(mCanvas.isNull()) << "no canvas window";
    // The fitted canvas leaves the workspace round it, whose colour the corner shows.
    const QImage screen = testsupport::settledScreen(mDisplay, [](const QImage&) { return true; });
    const QRgb corner = screen.pixel(mCanvas.topLeft() + QPoint(2, 2));
    const int workspace =
        testsupport::countPixels(screen, mCanvas, Colour{qRed(corner), qGreen(corner), qBlue(corner)}, 4);
    const int area = mCanvas.width() * mCanvas.height();
    EXPECT_GE(area - workspace, area / 2) << "the document covers " << area - workspace << " of " << area << " pixels";
}

// Save As writes the recent-file thumbnail and the backup's picture: both show the
// painted colours, not a blank canvas.
TEST_F(WholeDocumentProgram, TheSavedDocumentsPreviewsShowItsColours)
{
    saveDocument();
    const std::string saved = testfiles::inHome("saved.fvd");
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", QString::fromStdString(saved));
    start({QString::fromStdString(mPath)});
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
    // New, Open, Open Recent, Import Image, Save, Save As.
    walkMenus({"Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended file dialog answered:  Save Document")) << output();
    // The backup's picture is written last.
    ASSERT_TRUE(mDisplay.waitForOutput("backups/Backup")) << output();
    ASSERT_TRUE(mDisplay.stop());

    const QString data = QString::fromStdString(testsupport::ProgramOnDisplay::dataFolder());
    for (const QString& folder : {data + "iconPreviews", data + "backups"}) {
        const QStringList pictures = QDir(folder).entryList({"*.png"}, QDir::Files);
        ASSERT_FALSE(pictures.isEmpty()) << folder.toStdString();
        for (const QString& name : pictures) {
            const QImage preview(folder + "/" + name);
            ASSERT_FALSE(preview.isNull()) << name.toStdString();
            for (const Colour c : {kRed, kGreen})
                EXPECT_GT(testsupport::countPixels(preview, preview.rect(), c, kTolerance), 0)
                    << name.toStdString() << " shows no " << c.r << "," << c.g << "," << c.b;
        }
    }
}

} // namespace
