#pragma once
// The program's one top-level window: its construction drives start-up and its
// 10 ms tick drives the periodic update.
#include "color/ColorPickerHost.h"
#include "files/DocumentOpener.h"
#include "foundation/UpdateChecker.h"
#include "mainwindow/MainWindowActions.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/TickClock.h"
#include "panels/PanelHost.h"
#include "panels/StyleSheetTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <string>
#include <vector>

class FFGItem;
class FeedbackForm;
class FloaterContainer;
class GlowWidget;
class GridWidget;
class InfoTab;
class GLWidget;
class LayerPicker;
class NewFileDialog;
class PrefsWidget;
class QTimer;
class RenderOptions;
class Timeline;
class ZwFloatingWindow;
class QUrl;

// Set by both quits before the application stores its state; handlers that must not
// act during the shutdown test it.
extern bool gQuitting;

// STAND-IN: for the main window with its menus, panels and docks; it keeps the order
// of start-up, the two timers, the canvas and the ordinary quit.
class MainWindow : public QMainWindow, public StyleSheetTarget, public DocumentOpener {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The one main window, or null before it is constructed.
    static MainWindow* getMW();

    void showFirstTime();
    void finishInit();
    void hide26Stuff();
    void splashScreenDone();
    void keyWasPressed();
    void gotFileOpenRequest();
    // Activates the window and gives the canvas the keyboard focus.
    void focusOnFavels();
    // A file from the desktop or the command line; a shader is installed once the
    // user agrees.
    void openFile(const QString& path, bool fromDesktop);
    // Desktop file-open events.
    bool eventFilter(QObject* watched, QEvent* event) override;
    GLWidget* getGLWidget() const { return mGLWidget; }
    UpdateChecker& getUpdateChecker() { return mUpdateChecker; }

    // What the model's interface hooks call.
    // Queues a canvas repaint; immediate paints at once unless events are blocked.
    void repaintGL(bool immediate);
    // Seconds since the canvas last painted, on the profiler's clock.
    float getTimeSinceRedraw() const;
    // Re-reads the controls from the model; full also the timeline and colour pickers.
    void reloadGUIValues(bool full);
    void updateScrollBars();
    // Shows the options of the tool slot; temporary leaves the tool buttons alone.
    void toolChanged(int slot, bool temporary);
    void fileWasLoaded();
    void recentFilesChanged();
    // STAND-IN: for the window's skin loading; each setter keeps its part and styles
    // the window with the three parts in order (platform, main, colour scheme).
    void setPlatformStylesheet(const std::string& qss) override;
    void setColorStylesheet(const std::string& qss) override;
    void setMainStylesheet(const std::string& qss) override;
    // Toggles the brush presets menu at the mouse (MainWindow_brushmenu_standin.cpp).
    void showBrushPresetsMenuAtMouse();
    // STAND-IN: for the panels, which do not exist yet.
    Timeline* getTimeline() const { return nullptr; }
    LayerPicker* getLayerPicker() const { return nullptr; }
    RenderOptions* getRenderOptions() const { return nullptr; }

    // The panels' side of the window (MainWindow_panels.cpp). STAND-IN: for the page
    // table, the dock areas and the saved layout, which come with the main form; the
    // host has no pages or areas yet.
    PanelHost& panels() { return mPanels; }
    FFGItem* getFFGItem(const std::string& tab) const { return mPanels.getFFGItem(tab); }
    FloaterContainer* addFloatingWindow(ZwFloatingWindow* floater) { return mPanels.addFloatingWindow(floater); }
    // Refreshes the interface after ms; rebuildFloaters also re-lays the floating windows.
    void refreshGUIInAMoment(int ms, bool rebuildFloaters);
    // STAND-IN: for hiding the floating windows while a dialog of a docked panel runs,
    // and showing them again; there are no floating windows to hide yet.
    void temporarilyHideFloatingWindows() {}
    void restoreHiddenFloatingWindows() {}

