/*
 * Reduces an image to a short list of its main colours. The image is scaled down to a pixel
 * budget, its distinct colours are counted with transparency left out, and rare ones are dropped
 * unless manyColors is set. mergeClosest() then joins similar colours into weighted means until
 * few enough remain or its passes run out, and the result lists the most frequent first.
 */
#include "color/ImageToPalette.h"

#include "color/Palette.h"
#include "foundation/Loggin.h"
#include "io/ImageProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

struct QuantColor {
    QMath::Vec4 color;
    uint32_t key;
    int64_t weight;
};

// A weighted red-mean distance on channels 0..1.
double distance(const QMath::Vec4& a, const QMath::Vec4& b)
{
    // The mean red shifts weight between red and blue: with no red in either colour they count 2
    // and 3, with full red in both 3 and 2. No root is taken, so this is a squared distance.
    const double rMean = 0.5 * (double(a.x) + double(b.x));
    const double dr = double(a.x) - double(b.x), dg = double(a.y) - double(b.y), db = double(a.z) - double(b.z);
    return (2.0 + rMean) * dr * dr + 4.0 * dg * dg + (3.0 - rMean) * db * db;
}

void mergeInto(QuantColor& into, const QuantColor& from)
{
    // The mean is weighted by pixel counts: red 0.2 with weight 3 and red 0.6 with weight 1 give
    // 0.3.
    const float total = float(into.weight + from.weight);
    const float wi = float(into.weight) / total, wj = float(from.weight) / total;
    into.color = QMath::Vec4(into.color.x * wi + from.color.x * wj, into.color.y * wi + from.color.y * wj,
                             into.color.z * wi + from.color.z * wj, 1.0f);
    into.key = packRGBA8(into.color);
    into.weight += from.weight;
}

// Merges the cheapest pairs in passes until maxColors remain. Each pass merges every
// pair whose cost is within a threshold taken from the costs the previous pass saw:
// the smallest, or while ten or more merges remain, the smallest before its last decrease.
void mergeClosest(std::vector<QuantColor>& colors, size_t maxColors, int budget)
{
    double threshold = 0.001, second = 0.0;
    int passes = 0, idle = 0;
    while (colors.size() > maxColors && idle <= 1 && passes < budget) {
        double least = 1000000.0;
        bool merged = false;
        for (size_t i = 0; colors.size() > 1 && i + 1 < colors.size() && colors.size() > maxColors; ++i) {
            for (size_t j = i + 1; j < colors.size() && colors.size() > maxColors; ++j) {
                const double cost =
                    double(colors[i].weight + colors[j].weight) * distance(colors[i].color, colors[j].color);
                // The cost grows with the pixels involved, so small groups merge early while two
                // large areas stay apart longer at the same distance.
                if (cost <= threshold) {
                    mergeInto(colors[i], colors[j]);
                    colors.erase(colors.begin() + std::ptrdiff_t(j));
                    merged = true;
                    j = i; // the changed colour meets every later one again
                }
                if (cost < least) {
                    second = least;
                    least = cost;
                }
            }
        }
        ++passes;
        idle = merged ? 0 : idle + 1;
        // If the lowest cost fell from 0.9 to 0.5 to 0.2, second is 0.5 and least 0.2: with a
        // limit of 16, 30 remaining colours continue with 0.5 and 20 with 0.2. When least has
        // fallen only once, second still holds the starting 1000000 and least is used.
        threshold = (colors.size() >= maxColors + 10 && second <= 999999.0) ? second : least;
    }
}

} // namespace

namespace Util {

std::vector<QMath::Vec4> imageToPalette(const ImageData& image, int maxColors, bool manyColors)
{
    ScopedBlock block("imageToPalette");
    std::vector<QMath::Vec4> result;
    if (!image.hasPixels() || image.width < 1 || image.height < 1)
        return result;
    const int budget = manyColors ? 1024 : 12288;
    ImageData sample = image;
    const int64_t pixels = image.pixelCount();
    if (pixels >= budget) {
        // Both sides shrink by the root of the ratio, so the area meets the budget: 1000 by 1000
        // pixels at 12288 become 110 by 110. The minimum of 1 keeps very thin images from losing a
        // side.
        const double f = std::sqrt(double(budget) / double(pixels));
        sample = scaleImage(image, std::max(1, int(double(image.width) * f)), std::max(1, int(double(image.height) * f)),
                            manyColors);
        if (!sample.hasPixels())
            return result;
    }
    std::map<uint32_t, int64_t> weights;
    int64_t transparent = 0;
    const unsigned char* p = sample.pixels;
    for (int64_t i = 0; i < sample.pixelCount(); ++i, p += 4) {
        // Nearly transparent pixels are left out; the others are keyed as opaque, so one RGB value
        // with several alphas is one entry.
        if (p[3] < 15)
            ++transparent;
        else
            ++weights[uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u];
    }
    // The limit is 0.2 percent of the counted pixels: 12100 give 24, so a colour seen 23 times is
    // dropped. Below 1000 pixels it is at most 1 and drops nothing.
    const int64_t rarity = int64_t(double(sample.pixelCount() - transparent) * 0.002);
    std::vector<QuantColor> colors;
    for (const auto& [key, weight] : weights) {
        if (manyColors || weight >= rarity)
            colors.push_back({unpackRGBA8(key), key, weight});
    }
    mergeClosest(colors, size_t(std::max(maxColors, 1)), budget);
    // Ties in weight are settled by key, which keeps the order the same from run to run.
    std::sort(colors.begin(), colors.end(), [](const QuantColor& a, const QuantColor& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.key < b.key;
    });
    for (const QuantColor& c : colors)
        result.push_back(c.color);
    return result;
}

} // namespace Util
