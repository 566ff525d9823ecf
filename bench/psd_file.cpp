// A layered Photoshop file of ten 1024 x 1024 layers and their composite, the layers
// with four blend modes, two half opaque and one hidden, so that every record is
// patched after ImageMagick writes the file. Beside it, in the same run, the least work
// that gives the same file unpatched: the same layers handed to Magick++ and its bytes
// written through the same atomic file write.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "QuietStdout.h"
#include "foundation/UtilFiles.h"
#include "io/MagickBridge.h"
#include "io/MultiImageWriters.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kSide = 1024, kLayers = 10;

std::vector<ImageLayer> layers()
{
    std::vector<ImageLayer> all;
    for (int n = 0; n <= kLayers; ++n) {
        ImageLayer layer;
        layer.image = ImageData::blank(kSide, kSide);
        for (int64_t i = 0; i < layer.image.pixelCount(); ++i) {
            unsigned char* p = layer.image.pixels + i * 4;
            const int x = int(i % kSide), y = int(i / kSide);
            p[0] = uint8_t(x + n * 20), p[1] = uint8_t(y * 3), p[2] = uint8_t((x ^ y) + n), p[3] = uint8_t(128 + n * 12);
        }
        layer.name = n == 0 ? "Full Render" : "Layer " + std::to_string(n);
        layer.blendMode = n % 4;
        layer.opacity = n % 3 == 0 ? 0.5f : 1.0f;
        layer.hidden = n == kLayers;
        all.push_back(std::move(layer));
    }
    return all;
}

void BM_PhotoshopFileOfTenLayers(benchmark::State& state)
{
    MagickBridge::init();
    const std::vector<ImageLayer> images = layers();
    const std::string patched = bench::tempHomeFolder() + "/patched.psd", plain = bench::tempHomeFolder() + "/plain.psd";
    bool written = true;
    bench::QuietStdout quiet;
    bench::timeBesideFloor(
        state, 1, [&] { written = Util::writePhotoshopFile(images, patched) && written; },
        [&] {
            std::vector<Magick::Image> magick;
            for (const ImageLayer& layer : images)
                magick.push_back(Util::photoshopLayerImage(layer));
            magick.front().magick("PSD");
            Magick::Blob blob;
            Magick::writeImages(magick.begin(), magick.end(), &blob, true);
            written = Util::writeFileAtomically(plain, static_cast<const char*>(blob.data()), int64_t(blob.length())) &&
                      written;
        });
    if (!written)
        state.SkipWithError("a file was not written");
    state.counters["layers"] = kLayers;
}
BENCHMARK(BM_PhotoshopFileOfTenLayers)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);

} // namespace
