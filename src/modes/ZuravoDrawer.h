#pragma once
// The older Zuravos Classic mode that documents may still use.
#include "modes/KeptStateDrawer.h"

#include <utility>

// STAND-IN: for the Zuravos Classic mode (its triangles and deskewing); it draws
// with the hexagon geometry of the base. Its settings are the ones the conversion
// to shards reads and rewrites, with the mode's defaults; they are not stored yet.
class ZuravoDrawer : public KeptStateDrawer {
public:
    std::string getName() override { return "Zuravo"; }
    std::string getDisplayName() override { return "Zuravos Classic"; }
    bool isDeprecated() override { return true; }

    // STAND-IN: the top-left corner and size of the area the cells cover.
    std::pair<QMath::Vec3, QMath::Vec3> getExportOriginAndSize() { return {getCanvasTopLeft(), _getCanvasSize()}; }

    // The base width of a triangle, the skew, the X-shift and whether strips are columns.
    float mWidth = 1.1547f;
    float mSkew = 0.0f;
    float mRowOffset = 1.0f;
    bool mRotated = false;
};
