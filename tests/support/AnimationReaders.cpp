/*
 * Takes animated PNG and GIF files apart into placed RGBA frames and plays them back into the full
 * pictures a viewer would show. For a PNG, the file is cut into chunks, the image data is gathered
 * under the frame control chunk before it, and each group is wrapped as a still PNG for libpng to
 * decode; a GIF is read whole by giflib. Both readers give disposal the same numbers, so compose
 * handles either format. They set ok as their last step, so it has to be checked before the frames
 * are used.
 */
#include "support/AnimationReaders.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

namespace testanim {

namespace {

void put32(std::string& out, uint32_t v)
{
    // High byte first, as PNG stores its numbers: 1000 becomes 00 00 03 E8.
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

void putChunk(std::string& out, const std::string& type, const std::string& data)
{
    put32(out, uint32_t(data.size()));
    // The checksum covers the type and the data, while the length above counts the data alone.
    const std::string body = type + data;
    out += body;
    put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A still PNG of the header's format holding one frame's image data, decoded by libpng.
ImageData decodeFrame(const std::string& ihdr, uint32_t width, uint32_t height, const std::vector<std::string>& data)
{
    std::string header;
    put32(header, width);
    put32(header, height);
    // A frame can be smaller than the animation, so its own size replaces the first eight bytes of
    // the header; bit depth, colour type and the rest are kept.
    header += ihdr.substr(8);
    std::string file("\x89PNG\r\n\x1a\n", 8);
    putChunk(file, "IHDR", header);
    for (const std::string& d : data)
        putChunk(file, "IDAT", d);
    putChunk(file, "IEND", "");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return ImageData();
    // The format has to be set between the two libpng calls, as the second converts to it. The row
    // stride of 0 there means rows without padding.
    image.format = PNG_FORMAT_RGBA;
    ImageData out = ImageData::blank(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, out.pixels, 0, nullptr)) {
        png_image_free(&image);
        return ImageData();
    }
    return out;
}

void fill(ImageData& canvas, const ImageData& frame, bool over)
{
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const int cx = x + frame.offsetX, cy = y + frame.offsetY;
            // Parts of a frame outside the canvas are dropped: pixel 2 of a frame at offset -3
            // would be column -1.
            if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height)
                continue;
            const unsigned char* s = frame.pixels + (size_t(y) * frame.width + x) * 4;
            // Over is exact for the opaque and clear pixels these files hold.
            if (!over || s[3] != 0)
                std::memcpy(canvas.pixels + (size_t(cy) * canvas.width + cx) * 4, s, 4);
        }
}

void clearRect(ImageData& canvas, const ImageData& frame)
{
    ImageData clear = ImageData::blank(frame.width, frame.height);
    clear.offsetX = frame.offsetX;
    clear.offsetY = frame.offsetY;
    // Must not blend over, since transparent pixels would then be skipped and nothing would be
    // cleared.
    fill(canvas, clear, false);
}

} // namespace

uint32_t be32(const std::string& b, size_t at)
{
    // The cast to uint8_t comes first because char may be signed, and a byte such as E8 would then
    // spill ones into the higher bits. The caller makes sure that four bytes are there.
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}

std::vector<PNGChunk> pngChunks(const std::string& file)
{
    if (file.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
        return {};
    std::vector<PNGChunk> chunks;
    for (size_t at = 8; at < file.size();) {
        // Twelve bytes are the least a chunk takes: length, type and checksum. This check also
        // keeps the subtraction below from wrapping.
        if (file.size() - at < 12)
            return {};
        const uint32_t length = be32(file, at);
        if (file.size() - at - 12 < length)
            return {};
        PNGChunk chunk;
        chunk.type = file.substr(at + 4, 4);
        chunk.data = file.substr(at + 8, length);
        // A wrong checksum does not end the reading; the chunk is kept and marked, so that a test
        // can look at it.
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4));
        chunk.crcOk = crc == be32(file, at + 8 + length);
        chunks.push_back(chunk);
        // The 13-byte header chunk at 8, for example, puts the next one at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return chunks;
}

