#pragma once
// A document file read from its bytes alone, apart from the program's own reader: the
// blocks from the first frame on, framed as a tag ending in a zero byte, a 4-byte
// little-endian length, then that many bytes. Inside the blocks, the frame records
// (a version byte, the frame's number, a count, then the cel each layer shows there)
// and the layer records' names and tree links are read by their layout; a 32-bit
// number is big-endian, a 16-bit one little-endian.
#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using DocumentBlocks = std::vector<std::pair<std::string, QByteArray>>;

inline DocumentBlocks tailBlocks(const QByteArray& file)
{
    DocumentBlocks blocks;
    int at = file.indexOf(QByteArray("Frame 0\0", 8));
    while (at >= 0 && at < file.size()) {
        const int end = file.indexOf('\0', at);
        if (end < 0 || end + 5 > file.size())
            break;
        const auto* p = reinterpret_cast<const unsigned char*>(file.constData() + end + 1);
        const int64_t length = int64_t(p[0]) | int64_t(p[1]) << 8 | int64_t(p[2]) << 16 | int64_t(p[3]) << 24;
        if (length < 0 || end + 5 + length > file.size())
            break;
        blocks.emplace_back(file.mid(at, end - at).toStdString(), file.mid(end + 5, int(length)));
        at = end + 5 + int(length);
    }
    return blocks;
}

inline QByteArray blockOf(const DocumentBlocks& blocks, const std::string& tag)
{
    for (const auto& [name, record] : blocks)
        if (name == tag)
            return record;
    return {};
}

inline int countOf(const DocumentBlocks& blocks, const std::string& prefix)
{
    int n = 0;
    for (const auto& block : blocks)
        n += block.first.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Reads a record front to back; once it runs past the end every read gives 0 and
// ok() is false.
class RecordCursor {
public:
    explicit RecordCursor(const QByteArray& record) : mRecord(record) {}

    bool ok() const { return mOk; }
    void skip(int64_t bytes)
    {
        mOk = mOk && bytes >= 0 && mAt + bytes <= mRecord.size();
        mAt = mOk ? mAt + bytes : mRecord.size();
    }
    int byte() { return int(take(1, false)); }
    int int16() { return int(int16_t(uint16_t(take(2, false)))); }
    int64_t uint32() { return take(4, true); }
    std::string text()
    {
        const int end = mRecord.indexOf('\0', int(mAt));
        if (!mOk || end < 0) {
            mOk = false;
            return {};
        }
        const std::string read = mRecord.mid(int(mAt), end - int(mAt)).toStdString();
        mAt = end + 1;
        return read;
    }
    // A 32-bit length, then that many bytes.
    void skipSized() { skip(uint32()); }

private:
    int64_t take(int bytes, bool bigEndian)
    {
        const int64_t at = mAt;
        skip(bytes);
        if (!mOk)
            return 0;
        int64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int64_t b = uint8_t(mRecord[int(at + i)]);
            value |= bigEndian ? b << (8 * (bytes - 1 - i)) : b << (8 * i);
        }
        return value;
    }

    const QByteArray mRecord;
    int64_t mAt = 0;
    bool mOk = true;
};

// A layer record's name and its place in the tree.
struct LayerLinks {
    std::string name;
    int number = -1;
    int parent = -1;
    std::vector<int> children;
};

// The record: a version byte, the name, three flags, the number, the keyed flat
// frames (each a frame and a sized buffer), a 2048-byte block of static fields, the
// blend and post effect sets (a count, then sized buffers), the type, the parent and
// the children.
inline std::optional<LayerLinks> layerLinksOf(const QByteArray& record)
{
    constexpr int kStaticBlockBytes = 2048;
    RecordCursor in(record);
    LayerLinks links;
    in.byte();
    links.name = in.text();
    in.skip(3);
    links.number = in.int16();
    for (int keyed = in.int16(); keyed > 0 && in.ok(); --keyed) {
        in.uint32();
        in.skipSized();
    }
    in.skip(kStaticBlockBytes);
    for (int list = 0; list < 2; ++list)
        for (int sets = in.int16(); sets > 0 && in.ok(); --sets)
            in.skipSized();
    in.byte();
    links.parent = in.int16();
    for (int children = in.int16(); children > 0 && in.ok(); --children)
        links.children.push_back(in.int16());
    return in.ok() ? std::optional<LayerLinks>(links) : std::nullopt;
}

// The names of the root's children, bottom first, one space between; "?" for a
// child whose layer block is missing or unreadable.
inline std::string rootOrderOf(const DocumentBlocks& blocks)
{
    const std::optional<LayerLinks> root = layerLinksOf(blockOf(blocks, "RootLayer"));
    if (!root)
        return "(no root)";
    std::string out;
    for (int child : root->children) {
        const std::optional<LayerLinks> layer = layerLinksOf(blockOf(blocks, "Track " + std::to_string(child)));
        out += (out.empty() ? "" : " ") + (layer && layer->number == child ? layer->name : std::string("?"));
    }
    return out;
}

// The cel each frame shows in the layer, frame by frame, as "-1 -1 0 0": -1 where
// the frame shows none; "?" for a frame record that ends early.
inline std::string celsShownIn(const DocumentBlocks& blocks, int layer)
{
    std::string out;
    for (int f = 0; f < countOf(blocks, "Frame "); ++f) {
        RecordCursor in(blockOf(blocks, "Frame " + std::to_string(f)));
        in.byte();
        const bool numbered = in.uint32() == f;
        const int64_t count = in.uint32();
        if (layer < count)
            in.skip(4 * int64_t(layer));
        const int cel = layer < count ? int(int32_t(uint32_t(in.uint32()))) : -1;
        out += (out.empty() ? "" : " ") + (in.ok() && numbered ? std::to_string(cel) : std::string("?"));
    }
    return out;
}

} // namespace testsupport
