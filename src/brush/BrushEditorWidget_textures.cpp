// The Brush page's tip textures: the grid of built-in and user tips, picking,
// importing, deleting and reloading tips, tips from the clipboard, and drops of tip
// images and brush files.
#include "brush/BrushEditorWidget.h"

#include "brush/BrushPresets.h"
#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilClipboard.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"
#include "render/GLTexture.h"
#include "ui_BrushEditorWidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>

#include <cstdio>
#include <utility>

namespace {

// The trailing slash is needed because loadBrushTexturePresets appends the file name directly. The
// path is relative, so it resolves against the process's working directory.
const char kBuiltInTips[] = "./Resources/BrushTextures/";

// These values index mTextureMenu's actions in showActionMenu, so they must follow the order of
// the actions in that menu. An entry inserted in only one of the two places would shift the later
// ones onto the wrong action.
enum TextureItem { DeleteTexture, ImportTexture, ReloadTexture, TextureFromClipboard };

} // namespace

// Rebuilds the grid and mTexturePaths together. A path is stored only when the grid took its item,
// so chooseFromGrid can use a grid position as an index into the paths. The two command entries
// must stay behind the tips, where chooseFromGrid expects them.
void BrushEditorWidget::loadBrushTexturePresets()
{
    // The flag's earlier value is put back at the end, not plain false, so a caller that had
    // already raised it finds it still raised.
    const bool wasUpdating = std::exchange(mUpdating, true);
    ZwGridComboBox* box = mForm->mShapesBox;
    mTexturePaths.clear();
    box->clearGrid();
    box->addItem("");
    const std::string userFolder = BrushPresets::userTipFolder();
    // The built-in folder is listed without its subfolders, the user's folder with them.
    for (const auto& [folder, recursive] : {std::pair<std::string, bool>{kBuiltInTips, false}, {userFolder, true}})
        for (const std::string& name : Util::listDir(folder, recursive)) {
            const std::string path = folder + name;
            if (Util::whatTypeIs(name) == Util::FILE_TYPE_IMAGE &&
                box->addItemToGrid(QString::fromStdString(name), QString::fromStdString(path), false))
                mTexturePaths.push_back(path);
        }
    box->addItemToGrid("Add Custom", QIcon("./Resources/ui/addfile.png"));
    box->addItemToGrid("Browse Add-Ons", QIcon("./Resources/ui/browsefiles.png"));
    box->setIconSize(QSize(64, 64));
    box->setCurrentIndex(0);
    mUpdating = wasUpdating;
}

// With a texture count of 12, position 12 imports an image, 13 opens the tip folder and 5 assigns
// mTexturePaths[5]. The returned position is the one read on entry, even when an import has
// rebuilt the grid since.
int BrushEditorWidget::chooseFromGrid()
{
    const int k = mForm->mShapesBox->getGridSelection(), n = textureCount();
    if (k == n) {
        const std::string path = loadCustomBrushTexture();
        if (!path.empty())
            setBrushTexture(path);
    } else if (k == n + 1) {
        browseCustomBrushes();
    } else if (k >= 2 && k < n) {
        setBrushTexture(mTexturePaths[size_t(k)]);
    }
    // The box goes back to its blank first item after every choice, with mUpdating raised to mark
    // the change as the program's own.
    const bool wasUpdating = std::exchange(mUpdating, true);
    mForm->mShapesBox->setCurrentIndex(0);
    mUpdating = wasUpdating;
    return k;
}

// Only imports the tip; callers pass the returned path to setBrushTexture. A cancelled dialog, a
// refused replacement and a failed copy all give "", and importTip has already reported the
// failure, so callers need no message of their own.
std::string BrushEditorWidget::loadCustomBrushTexture()
{
    ScopedBlock block("loadCustomBrushTexture");
    const std::string chosen =
        Util::getOpenFileName("Select Image for Brush Tip", mApp.getDocumentDirectory(), Util::imageFiles());
    if (!chosen.empty()) {
        Loggin::instance()(LOG_INFO, "Opened brush tip image %s\n", chosen.c_str());
        const std::string copy = BrushPresets::importTip(chosen);
        if (!copy.empty()) {
            loadBrushTexturePresets();
            return copy;
        }
    }
    if (mWindow.focusOnFavels)
        mWindow.focusOnFavels();
    return "";
}

// Edits a copy of the current brush and hands it back whole, so its other settings survive. An
// empty path or an image that did not load leaves the brush alone, but the preview and controls
// are refreshed either way.
void BrushEditorWidget::setBrushTexture(std::string path)
{
    if (!path.empty()) {
        Counted<GLTexture> texture = GLTexture::getSharedTexture(path);
        if (texture->mImage.valid) {
            std::printf("Assigning texture to a brush\n");
            Brush p = mApp.getCurrentPixelBrushPrototype();
            p.shape = BrushShape::Texture;
            p.texture = texture;
            mApp.setCurrentPixelBrushPrototype(p);
        }
    }
    updatePreviewIcon();
    updateUI();
}

