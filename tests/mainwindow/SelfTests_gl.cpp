// The self-tests and the sample previews with a fake exporter and script queue: the
// scores against the reference images, the report, the user's document kept in the
// autosave file (and nothing run when that file can't be written); the replay of the
// stored event log; and the shipped test documents, rendered off screen, scoring 0
// against their references.
#include "mainwindow/SelfTests.h"

#include "document/Favels.h"
#include "foundation/UtilFiles.h"
#include "io/ImageProcessing.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QColor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Images differ in one corner pixel only, so any score above zero comes from that pixel. The
// helper returns void because ASSERT_TRUE needs it; a failed save ends the helper, not the calling
// test.
void writeImage(const std::string& path, QColor corner)
{
    QImage image(4, 4, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, corner);
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
}

// Exports a white image whose corner shows the document's grid colour; queues scripts.
class FakeServices : public SelfTestServices {
public:
    std::vector<std::string> exports;
    std::vector<std::pair<std::string, std::string>> previews;
    // Cleared by runScriptFile() and never set again by the fake, so a test decides itself when a
    // script file has finished.
    bool queueEmpty = true;

    bool exportSVG(const std::string&, float, float) override { return true; }
    bool exportImage(const std::string& path, float, bool) override
    {
        exports.push_back(path.substr(path.find_last_of('/') + 1));
        // The colour is read from whichever document is open at the time, so the score tells
        // whether the right document was loaded before the export.
        writeImage(path, QColor::fromRgba(FavelApp::instance().getDocData().gridColor));
        return true;
    }
    bool loadAndExportFile(const std::string& document, const std::string& image, int, float) override
    {
        previews.emplace_back(document, image);
        return true;
    }
    bool runScriptFile(const std::string&) override
    {
        queueEmpty = false;
        return true;
    }
    // Queued text runs within two updates.
    bool runScript(const std::string& text, float delay) override
    {
        scripts.emplace_back(text, delay);
        // The first update brings this to 1 and the second to 0, when the queue reports empty. A
        // caller that exports without updating at least twice would do so before the replay has
        // ended.
        queued = 2;
        return true;
    }
    void updateScripting(float) override
    {
        ++updates;
        queued = std::max(queued - 1, 0);
    }
    // Script files and queued text are tracked separately, and both must be finished.
    bool scriptQueueEmpty() const override { return queueEmpty && queued == 0; }
    bool exportView(const std::string& path) override
    {
        viewExports.push_back(path);
        writeImage(path, Qt::black);
        return true;
    }

    std::vector<std::pair<std::string, float>> scripts;
    int queued = 0;
    int updates = 0;
    std::vector<std::string> viewExports;
};

// The folders and files the program opens with the desktop, which opens none of them.
class OpenedWithDesktop : public QObject {
    Q_OBJECT
public:
    // Takes over "file" URLs for as long as this object lives, so a test creates it before the run
    // that may open a folder. The slot is found by its name, "open", which must match the slot
    // below.
    OpenedWithDesktop() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // Qt would otherwise keep a handler that points at a destroyed object.
    ~OpenedWithDesktop() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList paths;

public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

class SelfTestsTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        ASSERT_TRUE(mFolder.isValid());
        // The fake is declared before mTests and so outlives it.
        mTests.useServices(mServices);
        setGridColour(kUserColour);
    }

    static void setGridColour(uint32_t colour) { app().getDocData().gridColor = colour; }
    static uint32_t gridColour() { return app().getDocData().gridColor; }

    // Saves a document of the grid colour.
    static void document(const std::string& path, uint32_t colour)
    {
        // Saving writes the open document, so its colour is swapped for the save and then put
        // back. A test can write several documents and still have the user's colour in place when
        // the run starts.
        const uint32_t kept = gridColour();
        setGridColour(colour);
        EXPECT_TRUE(app().save(path));
        setGridColour(kept);
    }
    std::string path(const std::string& name) const { return mFolder.filePath(QString::fromStdString(name)).toStdString(); }

    // Marks the user's document. A run that loads other documents changes the grid colour, so
    // finding this value afterwards shows that the user's document was read back or never
    // replaced.
    static constexpr uint32_t kUserColour = 0xFF336699;
    QTemporaryDir mFolder;
    FakeServices mServices;
    SelfTests mTests;
};

