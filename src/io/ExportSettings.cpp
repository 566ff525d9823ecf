// The export settings record of documents. Each version appended fields at the end,
// so a reader stops at the stored version and the rest keep their defaults.
#include "io/ExportSettings.h"

#include "foundation/UtilBinary.h"

#include <cstring>

namespace {

// The writer's buffer: the path plus room for every fixed field.
constexpr int kFixedBytes = 1128;

void writeFlag(bool on, Util::ByteWriter& out)
{
    Util::writeByte(on ? 1 : 0, out);
}

void writeInt(int32_t value, Util::ByteWriter& out)
{
    Util::writeUInt32(uint32_t(value), out);
}

// A field is taken only when the record held all of its bytes.
struct FieldReader {
    // Held by reference, so each read moves on the one position that all fields share.
    Util::ByteReader& in;
    void flag(bool& field)
    {
        const char byte = Util::readByte(in);
        if (in.ok())
            field = byte != 0;
    }
    void signedByte(int32_t& field)
    {
        const char byte = Util::readByte(in);
        // Whether plain char is signed depends on the platform; the cast makes a stored 0xFF come
        // back as -1 everywhere, where unsignedByte gives 255.
        if (in.ok())
            field = int32_t(static_cast<signed char>(byte));
    }
    void unsignedByte(uint8_t& field)
    {
        const char byte = Util::readByte(in);
        if (in.ok())
            field = uint8_t(byte);
    }
    void number(int32_t& field)
    {
        const uint32_t value = Util::readUInt32(in);
        if (in.ok())
            field = int32_t(value);
    }
    void number(float& field)
    {
        const float value = Util::readFloat32(in);
        if (in.ok())
            field = value;
    }
};

} // namespace

// Writes the fields in exactly the order in which fromData reads them. A new field goes at the
// end, with a higher version and a matching version check there; anything inserted earlier would
// shift all that follows. The caller owns the returned array and must free it with delete[].
unsigned char* ExportSettings::createSaveData(int& length, float fps) const
{
    Util::ByteWriter out(path.size() + kFixedBytes);
    Util::writeByte(char(EXPORT_SETTINGS_VERSION), out);
    Util::writeByte(char(type), out);
    Util::writeFloat32(zoom, out);
    writeFlag(glowOnly, out);
    Util::writeByte(char(aaFactor), out);
    // A filler byte, which fromData reads and drops to stay in step.
    Util::writeByte(0, out);
    Util::writeString(path, out);
    Util::writeFloat32(fps, out);
    writeFlag(reservedFlag2, out);
    writeFlag(reservedFlag1, out);
    writeInt(sheetRows, out);
    Util::writeFloat32(svgBleed, out);
    writeInt(reservedCount, out);
    for (bool flag : {includeHiddenLayers, perLayerGlow, separateOutlines, separateGrid, svgGroupColors, svgCombine})
        writeFlag(flag, out);
    // This place holds 1.0 or 0.0 according to svgCombine; fromData reads it into reservedValue.
    Util::writeFloat32(svgCombine ? 1.0f : 0.0f, out);
    Util::writeByte(char(effectsMode), out);
    Util::writeByte(char(aaMethod), out);
    writeFlag(scaleOutput, out);
    writeFlag(keepAspect, out);
    writeInt(outputWidth, out);
    writeInt(outputHeight, out);
    writeFlag(optimize, out);
    writeFlag(svgSnap, out);
    writeInt(firstFrame, out);
    writeInt(lastFrame, out);
    length = int(out.size());
    auto* bytes = new unsigned char[out.size()];
    std::memcpy(bytes, out.data(), out.size());
    return bytes;
}

// Null data returns false and leaves the object as it was. Otherwise all fields first go back to
// their defaults, so nothing of the earlier settings survives. A record that ends early still
// returns true, with its unread fields at their defaults.
bool ExportSettings::fromData(const unsigned char* data, unsigned int length)
{
    if (!data)
        return false;
    *this = ExportSettings();
    Util::ByteReader in(data, length);
    FieldReader f{in};
    // The cast keeps versions above 127 from turning negative where char is signed, which would
    // skip every block below.
    const int version = uint8_t(Util::readByte(in));
    f.signedByte(type);
    f.number(zoom);
    f.flag(glowOnly);
    f.unsignedByte(aaFactor);
    Util::readByte(in);
    // Read into a local first, so that a string cut short doesn't replace the default path.
    const std::string storedPath = Util::readString(in);
    if (in.ok())
        path = storedPath;
    // The checks add up: version 5 reads the blocks for 2, 3, 4 and 5 and stops before the layer
    // flags. A version above 13 reads all the blocks and leaves further bytes alone.
    if (version >= 2) {
        Util::readFloat32(in); // the document's frame rate, which the settings block holds
        f.flag(reservedFlag2);
        f.flag(reservedFlag1);
    }
    if (version >= 3)
        f.number(sheetRows);
    if (version >= 4)
        f.number(svgBleed);
    if (version >= 5)
        f.number(reservedCount);
    if (version >= 6) {
        // The list order is the byte order in the record. These four and the two flags of version
        // 7 are the six that createSaveData writes in one loop.
        for (bool* flag : {&includeHiddenLayers, &perLayerGlow, &separateOutlines, &separateGrid})
            f.flag(*flag);
    }
    if (version >= 7) {
        f.flag(svgGroupColors);
        f.flag(svgCombine);
        f.number(reservedValue);
    }
    if (version >= 8)
        f.signedByte(effectsMode);
    if (version >= 9)
        f.signedByte(aaMethod);
    if (version >= 10) {
        f.flag(scaleOutput);
        f.flag(keepAspect);
        f.number(outputWidth);
        f.number(outputHeight);
    }
    if (version >= 11)
        f.flag(optimize);
    if (version >= 12)
        f.flag(svgSnap);
    if (version >= 13) {
        f.number(firstFrame);
        f.number(lastFrame);
    }
    // Set for every record that was read, whatever its version or length.
    unconfirmed = true;
    return true;
}
