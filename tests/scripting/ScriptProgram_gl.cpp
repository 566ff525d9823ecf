// The built program runs a script named on its command line after a document: its
// lines are filled in as they run, and its failing line stops it with one alert that
// names the file, the line and its text; the edits a script makes are saved with the
// document, and its save question is the window's.
#include "support/ProgramDocument.h"
#include "support/ProgramOnDisplay.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "io/MagickBridge.h"

#include <QFile>
#include <QSize>

#include <gtest/gtest.h>

namespace {

using ScriptProgram = testsupport::ProgramTest;

TEST_F(ScriptProgram, AScriptAfterADocumentRunsAndItsFailingLineIsAlerted)
{
    const QString document = testsupport::tempHome() + "/art.fvd";
    ASSERT_TRUE(QFile::copy(FAVELS_FIXTURES_DIR "/fvd/rich.fvd", document));
    const std::string script = testfiles::inHome("batch job.fvs");
    ASSERT_TRUE(testfiles::writeFile(script, "  # sum $Math(2+3*4) for $SequencedName(shot.png)\n"
                                             "\n"
                                             "For $i in a b\n"
                                             "  # pass $i\n"
                                             "End\n"
                                             "NoSuchCommand 7\n"
                                             "  # never\n"));
    start({document, QString::fromStdString(script)});
    ASSERT_TRUE(mDisplay.waitForOutput("script line 1 becomes:    # sum 14.00 for shot001.png")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("script line 3 becomes:    # pass a")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("script line 3 becomes:    # pass b")) << output();
    const QString alert = QString::fromStdString("Favels Scripting Error:<BR>Unknown command In: " + script +
                                                 " <BR>Line: 5:<BR>NoSuchCommand 7");
    EXPECT_TRUE(mDisplay.waitForOutput(alert)) << output();
    // The failure empties the queue of lines: the tick that ran it reports the end.
    EXPECT_TRUE(mDisplay.waitForOutput("Done running script!", testsupport::ProgramOnDisplay::kTimeoutMs,
                                       mDisplay.output().indexOf(alert)))
        << output();
    EXPECT_EQ(mDisplay.output().indexOf("# never"), -1) << output();
    EXPECT_EQ(mDisplay.output().count("Favels Scripting Error"), 1) << output();
}

// The layer of that name in the document read in this process; null when there is none.
const Layer* layerNamed(FavelApp& app, const std::string& name)
{
    for (int n = 0; n < app.getLayerCount(); ++n)
        if (app.getLayer(n)->mStatic.name == name)
            return app.getLayer(n);
    return nullptr;
}

TEST_F(ScriptProgram, AScriptsLayerCellsAndFrameAreSavedWithTheDocument)
{
    const QString document = testsupport::tempHome() + "/art.fvd";
    ASSERT_TRUE(QFile::copy(FAVELS_FIXTURES_DIR "/fvd/rich.fvd", document));
    // The application in this process reads what the program saves.
    FavelApp& app = testsupport::setUpProgramDocument(4, {});
    ASSERT_TRUE(app.read(document.toStdString(), false));
    const int frames = app.getNumAnimationFrames();
    const int x = app.getDocData().x0 + 1;
    const int y = app.getDocData().y0 + 1;
    const std::string script = testfiles::inHome("edit.fvs");
    // The window's save question asks nothing of a document without changes.
    ASSERT_TRUE(testfiles::writeFile(script, "ASKTOSAVE\nNEWLAYER Script Layer\nSETDIRECT " + std::to_string(x) +
                                                 " " + std::to_string(y) + " 10 20 30 50\nADDFRAME\n"));
    start({document, QString::fromStdString(script)});
    ASSERT_TRUE(mDisplay.waitForOutput("script line 4 becomes:  ADDFRAME")) << output();
    EXPECT_TRUE(mDisplay.output().contains("No unsaved changes!\nScript wasn't canceled")) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "s"}, "Menu item:  actionSave")) << output();

    const std::string copy = testfiles::inHome("saved.fvd");
    const bool saved = testsupport::waitUntil([&] {
        QFile::remove(QString::fromStdString(copy));
        return QFile::copy(document, QString::fromStdString(copy)) && app.read(copy, false) &&
               layerNamed(app, "Script Layer") && app.getNumAnimationFrames() == frames + 1;
    }, 60000);
    ASSERT_TRUE(saved) << output();
    const Layer* layer = layerNamed(app, "Script Layer");
    ASSERT_FALSE(layer->mCels.empty());
    const Favel cell = layer->mCels.front()->favels()->cell(int64_t(y) * FavelApp::FAVEL_WIDTH + x);
    EXPECT_EQ(cell.color[0], 10);
    EXPECT_EQ(cell.color[1], 20);
    EXPECT_EQ(cell.color[2], 30);
    EXPECT_EQ(cell.color[3], 127);
}

// The exports of a batch script are whole files when the next line runs.
TEST_F(ScriptProgram, ABatchScriptWritesAStillItsSVGAndSpriteSheetsOfItsRenderedFrames)
{
    const QString document = testsupport::tempHome() + "/art.fvd";
    ASSERT_TRUE(QFile::copy(FAVELS_FIXTURES_DIR "/fvd/rich.fvd", document));
    const std::string still = testfiles::inHome("still.png"), wide = testfiles::inHome("wide.png"),
                      tall = testfiles::inHome("tall.png"), vector = testfiles::inHome("still.svg"),
                      script = testfiles::inHome("batch.fvs");
    ASSERT_TRUE(testfiles::writeFile(script, "ExportImage " + still + " 2\nExportImage " + vector +
                                                 " 2\nRenderAnimationFrame 2\n"
                                             "RenderAnimationFrame 2 noAA\nSaveAnimation " + wide + "\n"
                                             "SaveAnimation " + tall + " 2\n"));
    start({document, QString::fromStdString(script)});
    ASSERT_TRUE(mDisplay.waitForOutput("Done running script!")) << output();
    EXPECT_EQ(mDisplay.output().indexOf("Favels Scripting Error"), -1) << output();
    MagickBridge::init();
    const auto size = [](const std::string& path) {
        std::vector<Magick::Image> frames;
        Magick::readImages(&frames, path);
        return frames.size() == 1 ? QSize(int(frames[0].columns()), int(frames[0].rows())) : QSize();
    };
    const QSize picture = size(still), sheet = size(wide);
    EXPECT_FALSE(picture.isEmpty());
    // The drawing as SVG at the same zoom, its size not cut to whole pixels.
    const QSize drawing = size(vector);
    EXPECT_NEAR(drawing.width(), picture.width(), 1);
    EXPECT_NEAR(drawing.height(), picture.height(), 1);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(sheet.width() % 2, 0);
    EXPECT_EQ(size(tall), QSize(sheet.width() / 2, sheet.height() * 2)) << "two frames side by side, or stacked";
}

} // namespace
