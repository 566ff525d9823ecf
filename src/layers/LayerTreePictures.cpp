/*
 * Keeps one shared set of pictures, which load() fills and get() hands out read-only; until load()
 * has run they are all null.
 */
#include "layers/LayerTreePictures.h"

namespace {
constexpr int kHeight = 20;

LayerTreePictures& pictures()
{
    // Built on the first call and not at program start, since a QPixmap needs the application
    // object to exist.
    static LayerTreePictures shared;
    return shared;
}

void loadOnce(QPixmap& pixmap, const char* file)
{
    // A file that failed to load leaves the pixmap null, so the next load() tries it again.
    if (pixmap.isNull())
        pixmap = QPixmap(file).scaledToHeight(kHeight, Qt::FastTransformation);
}

void loadOnce(QPixmap& pixmap, QIcon& icon, const char* file)
{
    loadOnce(pixmap, file);
    if (icon.isNull() && !pixmap.isNull())
        icon = QIcon(pixmap);
}
} // namespace

void LayerTreePictures::load()
{
    LayerTreePictures& p = pictures();
    loadOnce(p.folderPixmap, "./Resources/ui/Folder_normal.png");
    loadOnce(p.pixelPixmap, p.pixelPixmapIcon, "./Resources/ui/pixelLayer.png");
    loadOnce(p.vectorPixmap, p.vectorPixmapIcon, "./Resources/ui/vectorLayer.png");
    loadOnce(p.instancePixmap, p.instancePixmapIcon, "./Resources/ui/instance.png");
    loadOnce(p.adjustPixmap, "./Resources/ui/adjustment_normal.png");
}

const LayerTreePictures& LayerTreePictures::get() { return pictures(); }
