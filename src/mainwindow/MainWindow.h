#pragma once
// The program's one top-level window, built from its form (MainWindow.ui): its
// construction drives start-up and its 10 ms tick drives the periodic update. The
// later areas of the window live in files of their own (MainWindow_*.cpp).
#include "color/ColorPickerHost.h"
#include "files/DocumentOpener.h"
#include "foundation/QMath.h"
#include "foundation/UpdateChecker.h"
#include "mainwindow/CursorTable.h"
#include "mainwindow/ImportCommands.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindowCanvas.h"
#include "mainwindow/MainWindowFiles.h"
#include "mainwindow/MainWindowActions.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MainWindowMenus.h"
#include "mainwindow/MiniWindowButtons.h"
#include "mainwindow/SelfTests.h"
#include "mainwindow/StyleSheets.h"
#include "mainwindow/TimelineDocking.h"
#include "mainwindow/TickClock.h"
#include "mainwindow/WindowLayout.h"
#include "panels/PanelHost.h"
#include "panels/StyleSheetTarget.h"
#include "panels/TabDragHandler.h"

#include <QColor>
#include <QCursor>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class AwesomeScreen;
class BrushEditorWidget;
class ColorAdjustmentDialog;
class ColorPicker;
class FFGItem;
class FeedbackForm;
class FloaterContainer;
class GlowWidget;
class GridWidget;
class InfoTab;
class GLWidget;
class ImageData;
class LayerPicker;
class NewFileDialog;
class PaletteWindow;
class PrefsWidget;
class PreviewWindow;
class ProTipsWindow;
class QGestureEvent;
class QTimer;
class QToolButton;
class RGBPicker;
class RenderOptions;
class SampleDialog;
class ScreenPickWidget;
class StyleSheetEditor;
class TextureTab;
class Timeline;
class ToolGroupButton;
class Ui_MainWindow;
class ToolOptionsStrip;
class ZwFloatingWindow;
class QUrl;

// Set by both quits before the application stores its state; handlers that must not
// act during the shutdown test it.
extern bool gQuitting;
// Set when the sample previews need drawing; the next tick draws them.
extern bool gNeedsSPU;
// Set once a document in the pixel display mode was loaded; the start-up tips then
// bring the Shape page forward.
extern bool gShowShapeTab;
// Set while the application is inactive and the colour picker is hidden for that reason.
extern bool gCPTempHidden;

class MainWindow : public QMainWindow, public StyleSheetTarget, public DocumentOpener {
    Q_OBJECT
public:
    static constexpr int kCursorCount = 33;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The one main window, or null before its construction has reached the form.
    static MainWindow* getMW();

    void showFirstTime();
    // The option --hide26: the newer controls of the Document page and the timeline go,
    // and the scatter amounts are 0 (MainWindow_version.cpp).
    void hide26Stuff();
    // The experimental features were turned on or off: the modes, the sample browser,
    // the version's entries and the docks are brought up to date.
    void updateInterfaceForCurrentVersion();
    void keyWasPressed();
    void gotFileOpenRequest();
    // The canvas saw a tablet event; the first one refreshes the controls.
    void weHaveATablet();
    // Opens any file the program reads (MainWindow_files.cpp); true when it was taken.
    // alreadyAsked skips the save question before a document replaces the open one; a
    // shader is installed once the user agrees.
    bool openFile(const QString& path, bool alreadyAsked);
    // File-open events, pinch zoom, the About screen's clicks, the screen dropper's keys.
    bool eventFilter(QObject* watched, QEvent* event) override;
    GLWidget* getGLWidget() const { return mGLWidget; }
    Ui_MainWindow& form() const { return *ui; }
    UpdateChecker& getUpdateChecker() { return mUpdateChecker; }
    // Asks once, at the first launch, whether the program may look for updates.
    void checkForUpdates();
    // Titles the window "Favels - " followed by the text.
    void setWindowTitle(const QString& title);

