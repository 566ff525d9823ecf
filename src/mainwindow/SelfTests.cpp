/*
 * Runs long jobs on the application's one document and brings the user's document back afterwards.
 * The jobs call keepUserDocument() before they replace anything and stop if it fails; a rebuild
 * without test relies on askToSave instead and leaves the replayed document open. Exports and
 * scripting go through mServices, so another implementation can stand in for the engine. The image
 * run finishes before it returns, while the script run may go on afterwards, with mScriptWatch
 * polling for its end.
 */
#include "mainwindow/SelfTests.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilDisplay.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cstdio>

namespace {

// The unit-test flag for the length of a run, restored at its end.
class UnitTestFlag {
public:
    // The old value is read before the flag is set, so a flag that was already true stays true
    // after the run. The flag must outlive this object.
    explicit UnitTestFlag(bool& flag) : mFlag(flag), mWas(flag) { flag = true; }
    ~UnitTestFlag() { mFlag = mWas; }
    // A copy would restore the flag a second time, at the wrong moment.
    UnitTestFlag(const UnitTestFlag&) = delete;
    UnitTestFlag& operator=(const UnitTestFlag&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

class ProgressDialog {
public:
    explicit ProgressDialog(QWidget* parent) : mDialog(parent), mLabel(&mDialog), mBar(&mDialog)
    {
        mDialog.setWindowTitle("Unit Test Progress");
        mDialog.setModal(true);
        mDialog.setFixedSize(300, 100);
        mLabel.setGeometry(50, 70, 200, 24);
        mBar.setRange(0, 100);
        mBar.setGeometry(50, 50, 200, 30);
    }
    void show(int percent, const std::string& name)
    {
        mBar.setValue(percent);
        mLabel.setText(QString::fromStdString(name));
        // Paints at once instead of waiting for the event loop, which the image run doesn't return
        // to between documents.
        mDialog.repaint();
        mDialog.update();
        mDialog.hide();
        mDialog.show();
    }

private:
    // The dialog must stay declared first: members are destroyed in reverse order, so the label
    // and the bar leave their parent before it dies. Otherwise the dialog would delete children
    // that were never allocated on the heap.
    QDialog mDialog;
    QLabel mLabel;
    QProgressBar mBar;
};

// The entry without its folder and, when it has five characters or more, without its
// last four.
std::string baseName(const std::string& entry)
{
    // Without a "/", npos + 1 wraps to 0 and the whole entry is kept. "set/tree.fvd" gives "tree",
    // "x.fvd" gives "x", and ".fvd", with four characters, stays as it is.
    std::string name = entry.substr(entry.find_last_of('/') + 1);
    if (name.size() >= 5)
        name.resize(name.size() - 4);
    return name;
}

// The in-memory event log put back as it was, whatever a replay or a read left in it.
struct EventLogKeeper {
    explicit EventLogKeeper(ScriptingData& scripting) : scripting(scripting), events(scripting.log()) {}
    ~EventLogKeeper() { scripting.restoreLog(events); }
    EventLogKeeper(const EventLogKeeper&) = delete;
    EventLogKeeper& operator=(const EventLogKeeper&) = delete;

    ScriptingData& scripting;
    // A copy of its own, so it stays unchanged while a replay alters the live log.
    const std::string events;
};

// The match is case-sensitive: "a.fvd" counts, "a.FVD" doesn't.
bool isDocument(const std::string& path) { return path.find(".fvd") != std::string::npos; }

} // namespace

bool SelfTestServices::runScriptFile(const std::string& path)
{
    return !FavelApp::instance().runScriptFile(path, 0.0f).failed();
}

bool SelfTestServices::runScript(const std::string& text, float delay)
{
    return !FavelApp::instance().runScript(text, delay).failed();
}

void SelfTestServices::updateScripting(float seconds) { FavelApp::instance().updateScripting(seconds); }

bool SelfTestServices::scriptQueueEmpty() const { return FavelApp::instance().mScripting.mLines.empty(); }

bool writeOffscreenRender(FavelApp& app, const std::string& path)
{
    RenderData render = app.getDocumentRasterView(true, false);
    render.name = "Offscreen test render";
    const ImageData image = app.drawToBuffer(render, true);
    // The render's rows run bottom to top.
    if (image.hasPixels() && Util::saveImage(image.pixels, image.width, image.height, path, 1.0f, true, true))
        return true;
    Loggin::instance()(LOG_ERROR, "Couldn't write the render of the document to %s\n", path.c_str());
    return false;
}

// mApp is declared before mExporting, which needs it already bound.
SelfTests::SelfTests() : mApp(FavelApp::instance()), mExporting(mApp)
{
    mScriptWatch.setInterval(100);
    connect(&mScriptWatch, &QTimer::timeout, this, [this] {
        if (!mServices->scriptQueueEmpty())
            return;
        // Stopped before the read, so the document is restored once and restoringAfterScript()
        // turns false.
        mScriptWatch.stop();
        mApp.read("", false);
    });
}

// Must come before anything that replaces the open document, and a false result must end the run,
// since there would be nothing to read back.
bool SelfTests::keepUserDocument()
{
    if (mApp.save(""))
        return true;
    Util::showAlert("Favels couldn't write the autosave file " + Util::escapeForAlert(FavelApp::getAutosaveName()) +
                    ", so it didn't run anything over your document.");
    return false;
}

// Loads, exports and scores the documents one after another while the application is blocked and
// the render timer stands still. Scores are added to results without clearing it, so the caller's
// earlier entries also appear in the report. renderTimer may be null.
bool SelfTests::runImageTests(const std::string& testFolder, const std::string& outputFolder, QWidget* parent,
                              QTimer* renderTimer, Results& results)
{
    Loggin& log = Loggin::instance();
    // Lives until the function returns, so the early exit below restores the flag too.
    UnitTestFlag unitTesting(mApp.mUnitTesting);
    if (!keepUserDocument())
        return false;
    ProgressDialog progress(parent);
    log(LOG_ECHO, "Beginning Favels Unit Tests\n");
    const std::vector<std::string> entries = Util::listDir(testFolder, false);
    Util::createDirectory(outputFolder);
    std::printf("Found %i unit test files\n", int(entries.size()));
    if (renderTimer)
        renderTimer->stop();
    mApp.setBlocked(true);
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string path = testFolder + "/" + entries[i];
        std::printf("This test file:  %s\n", path.c_str());
        if (!isDocument(path))
            continue;
        // The percentage counts every directory entry, skipped ones included: the third of eight
        // shows 3 * 100 / 8 = 37.
        progress.show(int((i + 1) * 100 / n), entries[i]);
        if (!mApp.read(path, false)) {
            log(LOG_ERROR, "Favels couldn't load a unit test file:  %s\n", path.c_str());
            // A document that can't be loaded gets no score and so is missing from the report;
            // only the log names it.
            continue;
        }
        const std::string base = baseName(entries[i]);
        results[base] = scoreTest(path, testFolder, outputFolder, base);
    }
    Util::openFileWithOS(QDir(Util::toQPath(outputFolder)).absolutePath().toStdString());
    if (renderTimer)
        renderTimer->start(100);
    mApp.setBlocked(false);
    mApp.read("", false);
    std::printf("Unit test results\n");
    Util::showAlert(report(results));
    return true;
}

// Expects the document at path to be open already; path itself is only logged. Writes the SVG and
// the test image into outputFolder, then compares the image with the reference there.
float SelfTests::scoreTest(const std::string& path, const std::string& testFolder, const std::string& outputFolder,
                           const std::string& base)
{
    Loggin& log = Loggin::instance();
    mApp.setShadersDisabled(false);
    const std::string reference = outputFolder + "/" + base + "-ref.png";
    Util::createFileIfNecessary(reference, testFolder + "/" + base + "-ref.png", true);
    // The SVG is only left for viewing: neither its result nor its content affects the score.
    mServices->exportSVG(outputFolder + "/" + base + ".svg", mApp.getZoomForCanvasPixelWidth(1280), 0.05f);
    log(LOG_ECHO, "%s loaded...exporting\n", path.c_str());
    // The smaller zoom keeps both sides within 1280 pixels: if the width allows 1.28 and the
    // height 0.64, 0.64 is used.
    float zoom = std::min(mApp.getZoomForCanvasPixelWidth(1280), mApp.getZoomForCanvasPixelHeight(1280));
    FavelDrawer* drawer = mApp.getCurrentDrawer();
    log(LOG_ECHO, "Exporting %s in render mode %s at zoom %.2f\n", path.c_str(),
        drawer ? drawer->getName().c_str() : "", double(zoom));
    const int frames = mApp.getNumAnimationFrames();
    // A two-row sheet is about frames / 2 images wide, so the zoom shrinks to match: 8 frames at
    // zoom 2.0 export at 0.5. The division is in integers, so 2 or 3 frames leave the zoom alone,
    // and the check above keeps the divisor from being 0.
    if (frames > 1)
        zoom /= float(frames / 2);
    const std::string test = outputFolder + "/" + base + "-test.png";
    mApp.setGLContext(0);
    if (mServices->exportImage(test, zoom, frames > 1))
        log(LOG_ECHO, "Export done!\n");
    mApp.draw();
    mApp.setGLContext(0);
    // Scaled so that report()'s limit of 1 stands for 0.01 from the comparison. A negative result
    // stays negative and is reported as a problem.
    return Util::compareImages(reference, test) * 100.0f;
}

std::string SelfTests::report(const Results& results)
{
    std::string text = "Unit Test Results:<BR>";
    char line[512];
    // Below 0 is a problem and above 1 is set in bold; exactly 1 is still plain.
    for (const auto& [name, score] : results) {
        if (score < 0.0f)
            std::snprintf(line, sizeof line, "PROBLEM: %s<BR>", name.c_str());
        else if (score > 1.0f)
            std::snprintf(line, sizeof line, "<strong>%.4f:   %s</strong><BR>", double(score), name.c_str());
        else
            std::snprintf(line, sizeof line, "%.4f:   %s<BR>", double(score), name.c_str());
        text += line;
        std::printf("%s:  %.2f\n", name.c_str(), double(score));
    }
    return text + "Values greater than 1 merit visual comparison of output images.";
}

bool SelfTests::runScriptTests(const std::string& scriptPath)
{
    if (!keepUserDocument())
        return false;
    // The scripts write their pictures there.
    Util::createDirectory(Loggin::logDirectory() + "/tests");
    if (!mServices->runScriptFile(scriptPath)) {
        Loggin::instance()(LOG_WARN, "The script tests %s couldn't run\n", scriptPath.c_str());
        // The watch timer isn't running yet, so the document has to be restored here.
        mApp.read("", false);
        return false;
    }
    // From here the timer restores the document, once the queue is empty; the caller gets true
    // before that.
    mScriptWatch.start();
    return true;
}

bool SelfTests::updateSamplePreviews(const std::string& folder)
{
    if (!keepUserDocument())
        return false;
    for (const std::string& entry : Util::listDir(folder, false)) {
        if (!isDocument(entry))
            continue;
        // Joined without a separator, so folder must end in "/", unlike the test folder of
        // runImageTests().
        const std::string document = folder + entry;
        std::printf("Load + export %s\n", document.c_str());
        // The last four characters make way for the new suffix, so "samples/a.fvd" writes
        // "samples/a.png". The result is ignored, so one failure doesn't stop the rest.
        mServices->loadAndExportFile(document, document.substr(0, document.size() - 4) + ".png", 256, 1.0f);
    }
    mApp.read("", false);
    return true;
}

// A failure is only logged, so a replay goes on without the picture.
void SelfTests::exportView(const std::string& path)
{
    if (!mServices->exportView(path))
        Loggin::instance()(LOG_WARN, "The view couldn't be exported to %s\n", path.c_str());
}

bool SelfTests::rebuildFromEventLog(const std::string& folder, bool test, const std::function<bool()>& askToSave)
{
    Loggin& log = Loggin::instance();
    // Created before the first return, so every way out restores the log. It also owns the text
    // that events refers to, which the replay below still needs.
    const EventLogKeeper kept(mApp.mScripting);
    const std::string& events = kept.events;
    const std::string script = folder + "/tempSpeedpaint.fvs";
    if (!Util::writeFileAtomically(script, events.data(), int64_t(events.size())).ok()) {
        log(LOG_ECHO, "Couldn't test rebuild from script cuz we couldn't save the script out as %s!\n",
            script.c_str());
        return false;
    }
    if (!askToSave())
        return false;
    if (test) {
        if (!keepUserDocument())
            return false;
        exportView(folder + "/speedPaint_actual.png");
    }
    // The open document stays, its history with it, unless the queue takes script lines.
    if (!mServices->runScript("DontSave", 0.0f)) {
        log(LOG_WARN, "Rebuilding from the stored speedpaint needs the script interpreter\n");
        return false;
    }
    mApp.newFile();
    mServices->runScript(events, 0.1f);
    if (test) {
        // Drives the queue itself, in steps of 0.1 seconds matching the delay between lines, and
        // blocks until it is empty. Without test, the function returns without this wait.
        while (!mServices->scriptQueueEmpty()) {
            mServices->updateScripting(0.1f);
            Util::sleep(0.1f);
        }
        // Redraws first, so that the picture includes what the last lines drew.
        Util::redrawMainViewport("Flush to verify speedpaint script", true, true);
        exportView(folder + "/speedPaint_from_script.png");
        mApp.read("", false);
        Util::openFileWithOS(QDir(Util::toQPath(folder)).absolutePath().toStdString());
    }
    return true;
}
