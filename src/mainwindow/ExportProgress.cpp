/*
 * Takes a prepared export from the dialog's OK to its end. start hands the settings to the
 * application and shows the progress window, and tick then advances the work in short slices until
 * finished clears the state and applies a pending flatten. cancel can arrive between slices,
 * through the window or while finishNow pumps events. These steps share mExporting,
 * mExportCanceled and mExportToCanvas, and the window's visibility also counts: once it is hidden,
 * finished skips the flatten.
 */
#include "mainwindow/ExportProgress.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/Profiler.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "mainwindow/ExportDialogSource.h"
#include "mainwindow/ExportOptions.h"
#include "ui_ExportProgress.h"

#include <QApplication>
#include <QDialog>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// A tick renders for at most this long; the next comes after the time it took.
constexpr double kTickBudget = 0.2;
constexpr int kMinInterval = 100, kMaxInterval = 300;

double clockSeconds() { return double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6; }

// Escape and closing the window are Cancel: QDialog would hide the window first, and
// a hidden window ends an export without its Flatten to Canvas step.
class ProgressPanel : public QDialog {
public:
    ProgressPanel(std::function<void()> cancel)
        : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint),
          mCancel(std::move(cancel))
    {
    }
    void reject() override { mCancel(); }

private:
    std::function<void()> mCancel;
};

} // namespace

ExportProgress::ExportProgress(QWidget& window) : mWindow(window) {}

// The dialog goes before the source it reads.
ExportProgress::~ExportProgress() { delete mDialog.data(); }

ExportDialog& ExportProgress::exportDialog(FavelApp& app)
{
    // mDialog is a QPointer, so it turns null if the parent window deletes the dialog, and the
    // next call builds a new one. The source is made first because the dialog keeps using it.
    if (!mDialog) {
        std::printf("************CREATE EXPORT DIALOG*********\n");
        mDialogSource = std::make_unique<ExportDialogSource>(app, [this] { mCanvas.makeCurrent(); });
        ExportDialog::Host host;
        host.askPSDOptions = [this](ExportSettings& s) { return showPSDOptionsDialog(s, &mWindow); };
        host.askSVGOptions = [this](ExportSettings& s) { return showSVGOptionsDialog(s, &mWindow); };
        // The settings are stored before start is called. During a script's prompt start refuses,
        // yet the choice is kept, which is what promptForSettings relies on.
        host.startExport = [this, &app](const ExportSettings& s) {
            mExportSettings = s;
            start(app);
        };
        mDialog = new ExportDialog(&mWindow, *mDialogSource, std::move(host));
    }
    return *mDialog;
}

void ExportProgress::showExportDialog(FavelApp& app)
{
    reconfigureExportDialog(app);
    exportDialog(app).show();
}

ExportSettings ExportProgress::promptForSettings(FavelApp& app)
{
    bool accepted = false;
    {
        // The flag is restored when this block ends, so a later OK in the same dialog starts
        // exports again.
        const QScopedValueRollback<bool> prompting(mPromptingForExport, true);
        showExportDialog(app);
        accepted = Util::runModal(exportDialog(app)) == QDialog::Accepted;
    }
    const DocData& doc = app.getDocData();
    ExportSettings answer;
    // Only a vector document sets the zoom: 16 pixels per cell at scale 2 give 32. Otherwise the
    // default of ExportSettings stands.
    if (doc.vectorMode)
        answer.zoom = float(doc.pixelsPerCell) * float(doc.pixelScale);
    answer.aaFactor = doc.antiAliasOff ? 1 : 2;
    answer.unconfirmed = !accepted;
    return answer;
}

QDialog& ExportProgress::panel()
{
    if (!mPanel) {
        mPanel = std::make_unique<ProgressPanel>([this] { cancel(); });
        mForm = std::make_unique<Ui_ExportProgress>();
        mForm->setupUi(mPanel.get());
        mPanel->setFixedSize(300, 150);
        // The panel is the connection's context object, so the connection ends with it.
        QObject::connect(mForm->Cancel, &QPushButton::clicked, mPanel.get(), [this] { cancel(); });
    }
    return *mPanel;
}

void ExportProgress::update(float fraction, const std::string& text)
{
    ScopedBlock block("updateProgressBar");
    if (!mPanel || mPanel->isHidden())
        return;
    // The cast cuts off the fraction: 0.999 shows 99, and 1.2 is clamped first and shows 100.
    mForm->mExportProgressBar->setValue(int(std::clamp(fraction, 0.0f, 1.0f) * 100.0f));
    mForm->mExportProgressLabel->setText(QString::fromStdString(text));
    mPanel->repaint();
}

// Gives -1 until the progress window has been made.
int ExportProgress::percentShown() const { return mForm ? mForm->mExportProgressBar->value() : -1; }

void ExportProgress::cancel()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Clicked cancel export!\n");
    FavelApp& app = FavelApp::instance();
    // Once the background writer is saving, nothing is changed: the window stays up and the flags
    // are left for the normal end.
    if (app.savingInThread())
        return;
    if (mPanel)
        mPanel->hide();
    app.cancelExport();
    log(LOG_ECHO, "Export canceled!\n");
    mExporting = false;
    mExportCanceled = true;
    // A cancelled flatten leaves the document as it was.
    mExportToCanvas = false;
}

