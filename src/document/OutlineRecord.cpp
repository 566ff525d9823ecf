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

// An entry's bytes in a record of this version.
size_t entryBytes(int version)
{
    if (version >= kOrderFromVersion)
        return kEntryBytes;
    return version >= kFlagFromVersion ? 13 : version >= kLinksFromVersion ? 12 : 6;
}

// The line of an entry, from its width on, written in place field by field (a
// slot named twice takes the later entry whole): a cel reads one for every
// outlined cell.
void loadEntry(int version, const unsigned char* at, Outline& line)
{
    // Copied from a kept value: one made on the stack would be written and read back.
    static const Outline kEmpty;
    line = kEmpty;
    line.width = at[0];
    line.setColorWord(Util::loadUInt32(at + 1));
    if (version >= kLinksFromVersion) {
        line.nextDX = int(static_cast<signed char>(at[5]));
        line.nextDY = int(static_cast<signed char>(at[6]));
        line.nextSlot = at[7];
        line.prevDX = int(static_cast<signed char>(at[8]));
        line.prevDY = int(static_cast<signed char>(at[9]));
        line.prevSlot = at[10];
    }
    if (version >= kFlagFromVersion)
        line.flagged = at[11];
    if (version >= kOrderFromVersion)
        line.order = Util::loadUInt32(at + 12);
}

bool refuse(Util::ByteReader& in, const char* why, int value)
{
    Loggin::instance()(LOG_ERROR, "Outline record refused: %s (%i)\n", why, value);
    in.fail();
    return false;
}

QMath::IVec2 loadKey(const unsigned char* head)
{
    return QMath::IVec2(int(Util::loadUInt32(head + 1)), int(Util::loadUInt32(head + 5)));
}

// A record read over a reset value: its head, then its entries, each consumed whole.
bool readRecord(Util::ByteReader& in, OutlineData& data)
{
    const unsigned char* head = in.consumeUnsigned(kHeadBytes);
    if (!head)
        return false;
    const int version = int(static_cast<signed char>(head[0]));
    data.key = loadKey(head);
    const int count = int(static_cast<signed char>(head[9]));
    if (version < 1 || version > OutlineData::OUTLINE_DATA_VERSION)
        return refuse(in, "unknown version", version);
    if (count > OutlineData::kSlots)
        return refuse(in, "more lines than a cell has slots", count);
    const size_t bytes = entryBytes(version);
    const unsigned char* entry = count > 0 ? in.consumeUnsigned(size_t(count) * bytes) : head;
    if (!entry)
        return false;
    for (int i = 0; i < count; ++i, entry += bytes) {
        if (entry[0] < OutlineData::kSlots)
            loadEntry(version, entry + 1, data.lines.edit(entry[0]));
    }
    return true;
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
    reset();
    if (readRecord(in, *this))
        return true;
    reset();
    return false;
}

bool OutlineData::peekKey(const Util::ByteReader& in, QMath::IVec2& key)
{
    if (in.failed() || in.remaining() < kHeadBytes)
        return false;
    key = loadKey(reinterpret_cast<const unsigned char*>(in.data() + in.offset()));
    return true;
}

void OutlineData::reset()
{
    key = QMath::IVec2(-1, -1);
    lines.clear();
}
