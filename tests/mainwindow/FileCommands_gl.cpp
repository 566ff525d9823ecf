// The file commands on the application's document, with the dialogs answered and a
// recorder in place of the window: the save question, Save and Save As, opening each
// kind of file and the Open command.
#include "mainwindow/FileCommands.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the file commands against the running application's one document, with a recorder standing
// in for the window and queued answers standing in for the dialogs. The fixture gives each test a
// new document and a folder in the temporary home. A test marks the document as changed, creates a
// ModalAnswerer, calls a command, and then compares four things: the returned bool, the
// application's file name and changed flag, the recorder's title and path, and the files on disk.
// The answerer has to exist before the command that opens a dialog, and its counts cover what was
// shown during its lifetime.
class WindowRecorder : public FileWindow {
public:
    // Holds two kinds of event, in order: closing the New File dialog and rebuilding the effect
    // menus. Raising, repainting and reloading leave no entry, so a test can compare the whole
    // list or expect it to be empty.
    std::vector<std::string> calls;
    bool newFileDialog = false;
    // No command under test passes "before" as a title, so finding it afterwards shows that
    // showDocument was not called on this recorder.
    QString title = "before";
    QString path = "before";

    // There is no real window here, so the dialogs get a null parent.
    QWidget* dialogParent() override { return nullptr; }
    void raise() override {}
    void activate() override {}
    bool newFileDialogShowing() const override { return newFileDialog; }
    void closeNewFileDialog() override
    {
        newFileDialog = false;
        calls.push_back("close new file dialog");
    }
    // Keeps the last title and path, not the number of calls.
    void showDocument(const QString& shownTitle, const QString& shownPath) override
    {
        title = shownTitle;
        path = shownPath;
    }
    void repaintCanvas(bool) override {}
    void reloadGUIValues() override {}
    void effectMenusChanged() override { calls.push_back("effect menus"); }
};

// A folder name with a space, "#", "%" and letters beyond ASCII.
const QString kAwkwardFolder = QString::fromUtf8("art #2 100% Ålesund");

class FileCommandsTest : public testsupport::StartedApp {
protected:
    // The application is shared, so newFile drops the name and unsaved changes an earlier test may
    // have left. mkpath also succeeds when the folder exists already, so repeating it for every
    // test is harmless.
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        QDir().mkpath(folder());
    }
    void TearDown() override { app().newFile(); }

    static QString folder() { return testsupport::tempHome() + "/" + kAwkwardFolder; }
    // Gives the path as the std::string the application takes. Qt's classes need it turned back
    // with Util::toQPath, as writePicture and readBack do.
    static std::string inFolder(const QString& name) { return Util::fromQPath(folder() + "/" + name); }

    // An 8 x 8 image in two colours, written as a PNG.
    static QImage picture()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 10));
        // The stripe lies off centre, so a picture written upside down would have it in row 5
        // instead of row 2 and would not compare equal.
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, 2, QColor(0, 90, 250));
        return image;
    }
    static std::string writePicture(const QString& name)
    {
        const std::string path = inFolder(name);
        // An EXPECT and not an ASSERT, because gtest's fatal assertions return without a value and
        // so cannot stand in a function that returns one.
        EXPECT_TRUE(picture().save(Util::toQPath(path), "PNG"));
        return path;
    }
    // QImage's comparison takes the pixel format into account, and a PNG may load in another one,
    // hence the conversion to the format of picture(). A missing or unreadable file gives a null
    // image, which compares unequal.
    static QImage readBack(const std::string& path)
    {
        return QImage(Util::toQPath(path)).convertToFormat(QImage::Format_ARGB32);
    }


    // Declared before files because members are constructed in order and FileCommands is handed
    // this object. The initializer of files also calls app() while the fixture is being
    // constructed, before SetUp has run.
    WindowRecorder window;
    FileCommands files{app(), window};
};

// The save question

