/*
 * Steps over the length-prefixed sections of a Photoshop file to its layer records and notes where
 * each blend signature sits. The records are read through a nested reader, whose offsets are
 * turned back into offsets from the start of the file. The list counts only when the call returns
 * true, as a walk that fails midway leaves the entries found so far.
 */
#include "io/PSDLayerRecords.h"

#include "foundation/UtilBinary.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kHeaderBytes = 26;
constexpr int kVersion = 1;
// A record's fixed parts: its rectangle; per channel an id and a length; the
// signature, key, opacity, clipping, flags and filler.
constexpr uint64_t kRectangleBytes = 16;
constexpr uint64_t kChannelBytes = 6;
constexpr uint64_t kBlendBytes = 12;

uint16_t readU16(Util::ByteReader& in)
{
    const unsigned char* p = in.consumeUnsigned(2);
    return p ? uint16_t(p[0] << 8 | p[1]) : 0;
}

void skipSection(Util::ByteReader& in) { in.skip(Util::readUInt32(in)); }

} // namespace

namespace PSDLayerRecords {

bool findBlendSignatures(const unsigned char* bytes, size_t length, std::vector<size_t>& signatures)
{
    signatures.clear();
    if (!bytes || length < kHeaderBytes || std::memcmp(bytes, "8BPS", 4) != 0)
        return false;
    Util::ByteReader in(bytes, length);
    in.skip(4);
    if (readU16(in) != kVersion)
        return false;
    // The signature and version have taken 6 of the 26 header bytes, so 20 remain.
    in.skip(kHeaderBytes - 6);
    skipSection(in); // colour mode data
    skipSection(in); // image resources
    Util::ByteReader layerAndMask = in.take(Util::readUInt32(in));
    if (in.failed())
        return false;
    // An empty section is a valid file without layers, so the list stays empty.
    if (layerAndMask.size() == 0)
        return true;
    Util::ByteReader layers = layerAndMask.take(Util::readUInt32(layerAndMask));
    // The count is signed, and a negative one still gives the number of layers by its size: -3
    // means three records.
    const int count = layers.size() == 0 ? 0 : std::abs(int(int16_t(readU16(layers))));
    const uint64_t base = uint64_t(layers.data() - reinterpret_cast<const char*>(bytes));
    for (int i = 0; i < count && layers.ok(); ++i) {
        layers.skip(kRectangleBytes);
        layers.skip(uint64_t(readU16(layers)) * kChannelBytes);
        const uint64_t at = layers.offset();
        const unsigned char* blend = layers.consumeUnsigned(kBlendBytes);
        if (!blend || std::memcmp(blend, "8BIM", 4) != 0)
            return false;
        signatures.push_back(size_t(base + at));
        skipSection(layers); // mask, blending ranges, name, additional information
    }
    return layerAndMask.ok() && layers.ok();
}

} // namespace PSDLayerRecords
