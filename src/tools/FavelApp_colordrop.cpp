// The colour drop's sampling: the outline line or cell under the pointer, or the
// finished canvas.
#include "document/Favels.h"

#include "document/Layer.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

uint8_t toByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f); }

void setColor(Favel::HData& data, const Vec4& c)
{
    data.color[0] = toByte(c.x);
    data.color[1] = toByte(c.y);
    data.color[2] = toByte(c.z);
    data.color[3] = toByte(c.w);
}

// Lines further than this many screen pixels from the pointer are not sampled.
constexpr float kLinePickPixels = 20.0f;

} // namespace

int FavelApp::lineOrFavelAt(Vec3 pos, bool& isLine)
{
    Cel* cel = getCurrentCel();
    FavelDrawer* drawer = getCurrentDrawer();
    if (!cel || !drawer)
        return -1;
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
    isLine = outline.color[3] != 0 && outline.width != 0;
    return isLine ? line : cell;
}

FavelApp::ColorDropResult FavelApp::colorDrop(Vec3 pos, bool finalColor)
{
    ColorDropResult result;
    Cel* cel = getCurrentCel();
    FavelDrawer* drawer = getCurrentDrawer();
    // STAND-IN: for the CPU copy of the last rendered canvas: the finished canvas
    // offers nothing to sample until the render pipeline keeps one.
    if (finalColor || !cel || !drawer)
        return result;
    const int line = lineOrFavelAt(pos, result.fromLine);
    const IVec2 at = drawer->indexAtPos(pos);
    const Layer* layer = currentLayerOrRoot();
    const int index = unwrapIndex(at, layer ? layer->mStatic.tilingMode : 0);
    const FavelCells cells = cel->favels();
    Favel* sampled = nullptr;
    if (index >= 0 && index < FAVEL_WIDTH * FAVEL_HEIGHT && cells) {
        const IVec2 stored(index % FAVEL_WIDTH, index / FAVEL_WIDTH);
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
    // STAND-IN: for an image cel's colour at a point: transparent until image cels can be sampled.
    Vec4 colour;
    if (sampled) {
        result.data = sampled->hdata();
        colour = Vec4(sampled->color[0] / 255.0f, sampled->color[1] / 255.0f, sampled->color[2] / 255.0f,
                      sampled->color[3] / 255.0f);
    }
    colour.w = float(int(colour.w * 100.0f + 0.5f)) * 0.01f;
    setColor(result.data, colour);
    if (std::all_of(result.data.color, result.data.color + 4, [](uint8_t b) { return b == 0; })) {
        const uint32_t c = mDocData.canvasColor;
        setColor(result.data, Vec4(uint8_t(c) / 255.0f, uint8_t(c >> 8) / 255.0f, uint8_t(c >> 16) / 255.0f, getAlpha()));
    }
    return result;
}