TEST_F(FileCommandsTest, NoUnsavedChangesGoesOnWithoutAsking)
{
    // Had the question been shown, this Cancel would make askToSave return false. True together
    // with no dialogs seen means it was skipped.
    testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
    EXPECT_TRUE(files.askToSave());
    EXPECT_EQ(answerer.dialogsSeen(), 0);
}

TEST_F(FileCommandsTest, TheQuestionQuotesTheCurrentFileAsWritten)
{
    // Sets just the name the question quotes. No such file has to exist, since the Cancel below
    // means that nothing is written.
    files.setCurrentFile("/art/<b>Sky</b>.fvd");
    app().setNeedsSave();
    testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
    QString format;
    // The inspector looks at the dialog while it is open, as it is gone once askToSave returns. A
    // dialog that is not a message box also gives "rich" and fails the test.
    answerer.setInspector([&](QDialog& dialog) {
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        format = box && box->textFormat() == Qt::PlainText ? "plain" : "rich";
    });
    EXPECT_FALSE(files.askToSave());
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts().front(), "Save changes to /art/<b>Sky</b>.fvd?");
    EXPECT_EQ(format, "plain");
}

TEST_F(FileCommandsTest, EachAnswerToTheQuestion)
{
    // goesOn and stillNeedsSave are separate because Discard lets the caller proceed but leaves
    // the document marked as changed: askToSave itself throws nothing away. Save followed by a
    // cancelled Save As counts as a cancel.
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        QString saveAsAnswer; // in the folder; empty cancels Save As
        bool goesOn;
        bool stillNeedsSave;
    };
    const Case cases[] = {
        {"discard", QMessageBox::Discard, "", true, true},
        {"cancel", QMessageBox::Cancel, "", false, true},
        {"save, Save As cancelled", QMessageBox::Save, "", false, true},
        {"save, Save As answered", QMessageBox::Save, "Kept.fvd", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row unnamed. With a name left over from another row, Save would write to
        // that file without asking for one.
        app().newFile();
        app().setNeedsSave();
        testsupport::ModalAnswerer answerer(c.answer);
        // Without queued files the answerer cancels the file dialog, which is how the third row
        // gets its cancelled Save As.
        if (!c.saveAsAnswer.isEmpty())
            answerer.setFiles({folder() + "/" + c.saveAsAnswer});
        EXPECT_EQ(files.askToSave(), c.goesOn);
        EXPECT_EQ(app().needsSave(), c.stillNeedsSave);
        EXPECT_EQ(app().getFilename().empty(), c.saveAsAnswer.isEmpty());
    }
}

// Save and Save As

TEST_F(FileCommandsTest, SaveOnAnUnnamedDocumentRunsSaveAsAndNamesTheDocument)
{
    app().setNeedsSave();
    testsupport::ModalAnswerer answerer;
    // Without an extension the document's is added.
    answerer.setFiles({folder() + "/Sky at 5% #1"});
    EXPECT_TRUE(files.saveFile());

    ASSERT_EQ(answerer.fileRequests().size(), 1);
    const Util::FileDialogRequest& request = answerer.fileRequests().front();
    EXPECT_EQ(request.kind, Util::FileDialogRequest::Save);
    EXPECT_EQ(request.caption, "Save Document");
    EXPECT_EQ(request.filters, "Favel files (*.fvd)");
    // The answer "Sky at 5% #1" becomes the file "Sky at 5% #1.fvd", and the title drops the
    // extension again. The application's name, the window's path and currentFile all have to agree
    // on the full path.
    const std::string saved = inFolder("Sky at 5% #1.fvd");
    EXPECT_TRUE(Util::fileExists(saved));
    EXPECT_EQ(app().getFilename(), saved);
    EXPECT_FALSE(app().needsSave());
    EXPECT_EQ(window.title, "Sky at 5% #1");
    EXPECT_EQ(window.path, Util::toQPath(saved));
    EXPECT_EQ(files.currentFile(), Util::toQPath(saved));
}

