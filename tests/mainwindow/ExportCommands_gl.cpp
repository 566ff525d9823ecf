// The window's export commands with the file dialogs answered: the file and type they
// choose, Export Again, the frame folder's overwrite question and the progress window.
#include "mainwindow/ExportCommands.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "io/ExportDialog.h"
#include "mainwindow/ExportProgress.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "ui_ExportDialog.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <future>

#include <gtest/gtest.h>

namespace {

// Each test answers the file dialog through a ModalAnswerer, runs a command, then presses the
// export dialog's OK and steps the export by hand. Two sets of settings are involved: the window's
// in progress, and the document's in app().mExport.
class ExportCommandsTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        // The base class starts the application, so this comes before any use of app().
        StartedApp::SetUp();
        app().newFile();
        exactPixelRender(2);
        // The commands build the file name they offer from this one: Scene.fvd leads to Scene.png.
        app().setFilename(testfiles::inHome("art/Scene.fvd"));
    }
    void TearDown() override
    {
        // Some tests end with frames still queued, so the export is dropped before the document is
        // replaced.
        app().cancelExport();
        app().newFile();
    }

    // The export dialog's OK, which starts the export the command prepared.
    void pressOK() { progress.exportDialog(app()).accept(); }

    // Steps the started export to its end, as the timer would.
    void finish()
    {
        // exportNextPiece() returns false once nothing is left to do. Waiting for the writer
        // between pieces means the next call finds the previous write finished.
        while (app().exportNextPiece())
            app().mExport.waitForWriter();
    }

    QWidget window;
    // The declaration order matters: progress takes the window and commands takes progress, so
    // each must be built before the one that refers to it.
    ExportProgress progress{window};
    ExportCommands commands{progress, app(), [] {}};
};

TEST_F(ExportCommandsTest, ExportOffersTheDocumentsNameAsPNGAndWritesIt)
{
    const QString out = testsupport::tempHome() + "/Scene.png";
    testsupport::ModalAnswerer answerer;
    answerer.setFiles({out});
    // The command returns with the export dialog open and nothing running yet; false means a plain
    // export, true would be Export Again.
    commands.exportAs(false);
    ASSERT_EQ(answerer.fileRequests().size(), 1u);
    const Util::FileDialogRequest& asked = answerer.fileRequests().front();
    EXPECT_TRUE(asked.path.endsWith("/Scene.png")) << asked.path.toStdString();
    EXPECT_EQ(asked.selectedFilter, "PNG Image (*.png)");
    EXPECT_TRUE(progress.exportDialog(app()).isVisible());
    EXPECT_FALSE(progress.mExporting) << "until the dialog's OK";
    pressOK();
    EXPECT_TRUE(progress.mExporting);
    EXPECT_FALSE(progress.panel().isHidden());
    finish();
    EXPECT_FALSE(QImage(out).isNull());
    // After a finished export the document's settings hold the chosen type and count as confirmed,
    // which is what lets Export Again skip its question.
    EXPECT_EQ(app().mExport.settings.type, 0);
    EXPECT_FALSE(app().mExport.settings.unconfirmed);
}

TEST_F(ExportCommandsTest, TheExtensionChoosesTheType)
{
    // The extension is matched without regard to case, and an unknown one such as .tga falls back
    // to 0, the PNG type.
    const std::pair<const char*, int> cases[] = {{"layers.psd", 4}, {"odd.tga", 0}, {"pic.PNG", 0}};
    for (const auto& [name, type] : cases) {
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({testsupport::tempHome() + "/" + name});
        commands.exportAs(false);
        // The type is already in the window's settings before OK is pressed.
        EXPECT_EQ(progress.mExportSettings.type, type) << name;
        // The export is never confirmed here, so it is dropped before the next name is tried.
        app().cancelExport();
    }
}

TEST_F(ExportCommandsTest, ExportAgainAsksWhileUnconfirmedThenWritesSilently)
{
    const QString out = testsupport::tempHome() + "/again.png";
    app().mExport.settings.path = out.toStdString();
    ASSERT_TRUE(app().mExport.settings.unconfirmed) << "as after reading a document";
    {
        // This answerer lives only in this block, so the one made later counts only the requests
        // of the second export.
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({out});
        commands.exportAs(true);
        EXPECT_EQ(answerer.fileRequests().size(), 1u);
        EXPECT_EQ(answerer.fileRequests().front().path, out) << "the stored path first";
        pressOK();
        finish();
    }
    ASSERT_TRUE(QFileInfo::exists(out));
    // With the first file gone, its existence at the end can only come from the second export.
    QFile::remove(out);
    testsupport::ModalAnswerer answerer;
    // Neither a file nor OK is supplied this time: a confirmed export takes the stored path and
    // starts by itself.
    commands.exportAs(true);
    EXPECT_TRUE(answerer.fileRequests().empty());
    finish();
    EXPECT_TRUE(QFileInfo::exists(out));
}