// Blocks until the export ends, so step has to clear mExporting at some point, or only a cancel
// ends the loop.
bool ExportProgress::finishNow(const std::function<void()>& step)
{
    mExporting = true;
    panel().show();
    mExportCanceled = false;
    const QScopedValueRollback<bool> waiting(mFinishing, true);
    while (mExporting) {
        // Handling events here lets the Cancel button work during the wait. The flag is tested
        // straight afterwards, so no step runs on a cancelled export and the result is false.
        QApplication::processEvents();
        if (mExportCanceled) {
            Loggin::instance()(LOG_ECHO, "Exporting canceled while finishingExportNow\n");
            return false;
        }
        step();
    }
    return true;
}

bool ExportProgress::start(FavelApp& app)
{
    if (mPromptingForExport)
        return false;
    const ExportSettings& working = exportDialog(app).workingSettings();
    // Anti-aliasing follows the document, replacing what the settings held: factor 1 when it is
    // off, otherwise 2.
    mExportSettings.aaFactor = app.getDocData().antiAliasOff ? 1 : 2;
    mExportSettings.glowOnly = false;
    mExportSettings.zoom = working.zoom;
    mExportSettings.outputWidth = working.outputWidth;
    mExportSettings.outputHeight = working.outputHeight;
    // SVG is written within this call, so it neither sets mExporting nor shows the progress
    // window.
    if (mExportSettings.type == 1) {
        Loggin::instance()(LOG_INFO, "Exported SVG to %s!\n", mExportSettings.path.c_str());
        return app.exportSVG(mExportSettings.path, mExportSettings);
    }
    mExporting = true;
    mCanvas.repaint();
    mCanvas.makeCurrent();
    if (!app.exportImage(mExportSettings)) {
        Loggin::instance()(LOG_ECHO, "Couldn't export the image for some reason\n");
        // Both flags are taken back, so that a later export is not mistaken for this flatten.
        mExporting = false;
        mExportToCanvas = false;
        return false;
    }
    panel().show();
    update(0.0f, "Favporting...");
    return true;
}

bool ExportProgress::stepWithin(FavelApp& app, double budgetSeconds)
{
    // The deadline is checked only after a piece, so at least one is always tried and the last may
    // overrun: with a budget of 0.2 s and pieces of 0.15 s, two are drawn in 0.3 s. Running out of
    // time still returns true, as does stopping for the background writer.
    const double start = clockSeconds(), deadline = start + budgetSeconds;
    int drawn = 0;
    bool more = true;
    do {
        more = app.exportNextPiece();
        drawn += more ? 1 : 0;
    } while (more && !app.savingInThread() && clockSeconds() < deadline);
    if (drawn > 0)
        std::printf("Drew %i chunks in %.2f ms\n", drawn, (clockSeconds() - start) * 1000.0);
    return more;
}

void ExportProgress::finished(FavelApp& app)
{
    mExportCanceled = false;
    if (mExporting)
        std::printf("Done exporting!\n");
    mExporting = false;
    // With the window already hidden there is nothing left to close, and a pending flatten is not
    // applied.
    if (!mPanel || mPanel->isHidden())
        return;
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Export finished!\n");
    // The document is cleared only when the file was really written; a failed export leaves it
    // untouched.
    if (mExportToCanvas && app.mExport.written) {
        log(LOG_ECHO, "Finished exporting to canvas.  Loading background image\n");
        app.clear(true, true, false);
        app.loadCanvasImage(mExportSettings.path, true);
    }
    mExportToCanvas = false;
    mPanel->hide();
}

void ExportProgress::tick(FavelApp& app, QTimer* timer)
{
    if (!mPanel)
        return;
    // Remembered before the timer is stopped, so that a timer which was not running is not started
    // below. It is also false for a null timer.
    const bool wasActive = timer && timer->isActive();
    ScopedBlock block("renderNextFrame");
    app.setBlocked(true);
    mCanvas.makeCurrent();
    if (timer)
        timer->stop();
    const double start = clockSeconds();
    if (!stepWithin(app, kTickBudget))
        finished(app);
    // Progress up to 1 is rendering and fills the first 90 percent, so 0.5 shows 45. Anything
    // above 1 is the saving stage and stays at 95.
    const float p = app.getExportProgress();
    if (p <= 1.0f)
        update(p * 0.9f, "Favporting...");
    else
        update(0.95f, "Saving Image");
    const double elapsed = clockSeconds() - start;
    if (mPanel->isVisible() && mExporting && !app.savingInThread())
        Loggin::instance()(LOG_ECHO, "Render frame took %.3fs\n", elapsed);
    app.setBlocked(false);
    // The pause matches the time the tick took, within the limits, leaving the interface a similar
    // share: 0.25 s gives 250 ms, 0.05 s gives 100 and 0.6 s gives 300.
    if (wasActive)
        timer->start(int(std::min(double(kMaxInterval), std::max(double(kMinInterval), elapsed * 1000.0))));
    // The window is raised only while this application is in front, so an export does not take the
    // focus from another program.
    if (Util::weAreFrontApp() && mPanel->isVisible())
        mPanel->activateWindow();
}
