// Saving: the document written once and copied to the autosave file and the rotating
// backups, the flags, recent files and folder a save leaves, and saves that fail
// (broken tables, an import open, a folder that cannot be written, a full disk, a
// process killed while it writes) without touching the previous file, the backups
// or the needs-save flag.
#include "support/LoadLimit.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include "mainwindow/Startup.h"

#include "files/DocumentFile.h"
#include "files/DocumentPreviews.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "foundation/UtilFiles.h"
#include "textures/Texturer.h"
#include "tools/MoveBuffer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <csignal>
#include <functional>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testfiles::inHome;
using testfiles::readFile;
using testfiles::writeFile;

class SavingTest : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        const std::string defaults = inHome("defaults.txt");
        writeFile(defaults, "");
        Settings::load(defaults);
        if (app().getDrawers().empty())
            app().updateInterfaceForCurrentVersion();
        makeDocument(1, 1);
        DocData& doc = app().getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        app().justAddCel(0, 0, Cel::FavelCel);
        app().setCel(0, 0);
        app().clearUndo();
        Prefs& prefs = Prefs::instance();
        prefs.BackupSlot = 0;
        prefs.AutoSaveSlot = 0;
        prefs.clearRecentFiles();
        app().setFilename("");
        app().mPreviewRefreshPending = false;
        app().setNeedsSave();
    }

    void TearDown() override
    {
        Prefs::instance().CompressSaves = mCompressed;
        app().getMoveBuffer()->favels.clear();
        app().getMoveBuffer()->outlines = OutlineMap();
        app().mImportInProgress = false;
        app().setFilename("");
        SmallDocument::TearDown();
    }

    // Makes every save of the document distinguishable from the one before.
    static void change(uint32_t canvasColor)
    {
        app().getDocData().canvasColor = canvasColor;
        app().setNeedsSave();
    }

    // A cel block of megabytes, more than the writer gathers before it writes to the
    // file: the canvas reaches far past the grid, and its cells there are empty.
    static void celBlockOfMegabytes(bool compressed)
    {
        Prefs::instance().CompressSaves = compressed;
        DocData& doc = app().getDocData();
        doc.x1 = doc.y1 = 400;
        Cel* cel = app().getCelAtIndex(0);
        cel->favels()[3].color[0] = 9;
        cel->dirtyCache();
    }

    // The document as the writer makes it in memory.
    static std::string written()
    {
        Util::ByteWriter out;
        EXPECT_TRUE(app().writeDocument(out));
        return std::string(out.data(), out.size());
    }

    static bool exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

    const bool mCompressed = Prefs::instance().CompressSaves;

    // The files of a folder besides "." and "..", temporary files included.
    static QStringList folderEntries(const std::string& folder)
    {
        return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(SavingTest, FileNamesLiveInTheUserDataFolder)
{
    const std::string data = Loggin::logDirectory();
    EXPECT_EQ(FavelApp::getAutosaveName(), data + "Favels.autosave");
    EXPECT_EQ(FavelApp::getBackupName(3), data + "backups/Backup03.fvd");
    EXPECT_EQ(FavelApp::getAutosaveBackupName(7), data + "backups/AutoSave07.fvd");
}

TEST_F(SavingTest, AnExplicitSaveCopiesTheAutosaveToTheTargetAndABackup)
{
    const std::string target = inHome("work/piece.fvd");
    QDir().mkpath(QString::fromStdString(inHome("work")));
    ASSERT_TRUE(app().save(target));

    const std::string saved = readFile(FavelApp::getAutosaveName());
    EXPECT_FALSE(saved == "<missing>");
    EXPECT_TRUE(readFile(target) == saved);
    EXPECT_TRUE(readFile(FavelApp::getBackupName(0)) == saved);
    EXPECT_TRUE(exists(Loggin::logDirectory() + "backups/Backup00.png"));
    EXPECT_TRUE(exists(documentPreviewPath(target)));
    EXPECT_FALSE(exists(FavelApp::getAutosaveBackupName(0))) << "explicit saves leave the autosave rotation alone";

    EXPECT_FALSE(app().needsSave());
    EXPECT_FALSE(app().autosavePending());
    EXPECT_EQ(app().tickState().timeSinceAutosave, 0.0f);
    EXPECT_EQ(app().getFilename(), target);
    EXPECT_EQ(Prefs::instance().RecentFiles[0], target);
    EXPECT_EQ(Prefs::instance().LastFVDDir, inHome("work"));
    EXPECT_EQ(app().getDocumentDirectory(), inHome("work"));
    EXPECT_TRUE(app().mPreviewRefreshPending);
    EXPECT_EQ(Prefs::instance().BackupSlot, 1);
}

// The file gets the bytes the writer makes in memory, whether it is written in
// pieces or at once.
TEST_F(SavingTest, ASavedFileHoldsTheDocumentByteForByte)
{
    for (const bool compressed : {false, true}) {
        celBlockOfMegabytes(compressed);
        const std::string target = inHome(compressed ? "compressed.fvd" : "plain.fvd");
        ASSERT_TRUE(app().save(target)) << compressed;
        const std::string bytes = written();
        EXPECT_EQ(bytes.size() > (1u << 20), !compressed);
        EXPECT_TRUE(readFile(target) == bytes) << compressed;
        change(0xFF101010u);
        ASSERT_TRUE(app().save("")) << compressed;
        EXPECT_TRUE(readFile(FavelApp::getAutosaveName()) == written()) << compressed;
    }
}

TEST_F(SavingTest, TenBackupSlotsRotateAndTheEleventhSaveOverwritesTheOldest)
{
    const std::string target = inHome("rotating.fvd");
    for (int i = 0; i < 10; ++i) {
        change(0xFF000000u + uint32_t(i));
        ASSERT_TRUE(app().save(target)) << i;
        EXPECT_TRUE(readFile(FavelApp::getBackupName(i)) == readFile(target)) << i;
        EXPECT_TRUE(exists(Util::changeExtension(FavelApp::getBackupName(i), "png"))) << i;
    }
    EXPECT_EQ(Prefs::instance().BackupSlot, 10);
    const std::string ninth = readFile(FavelApp::getBackupName(9));

    change(0xFF0000FFu);
    ASSERT_TRUE(app().save(target));
    EXPECT_TRUE(readFile(FavelApp::getBackupName(0)) == readFile(target)) << "slot 10 is slot 0 again";
    EXPECT_TRUE(readFile(FavelApp::getBackupName(9)) == ninth);
    EXPECT_EQ(Prefs::instance().BackupSlot, 1);
    QStringList backups = folderEntries(Loggin::logDirectory() + "backups");
    EXPECT_EQ(backups.size(), 20) << backups.join(" ").toStdString();
}

TEST_F(SavingTest, AStoredCounterOfAnyValueNamesAValidSlot)
{
    struct Case {
        int stored, slot;
    };
    const Case cases[] = {{0, 0}, {9, 9}, {10, 0}, {23, 3}, {-3, 7}};
    for (const Case& c : cases) {
        Prefs::instance().BackupSlot = c.stored;
        Prefs::instance().AutoSaveSlot = c.stored;
        QFile::remove(QString::fromStdString(FavelApp::getBackupName(c.slot)));
        QFile::remove(QString::fromStdString(FavelApp::getAutosaveBackupName(c.slot)));
        ASSERT_TRUE(app().save(inHome("slot.fvd")));
        ASSERT_TRUE(app().save(""));
        EXPECT_TRUE(exists(FavelApp::getBackupName(c.slot))) << c.stored;
        EXPECT_TRUE(exists(FavelApp::getAutosaveBackupName(c.slot))) << c.stored;
        EXPECT_EQ(Prefs::instance().BackupSlot, c.slot + 1) << c.stored;
        EXPECT_EQ(Prefs::instance().AutoSaveSlot, c.slot + 1) << c.stored;
    }
}

TEST_F(SavingTest, AnAutosaveOfAnUntitledDocumentTouchesOnlyTheAutosaveFiles)
{
    for (int i = 0; i < 3; ++i) {
        change(0xFF101010u + uint32_t(i));
        ASSERT_TRUE(app().save(""));
        EXPECT_TRUE(readFile(FavelApp::getAutosaveBackupName(i)) == readFile(FavelApp::getAutosaveName())) << i;
    }
    EXPECT_EQ(Prefs::instance().AutoSaveSlot, 3);
    EXPECT_EQ(Prefs::instance().BackupSlot, 0);
    EXPECT_TRUE(app().needsSave()) << "only an explicit save makes the document saved";
    EXPECT_EQ(app().getFilename(), "");
    EXPECT_EQ(Prefs::instance().RecentFiles[0], "");
    EXPECT_FALSE(app().mPreviewRefreshPending);
    EXPECT_EQ(folderEntries(Loggin::logDirectory() + "backups"),
              QStringList({"AutoSave00.fvd", "AutoSave01.fvd", "AutoSave02.fvd"}));
}

TEST_F(SavingTest, AnAutosaveThatDidNotHappenLeavesTheChangePending)
{
    struct Case {
        const char* what;
        void (*arrange)();
        void (*undo)();
    };
    const Case cases[] = {
        {"an import dialog is open", [] { app().mImportInProgress = true; }, [] { app().mImportInProgress = false; }},
        {"the cel table is broken", [] { app().getCelAtIndex(0)->mIndex = 5; },
         [] { app().getCelAtIndex(0)->mIndex = 0; }},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_FALSE(app().save("")) << c.what;
        c.undo();
        EXPECT_FALSE(exists(FavelApp::getAutosaveName())) << c.what;
        EXPECT_TRUE(app().autosavePending()) << c.what;
        EXPECT_EQ(Prefs::instance().AutoSaveSlot, 0) << c.what;
    }
    ASSERT_TRUE(app().save(""));
    EXPECT_FALSE(app().autosavePending());
    EXPECT_TRUE(app().needsSave());
}

TEST_F(SavingTest, BrokenTablesWriteNothingAndAnExplicitSaveSaysSo)
{
    const std::string target = inHome("broken.fvd");
    app().getCelAtIndex(0)->mIndex = 3;
    testsupport::ModalAnswerer answerer;
    EXPECT_FALSE(app().save(target));
    app().getCelAtIndex(0)->mIndex = 0;
    EXPECT_FALSE(exists(target));
    EXPECT_FALSE(exists(FavelApp::getAutosaveName()));
    EXPECT_TRUE(app().needsSave());
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains("broken.fvd"));
}