    // What the model's interface hooks call.
    // Queues a canvas repaint; immediate paints at once unless events are blocked.
    void repaintGL(bool immediate);
    // Seconds since the canvas last painted, on the profiler's clock.
    float getTimeSinceRedraw() const;
    // Re-reads the controls from the model; full also the timeline and colour pickers.
    void reloadGUIValues(bool full);
    // Page steps and positions of the canvas scroll bars from the view.
    void updateScrollBars();
    // Shows an opacity of 0..1 in the tool options' four opacity controls.
    void updateAlphaSliders(float alpha);
    // Shows the options of the tool slot; temporary leaves the tool buttons alone.
    void toolChanged(int slot, bool temporary);
    // Hands the brush preview to the brush bar of the tool options strip.
    void setBrushPreviewIcon(const ImageData& preview);
    void fileWasLoaded();
    void recentFilesChanged();
    // Each setter keeps its part and styles the window with the three parts combined
    // (MainWindow_layout.cpp).
    void setPlatformStylesheet(const std::string& qss) override;
    void setColorStylesheet(const std::string& qss) override;
    void setMainStylesheet(const std::string& qss) override;
    void setStyleSheetFromComponents();
    // The colour the style sheet defines under the name, or (-1, -1, -1, -1).
    QMath::Vec4 getDefinedColor(std::string name);
    QMath::Vec4 getHighlightColor() const { return mHighlightColor; }
    // Toggles the brush presets menu at the mouse (MainWindow_brushmenu.cpp).
    void showBrushPresetsMenuAtMouse();
    Timeline* getTimeline() const { return mTimeline; }
    LayerPicker* getLayerPicker() const { return mLayerPicker; }
    RenderOptions* getRenderOptions() const { return mRenderOptions; }
    ToolOptionsStrip& toolStrip() const { return *mToolStrip; }

    // The panels' side of the window (MainWindow_panels.cpp).
    PanelHost& panels() { return mPanels; }
    FFGItem* getFFGItem(const std::string& tab) const { return mPanels.getFFGItem(tab); }
    // A new hidden floating container holding the window, or a new empty one for null.
    FloaterContainer* addFloatingWindow(ZwFloatingWindow* floater) { return mPanels.addFloatingWindow(floater); }
    // The page titled tabName, taken from its window, in a new container at pos; null without one.
    FloaterContainer* addFloatingWindow(const std::string& tabName, QPoint pos);
    // Refreshes the interface after ms; rebuildFloaters also re-lays the floating windows.
    void refreshGUIInAMoment(int ms, bool rebuildFloaters);
    // Hides the floating windows while a dialog of a docked panel runs, and shows them again.
    void temporarilyHideFloatingWindows();
    void restoreHiddenFloatingWindows();
    // Brings the page of tab number 0 to 8 to the front.
    void showSettingsTab(const int& tab);
    // Makes the timeline dock on first use and shows it unless justMake.
    void showTimeline(bool justMake = false);
    void reloadStyleSheet();
    void setupCursors();
    // Stores the window layout and the panel positions; restoreWindowState reads them back.
    void saveWindowPositionsAndSuch();
    void restoreWindowState();
    void saveWindowState();
    // Docks the timeline in the area of its view, or floats it.
    void setTimelineDocked(bool docked);
    void adjustSizeForDock();