// Lets go of the tip before removing its file: first the stored presets, then the current brush. A
// tip that no stored preset uses is deleted without a question.
void BrushEditorWidget::deleteBrushTexture(std::string path)
{
    if (path.empty())
        return;
    std::vector<Brush>& user = PixelBrush::userBrushPresets;
    const int users = BrushPresets::countTipUsers(user, path);
    if (users > 0) {
        const int answer = Util::showMultichoiceAlert(
            Util::swf("The texture %s is used in %i stored brush prests.  Do you want to also delete these brush "
                      "presets?",
                      Util::escapeForAlert(Util::getFileSansDirectory(path)).c_str(), users),
            "Yes", "No", "Cancel");
        // Answer 0 removes the presets and 1 keeps them as Circle presets. Any other answer leaves
        // here, before anything has changed.
        if (answer != 0 && answer != 1)
            return;
        BrushPresets::releaseTip(user, path, answer == 0);
        BrushPresets::saveUserPresets();
        reloadPresetsMenu();
    }
    Brush p = mApp.getCurrentPixelBrushPrototype();
    // The current brush can use the tip without being a stored preset, so it is checked on its
    // own, as a list of one.
    if (BrushPresets::countTipUsers({p}, path) > 0) {
        p.shape = BrushShape::Circle;
        mApp.setCurrentPixelBrushPrototype(p);
    }
    if (!QFile::remove(Util::toQPath(path)))
        Util::showAlert("Favels couldn't delete the brush tip " + Util::escapeForAlert(path) + ".");
    loadBrushTexturePresets();
    updateUI();
}

void BrushEditorWidget::browseCustomBrushes()
{
    const std::string folder = BrushPresets::userTipFolder();
    Util::createDirectory(folder);
    Util::openFileWithOS(folder);
}

void BrushEditorWidget::showActionMenu(const QPoint& point)
{
    std::printf("Show action menu!\n");
    if (sender() != mForm->mShapesBox->mGrid)
        return;
    const int k = mForm->mShapesBox->getGridSelection();
    std::printf("It's the shapes table (%i)!\n", k);
    std::string path;
    if (k >= 2 && k < textureCount()) {
        path = mTexturePaths[size_t(k)];
        std::printf("This one is %s\n", path.c_str());
    }
    // Only tips under the add-ons directory can be deleted or reloaded. When the selection is not
    // a tip, path is empty and both entries are disabled.
    const bool userTexture = !path.empty() && path.find(Util::addOnsDirectory()) != std::string::npos;
    QList<QAction*> items = mTextureMenu->actions();
    items[DeleteTexture]->setEnabled(userTexture);
    items[ReloadTexture]->setEnabled(userTexture);
    items[TextureFromClipboard]->setEnabled(Util::getImageFromClipboard().hasPixels());
    items[ImportTexture]->setEnabled(true);
    // exec blocks until the menu closes, so the flag has to be raised before it and lowered after
    // it. A dismissed menu returns null, which matches none of the branches below.
    mForm->mShapesBox->mKeepOpen = true;
    QAction* chosen = mTextureMenu->exec(mForm->mShapesBox->mGrid->mapToGlobal(point));
    mForm->mShapesBox->mKeepOpen = false;
    if (chosen == items[DeleteTexture]) {
        deleteBrushTexture(path);
    } else if (chosen == items[ReloadTexture]) {
        GLTexture::getSharedTexture(path)->reloadFromDisk();
        reloadPresetsMenu();
        loadBrushTexturePresets();
    } else if (chosen == items[ImportTexture]) {
        const std::string imported = loadCustomBrushTexture();
        if (!imported.empty())
            setBrushTexture(imported);
    } else if (chosen == items[TextureFromClipboard]) {
        textureFromClipboard();
    }
}

// Reads the clipboard again instead of relying on the menu's check, since its content may have
// changed while the menu was open.
void BrushEditorWidget::textureFromClipboard()
{
    const ImageData image = Util::getImageFromClipboard();
    if (!image.hasPixels())
        return;
    const std::string folder = BrushPresets::userTipFolder();
    Util::createDirectory(folder);
    const std::string path = folder + BrushPresets::unusedTipName(folder);
    if (!Util::saveImage(image, path))
        return;
    // A tip of that name deleted earlier may still be cached.
    GLTexture::getSharedTexture(path)->reloadFromDisk();
    loadBrushTexturePresets();
    setBrushTexture(path);
}

// Qt also sends the second press of a double-click here by default, as a different event type, and
// the first test drops it. The position is mapped into the preview's parent because geometry() is
// in the parent's coordinates.
void BrushEditorWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return;
    const QRect preview = mForm->mTexturePreview->geometry();
    if (preview.contains(mForm->mTexturePreview->parentWidget()->mapFrom(this, event->pos())))
        mForm->mShapesBox->showPopup();
}

// Every drag is accepted here; dropEvent looks at the file type once something is dropped.
void BrushEditorWidget::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

// A dropped image is copied into the tip folder and the brush uses the copy, so the source file
// may later move. Brush files go to the application's importer, and other drops change nothing.
void BrushEditorWidget::dropEvent(QDropEvent* event)
{
    ScopedBlock block("dropEvent");
    Loggin::instance()(LOG_ECHO, "drop event on %s!\n", objectName().toStdString().c_str());
    const std::string path = Util::getFilenameFromMimeData(event->mimeData());
    const Util::FileType type = path.empty() ? Util::FILE_TYPE_UNKNOWN : Util::whatTypeIs(path);
    if (type == Util::FILE_TYPE_IMAGE) {
        const std::string copy = BrushPresets::importTip(path);
        if (!copy.empty()) {
            loadBrushTexturePresets();
            setBrushTexture(copy);
        }
    } else if (type == Util::FILE_TYPE_XML || type == Util::FILE_TYPE_BRUSH) {
        mApp.importBrushes(path);
    }
    event->acceptProposedAction();
    updateUI();
}