// Ticks of the periodic update for the given seconds.
void tick(double seconds)
{
    constexpr float kStep = 0.05f;
    for (int i = 0; i < int(seconds / double(kStep) + 0.5); ++i)
        FavelApp::instance().update(kStep);
}

TEST_F(SavingTest, AFailedAutosaveIsTriedAgainAWholeIntervalLater)
{
    Prefs::instance().AutoSaveInterval = false;
    tick(TickState::kFirstAutosaveDelay + 0.1);
    ASSERT_TRUE(exists(FavelApp::getAutosaveName())) << "without the interval a change is saved at once";
    QFile::remove(QString::fromStdString(FavelApp::getAutosaveName()));

    app().mImportInProgress = true;
    change(0xFF123456u);
    tick(0.1);
    app().mImportInProgress = false;
    EXPECT_TRUE(app().autosavePending());
    tick(TickState::kAutosaveInterval - 1.0);
    EXPECT_FALSE(exists(FavelApp::getAutosaveName())) << "a failure is not retried on every tick";
    tick(1.5);
    EXPECT_TRUE(exists(FavelApp::getAutosaveName()));
    EXPECT_FALSE(app().autosavePending());
    Prefs::instance().AutoSaveInterval = true;
}

// Runs the body in a child process after restrict has set the child's limits; the
// child's exit status is the body's result (0..255), 100 + n when signal n ended it.
int runInChild(const std::function<void()>& restrict, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        restrict();
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Files may not grow beyond limit bytes, as on a full disk: writes past it fail
// instead of ending the process, since the program ignores SIGXFSZ from its start.
std::function<void()> fullDisk(rlim_t limit)
{
    return [limit] {
        ignoreFileSizeSignal();
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_FSIZE, &cap);
    };
}

