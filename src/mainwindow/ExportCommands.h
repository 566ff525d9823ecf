#pragma once
// The export commands of the main window: Export Image, Export Animation and Export
// Again (choosing a file or a frame folder and the type by its extension), Quick
// Export, Fast Export, Save XML and the export that Flatten to Canvas Image runs.
// They fill the window's prepared export and start it through the export dialog.
#include <functional>
#include <string>

class ExportProgress;
class FavelApp;

class ExportCommands {
public:
    // activate raises the main window and repaints the canvas after a command.
    ExportCommands(ExportProgress& progress, FavelApp& app, std::function<void()> activate);

    void exportAs(bool again);
    void exportAnimation(bool again);
    // Stores the path; when it is not empty, shows the export dialog, whose OK starts
    // the export: false for an empty path. toCanvas marks Flatten to Canvas.
    bool exportImage(const std::string& path, bool toCanvas = false);
    // The export rectangle 768 pixels wide, written before it returns (to
    // "testExport.png" in the working folder for an empty path).
    void quickExport(const std::string& path);
    // The desktop's "fastExport.png".
    void fastExport();
    void exportXML();

private:
    ExportProgress& mProgress;
    FavelApp& mApp;
    std::function<void()> mActivate;

    // The document's file name without folder and ".fvd", or "Untitled".
    std::string documentName() const;
    // Starts the export the extension asks for; again writes without the dialog.
    void exportByExtension(const std::string& path, bool again);
    // The frame folder holds frames this export would overwrite, and the user declined.
    bool declinesOverwrite(const std::string& folder) const;
    std::string askForAnimationTarget(int type) const;
};
