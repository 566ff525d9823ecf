/*
 * Builds a document in the test's own process, saves it, runs the program on the file and reads
 * the program's edits back from its autosave file. saveDocument leaves the path in mPath for
 * startOnDocument, so it comes first. autosavedWhere reads into the same FavelApp the document was
 * built in, and leaves its copy for autosavedBytes.
 */
#include "support/ProgramDocument.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Prefs.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QFile>

#include <gtest/gtest.h>

namespace testsupport {

FavelApp& setUpProgramDocument(int zoom, std::initializer_list<PaintedCell> cells)
{
    FavelApp& app = FavelApp::instance();
    Prefs::loadAtStartup();
    app.earlyInit();
    app.init();
    app.setCanvasSize(16, 12);
    DocData& doc = app.getDocData();
    doc.canvasMode = 1;
    doc.glowOff = 1;
    doc.zoom = float(zoom);
    // Here y grows upwards and z and w are the area's size: a 16 by 12 area at (0, 0) has its
    // centre at (8, -6), which gives a pan of (-8, 6).
    const QMath::Vec4 area = app.getCanvasArea();
    doc.viewPanX = -(area.x + area.z * 0.5f);
    doc.viewPanY = -(area.y - area.w * 0.5f);
    paintCells(app, cells);
    return app;
}

std::string rootLayerOrder(FavelApp& app)
{
    std::string out;
    for (int child : app.getLayer(-1)->mChildren)
        out += (out.empty() ? "" : " ") + app.getLayer(child)->mStatic.name;
    return out;
}

void paintCells(FavelApp& app, const std::vector<PaintedCell>& cells)
{
    Cel* cel = app.getCurrentCel();
    EXPECT_NE(cel, nullptr);
    if (!cel)
        return;
    for (const PaintedCell& p : cells) {
        Favel& f = cel->favels()[p.x + p.y * FavelApp::FAVEL_WIDTH];
        f.color[0] = uint8_t(p.colour.r);
        f.color[1] = uint8_t(p.colour.g);
        f.color[2] = uint8_t(p.colour.b);
        f.color[3] = 255;
    }
    // The colours went straight into the cells, so the cel's bounds and cache are brought up to
    // date afterwards.
    cel->recalcBounds();
    cel->dirtyCache();
}

namespace {

std::string autosaveFile() { return ProgramOnDisplay::dataFolder() + "Favels.autosave"; }
// Where autosavedWhere copies the autosave file to read it.
std::string autosaveCopy() { return testfiles::inHome("autosaved.fvd"); }

} // namespace

void AutosavedProgramTest::saveDocument(FavelApp& app, const std::string& name)
{
    mPath = testfiles::inHome(name);
    ASSERT_TRUE(app.save(mPath));
    QFile::remove(QString::fromStdString(autosaveFile()));
    Prefs::instance().AutoSaveInterval = false;
    // The program is another process, so changing the setting in this one's memory is not enough.
    Prefs::instance().write();
}

void AutosavedProgramTest::useTool(const char* key, const std::string& shown)
{
    x().key(key, true);
    x().key(key, false);
    ASSERT_TRUE(mDisplay.waitForOutput(QString::fromStdString("Used Akt shortcut for pressing " + shown))) << output();
}

void AutosavedProgramTest::startOnDocument(const std::vector<std::string>& shown, QPoint at)
{
    ProgramOnDisplay::useLayout(ProgramOnDisplay::closedPanels(shown, at));
    ASSERT_TRUE(mDisplay.start({QString::fromStdString(mPath)})) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Loaded file.")) << output();
}

void AutosavedProgramTest::startOnDocumentShowing(Colour colour, QRect& canvas, QImage* screen)
{
    // A fatal assertion returns only from the function it is in; without this wrapper a failed
    // start would run on into findCanvas.
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    canvas = findCanvas(x());
    ASSERT_FALSE(canvas.isNull()) << "no canvas window";
    const QImage shown = settledScreen(mDisplay, [&](const QImage& shot) { return centroid(shot, canvas, colour).count > 0; });
    if (screen)
        *screen = shown;
}

bool AutosavedProgramTest::autosavedWhere(const std::function<bool(FavelApp&)>& holds)
{
    const std::string copy = autosaveCopy();
    FavelApp& app = FavelApp::instance();
    return waitUntil([&] {
        // QFile::copy does not overwrite, so the last round's copy has to go first. While there is
        // no autosave file the copy fails and the next round tries again.
        QFile::remove(QString::fromStdString(copy));
        // A copy, so that a write in progress is read whole or refused.
        return QFile::copy(QString::fromStdString(autosaveFile()), QString::fromStdString(copy)) &&
               app.read(copy, false) && holds(app);
    }, 60000);
}

QByteArray AutosavedProgramTest::autosavedBytes() const
{
    QFile file(QString::fromStdString(autosaveCopy()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