TEST_F(FileCommandsTest, SaveOnANamedDocumentWritesItWithoutADialog)
{
    const std::string path = inFolder("Named.fvd");
    ASSERT_TRUE(app().save(path));
    // The document keeps its name although its file is deleted, so finding the file again after
    // Save proves that Save wrote it.
    QFile::remove(Util::toQPath(path));
    app().setNeedsSave();
    testsupport::ModalAnswerer answerer;
    EXPECT_TRUE(files.saveFile());
    EXPECT_TRUE(answerer.fileRequests().empty());
    EXPECT_TRUE(Util::fileExists(path));
    EXPECT_FALSE(app().needsSave());
}

TEST_F(FileCommandsTest, ACancelledOrFailedSaveAsKeepsNameTitleAndChanges)
{
    // The empty answer cancels the dialog. The other names a folder that does not exist, so the
    // dialog is accepted but the write fails.
    const QString cases[] = {"", testsupport::tempHome() + "/no such folder/Lost.fvd"};
    for (const QString& answer : cases) {
        SCOPED_TRACE(answer.toStdString());
        app().setNeedsSave();
        testsupport::ModalAnswerer answerer;
        if (!answer.isEmpty())
            answerer.setFiles({answer});
        EXPECT_FALSE(files.saveAs());
        EXPECT_TRUE(app().needsSave());
        // An unnamed document has an empty file name in the application, while currentFile reports
        // "Untitled.fvd" for it.
        EXPECT_EQ(app().getFilename(), "");
        EXPECT_EQ(window.title, "before");
        EXPECT_EQ(files.currentFile(), "Untitled.fvd");
        // A failure is reported; a cancel is not.
        EXPECT_EQ(answerer.texts().size(), answer.isEmpty() ? 0 : 1);
    }
}

// An image opened as a document goes back into its file while the document is that
// image still.

TEST_F(FileCommandsTest, APictureOpensUnderItsFileNameAndSavesBackIntoIt)
{
    const std::string png = writePicture("Sky.png");
    // The second argument says that the save question has been asked already, so openFile does not
    // ask it again.
    ASSERT_TRUE(files.openFile(Util::toQPath(png), true));
    EXPECT_EQ(window.title, "Sky.png");
    EXPECT_EQ(window.path, Util::toQPath(png));

    // The file changes behind the document's back; Save puts the document's pixels back.
    QImage other(8, 8, QImage::Format_ARGB32);
    other.fill(Qt::black);
    ASSERT_TRUE(other.save(Util::toQPath(png), "PNG"));
    // Stands in for an edit. Save does not write an unedited picture back, so without this the
    // black file would stay.
    app().setNeedsSave();
    testsupport::ModalAnswerer answerer;
    EXPECT_TRUE(files.saveFile());
    EXPECT_TRUE(answerer.fileRequests().empty());
    EXPECT_FALSE(app().needsSave());
    EXPECT_EQ(readBack(png), picture());
}

// A JPEG would lose detail on every save: its document goes to Save As and the
// JPEG is left as it was.
TEST_F(FileCommandsTest, ADocumentMadeFromAJPEGIsSavedAsADocument)
{
    // Two spellings and two cases of the extension: both have to be recognised as JPEG.
    for (const char* name : {"Photo.jpg", "Photo.JPEG"}) {
        SCOPED_TRACE(name);
        const std::string jpeg = inFolder(name);
        ASSERT_TRUE(picture().save(Util::toQPath(jpeg), "JPG"));
        // The bytes are kept and not the pixels, because a JPEG encoded again could look much the
        // same and still be a different file.
        const std::string before = testfiles::readFile(jpeg);
        ASSERT_TRUE(files.openFile(Util::toQPath(jpeg), true));
        // The title has no extension here, unlike "Sky.png" for a PNG: the picture is not where
        // Save would write.
        EXPECT_EQ(window.title, "Photo");
        app().setNeedsSave();
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({folder() + "/Photo.fvd"});
        EXPECT_TRUE(files.saveFile());
        ASSERT_EQ(answerer.fileRequests().size(), 1u);
        EXPECT_EQ(answerer.fileRequests().front().caption, "Save Document");
        EXPECT_EQ(app().getFilename(), inFolder("Photo.fvd"));
        EXPECT_EQ(testfiles::readFile(jpeg), before);
        app().newFile();
    }
}