    // The Document, Glow and Info pages and the dialogs they lead to (MainWindow_pages.cpp).
    GridWidget* getGridWidget() const { return mGridWidget; }
    GlowWidget* getGlowWidget() const { return mGlowWidget; }
    InfoTab* getInfoTab() const { return mInfoTab; }
    // Refreshes the Info page while it shows; the canvas calls it when it paints.
    void updateInfoTab();
    // The feedback form, made once; modal runs it, else it is shown.
    void showFeedbackForm(bool modal);
    void changeGridColor();
    void changeCanvasColor();
    // Opens the picker on the box's colour (MainWindow_colors.cpp).
    void colorBox(QToolButton* box);
    void showForegroundColorPicker();
    // Repaints both colour boxes and the Color page from the model.
    void updateColorPreviews();
    // The whole-screen dropper, made on first use; its release takes the sampled colour.
    void activateScreenPicker();
    void deactivateScreenPicker(bool);
    // The image import commands (MainWindow_imports.cpp, ImportCommands.h).
    void importMultipleImages(const std::vector<std::string>& paths, bool asAnimation, bool asLayers);
    void importImage();
    void importSpriteSheet();
    void openImageInNewWindow(std::string path);
    // A new preferences dialog on the given tab; the one opened before is let go.
    void showPrefs(int tab);
    // The one colour picker that the window's clients share, a child of the window.
    ColorPickerHost& colorPickers() { return mColorPickers; }
    // The first call makes the picker hidden and connects it; later calls show it.
    void showColorPicker(bool showAlpha, bool mono);
    // Plays the sample previews of the New File dialog and the sample browser.
    void updateSamplePreviews();
    // The next tick remakes the sample documents' previews (MainWindow_about.cpp).
    void flagUpdateSamplePreviews();
    void hideAwesomeScreen();
    // The developer's "Beta/Debug" menu, which start-up leaves out (MainWindow_debug.cpp).
    void setUpDebugMenu();
    void resetProfiler();
    void exportRenderPath();
    // The self-tests (SelfTests.h): the image tests, then with andScript the script tests.
    void runUnitTests(bool andScript);
    void runScriptUnitTests();
    SelfTests& selfTests() { return mSelfTests; }

    // The New File dialog, made on first use (MainWindow_newfile.cpp); modal waits for it
    // and shows it again while a cancelled "Open Other..." asks for that. True when the
    // dialog was accepted, or shown without waiting.
    bool showNewFileDialog(bool modal, bool canCancel);
    // What the new-file and sample dialogs ask of the window.
    bool openFileFromDialog() override;
    void openFile(const std::string& path) override;
    bool askToSave() override;

