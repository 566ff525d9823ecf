#include "foundation/UtilCompression.h"

#include "foundation/Loggin.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Without a known size, the output starts at this multiple of the input and doubles.
constexpr int64_t kFirstGuessRatio = 4;

BinaryData wrapCopy(const unsigned char* bytes, size_t size, bool skipHash)
{
    auto* copy = new unsigned char[size > 0 ? size : 1];
    if (size > 0)
        std::memcpy(copy, bytes, size);
    return BinaryData(copy, static_cast<int>(size), skipHash);
}

// An inflater made once and reset for each stream, so that its state and window
// are not allocated again for every block.
class Inflater {
public:
    Inflater() { mReady = inflateInit(&mStream) == Z_OK; }
    ~Inflater()
    {
        if (mReady)
            inflateEnd(&mStream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The stream, reset; null when zlib could not be set up.
    z_stream* fresh()
    {
        if (!mReady || inflateReset(&mStream) != Z_OK)
            return nullptr;
        return &mStream;
    }

    bool taken = false;

private:
    z_stream mStream{};
    bool mReady = false;
};

// This thread's inflater for the life of one stream; a stream read while another
// holds it gets an inflater of its own.
class InflaterLease {
public:
    InflaterLease()
    {
        thread_local Inflater shared;
        if (shared.taken) {
            mOwn = std::make_unique<Inflater>();
        } else {
            mShared = &shared;
            shared.taken = true;
        }
    }
    ~InflaterLease()
    {
        if (mShared)
            mShared->taken = false;
    }
    InflaterLease(const InflaterLease&) = delete;
    InflaterLease& operator=(const InflaterLease&) = delete;

    // The stream, reset; null when zlib could not be set up.
    z_stream* fresh() { return mShared ? mShared->fresh() : mOwn->fresh(); }

private:
    Inflater* mShared = nullptr;
    std::unique_ptr<Inflater> mOwn;
};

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

BinaryData unzipData(const BinaryData& src, int64_t maxBytes, bool skipHash, int64_t expectedBytes)
{
    ScopedBlock block("unzipData");
    if (!src.valid || !src.data || src.size <= 0)
        return BinaryData();
    const int64_t limit = std::clamp<int64_t>(maxBytes, 0, INT_MAX);
    InflaterLease inflater;
    z_stream* stream = inflater.fresh();
    if (!stream) {
        Loggin::instance()(LOG_WARN, "Weird error when unzipping!\n");
        return BinaryData();
    }
    stream->next_in = src.data;
    stream->avail_in = static_cast<uInt>(src.size);

    // The output grows only when the stream holds more than expected; one byte past
    // the limit shows a stream that would exceed it.
    int64_t capacity = std::min(expectedBytes > 0 ? expectedBytes : int64_t(src.size) * kFirstGuessRatio, limit + 1);
    std::unique_ptr<unsigned char[]> output(new unsigned char[size_t(std::max<int64_t>(capacity, 1))]);
    int64_t produced = 0;
    int status = Z_OK;
    for (;;) {
        stream->next_out = output.get() + produced;
        stream->avail_out = static_cast<uInt>(capacity - produced);
        status = inflate(stream, Z_FINISH);
        produced = capacity - stream->avail_out;
        if (status == Z_STREAM_END || produced > limit)
            break;
        if (status == Z_BUF_ERROR && stream->avail_out == 0 && capacity <= limit) {
            // Out of room, not of input: grow, keeping what was inflated.
            const int64_t grown = std::min(capacity * 2, limit + 1);
            std::unique_ptr<unsigned char[]> larger(new unsigned char[size_t(grown)]);
            std::memcpy(larger.get(), output.get(), size_t(produced));
            output = std::move(larger);
            capacity = grown;
            continue;
        }
        // Damaged, or the input ended before the end marker.
        if (status == Z_OK || status == Z_BUF_ERROR)
            status = Z_BUF_ERROR;
        break;
    }
    if (produced > limit) {
        Loggin::instance()(LOG_WARN, "Inflated data exceeds the limit of %llu bytes\n",
                           static_cast<unsigned long long>(limit));
        return BinaryData();
    }
    if (status != Z_STREAM_END) {
        reportInflateFailure(status);
        return BinaryData();
    }
    // A guess much too large is not kept for the life of the block.
    if (produced < capacity / 2)
        return wrapCopy(output.get(), size_t(produced), skipHash);
    return BinaryData(output.release(), int(produced), skipHash);
}

BinaryData unzipHead(const unsigned char* bytes, int64_t length, int maxBytes)
{
    if (!bytes || length <= 0 || length > INT_MAX || maxBytes <= 0)
        return BinaryData();
    InflaterLease inflater;
    z_stream* stream = inflater.fresh();
    if (!stream)
        return BinaryData();
    std::vector<unsigned char> head(static_cast<size_t>(maxBytes));
    stream->next_in = const_cast<unsigned char*>(bytes);
    stream->avail_in = static_cast<uInt>(length);
    stream->next_out = head.data();
    stream->avail_out = static_cast<uInt>(head.size());
    int status = Z_OK;
    while (status == Z_OK && stream->avail_out > 0 && stream->avail_in > 0)
        status = inflate(stream, Z_SYNC_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
        reportInflateFailure(status);
        return BinaryData();
    }
    return wrapCopy(head.data(), head.size() - stream->avail_out, true);
}

struct InflateStream::State {
    InflaterLease inflater;
    z_stream* stream = nullptr;
};

InflateStream::InflateStream(const unsigned char* bytes, int64_t length) : mState(std::make_unique<State>())
{
    if (!bytes || length <= 0 || length > INT_MAX)
        return;
    mState->stream = mState->inflater.fresh();
    if (!mState->stream)
        return;
    mState->stream->next_in = const_cast<unsigned char*>(bytes);
    mState->stream->avail_in = static_cast<uInt>(length);
}

InflateStream::~InflateStream() = default;

bool InflateStream::read(unsigned char* into, size_t count)
{
    while (mState->stream && count > 0) {
        z_stream& stream = *mState->stream;
        const uInt piece = static_cast<uInt>(std::min<size_t>(count, UINT_MAX));
        stream.next_out = into;
        stream.avail_out = piece;
        const int status = inflate(&stream, Z_SYNC_FLUSH);
        const size_t produced = piece - stream.avail_out;
        into += produced;
        count -= produced;
        // The end of the stream, damage, or input that ran out, before the bytes asked for.
        if (count > 0 && (status != Z_OK || produced == 0)) {
            if (status != Z_STREAM_END && status != Z_BUF_ERROR)
                reportInflateFailure(status);
            mState->stream = nullptr;
        }
    }
    return mState->stream != nullptr;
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
