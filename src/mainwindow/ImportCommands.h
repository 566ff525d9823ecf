#pragma once
// The window's image import commands and its file drops: a picture as cells through
// the import dialog, a sprite sheet as the frames of one pixel layer, several
// pictures as layers or one animation, a picture shown in a window of its own, and
// files dragged from the desktop (one picture as a pixel layer where it lands,
// previewed under the mouse; one other file opened; several imported together).
#include "foundation/QMath.h"

#include <functional>
#include <string>
#include <vector>

class FavelApp;
class QMimeData;
class QWidget;

// What the import commands ask of the window.
struct ImportWindow {
    // The parent of the dialogs, and the canvas, which takes the wheel while the
    // import dialog is open; either may be null.
    std::function<QWidget*()> parent;
    std::function<QWidget*()> canvas;
    std::function<void()> documentPanelChanged;
    std::function<void()> redrawCanvas;
    // Opens one file as the Open command would; alreadyAsked skips the save question.
    // Called for a drop from the event loop, while the parent (or the application) lives.
    std::function<bool(const std::string& path, bool alreadyAsked)> openFile;
};

class ImportCommands {
public:
    ImportCommands(FavelApp& app, ImportWindow window) : mApp(app), mWindow(std::move(window)) {}
    ImportCommands(const ImportCommands&) = delete;
    ImportCommands& operator=(const ImportCommands&) = delete;

    // Several paths as layers or one animation: as asked, else by the user's
    // answer; a GIF or PSD among them makes each file a layer of its own.
    void importMultipleImages(const std::vector<std::string>& paths, bool asAnimation, bool asLayers);
    // Import Image: a picture (an animated GIF's frames) into cells on a new layer.
    void importImage();
    // Import Spritesheet: the pieces of a picture as the frames of one pixel layer.
    void importSpriteSheet();
    // The picture in a free-standing window titled with its path.
    static QWidget* openImageInNewWindow(const std::string& path);

    // A file drag at a canvas point; true when the window takes it. Pictures the
    // canvas shows get a preview under the mouse.
    bool dragEnter(const QMimeData& data, QMath::IVec2 point);
    bool dragMove(QMath::IVec2 point);
    void dragLeave();
    // A file drop at a canvas point; true when it was taken. A file that is no picture
    // opens from the event loop after the drop was answered.
    bool drop(const QMimeData& data, QMath::IVec2 point);

    // The local paths a drag carries, in order (desktop file references resolved).
    static std::vector<std::string> droppedPaths(const QMimeData& data);

private:
    std::string askForImage(const char* caption);
    void openAfterDrop(const std::string& path);

    FavelApp& mApp;
    ImportWindow mWindow;
};
