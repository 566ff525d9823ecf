#pragma once
// A cached thumbnail of a layer, cel or frame, rebuilt only when its source's hash
// or the requested size changes, so that polling it every tick stays cheap.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <QIcon>
#include <QImage>

struct PreviewIcon {
    // Rebuilds the thumbnail at size from the source (RGBA, bottom row first); true
    // when it rebuilt. A source more than 5:1 off the size's aspect is refused and
    // the thumbnail kept.
    bool updateFromData(ImageData& source, QMath::IVec2 size);

    unsigned int hash = 0; // the source's hash at the last build; 0 before it
    QImage image;          // ARGB, top row first
    QIcon icon;            // the image at the requested size, which the tables draw
    QMath::Vec4 background{0, 0, 0, 0}; // transparency is laid over its RGB when w is not 0
    int border = 0;                     // width of a grey frame inside the edge
    // The image's size, kept beside it so that the poll of an unchanged thumbnail
    // touches no picture.
    QMath::IVec2 builtSize{0, 0};
};