TEST_F(ExportCommandsTest, AFrameFolderWithFramesOfThisLengthAsksBeforeOverwriting)
{
    app().setNumAnimationFrames(2);
    const QString folder = testsupport::tempHome() + "/frames";
    QDir().mkpath(folder);
    // The name differs in case from the Frame001.png the export writes, and it is the second
    // frame, not the first; the question must come all the same.
    ASSERT_TRUE(testfiles::writeFile((folder + "/frame002.PNG").toStdString(), "old"));
    // This type writes one file per frame, so the command asks for a folder instead of a file.
    app().mExport.settings.type = 7;
    // Cancel comes first because it leaves the folder as it was, so the Ok pass meets the same old
    // frame.
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        testsupport::ModalAnswerer answerer(answer);
        answerer.setFiles({folder});
        // The answer is the overwrite question's; the animation options are taken as they are.
        answerer.setInspector([](QDialog& dialog) {
            // Without this the Cancel pass would cancel the options as well, and the test could
            // not tell which dialog stopped the export.
            if (dialog.objectName() == "AnimationOptionsDialog")
                dialog.accept();
        });
        commands.exportAnimation(false);
        ASSERT_EQ(answerer.fileRequests().size(), 1u);
        EXPECT_EQ(answerer.fileRequests().front().kind, Util::FileDialogRequest::Folder);
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts().front().contains("will be overwritten")) << answerer.texts().front().toStdString();
        // After Cancel no export was prepared, so there is no dialog to confirm.
        if (answer == QMessageBox::Ok)
            pressOK();
        EXPECT_EQ(progress.mExporting, answer == QMessageBox::Ok);
        finish();
    }
    EXPECT_TRUE(QFileInfo::exists(folder + "/Frame001.png"));
}

TEST_F(ExportCommandsTest, AnAnimationsFirstAndLastFramesAreSwappedWhenReversed)
{
    app().setNumAnimationFrames(3);
    app().mExport.settings.type = 6;
    // The range is given backwards, 2 to 1, and has to come out as 1 to 2 rather than as an empty
    // export.
    app().mExport.settings.firstFrame = 2;
    app().mExport.settings.lastFrame = 1;
    testsupport::ModalAnswerer answerer;
    answerer.setFiles({testsupport::tempHome() + "/sheet.png"});
    commands.exportAnimation(false);
    pressOK();
    EXPECT_EQ(progress.mExportSettings.firstFrame, 1);
    EXPECT_EQ(progress.mExportSettings.lastFrame, 2);
    ASSERT_EQ(answerer.fileRequests().size(), 1u);
    EXPECT_TRUE(answerer.fileRequests().front().path.endsWith("/Scene.png"));
    // Nothing has been stepped yet, so the queue still holds one entry for each frame: 2 - 1 + 1 =
    // 2.
    EXPECT_EQ(app().mExport.queue.size(), 2u) << "frames 1 and 2";
}

TEST_F(ExportCommandsTest, QuickExportWritesBeforeItReturnsAndCancelStopsARunningExport)
{
    const std::string quick = testfiles::inHome("quick.png");
    // No OK and no finish() follow: the file must be complete when the call returns, without the
    // progress window showing.
    commands.quickExport(quick);
    EXPECT_EQ(QImage(QString::fromStdString(quick)).width(), 768);
    EXPECT_TRUE(progress.panel().isHidden());

    testsupport::ModalAnswerer answerer;
    answerer.setFiles({testsupport::tempHome() + "/cancelled.png"});
    commands.exportAs(false);
    pressOK();
    ASSERT_TRUE(progress.mExporting);
    progress.cancel();
    EXPECT_FALSE(progress.mExporting);
    EXPECT_TRUE(progress.mExportCanceled);
    // Cancelling in the window must also stop the application's export, otherwise the next step
    // would carry on writing.
    EXPECT_FALSE(app().exportNextPiece());
    EXPECT_FALSE(QFileInfo::exists(testsupport::tempHome() + "/cancelled.png"));
}

TEST_F(ExportCommandsTest, TheTimerEndsTheExportAndHidesTheProgressWindow)
{
    const QString out = testsupport::tempHome() + "/ticked.png";
    testsupport::ModalAnswerer answerer;
    answerer.setFiles({out});
    commands.exportAs(false);
    pressOK();
    const QDialog& window = progress.panel();
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.size(), QSize(300, 150));
    // The limit on ticks makes an export that never ends fail the checks below instead of hanging
    // the test.
    for (int tick = 0; tick < 100 && progress.mExporting; ++tick) {
        progress.tick(app(), nullptr);
        // Waiting here lets the next tick find the write done, so the loop does not depend on the
        // writer's speed.
        app().mExport.waitForWriter();
    }
    EXPECT_FALSE(progress.mExporting);
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(QFileInfo::exists(out));
}

