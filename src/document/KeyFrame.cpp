#include "document/KeyFrame.h"

#include "document/GridLimits.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"

#include <algorithm>

namespace {

constexpr int kNoCel = -1;

bool refuse(const char* why, long long value)
{
    Loggin::instance()(LOG_ERROR, "Key frame record refused: %s (%lli)\n", why, value);
    return false;
}

} // namespace

KeyFrame::KeyFrame()
{
    std::fill(celInLayer, celInLayer + kLayerSlots, kNoCel);
}

bool KeyFrame::operator==(const KeyFrame& other) const
{
    return number == other.number && std::equal(celInLayer, celInLayer + kLayerSlots, other.celInLayer);
}

std::vector<char> KeyFrame::createSaveData() const
{
    ScopedBlock block("createSaveData");
    int count = kLayerSlots;
    while (count > 0 && celInLayer[count - 1] == kNoCel)
        --count;
    Util::ByteWriter out(9 + 4 * size_t(count));
    Util::writeByte(char(kRecordVersion), out);
    Util::writeUInt32(unsigned(number), out);
    Util::writeUInt32(unsigned(count), out);
    for (int i = 0; i < count; ++i)
        Util::writeUInt32(unsigned(celInLayer[i]), out);
    return out.take();
}

bool KeyFrame::fromData(const unsigned char* data, unsigned int size)
{
    ScopedBlock block("fromData");
    if (!data)
        return false;
    Util::ByteReader in(data, size);
    Util::readByte(in); // the version; every version so far has this layout
    const int frame = int(Util::readUInt32(in));
    const uint32_t count = Util::readUInt32(in);
    if (!in.canReadItems(count, 4))
        return refuse("the record ends before its entries", count);
    if (frame < -1 || frame >= GridLimits::kMaxFrames)
        return refuse("frame number out of range", frame);
    KeyFrame read;
    read.number = frame;
    for (uint32_t i = 0; i < count; ++i) {
        const int cel = int(Util::readUInt32(in));
        if (cel < kNoCel || cel >= GridLimits::kMaxCels)
            return refuse("cel index out of range", cel);
        if (i < uint32_t(kLayerSlots))
            read.celInLayer[i] = cel;
    }
    number = read.number;
    std::copy(read.celInLayer, read.celInLayer + kLayerSlots, celInLayer);
    preview = ImageData();
    previewStatus = read.previewStatus;
    return true;
}

void KeyFrame::setPreviewData(const ImageData& image)
{
    preview = image;
    previewStatus = image.valid ? "" : "No preview data";
}

bool KeyFrame::usesCel(int celIndex, int layerCount) const
{
    const int layers = std::clamp(layerCount, 0, kLayerSlots);
    return std::find(celInLayer, celInLayer + layers, celIndex) != celInLayer + layers;
}
