/*
 * Walks a GIF's blocks in file order and collects the screen size and each frame's rectangle and
 * disposal, while pixel data is stepped over. A ByteReader carries the position, so the read order
 * must follow the format: header, global colour table, then blocks up to the trailer. A graphic
 * control block comes before its image, so its disposal is held until that image is stored. Only
 * reaching the trailer counts as success; a failure sets the reason and may leave a partly filled
 * layout.
 */
#include "io/GIFStructure.h"

#include "document/GridLimits.h"
#include "foundation/UtilBinary.h"

#include <cstring>

namespace GIFStructure {

namespace {

constexpr unsigned char kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B, kGraphicControl = 0xF9;
// The disposal sits in bits 2 to 4 of the packed byte: 0x09 shifted by 2 and masked gives 2.
constexpr int kDisposalShift = 2, kDisposalMask = 7;

// GIF numbers are little-endian: the bytes 0x40, 0x01 give 64 + 256 = 320.
int u16(const unsigned char* at) { return at[0] | at[1] << 8; }

// A colour table's bytes from the packed field that announces it.
uint64_t colourTableBytes(unsigned char packed) { return packed & 0x80 ? 3u << ((packed & 7) + 1) : 0; }

// Sub-blocks up to and including the empty one; the first block's bytes go to first.
bool skipSubBlocks(Util::ByteReader& in, const unsigned char** first = nullptr, int* firstSize = nullptr)
{
    for (bool leading = true;; leading = false) {
        const unsigned char* size = in.consumeUnsigned(1);
        if (!size)
            return false;
        // An empty block straight away is valid too; first and firstSize then keep the caller's
        // values.
        if (*size == 0)
            return true;
        const unsigned char* data = in.consumeUnsigned(*size);
        if (!data)
            return false;
        if (leading && first) {
            *first = data;
            *firstSize = *size;
        }
    }
}

} // namespace

bool read(const unsigned char* bytes, size_t length, Layout& layout, std::string& reason)
{
    layout = Layout();
    Util::ByteReader in(bytes, length);
    const unsigned char* head = in.consumeUnsigned(13);
    if (!head || (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0)) {
        reason = "it is not a GIF file";
        return false;
    }
    layout.width = u16(head + 6);
    layout.height = u16(head + 8);
    // A packed byte of 0xF7 has the table bit set and size bits 7, so 3 << 8 = 768 bytes are
    // skipped. Without the table bit nothing is.
    in.skip(colourTableBytes(head[10]));
    int disposal = 0;
    while (in.ok()) {
        const unsigned char* introducer = in.consumeUnsigned(1);
        if (!introducer)
            break;
        if (*introducer == kTrailer)
            return true;
        if (*introducer == kExtension) {
            const unsigned char* label = in.consumeUnsigned(1);
            const unsigned char* data = nullptr;
            int size = 0;
            if (!label || !skipSubBlocks(in, &data, &size))
                break;
            if (*label == kGraphicControl && size >= 1)
                disposal = (data[0] >> kDisposalShift) & kDisposalMask;
        } else if (*introducer == kImage) {
            const unsigned char* d = in.consumeUnsigned(9);
            // After the nine byte descriptor come an optional local colour table and one byte with
            // the LZW code size, then the pixel sub-blocks.
            if (!d || !in.skip(colourTableBytes(d[8])) || !in.skip(1) || !skipSubBlocks(in))
                break;
            if (layout.frames.size() >= size_t(GridLimits::kMaxFrames)) {
                reason = "it holds more frames than a document can";
                return false;
            }
            layout.frames.push_back({u16(d), u16(d + 2), u16(d + 4), u16(d + 6), disposal});
            // A control block covers one image only, so the next frame starts from unspecified
            // again.
            disposal = 0;
        } else {
            reason = "it holds a block no GIF has";
            return false;
        }
    }
    reason = "the file ends before its last block";
    return false;
}

} // namespace GIFStructure
