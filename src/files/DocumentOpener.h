#pragma once
// What the new-file and sample dialogs ask of the window that shows them.
#include <string>

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Asks the user for a document and opens it; false when none was opened.
    virtual bool openFileFromDialog() = 0;
    virtual void openFile(const std::string& path) = 0;
    // Whether the open document's unsaved work may be given up (the user may save it first).
    virtual bool askToSave() = 0;
};
