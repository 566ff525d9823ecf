/*
 * Turns a path, a dialog answer or a Save command into calls on the application's document, and
 * tells the window what changed. openFile picks a handler by extension and falls back to
 * openDocument; openFromDialog gets a path from the user and then goes the same way. Before a
 * document is replaced, askToSave may run saveFile, which turns to saveAs when the document has no
 * file name, so a cancelled save dialog travels back as false and stops the opening. The
 * opened-from path decides whether Save writes a picture or a document, so openDocument and saveAs
 * record it before they set the title.
 */
#include "mainwindow/FileCommands.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"

#include <QMessageBox>
#include <QPixmap>

// The kinds of file told apart by their own extension; any other file is a document
// or an image. A folder's name never decides: "x.fvs/a.png" is a picture.
struct FileCommands::Opener {
    // Written without the dot and compared without regard to case, so "A.FVR" finds the "fvr"
    // entry.
    const char* extension;
    bool (FileCommands::*open)(const std::string& path);
};

const FileCommands::Opener FileCommands::kOpeners[] = {
    {"fvc", &FileCommands::openCustomShape},
    {"fvr", &FileCommands::openRecording},
    {"fvs", &FileCommands::runScript},
    {"frag", &FileCommands::installShader},
};

bool FileCommands::openFile(const QString& path, bool alreadyAsked)
{
    const std::string file = Util::fromQPath(path);
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "got request for file open %s\n", file.c_str());
    mWindow.raise();
    if (!Util::weCanUseFile(file)) {
        // The check fails for a missing file as well as for an unsupported one; this second look
        // only chooses which message the user gets.
        const bool exists = Util::fileExists(file);
        log(LOG_INFO, "We can't open this file....%s!\n", exists ? "wrong extension!" : "doesn't exist!");
        const std::string shown = Util::escapeForAlert(file);
        Util::showAlert(exists ? "Favels can't open the file " + shown + ".  Sorry!"
                               : "Favels can't find the file " + shown + ".  Maybe it's moved?");
        return false;
    }
    const std::string extension = Util::getFileExtension(file);
    // The first match takes the file and its result is final: a handler that fails does not fall
    // through to openDocument.
    for (const Opener& opener : kOpeners)
        if (Util::CICompare(extension, opener.extension))
            return (this->*opener.open)(file);
    return openDocument(file, alreadyAsked);
}

bool FileCommands::openCustomShape(const std::string& path)
{
    mApp.loadCustomShape(path);
    mWindow.repaintCanvas(false);
    return true;
}

// A recording replays into a new document; one that can't be read leaves the open one.
bool FileCommands::openRecording(const std::string& path)
{
    // The question comes before the recording is read, and newFile runs only when both went well.
    // A Cancel therefore leaves the logger as well as the document untouched.
    if (!askToSave() || !mApp.mSpeedPaintLogger.readFile(path))
        return false;
    mApp.newFile();
    return true;
}

// An opened script cancels the one running.
bool FileCommands::runScript(const std::string& path)
{
    mApp.mScripting.mLines.clear();
    return !mApp.runScriptFile(path, 0.01f).failed();
}

bool FileCommands::installShader(const std::string& path)
{
    // Alerts take markup, as the <BR> below shows, so a file name has to be escaped before it goes
    // into one.
    const std::string name = Util::escapeForAlert(Util::getFileSansDirectory(path));
    // Nothing that arrives from outside is installed without the user's word.
    if (!Util::showAlert("Do you want to install the shader " + name + " into your Add-Ons folder?", true, true))
        return true;
    // The result is a text with three meanings: "canceled" when the user backed out, empty on
    // success, and otherwise the error to show.
    const std::string result = mApp.addShader(path, true, false);
    if (result == "canceled")
        return true;
    if (!result.empty()) {
        Util::showAlert("There was a error importing the shader file: <BR><BR>" + Util::escapeForAlert(result));
        return false;
    }
    Util::showAlert("Successfully added shader " + name);
    mWindow.effectMenusChanged();
    return true;
}

bool FileCommands::openDocument(const std::string& path, bool alreadyAsked)
{
    // A showing New File dialog is closed in place of the save question, even when alreadyAsked is
    // false.
    if (mWindow.newFileDialogShowing())
        mWindow.closeNewFileDialog();
    else if (!alreadyAsked && !askToSave())
        return false;
    mApp.save("");
    const bool read = mApp.read(path, false);
    if (read) {
        // Must come before savesToImage, which looks at the opened-from path. With "/p/cat.png"
        // recorded and fit to be written back, the title keeps "cat.png"; a document such as
        // "cat.fvd" is titled without its extension.
        mApp.setOpenedFrom(path);
        const std::string name = Util::getFileSansDirectory(path);
        nameDocument(path, savesToImage() ? name : Util::changeExtension(name, ""));
    }
    // Runs after a failed read too, so the canvas shows whatever the document holds now.
    mWindow.repaintCanvas(false);
    return read;
}

