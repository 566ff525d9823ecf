// The colour drop's sampling: the outline line, cell or image pixel under the
// pointer, or the finished canvas.
#include "document/Favels.h"

#include "color/ColorMath.h"
#include "document/Layer.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Lines further than this many screen pixels from the pointer are not sampled.
constexpr float kLinePickPixels = 20.0f;

} // namespace

// Returns a line's index with isLine true, or a cell's index with isLine false. Without a cel or
// drawer it returns -1 and leaves isLine as the caller set it.
int FavelApp::lineOrFavelAt(Vec3 pos, bool& isLine)
{
    Cel* cel = getCurrentCel();
    FavelDrawer* drawer = getCurrentDrawer();
    if (!cel || !drawer)
        return -1;
    // The search radius is wide open here; the real limit is tested below in screen pixels, which
    // depend on the zoom.
    const int line = drawer->lineIndexAtPos(pos, 9999.0f);
    const int cell = drawer->getFavelIndex(pos);
    isLine = false;
    if (line < 0)
        return cell;
    Vec3 a, b, startOffset, endOffset;
    drawer->getFavelLineByIndex(line, a, b, startOffset, endOffset, 0, 0);
    const float distance = QMath::Vec3::pointRayDistance(Vec3(pos.x, -pos.y, 0.0f), a, b - a, nullptr);
    if (distance * view().zoom() > kLinePickPixels)
        return cell;
    const Outline outline = cel->getOutline(line);
    // A line with zero alpha or zero width shows nothing, so the cell is sampled instead.
    isLine = outline.color[3] != 0 && outline.width != 0;
    return isLine ? line : cell;
}

FavelApp::ColorDropResult FavelApp::colorDrop(Vec3 pos, bool finalColor)
{
    ColorDropResult result;
    Cel* cel = getCurrentCel();
    FavelDrawer* drawer = getCurrentDrawer();
    // The finished canvas is read from a picture, so this path needs neither cel nor drawer.
    if (finalColor)
        return finalColorAt(pos);
    if (!cel || !drawer)
        return result;
    const int line = lineOrFavelAt(pos, result.fromLine);
    const IVec2 at = drawer->indexAtPos(pos);
    const Layer* layer = currentLayerOrRoot();
    const int index = unwrapIndex(at, layer ? layer->mStatic.tilingMode : 0);
    const FavelCells cells = cel->favels();
    Favel* sampled = nullptr;
    if (index >= 0 && index < FAVEL_WIDTH * FAVEL_HEIGHT && cells) {
        const IVec2 stored(index % FAVEL_WIDTH, index / FAVEL_WIDTH);
        // The cell that may be changed comes first, then the cel's stored one, so cells outside
        // the selection can still be sampled.
        sampled = getModifyableFavelAt(stored.x, stored.y, -1);
        if (!sampled)
            sampled = &cells[index];
    }
    result.found = true;
    if (result.fromLine) {
        const Outline outline = cel->getOutline(line);
        std::copy(outline.color, outline.color + 4, result.data.color);
        return result;
    }
    Vec4 colour;
    if (sampled) {
        result.data = sampled->hdata();
        colour = Util::colorFromBytes(sampled->color);
    } else {
        colour = cel->getColorAtPos(pos);
    }
    // Alpha is rounded to hundredths: 0.504 becomes 0.50.
    colour.w = float(int(colour.w * 100.0f + 0.5f)) * 0.01f;
    Util::colorToBytes(colour, result.data.color);
    // Four zero bytes mean nothing was painted here, so the canvas colour is given with the
    // current alpha. The test follows the rounding, so black with an alpha below 0.005 counts as
    // empty too.
    if (std::all_of(result.data.color, result.data.color + 4, [](uint8_t b) { return b == 0; })) {
        Vec4 fallback = getCanvasColor();
        fallback.w = getAlpha();
        Util::colorToBytes(fallback, result.data.color);
    }
    return result;
}

// The finished canvas under the pointer, from the last view picture.
FavelApp::ColorDropResult FavelApp::finalColorAt(Vec3 pos)
{
    ColorDropResult result;
    if (!canRenderOffscreen())
        return result;
    updateLastCanvasImage();
    const ImageData& image = mLastCanvasImage;
    const int margin = getCurrentRenderData().paddingX;
    const IVec2 at = localToScreen(pos);
    const int x = at.x + margin, y = at.y + margin;
    if (!image.hasPixels() || x < 0 || y < 0 || x >= image.width || y >= image.height)
        return result;
    // Four bytes a pixel, row by row: in a picture 1000 wide, x 5 and y 2 start at byte 8020. The
    // 64-bit product keeps large pictures from overflowing.
    const unsigned char* p = image.pixels + (int64_t(y) * image.width + x) * 4;
    std::copy(p, p + 4, result.data.color);
    result.found = true;
    return result;
}
