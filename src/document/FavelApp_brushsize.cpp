// The four brush size slots: cell brush and eraser, pixel brush and eraser.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "foundation/Prefs.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>

namespace {
// Picks one of four size slots from the current tool and cel. Reading and setting a size both go
// through the same selector, which returns a reference, so they always use the same slot.
constexpr int kMaxPixelBrushSize = 320;

// A cell-selecting pixel brush sizes itself like a cell brush.
bool pixelSlotsApply(FavelApp& app)
{
    if (!app.imageCelSelected())
        return false;
    // Without a pixel brush as the current tool, an image cel still uses the pixel slots.
    PixelBrush* brush = app.getCurrentToolAsPixelBrush();
    return !(brush && brush->isFavelsSelector());
}

int& brushSlot(FavelApp& app, int& cellBrush, int& cellEraser)
{
    // With LinkedBrushes on, the eraser slots are never chosen, so erasing shares the brush's
    // size.
    const bool eraser = app.getCurrentToolSlot() == FavelApp::ERASE && !Prefs::instance().LinkedBrushes;
    if (pixelSlotsApply(app))
        return eraser ? app.mPixelEraserSize : app.mPixelBrushSize;
    return eraser ? cellEraser : cellBrush;
}
} // namespace

int FavelApp::getBrushSize() { return brushSlot(*this, mBrushSize, mEraserSize); }

void FavelApp::setBrushSize(int size, bool quiet)
{
    // Negative sizes become 0; getMaxBrushSize is not applied here.
    brushSlot(*this, mBrushSize, mEraserSize) = std::max(size, 0);
    if (quiet)
        return;
    if (pixelSlotsApply(*this)) {
        if (PixelBrush* brush = getCurrentToolAsPixelBrush())
            brush->updateBrushPreviewIcon();
    }
    updateToolActionPreview();
}

int FavelApp::getMaxBrushSize()
{
    if (imageCelSelected())
        return kMaxPixelBrushSize;
    FavelDrawer* drawer = getCurrentDrawer();
    return drawer ? drawer->getMaxBrushSize() : kMaxPixelBrushSize;
}
