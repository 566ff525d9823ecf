#pragma once
// What a cell stroke paints with and where, read from the tool in use and the
// settings once, when the stroke starts: the painting routines read it instead of
// asking the application for the tool and its settings cell by cell. The pen's
// pressure stays live: it is read from the input as each sample arrives.
#include "foundation/QMath.h"

#include <memory>

class Cel;
class FavelDrawer;
class InputState;
class StrokeMask;
class UndoRecordScope;

// The colours, opacity and pen pressure settings a stroke paints with.
struct StrokePen {
    // The painting and background colours; on a mask layer, their greys.
    QMath::Vec4 foreground;
    QMath::Vec4 background;
    // The opacity of the side in use (brush or eraser), and the brush's own, which a
    // pen without pressure paints with.
    float opacity = 1.0f;
    float brushOpacity = 1.0f;
    // The PressureMode bits, and whether the tool follows the pen's pressure at all.
    int pressureMode = 0;
    bool pressureTool = false;
    bool imageCel = false;
    int brushSize = 1;

    // The colour at a point t of the way from the last sample to this one.
    QMath::Vec4 colour(const InputState& input, float t) const;
    QMath::Vec4 colourForPressure(float pressure) const;
    float floatBrushSizeForPressure(float pressure) const;
    int brushSizeForPressure(float pressure) const;
    // The brush size at a point t of the way from the last sample to this one.
    int sizeAt(const InputState& input, float t) const;
};

struct StrokeContext {
    StrokeContext();
    StrokeContext(StrokeContext&&) noexcept;
    StrokeContext& operator=(StrokeContext&&) noexcept;
    ~StrokeContext();

    // The tool: a cell drawing tool's action, scope and selection mode (BDT), or none.
    bool hasTool = false;
    int action = 0;
    int scope = 0;
    int selectionMode = 0;
    // The tool slot in use is Erase, or Color Drop.
    bool eraseSlot = false;
    bool colorDropSlot = false;

    StrokePen pen;
    float scatter = 0.0f;
    // The texture slot painted cells take (0 = none).
    unsigned char texture = 0;
    int blendMode = 0;
    // The tool may blend by blendMode; else paint lays colour over colour.
    bool blendModesAllowed = false;
    bool eraseOutlines = true;
    bool eraseCells = true;
    bool maskLayer = false;

    const InputState* input = nullptr;
    FavelDrawer* drawer = nullptr;
    Cel* cel = nullptr;
    StrokeMask* mask = nullptr;
    // The stroke's undo record, open while the stroke is; none outside a stroke.
    std::unique_ptr<UndoRecordScope> record;

    bool selecting() const;
    bool erasing() const;
    // Gradients, noise and fills write each cell once, so they skip the stroke mask.
    bool skipsMask() const;
};
