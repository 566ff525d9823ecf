// The window's image import commands and its file drops (ImportCommands).
#include "mainwindow/MainWindow.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "panels/GridWidget.h"
#include "render/GLWidget.h"

#include <QDragEnterEvent>
#include <QMimeData>

// Hands the import object a set of callbacks into the window, then forwards import commands and
// drag events to it. A drag passes through enter, then move, then leave or drop; at each step but
// leave the position is first converted to canvas coordinates, and the action is accepted only if
// the import object returns true. The callbacks capture the window and look up its canvas and grid
// panel when called, so widgets made later are still found.
ImportWindow MainWindow::importWindow()
{
    ImportWindow window;
    window.parent = [this] { return static_cast<QWidget*>(this); };
    window.canvas = [this] { return static_cast<QWidget*>(mGLWidget); };
    window.documentPanelChanged = [this] {
        if (mGridWidget)
            mGridWidget->updateUI();
    };
    window.redrawCanvas = [this] {
        Util::redrawMainViewport("Drop preview", true, false);
        repaint();
    };
    window.openFile = [this](const std::string& path, bool alreadyAsked) {
        return openFile(Util::toQPath(path), alreadyAsked);
    };
    return window;
}

void MainWindow::importMultipleImages(const std::vector<std::string>& paths, bool asAnimation, bool asLayers)
{
    mImports.importMultipleImages(paths, asAnimation, asLayers);
}
void MainWindow::importImage() { mImports.importImage(); }
void MainWindow::importSpriteSheet() { mImports.importSpriteSheet(); }
void MainWindow::openImageInNewWindow(std::string path) { ImportCommands::openImageInNewWindow(path); }

QMath::IVec2 MainWindow::canvasPoint(const QPoint& windowPoint) const
{
    // Goes through global coordinates because the canvas need not be a direct child. With the
    // canvas's corner at (50, 80) in the window, the point (60, 100) becomes (10, 20).
    const QPoint point = mGLWidget ? mGLWidget->mapFromGlobal(mapToGlobal(windowPoint)) : windowPoint;
    return QMath::IVec2(point.x(), point.y());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && mImports.dragEnter(*event->mimeData(), canvasPoint(event->pos())))
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (mImports.dragMove(canvasPoint(event->pos())))
        event->acceptProposedAction();
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent*) { mImports.dragLeave(); }

void MainWindow::dropEvent(QDropEvent* event)
{
    ScopedBlock block("dropEvent");
    Loggin::instance()(LOG_INFO, "mainwindow drop event!\n");
    // Returning without accepting leaves the drop refused; data without URLs never reaches the
    // import object.
    if (!event->mimeData() || event->mimeData()->urls().isEmpty())
        return;
    raise();
    if (mImports.drop(*event->mimeData(), canvasPoint(event->pos())))
        event->acceptProposedAction();
}
