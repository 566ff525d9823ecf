// The photo mosaic, a developer's tool: a picture rebuilt from many small pictures.
#include "io/ImageProcessing.h"

#include "foundation/UtilFileTypes.h"
#include "foundation/UtilMath.h"
#include "io/ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Largest colour distance at which a tile may still go into a cell; a cell no tile comes this
// close to keeps the plain scaled picture.
constexpr float kMaxDistance = 0.4f;

// A tile's image is a square of tileSize pixels a side, and its average has channels from 0 to 1,
// the same range colorAt gives for a cell.
struct Tile {
    ImageData image;
    QMath::Vec3 average;
};

// The index counts pixels, not bytes, and isn't range-checked; alpha is ignored.
QMath::Vec3 colorAt(const ImageData& image, int64_t index)
{
    const unsigned char* p = image.pixels + index * 4;
    return QMath::Vec3(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
}

// The picture scaled to cover side x side, its centre cut out.
ImageData coverSquare(const ImageData& image, int side)
{
    const float s = float(side) / float(std::min(image.width, image.height));
    // The shorter side sets the scale: 400 x 200 for side 50 gives s = 0.25, so 100 x 50, cropped
    // from x = 25. Rounding up and the max keep float error from leaving a side short of the crop.
    const int w = std::max(side, int(std::ceil(image.width * s))), h = std::max(side, int(std::ceil(image.height * s)));
    const ImageData scaled = Util::scaleImage(image, w, h, true);
    if (!scaled.hasPixels())
        return ImageData();
    return Util::cropImage(scaled, QMath::IVec2((w - side) / 2, (h - side) / 2), QMath::IVec2(side, side), false, false);
}

std::vector<Tile> loadTiles(std::vector<std::string> paths, size_t wanted, int side)
{
    // Shuffles the by-value copy, so a different choice of tiles is loaded when there are more
    // paths than cells. An empty list makes no swaps, which also avoids the modulo by zero.
    for (size_t i = 0, swaps = 20 * paths.size(); i < swaps; ++i)
        std::swap(paths[size_t(Util::randomInt()) % paths.size()], paths.back());
    std::vector<Tile> tiles;
    for (const std::string& path : paths) {
        if (tiles.size() >= wanted)
            break;
        if (Util::whatTypeIs(path) != Util::FILE_TYPE_IMAGE)
            continue;
        const ImageData picture = Util::loadImage(path);
        const ImageData square = picture.hasPixels() ? coverSquare(picture, side) : ImageData();
        // Shrinking to 3 x 3 leaves nine samples, whose mean stands for the whole tile.
        const ImageData small = square.hasPixels() ? Util::scaleImage(square, 3, 3, true) : ImageData();
        if (!small.hasPixels())
            continue;
        QMath::Vec3 sum(0, 0, 0);
        for (int k = 0; k < 9; ++k)
            sum = sum + colorAt(small, k);
        tiles.push_back({square, sum * (1.0f / 9.0f)});
        std::printf("Loaded mosaic tile %i: %s\n", int(tiles.size()), path.c_str());
    }
    return tiles;
}

float distance(QMath::Vec3 a, QMath::Vec3 b)
{
    const QMath::Vec3 d = a - b;
    // Green weighs most: a difference of 0.1 in one channel alone counts 0.05 in red, 0.12 in
    // green and 0.08 in blue.
    return std::sqrt(0.25f * d.x * d.x + 1.44f * d.y * d.y + 0.64f * d.z * d.z);
}

void paintCell(ImageData& out, const Tile& tile, QMath::Vec3 cellColor, int left, int top, float d)
{
    const int side = tile.image.width;
    // The worse the match, the more the tile itself shows: at d = 0 the weights are 0.4, 0.3 and
    // 1.2, a tile share of 21%; at d = 0.4 they are 0.8, 0.7 and 0.6, or 38%.
    const float wt = d + 0.4f, wo = d + 0.3f, wc = std::max(0.3f, 1.0f - 1.5f * d) + 0.2f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int64_t at = int64_t(top + y) * out.width + left + x;
            // Reads the output pixel before overwriting it, so detail of the target survives under
            // the tile.
            const QMath::Vec3 mixed =
                (colorAt(tile.image, int64_t(y) * side + x) * wt + colorAt(out, at) * wo + cellColor * wc) *
                (1.0f / (wt + wo + wc));
            unsigned char* p = out.pixels + at * 4;
            p[0] = static_cast<unsigned char>(std::clamp(mixed.x, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<unsigned char>(std::clamp(mixed.y, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<unsigned char>(std::clamp(mixed.z, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
}

} // namespace

namespace Util {

ImageData makePhotoMosaic(std::string target, int outputWidth, std::vector<std::string> tilePaths, int tileSize,
                          QMath::IVec4 crop)
{
    // Refusing a tileSize below 1 here also guards the divisions by it further down.
    ImageData picture = tilePaths.empty() || tileSize < 1 ? ImageData() : loadImage(target);
    if (!picture.hasPixels())
        return ImageData();
    if (crop.z > 0 && crop.w > 0)
        picture = cropImage(picture, QMath::IVec2(crop.x, crop.y), QMath::IVec2(crop.z, crop.w), false, false);
    const int height = int(int64_t(outputWidth) * picture.height / std::max(1, picture.width));
    ImageData out = scaleImage(picture, outputWidth, height, true);
    // Whole cells only: width 1000 with tiles of 30 gives 33 columns, and the last 10 pixels keep
    // the scaled picture.
    const int cols = outputWidth / tileSize, rows = height / tileSize;
    if (!out.hasPixels() || cols < 1 || rows < 1)
        return ImageData();
    // One pixel per cell, so a cell's number is also its pixel index.
    const ImageData cells = scaleImage(out, cols, rows, true);
    const std::vector<Tile> tiles = loadTiles(tilePaths, size_t(cols) * rows, tileSize);
    std::vector<bool> filled(size_t(cols) * rows, false);
    size_t free = filled.size();
    // Cell colours and tile averages don't change, so a pass that places nothing would only repeat
    // itself; stopping there ensures the loop ends.
    for (bool placedAny = true; free > 0 && placedAny && !tiles.empty();) {
        placedAny = false;
        // Each tile gets at most one cell per pass, which spreads the tiles before any is reused.
        for (size_t t = 0; t < tiles.size() && free > 0; ++t) {
            int best = -1;
            float bestDistance = 0.0f;
            for (size_t c = 0; c < filled.size(); ++c) {
                const float d = filled[c] ? 0.0f : distance(colorAt(cells, int64_t(c)), tiles[t].average);
                // The strict comparison gives ties to the lowest cell number.
                if (!filled[c] && (best < 0 || d < bestDistance))
                    best = int(c), bestDistance = d;
            }
            if (best < 0 || bestDistance > kMaxDistance)
                continue;
            // Cells are numbered row by row: with 10 columns and tiles of 30, cell 23 is column 3,
            // row 2, painted at (90, 60).
            paintCell(out, tiles[t], colorAt(cells, best), (best % cols) * tileSize, (best / cols) * tileSize,
                      bestDistance);
            filled[size_t(best)] = true;
            --free;
            placedAny = true;
        }
        std::printf("Mosaic: %i of %i cells left\n", int(free), int(filled.size()));
    }
    return out;
}

} // namespace Util