// The file modes bind the process even when it runs as the superuser, also where
// the superuser's permitted set would answer (access(), which Qt asks).
void withoutPermissionOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2] = {};
    syscall(SYS_capget, &header, caps);
    const uint32_t overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    caps[0].effective &= ~overrides;
    caps[0].permitted &= ~overrides;
    syscall(SYS_capset, &header, caps);
}

// What a failed save must leave, as bits: 1 it returned false, 2 the document still
// needs saving, 4 the autosave is still pending, 8 no recent file was added, 16 the
// document's name and folder are as before, 32 the user was told, naming the file.
int failedSaveBits(bool saved, const testsupport::ModalAnswerer& answerer, const std::string& shownName)
{
    const FavelApp& app = FavelApp::instance();
    const Prefs& prefs = Prefs::instance();
    const bool told = answerer.texts().size() == 1 &&
                      answerer.texts()[0].contains("There was an error saving the file") &&
                      answerer.texts()[0].contains(QString::fromStdString(shownName));
    return (saved ? 0 : 1) | (app.needsSave() ? 2 : 0) | (app.autosavePending() ? 4 : 0) |
           (prefs.RecentFiles[0] == inHome("earlier.fvd") ? 8 : 0) |
           (app.getFilename().empty() && prefs.LastFVDDir == inHome("earlier") ? 16 : 0) | (told ? 32 : 0);
}

