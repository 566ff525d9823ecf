// Baking a mask into a cel: the alpha of its pixels or cells, and of its outlines,
// is multiplied by the coverage of the mask laid over the canvas.
//
// The mask arrives as rendered, its bottom row first, and is fitted into the canvas
// area. Content is matched to the mask on the canvas: image pixels and outline
// samples go out through the layer's transform, mask samples for cells come in
// through its inverse. A raster mask is already in the layer's space.
#include "document/Cel.h"

#include "document/CelDocument.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The mask fitted into the canvas and the coverage of its pixels.
struct PlacedMask {
    const ImageData& image;
    QMath::Vec4 rect; // x, top, width, height in canvas units
    bool raster;

    bool usable() const { return image.hasPixels() && image.width > 0 && image.height > 0 && rect.z > 0 && rect.w > 0; }

    const unsigned char* pixel(int column, int row) const
    {
        return image.pixels + (int64_t(row) * image.width + column) * 4;
    }
    // A plain mask covers by its alpha; a raster mask by its darkness times its alpha.
    int coverage(const unsigned char* p) const { return raster ? int(255 - (255 - p[0]) * p[3] / 255.0f) : p[3]; }

    // The mask pixel under a canvas point (y up); false off the mask.
    bool pixelAt(QMath::Vec3 canvas, int& column, int& row) const
    {
        const float u = (canvas.x - rect.x) / rect.z;
        const float v = 1.0f - (rect.y - canvas.y) / rect.w;
        if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f))
            return false;
        column = std::min(int(u * image.width), image.width - 1);
        row = std::min(int(v * image.height), image.height - 1);
        return true;
    }

    // The canvas point (y up) at the centre of a mask pixel, rows from the bottom.
    QMath::Vec3 centre(int column, int row) const
    {
        return QMath::Vec3(rect.x + (column + 0.5f) * rect.z / image.width,
                           rect.y - rect.w + (row + 0.5f) * rect.w / image.height, 0.0f);
    }
};

uint8_t scaled(uint8_t alpha, float factor)
{
    return uint8_t(std::clamp(factor, 0.0f, 1.0f) * alpha);
}

// The image's pixels keep a share of their alpha; the copy replaces the image.
void bakeIntoImage(Cel& cel, const PlacedMask& mask, const QMath::Matrix& layerToCanvas)
{
    ImageData baked = cel.image()->clone();
    const QMath::Matrix toCanvas = layerToCanvas * cel.getImageTransform(0);
    for (int py = 0; py < baked.height; ++py)
        for (int px = 0; px < baked.width; ++px) {
            int column, row;
            if (!mask.pixelAt(toCanvas.xformPt(QMath::Vec3(float(px), float(py), 0.0f)), column, row))
                continue;
            unsigned char* p = baked.pixels + (int64_t(py) * baked.width + px) * 4;
            p[3] = scaled(p[3], mask.coverage(mask.pixel(column, row)) / 255.0f);
        }
    baked.setCompressed(nullptr, 0);
    baked.clearHash();
    cel.setImage(baked);
}

// Each cell keeps the mean coverage of the mask pixels that fall in it; a cell that
// none falls in becomes transparent.
void bakeIntoCells(Cel& cel, const PlacedMask& mask, const QMath::Matrix& canvasToLayer, FavelDrawer& drawer)
{
    struct Samples {
        int64_t sum = 0;
        int64_t count = 0;
    };
    std::unordered_map<int64_t, Samples> cells;
    for (int row = 0; row < mask.image.height; ++row)
        for (int column = 0; column < mask.image.width; ++column) {
            const QMath::Vec3 local = canvasToLayer.xformPt(mask.centre(column, row));
            const int index = drawer.getFavelIndex(QMath::Vec3(local.x, -local.y, local.z));
            if (index < 0)
                continue;
            Samples& s = cells[index];
            s.sum += mask.coverage(mask.pixel(column, row));
            ++s.count;
        }
    FavelGrid& grid = *cel.favels();
    std::vector<int64_t> visible;
    grid.forEachVisible(0, grid.width(), 0, grid.height(),
                        [&](int x, int y, const Favel&, bool) { visible.push_back(x + int64_t(y) * grid.width()); });
    for (const int64_t index : visible) {
        const auto found = cells.find(index);
        Favel& cell = grid.at(index);
        cell.color[3] = found == cells.end() ? 0
                                             : scaled(cell.color[3], float(found->second.sum) / 255.0f /
                                                                         float(found->second.count));
    }
}

// Each visible line keeps the mean coverage of 32 points spread over its width.
void bakeIntoOutlines(OutlineMap& outlines, const PlacedMask& mask, const QMath::Matrix& layerToCanvas,
                      FavelDrawer& drawer)
{
    for (auto& [cell, data] : outlines.cells)
        data.lines.forEach([&, &cell = cell](int slot, Outline& line) {
            if (!line.width || !line.colorWord())
                return;
            const int cellIndex = cell.x + cell.y * FavelApp::FAVEL_WIDTH;
            const OutlineGeometry g = drawer.getOutlineGeometry(cellIndex * OutlineData::kSlots + slot, Outline());
            const float k = line.width / 255.0f;
            float sum = 0.0f;
            int count = 0;
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 8; ++j) {
                    const float s = i / 5.0f, t = j / 9.0f;
                    const QMath::Vec3 local =
                        (g.start + line.startMiter * (s * k)) * (1.0f - t) + (g.end + line.endMiter * (s * k)) * t;
                    int column, row;
                    if (!mask.pixelAt(layerToCanvas.xformPt(local), column, row))
                        continue;
                    sum += mask.pixel(column, row)[3] / 255.0f;
                    ++count;
                }
            line.color[3] = count ? uint8_t(255.0f * std::min(1.0f, line.color[3] / 255.0f * sum / count)) : 0;
        });
}

} // namespace

void Cel::bakeMask(ImageData mask, bool rasterMask)
{
    ScopedBlock block("bakeMask");
    CelDocument& document = celDocument();
    const PlacedMask placed{mask, Util::fitImageInRect(document.getCanvasArea(), mask.aspect), rasterMask};
    FavelDrawer* drawer = document.getCurrentDrawer();
    if (!placed.usable()) {
        Util::debuggerBreak("Can't bake a mask without pixels into a cel\n");
        return;
    }
    QMath::Matrix layerToCanvas;
    if (const Layer* layer = document.layerOf(*this); layer && !rasterMask)
        layerToCanvas = layer->getTransformf(mProperties.firstFrame, true);
    if (mType == ImageCel && mImage.hasPixels())
        bakeIntoImage(*this, placed, layerToCanvas);
    else if (mType == FavelCel && favels() && drawer)
        bakeIntoCells(*this, placed, layerToCanvas.inverse(), *drawer);
    Cel* content = resolve();
    if (content && drawer)
        bakeIntoOutlines(content->outlines, placed, layerToCanvas, *drawer);
    dirtyCache();
}
