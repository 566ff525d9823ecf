/*
 * Gives the form's menu entries their behaviour: addMenuCommands registers one callable per entry
 * with the dispatcher, which runs it when that entry is the sender. The callables reach the
 * document through app() and the window's dialogs and panels through the host. Most are wrapped in
 * going, so the dispatch carries on to its redraw and refresh whatever they did. They keep plain
 * pointers to the host and to some of the form's actions, so both must live as long as the
 * dispatcher can run them.
 */
#include "mainwindow/MenuCommands.h"

#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "document/KeyFrame.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "mainwindow/MenuDispatcher.h"
#include "mainwindow/MenuHost.h"
#include "render/RenderPipeline.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QDir>

namespace {

FavelApp& app() { return FavelApp::instance(); }

// A failure is only logged, so the calling command goes on as if the folder had opened.
void openFolder(const std::string& path)
{
    if (!Util::openFileWithOS(Util::cleanupPath(path)))
        Loggin::instance()(LOG_WARN, "Couldn't open the folder %s\n", path.c_str());
}

void openWebEntry(const char* key)
{
    std::string url;
    Settings::instance().getValue(key, url);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. An empty value or a plain http address fails it and is logged instead of opened.
    if (url.rfind("https://", 0) != 0) {
        Loggin::instance()(LOG_WARN, "No https address for %s in Resources/defaults.txt\n", key);
        return;
    }
    Util::openURL(url);
}

// The summary of a long run can be too big for one log line.
void revealLogFile()
{
    const quickprof::Profiler& profiler = quickprof::Profiler::instance();
    const std::string summary = profiler.getSortedSummary(quickprof::PERCENT, 0.02f);
    // A summary of 14999 bytes is still logged in full; from 15000 on only its size is.
    if (summary.size() > 14999)
        Loggin::instance()(LOG_INFO, "Runtime summary is too big:  %i bytes\n", int(summary.size()));
    else
        Loggin::instance()(LOG_INFO, "Runtime Summary:(Level %i)%s\n", profiler.level(), summary.c_str());
    // Comes after the summary is logged, so that the folder is opened on a log that has been given
    // it.
    openFolder(Loggin::logDirectory());
}

// Asks for a name, copies a template to the add-ons shader folder under it, registers the new file
// and opens the folder. Each early return before the file is created leaves the folder and the
// catalogue as they were.
void createShader(bool blend, MenuHost& host)
{
    std::string typed;
    if (!Util::askForTextInput(blend ? "Enter a name for your new blend shader."
                                     : "Enter a name for your new effect shader.",
                               typed, true))
        return;
    const std::string name = shaderFileNameFrom(typed);
    // A name can be typed and still come out empty: "../" loses its slash and then its two dots.
    if (name.empty())
        return;
    const std::string folder = Util::addOnsDirectory() + "Shaders/";
    const std::string path = Util::changeExtension(folder + name, "frag");
    // Tested on the final path, after the extension is set, so typing "Glow" is checked against
    // Glow.frag.
    if (Util::fileExists(path)) {
        Util::showAlert("There is already a shader named " + Util::escapeForAlert(Util::getFileSansDirectory(path))
                        + ".  Please choose another name.");
        return;
    }
    // The template paths are relative, so they are found only while the working directory is the
    // one that holds Resources.
    const char* templ = blend ? "./Resources/Shaders/Blend Modes/Normal.frag" : "./Resources/Shaders/Pass-Through.frag";
    if (!Util::createFileIfNecessary(path, templ, true)) {
        Util::showAlert("Couldn't write the new shader " + Util::escapeForAlert(path));
        return;
    }
    app().addShader(path, false, false);
    openFolder(folder);
    // Told last, when the shader has already been added, so that menus rebuilt from the catalogue
    // can list it.
    host.effectMenusChanged();
}

void importShader(MenuHost& host)
{
    // A reference into the catalogue: the assignment below changes the stored folder, and the next
    // import dialog starts there. It is remembered even when the import is then canceled or fails.
    std::string& folder = app().getShaderCatalogue().lastShaderFolder;
    const std::string path = Util::getOpenFileName("Choose a fragment shader file", folder, "Shader Files (*.frag)");
    if (path.empty())
        return;
    folder = Util::getDirectoryForFile(path);
    // The answer has three meanings: "canceled" ends quietly, an empty string is success, and
    // anything else is the error text shown to the user.
    const std::string result = app().addShader(path, true, false);
    if (result == "canceled")
        return;
    if (result.empty())
        host.effectMenusChanged();
    else
        Util::showAlert("There was a error importing the shader file: <BR><BR>" + Util::escapeForAlert(result));
}

void copy(MenuHost& host)
{
    // The order decides who copies. A pixel or cell selection goes straight to the document, and
    // the || then keeps the timeline from being asked at all. With neither, the timeline gets the
    // first chance and the document copies only if it took nothing.
    if (PixelBrush::hasPixelSelection() || app().hasFavelSelection() || !host.timelineCopy())
        app().requestCopy(false);
}

void paste(MenuHost& host)
{
    // Unlike copy, this looks at no selection: the timeline is always asked first, and the
    // document pastes only when it declines.
    if (!host.timelinePaste())
        app().paste();
}

void makeEmptyCel()
{
    if (!Util::showAlert("Are you sure you want to discard this key cel and all its contents?", true, true))
        return;
    FavelApp& a = app();
    const int layer = a.getCurrentLayer();
    // Guards the celInLayer lookup below. With three layers the indexes 0 to 2 are looked up,
    // while -1 or 3 skips the lookup and passes -1 to removeCel.
    const bool hasLayer = layer >= 0 && layer < a.getLayerCount();
    a.removeCel(hasLayer ? a.getKeyFrame(a.getCurrentFrame()).celInLayer[layer] : -1);
}

// The export writes the image; the flag makes its completion replace the document.
bool flattenToCanvasImage(MenuHost& host)
{
    // Answering no here, or cancelling the save question that follows, returns false, which ends
    // the dispatch without a redraw. The save question comes before the export because the
    // completed export replaces the document.
    if (!Util::showAlert("This will export your current image to the canvas background and clear everything else in "
                         "the document.  It is NOT undo-able except by re-opening your document.  Make sure you "
                         "export with as high of resolution as your final product.  Continue?",
                         true))
        return false;
    if (!host.askToSave())
        return false;
    Loggin::instance()(LOG_ECHO, "Flatten to canvas!\n");
    host.repaintCanvas();
    // The image goes to a fixed file name in the log folder, so each flatten uses the same path.
    // The true marks the export as the one whose result becomes the canvas.
    host.exportImage(Util::cleanupPath(Loggin::logDirectory() + "/tempExport.png"), true);
    return true;
}

void saveAsTemplate(MenuHost& host)
{
    std::string name;
    // Accepting the dialog with an empty name counts as cancelling, so no template without a name
    // is written.
    if (!Util::askForTextInput("Please enter a name for this template.  The document will be available in the New "
                               "File dialog.",
                               name, true) ||
        name.empty())
        return;
    // Dropping the dialog makes its next use build it again, which is how the new template gets
    // listed.
    host.forgetNewFileDialog();
    app().saveAsTemplate(Util::changeExtension(name, "fvd"));
}

} // namespace