constexpr int kFailedExplicitSave = 1 | 2 | 4 | 8 | 16 | 32;

// A document saved once to ours.fvd, then changed, with an earlier file in the
// recent list and its folder as the last document folder.
class FailingSave : public SavingTest {
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        ASSERT_TRUE(app().save(mOurs));
        mPrevious = readFile(mOurs);
        mBackup = readFile(FavelApp::getBackupName(0));
        Prefs::instance().clearRecentFiles();
        Prefs::instance().addRecentFile(inHome("earlier.fvd"));
        Prefs::instance().LastFVDDir = inHome("earlier");
        app().setFilename("");
        change(0xFF777777u);
    }

    // Nothing on disk moved: the saved file, the autosave, the backups.
    void expectFilesAsBefore()
    {
        EXPECT_TRUE(readFile(mOurs) == mPrevious);
        EXPECT_TRUE(readFile(FavelApp::getAutosaveName()) == mPrevious);
        EXPECT_TRUE(readFile(FavelApp::getBackupName(0)) == mBackup);
        EXPECT_FALSE(exists(FavelApp::getBackupName(1)));
        EXPECT_FALSE(exists(Util::changeExtension(FavelApp::getBackupName(1), "png")));
        EXPECT_FALSE(exists(FavelApp::getAutosaveBackupName(0)));
        EXPECT_EQ(folderEntries(Loggin::logDirectory()).filter("Favels.autosave").size(), 1)
            << "no temporary file is left behind";
    }

    // Whether the log, from its first logged bytes on, tells of a save file not written.
    static bool loggedAFailedWriteSince(size_t logged)
    {
        return Loggin::instance().fullLog().find("Couldn't write save file", logged) != std::string::npos;
    }

    std::string mOurs = inHome("ours.fvd");
    std::string mPrevious;
    std::string mBackup;
};

TEST_F(FailingSave, IntoAFolderThatCannotBeWrittenTheSaveFailsAndThePreviousFileIsIntact)
{
    const std::string folder = inHome("locked <b>in</b>");
    const std::string target = folder + "/doc.fvd";
    writeFile(target, "the previous document");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const int bits = runInChild(withoutPermissionOverride, [&] {
        testsupport::ModalAnswerer answerer;
        const bool saved = app().save(target).ok();
        return failedSaveBits(saved, answerer, "locked &lt;b&gt;in&lt;/b&gt;/doc.fvd") |
               (answerer.texts().join("").contains("<b>in</b>") ? 64 : 0);
    });
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(bits, kFailedExplicitSave) << "the path is shown as written, not as markup";
    EXPECT_EQ(readFile(target), "the previous document");
    EXPECT_EQ(folderEntries(folder), QStringList({"doc.fvd"})) << "no temporary file is left behind";
    EXPECT_TRUE(readFile(FavelApp::getBackupName(0)) == mBackup);
    EXPECT_FALSE(exists(FavelApp::getBackupName(1)));
}

