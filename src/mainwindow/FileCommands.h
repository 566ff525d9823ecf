#pragma once
// The window's file commands: Open, Save, Save As, the question whether to save
// unsaved changes, and the opening of any file the program reads, chosen by what its
// path names. They work on the application's document; the window that shows it
// answers through FileWindow.
#include <QString>

#include <string>

class FavelApp;
class QWidget;

// What the file commands ask of the window that shows the document.
class FileWindow {
public:
    virtual ~FileWindow() = default;

    // The parent of the save question.
    virtual QWidget* dialogParent() = 0;
    // Brings the window to the front; activate also gives it the keyboard.
    virtual void raise() = 0;
    virtual void activate() = 0;
    // The New File dialog is showing; closing it rejects it.
    virtual bool newFileDialogShowing() const = 0;
    virtual void closeNewFileDialog() = 0;
    // The document's name in the title, and the path the window stands for.
    virtual void showDocument(const QString& title, const QString& path) = 0;
    virtual void repaintCanvas(bool immediate) = 0;
    virtual void reloadGUIValues() = 0;
    virtual void effectMenusChanged() = 0;
};

class FileCommands {
public:
    FileCommands(FavelApp& app, FileWindow& window) : mApp(app), mWindow(window) {}
    FileCommands(const FileCommands&) = delete;
    FileCommands& operator=(const FileCommands&) = delete;

    // Opens a document, an image as a new document, a custom shape, a speed-paint
    // recording, a script or a shader; true when the file was taken. alreadyAsked
    // skips the save question before a document replaces the open one.
    bool openFile(const QString& path, bool alreadyAsked);
    // The Open command: the save question unless alreadyAsked or the New File dialog
    // shows, then the file dialog; false when nothing was opened.
    bool openFromDialog(bool alreadyAsked);
    // False when the user keeps the open document: Cancel, or a Save that failed or
    // was cancelled.
    bool askToSave();
    // The Save command: straight back into the image the document came from when the
    // document is that image still, else to its file, else Save As. True when written;
    // a failed save is reported and leaves the document unsaved under its name.
    bool saveFile();
    // Asks for a document path and saves there; true when written.
    bool saveAs();

    // The path of the last file opened or saved under a name, which the save question quotes.
    const QString& currentFile() const { return mCurrentFile; }
    void setCurrentFile(const QString& path) { mCurrentFile = path; }

private:
    struct Opener;
    static const Opener kOpeners[];

    bool openCustomShape(const std::string& path);
    bool openRecording(const std::string& path);
    bool runScript(const std::string& path);
    bool installShader(const std::string& path);
    bool openDocument(const std::string& path, bool alreadyAsked);
    // Save writes the document straight back into the image it was made from.
    bool savesToImage();
    // A document now under the path: the title names it.
    void nameDocument(const std::string& path, const std::string& title);

    FavelApp& mApp;
    FileWindow& mWindow;
    QString mCurrentFile = "Untitled.fvd";
};