void runScriptEntry(const QObject* sender)
{
    // Logged before the cast, so a sender that is not a menu entry still leaves a trace; a null
    // sender logs an empty name.
    Loggin::instance()(LOG_ECHO, "Script Menu:  %s\n", sender ? sender->objectName().toLocal8Bit().constData() : "");
    const auto* entry = qobject_cast<const QAction*>(sender);
    if (!entry)
        return;
    const std::string path = entry->whatsThis().toLocal8Bit().toStdString();
    // The menu was filled earlier, so the file may have been moved or deleted since then.
    if (!Util::fileExists(path)) {
        Util::showAlert("There was an error running the script " + Util::escapeForAlert(path));
        return;
    }
    app().runScriptFile(path, 0.1f);
}

bool warnIfLayerLocked()
{
    if (!app().currentLayerLocked())
        return false;
    app().showWarning("The selected layer is locked.");
    return true;
}

std::string shaderFileNameFrom(const std::string& typed)
{
    std::string name;
    for (char c : typed)
        if (c != '/' && c != '\\')
            name += c;
    // Searches from the start again after each removal, because erasing a pair can leave another:
    // "...." becomes ".." and then nothing. Separators are gone by now, so ".\./x" has already
    // become "..x" and ends as "x". A single dot stays, as in "my.glow".
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find(".."))
        name.erase(at, 2);
    return name;
}