    // The menus (MainWindow_menus.cpp); null until the menu bar is set up.
    MainMenus* menus() const { return mMenus.get(); }
    void setupActionWithAkt(QAction* action);
    // Puts the user's keys on the bound menu actions and the tool buttons.
    void updateShortcuts();
    // False when the layer is locked or the dialog was cancelled.
    bool showLayerPropertiesWindow(bool blend, int effect);
    void updateProgressBar(float fraction, const std::string& text);
    // Whether Adjust Again has an adjustment to repeat on a current cel.
    bool canApplyAdjustmentAgain() const;
    // The tool the fill (0), select (1) or shape (2) group button shows; -1 none.
    int groupTool(int group) const;
    ColorAdjustmentDialog* colorAdjustmentDialog() const { return mColorAdjustmentDialog; }
    // The layered and SVG exports' option forms over the window; false on Cancel.
    bool showPSDOptionsDialog(ExportSettings& settings);
    bool showSVGOptionsDialog(ExportSettings& settings);

public slots:
    // The one slot of the menu entries and tool option buttons, which it tells apart by sender.
    void menuItem();
    void menuAction(QAction* action);
    void showLayerPicker();
    // The colour adjustment dialog, made at its first use and kept, starting an
    // adjustment of the current cel; Adjust Again repeats the last kept one.
    void showColorAdjustmentDialog();
    void applyAdjustmentAgain();
    // The fill, select and shape groups' keys: the next tool of the group when it holds
    // the current tool, else the tool its button shows.
    void cycleFillTool();
    void cycleSelectTool();
    void cycleShapeTool();
    void cancelExport();
    // Steps the running export to its end; false when it was cancelled.
    bool finishExportNow(int = 0, int = 0);
    // Starts the prepared export: the export dialog's OK.
    void finishExport();
    // The export dialog run modally for a script; unconfirmed when it was cancelled.
    ExportSettings promptForExportSettings();
    // The last start-up stage: the containers and docks completed, the key bindings loaded.
    void finishInit();
    // While the program is the active application: activates the window and gives the
    // canvas the keyboard focus.
    void focusOnFavels();
    // A new Document Properties dialog, shown at once.
    void openCanvasSizeWindow();
    // The 10 ms tick.
    void update();
    // The 100 ms export tick.
    void renderNextFrame();
    // The Open, Save and Save As commands (MainWindow_files.cpp); Open is false when
    // nothing was opened.
    bool openFile();
    void saveFile();
    void saveAs();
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
    // Runs the Run Script entry that sent the signal; its what's-this text holds its path.
    void scriptMenuItem();
    // Rebuilds the effect and blend-mode menus from the shaders.
    void PFXMenuChanged();
    // The tool column's buttons and the colour swap.
    void changeTool();
    // The canvas scroll bars and the tool options' sliders.
    void toolSliderChanged(const int& value);
    // The grid, pixel-grid, glow and export-options buttons.
    void hitMiniWindowButton();
    // Paints the current cursor into a captured frame (rows bottom-up).
    void drawCursorToBuffer(ImageData& image);
    void resizeFloatingWindow();
    void miniWindowTabChanged(const int&);
    void maybeFixFloaty();
    // Containers give up their own windows.
    void removeFloatingWindow(ZwFloatingWindow*) {}
    void clickColorBoxForeground();
    void clickColorBoxBackground();
    // The shared picker's signals while the window is its client.
    void colorChanged(const QColor& colour);
    void colorAccepted();
    void colorRejected();
    // The opacity controls; a check box's state for the grid; the view menu's toggles.
    void alphaValueChanged(const int& percent);
    void setOutlines(const int& state);
    void setViewOption();
    void showAwesomeScreen();
    void awesomeClickDown();
    void showStartupTips();
    // The debug menu's one-shot entries and toggles, told apart by the sender's text.
    void debugMenuItem();
    void debugMenuItem(bool on);

signals:
    void gotFocus();
    void lostFocus();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Runs the ordinary quit; the close itself is always ignored, so a cancelled quit
    // leaves the window open.
    void closeEvent(QCloseEvent* event) override;
    // Files dragged from the desktop (MainWindow_imports.cpp); panel tabs are the tab
    // drag handler's.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ToolGroupButton* toolGroupButton(int group) const;
    // What the import commands ask of the window.
    ImportWindow importWindow();
    // A point of the window in the canvas's own pixels.
    QMath::IVec2 canvasPoint(const QPoint& windowPoint) const;
    void checkRequiredFiles();
    // The end shared by both quits: timings logged, the application's state stored,
    // the log shut down, the event loop ended with exit code 0.
    void finishQuit(bool keepAutosave, float summaryThreshold);
    // True, with a log line, while a finishing export waits in its loop.
    bool refuseQuitWhileWaiting();
    void setupMenuBar();
    void setupToolOptionsWindow();
    StyleSheets& styleSheets();
    // The form's buttons to the window's slots.
    void connectForm();
    // Gives the panels the window's services.
    void connectPanels();
    // The nine pages, each without a parent, in the two floating containers.
    void createPages();
    // The containers' share of the tick.
    void stepPanels(float dt);
    // The dialogs' and docks' share of the tick, with the capped step.
    void stepDialogs(float dt);
    // The tick's bookkeeping: modified marker, focus, dock column, canvas cursor.
    void followModel();
    // The brush bar gets the brush icon whenever the tool has rebuilt it.
    void handBrushPreview();
    void FavelsGotFocus();
    void FavelsLostFocus();
    // A pinch on the trackpad zooms; other gestures redraw.
    void gestureEvent(QGestureEvent* event);
    // Whether the screen dropper takes the key event.
    bool screenPickerTakes(QEvent* event);
    // The refresh's colour block and the pages' check marks (MainWindow_colors.cpp,
    // MainWindow_refresh.cpp).
    void refreshColors();
    void refreshPanelMarks();