Animation readAPNG(const std::string& file)
{
    Animation animation;
    const std::vector<PNGChunk> chunks = pngChunks(file);
    if (chunks.empty() || chunks.front().type != "IHDR")
        return animation;
    const std::string& ihdr = chunks.front().data;
    animation.width = int(be32(ihdr, 0));
    animation.height = int(be32(ihdr, 4));
    struct Pending {
        std::string fctl;
        std::vector<std::string> data;
    };
    std::vector<Pending> pending;
    // Image data before the first fcTL is a still picture outside the animation and is left out.
    // The first four bytes of an fdAT are its sequence number; without them the rest can stand as
    // an IDAT.
    for (const PNGChunk& chunk : chunks) {
        if (chunk.type == "fcTL")
            pending.push_back({chunk.data, {}});
        else if (!pending.empty() && chunk.type == "IDAT")
            pending.back().data.push_back(chunk.data);
        else if (!pending.empty() && chunk.type == "fdAT")
            pending.back().data.push_back(chunk.data.substr(4));
    }
    for (const Pending& p : pending) {
        PlacedFrame frame;
        frame.image = decodeFrame(ihdr, be32(p.fctl, 4), be32(p.fctl, 8), p.data);
        // Leaves before ok is set, with the frames decoded so far.
        if (!frame.image.pixels)
            return animation;
        frame.image.offsetX = int(be32(p.fctl, 12));
        frame.image.offsetY = int(be32(p.fctl, 16));
        frame.delay = uint8_t(p.fctl[20]) << 8 | uint8_t(p.fctl[21]);
        frame.delayDen = uint8_t(p.fctl[22]) << 8 | uint8_t(p.fctl[23]);
        frame.dispose = uint8_t(p.fctl[24]);
        frame.blendOver = p.fctl[25] == 1;
        animation.frames.push_back(frame);
    }
    animation.ok = true;
    return animation;
}

Animation readGIF(const std::string& path)
{
    Animation animation;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return animation;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return animation;
    }
    animation.width = gif->SWidth;
    animation.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // A frame may have no control block, and the zeroed struct would then make colour 0
        // transparent.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // A frame's own colour map goes before the one shared by the file.
        const ColorMapObject* map = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : gif->SColorMap;
        PlacedFrame frame;
        frame.image = ImageData::blank(saved.ImageDesc.Width, saved.ImageDesc.Height);
        frame.image.offsetX = saved.ImageDesc.Left;
        frame.image.offsetY = saved.ImageDesc.Top;
        for (int64_t p = 0; p < frame.image.pixelCount(); ++p) {
            const int index = saved.RasterBits[p];
            // Skipped pixels stay as blank left them.
            if (index == gcb.TransparentColor || !map || index >= map->ColorCount)
                continue;
            unsigned char* out = frame.image.pixels + p * 4;
            out[0] = map->Colors[index].Red;
            out[1] = map->Colors[index].Green;
            out[2] = map->Colors[index].Blue;
            out[3] = 255;
        }
        frame.delay = gcb.DelayTime;
        // Translates GIF's disposal codes into those of the animated PNG: 1 clears the frame's
        // area, 2 brings back what was there before it.
        frame.dispose = gcb.DisposalMode == DISPOSE_BACKGROUND ? 1 : gcb.DisposalMode == DISPOSE_PREVIOUS ? 2 : 0;
        animation.frames.push_back(frame);
    }
    DGifCloseFile(gif, &error);
    animation.ok = true;
    return animation;
}

std::vector<ImageData> compose(const Animation& animation)
{
    std::vector<ImageData> shown;
    ImageData canvas = ImageData::blank(animation.width, animation.height);
    for (const PlacedFrame& frame : animation.frames) {
        // Copied before the frame is drawn, because disposal 2 returns to this state. The picture
        // is kept after drawing and before disposal, which affects just the next frame.
        const ImageData before = canvas.clone();
        fill(canvas, frame.image, frame.blendOver);
        shown.push_back(canvas.clone());
        if (frame.dispose == 1)
            clearRect(canvas, frame.image);
        else if (frame.dispose == 2)
            canvas = before;
    }
    return shown;
}

uint32_t pixelAt(const ImageData& image, int x, int y)
{
    if (!image.pixels || x < 0 || y < 0 || x >= image.width || y >= image.height)
        return 0;
    uint32_t word;
    // The word has the bytes in memory order: on a little-endian machine (200, 40, 20, 255) reads
    // as 0xFF1428C8. The 0 for a place outside the image is also what a fully clear black pixel
    // gives.
    std::memcpy(&word, image.pixels + (size_t(y) * image.width + x) * 4, 4);
    return word;
}

} // namespace testanim
