// The record of one parameter set: its fields, its uniforms' declarations and the
// values of its keyed frames; the frames between keys are rebuilt on reading.
#include "layers/ShaderProperties.h"

#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "render/ShaderAnnotations.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
constexpr int kLastFrame = ShaderProperties::kFrames - 1;
constexpr int64_t kSpareBytes = 1048576;
constexpr int64_t kCrazySize = 10000000;
// The fewest bytes a uniform entry takes: two empty strings, type and flag.
constexpr uint64_t kMinUniformBytes = 4;
// Four 32-bit floats, as writeValue writes them.
constexpr uint64_t kValueBytes = 16;
// An int16 frame number and one tween byte precede the values of a key.
constexpr uint64_t kKeyHeaderBytes = 3;

// Counts all frames of each uniform at 16 bytes, although toData writes keyed frames only, so the
// result serves for the warning there and sizes no buffer.
int64_t estimatedSize(const ShaderProperties& set)
{
    int64_t size = int64_t(set.name.size()) + kSpareBytes;
    for (const GUIUniform& u : set.uniforms)
        size += int64_t(u.label.size() + u.name.size()) + 4 + int64_t(ShaderProperties::kFrames) * 16;
    return size;
}

void writeValue(QMath::Vec4 v, Util::ByteWriter& out)
{
    for (int c = 0; c < 4; ++c)
        Util::writeFloat32(v[c], out);
}

QMath::Vec4 readValue(Util::ByteReader& in)
{
    QMath::Vec4 v;
    for (int c = 0; c < 4; ++c)
        v[c] = Util::readFloat32(in);
    return v;
}

// Fails the reader as well as logging, so that a caller reading on from the same stream sees the
// failure too. Returning false lets read() refuse in one statement.
bool refuse(Util::ByteReader& in, const std::string& setName, const char* why, int value)
{
    Loggin::instance()(LOG_WARN, "Shader properties record for %s refused: %s (%i)\n", setName.c_str(), why, value);
    in.fail();
    return false;
}
} // namespace

BinaryData ShaderProperties::toData()
{
    const int64_t size = estimatedSize(*this);
    // A large estimate is only logged and the record is still written. The clamp keeps the 64-bit
    // size within what the int argument can hold.
    if (size > kCrazySize)
        Loggin::instance()(LOG_WARN, "Crazy  size for shader uniform data:  %i!\n", int(std::min<int64_t>(size, INT32_MAX)));
    // Interpolation starts from frame 0, so it must be a key; read() sets the same flag.
    keyFlags.set(0, 1);
    // More uniforms than an int16 counts cannot be recorded; none of the program's sets come near.
    const size_t count = std::min<size_t>(uniforms.size(), INT16_MAX);
    Util::ByteWriter out;
    Util::writeByte(char(kRecordVersion), out);
    Util::writeString(name, out);
    // A filler byte that read() skips from version 2 on; dropping it would shift the fields after
    // it.
    Util::writeByte(0, out);
    Util::writeByte(char(kind), out);
    Util::writeByte(char(index), out);
    Util::writeByte(enabled ? 1 : 0, out);
    Util::writeByte(animated ? 1 : 0, out);
    Util::writeInt16(short(count), out);
    for (size_t i = 0; i < count; ++i) {
        Util::writeString(uniforms[i].label, out);
        Util::writeString(uniforms[i].name, out);
        Util::writeByte(char(uniforms[i].type), out);
        Util::writeByte(uniforms[i].flag ? 1 : 0, out);
    }
    Util::writeInt16(short(keyFlags.keys().size()), out);
    for (const KeyFlags::Key& key : keyFlags.keys()) {
        const size_t f = key.frame;
        Util::writeInt16(short(f), out);
        Util::writeByte(char(std::as_const(tweens)[size_t(f)]), out);
        // Each key takes 3 + 16 * count bytes, 35 for two uniforms, and read() checks the
        // remaining length against the same sum.
        for (size_t i = 0; i < count; ++i)
            writeValue(std::as_const(uniforms[i].values)[size_t(f)], out);
    }
    return out.toBinaryData();
}

bool ShaderProperties::fromData(const char* data, unsigned int length)
{
    Util::ByteReader in(data, length);
    return read(in);
}

bool ShaderProperties::read(Util::ByteReader& in)
{
    // Reading goes into a copy, so a refused record leaves this set as it was. Fields that an
    // older version lacks keep their present values.
    ShaderProperties set = *this;
    const int version = uint8_t(Util::readByte(in));
    if (version > kRecordVersion)
        return refuse(in, name, "made by a newer version", version);
    set.name = Util::readString(in);
    // Each test admits the fields added by that version; they must be read in the order toData
    // writes them.
    if (version >= 2) {
        Util::readByte(in);
        set.kind = Util::readByte(in);
    }
    if (version >= 3)
        set.index = Util::readByte(in);
    if (version >= 4)
        set.enabled = Util::readByte(in) != 0;
    if (version >= 5)
        set.animated = Util::readByte(in) != 0;

    // A negative count is taken as no uniforms.
    const int count = std::max<int>(0, Util::readInt16(in));
    if (!in.ok())
        return refuse(in, set.name, "record ends early", int(in.size()));
    // Checked before the list is allocated, so a damaged count cannot ask for more entries than
    // the remaining bytes could hold.
    if (count > ShaderAnnotations::kMaxUniforms || !in.canReadItems(uint64_t(count), kMinUniformBytes))
        return refuse(in, set.name, "too many uniforms", count);
    // The record has no min, max, default, comment or enum words, so the new entries hold
    // GUIUniform's own initial ones until copyMetaData or the like supplies them.
    set.uniforms.assign(size_t(count), GUIUniform());
    for (GUIUniform& u : set.uniforms) {
        u.label = Util::readString(in);
        u.name = Util::readString(in);
        u.type = Util::readByte(in);
        u.flag = Util::readByte(in) != 0;
        u.fill(QMath::Vec4(0, 0, 0, 0));
    }

    // With zero or fewer keys the loop below does not run, which leaves frame 0 as the only key
    // and zero as its value.
    const int keys = Util::readInt16(in);
    if (!in.ok())
        return refuse(in, set.name, "record ends early", int(in.size()));
    set.keyFlags.fill(0);
    set.keyFlags.set(0, 1);
    if (keys == 0)
        Loggin::instance()(LOG_INFO, "Shader property %s loading with no keys\n", set.name.c_str());
    const uint64_t keyBytes = kKeyHeaderBytes + kValueBytes * uint64_t(count);
    if (keys > 0 && !in.canReadItems(uint64_t(keys), keyBytes))
        return refuse(in, set.name, "more keys than bytes", keys);
    for (int k = 0; k < keys; ++k) {
        const int frame = Util::readInt16(in);
        const int8_t tween = int8_t(Util::readByte(in));
        // A key outside the frame table is dropped, but its values are still read below so that
        // the next key starts at the right byte.
        const bool stored = frame >= 0 && frame <= kLastFrame;
        if (stored) {
            set.keyFlags.set(size_t(frame), 1);
            set.tweens.set(size_t(frame), tween);
        }
        for (GUIUniform& u : set.uniforms) {
            const QMath::Vec4 v = readValue(in);
            if (stored)
                u.values.set(size_t(frame), v);
        }
    }
    // One check after the loop covers the reads since the last one; nothing has reached this set
    // yet.
    if (!in.ok())
        return refuse(in, set.name, "record ends early", int(in.size()));
    // Fills the frames between keys, which the record does not hold, before the copy replaces this
    // set.
    set.interpolate();
    *this = std::move(set);
    return true;
}