// The alert names the document's own file and the system's reason, which the caller
// is also given; no backup is spoken of.
TEST_F(FailingSave, AReadOnlyPlaceIsReportedWithTheSystemsReason)
{
    struct Case {
        std::string what;
        mode_t folderMode, fileMode;
        const char* reason;
    } cases[] = {
        {"a read-only folder", 0555, 0644, "Permission denied"},
        {"a read-only file", 0755, 0444, "is not writable"},
    };
    for (const Case& c : cases) {
        const std::string folder = inHome(c.what);
        const std::string target = folder + "/doc.fvd";
        writeFile(target, "the previous document");
        ASSERT_EQ(chmod(target.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const int bits = runInChild(withoutPermissionOverride, [&] {
            testsupport::ModalAnswerer answerer;
            const Util::Result saved = app().save(target);
            const QString shown = answerer.texts().join("");
            return failedSaveBits(saved.ok(), answerer, c.what + "/doc.fvd") |
                   (saved.message().find(c.reason) != std::string::npos ? 64 : 0) |
                   (shown.contains(c.reason) ? 128 : 0) | (shown.contains("backup") ? 256 : 0);
        });
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(bits, kFailedExplicitSave | 64 | 128) << c.what << ": the reason reaches the caller and the alert";
        EXPECT_EQ(readFile(target), "the previous document") << c.what;
    }
}

// A document that could not be opened again is not saved: the user is given the
// reader's reason, and neither the file nor the autosave changes.
TEST_F(FailingSave, ADocumentTheReaderWouldRefuseIsNotSaved)
{
    const testsupport::LoadLimit limit(mPrevious.size());
    DocumentFile::DocumentLoad load;
    std::string problem;
    ASSERT_FALSE(DocumentFile::parse(mPrevious.data(), mPrevious.size(), {}, load, problem));
    ASSERT_TRUE(load.overBudget) << problem;
    testsupport::ModalAnswerer answerer;
    const Util::Result saved = app().save(mOurs);
    EXPECT_EQ(failedSaveBits(saved.ok(), answerer, "ours.fvd"), kFailedExplicitSave);
    EXPECT_EQ(saved.message(), "it could not be opened again: " + problem);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(QString::fromStdString(problem))) << answerer.texts()[0].toStdString();
    EXPECT_EQ(app().save("").message(), saved.message());
    expectFilesAsBefore();
}

// The texture store's block is charged as its reader will charge it: a document whose
// textures would not fit when read back is not saved either.
TEST_F(FailingSave, ADocumentWhoseTexturesTheReaderWouldRefuseIsNotSaved)
{
    const std::string picture = inHome("texture.png");
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(0xFF3366CCu);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    ASSERT_TRUE(app().getTexturer().addImage(picture));
    Util::ByteWriter bytes;
    ASSERT_TRUE(app().writeDocument(bytes).ok());
    DocumentFile::DocumentLoad load;
    std::string problem;
    ASSERT_TRUE(DocumentFile::parse(bytes.data(), bytes.size(), {}, load, problem)) << problem;
    Texturer::chargeBlock(reinterpret_cast<const unsigned char*>(load.textureBlock.data()),
                          unsigned(load.textureBlock.size()), load.charge);
    const testsupport::LoadLimit limit(load.charge.needed() - 1);
    testsupport::ModalAnswerer answerer;
    const Util::Result saved = app().save(mOurs);
    EXPECT_EQ(failedSaveBits(saved.ok(), answerer, "ours.fvd"), kFailedExplicitSave);
    EXPECT_EQ(saved.message(), "it could not be opened again: " + load.charge.refusal("a document"));
    expectFilesAsBefore();
}

TEST_F(FailingSave, OnAFullDiskTheSaveFailsAndThePreviousFilesAreIntact)
{
    ASSERT_GT(mPrevious.size(), 64u);
    const int explicitSave = runInChild(fullDisk(64), [&] {
        testsupport::ModalAnswerer answerer;
        return failedSaveBits(app().save(mOurs).ok(), answerer, "ours.fvd");
    });
    EXPECT_EQ(explicitSave, kFailedExplicitSave);
    const int autosave = runInChild(fullDisk(64), [&] {
        testsupport::ModalAnswerer answerer;
        const size_t logged = Loggin::instance().fullLog().size();
        const bool saved = app().save("").ok();
        const bool writeFailed = loggedAFailedWriteSince(logged);
        return (failedSaveBits(saved, answerer, "") & (1 | 2 | 4)) | (answerer.texts().empty() ? 8 : 0) |
               (writeFailed ? 16 : 0);
    });
    EXPECT_EQ(autosave, 1 | 2 | 4 | 8 | 16) << "false, pending, silent, and it was the write that failed";
    expectFilesAsBefore();
}

// The disk fills at the first of the pieces: the writer stops there.
TEST_F(FailingSave, OnAFullDiskAFileOfManyPiecesIsNotWrittenAndThePreviousFilesAreIntact)
{
    celBlockOfMegabytes(false);
    const int bits = runInChild(fullDisk(64), [&] {
        testsupport::ModalAnswerer answerer;
        const size_t logged = Loggin::instance().fullLog().size();
        const bool saved = app().save(mOurs).ok();
        const bool writeFailed = loggedAFailedWriteSince(logged);
        return failedSaveBits(saved, answerer, "ours.fvd") | (writeFailed ? 64 : 0);
    });
    EXPECT_EQ(bits, kFailedExplicitSave | 64) << "it was the write that failed";
    expectFilesAsBefore();
}

// The process ends in the middle of writing the file: the kernel kills it when the
// file grows past 64 bytes.
TEST_F(FailingSave, KilledWhileWritingThePreviousFilesAreIntact)
{
    const int status = runInChild(
        [] {
            signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0}, cap{64, 64};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &cap);
        },
        [&] {
            testsupport::ModalAnswerer answerer;
            return app().save(mOurs) ? 0 : 1;
        });
    EXPECT_EQ(status, 100 + SIGXFSZ) << "the save did not end in the middle of a write";
    expectFilesAsBefore();
}

