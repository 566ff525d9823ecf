#pragma once
// The pictures every layer tree, row widget and delegate share: each file scaled to
// 20 pixels high, loaded once by the first tree.
#include <QIcon>
#include <QPixmap>

struct LayerTreePictures {
    QPixmap folderPixmap;
    QPixmap pixelPixmap;
    QIcon pixelPixmapIcon;
    QPixmap vectorPixmap;
    QIcon vectorPixmapIcon;
    QPixmap instancePixmap;
    QIcon instancePixmapIcon;
    QPixmap adjustPixmap;

    // Loads what is still missing.
    static void load();
    static const LayerTreePictures& get();
};
