/*
 * Brings pictures into the document from menu commands and from file drags, and passes other
 * dropped files on to the window's open hook. The import commands ask for a path, read and check
 * the pixels, and then run a modal dialog, all under a guard that holds back autosave. A drag runs
 * from dragEnter through dragMove to dragLeave or drop, with the preview kept by the application
 * and not here. A drop sorts by number and type: several files go to importMultipleImages, one
 * picture becomes a layer at the mouse, and one other file is opened later from the event loop.
 */
#include "mainwindow/ImportCommands.h"

#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/ModalHook.h"
#include "io/ImageFiles.h"
#include "io/ImportDialog.h"
#include "io/MultiImageReaders.h"
#include "io/SpriteSheetImportDialog.h"
#include "render/GLResources.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

#include <cstdio>

namespace {

// Handed to addImageAsLayer where a picture comes without a drop point.
const QMath::IVec2 kNoPosition(9999, 9999);

// Extensions are given without the dot, and case doesn't matter: "A.GIF" matches "gif".
bool hasExtension(const std::string& path, std::initializer_list<const char*> extensions)
{
    const std::string extension = Util::getFileExtension(path);
    for (const char* wanted : extensions)
        if (Util::CICompare(extension, wanted))
            return true;
    return false;
}

// A picture that could not be read is reported; nothing is imported then.
bool readable(const ImageData& image, const std::string& path)
{
    if (image.valid && image.hasPixels())
        return true;
    Util::showAlert("Favels couldn't load the image " + Util::escapeForAlert(path) + " for some reason :-/");
    return false;
}

// An unset hook counts as no widget, so the result can go straight into a dialog's parent
// argument.
QWidget* widget(const std::function<QWidget*()>& which) { return which ? which() : nullptr; }

// Keeps the periodic autosave away while an import dialog is open.
class ImportInProgress {
public:
    // This is a plain flag and not a count: the first guard to end clears it, so two guards must
    // not overlap.
    explicit ImportInProgress(FavelApp& app) : mApp(app) { mApp.mImportInProgress = true; }
    ~ImportInProgress() { mApp.mImportInProgress = false; }
    ImportInProgress(const ImportInProgress&) = delete;
    ImportInProgress& operator=(const ImportInProgress&) = delete;

private:
    FavelApp& mApp;
};

} // namespace

void ImportCommands::importMultipleImages(const std::vector<std::string>& paths, bool asAnimation, bool asLayers)
{
    if (paths.empty())
        return;
    if (paths.size() == 1) {
        // A single file is checked for being an image and otherwise dropped without a message. The
        // two layer and animation flags play no part for one file.
        if (Util::whatTypeIs(paths.front()) != Util::FILE_TYPE_IMAGE)
            return;
        mApp.addImageAsLayer(paths.front(), kNoPosition);
        if (mWindow.documentPanelChanged)
            mWindow.documentPanelChanged();
        return;
    }
    // Animated GIFs and layered PSDs bring their own frames and layers.
    bool eachItsOwn = false;
    // One such file decides for the whole set: with "a.png" and "b.gif" both go through
    // addImageAsLayer, and the user is not asked about layers or animation.
    for (const std::string& path : paths)
        eachItsOwn = eachItsOwn || hasExtension(path, {"gif", "psd"});
    if (eachItsOwn) {
        // The linker has to live across the whole loop so that the added layers fall into one
        // group.
        UndoLinker group(mApp, "Import image", false);
        for (const std::string& path : paths)
            mApp.addImageAsLayer(path, kNoPosition);
        return;
    }
    bool animation = asAnimation;
    // Asked only when the caller chose neither; if both flags are set, animation wins. Answer 1 is
    // the second button, "Animation", and any other answer gives layers.
    if (!asAnimation && !asLayers)
        animation = Util::showMultichoiceAlert("Would you like to load these images as layers or a single-layer "
                                               "animation?",
                                               "Layers", "Animation") == 1;
    mApp.addImages(paths, animation);
}

std::string ImportCommands::askForImage(const char* caption)
{
    const std::string path = Util::getOpenFileName(caption, mApp.getDocumentDirectory(), Util::imageFiles());
    Loggin::instance()(LOG_ECHO, "Got filename:  \"%s\"\n", path.c_str());
    return path;
}

void ImportCommands::importImage()
{
    // Set before the file dialog opens, so it covers both dialogs, and lifted again on each of the
    // early returns.
    ImportInProgress suspended(mApp);
    const std::string path = askForImage("Import Image");
    if (path.empty())
        return;
    std::vector<ImageData> frames;
    if (hasExtension(path, {"gif"}))
        frames = Util::readAnimatedGIF(path);
    else
        frames.push_back(Util::loadImage(path, false));
    // An empty list has no front to look at, so a blank ImageData takes its place. Of an animation
    // only the first frame is checked.
    if (!readable(frames.empty() ? ImageData() : frames.front(), path))
        return;
    ImportDialog dialog(mApp, widget(mWindow.parent), widget(mWindow.canvas));
    dialog.begin();
    dialog.setData(frames);
    // The result is not looked at: the dialog was given the application to work on, so nothing is
    // left to collect here, unlike in importSpriteSheet.
    Util::runModal(dialog);
    std::printf("import done\n");
}

