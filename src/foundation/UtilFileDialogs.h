#pragma once
// The platform's file dialogs over the main window, on the GUI thread. Filters are
// Qt filter lists such as "XML (*.xml);;All files (*.*)"; paths come back in the
// local 8-bit encoding, empty when the dialog was cancelled. Nothing is remembered
// between calls: callers choose the folder to start in.
#include <string>
#include <vector>

namespace Util {

// Set while one of the program's file dialogs is open; the canvas ignores tablet
// events meanwhile. Other file dialogs of the main window set and clear it too.
bool fileDialogActive();
void setFileDialogActive(bool active);

std::string getOpenFileName(std::string caption, std::string folder, std::string filters);
// A folder, shown without its files; empty when cancelled.
std::string getFolderName(std::string caption, std::string folder);
// Opens a document: the caption "Open Document", in the working directory.
std::string openFileDialog(std::string filters);
std::vector<std::string> openMultipleFiles(std::string caption, std::string folder, std::string filters);
std::string getSaveFileName(std::string caption, std::string defaultPath, std::string filters,
                            std::string defaultFilter);

// What a save dialog opens with.
struct SaveDialogStart {
    std::string path;
    std::string filter;
};
// The default path and the preselected filter, made to agree: a path whose
// extension is one of the filters' preselects that filter; a path with another
// extension gets the first filter's; a path without the filters to choose from is a
// folder, ending in "/".
SaveDialogStart prepareSaveDialog(const std::string& defaultPath, const std::string& filters,
                                  const std::string& defaultFilter);

} // namespace Util