// Escape is Cancel: while the file is written Cancel does nothing, so a flatten still
// replaces the document; before that it cancels the export and the flatten with it.
TEST_F(ExportCommandsTest, EscapeCancelsAFlattenOnlyBeforeItsFileIsBeingWritten)
{
    // Counts the pixel layers among numbers 0 to 63, skipping numbers without a layer. The count
    // is 0 before a flatten and 1 after it, which shows whether the document was replaced.
    const auto pixelLayers = [this] {
        int n = 0;
        for (int number = 0; number < 64; ++number)
            if (const Layer* layer = app().getLayer(number))
                n += layer->mStatic.pixelLayer ? 1 : 0;
        return n;
    };
    const std::string early = testfiles::inHome("early.png");
    ASSERT_TRUE(commands.exportImage(early, true));
    pressOK();
    // No tick has run since OK, so the export is started but its file is not yet being written.
    QTest::keyClick(&progress.panel(), Qt::Key_Escape);
    EXPECT_TRUE(progress.panel().isHidden());
    EXPECT_FALSE(progress.mExportToCanvas);
    // A tick that arrives after the cancel must neither write the file nor flatten the document.
    progress.tick(app(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(early)));
    EXPECT_EQ(pixelLayers(), 0);

    // The promise holds the writer inside its write, so the moment in which Escape must be ignored
    // lasts as long as the test needs.
    std::promise<void> release;
    // The future is shared because the lambda that captures it goes into a std::function, which
    // needs a copyable target; a plain std::future can only be moved.
    const std::shared_future<void> released = release.get_future().share();
    const auto write = app().mExport.backgroundWrite;
    app().mExport.backgroundWrite = [released, write](const ImageData& image, const std::string& file) {
        released.wait();
        return write(image, file);
    };
    const std::string flat = testfiles::inHome("flat.png");
    ASSERT_TRUE(commands.exportImage(flat, true));
    pressOK();
    // Unlike the other loops this one must not wait for the writer, which is blocked until the
    // promise is set; waiting here would never end.
    for (int tick = 0; tick < 100 && !app().savingInThread(); ++tick)
        progress.tick(app(), nullptr);
    ASSERT_TRUE(app().savingInThread());
    QTest::keyClick(&progress.panel(), Qt::Key_Escape);
    EXPECT_FALSE(progress.panel().isHidden());
    EXPECT_TRUE(progress.mExporting);
    // The release has to come before waitForWriter(), or both sides would wait for each other.
    release.set_value();
    app().mExport.waitForWriter();
    // The real write function goes back only once the writer has finished running the replacement.
    app().mExport.backgroundWrite = write;
    // The finished write is noticed on a tick: this one ends the export, hides the window and puts
    // the picture into the document.
    progress.tick(app(), nullptr);
    EXPECT_FALSE(progress.mExporting);
    EXPECT_TRUE(progress.panel().isHidden());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(flat)));
    EXPECT_EQ(pixelLayers(), 1) << "the exported picture replaced the document";
}

// A script's question: the dialog's OK stores the choice in the window's settings
// without starting an export; the answer says whether the user went on.
TEST_F(ExportCommandsTest, TheSettingsPromptRunsTheDialogAndStartsNothing)
{
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        SCOPED_TRACE(answer);
        // Fresh settings on each pass keep the glow box from starting with the previous pass's
        // choice, since the click below toggles it.
        progress.mExportSettings = ExportSettings();
        progress.mExportSettings.zoom = 40.0f;
        testsupport::ModalAnswerer answerer(answer);
        // This runs while the dialog is open, the only time the prompting flag should be set. The
        // click makes a change that Ok must keep and Cancel must drop.
        answerer.setInspector([this](QDialog&) {
            EXPECT_TRUE(progress.mPromptingForExport);
            progress.exportDialog(app()).form().mGlowOnlyBox->click();
        });
        const ExportSettings chosen = progress.promptForSettings(app());
        EXPECT_EQ(answerer.dialogsSeen(), 1);
        // The returned settings carry the answer in this flag: still unconfirmed means the user
        // cancelled.
        EXPECT_EQ(chosen.unconfirmed, answer == QMessageBox::Cancel);
        EXPECT_EQ(chosen.aaFactor, 1) << "anti-aliasing is off";
        EXPECT_FALSE(progress.mPromptingForExport);
        EXPECT_FALSE(progress.mExporting);
        EXPECT_EQ(progress.mExportSettings.glowOnly, answer == QMessageBox::Ok);
    }
}

} // namespace
