// The fills' pixel sets on the current image: tolerance, transparent images, the
// 4-connected region, the selection limit with its weights, and the fills on what
// all layers show.
#include "PixelSelectionFixture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace {

class PixelFill : public PixelSelectionFixture {
protected:
    // Image pixel coordinates of selection coordinates (x, y).
    QMath::Vec3 seed(int x, int y) const { return QMath::Vec3(float(area.minX + x), float(area.minY + y), 0); }
    std::set<std::pair<int, int>> filled() const
    {
        std::set<std::pair<int, int>> out;
        for (const SelectionPixel& p : brush->mLassoPixels)
            out.insert({p.x - area.minX, p.y - area.minY});
        return out;
    }
    void paintImage(RGBA c)
    {
        ImageData image = ImageData::blank(kWidth, kHeight);
        image.valid = true;
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            std::memcpy(image.pixels + i * 4, c.data(), 4);
        cel->setImage(image);
        area = PixelBrush::gatherSharedData();
    }
    // Selection coordinates of the image's corner pixel.
    int left() const { return -area.minX; }
    int top() const { return -area.minY; }
};

const PixelSelectionFixture::RGBA kWhite{255, 255, 255, 255};
const PixelSelectionFixture::RGBA kBlack{0, 0, 0, 255};

// The fill one pixel at a time, in the order the pixel brush lists it: runs of a row
// from the seed, the first pixel of each open run above, then below, on a stack.
std::vector<SelectionPixel> pixelByPixelFill(const PixelBrush::PixelSharedInfo& area, int sx, int sy, bool restrict)
{
    const ImageData& image = *area.image;
    const auto colour = [&](int x, int y) {
        PixelSelectionFixture::RGBA c{0, 0, 0, 0};
        if (x >= 0 && y >= 0 && x < image.width && y < image.height)
            std::memcpy(c.data(), image.pixels + (int64_t(y) * image.width + x) * 4, 4);
        return c;
    };
    const auto weight = [&](int x, int y) {
        if (!restrict || PixelBrush::pixelSelection.empty())
            return 1.0f;
        return PixelBrush::pixelSelectionLookup[size_t(int64_t(y - area.minY) * area.width + (x - area.minX))];
    };
    const PixelSelectionFixture::RGBA s = colour(sx, sy);
    const auto inside = [&](int x, int y) {
        const PixelSelectionFixture::RGBA c = colour(x, y);
        return (c == s || (c[3] == 0 && s[3] == 0)) && weight(x, y) != 0.0f;
    };
    std::map<std::pair<int, int>, bool> taken;
    const auto open = [&](int x, int y) { return !taken[{x, y}] && inside(x, y); };
    std::vector<SelectionPixel> out;
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        if (!open(px, py))
            continue;
        int left = px, right = px;
        while (left > area.minX && open(left - 1, py))
            --left;
        while (right < area.maxX && open(right + 1, py))
            ++right;
        for (int x = left; x <= right; ++x) {
            taken[{x, py}] = true;
            out.push_back({int16_t(x), int16_t(py), weight(x, py)});
        }
        for (int y : {py - 1, py + 1}) {
            if (y < area.minY || y > area.maxY)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool o = open(x, y);
                if (o && !inRun)
                    stack.push_back({x, y});
                inRun = o;
            }
        }
    }
    return out;
}

} // namespace

TEST_F(PixelFill, ToleranceZeroTakesExactlyTheEqualPixels)
{
    paintImage(kWhite);
    setPixel(left() + 3, top() + 3, {255, 255, 254, 255});
    brush->getPixelsWithSameColor(seed(left(), top()), 0.0f, false);
    EXPECT_EQ(brush->mLassoPixels.size(), size_t(kWidth * kHeight - 1));
    EXPECT_EQ(filled().count({left() + 3, top() + 3}), 0u);
    // An opaque seed scans the image only, not the canvas around it.
    for (const auto& p : filled())
        EXPECT_TRUE(p.first >= left() && p.first < left() + kWidth);
    brush->getPixelsWithSameColor(seed(left(), top()), 0.01f, false);
    EXPECT_EQ(brush->mLassoPixels.size(), size_t(kWidth * kHeight));
}