TEST_F(SelfTestsTest, EachDocumentScoresAgainstItsReferenceAndTheUserDocumentReturns)
{
    // The subfolder "notes" sits among the documents and must not be taken for one; the count of
    // three scores below covers that.
    QDir(QString::fromStdString(path(""))).mkpath("tests/notes");
    const std::string tests = path("tests");
    const uint32_t green = 0xFF00FF00;
    document(tests + "/same.fvd", green);
    // The fake export paints the document's grid colour in the corner, so a green reference
    // matches exactly, while the red one further down must differ.
    writeImage(tests + "/same-ref.png", QColor::fromRgba(green));
    document(tests + "/changed.fvd", green);
    writeImage(tests + "/changed-ref.png", Qt::red);
    document(tests + "/missing.fvd", green);
    // The file has the right suffix but can't be read as a document. It must be left out of the
    // results without stopping the others.
    QFile broken(QString::fromStdString(tests + "/broken.fvd"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a document");
    broken.close();

    // Passed in inactive, so finding it running at 100 ms afterwards shows that the run itself
    // starts it.
    QTimer renderTimer;
    app().setBlocked(false);
    // Has to exist before the run, which ends by showing its report in a dialog that someone must
    // answer.
    testsupport::ModalAnswerer answerer;
    SelfTests::Results results;
    // The output folder doesn't exist yet, and the fake can't save its images until the run has
    // made it.
    ASSERT_TRUE(mTests.runImageTests(tests, path("out"), nullptr, &renderTimer, results));

    ASSERT_EQ(results.size(), 3u) << "the unreadable document gets no score";
    EXPECT_EQ(results.at("same"), 0.0f);
    EXPECT_GT(results.at("changed"), 0.0f);
    // A missing reference is scored -100, apart from the -1 that compareImages() itself gives for
    // an unreadable image.
    EXPECT_EQ(results.at("missing"), -100.0f);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("out/same-ref.png")))) << "the reference is copied";
    EXPECT_EQ(gridColour(), kUserColour) << "the user's document is read back";
    EXPECT_FALSE(app().isBlocked());
    EXPECT_TRUE(renderTimer.isActive());
    EXPECT_EQ(renderTimer.interval(), 100);
    EXPECT_FALSE(app().mUnitTesting) << "the unit-test flag is restored";
    ASSERT_FALSE(answerer.texts().isEmpty());
    const std::string report = answerer.texts().back().toStdString();
    // find() gives npos, the largest value, for absent text, so this also fails if "changed" isn't
    // in the report. The next check covers "missing".
    EXPECT_LT(report.find("changed"), report.find("missing")) << "sorted by name";
    EXPECT_NE(report.find("PROBLEM: missing"), std::string::npos);
}

TEST_F(SelfTestsTest, AFolderWithOneDocumentOrNoneRunsToItsReport)
{
    // The smallest folders are the edge cases for walking from one document to the next: with none
    // there is nothing to load, and with one there is no next. The null render timer must be
    // accepted too.
    for (int documents : {0, 1}) {
        QTemporaryDir tests;
        if (documents)
            document(tests.filePath("only.fvd").toStdString(), 0xFF0000FF);
        testsupport::ModalAnswerer answerer;
        SelfTests::Results results;
        ASSERT_TRUE(mTests.runImageTests(tests.path().toStdString(), path("out"), nullptr, nullptr, results));
        EXPECT_EQ(results.size(), size_t(documents));
        EXPECT_EQ(gridColour(), kUserColour);
        EXPECT_EQ(answerer.texts().size(), 1) << "the report";
    }
}

TEST_F(SelfTestsTest, TheReportBoldsOnlyScoresAboveOneAndNamesProblems)
{
    // Given out of order to show the sorting by name. A score of exactly 1 stays plain, since only
    // values above 1 are bold, and -100 is worded as a problem instead of being printed as a
    // number.
    const SelfTests::Results results = {{"b", 1.0f}, {"a", 2.5f}, {"c", -100.0f}, {"d", 0.0f}};
    EXPECT_EQ(SelfTests::report(results), "Unit Test Results:<BR>"
                                          "<strong>2.5000:   a</strong><BR>"
                                          "1.0000:   b<BR>"
                                          "PROBLEM: c<BR>"
                                          "0.0000:   d<BR>"
                                          "Values greater than 1 merit visual comparison of output images.");
}

