// The palette work that waits on the user, each timed beside the least work of the
// same size: a palette made from a 512 x 512 picture of many colours beside copying
// the pixels of its sample, and importing a GIMP palette of a full grid (10,240
// colours) beside splitting its text into lines and numbers. The log goes to a
// temporary folder, so the run touches no user folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "QuietStdout.h"
#include "color/ImageToPalette.h"
#include "color/Palette.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;
// The pixels imageToPalette counts of a picture above its budget.
constexpr int kSamplePixels = 12288;

ImageData manyColours()
{
    ImageData image = ImageData::blank(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = image.pixels + (int64_t(y) * kSide + x) * 4;
            p[0] = uint8_t(x / 2);
            p[1] = uint8_t(y / 2);
            p[2] = uint8_t((x * y) / 512);
            p[3] = 255;
        }
    }
    return image;
}

void ImageToPaletteBesideCopyingTheSample(benchmark::State& state)
{
    const ImageData image = manyColours();
    std::vector<unsigned char> sample(size_t(kSamplePixels) * 4);
    bench::QuietStdout quiet;
    bench::timeBesideFloor(
        state, 1,
        [&] { benchmark::DoNotOptimize(Util::imageToPalette(image, 24, false)); },
        [&] {
            std::memcpy(sample.data(), image.pixels, sample.size());
            benchmark::DoNotOptimize(sample.data());
        });
}
BENCHMARK(ImageToPaletteBesideCopyingTheSample)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string fullGridText()
{
    std::string text = "GIMP Palette\nName: Full\nColumns: 10\n#\n";
    for (int i = 0; i < PaletteLimits::kMaxColors; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tUntitled\n", i % 256, (i / 256) * 6, 255 - i % 256);
        text += line;
    }
    return text;
}

// The least a reader does: finds every line and every number's digits.
long tokenise(const std::string& text)
{
    long numbers = 0;
    bool inNumber = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        numbers += digit && !inNumber;
        inNumber = digit;
        numbers += c == '\n';
    }
    return numbers;
}

void FullGridGimpImportBesideTokenising(benchmark::State& state)
{
    const std::string text = fullGridText();
    const std::string path = std::string(std::getenv("HOME")) + "/full.gpl";
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        state.SkipWithError("cannot write the palette file");
        return;
    }
    file.close();
    bench::QuietStdout quiet;
    Palette palette;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            if (!palette.readFile(path).ok())
                state.SkipWithError("the palette was refused");
        },
        [&] { benchmark::DoNotOptimize(tokenise(text)); });
}
BENCHMARK(FullGridGimpImportBesideTokenising)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
