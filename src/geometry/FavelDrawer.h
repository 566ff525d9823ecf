#pragma once
// STAND-IN: for the display-mode base class FavelDrawer (drawing passes, hit tests,
// line network, selections, state blocks); it answers the classic favel mode's cell
// geometry that cels ask for: centres, corners, column and row size, canvas extent.
#include "foundation/QMath.h"

class OutlineMap;

class FavelDrawer {
public:
    virtual ~FavelDrawer() = default;

    // The centre of cell (x, y) in canvas units, y up: odd rows shift half a column.
    virtual QMath::Vec3 getPosForFavel(int x, int y);
    // Line slots, and corners, of a cell: the hexagon's six.
    virtual int numLines() { return 6; }
    // Corner k of cell (x, y) relative to its centre.
    virtual QMath::Vec3 getFavelPoint(int k, int x, int y);
    virtual float getColumnWidth() { return kColumnWidth; }
    virtual float getRowHeight() { return 1.0f; }
    virtual float getRowOffset() { return 0.5f; }
    virtual QMath::Vec3 getCanvasTopLeft();
    virtual QMath::Vec3 _getCanvasSize();
    // Recomputes the miters of every line in the map; the stand-in keeps them.
    virtual void recalculateMiters(OutlineMap& map) {}

    // 2 / sqrt(3), the width of a hexagon across its flats.
    static constexpr float kColumnWidth = 1.1547005f;
};
