/*
 * Keeps a frame's table of cels by layer and turns it into a byte record and back. Slots past the
 * storage count as kNoCel in comparing, copying and saving, so tables of different lengths can be
 * equal. Loading fills a separate key frame and takes it over only once the entries have passed
 * their checks.
 */
#include "document/KeyFrame.h"

#include "document/GridLimits.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kNoCel = CelSlots::kNoCel;

bool refuse(const char* why, long long value)
{
    Loggin::instance()(LOG_ERROR, "Key frame record refused: %s (%lli)\n", why, value);
    return false;
}

} // namespace

int32_t& CelSlots::operator[](size_t slot)
{
    // Growing may move the storage, so a reference from an earlier call may not survive a write to
    // a higher slot.
    if (slot >= mCels.size())
        mCels.resize(slot + 1, kNoCel);
    return mCels[slot];
}

size_t CelSlots::used() const
{
    size_t count = mCels.size();
    while (count > 0 && mCels[count - 1] == kNoCel)
        --count;
    return count;
}

void CelSlots::clear()
{
    // The vector's own clear() would keep the capacity, which memorySize() counts.
    std::vector<int32_t>().swap(mCels);
}

void CelSlots::copyFrom(const CelSlots& other, size_t count)
{
    // Beyond this point both tables read kNoCel, so a large count doesn't grow this one: 3 slots
    // stored here, 5 used there and count 1024 copy 5.
    const size_t end = std::min(count, std::max(mCels.size(), other.used()));
    for (size_t i = 0; i < end; ++i)
        (*this)[i] = other[i];
}

bool CelSlots::samePrefix(const CelSlots& other, size_t count) const
{
    for (size_t i = 0; i < count; ++i)
        if ((*this)[i] != other[i])
            return false;
    return true;
}

bool CelSlots::contains(int32_t cel, size_t count) const
{
    for (size_t i = 0; i < count; ++i)
        if ((*this)[i] == cel)
            return true;
    return false;
}

bool CelSlots::operator==(const CelSlots& other) const
{
    return samePrefix(other, std::max(mCels.size(), other.mCels.size()));
}

bool KeyFrame::operator==(const KeyFrame& other) const
{
    return number == other.number && celInLayer == other.celInLayer;
}

std::vector<char> KeyFrame::createSaveData() const
{
    ScopedBlock block("createSaveData");
    const int count = int(celInLayer.used());
    // A version byte and two 4-byte numbers, then 4 bytes a slot: 3 used slots take 21 bytes.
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
    // A number of -1, saved as 0xFFFFFFFF, reads back as -1 and is accepted.
    if (frame < -1 || frame >= GridLimits::kMaxFrames)
        return refuse("frame number out of range", frame);
    KeyFrame read;
    read.number = frame;
    for (uint32_t i = 0; i < count; ++i) {
        const int cel = int(Util::readUInt32(in));
        if (cel < kNoCel || cel >= GridLimits::kMaxCels)
            return refuse("cel index out of range", cel);
        // Writing kNoCel would grow the table for nothing. Entries past the last slot are dropped,
        // but only after the range check above.
        if (i < uint32_t(kLayerSlots) && cel != kNoCel)
            read.celInLayer[i] = cel;
    }
    number = read.number;
    celInLayer = std::move(read.celInLayer);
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
    // A negative layerCount searches no slots.
    return celInLayer.contains(celIndex, size_t(std::clamp(layerCount, 0, kLayerSlots)));
}