TEST_F(SelfTestsTest, NothingRunsOverTheDocumentWhenItsAutosaveCannotBeWritten)
{
    const QString autosave = QString::fromStdString(FavelApp::getAutosaveName());
    QFile::remove(autosave);
    // A folder with the autosave's name can't be opened for writing, so the user's document can't
    // be kept and each run has to refuse before loading anything.
    ASSERT_TRUE(QDir().mkpath(autosave)) << "a folder in the autosave file's place";
    const std::string tests = path("tests");
    QDir().mkpath(QString::fromStdString(tests));
    document(tests + "/other.fvd", 0xFF00FF00);

    testsupport::ModalAnswerer answerer;
    SelfTests::Results results;
    EXPECT_FALSE(mTests.runImageTests(tests, path("out"), nullptr, nullptr, results));
    EXPECT_FALSE(mTests.updateSamplePreviews(tests + "/"));
    EXPECT_FALSE(mTests.runScriptTests(path("script.fvs")));
    // Frees the name again before the checks, so that later tests can write their autosave.
    QDir(autosave).removeRecursively();

    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(mServices.exports.empty());
    EXPECT_TRUE(mServices.previews.empty());
    EXPECT_TRUE(mServices.queueEmpty) << "no script was queued";
    EXPECT_EQ(gridColour(), kUserColour);
    EXPECT_EQ(answerer.texts().size(), 3) << "each run says why it stopped";
}

TEST_F(SelfTestsTest, TheScriptTestsRestoreTheDocumentOnlyOnceTheQueueIsEmpty)
{
    // The fake now reports a queue that isn't empty, and it stays so until the test sets
    // queueEmpty.
    ASSERT_TRUE(mTests.runScriptTests(path("DoUnitTest.fvs")));
    setGridColour(0xFF123456); // what the script's lines made
    EXPECT_TRUE(mTests.restoringAfterScript());
    // Gives a restore that came too early its chance to happen; the colour must still be the
    // script's after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(gridColour(), 0xFF123456u) << "the queue still holds lines";
    mServices.queueEmpty = true;
    // The restore comes through the event loop some time after the queue empties, so it is
    // awaited, not expected at once.
    ASSERT_TRUE(testsupport::waitUntil([this] { return !mTests.restoringAfterScript(); }));
    EXPECT_EQ(gridColour(), kUserColour);
}

TEST_F(SelfTestsTest, EveryEntryNamingADocumentGetsAPreviewBesideIt)
{
    const std::string samples = path("samples") + "/";
    QDir().mkpath(QString::fromStdString(samples));
    // "Old.fvd.bak" counts because its name contains the document suffix, though not at the end.
    // Only the last suffix is replaced, which gives "Old.fvd.png". "Sunset.png" is no document and
    // gets no preview.
    for (const char* name : {"Sunset.fvd", "Old.fvd.bak", "Sunset.png"})
        QFile(QString::fromStdString(samples + name)).open(QIODevice::WriteOnly);

    ASSERT_TRUE(mTests.updateSamplePreviews(samples));

    // A map makes the comparison independent of the order in which the folder is listed.
    std::map<std::string, std::string> previews(mServices.previews.begin(), mServices.previews.end());
    const std::map<std::string, std::string> expected = {
        {samples + "Sunset.fvd", samples + "Sunset.png"},
        {samples + "Old.fvd.bak", samples + "Old.fvd.png"},
    };
    EXPECT_EQ(previews, expected);
    EXPECT_EQ(gridColour(), kUserColour);
}

// Exports the open document as its offscreen render, as the shipped references were made.
class OffscreenServices : public FakeServices {
public:
    bool exportImage(const std::string& path, float, bool) override
    {
        exports.push_back(path.substr(path.find_last_of('/') + 1));
        // Renders the document that is really open, so here the scores depend on loading and
        // drawing, where the base class only paints a colour.
        return writeOffscreenRender(FavelApp::instance(), path);
    }
};

