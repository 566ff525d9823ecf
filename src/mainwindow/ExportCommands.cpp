/*
 * Runs the export commands on the prepared settings that ExportProgress holds. exportAs and
 * exportAnimation first copy the application's last settings over them, then ask for a path unless
 * a confirmed earlier export can be repeated. Image, animation and fast exports meet in
 * exportImage, which stores the path and opens the export dialog, while XML, CSV and quick exports
 * go to the application directly. Type, path and flatten flag are shared state, so they have to be
 * set before the dialog or the start reads them.
 */
#include "mainwindow/ExportCommands.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/ModalHook.h"
#include "io/AnimationOptionsDialog.h"
#include "mainwindow/ExportProgress.h"

#include <QDialog>
#include <QStandardPaths>

#include <cstdio>
#include <utility>

namespace {

constexpr float kQuickExportWidth = 768.0f;
const char* const kImageFilters =
    "PNG Image (*.png);;Photoshop File(*.psd);;XML File(*.xml);;SVG Image(*.svg);;Comma-Separated Values(*.csv)";

// Of these types, 7 asks for a folder and 5, 6 and 8 ask for a file name.
bool isAnimationType(int type) { return type >= 5 && type <= 8; }

// Export Again preselects the format used last. The returned text has to equal one entry of
// kImageFilters, spacing included, for the file dialog to recognise it.
std::string defaultImageFilter(const ExportSettings& last, bool again)
{
    if (again && last.type == 4)
        return "Photoshop File(*.psd)";
    if (again && last.type == 1)
        return "SVG Image(*.svg)";
    return "PNG Image (*.png)";
}

} // namespace

ExportCommands::ExportCommands(ExportProgress& progress, FavelApp& app, std::function<void()> activate)
    : mProgress(progress), mApp(app), mActivate(std::move(activate))
{
}