TEST_F(PixelFill, ATransparentImageFillsTheWholeArea)
{
    paintImage({9, 8, 7, 0});
    brush->getFloodFillPixels(seed(left() + 2, top() + 2), 0.0f, false);
    EXPECT_EQ(brush->mLassoPixels.size(), size_t(area.width) * size_t(area.height));
    // A seed outside the area gives nothing.
    brush->getFloodFillPixels(QMath::Vec3(float(area.maxX + 5), 0, 0), 0.0f, false);
    EXPECT_TRUE(brush->mLassoPixels.empty());
}

TEST_F(PixelFill, TheRegionDoesNotLeakThroughADiagonal)
{
    paintImage(kWhite);
    // A black wall with a diagonal step: the two sides meet only at corners.
    for (int y = 0; y < kHeight; ++y)
        setPixel(left() + y / 2 + 5, top() + y, {0, 0, 0, 255});
    for (int y = 0; y < kHeight; y += 2)
        setPixel(left() + y / 2 + 6, top() + y, {0, 0, 0, 255});
    brush->getFloodFillPixels(seed(left(), top()), 0.1f, false);
    const auto region = filled();
    EXPECT_EQ(region.count({left() + kWidth - 1, top()}), 0u);
    EXPECT_EQ(region.count({left() + 4, top()}), 1u);
    for (const auto& p : region)
        EXPECT_LT(p.first, left() + (p.second - top()) / 2 + 5);
}

TEST_F(PixelFill, ARestrictedFillStopsAtTheSelectionWithItsWeights)
{
    paintImage(kWhite);
    select({{int16_t(left() + 1), int16_t(top() + 1), 0.5f}, {int16_t(left() + 2), int16_t(top() + 1), 1.0f},
            {int16_t(left() + 9), int16_t(top() + 9), 1.0f}});
    brush->getFloodFillPixels(seed(left() + 1, top() + 1), 0.0f, true);
    ASSERT_EQ(filled(), (std::set<std::pair<int, int>>{{left() + 1, top() + 1}, {left() + 2, top() + 1}}));
    EXPECT_FLOAT_EQ(brush->mLassoPixels[0].weight, 0.5f);
    brush->getPixelsWithSameColor(seed(left() + 1, top() + 1), 0.0f, true);
    EXPECT_EQ(filled().size(), 3u);
}

TEST_F(PixelFill, ACompositeFillFollowsWhatAllLayersShowNotTheImage)
{
    paintImage(kWhite);
    // What the layers show: white at 5 pixels a unit (the image's own scale), a black
    // wall down the middle that the image does not have.
    const QMath::Vec4 canvas = app().getCanvasArea();
    const int w = int(canvas.z * 5.0f), h = int(canvas.w * 5.0f);
    ImageData shown = ImageData::blank(w, h);
    shown.valid = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(shown.pixels + (int64_t(y) * w + x) * 4, (x == w / 2 ? kBlack : kWhite).data(), 4);
    app().mPixelComposite = shown;
    app().mPixelCompositeScale = 5.0f;
    app().mPixelCompositeOrigin = QMath::IVec2(0, 0);

    brush->getFloodFillPixels(seed(left(), top()), 0.0f, false);
    const size_t wholeImage = brush->mLassoPixels.size();
    EXPECT_EQ(wholeImage, size_t(kWidth * kHeight));
    // A click in the image's top-left pixel.
    const QMath::Vec3 click = seed(left(), top()) + QMath::Vec3(0.5f, 0.5f, 0);
    const std::vector<SelectionPixel> connected = PixelBrush::getCompositeFloodFillPixels(click, 0.0f, false);
    ASSERT_FALSE(connected.empty());
    EXPECT_LT(connected.size(), wholeImage) << "the wall stops it";
    // Every row it reaches ends at the same column, the wall's.
    std::map<int, int> rowEnds;
    for (const SelectionPixel& p : connected)
        rowEnds[p.y] = std::max(rowEnds.count(p.y) ? rowEnds[p.y] : p.x, int(p.x));
    ASSERT_GE(rowEnds.size(), size_t(kHeight)) << "every row of the image and the area past it";
    const int end = rowEnds.begin()->second;
    for (const auto& [row, rowEnd] : rowEnds)
        EXPECT_EQ(rowEnd, end) << "row " << row;
    // Same-colour selection reaches both sides; the wall's column stays out.
    const std::vector<SelectionPixel> everywhere = PixelBrush::getCompositePixelsWithColor(click, 0.0f, false);
    std::set<int> columns;
    for (const SelectionPixel& p : everywhere)
        columns.insert(p.x);
    EXPECT_EQ(columns.count(end + 1), 0u);
    EXPECT_EQ(columns.count(end + 2), 1u);
    EXPECT_GT(everywhere.size(), connected.size());
    app().mPixelComposite = ImageData();
    app().mPixelCompositeScale = 0.0f;
}