TEST_F(SelfTestsTest, TheShippedTestDocumentsScoreZeroAgainstTheirReferences)
{
    OffscreenServices services;
    mTests.useServices(services);
    const std::string shipped = std::string(FAVELS_SOURCE_DIR) + "/Resources/tests";
    testsupport::ModalAnswerer answerer;
    SelfTests::Results results;
    ASSERT_TRUE(mTests.runImageTests(shipped, path("out"), nullptr, nullptr, results));

    // The whole result is compared, so a document added to the shipped folder needs an entry here
    // as well.
    const SelfTests::Results expected = {{"classic-cells", 0.0f}, {"glowing-cells", 0.0f}, {"layered-cells", 0.0f}};
    EXPECT_EQ(results, expected) << answerer.texts().join("\n").toStdString();
    EXPECT_EQ(gridColour(), kUserColour);
}

// Guards the test above: zero scores would prove little if the references looked alike. Each of
// the three renders is compared with the two references of the others, six comparisons in all. A
// reference that can't be read scores -1 and fails here too.
TEST_F(SelfTestsTest, EachShippedReferenceShowsOnlyItsOwnDocument)
{
    const std::string shipped = std::string(FAVELS_SOURCE_DIR) + "/Resources/tests/";
    const char* const names[] = {"classic-cells", "glowing-cells", "layered-cells"};
    for (const char* document : names) {
        ASSERT_TRUE(app().read(shipped + document + ".fvd", false)) << document;
        const std::string render = path(std::string(document) + "-test.png");
        ASSERT_TRUE(writeOffscreenRender(app(), render));
        // The names are compared as std::string, because comparing the pointers would not reliably
        // compare the text.
        for (const char* reference : names)
            if (std::string(reference) != document)
                EXPECT_GT(Util::compareImages(shipped + reference + "-ref.png", render), 0.0f)
                    << document << " against the reference of " << reference;
    }
}

class StoredSpeedpaintTest : public SelfTestsTest {
protected:
    void SetUp() override
    {
        SelfTestsTest::SetUp();
        // The log belongs to the application, not to the fixture, so it is kept before being
        // replaced and is put back in TearDown().
        mKeptLog = app().mScripting.log();
        app().mScripting.restoreLog(kLog);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(logs())));
    }
    void TearDown() override { app().mScripting.restoreLog(mKeptLog); }

    std::string logs() const { return path("logs"); }
    bool rebuild(bool test, bool saveAnswer = true)
    {
        // The callback stands in for the question about saving the user's document: it counts how
        // often it is asked and gives the answer the test chose.
        return mTests.rebuildFromEventLog(logs(), test, [this, saveAnswer] {
            ++mAsked;
            return saveAnswer;
        });
    }

    // The leading line break is part of the log. Tests compare the whole string, so the saved
    // file, the queued script and the restored log must all keep it.
    static constexpr const char* kLog = "\n<t=0.000> NewFile\n<t=0.500> SelectAll\n<t=1.250> Clear";
    std::string mKeptLog;
    int mAsked = 0;
};

TEST_F(StoredSpeedpaintTest, TheTestReplaysTheLogOnANewDocumentAndLeavesEverythingAsItWas)
{
    OpenedWithDesktop desktop;
    ASSERT_TRUE(rebuild(true));

    EXPECT_EQ(testfiles::readFile(logs() + "/tempSpeedpaint.fvs"), kLog) << "the log is kept first";
    EXPECT_EQ(mAsked, 1);
    // The order matters: "DontSave" is queued first, without delay, and the log follows 0.1 later,
    // so its first command, NewFile, runs after it.
    const std::vector<std::pair<std::string, float>> scripts = {{"DontSave", 0.0f}, {kLog, 0.1f}};
    EXPECT_EQ(mServices.scripts, scripts);
    EXPECT_GE(mServices.updates, 2) << "replayed to the end before the second export";
    // The actual picture has to be exported before the replay replaces the document, and the
    // replayed one after the queue has emptied.
    const std::vector<std::string> exports = {logs() + "/speedPaint_actual.png", logs() + "/speedPaint_from_script.png"};
    EXPECT_EQ(mServices.viewExports, exports);
    EXPECT_EQ(app().mScripting.log(), kLog) << "the event log is exactly as before";
    EXPECT_EQ(gridColour(), kUserColour) << "the user's document is read back";
    EXPECT_EQ(desktop.paths, QStringList{QDir(QString::fromStdString(logs())).absolutePath()})
        << "the folder is opened by its path";
}

