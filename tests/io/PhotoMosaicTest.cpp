// The photo mosaic: the target rebuilt from the tile pictures that match its cells.
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using RGB = std::array<int, 3>;

// Builds small targets and plain tiles as picture files, since the mosaic is given paths, and
// compares the result at cell centres. picture() writes a file with a left and a right colour, and
// target() and tile() are made from it. covered() works out the colour a matched cell should have
// and expectPixel() compares it with the mosaic. The red and blue tiles are close to one half of
// the target each, while green is far from both.
constexpr RGB kRed{200, 20, 20}, kBlue{20, 20, 200};
constexpr RGB kRedTile{240, 60, 60}, kBlueTile{60, 60, 240}, kGreenTile{0, 255, 0};

// Paints the columns [x0, x1) of the image opaque in the colour.
void fill(ImageData& image, int x0, int x1, RGB colour)
{
    // x1 is not painted, so the halves of a 40 wide picture, 0 to 19 and 20 to 39, meet without
    // overlap.
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x) {
            unsigned char* p = image.pixels + (int64_t(y) * image.width + x) * 4;
            p[0] = uint8_t(colour[0]), p[1] = uint8_t(colour[1]), p[2] = uint8_t(colour[2]), p[3] = 255;
        }
}

std::string picture(const std::string& name, int width, int height, RGB left, RGB right)
{
    ImageData image = ImageData::blank(width, height);
    fill(image, 0, width / 2, left);
    fill(image, width / 2, width, right);
    const std::string path = testfiles::inHome("mosaic/" + name);
    testfiles::writeFile(path, "");
    EXPECT_TRUE(Util::saveImage(image, path));
    return path;
}

// The target: 40 x 20, its left half red and its right half blue.
std::string target() { return picture("target.png", 40, 20, kRed, kBlue); }
std::string tile(const std::string& name, RGB colour) { return picture(name, 16, 12, colour, colour); }

// A cell of colour cell covered by a plain tile: the tile, the picture under it and
// the cell's colour weighed by how far apart the tile and the cell are.
RGB covered(RGB cell, RGB tileColour)
{
    // For kRed under kRedTile each channel differs by 40, which gives d = 0.239 and the weights
    // 0.639, 0.539 and 0.841. The tile's share is 0.317, so red becomes 200 + 40 * 0.317, cut to
    // 212.
    const float dr = (cell[0] - tileColour[0]) / 255.0f, dg = (cell[1] - tileColour[1]) / 255.0f,
                db = (cell[2] - tileColour[2]) / 255.0f;
    const float d = std::sqrt(0.25f * dr * dr + 1.44f * dg * dg + 0.64f * db * db);
    const float wt = d + 0.4f, wo = d + 0.3f, wc = std::max(0.3f, 1.0f - 1.5f * d) + 0.2f;
    RGB mixed;
    for (int i = 0; i < 3; ++i)
        mixed[i] = int((tileColour[i] * wt + cell[i] * wo + cell[i] * wc) / (wt + wo + wc));
    return mixed;
}

void expectPixel(const ImageData& image, int x, int y, RGB expected)
{
    const unsigned char* p = image.pixels + (int64_t(y) * image.width + x) * 4;
    // The margin of 3 allows for rounding in the mosaic, and is well below the 12 or so by which a
    // covered cell differs from a bare one.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(p[i] - expected[i]), 3) << "at " << x << ", " << y << " channel " << i << ": " << int(p[i]);
    EXPECT_EQ(p[3], 255);
}

TEST(PhotoMosaic, CoversEachCellWithTheNearestTileAndPassesOverTilesThatMatchNone)
{
    const std::string notAPicture = testfiles::inHome("mosaic/notes.txt");
    testfiles::writeFile(notAPicture, "not a picture");
    // The text file stands between usable tiles, so failing to load it must not end the search. A
    // crop of zeros takes the whole target.
    const ImageData mosaic = Util::makePhotoMosaic(
        target(), 40,
        {tile("red.png", kRedTile), notAPicture, tile("green.png", kGreenTile), tile("blue.png", kBlueTile)}, 10,
        QMath::IVec4(0, 0, 0, 0));
    ASSERT_EQ(mosaic.width, 40);
    ASSERT_EQ(mosaic.height, 20);
    // 4 x 2 cells: two tiles cycle until each cell holds one; green matches none.
    for (const int y : {5, 15}) {
        expectPixel(mosaic, 5, y, covered(kRed, kRedTile));
        expectPixel(mosaic, 15, y, covered(kRed, kRedTile));
        expectPixel(mosaic, 25, y, covered(kBlue, kBlueTile));
        expectPixel(mosaic, 35, y, covered(kBlue, kBlueTile));
    }
}

TEST(PhotoMosaic, EndsWhenNoTileMatchesAndCropsTheTargetFirst)
{
    const ImageData unmatched =
        Util::makePhotoMosaic(target(), 40, {tile("green.png", kGreenTile)}, 10, QMath::IVec4(0, 0, 0, 0));
    ASSERT_EQ(unmatched.width, 40);
    // Without a match the target's own colours stay, unmixed, and the call still returns a
    // picture.
    expectPixel(unmatched, 5, 5, kRed);
    expectPixel(unmatched, 35, 5, kBlue);

    // The crop is x, y, width and height: the right 20 x 20 of the target. Only blue is left, so
    // the red tile has no cell to match.
    const ImageData rightHalf = Util::makePhotoMosaic(
        target(), 20, {tile("red.png", kRedTile), tile("blue.png", kBlueTile)}, 10, QMath::IVec4(20, 0, 20, 20));
    ASSERT_EQ(rightHalf.width, 20);
    ASSERT_EQ(rightHalf.height, 20);
    expectPixel(rightHalf, 5, 5, covered(kBlue, kBlueTile));
    expectPixel(rightHalf, 15, 15, covered(kBlue, kBlueTile));
}

TEST(PhotoMosaic, RefusesWithoutTilesATargetOrACell)
{
    const std::string red = tile("red.png", kRedTile);
    struct Case {
        const char* what;
        std::string target;
        std::vector<std::string> tiles;
        int tileSize;
    };
    // Each case breaks one condition and keeps the others valid. 41 is one more than the output
    // width of 40, the smallest cell that is too wide.
    const Case cases[] = {
        {"no tiles", target(), {}, 10},
        {"a target that does not load", testfiles::inHome("mosaic/missing.png"), {red}, 10},
        {"cells wider than the output", target(), {red}, 41},
        {"cells of no size", target(), {red}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Util::makePhotoMosaic(c.target, 40, c.tiles, c.tileSize, QMath::IVec4(0, 0, 0, 0)).hasPixels())
            << c.what;
}

} // namespace