void addMenuCommands(MenuDispatcher& dispatcher, Ui_MainWindow& ui, MenuHost& host)
{
    // The callables run long after this function has returned, so they copy this pointer instead
    // of capturing the local reference.
    MenuHost* h = &host;
    const auto add = [&dispatcher](const QAction* action, MenuDispatcher::Command command) {
        dispatcher.addCommand(action, std::move(command));
    };
    // Takes a function rather than a string, so the path is worked out when the entry is chosen.
    // The entries built on the current directory therefore follow a later change of it.
    const auto folder = [](std::function<std::string()> path) { return going([path] { openFolder(path()); }); };
    // A checkable entry whose setting follows its check state.
    const auto follows = [&add](QAction* action, std::function<void(bool)> set) {
        // Qt flips a checkable action before it emits triggered, so isChecked already gives the
        // new state here.
        add(action, going([action, set] { set(action->isChecked()); }));
    };

    // File
    add(ui.actionQuick_Export, going([h] { h->quickExport(); }));
    add(ui.actionImport_Image, going([h] { h->importImage(); }));
    add(ui.actionPreferences, going([h] { h->showPrefs(0); }));
    add(ui.actionConfigure_Keys, going([h] { h->showPrefs(2); }));
    add(ui.actionConfigure_Radial_Menu, going([h] { h->showPrefs(1); }));
    add(ui.actionReveal_Backups_Folder, folder([] { return Loggin::logDirectory() + "/backups"; }));
    add(ui.actionClearRecents, going([] { Prefs::instance().clearRecentFiles(); }));
    // Second entries run late in the dispatch, after any recent file and the outline mode, but
    // still before the closing redraw.
    dispatcher.addSecondEntry(ui.actionSave_As_Template, going([h] { saveAsTemplate(*h); }));
    // The selection tools' kind: cells or pixels.
    dispatcher.addSecondEntry(ui.mSelectFavelsBox, going([] { PixelBrush::selectFavels = true; }));
    dispatcher.addSecondEntry(ui.mSelectPixelsBox, going([] { PixelBrush::selectFavels = false; }));

    // Edit
    add(ui.actionUndoo, going([] {
            // Lives until the lambda returns, so it covers the undo but is gone before the
            // dispatcher refreshes the controls.
            const Util::GUISuspender suspended;
            app().undo(false);
        }));
    const auto redo = going([] {
        const Util::GUISuspender suspended;
        app().redo(false);
    });
    add(ui.actionRedoo, redo);
    add(ui.actionAlt_Redo, redo);
    add(ui.actionCut, going([] { app().requestCopy(true); }));
    add(ui.actionCopy, going([h] { copy(*h); }));
    add(ui.actionPaste, going([h] { paste(*h); }));
    // Added without going, because its own answer must reach the dispatcher: a cancelled flatten
    // ends the dispatch.
    add(ui.actionFlattenCanvas, [h] { return flattenToCanvasImage(*h); });
    add(ui.actionShuffle, going([] { app().shuffle(); }));
    add(ui.actionShuffle_Shape_Settings, going([] { app().shuffleShapeSettings(); }));
    add(ui.actionFocus_on_Selection, going([] { app().updateFocusAreaFromSelection(); }));

    // View
    follows(ui.actionShow_Histogram, [](bool on) { app().frameDriver().showHistogram = on; });
    add(ui.actionLayers, going([h] { h->showLayerPicker(); }));
    add(ui.actionShow_Timeline, going([h] { h->showTimeline(); }));
    // The position in this array is the tab number handed to showSettingsTab: actionColorPicker
    // opens 0, actionModes 1 and actionInfo 8. Reordering the entries makes them open other tabs.
    const QAction* pages[] = {ui.actionColorPicker, ui.actionModes, ui.actionGlow,
                              ui.actionDocSettings, ui.actionTexturing, ui.actionShow_Color_Palette,
                              ui.actionPreview, ui.actionPixel_Brush_Editor, ui.actionInfo};
    for (int tab = 0; tab < int(std::size(pages)); ++tab)
        add(pages[tab], going([h, tab] { h->showSettingsTab(tab); }));
    QAction* fullscreen = ui.actionFullscreen;
    // The check mark is taken from the window after the toggle, not from the click, so it shows
    // the state really reached. setChecked does not emit triggered, so this does not run the
    // command again.
    add(fullscreen, going([h, fullscreen] {
            h->toggleFullScreen();
            fullscreen->setCheckable(true);
            fullscreen->setChecked(h->isFullScreen());
        }));

    // Layers
    add(ui.actionNew_Image_Layer, going([h] { h->chooseCanvasImage(); }));
    add(ui.actionFlattenTransparency, going([] { app().flattenImage(); }));
    // The layer is read when the entry is chosen. The flag is what tells this entry from the clip
    // mask one below.
    add(ui.actionApply_Layer_Mask, going([] { app().bakeLayerMask(app().getCurrentLayer(), false); }));
    add(ui.actionApply_Clip_Mask, going([] { app().bakeLayerMask(app().getCurrentLayer(), true); }));
    add(ui.actionApply_Layer_Transform, going([] { app().bakeLayerTransform(app().getCurrentLayer()); }));

    // Effects and Developer
    add(ui.actionImport_Shader, going([h] { importShader(*h); }));
    add(ui.actionReload_Shaders, going([] { app().reloadShaders(); }));
    add(ui.actionOpen_Shaders_Folder, folder([] { return Util::addOnsDirectory() + "Shaders"; }));
    add(ui.actionOpen_Built_In_Shaders_Folder,
        folder([] { return QDir::currentPath().toLocal8Bit().toStdString() + "/Resources/Shaders"; }));
    add(ui.actionOpen_Dev_Shaders_Folder,
        folder([] { return QDir::currentPath().toLocal8Bit().toStdString() + "/Add-Ons/Shaders"; }));
    add(ui.actionShow_Shader_Log, folder([] { return Loggin::logDirectory(); }));
    // Flips the stored preference instead of reading a check state, so the entry need not be
    // checkable. setCallback comes after the flip so that it sees the new value.
    add(ui.actionShow_Shader_Errors, going([] {
            Prefs& prefs = Prefs::instance();
            prefs.ShowShaderErrors = !prefs.ShowShaderErrors;
            prefs.setCallback();
        }));
    add(ui.actionCreate_Effect, going([h] { createShader(false, *h); }));
    add(ui.actionCreate_Blend_Mode, going([h] { createShader(true, *h); }));

    // Animation
    add(ui.actionMake_Key_Cel, going([] { app().createCelAt(app().getCurrentLayer(), app().getCurrentFrame(), false); }));
    // makeEmptyCel returns nothing, so going reports true even when the user declines, and the
    // dispatch still ends with its refresh.
    add(ui.actionMake_Empty_Cel, going(makeEmptyCel));
    add(ui.actionAdd_Next_Key_Cel, going([] { app().addCelToRight(false); }));
    add(ui.actionInsert_Multiple_Frames, going([] { app().addMultipleFrames(); }));

    // Help and the web
    // Each opens the https address of its settings key.
    const std::pair<const QAction*, const char*> webEntries[] = {
        {ui.actionFavels_Support, "supportPage"},
        {ui.actionFavels_Tutorials, "tutorialsPage"},
        {ui.actionHotkey_List, "hotkeyGuidePage"},
        {ui.actionMaker_Website, "makerHomePage"},
        {ui.actionDownload_More_Shaders, "shaderLibraryPage"},
        {ui.actionIntroduction_to_Shaders, "shaderTutorialPage"},
    };
    // The key = key form copies the pointer out of the structured binding, which C++17 does not
    // let a lambda capture by name. The pointer outlives the local array because it refers to a
    // string literal.
    for (const auto& [action, key] : webEntries)
        add(action, going([key = key] { openWebEntry(key); }));
    add(ui.actionSubmitFeedback, going([h] { h->showFeedbackForm(true); }));
    add(ui.actionReveal_Log_File, going(revealLogFile));
    add(ui.actionOpen_Add_Ons_Folder, folder([] { return Util::addOnsDirectory(); }));
    add(ui.actionRelease_Notes, going([] {
            Loggin::instance()(LOG_ECHO, "Show release notes\n");
            app().showReleaseNotes();
        }));
    add(ui.actionLegal_Stuff, going([h] {
            Loggin::instance()(LOG_ECHO, "Show legal stuff\n");
            h->showLegalDialog();
        }));

    // Diagnostics
    add(ui.actionRun_Image_Tests, going([h] {
            if (Util::showAlert("Running image tests will take a couple minutes and Favels may not be responsive "
                                "during this time.  Continue?",
                                true))
                h->runImageTests();
        }));
    add(ui.actionExport_Render_Path, going([] { app().exportRenderSteps(); }));
    add(ui.actionExport_Render_Path_5s, going([h] { h->exportRenderPathLater(); }));
    follows(ui.actionForce_Turbo_Mode, [](bool on) { app().frameDriver().forceTurbo = on; });
    follows(ui.actionTablet_Event_Logging, [](bool on) { Loggin::instance().setTabletLogging(on); });
    follows(ui.actionEnable_GL_Profiling, [](bool on) { app().mGLProfiling = on; });
    // Inverted, because the entry is worded as a negative: checked means cachingEnabled is false.
    follows(ui.actionDisable_Caching, [](bool on) { app().getRenderPipeline().cachingEnabled = !on; });
}
