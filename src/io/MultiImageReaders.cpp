#include "io/MultiImageReaders.h"

#include "foundation/LoadBudget.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "io/ImageCodec.h"
#include "io/ImageProcessing.h"
#include "io/GIFStructure.h"
#include "io/MagickBridge.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// A GIF's frames as a viewer shows them: each frame is drawn over what the frames
// before it left on the screen, which its own disposal then decides for the next.
class GIFPlayer {
public:
    ImageData show(const ImageData& frame, int disposal)
    {
        const ImageData shown = mScreen.pixels ? drawnOver(frame, mScreen) : frame;
        switch (disposal) {
        case kRestoreBackground: mScreen = cleared(shown, frame); break;
        case kRestorePrevious: break;
        default: mScreen = shown; // left in place, as viewers treat an unspecified disposal
        }
        return shown;
    }

private:
    static constexpr int kRestoreBackground = 2, kRestorePrevious = 3;
    // What stays on the screen; no pixels while it is clear.
    ImageData mScreen;

    struct Alphas {
        bool binary, opaque;
    };
    // Whether every alpha is 0 or 255, and whether every one is 255, in one pass
    // without a branch: (alpha + 1) & 0xFE is 0 only for 0 and 255.
    static Alphas alphasOf(const ImageData& image)
    {
        unsigned common = 255, odd = 0;
        const unsigned char* p = image.pixels;
        for (int64_t i = 0, n = image.pixelCount(); i < n; ++i, p += 4) {
            common &= p[3];
            odd |= (p[3] + 1u) & 0xFEu;
        }
        return {odd == 0, common == 255};
    }

    // The frame drawn over the screen. A GIF's pixels are opaque or clear, so inside
    // the screen drawing is copying its opaque pixels; any other frame blends.
    static ImageData drawnOver(const ImageData& frame, const ImageData& screen)
    {
        const int x0 = frame.offsetX - screen.offsetX, y0 = frame.offsetY - screen.offsetY;
        const bool inside = x0 >= 0 && y0 >= 0 && int64_t(x0) + frame.width <= screen.width &&
                            int64_t(y0) + frame.height <= screen.height;
        const unsigned char* from = frame.pixels;
        const Alphas alphas = alphasOf(frame);
        if (!inside || !alphas.binary)
            return Util::mergeImages(frame, screen);
        // An opaque frame over the whole screen hides all of it.
        if (alphas.opaque && x0 == 0 && y0 == 0 && frame.width == screen.width && frame.height == screen.height)
            return frame;
        ImageData shown = screen.clone();
        for (int y = 0; y < frame.height; ++y) {
            const unsigned char* in = from + size_t(y) * size_t(frame.width) * 4;
            unsigned char* out = shown.pixels + (size_t(y0 + y) * size_t(screen.width) + size_t(x0)) * 4;
            for (int x = 0; x < frame.width; ++x)
                if (in[x * 4 + 3] != 0)
                    std::memcpy(out + x * 4, in + x * 4, 4);
        }
        shown.clearHash();
        return shown;
    }

    // The picture with the frame's rectangle made transparent; none when nothing is left.
    static ImageData cleared(const ImageData& picture, const ImageData& frame)
    {
        ImageData rest = picture.clone();
        bool anyLeft = false;
        unsigned char* p = rest.pixels;
        for (int y = 0; p && y < rest.height; ++y)
            for (int x = 0; x < rest.width; ++x, p += 4) {
                const int fx = x + rest.offsetX - frame.offsetX, fy = y + rest.offsetY - frame.offsetY;
                if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height)
                    std::memset(p, 0, 4);
                anyLeft = anyLeft || p[3] != 0;
            }
        return anyLeft ? rest : ImageData();
    }
};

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
bool fitsInMemory(const std::string& path, int64_t pixels, const LoadBudget& budget)
{
    if (pixels <= ImageCodec::kMaxPixels && budget.fits())
        return true;
    Loggin::instance()(LOG_WARN, "The images of %s are too large to read: %s\n", path.c_str(),
                       budget.refusal("its images").c_str());
    return false;
}

bool fitsInMemory(const std::string& path, int64_t pixels)
{
    LoadBudget budget;
    budget.keep(uint64_t(pixels) * 4);
    return fitsInMemory(path, pixels, budget);
}

// Every composed frame may cover the screen and every frame's rectangle, and the
// decoder holds each frame at 16 bits a channel while they are converted.
bool gifFitsInMemory(const std::string& path, const GIFStructure::Layout& layout)
{
    int64_t left = 0, top = 0, right = layout.width, bottom = layout.height, own = 0;
    for (const GIFStructure::Frame& f : layout.frames) {
        left = std::min<int64_t>(left, f.left);
        top = std::min<int64_t>(top, f.top);
        right = std::max<int64_t>(right, int64_t(f.left) + f.width);
        bottom = std::max<int64_t>(bottom, int64_t(f.top) + f.height);
        own += int64_t(f.width) * f.height;
    }
    LoadBudget budget;
    budget.keep(uint64_t((right - left) * (bottom - top)) * layout.frames.size() * 4);
    budget.pass(uint64_t(own) * 8);
    return fitsInMemory(path, own, budget);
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
    QByteArray bytes;
    if (!Util::readWholeFile(path, ImageCodec::kMaxEncodedBytes, bytes)) {
        Loggin::instance()(LOG_ERROR, "Couldn't open GIF File %s\n", path.c_str());
        return {};
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    GIFStructure::Layout layout;
    std::string reason;
    if (!GIFStructure::read(data, size_t(bytes.size()), layout, reason)) {
        Loggin::instance()(LOG_WARN, "The GIF file %s can't be read: %s\n", path.c_str(), reason.c_str());
        return {};
    }
    if (!gifFitsInMemory(path, layout))
        return {};
    std::vector<Magick::Image> images;
    if (!MagickBridge::readImages(data, size_t(bytes.size()), "GIF", images))
        return {};
    std::vector<ImageData> frames;
    frames.reserve(images.size());
    GIFPlayer player;
    // Each decoded image is released once converted: the memory it gives back serves
    // the next frames while it is still at hand, and the peak stays one copy.
    std::reverse(images.begin(), images.end());
    for (; !images.empty(); images.pop_back()) {
        Magick::Image& image = images.back();
        ImageData frame = MagickBridge::toImageData(image);
        if (!frame.pixels)
            return {};
        const Magick::Geometry page = image.page();
        frame.offsetX = int(page.xOff());
        frame.offsetY = int(page.yOff());
        frame = player.show(frame, int(image.gifDisposeMethod()));
        if (!frame.pixels)
            return {};
        frame.name = path;
        frames.push_back(frame);
    }
    return frames;
}

} // namespace Util
