#include "io/MultiImageReaders.h"

#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "io/ImageCodec.h"
#include "io/ImageProcessing.h"
#include "io/MagickBridge.h"

#include <QFile>
#include <QFileInfo>

namespace {

// GIF disposal method 1: the frame stays on screen under the next one.
constexpr size_t kGifLeaveInPlace = 1;
constexpr size_t kGifRestoreBackground = 2;

// Every image of the file, decoded by the one coder named.
bool readAll(const std::string& path, const std::string& coder, const char* openFailure,
             std::vector<Magick::Image>& images)
{
    QByteArray bytes;
    if (!Util::readWholeFile(path, ImageCodec::kMaxEncodedBytes, bytes)) {
        Loggin::instance()(LOG_ERROR, openFailure, path.c_str());
        return false;
    }
    return MagickBridge::readImages(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                    size_t(bytes.size()), coder, images);
}

// The decoded images of one file must fit the image cap and the load's budget.
bool fitsInMemory(const std::string& path, int64_t pixels)
{
    LoadBudget budget;
    budget.keep(uint64_t(pixels) * 4);
    if (pixels <= ImageCodec::kMaxPixels && budget.fits())
        return true;
    Loggin::instance()(LOG_WARN, "The images of %s are too large to read: %s\n", path.c_str(),
                       budget.refusal("its images").c_str());
    return false;
}

} // namespace

namespace Util {

MultiImageKind multiImageKind(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    const QString suffix = info.suffix().toLower();
    if (suffix == "gif")
        return MultiImageKind::GIF;
    if (suffix == "psd")
        return MultiImageKind::PSD;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return MultiImageKind::None;
    const QByteArray head = file.read(6);
    if (head == "GIF87a" || head == "GIF89a")
        return MultiImageKind::GIF;
    return head.startsWith("8BPS") ? MultiImageKind::PSD : MultiImageKind::None;
}

std::vector<ImageData> readPSD(std::string path)
{
    std::vector<Magick::Image> images;
    if (!readAll(path, "PSD", "Couldn't open PSD file %s\n", images))
        return {};
    // The first image is the composite; it only gives the canvas size.
    const int canvasWidth = int(images.front().columns()), canvasHeight = int(images.front().rows());
    if (!fitsInMemory(path, int64_t(canvasWidth) * canvasHeight * int64_t(images.size() - 1)))
        return {};
    std::vector<ImageData> layers;
    for (size_t i = 1; i < images.size(); ++i) {
        ImageData layer = MagickBridge::toImageData(images[i]);
        if (!layer.pixels)
            return {};
        layer.name = images[i].label();
        const Magick::Geometry page = images[i].page();
        if (page.width() > 0 && page.height() > 0) {
            layer.offsetX = int(page.xOff());
            layer.offsetY = int(page.yOff());
            layer = layer.remap(QMath::IVec2(0, 0), canvasWidth, canvasHeight);
        }
        layers.push_back(layer);
    }
    return layers;
}

std::vector<ImageData> readAnimatedGIF(std::string path)
{
    std::vector<Magick::Image> images;
    if (!readAll(path, "GIF", "Couldn't open GIF File %s\n", images))
        return {};
    int64_t pixels = 0;
    for (const Magick::Image& image : images)
        pixels += int64_t(image.columns()) * int64_t(image.rows());
    if (!fitsInMemory(path, pixels))
        return {};
    std::vector<ImageData> frames;
    size_t previousDisposal = kGifRestoreBackground;
    for (Magick::Image& image : images) {
        ImageData frame = MagickBridge::toImageData(image);
        if (!frame.pixels)
            return {};
        const Magick::Geometry page = image.page();
        frame.offsetX = int(page.xOff());
        frame.offsetY = int(page.yOff());
        if (previousDisposal == kGifLeaveInPlace && !frames.empty())
            frame = mergeImages(frame, frames.back());
        frame.name = path;
        frames.push_back(frame);
        previousDisposal = image.gifDisposeMethod();
    }
    return frames;
}

} // namespace Util
