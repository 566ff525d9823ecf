// The record of one cell's outlines (version 4). Only lines holding a line are
// stored, links as single bytes, so a typical cell takes a few dozen bytes.
#include "document/Outline.h"

#include "foundation/Loggin.h"

#include <algorithm>

namespace {

// The field thresholds of the record versions.
constexpr int kLinksFromVersion = 2;
constexpr int kFlagFromVersion = 3;
constexpr int kOrderFromVersion = 4;

// An entry's bytes: slot, width, colour, the two links and the flag, then the order.
constexpr size_t kEntryBytes = 17;
constexpr size_t kHeadBytes = 10;

// The entry stored whole into room grown for it.
void storeEntry(int slot, const Outline& line, unsigned char* at)
{
    at[0] = uint8_t(slot);
    at[1] = line.width;
    Util::storeUInt32(line.colorWord(), at + 2);
    at[6] = uint8_t(line.nextDX);
    at[7] = uint8_t(line.nextDY);
    at[8] = line.nextSlot;
    at[9] = uint8_t(line.prevDX);
    at[10] = uint8_t(line.prevDY);
    at[11] = line.prevSlot;
    at[12] = line.flagged;
    Util::storeUInt32(line.order, at + 13);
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
            data.lines.edit(slot) = line;
    }
    return in.ok();
}

} // namespace

void OutlineData::toData(const QMath::IVec2& at, Util::ByteWriter& out) const
{
    const auto count = std::count_if(lines.begin(), lines.end(), [](const Outline& line) { return line.hasLine(); });
    // The record grown once and stored field by field: a cel writes one for every outlined cell.
    unsigned char* record = out.growUnsigned(kHeadBytes + size_t(count) * kEntryBytes);
    record[0] = uint8_t(OUTLINE_DATA_VERSION);
    Util::storeUInt32(unsigned(at.x), record + 1);
    Util::storeUInt32(unsigned(at.y), record + 5);
    record[9] = uint8_t(count);
    unsigned char* entry = record + kHeadBytes;
    lines.forEach([&entry](int slot, const Outline& line) {
        if (line.hasLine()) {
            storeEntry(slot, line, entry);
            entry += kEntryBytes;
        }
    });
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
