// The colour a cel shows at a canvas position: an image's pixel, or a cell's
// colour unless one of its outlines lies under the position.
#include "document/Cel.h"

#include "document/CelDocument.h"
#include "document/Favels.h"
#include "geometry/FavelDrawer.h"

namespace {

QMath::Vec4 toFloats(const uint8_t* bytes)
{
    return QMath::Vec4(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
}

// The colour of the nearest visible outline of the cell within its width of p, or null.
const Outline* outlineAt(const OutlineData& lines, int cellIndex, QMath::Vec3 p, FavelDrawer& drawer)
{
    const Outline* best = nullptr;
    float bestDistance = 99.0f;
    for (int slot = 0; slot < OutlineData::kSlots; ++slot) {
        const Outline& line = lines.lines[slot];
        if (!line.width || !(line.color[0] | line.color[1] | line.color[2] | line.color[3]))
            continue;
        const OutlineGeometry g = drawer.getOutlineGeometry(cellIndex * OutlineData::kSlots + slot, line);
        const float d = QMath::Vec3::pointRayDistanceLimited(p, g.start, g.end - g.start, nullptr);
        if (d < line.width / 255.0f && d < bestDistance) {
            bestDistance = d;
            best = &line;
        }
    }
    return best;
}

} // namespace

QMath::Vec4 Cel::getColorAtPos(QMath::Vec3 position)
{
    Cel* target = resolve();
    if (!target)
        return QMath::Vec4();
    if (target != this)
        return target->getColorAtPos(position);
    // Positions come with y down; the image and outline geometry have y up.
    const QMath::Vec3 up(position.x, -position.y, position.z);
    if (mType == ImageCel) {
        if (!mImage.hasPixels())
            return QMath::Vec4();
        const QMath::Vec3 uv = getImageTransform(2).inverse().xformPt(up);
        const float column = uv.x * mImage.width, row = (1.0f - uv.y) * mImage.height;
        if (column < 0.0f || row < 0.0f || column >= mImage.width || row >= mImage.height)
            return QMath::Vec4();
        return toFloats(mImage.pixels + (int64_t(row) * mImage.width + int64_t(column)) * 4);
    }
    FavelDrawer* drawer = celDocument().getCurrentDrawer();
    const int index = drawer ? drawer->getFavelIndex(position) : -1;
    if (index < 0 || mType != FavelCel)
        return QMath::Vec4();
    const QMath::IVec2 cell(index % FavelApp::FAVEL_WIDTH, index / FavelApp::FAVEL_WIDTH);
    const auto entry = outlines.cells.find(cell);
    if (entry != outlines.cells.end())
        if (const Outline* line = outlineAt(entry->second, index, up, *drawer))
            return toFloats(line->color);
    return toFloats(cellAt(cell).color);
}