std::string ExportCommands::documentName() const
{
    std::string name = mApp.getFilename().empty() ? "Untitled" : mApp.getFilename();
    if (name.find(".fvd") != std::string::npos)
        name.resize(name.size() - 4);
    // The folder is cut last: "/home/art.fvd" has become "/home/art" by now and gives "art". A
    // name without a slash is returned whole.
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void ExportCommands::exportAs(bool again)
{
    ExportSettings& settings = mProgress.mExportSettings;
    settings = mApp.mExport.settings;
    // Animations are repeated by their own routine, since the file dialog below offers still
    // formats.
    if (again && isAnimationType(settings.type)) {
        exportAnimation(true);
        return;
    }
    mProgress.mExportToCanvas = false;
    std::string path = settings.path;
    // The file dialog is skipped only when repeating an export that was confirmed and has a path.
    // An unconfirmed one asks again, with its old path as the suggestion.
    const bool silent = again && !settings.unconfirmed && !path.empty();
    if (!silent) {
        Loggin& log = Loggin::instance();
        const std::string folder = mApp.getDocumentDirectory(), name = documentName();
        const std::string filter = defaultImageFilter(settings, again);
        log(LOG_ECHO, "Directory:  %s.  File:  %s\n", folder.c_str(), name.c_str());
        const std::string initial = settings.path.empty() ? folder + "/" + name + ".png" : settings.path;
        log(LOG_ECHO, "Initial file:  %s.  Default filter:  %s\n", initial.c_str(), filter.c_str());
        path = Util::getSaveFileName("Export Document", initial, kImageFilters, filter);
    }
    Loggin::instance()(LOG_ECHO, "got export name %s\n", path.c_str());
    if (path.empty())
        return;
    // This has to come before exportByExtension: a silent export goes straight to
    // ExportProgress::start, which takes zoom and output size from the dialog, so the dialog must
    // already hold the copied settings.
    mProgress.reconfigureExportDialog(mApp);
    exportByExtension(path, silent);
    mActivate();
}

// Here again means that the file dialog was skipped, not just that Export Again was chosen. XML
// and CSV are written at once, without the export dialog or the progress window.
void ExportCommands::exportByExtension(const std::string& path, bool again)
{
    Loggin& log = Loggin::instance();
    ExportSettings& settings = mProgress.mExportSettings;
    const std::string extension = Util::getFileExtension(path);
    if (Util::CICompare(extension, "xml")) {
        settings.type = 3;
        log(LOG_ECHO, "Export to XML!\n");
        mApp.exportToXML(path);
        return;
    }
    if (Util::CICompare(extension, "csv")) {
        settings.type = 2;
        log(LOG_ECHO, "Export CSV~1!\n");
        mApp.exportCSV(path);
        return;
    }
    const bool svg = Util::CICompare(extension, "svg");
    if (svg)
        log(LOG_ECHO, "We gon export SVG\n");
    // An extension that is none of the known ones falls back to type 0, so "art.abc" is exported
    // as type 0 under that name.
    settings.type = svg ? 1 : Util::CICompare(extension, "psd") ? 4 : 0;
    if (again) {
        settings.path = path;
        mProgress.start(mApp);
    } else {
        exportImage(path);
    }
    if (!svg)
        log(LOG_ECHO, "Export PNG (or PSD)!\n");
}

bool ExportCommands::exportImage(const std::string& path, bool toCanvas)
{
    // The path is stored before the test, so an empty one also replaces the prepared path, though
    // the flatten flag then stays as it was.
    mProgress.mExportSettings.path = path;
    if (path.empty())
        return false;
    mProgress.mExportToCanvas = toCanvas;
    mProgress.showExportDialog(mApp);
    return true;
}

std::string ExportCommands::askForAnimationTarget(int type) const
{
    // The last settings come from the application, not from mProgress, because exportAnimation has
    // by now replaced the prepared ones with the new choice.
    const ExportSettings& last = mApp.mExport.settings;
    const std::string folder = mApp.getDocumentDirectory(), name = documentName();
    const std::string formats = type == 6 ? "PNG Image(*.png)" : "Animated GIF(*.gif);;Animated PNG(*.png)";
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Directory:  %s.  File:  %s\n", folder.c_str(), name.c_str());
    std::string initial = folder + "/" + name;
    if (type == 6 || type == 8)
        initial = Util::changeExtension(initial, "png");
    if (type == 7)
        initial = folder;
    // The last path is reused unless it was a frame folder and a file is wanted now. After
    // "/a/run.gif" of type 5, type 8 suggests "/a/run.png"; after a folder of type 7, it suggests
    // the document's name instead.
    if (!last.path.empty() && (last.type != 7 || type == 7))
        initial = last.path;
    if (type == 5)
        initial = Util::changeExtension(initial, "gif");
    if (type == 8)
        initial = Util::changeExtension(initial, "png");
    log(LOG_ECHO, "Initial file:  %s, formats = %s\n", initial.c_str(), formats.c_str());
    if (type == 7)
        return Util::getFolderName("Choose Folder for Frames", initial);
    return Util::getSaveFileName("Export Document", initial, formats, formats);
}

bool ExportCommands::declinesOverwrite(const std::string& folder) const
{
    bool clash = false;
    for (const std::string& entry : Util::listDir(folder, false)) {
        std::printf("existing file:  %s\n", entry.c_str());
        // With no slash, find_last_of returns npos, and adding 1 wraps to 0, so the whole entry is
        // kept.
        const std::string file = entry.substr(entry.find_last_of('/') + 1);
        // Frame numbers start at 1 and are padded to three digits, so three frames look for
        // "Frame001.png" to "Frame003.png".
        for (int k = 1; k <= mApp.getNumAnimationFrames() && !clash; ++k)
            if (Util::CICompare(file, Util::swf("Frame%03i.png", k))) {
                std::printf("We have one already!\n");
                clash = true;
            }
    }
    // The question appears only after a clash; an empty folder returns false without asking.
    return clash && !Util::showAlert(Util::swf("The directory %s has images that will be overwritten by this "
                                               "export.  Export anyway?",
                                               Util::escapeForAlert(folder).c_str()),
                                     true);
}

void ExportCommands::exportAnimation(bool again)
{
    ExportSettings& settings = mProgress.mExportSettings;
    settings = mApp.mExport.settings;
    // A confirmed earlier export is repeated without questions. The GL context is made current
    // before the application starts, and mExporting is set here because this path does not go
    // through ExportProgress::start.
    if (again && !settings.unconfirmed && !settings.path.empty()) {
        mProgress.canvas().makeCurrent();
        mApp.exportAgain();
        mProgress.panel().show();
        mProgress.mExporting = true;
        return;
    }
    if (!again) {
        AnimationOptionsDialog dialog(mApp, &mProgress.window());
        if (Util::runModal(dialog) != QDialog::Accepted)
            return;
        ExportSettings chosen = dialog.settings;
        // A range entered backwards is turned round, so frames 12 to 3 become 3 to 12.
        if (chosen.firstFrame > chosen.lastFrame)
            std::swap(chosen.firstFrame, chosen.lastFrame);
        settings = chosen;
    }
    const std::string path = askForAnimationTarget(settings.type);
    if (path.empty()) {
        Loggin::instance()(LOG_INFO, "Animation export canceled\n");
        return;
    }
    if (settings.type == 7 && declinesOverwrite(path))
        return;
    Loggin::instance()(LOG_ECHO, "Export animation as %s\n", path.c_str());
    exportImage(path);
}

void ExportCommands::quickExport(const std::string& path)
{
    mProgress.mExportToCanvas = false;
    ExportSettings& settings = mProgress.mExportSettings;
    settings.path = path.empty() ? "testExport.png" : path;
    // Only this copy gets the zoom for the fixed width, so the prepared settings keep their own
    // zoom. The path, however, is stored in both.
    ExportSettings quick = settings;
    quick.zoom = mApp.getZoomForCanvasPixelWidth(kQuickExportWidth);
    mProgress.canvas().repaint();
    mProgress.canvas().makeCurrent();
    if (!mApp.exportImage(quick))
        return;
    mProgress.panel().show();
    // Runs the whole export inside this call instead of on the timer, waiting for the writer after
    // each piece that leaves more to do.
    while (mApp.exportNextPiece())
        mApp.mExport.waitForWriter();
    mProgress.panel().hide();
}

void ExportCommands::fastExport()
{
    std::printf("Doing fast export\n");
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const std::string path = Util::fromQPath(desktop) + "/fastExport.png";
    std::printf("got export name %s\n", path.c_str());
    // exportImage does not look at the extension, so the type is set here; otherwise an earlier
    // SVG or PSD choice would carry over to this file.
    mProgress.mExportSettings.type = 0;
    Loggin::instance()(LOG_ECHO, "Export PNG!\n");
    exportImage(path);
    mActivate();
}

void ExportCommands::exportXML()
{
    const std::string path = Util::getSaveFileName("Save XML", mApp.getDocumentDirectory(),
                                                   "XML (*.xml);;All files (*.*)", "");
    Loggin::instance()(LOG_ECHO, "Opened %s\n", path.c_str());
    if (!path.empty())
        mApp.exportToXML(path);
}
