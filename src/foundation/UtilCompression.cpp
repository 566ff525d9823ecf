#include "foundation/UtilCompression.h"

#include "foundation/Loggin.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The inflater works through output pieces of this size.
constexpr size_t kInflatePiece = 1 << 20;

BinaryData wrapCopy(const unsigned char* bytes, size_t size, bool skipHash)
{
    auto* copy = new unsigned char[size > 0 ? size : 1];
    if (size > 0)
        std::memcpy(copy, bytes, size);
    return BinaryData(copy, static_cast<int>(size), skipHash);
}

void reportInflateFailure(int status)
{
    Loggin::instance()(LOG_WARN, "inflate() failed with status %i!\n", status);
}

} // namespace

namespace Util {

BinaryData zipData(const BinaryData& src)
{
    if (!src.valid)
        return BinaryData();
    return zipData(src.data, src.size);
}

BinaryData zipData(const unsigned char* bytes, int length)
{
    ScopedBlock block("zipData");
    if (!bytes || length <= 0)
        return BinaryData();
    const uint64_t n = static_cast<uint64_t>(length);
    const uint64_t bound = std::max<uint64_t>({128 + n * 110 / 100, 128 + n + (n / 31744 + 1) * 5,
                                               compressBound(static_cast<uLong>(n))});
    std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[bound]);
    uLongf outSize = static_cast<uLongf>(bound);
    if (!out || compress(out.get(), &outSize, bytes, static_cast<uLong>(n)) != Z_OK) {
        Loggin::instance()(LOG_WARN, "Compression failed!\n");
        return BinaryData();
    }
    // Compressed blocks live long (undo history, cel caches): keep only the bytes used.
    return wrapCopy(out.get(), outSize, false);
}

BinaryData unzipData(const BinaryData& src, int64_t maxBytes, bool skipHash)
{
    ScopedBlock block("unzipData");
    if (!src.valid || !src.data || src.size <= 0)
        return BinaryData();
    const uint64_t limit = static_cast<uint64_t>(std::clamp<int64_t>(maxBytes, 0, INT_MAX));

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        Loggin::instance()(LOG_WARN, "Weird error when unzipping!\n");
        return BinaryData();
    }
    stream.next_in = src.data;
    stream.avail_in = static_cast<uInt>(src.size);

    std::vector<unsigned char> output;
    std::vector<unsigned char> piece(kInflatePiece);
    int status = Z_OK;
    bool overLimit = false;
    while (status == Z_OK) {
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(piece.size());
        status = inflate(&stream, Z_SYNC_FLUSH);
        const size_t produced = piece.size() - stream.avail_out;
        if (output.size() + produced > limit) {
            overLimit = true;
            break;
        }
        output.insert(output.end(), piece.data(), piece.data() + produced);
        // Input used up without the end marker: the stream was cut short.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            status = Z_BUF_ERROR;
    }
    inflateEnd(&stream);

    if (overLimit) {
        Loggin::instance()(LOG_WARN, "Inflated data exceeds the limit of %llu bytes\n",
                           static_cast<unsigned long long>(limit));
        return BinaryData();
    }
    if (status != Z_STREAM_END) {
        reportInflateFailure(status);
        return BinaryData();
    }
    return wrapCopy(output.data(), output.size(), skipHash);
}

BinaryData unzipHead(const unsigned char* bytes, int64_t length, int maxBytes)
{
    if (!bytes || length <= 0 || length > INT_MAX || maxBytes <= 0)
        return BinaryData();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return BinaryData();
    std::vector<unsigned char> head(static_cast<size_t>(maxBytes));
    stream.next_in = const_cast<unsigned char*>(bytes);
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = head.data();
    stream.avail_out = static_cast<uInt>(head.size());
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0 && stream.avail_in > 0)
        status = inflate(&stream, Z_SYNC_FLUSH);
    inflateEnd(&stream);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
        reportInflateFailure(status);
        return BinaryData();
    }
    return wrapCopy(head.data(), head.size() - stream.avail_out, true);
}

std::string convertDataToBase64(const unsigned char* bytes, int length)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    if (!bytes || length <= 0)
        return text;
    text.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
    for (int i = 0; i < length; i += 3) {
        const int count = std::min(3, length - i);
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (count > 1)
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        for (int k = 0; k < 4; ++k)
            text += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return text;
}

} // namespace Util