TEST_F(StoredSpeedpaintTest, TheRebuildLeavesTheReplayedDocumentOpenWithTheStoredLog)
{
    OpenedWithDesktop desktop;
    ASSERT_TRUE(rebuild(false));

    // The same two scripts are queued as in the test run, but here the call returns without
    // waiting for them, so nothing is exported and the user's document isn't read back.
    const std::vector<std::pair<std::string, float>> scripts = {{"DontSave", 0.0f}, {kLog, 0.1f}};
    EXPECT_EQ(mServices.scripts, scripts);
    EXPECT_TRUE(mServices.viewExports.empty());
    EXPECT_EQ(mServices.updates, 0) << "the queued lines run on the following ticks";
    EXPECT_EQ(app().mScripting.log(), kLog);
    EXPECT_NE(gridColour(), kUserColour) << "a new document takes the replay";
    EXPECT_TRUE(desktop.paths.isEmpty());
}

TEST_F(StoredSpeedpaintTest, AStoppedRunReplacesNothing)
{
    // Exports and scripts both refused, as where the interpreter cannot take the replay.
    struct NoScripts : RefusingSelfTestServices {
        bool runScriptFile(const std::string&) override { return false; }
        bool runScript(const std::string&, float) override { return false; }
    } refusing;
    // Each row gives the mode, the answer to the save question, whether the services refuse,
    // whether the log folder exists and how often the question is asked. The last row expects no
    // question, because keeping the log comes first and already fails.
    const struct Case {
        const char* what;
        bool test;
        bool saveAnswer;
        bool refuse;
        bool logFolder;
        int asked;
    } cases[] = {
        {"the save question cancelled", true, false, false, true, 1},
        {"no script interpreter, testing", true, true, true, true, 1},
        {"no script interpreter, rebuilding", false, true, true, true, 1},
        {"the log folder unwritable", true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        mAsked = 0;
        // Assigning a fresh fake clears the recordings of the previous case while the object stays
        // at the address mTests may still hold.
        mServices = FakeServices();
        if (c.refuse)
            mTests.useServices(refusing);
        else
            mTests.useServices(mServices);
        // With its folder gone, the log can't be written. The folder is made again at the end of
        // the pass.
        if (!c.logFolder)
            QDir(QString::fromStdString(logs())).removeRecursively();
        testsupport::ModalAnswerer answerer;
        EXPECT_FALSE(rebuild(c.test, c.saveAnswer)) << c.what;
        EXPECT_EQ(mAsked, c.asked) << c.what;
        EXPECT_TRUE(mServices.scripts.empty()) << c.what;
        EXPECT_EQ(app().mScripting.log(), kLog) << c.what;
        EXPECT_EQ(gridColour(), kUserColour) << c.what << ": the user's document stays";
        QDir().mkpath(QString::fromStdString(logs()));
    }
}

TEST(CompareImages, ScoresTheMeanSquaredChannelDifference)
{
    QTemporaryDir folder;
    // Draws a one-pixel-high black strip with a chosen first pixel, saves it and returns its path,
    // ready for compareImages().
    auto image = [&](const char* name, int width, QColor first) {
        QImage picture(width, 1, QImage::Format_RGBA8888);
        picture.fill(Qt::black);
        picture.setPixelColor(0, 0, first);
        const QString path = folder.filePath(name);
        picture.save(path);
        return path.toStdString();
    };
    const std::string black = image("black.png", 2, Qt::black);
    // For the red image, two pixels of four channels make eight values, and only one red value
    // differs, by 255. With differences taken as fractions of 255, the mean square is 1/8, and
    // scaled back by 255 this gives 31.875.
    struct Case {
        std::string other;
        float score;
    } cases[] = {
        {image("same.png", 2, Qt::black), 0.0f},
        {image("red.png", 2, Qt::red), 255.0f / 8.0f}, // one channel of eight differs fully
        {image("wide.png", 3, Qt::black), 0.0f}, // scaled to the first one's size
        {folder.filePath("absent.png").toStdString(), -1.0f},
    };
    // The black strip is the first argument each time, so its width of two is the size the other
    // image is scaled to.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Util::compareImages(black, c.other), c.score) << c.other;
}

} // namespace

#include "SelfTests_gl.moc"
