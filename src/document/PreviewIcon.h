#pragma once
// A cached thumbnail of a layer or frame for the timeline.
#include "foundation/ImageData.h"

// STAND-IN: for the timeline's preview icon, which also keeps the scaled picture
// and icon that the timeline draws and rebuilds them only when the source's hash
// or the requested size changes; this one keeps the source image and its hash.
struct PreviewIcon {
    void updateFromData(const ImageData& source)
    {
        image = source;
        hash = image.getHash();
    }

    ImageData image;
    unsigned int hash = 0;
};