    // The Document, Glow and Info pages and the dialogs they lead to (MainWindow_pages.cpp).
    GridWidget* getGridWidget() const { return mGridWidget; }
    GlowWidget* getGlowWidget() const { return mGlowWidget; }
    InfoTab* getInfoTab() const { return mInfoTab; }
    // Refreshes the Info page while it shows; the canvas calls it when it paints.
    void updateInfoTab();
    // The feedback form, made once; modal runs it, else it is shown.
    void showFeedbackForm(bool modal);
    // STAND-IN: for the colour pickers of the grid and canvas colours: a plain colour dialog.
    void changeGridColor();
    void changeCanvasColor();
    // STAND-IN: for importing image files as layers, which comes with the importer; it refuses.
    void importMultipleImages(const std::vector<std::string>& paths, bool, bool);
    // A new preferences dialog on the given tab; the one opened before is let go.
    void showPrefs(int tab);
    // The one colour picker that the window's clients share, made on first use as a child of the window.
    ColorPickerHost& colorPickers() { return mColorPickers; }
    void showColorPicker(bool showAlpha, bool mono) { mColorPickers.showColorPicker(showAlpha, mono); }

    // The New File dialog, made on first use (MainWindow_newfile.cpp); modal waits for it
    // and shows it again while a cancelled "Open Other..." asks for that. True when the
    // dialog was accepted, or shown without waiting.
    bool showNewFileDialog(bool modal, bool canCancel);
    // Asks for a name and saves the document as a template of that name.
    void saveAsTemplate();
    // What the new-file and sample dialogs ask of the window.
    bool openFileFromDialog() override;
    void openFile(const std::string& path) override;
    bool askToSave() override;

public slots:
    // A new Document Properties dialog, shown at once.
    void openCanvasSizeWindow();
    // The 10 ms tick.
    void update();
    // The 100 ms export tick.
    void renderNextFrame();
    // The Quit command: asks about unsaved changes (false when the user keeps the
    // document), then stores the layout and preferences, shuts the log down and ends
    // the event loop with exit code 0.
    bool hitQuit();
    // Quits without asking: the document goes to the autosave file, which the next start
    // offers to load. A failed autosave is reported and the program stays open.
    void quitWithAutosave();
    // New document: asks about unsaved changes, then the New File dialog with Cancel.
    void newFile();
    // Titles the Edit menu; the form titles it otherwise until the third tick.
    void fixEditMenu();
    // The in-program "favels" URLs; only "favels://sendfeedback" does anything.
    void handleURL(const QUrl& url);
    // Rebuilds the parts of the interface that depend on what is installed.
    void setupUIForCurrentVersion();
    // STAND-IN: for running a script of the Run Script menu; the entry's what's-this text holds its path.
    void scriptMenuItem();

protected:
    // Runs the ordinary quit; the close itself is always ignored, so a cancelled quit
    // leaves the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void checkRequiredFiles();
    // The end shared by both quits: timings logged, the application's state stored,
    // the log shut down, the event loop ended with exit code 0.
    void finishQuit(bool keepAutosave, float summaryThreshold);
    void setupMenuBar();
    void applyStylesheetPart(std::string& part, const std::string& qss);
    // Gives the panels the window's services.
    void connectPanels();
    // The containers' share of the tick.
    void stepPanels(float dt);
    // Plays the New File dialog's previews while it shows.
    void stepNewFileDialog(float dt);
    // STAND-IN: for the page table of the main form: the Document, Glow and Info pages
    // as tabs of one floating window in one container.
    void createPages();

    // First, so that the model reaches the window from the start of its construction.
    MainWindowHooks mHooks{*this};
    // The actions' side of the window (its hooks for the action system).
    MainWindowActions mActions{*this};
    GLWidget* mGLWidget = nullptr;
    QTimer* mTickTimer = nullptr;
    QTimer* mExportTimer = nullptr;
    TickClock mTickClock;
    int mKeyPresses = 0;
    float mLastKeyPress = 0.0f;
    bool mReloadingGUI = false;
    UpdateChecker mUpdateChecker;
    std::string mPlatformSheet, mMainSheet, mColorSheet;
    PanelHost mPanels{*this};
    GridWidget* mGridWidget = nullptr;
    GlowWidget* mGlowWidget = nullptr;
    InfoTab* mInfoTab = nullptr;
    FeedbackForm* mFeedbackForm = nullptr;
    QPointer<PrefsWidget> mPrefs;
    NewFileDialog* mNewFileDialog = nullptr;
    ColorPickerHost mColorPickers{this};

public:
    // Who opened the shared picker last (the host's record, declared after the host).
    const void*& mColorPickerClient = mColorPickers.mColorPickerClient;
};

