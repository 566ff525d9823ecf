#pragma once
// STAND-IN: for the pixel brush engine: until it exists no image cel is ever
// current; the pixel-to-layer mapping is the engine's own formula.
#include "document/ImageData.h"
#include "foundation/QMath.h"

class PixelBrush {
public:
    // A pixel stroke is being painted.
    static inline bool mDoingStroke = false;
    // The image of the current image cel, or null.
    static ImageData* currentImage() { return nullptr; }
    // Maps the current image's unit square into the current layer's coordinates.
    static QMath::Matrix currentImageTransform() { return QMath::Matrix(); }
    // The layer position of a pixel position of an image of that size.
    static QMath::Vec3 pixelToLocal(QMath::Vec3 pixel, int width, int height, const QMath::Matrix& transform)
    {
        return transform.xformPt(QMath::Vec3(pixel.x / float(width), 1.0f - pixel.y / float(height), 0.0f));
    }
};