TEST_F(PixelFill, RunsComeInThePixelByPixelOrderOverWallsNoiseAndTheSelection)
{
    // Images whose runs start and end at every column, short and whole rows, seeds on
    // them and off the image, with and without a weighted selection: the same pixels,
    // weights and order.
    uint32_t state = 12345;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    const struct {
        const char* name;
        int wallEvery;    // a black pixel where (x * 7 + y * 3) % wallEvery == 0, 0 for none
        int noisePercent; // black noise over the rest
        bool transparent; // clear pixels of differing colours instead of white
        bool restrict;
    } cases[] = {
        {"white", 0, 0, false, false},          {"diagonal walls", 5, 0, false, false},
        {"sparse walls", 11, 0, false, false},  {"noise", 0, 30, false, false},
        {"dense noise", 0, 45, false, false},   {"clear noise", 0, 30, true, false},
        {"noise in a selection", 0, 20, false, true}, {"walls in a selection", 9, 0, false, true},
        {"sparse noise", 0, 3, false, false},   {"sparse noise in a selection", 0, 3, false, true},
    };
    for (const auto& c : cases) {
        paintImage(kWhite);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool wall = c.wallEvery != 0 && (x * 7 + y * 3) % c.wallEvery == 0;
                const bool noise = int(next() % 100) < c.noisePercent;
                RGBA colour = c.transparent ? RGBA{uint8_t(next()), uint8_t(next()), 9, 0} : kWhite;
                if (wall || noise)
                    colour = kBlack;
                setPixel(left() + x, top() + y, colour);
            }
        if (c.restrict) {
            std::vector<SelectionPixel> weighted;
            for (int y = 2; y < kHeight - 3; ++y)
                for (int x = 1; x < kWidth - 2; ++x)
                    if (next() % 8 != 0)
                        weighted.push_back({int16_t(left() + x), int16_t(top() + y), float(next() % 4 + 1) * 0.25f});
            select(weighted);
        } else {
            select({});
        }
        for (const auto& at : {std::pair<int, int>{0, 0}, {13, 17}, {kWidth - 1, kHeight - 1}, {-1, -1}}) {
            const int sx = area.minX + left() + at.first, sy = area.minY + top() + at.second;
            if (sx < area.minX || sy < area.minY)
                continue;
            brush->getFloodFillPixels(QMath::Vec3(float(sx), float(sy), 0), 0.0f, c.restrict);
            const std::vector<SelectionPixel> expected = pixelByPixelFill(area, sx, sy, c.restrict);
            ASSERT_EQ(brush->mLassoPixels.size(), expected.size()) << c.name << " from " << at.first << ", " << at.second;
            for (size_t i = 0; i < expected.size(); ++i) {
                const SelectionPixel& got = brush->mLassoPixels[i];
                ASSERT_TRUE(got.x == expected[i].x && got.y == expected[i].y && got.weight == expected[i].weight)
                    << c.name << " from " << at.first << ", " << at.second << ": pixel " << i;
            }
        }
    }
}