    // First, so that the model reaches the window from the start of its construction.
    MainWindowHooks mHooks{*this};
    // The actions' side of the window (its hooks for the action system).
    MainWindowActions mActions{*this};
    // The generated form; its widgets belong to the window through their parents.
    std::unique_ptr<Ui_MainWindow> ui;
    // What the menus ask of the window, and the menus, made on the form.
    MainWindowMenus mMenuHost{*this};
    std::unique_ptr<MainMenus> mMenus;
    // The file commands, and what they ask of the window.
    MainWindowFiles mFileHost{*this};
    FileCommands mFiles;
    ImportCommands mImports;
    PanelHost mPanels{*this};
    GLWidget* mGLWidget = nullptr;
    // What the canvas asks of the program, installed on it once the form is built.
    MainWindowCanvas mCanvasHost;
    QTimer* mTickTimer = nullptr;
    TickClock mTickClock;
    UpdateChecker mUpdateChecker;
    QPointer<PrefsWidget> mPrefs;
    ColorPickerHost mColorPickers;
    // The options above the canvas (MainWindow_toolstrip.cpp).
    std::unique_ptr<ToolOptionsStrip> mToolStrip;
    // The hash of the brush icon last handed to the brush bar; 0 before the first.
    unsigned int lastBrushHash = 0;

public:
    // The window's state under the names the other areas of the window use.
    bool mRefreshing = false;
    QTimer* mRenderTimer = nullptr;
    QCursor mCursors[kCursorCount];
    int mCurrentCursor = 1;
    // All floating containers, in creation order (the panel host's list).
    const std::vector<FloaterContainer*>& mFloatingWindows = mPanels.containers();
    StyleSheetEditor* mStyleSheetEditor = nullptr;
    RGBPicker* mRGBPicker = nullptr;
    RenderOptions* mRenderOptions = nullptr;
    GlowWidget* mGlowWidget = nullptr;
    PreviewWindow* mPreviewWindow = nullptr;
    BrushEditorWidget* mBrushEditor = nullptr;
    GridWidget* mGridWidget = nullptr;
    TextureTab* mTextureTab = nullptr;
    PaletteWindow* mPaletteWindow = nullptr;
    InfoTab* mInfoTab = nullptr;
    ColorPicker* mColorPicker = nullptr;
    ScreenPickWidget* mScreenPicker = nullptr;
    NewFileDialog* mNewFileDialog = nullptr;
    SampleDialog* mSampleDialog = nullptr;
    Timeline* mTimeline = nullptr;
    LayerPicker* mLayerPicker = nullptr;
    ColorAdjustmentDialog* mColorAdjustmentDialog = nullptr;
    // Set while the layer properties dialog runs.
    bool mLayerPropertiesOpen = false;
    ProTipsWindow* mTipsWindow = nullptr;
    FeedbackForm* mFeedbackForm = nullptr;
    AwesomeScreen* mAwesomeScreen = nullptr;
    QMath::Vec4 mHighlightColor{0.5f, 0.5f, 0.0f, 1.0f};
    bool mWeAreFront = false;
    bool mHasTablet = false;
    int mKeyPressCount = 0;
    float mLastKeyPressTime = 0.0f;
    // The colour boxes: the box being edited (null for the grid and canvas colours),
    // what the picker edits and the colour a Cancel restores.
    QToolButton* mColorButton = nullptr;
    QToolButton* mBGColorButton = nullptr;
    QToolButton* mCurrentColorBox = nullptr;
    bool mEditingGridColor = false;
    bool mEditingCanvasColor = false;
    QColor mOldColor;
    // Who uses the shared picker (the host's record of its last client); the window's
    // colour slots act only while it is the window.
    const void*& mColorTarget = mColorPickers.mColorPickerClient;

private:
    // The objects of the window's arrangement, style and cursors (MainWindow_layout.cpp).
    CursorTable mCursorTable;
    std::unique_ptr<StyleSheets> mStyleSheets;
    WindowLayout mLayout{*this, mPanels};
    TimelineDocking mTimelineDocking{*this, mPanels, [this] { return baseMinimumHeight(); }};
    MiniWindowButtons mMiniButtons{mPanels, mRefreshing};
    TabDragHandler mTabDragHandler{mPanels};
    SelfTests mSelfTests;
    // The minimum height without the timeline: the top strip, the canvas area and a margin.
    int baseMinimumHeight() const;
};
