#pragma once
// The program's checks on itself, the remaking of the sample previews and the replay
// of the event log that verifies it. The image
// tests read every document of a test folder, export it with fixed settings and
// score the export against the document's reference image; the script test queues
// the scripted tests. Every run first keeps the user's document in the autosave
// file and reads it back at the end; when that file can't be written, nothing runs.
#include "io/ExportSettings.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

class FavelApp;
class QWidget;

// What the runs ask of export and scripting.
class SelfTestServices {
public:
    virtual ~SelfTestServices() = default;
    // Writes the open document's drawing as SVG at the zoom with the bleed.
    virtual bool exportSVG(const std::string& path, float zoom, float bleed) = 0;
    // Exports the open document (a two-row sprite sheet of its frames when asked) and
    // returns once the image is written.
    virtual bool exportImage(const std::string& path, float zoom, bool spriteSheet) = 0;
    // Reads a document and exports a centred area of the width and aspect.
    virtual bool loadAndExportFile(const std::string& document, const std::string& image, int width,
                                   float aspect) = 0;
    // The application's script runner. Queues a script's lines without a delay between
    // them; on a fresh start they run before this returns.
    virtual bool runScriptFile(const std::string& path);
    // Queues script text, its lines delay seconds apart.
    virtual bool runScript(const std::string& text, float delay);
    // Runs the queued lines that are due after seconds more.
    virtual void updateScripting(float seconds);
    virtual bool scriptQueueEmpty() const;
    // Exports the current view as a PNG and returns once it is written.
    virtual bool exportView(const std::string& path) = 0;
};

// Every export refuses: the base of services that take only some of them.
class RefusingSelfTestServices : public SelfTestServices {
public:
    bool exportSVG(const std::string&, float, float) override { return false; }
    bool exportImage(const std::string&, float, bool) override { return false; }
    bool loadAndExportFile(const std::string&, const std::string&, int, float) override { return false; }
    bool exportView(const std::string&) override { return false; }
};

// The exports of the application: the image exports through the export engine, each
// finished before it returns, and the SVG export.
class ExportingSelfTestServices : public RefusingSelfTestServices {
public:
    explicit ExportingSelfTestServices(FavelApp& app) : mApp(app) {}
    bool exportSVG(const std::string& path, float zoom, float bleed) override;
    bool exportImage(const std::string& path, float zoom, bool spriteSheet) override;
    bool loadAndExportFile(const std::string& document, const std::string& image, int width, float aspect) override;
    bool exportView(const std::string& path) override;

private:
    FavelApp& mApp;
    bool runToTheEnd(const ExportSettings& settings);
};

// Writes the open document rendered off screen at its export size (the pixel-exact
// view of its export area) as a PNG. The shipped test documents' references are made
// with it (Resources/make_documents.cpp), as long as no exporter writes the tests'
// images. False, with a log line, when the render or the file fails.
bool writeOffscreenRender(FavelApp& app, const std::string& path);

class SelfTests : public QObject {
public:
    using Results = std::map<std::string, float>;

    // Runs on the application's one document.
    SelfTests();

    // The services used from now on; the refusing stand-in until then.
    void useServices(SelfTestServices& services) { mServices = &services; }

    // Scores every document of testFolder into outputFolder, showing a progress
    // dialog over parent; stops the render timer meanwhile and restarts it at 100 ms.
    // False, with an alert, when the user's document couldn't be kept.
    bool runImageTests(const std::string& testFolder, const std::string& outputFolder, QWidget* parent,
                       QTimer* renderTimer, Results& results);
    // The report of a run, in name order.
    static std::string report(const Results& results);
    // Queues the script; the user's document comes back once its lines have all run.
    bool runScriptTests(const std::string& scriptPath);
    bool restoringAfterScript() const { return mScriptWatch.isActive(); }
    // Remakes the preview of every sample document in folder.
    bool updateSamplePreviews(const std::string& folder);
    // Replays the document's event log on a new document: the log is kept in folder
    // first, askToSave may stop the run. With test, the user's document is kept in the
    // autosave file, the view exported before and after the replay into folder, the
    // document read back and the folder opened. The event log ends as it began.
    bool rebuildFromEventLog(const std::string& folder, bool test, const std::function<bool()>& askToSave);

private:
    bool keepUserDocument();
    void exportView(const std::string& path);
    float scoreTest(const std::string& path, const std::string& testFolder, const std::string& outputFolder,
                    const std::string& base);

    FavelApp& mApp;
    ExportingSelfTestServices mExporting;
    SelfTestServices* mServices = &mExporting;
    QTimer mScriptWatch;
};
