// An image cel's picture read from an image file.
#include "document/Cel.h"

#include "foundation/Loggin.h"
#include "io/ImageFiles.h"

#include <cstdio>

void Cel::loadImage(std::string path)
{
    ScopedBlock block("loadImage");
    Cel* target = resolve();
    if (!target)
        return;
    if (target != this)
        return target->loadImage(path);
    const ImageData image = Util::loadImage(path, false);
    std::printf("Image load:  %i\n", int(image.valid));
    // A file that does not decode leaves the picture the cel had.
    if (!image.valid || !image.hasPixels()) {
        Loggin::instance()(LOG_WARN, "Unable to read image file %s\n", path.c_str());
        return;
    }
    setImage(image);
}
