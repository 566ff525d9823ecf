#pragma once
// A change to the floating pixels as one "Modify Pixel MoveBuffer" record: the buffer
// and the selection before the change, the change, and both after it. Nothing is
// recorded while undo is suspended.
#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "files/UndoField.h"

template <typename Change> void recordFloatingChange(const char* name, Change change)
{
    FavelApp& app = FavelApp::instance();
    UndoField* record = app.undoSuspended() ? nullptr : app.addUndoState(UndoField::ModifyPixelMoveBuffer, name);
    if (record) {
        record->oldPixelMoveBuffer = PixelBrush::moveBuffer;
        record->oldPixelSelection = PixelBrush::pixelSelection;
    }
    change();
    if (record) {
        record->newPixelMoveBuffer = PixelBrush::moveBuffer;
        record->newPixelSelection = PixelBrush::pixelSelection;
    }
}
