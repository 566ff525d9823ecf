// The animated PNG, assembled chunk by chunk from one PNG per frame: the first
// frame's header, the animation control, then each frame's control and image data.
#include "io/AnimationFiles.h"

#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"
#include "io/ImageCodec.h"

#include <zlib.h>

#include <cstring>
#include <memory>

namespace {

constexpr size_t kSignatureBytes = 8;
// IHDR's bit depth, colour type, compression, filter and interlace bytes.
constexpr size_t kIHDRFormatAt = 8, kIHDRFormatBytes = 5;
// Five 4-byte fields, two 2-byte delays and two single bytes: 20 + 4 + 2 = 26.
constexpr int kFCTLBytes = 26;

// Positions are offsets into the frame's bytes; data lies 8 past start, and the whole chunk spans
// length + 12 bytes.
struct Chunk {
    size_t start = 0; // the length field
    size_t data = 0;
    uint32_t length = 0;
    std::string type;
};

// One frame encoded as PNG, walked by its chunk lengths.
struct FramePNG {
    std::unique_ptr<unsigned char[]> bytes;
    unsigned int size = 0;
    std::vector<Chunk> chunks;

    const Chunk* find(const char* type) const
    {
        for (const Chunk& chunk : chunks)
            if (chunk.type == type)
                return &chunk;
        return nullptr;
    }
    const unsigned char* at(size_t offset) const { return bytes.get() + offset; }
};

// Succeeds only on reaching IEND, so a walked frame has at least one chunk and find("IEND") cannot
// return null. Bytes after IEND are ignored.
bool walkChunks(FramePNG& png)
{
    Util::ByteReader in(png.bytes.get(), png.size);
    if (!in.skip(kSignatureBytes))
        return false;
    while (!in.atEnd()) {
        Chunk chunk;
        chunk.start = size_t(in.offset());
        chunk.length = Util::readUInt32(in);
        const char* type = in.consume(4);
        chunk.data = size_t(in.offset());
        // The extra 4 steps over the CRC; the sum is widened to 64 bits because a length near the
        // 32-bit limit would wrap to a small skip.
        if (!type || !in.skip(uint64_t(chunk.length) + 4))
            return false;
        chunk.type.assign(type, 4);
        png.chunks.push_back(chunk);
        if (chunk.type == "IEND")
            return true;
    }
    return false;
}

bool encodeFrame(const ImageData& image, FramePNG& png)
{
    png.bytes.reset(Util::compressImage(image.pixels, image.width, image.height, "png", png.size));
    // The order matters: front() needs the chunk that a successful walk guarantees, and the length
    // test lets sameFormat read its five bytes inside IHDR.
    return png.bytes && walkChunks(png) && png.chunks.front().type == "IHDR" &&
           png.chunks.front().length >= kIHDRFormatAt + kIHDRFormatBytes;
}

// Every frame's pixels must be laid out as the header that the file keeps says.
bool sameFormat(const FramePNG& a, const FramePNG& b)
{
    return std::memcmp(a.at(a.chunks.front().data + kIHDRFormatAt), b.at(b.chunks.front().data + kIHDRFormatAt),
                       kIHDRFormatBytes) == 0;
}

// PNG integers are big-endian, so the high byte goes first: 1000 becomes 00 00 03 E8.
void putU32(std::string& out, uint32_t v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

void putU16(std::string& out, uint32_t v)
{
    const char b[2] = {char(v >> 8), char(v)};
    out.append(b, 2);
}

// A whole chunk: length, type, data (after prefix) and the CRC over type and data,
// written straight into out.
void putChunk(std::string& out, const char* type, const char* data, size_t size, const std::string& prefix = {})
{
    // The length counts prefix and data but neither type nor CRC.
    putU32(out, uint32_t(prefix.size() + size));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out.append(prefix);
    out.append(data, size);
    // Taken only after the appends, since growing the string may move its buffer.
    const auto* crcFrom = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    putU32(out, uint32_t(crc32_z(crc32(0L, Z_NULL, 0), crcFrom, out.size() - typeAt)));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putChunk(out, type, data.data(), data.size());
}

// The first frame's IDAT chunks stay as they are, so a plain PNG reader still shows that frame.
// Later frames' chunks become fdAT, whose data starts with a sequence number drawn from the
// counter fcTL also uses. With three frames of one IDAT each the numbers run fcTL 0, fcTL 1, fdAT
// 2, fcTL 3, fdAT 4.
void putFrameData(std::string& out, const FramePNG& png, bool first, int& sequence)
{
    for (const Chunk& chunk : png.chunks) {
        if (chunk.type != "IDAT")
            continue;
        if (first) {
            // The 12 covers the length, type and CRC fields; the stored CRC stays valid because
            // nothing in the chunk changes.
            out.append(reinterpret_cast<const char*>(png.at(chunk.start)), chunk.length + 12);
            continue;
        }
        std::string number;
        putU32(number, uint32_t(sequence++));
        putChunk(out, "fdAT", reinterpret_cast<const char*>(png.at(chunk.data)), chunk.length, number);
    }
}

bool refuse(const char* line, const std::string& path)
{
    Loggin::instance()(LOG_WARN, line, path.c_str());
    return false;
}

} // namespace

namespace Util {

BinaryData getPNGFCTL(int sequence, int width, int height, int x, int y, int delayNum, int delayDen, int disposeOp,
                      int blendOp)
{
    std::string data;
    for (int v : {sequence, width, height, x, y})
        putU32(data, uint32_t(v));
    putU16(data, uint32_t(delayNum));
    putU16(data, uint32_t(delayDen));
    data.push_back(char(disposeOp));
    data.push_back(char(blendOp));
    std::string chunk;
    putChunk(chunk, "fcTL", data);
    // Leaves out the 4-byte length field: of the 38-byte chunk, 34 bytes are returned.
    auto* bytes = new unsigned char[chunk.size() - 4];
    std::memcpy(bytes, chunk.data() + 4, chunk.size() - 4);
    return BinaryData(bytes, int(chunk.size() - 4));
}

bool writeAnimatedPNG(std::vector<ImageLayer> frames, std::string path, float fps, bool loop, bool deltas)
{
    ScopedBlock block("writeAnimatedPNG");
    const std::vector<ImageLayer> kept = framesToWrite(std::move(frames), deltas);
    std::vector<FramePNG> pngs(kept.size());
    // Encoding comes first in the test because sameFormat needs walked chunks; frame 0 is compared
    // with itself and passes.
    for (size_t i = 0; i < kept.size(); ++i)
        if (!encodeFrame(kept[i].image, pngs[i]) || !sameFormat(pngs[i], pngs.front()))
            return refuse("No end or data found in png for %s\n", path);
    if (pngs.empty() || !pngs.front().find("IDAT"))
        return refuse("No end or data found in png for %s\n", path);
    const FramePNG& head = pngs.front();
    const Chunk& end = *head.find("IEND");
    // Keeps the signature and everything before the first IDAT, which puts acTL ahead of the image
    // data as APNG requires.
    std::string out(reinterpret_cast<const char*>(head.at(0)), head.find("IDAT")->start);
    size_t total = out.size();
    for (const FramePNG& png : pngs)
        total += png.size + 64 * png.chunks.size();
    out.reserve(total);
    std::string control;
    putU32(control, uint32_t(kept.size()));
    // A play count of 0 repeats forever.
    putU32(control, loop ? 0 : 1);
    putChunk(out, "acTL", control);
    // Milliseconds, paired with the denominator 1000 below: 25 fps gives 40/1000 of a second.
    const int delay = apngDelayFor(fps);
    int sequence = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const ImageData& image = kept[i].image;
        // A frame left in place is drawn over by the next, whose transparent pixels let it show
        // through. Otherwise its area is cleared (dispose 1) and the next frame replaces pixels
        // outright (blend 0).
        const bool over = i > 0 && kept[i - 1].keepUnderNext;
        // getPNGFCTL returns the chunk without its length, so that goes out first.
        putU32(out, kFCTLBytes);
        const BinaryData fctl = getPNGFCTL(sequence++, image.width, image.height, image.offsetX, image.offsetY, delay,
                                           1000, kept[i].keepUnderNext ? 0 : 1, over ? 1 : 0);
        out.append(reinterpret_cast<const char*>(fctl.data), size_t(fctl.size));
        putFrameData(out, pngs[i], i == 0, sequence);
    }
    out.append(reinterpret_cast<const char*>(head.at(end.start)), end.length + 12);
    const Result written = writeFileAtomically(path, out.data(), int64_t(out.size()));
    if (!written.ok())
        return refuse("Couldn't open animated PNG file %s for writing\n", path);
    return true;
}

} // namespace Util
