#pragma once
// The window's side of a running export: the progress panel with its Cancel button,
// and finishing an export at once by stepping it until it ends.
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QWidget;

class ExportProgress {
public:
    explicit ExportProgress(QWidget& window) : mWindow(window) {}

    // STAND-IN: for the export user interface's progress panel: a plain panel with a
    // bar, a label and Cancel, made on first use as a child of the window.
    QWidget& panel();
    bool hasPanel() const { return mPanel != nullptr; }

    // Shows fraction, clamped to 0..1, as a whole percentage and text beside it, and
    // repaints at once; nothing while the panel is missing or hidden.
    void update(float fraction, const std::string& text);
    int percentShown() const;
    // Cancel: hides the panel, resets the export job and ends a finish-now wait.
    void cancel();
    // Steps the export until step clears running; false when it was cancelled meanwhile.
    bool finishNow(const std::function<void()>& step);
    // True while finishNow waits; the menus refuse their commands meanwhile.
    bool finishing() const { return mFinishing; }

    bool running = false;
    bool cancelled = false;

private:
    QWidget& mWindow;
    QWidget* mPanel = nullptr;
    QProgressBar* mBar = nullptr;
    QLabel* mLabel = nullptr;
    bool mFinishing = false;
};
