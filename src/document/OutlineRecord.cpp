// The record of one cell's outlines (version 4). Only lines holding a line are
// stored, links as single bytes, so a typical cell takes a few dozen bytes.
#include "document/Outline.h"

#include "foundation/Loggin.h"

namespace {

// The field thresholds of the record versions.
constexpr int kLinksFromVersion = 2;
constexpr int kFlagFromVersion = 3;
constexpr int kOrderFromVersion = 4;

void writeEntry(int slot, const Outline& line, Util::ByteWriter& out)
{
    Util::writeByte(char(slot), out);
    Util::writeByte(char(line.width), out);
    Util::writeUInt32(line.colorWord(), out);
    Util::writeByte(char(line.nextDX), out);
    Util::writeByte(char(line.nextDY), out);
    Util::writeByte(char(line.nextSlot), out);
    Util::writeByte(char(line.prevDX), out);
    Util::writeByte(char(line.prevDY), out);
    Util::writeByte(char(line.prevSlot), out);
    Util::writeByte(char(line.flagged), out);
    Util::writeUInt32(line.order, out);
}

uint8_t readUByte(Util::ByteReader& in)
{
    return uint8_t(Util::readByte(in));
}

int readSignedByte(Util::ByteReader& in)
{
    return int(static_cast<signed char>(Util::readByte(in)));
}

Outline readEntry(int version, Util::ByteReader& in)
{
    Outline line;
    line.width = readUByte(in);
    line.setColorWord(Util::readUInt32(in));
    if (version >= kLinksFromVersion) {
        line.nextDX = readSignedByte(in);
        line.nextDY = readSignedByte(in);
        line.nextSlot = readUByte(in);
        line.prevDX = readSignedByte(in);
        line.prevDY = readSignedByte(in);
        line.prevSlot = readUByte(in);
    }
    if (version >= kFlagFromVersion)
        line.flagged = readUByte(in);
    if (version >= kOrderFromVersion)
        line.order = Util::readUInt32(in);
    return line;
}

bool refuse(Util::ByteReader& in, const char* why, int value)
{
    Loggin::instance()(LOG_ERROR, "Outline record refused: %s (%i)\n", why, value);
    in.fail();
    return false;
}

// A record read over a reset value.
bool readRecord(Util::ByteReader& in, OutlineData& data)
{
    const int version = readSignedByte(in);
    data.key.x = int(Util::readUInt32(in));
    data.key.y = int(Util::readUInt32(in));
    const int count = readSignedByte(in);
    if (in.failed())
        return false;
    if (version < 1 || version > OutlineData::OUTLINE_DATA_VERSION)
        return refuse(in, "unknown version", version);
    if (count > OutlineData::kSlots)
        return refuse(in, "more lines than a cell has slots", count);
    for (int i = 0; i < count && in.ok(); ++i) {
        const int slot = readUByte(in);
        const Outline line = readEntry(version, in);
        if (slot < OutlineData::kSlots)
            data.lines[slot] = line;
    }
    return in.ok();
}

} // namespace

void OutlineData::toData(const QMath::IVec2& at, Util::ByteWriter& out) const
{
    int count = 0;
    for (const Outline& line : lines)
        count += line.hasLine() ? 1 : 0;
    Util::writeByte(char(OUTLINE_DATA_VERSION), out);
    Util::writeUInt32(unsigned(at.x), out);
    Util::writeUInt32(unsigned(at.y), out);
    Util::writeByte(char(count), out);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (lines[slot].hasLine())
            writeEntry(slot, lines[slot], out);
    }
}

bool OutlineData::fromData(Util::ByteReader& in)
{
    // Read in place and reset again when refused: a cel reads one record for every
    // outlined cell.
    *this = OutlineData();
    if (readRecord(in, *this))
        return true;
    *this = OutlineData();
    return false;
}
