#pragma once
// One user-drawn cell shape: the polygon every cell of the Custom display mode
// copies and the layout that places, mirrors and turns the copies. It is the unit
// of that mode's presets, of shape files (.fvc XML) and of the mode's state.
#include "foundation/QMath.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

struct CustomShape {
    // The column width is columnAspect / kAspectUnit, so 1 gives the hexagon's 1.1547.
    static constexpr float kAspectUnit = 0.866025404f;
    // Corners a shape read from a file or a feed may hold; more refuses the shape.
    static constexpr int kMaxFileCorners = 4096;

    std::string name;
    // Corners relative to the cell centre in drawing order; z is 0.
    std::vector<QMath::Vec3> points;
    float rowOffset = 0.5f;
    float columnAspect = 1.0f;
    float verticalSpacing = 1.0f;
    // Odd columns (rows) are mirrored left to right (top to bottom) when set.
    uint8_t colHFlip = 0;
    uint8_t colVFlip = 0;
    uint8_t rowHFlip = 0;
    uint8_t rowVFlip = 0;
    // Degrees added per column and per row.
    float colAngleDelta = 0.0f;
    float rowAngleDelta = 0.0f;
    // Not a built-in preset; stored as a file in the add-ons presets folder.
    bool isUserShape = false;
    bool isSaved = true;
    std::string filePath;

    // Identifies the geometry: corners (x, y), layout, flips and angles; not the
    // name, the flags, the path or z.
    unsigned int hash() const;
    // (min x, min y, max x, max y); (9999, 9999, -9999, -9999) without corners.
    QMath::Vec4 bounds() const;
    // Every corner, spacing, offset and angle is a finite number and both spacings
    // are above 0: the tiling can be laid out.
    bool layoutIsSound() const;
    // Reads a shape element (names in any case). With more than 2 corners and a
    // sound layout the record takes what was read (defaults for what is missing)
    // as an unsaved user shape; otherwise it is unchanged, a warning is logged and
    // the result is false.
    bool fromXML(TiXmlElement* element);
};
