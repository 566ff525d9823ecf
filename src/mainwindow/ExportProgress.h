#pragma once
// The window's side of a running export: the export being prepared, the modal
// progress window with its Cancel button, the start of a prepared export and the
// export timer's step, which advances the export a time budget at a time and ends it.
#include "io/ExportDialog.h"
#include "io/ExportSettings.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class ExportDialogSource;
class FavelApp;
class QDialog;
class QTimer;
class QWidget;
class Ui_ExportProgress;

class ExportProgress {
public:
    // What the export asks of the canvas: its GL context made current, and a repaint.
    struct Canvas {
        std::function<void()> makeCurrent = [] {};
        std::function<void()> repaint = [] {};
    };

    explicit ExportProgress(QWidget& window);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    void setCanvas(Canvas canvas) { mCanvas = std::move(canvas); }
    // The main window, parent of the export's dialogs.
    QWidget& window() const { return mWindow; }
    const Canvas& canvas() const { return mCanvas; }

    // The progress window: application-modal, fixed at 300 x 150, without title-bar
    // buttons and without a parent; made on first use.
    QDialog& panel();
    bool hasPanel() const { return mPanel != nullptr; }

    // Shows fraction, clamped to 0..1, as a whole percentage and text beside it, and
    // repaints at once; nothing while the window is missing or hidden.
    void update(float fraction, const std::string& text);
    int percentShown() const;
    // Cancel (the button, Escape, closing the window): hides the window, resets the
    // export job and drops a pending flatten, unless the background writer is finishing
    // the file, which then ends as it would have; ends a finish-now wait.
    void cancel();
    // Steps the export until step clears mExporting; false when it was cancelled meanwhile.
    bool finishNow(const std::function<void()>& step);
    // True while finishNow waits; the menus refuse their commands meanwhile.
    bool finishing() const { return mFinishing; }

    // Starts the prepared export (mExportSettings) with the export dialog's working
    // zoom and output size, and shows the progress window; false when it did not start.
    bool start(FavelApp& app);
    // The export timer's step (timer: the export timer, restarted after the measured time).
    void tick(FavelApp& app, QTimer* timer);
    // The export dialog, made on first use as a child of the window; its OK stores its
    // settings in mExportSettings and starts the export.
    ExportDialog& exportDialog(FavelApp& app);
    // Loads mExportSettings into the export dialog.
    void reconfigureExportDialog(FavelApp& app) { exportDialog(app).reconfigure(mExportSettings); }
    // Loads mExportSettings into the export dialog and shows it.
    void showExportDialog(FavelApp& app);
    // The export dialog run modally as a script's question, with mPromptingForExport
    // set: its OK stores the choice in mExportSettings and starts nothing. The answer
    // carries the document's zoom and anti-aliasing, unconfirmed when cancelled.
    ExportSettings promptForSettings(FavelApp& app);

    ExportSettings mExportSettings;
    bool mExporting = false;
    bool mExportCanceled = false;
    // The running export is Flatten to Canvas Image: its file replaces the document.
    bool mExportToCanvas = false;
    // The export dialog serves a script's prompt: its OK starts nothing.
    bool mPromptingForExport = false;

private:
    QWidget& mWindow;
    Canvas mCanvas;
    std::unique_ptr<QDialog> mPanel;
    std::unique_ptr<Ui_ExportProgress> mForm;
    std::unique_ptr<ExportDialogSource> mDialogSource;
    QPointer<ExportDialog> mDialog;
    bool mFinishing = false;

    // The end of an export seen by the timer: the flags cleared, the flatten applied.
    void finished(FavelApp& app);
    // Steps the export within the tick's time budget; false once it has ended.
    bool stepWithin(FavelApp& app, double budgetSeconds);
};
