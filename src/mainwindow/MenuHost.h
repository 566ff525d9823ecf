#pragma once
// What the menu commands ask of the main window: its dialogs, panels, file commands
// and canvas. The base answers as a program without a window would: nothing happens
// and every question is cancelled. The main window installs its own; tests, recorders.
#include <string>

class MenuHost {
public:
    virtual ~MenuHost() = default;

    virtual void openFile(const std::string& path) {}
    virtual void reloadGUIValues(bool full) {}
    virtual void repaintCanvas() {}
    // True while a dialog or a finishing export waits in a loop of its own; the menus
    // then refuse their commands, so that none changes the document under it.
    virtual bool waitingInLoop() const { return false; }

    // False when the dialog was cancelled.
    virtual bool showLayerPropertiesWindow(bool blend, int effect) { return false; }
    virtual void showLayerPicker() {}
    virtual void showPrefs(int tab) {}
    virtual void showSettingsTab(int tab) {}
    virtual void showTimeline() {}
    virtual void showFeedbackForm(bool modal) {}
    virtual void showLegalDialog() {}
    virtual void effectMenusChanged() {}

    // Files and export. askToSave is false when the user cancels; exportImage false
    // when the export did not start (toCanvas: Flatten to Canvas Image's, whose
    // completion replaces the document by the written image).
    virtual void importImage() {}
    virtual void quickExport() {}
    virtual void chooseCanvasImage() {}
    virtual bool askToSave() { return false; }
    virtual bool exportImage(const std::string& path, bool toCanvas) { return false; }
    // The New File dialog is made again on its next use, listing new templates.
    virtual void forgetNewFileDialog() {}

    // The timeline's own selection; false when it copied or pasted nothing.
    virtual bool timelineCopy() { return false; }
    virtual bool timelinePaste() { return false; }

    virtual void toggleFullScreen() {}
    virtual bool isFullScreen() const { return false; }
    virtual void runImageTests() {}
    // Exports the render path five seconds from now.
    virtual void exportRenderPathLater() {}
};