TEST_F(FileCommandsTest, APictureWithASecondLayerIsSavedAsADocument)
{
    const std::string png = writePicture("Layered.png");
    ASSERT_TRUE(files.openFile(Util::toQPath(png), true));
    // A PNG cannot hold two layers, so from here on Save has to offer a document, and the PNG must
    // keep its single picture.
    ASSERT_NE(app().addLayer(Layer::LayerPlain), nullptr);
    testsupport::ModalAnswerer answerer;
    answerer.setFiles({folder() + "/Layered.fvd"});
    EXPECT_TRUE(files.saveFile());
    EXPECT_EQ(answerer.fileRequests().size(), 1);
    EXPECT_EQ(app().getFilename(), inFolder("Layered.fvd"));
    EXPECT_EQ(readBack(png), picture());
    EXPECT_EQ(window.title, "Layered");
}

TEST_F(FileCommandsTest, ThePictureIsWrittenOnlyWhileItsDocumentIsOpen)
{
    struct Case {
        const char* name;
        // Runs between opening the picture and saving. It is a std::function because one of the
        // rows captures the fixture.
        std::function<void()> between;
        bool intoPicture;
    };
    const Case cases[] = {
        {"a new document", [] { app().newFile(); }, false},
        {"a refused document",
         [this] {
             // Takes the alert about the refusal. It lives only inside this lambda, so that alert
             // is not among the dialogs of the answerer created later for Save.
             testsupport::ModalAnswerer refused;
             EXPECT_FALSE(files.openFile(FAVELS_FIXTURES_DIR "/fvd/refused-image-cels-claiming-16384.fvd", true));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = writePicture("Kept.png");
        ASSERT_TRUE(files.openFile(Util::toQPath(png), true));
        c.between();
        // A refused document leaves the open one in place, and with it the link back to its
        // picture; a new document breaks the link.
        EXPECT_EQ(app().getOpenedFrom(), c.intoPicture ? png : "");
        // With the file gone, its presence after Save tells whether Save wrote it.
        ASSERT_TRUE(QFile::remove(Util::toQPath(png)));
        testsupport::ModalAnswerer answerer;
        app().setNeedsSave();
        // The result is not checked here: for the new document Save runs into a Save As that is
        // cancelled, for the picture it writes. The two checks below tell them apart.
        files.saveFile();
        EXPECT_EQ(Util::fileExists(png), c.intoPicture);
        EXPECT_EQ(answerer.fileRequests().size(), c.intoPicture ? 0 : 1);
    }
}

// Opening a picture changes nothing: no question, no write. Save writes an edit back
// into a picture of the document's depth; a deeper one is offered a document beside it.
TEST_F(FileCommandsTest, APictureIsWrittenBackOnlyAfterAnEditAndAtItsOwnDepth)
{
    struct Case {
        const char* what;
        QImage::Format format;
        bool edited;
        bool intoPicture;
        bool asksForDocument;
    };
    const Case cases[] = {
        {"an unedited picture", QImage::Format_ARGB32, false, false, false},
        {"an edited picture", QImage::Format_ARGB32, true, true, false},
        {"an unedited 16-bit picture", QImage::Format_RGBA64, false, false, true},
        {"an edited 16-bit picture", QImage::Format_RGBA64, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = inFolder("Kept.png");
        ASSERT_TRUE(picture().convertToFormat(c.format).save(Util::toQPath(png), "PNG"));
        // Makes sure the file on disk really has the row's depth. If the PNG had been written with
        // 8 bits a channel, the 16-bit rows would repeat the first two.
        ASSERT_EQ(QImageReader(Util::toQPath(png)).imageFormat(), c.format);
        ASSERT_TRUE(files.openFile(Util::toQPath(png), true));
        EXPECT_FALSE(app().needsSave());
        const bool deep = c.format == QImage::Format_RGBA64;
        EXPECT_EQ(window.title, deep ? "Kept" : "Kept.png");

        // The file changes behind the document's back, at its own depth.
        QImage other(8, 8, c.format);
        other.fill(Qt::black);
        ASSERT_TRUE(other.save(Util::toQPath(png), "PNG"));
        // Taken after the black image was written, so a picture that Save leaves alone is still
        // the black one, byte for byte.
        const std::string before = testfiles::readFile(png);
        if (c.edited)
            app().setNeedsSave();
        testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
        // An unedited picture passes without a question. An edited one gets the question, Cancel
        // stops it, and the document is still marked as changed when saveFile runs next.
        EXPECT_EQ(files.askToSave(), !c.edited) << "Cancel at the save question, when there is one";
        EXPECT_EQ(answerer.dialogsSeen(), c.edited ? 1 : 0);
        files.saveFile();
        if (c.intoPicture)
            EXPECT_EQ(readBack(png), picture());
        else
            EXPECT_EQ(testfiles::readFile(png), before);
        // A 16-bit picture leads to Save As even when unedited. The answerer has no file queued,
        // so that dialog is cancelled and no document is written.
        ASSERT_EQ(answerer.fileRequests().size(), c.asksForDocument ? 1u : 0u);
        if (c.asksForDocument)
            EXPECT_EQ(answerer.fileRequests().front().path, folder() + "/Kept.fvd");
    }
}

// Opening files

TEST_F(FileCommandsTest, FilesThatCantBeUsedAreRefusedWithTheirReason)
{
    // This file exists, so its refusal rests on the extension. The missing one has a good
    // extension and is not created.
    testfiles::writeFile(inFolder("notes.txt"), "x");
    struct Case {
        const char* name;
        std::string path;
        QString alertStart;
    };
    const Case cases[] = {
        {"missing", inFolder("gone.fvd"), "Favels can't find the file "},
        {"wrong extension", inFolder("notes.txt"), "Favels can't open the file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ModalAnswerer answerer;
        EXPECT_FALSE(files.openFile(Util::toQPath(c.path), true));
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts().front().startsWith(c.alertStart)) << answerer.texts().front().toStdString();
        EXPECT_EQ(window.title, "before");
    }
}

TEST_F(FileCommandsTest, EachKindOfFileGoesToItsOwnCommand)
{
    struct Case {
        const char* file;
        QMessageBox::StandardButton answer;
        bool taken;
        const char* logged;
    };
    const Case cases[] = {
        {"Star.fvc", QMessageBox::Ok, true, ""},
        // The new shape mode is a change to the document, which may be given up; a
        // recording too large to be read is not opened.
        {"Session.FVR", QMessageBox::Discard, false, "Too big.  Quitting"},
        {"Grid.fvs", QMessageBox::Ok, true, "Running Favel Script"},
        {"My_Tint.frag", QMessageBox::No, true, ""},
    };
    // Star.fvc switches the application to the "Custom" drawer. The earlier drawer is remembered
    // here and put back after the loop.
    const std::string mode = app().getCurrentDrawer()->getName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A shape file holds a triangle's corners; the rest a shader that any text will do for.
        const bool shape = QString(c.file).endsWith(".fvc");
        testfiles::writeFile(inFolder(c.file), shape ? "<shape><point><x>0</x><y>0</y></point><point><x>1</x><y>0</y></point>"
                                                       "<point><x>0</x><y>1</y></point></shape>"
                                                     : "void main() { gl_FragColor = vec4(1.0); }\n");
        // One byte over the limit is enough to be refused. The cast comes before the addition so
        // that the sum is made in 64 bits.
        if (QString(c.file).endsWith(".FVR"))
            QFile(Util::toQPath(inFolder(c.file))).resize(qint64(SpeedPaintLogger::kMaxFileBytes) + 1);
        const LogTail tail;
        testsupport::ModalAnswerer answerer(c.answer);
        EXPECT_EQ(files.openFile(Util::toQPath(inFolder(c.file)), false), c.taken);
        EXPECT_TRUE(tail.has(c.logged));
        // None of these files becomes the document, so the name stays empty and the title is
        // untouched, whether or not the file was taken.
        EXPECT_EQ(app().getFilename(), "");
        EXPECT_EQ(window.title, "before");
    }
    EXPECT_EQ(app().mScripting.mLines.size(), 1u) << "the second script took the first one's place";
    // The script lines belong to the shared application, and the next test expects to find none.
    app().mScripting.mLines.clear();
    EXPECT_EQ(app().getCurrentDrawer()->getName(), "Custom");
    app().setCurrentDrawer(mode);
    EXPECT_TRUE(window.calls.empty()) << "a declined shader rebuilds no menu";
}

// Only the file's own extension decides: a picture or a document in a folder named
// like a script is opened as what it is.
TEST_F(FileCommandsTest, AFolderNamedLikeAScriptDoesNotMakeItsFilesScripts)
{
    QDir().mkpath(folder() + "/x.fvs");
    // The name carries a subfolder, which is why that folder is made first. Its ".fvs" stands in
    // the middle of the path and must not count as the extension.
    const std::string png = writePicture("x.fvs/Picture.png");
    const LogTail tail;
    testsupport::ModalAnswerer answerer;
    ASSERT_TRUE(files.openFile(Util::toQPath(png), true));
    EXPECT_FALSE(tail.has("Running Favel Script"));
    EXPECT_EQ(window.title, "Picture.png");
    EXPECT_EQ(app().getOpenedFrom(), png);
    EXPECT_TRUE(app().mScripting.mLines.empty());
}

TEST_F(FileCommandsTest, ARecordingWaitsForTheSaveQuestion)
{
    const std::string path = inFolder("Session.fvr");
    // The content does not matter: Cancel has to stop the command before the recording is loaded,
    // which the empty replay confirms.
    testfiles::writeFile(path, "x");
    app().setNeedsSave();
    testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
    const LogTail tail;
    EXPECT_FALSE(files.openFile(Util::toQPath(path), false));
    EXPECT_FALSE(tail.has("Speedpaint log is"));
    EXPECT_TRUE(app().mSpeedPaintLogger.replay().empty());
    EXPECT_TRUE(app().needsSave());
}

TEST_F(FileCommandsTest, AShaderIsInstalledOrItsErrorShown)
{
    struct Case {
        const char* file;
        const char* source;
        bool taken;
        QString lastAlert;
    };
    const Case cases[] = {
        {"Glow_Up.frag", "void main() { gl_FragColor = vec4(1.0); }\n", true, "Successfully added shader Glow_Up.frag"},
        {"Broken_Up.frag", "void main() { this is not GLSL }\n", false,
         "There was a error importing the shader file: <BR><BR>Shader had a compile error.  Check Favels log for "
         "more info."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Drops the menu event of the shader that was installed, so that the broken one is judged
        // by its own events.
        window.calls.clear();
        testfiles::writeFile(inFolder(c.file), c.source);
        testsupport::ModalAnswerer yes(QMessageBox::Yes);
        EXPECT_EQ(files.openFile(Util::toQPath(inFolder(c.file)), false), c.taken);
        // Two dialogs in both rows: the question answered with Yes, then the report of success or
        // of the error.
        ASSERT_EQ(yes.texts().size(), 2);
        EXPECT_EQ(yes.texts().back(), c.lastAlert);
        EXPECT_EQ(window.calls, c.taken ? std::vector<std::string>{"effect menus"} : std::vector<std::string>{});
    }
}

TEST_F(FileCommandsTest, ADocumentReplacesTheOpenOneAfterTheQuestion)
{
    const std::string rich = FAVELS_FIXTURES_DIR "/fvd/rich.fvd";
    struct Case {
        const char* name;
        // Passed on as openFile's second argument. The Cancel in that row would keep the old
        // document if the question were asked after all.
        bool alreadyAsked;
        bool newFileDialog;
        QMessageBox::StandardButton answer;
        bool opened;
        int questions;
    };
    const Case cases[] = {
        {"cancelled", false, false, QMessageBox::Cancel, false, 1},
        {"discarded", false, false, QMessageBox::Discard, true, 1},
        {"already asked", true, false, QMessageBox::Cancel, true, 0},
        {"over the New File dialog", false, true, QMessageBox::Cancel, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().newFile();
        app().setNeedsSave();
        // Assigned into the existing object, because files goes on using that one. It resets the
        // title and the recorded calls for the row.
        window = WindowRecorder();
        window.newFileDialog = c.newFileDialog;
        testsupport::ModalAnswerer answerer(c.answer);
        EXPECT_EQ(files.openFile(QString::fromStdString(rich), c.alreadyAsked), c.opened);
        EXPECT_EQ(answerer.texts().size(), c.questions);
        EXPECT_EQ(app().getFilename(), c.opened ? rich : "");
        EXPECT_EQ(window.title, c.opened ? "rich" : "before");
        // False in every row: the flag was either not set or cleared by closeNewFileDialog, which
        // is the one call the last row records.
        EXPECT_EQ(window.newFileDialog, false);
        EXPECT_EQ(window.calls.size(), c.newFileDialog ? 1 : 0);
    }
}

TEST_F(FileCommandsTest, ARefusedDocumentLeavesTheTitle)
{
    const std::string damaged = FAVELS_FIXTURES_DIR "/fvd/refused-image-cels-claiming-16384.fvd";
    testsupport::ModalAnswerer answerer;
    EXPECT_FALSE(files.openFile(QString::fromStdString(damaged), true));
    EXPECT_EQ(window.title, "before");
    EXPECT_EQ(files.currentFile(), "Untitled.fvd");
}

// The Open command

TEST_F(FileCommandsTest, OpenAsksForADocumentOrImageInTheDocumentFolder)
{
    const std::string saved = inFolder("Again.fvd");
    // Saving names the document in this folder and newFile drops the name again, yet the dialog
    // below is expected to start in the folder.
    ASSERT_TRUE(app().save(saved));
    app().newFile();
    testsupport::ModalAnswerer answerer;
    answerer.setFiles({Util::toQPath(saved)});
    EXPECT_TRUE(files.openFromDialog(false));
    ASSERT_EQ(answerer.fileRequests().size(), 1);
    const Util::FileDialogRequest& request = answerer.fileRequests().front();
    EXPECT_EQ(request.caption, "Open Document");
    EXPECT_EQ(request.path, folder());
    EXPECT_EQ(request.filters, "Favel Files (*.fvd);;Image files (*.png *.jpg *.jpeg *.bmp *.gif *.psd);;All "
                               "files (*.*)");
    EXPECT_EQ(app().getFilename(), saved);
    EXPECT_EQ(window.title, "Again");
}

TEST_F(FileCommandsTest, OpenCancelledAtTheQuestionOrTheDialogKeepsTheDocument)
{
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        int fileDialogs;
    };
    // Cancel at the question means that no file dialog opens. Discard gets past the question, and
    // the file dialog, with no file queued, is cancelled; the document is then still open with its
    // changes.
    const Case cases[] = {{"question", QMessageBox::Cancel, 0}, {"dialog", QMessageBox::Discard, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().setNeedsSave();
        testsupport::ModalAnswerer answerer(c.answer);
        EXPECT_FALSE(files.openFromDialog(false));
        EXPECT_EQ(answerer.fileRequests().size(), c.fileDialogs);
        EXPECT_TRUE(app().needsSave());
        EXPECT_EQ(window.title, "before");
    }
}

} // namespace