// Floating cells are saved as if put down, yet stay floating; nothing is recorded.
TEST_F(SavingTest, FloatingCellsAreSavedWithoutChangingTheDocumentOrItsHistory)
{
    Cel* cel = app().getCelAtIndex(0);
    app().addUndoState(UndoField::Stroke, "a stroke");
    paint(cel, 2, 3, 0xFF00FF00u);
    app().finishUndoState();
    Favel floating = cel->favels()[2 + 3 * kSide];
    floating.color[0] = 0xFF;
    app().getMoveBuffer()->favels.push_back(floating);
    OutlineData edge;
    edge.key = QMath::IVec2(4, 4);
    edge.lines.edit(2) = Outline(0xFF0000FFu, 200, 0, 0);
    app().getMoveBuffer()->outlines.cells[edge.key] = edge;
    const std::vector<Record> history = records();
    ASSERT_EQ(history.size(), 1u);
    const int undoIndex = app().getUndoIndex();

    ASSERT_TRUE(app().save(inHome("floating.fvd")));
    ASSERT_TRUE(app().save(""));

    EXPECT_EQ(app().getCelAtIndex(0), cel);
    EXPECT_EQ(cel->favels()[2 + 3 * kSide].colorWord(), 0xFF00FF00u);
    ASSERT_EQ(app().getMoveBuffer()->favels.size(), 1u);
    EXPECT_EQ(app().getMoveBuffer()->favels[0].colorWord(), floating.colorWord());
    EXPECT_FALSE(cel->getOutline(QMath::IVec2(4, 4), 2).hasLine());
    EXPECT_EQ(records(), history);
    EXPECT_EQ(app().getUndoIndex(), undoIndex);
    EXPECT_TRUE(app().verifyCels());

    // The file holds the cells as they show, the floating ones put down.
    app().getMoveBuffer()->favels.clear();
    app().getMoveBuffer()->outlines = OutlineMap();
    ASSERT_TRUE(app().read(inHome("floating.fvd"), false));
    ASSERT_GT(app().getCelCount(), 0);
    EXPECT_EQ(app().getCelAtIndex(0)->favels()[2 + 3 * kSide].colorWord(), floating.colorWord());
    EXPECT_EQ(app().getCelAtIndex(0)->favels()[3 + 3 * kSide].colorWord(), 0u);
    EXPECT_TRUE(app().getCelAtIndex(0)->getOutline(QMath::IVec2(4, 4), 2).hasLine());
}

TEST_F(SavingTest, FloatingCellsWithoutACelToHoldThemAreNotSavedHalfway)
{
    // Removing the cel drops what floats over it; these cells float over no cel.
    app().setUndoSuspended(true);
    app().justRemoveCel(0);
    app().setUndoSuspended(false);
    Favel floating{};
    floating.color[3] = 0xFF;
    app().getMoveBuffer()->favels.push_back(floating);
    ASSERT_EQ(app().getCurrentCel(), nullptr);
    testsupport::ModalAnswerer answerer;
    EXPECT_FALSE(app().save(inHome("nowhere.fvd")));
    EXPECT_FALSE(exists(inHome("nowhere.fvd")));
    EXPECT_FALSE(exists(FavelApp::getAutosaveName()));
    EXPECT_EQ(answerer.texts().size(), 1);
}

TEST_F(SavingTest, TheCanvasImageCountsOnlyWhileTheBackgroundShowsIt)
{
    DocData& doc = app().getDocData();
    unsigned char pixel[4] = {1, 2, 3, 4};
    for (int mode = 0; mode < 4; ++mode) {
        doc.canvasMode = uint8_t(mode);
        doc.CIBuffer = nullptr;
        EXPECT_FALSE(app().hasCanvasImage()) << mode;
        doc.CIBuffer = pixel;
        EXPECT_EQ(app().hasCanvasImage(), mode >= 2) << mode;
    }
    doc.CIBuffer = nullptr;
    doc.canvasMode = 0;
}

} // namespace