void ImportCommands::importSpriteSheet()
{
    ImportInProgress suspended(mApp);
    const std::string path = askForImage("Import Spritesheet");
    if (path.empty())
        return;
    const ImageData sheet = Util::loadImage(path, false);
    if (!readable(sheet, path))
        return;
    SpriteSheetImportDialog dialog(widget(mWindow.parent));
    dialog.setImage(sheet);
    if (Util::runModal(dialog) == QDialog::Accepted) {
        const std::vector<ImageData> pieces = dialog.getSprites();
        // An accepted dialog can still yield no pieces; then no layer is added.
        if (!pieces.empty())
            mApp.addImages(pieces, true, "");
    }
    std::printf("import done\n");
}

QWidget* ImportCommands::openImageInNewWindow(const std::string& path)
{
    // The picture is read by the codec and shown as pixels: the path is only a title.
    auto* window = new QLabel();
    // The window has no parent and deletes itself when closed, so the returned pointer is good
    // only until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(Util::toQPath(path));
    window->setObjectName("PreviewWindow");
    window->setMinimumSize(100, 100);
    window->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const ImageData image = Util::loadImage(path, false);
    // Four bytes a pixel with no padding: a picture 100 wide has rows of 400 bytes. The QImage
    // only borrows the buffer, and copy() gives it pixels of its own. An unreadable picture still
    // gets its window, just without content.
    if (image.hasPixels())
        window->setPixmap(QPixmap::fromImage(
            QImage(image.pixels, image.width, image.height, image.width * 4, QImage::Format_RGBA8888).copy()));
    window->move(100, 100);
    window->show();
    window->raise();
    return window;
}

std::vector<std::string> ImportCommands::droppedPaths(const QMimeData& data)
{
    std::vector<std::string> paths;
    // toLocalFile gives an empty string for a URL that is no local file, and the entry stays in
    // the list. That is why dragEnter and drop test the first path for being empty.
    for (const QUrl& url : data.urls())
        paths.push_back(Util::fromQPath(Util::unmangleYosemiteFilename(url.toLocalFile())));
    return paths;
}

bool ImportCommands::dragEnter(const QMimeData& data, QMath::IVec2 point)
{
    const std::vector<std::string> paths = droppedPaths(data);
    if (paths.empty() || paths.front().empty())
        return false;
    // The first path speaks for the whole drag; the others are not checked here.
    const std::string& path = paths.front();
    Loggin::instance()(LOG_ECHO, "MW: We're dragging %s\n", path.c_str());
    if (!Util::weCanUseFile(path))
        return false;
    // Files with other extensions that the program can use are accepted as well, but without a
    // preview.
    if (hasExtension(path, {"png", "jpg", "gif", "jpeg"})) {
        mApp.setDropPreviewImage(path, point);
        if (mWindow.redrawCanvas)
            mWindow.redrawCanvas();
    }
    return true;
}

bool ImportCommands::dragMove(QMath::IVec2 point)
{
    // The stored preview is the only memory of the drag: its name goes back in as the path, with
    // the new point. Without a valid preview there is nothing to move.
    const ImageData& preview = mApp.getGLResources().dropPreviewImage;
    if (!preview.valid)
        return false;
    mApp.setDropPreviewImage(preview.name, point);
    if (mWindow.redrawCanvas)
        mWindow.redrawCanvas();
    return true;
}

void ImportCommands::dragLeave() { mApp.setDropPreviewImage("", QMath::IVec2(0, 0)); }

void ImportCommands::openAfterDrop(const std::string& path)
{
    if (!mWindow.openFile)
        return;
    // The drag source waits for the drop's answer: the save question and the load
    // come after it, from the event loop.
    QObject* context = widget(mWindow.parent);
    // The lambda holds copies of the hook and the path, since the drop's own data is gone when it
    // runs. Qt discards the queued call if the context object is destroyed first; the application
    // steps in when there is no parent. Passing false leaves the save question to be asked.
    QMetaObject::invokeMethod(
        context ? context : QCoreApplication::instance(), [open = mWindow.openFile, path] { open(path, false); },
        Qt::QueuedConnection);
}

bool ImportCommands::drop(const QMimeData& data, QMath::IVec2 point)
{
    const std::vector<std::string> paths = droppedPaths(data);
    if (paths.empty() || paths.front().empty())
        return false;
    if (paths.size() > 1) {
        // Neither layout is requested, so the user may be asked; the drop point is not used for
        // several files.
        importMultipleImages(paths, false, false);
        dragLeave();
        return true;
    }
    const std::string& path = paths.front();
    if (Util::whatTypeIs(path) != Util::FILE_TYPE_IMAGE) {
        openAfterDrop(path);
        return true;
    }
    mApp.addImageAsLayer(path, point);
    // Qt sends no leave event after a drop, so the preview has to be ended here.
    dragLeave();
    if (mWindow.documentPanelChanged)
        mWindow.documentPanelChanged();
    return true;
}