bool FileCommands::openFromDialog(bool alreadyAsked)
{
    ScopedBlock block("openFile");
    // With the New File dialog showing, the question is skipped here and openDocument closes that
    // dialog later, once a document or an image has been chosen.
    if (!alreadyAsked && !mWindow.newFileDialogShowing() && !askToSave())
        return false;
    const std::string path = Util::getOpenFileName("Open Document", mApp.getDocumentDirectory(),
                                                   "Favel Files (*.fvd);;" + Util::imageFiles());
    Loggin::instance()(LOG_ECHO, "Opening %s\n", path.c_str());
    // An empty path means that no file was chosen. The question has been settled above, so true
    // keeps openDocument from asking a second time. The window is activated and repainted below in
    // either case.
    const bool opened = !path.empty() && openFile(Util::toQPath(path), true);
    mWindow.activate();
    mWindow.repaintCanvas(true);
    return opened;
}

bool FileCommands::askToSave()
{
    ScopedBlock block("askToSave");
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Ask to save??\n");
    // With nothing to lose there is no question, and callers may go on at once.
    if (!mApp.needsSave()) {
        log(LOG_ECHO, "No unsaved changes!\n");
        return true;
    }
    QMessageBox box(mWindow.dialogParent());
    box.setStyleSheet("QPushButton{margin-left: 5px; margin-right: 5px;}");
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
    box.setIconPixmap(QPixmap("./Resources/ui/appIcon2.png").scaledToHeight(48, Qt::SmoothTransformation));
    // The path is shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText("Save changes to " + mCurrentFile + "?");
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    Util::runModal(box);
    const QMessageBox::StandardButton reply = box.standardButton(box.clickedButton());
    log(LOG_INFO, "Message box reply:  %i\n", int(reply));
    switch (reply) {
    case QMessageBox::Discard:
        log(LOG_INFO, "Discarding changes!\n");
        return true;
    case QMessageBox::Save:
        // The outcome of the save becomes the answer. For an untitled document Save leads to
        // saveAs; cancelling that dialog gives false here, and the caller keeps the document open.
        return saveFile();
    // Cancel lands here, and so does a box that ended without a known button: in doubt the
    // document stays.
    default:
        return false;
    }
}

bool FileCommands::savesToImage()
{
    // Only a lossless picture is written back: a JPEG would lose detail on every save,
    // so a document made from one goes to Save As. A picture deeper than the
    // document's pixels would lose depth: it is saved as a document too.
    const bool png = Util::CICompare(Util::getFileExtension(mApp.getOpenedFrom()), "png");
    // The extension is compared without regard to case, so "cat.PNG" qualifies. The depth check
    // needs the picture itself and comes last, after the two other conditions have held.
    return png && mApp.canSaveCurrentDocumentAsImage() && !Util::imageFileIsDeeperThanOurs(mApp.getOpenedFrom());
}

bool FileCommands::saveFile()
{
    ScopedBlock block("saveFile");
    if (savesToImage()) {
        // An unedited picture is left as it is.
        if (!mApp.needsSave())
            return true;
        const std::string& image = mApp.getOpenedFrom();
        Loggin::instance()(LOG_ECHO, "Saving document directly as an image file\n");
        if (mApp.saveToImage(image))
            return true;
        // The image branch has to report its own failure and then stops; it does not fall back to
        // saving a document.
        Util::showAlert("Favels couldn't write the image " + Util::escapeForAlert(image) +
                        ".  The document still has its unsaved changes.");
        return false;
    }
    // A failed save reports itself.
    const std::string name = mApp.getFilename();
    // An empty name means that the document has no file yet. The GUI values are reloaded after
    // either route, whether or not the save succeeded.
    const bool saved = name.empty() ? saveAs() : mApp.save(name).ok();
    mWindow.reloadGUIValues();
    return saved;
}

bool FileCommands::saveAs()
{
    ScopedBlock block("saveAs");
    std::string folder = mApp.getDocumentDirectory();
    if (folder.empty())
        folder = Util::getDefaultSaveDir(false);
    // A document made from a picture is offered a place beside it, under its name.
    const std::string& picture = mApp.getOpenedFrom();
    const bool fromPicture = Util::isImageFile(picture);
    // A document from "/p/cat.png" starts the dialog at "/p/cat.fvd"; any other starts in the
    // document folder, or in the default save folder when there is none.
    const std::string start = fromPicture ? Util::changeExtension(picture, "fvd") : folder;
    Loggin::instance()(LOG_INFO, "Opening save dialog, starting at:  %s\n", start.c_str());
    const char* const filter = "Favel files (*.fvd)";
    std::string path = Util::getSaveFileName("Save Document", start, filter, fromPicture ? filter : "");
    if (path.empty())
        return false;
    // A typed "cat" becomes "cat.fvd", while a name that has an extension already is kept as
    // typed.
    if (Util::getFileExtension(path).empty())
        path += ".fvd";
    if (!mApp.save(path))
        return false;
    // Done only after the save succeeded. The document now belongs to the new path, so a later
    // Save no longer finds a PNG in savesToImage and writes to the document file instead of the
    // picture.
    mApp.setOpenedFrom(path);
    nameDocument(path, Util::changeExtension(Util::getFileSansDirectory(path), ""));
    mWindow.activate();
    mWindow.repaintCanvas(false);
    return true;
}

void FileCommands::nameDocument(const std::string& path, const std::string& title)
{
    mCurrentFile = Util::toQPath(path);
    mWindow.showDocument(Util::toQPath(title), mCurrentFile);
}
