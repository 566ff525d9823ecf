// The recording queue, the file form of records, and the replay's clock.
#include "scripting/SpeedPaintLogger.h"

#include "document/Favels.h"
#include "document/OutlineMap.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

using Util::ByteReader;
using Util::ByteWriter;

namespace {

// Records edits as time-stamped entries, turns them into bytes and back, and plays them onto the
// open document. The recording methods append through push, which stamps each entry with the
// profiler clock plus mRecordingOffset; toData and writeFile serialise that queue. readFile parses
// a file onto the separate replay queue, from which update runs and pops the entries that have
// come due. A record in the byte form carries no overall length, so LogData::toData and
// LogData::fromData must lay out the fields of a command identically; a change to one without the
// other misreads everything behind that record.
Loggin& log() { return Loggin::instance(); }

// The payload kinds by command.
bool hasTwoShorts(int command)
{
    // These records are the six header bytes plus x and y, ten bytes in all, even where replay
    // uses x alone, as for DeleteLayer. A command that belongs to no payload kind, such as
    // SelectAll or Undo, is the header alone.
    switch (command) {
    case SpeedPaintLogger::SelectFavel: case SpeedPaintLogger::DeselectFavel: case SpeedPaintLogger::MoveSelection:
    case SpeedPaintLogger::MoveFavels: case SpeedPaintLogger::DuplicateLayer: case SpeedPaintLogger::MoveLayer:
    case SpeedPaintLogger::SetCel: case SpeedPaintLogger::SetFrame: case SpeedPaintLogger::MoveFrame:
    case SpeedPaintLogger::DeleteLayer: case SpeedPaintLogger::DeleteCel: case SpeedPaintLogger::DeleteFrame:
    case SpeedPaintLogger::MergeLayer: case SpeedPaintLogger::MergeCels:
        return true;
    default:
        return false;
    }
}

bool hasBlock(int command)
{
    // A block is stored as a 32-bit length, its bytes and then the noUndo byte, so 20 bytes of
    // data make a record of 6 + 4 + 20 + 1 = 31.
    return command == SpeedPaintLogger::SetShape || command == SpeedPaintLogger::SetDocData ||
           command == SpeedPaintLogger::SetModeData || command == SpeedPaintLogger::SetPaletteData;
}

// The outline's nine bytes after its colour; the link offsets are kept as signed bytes.
void writeOutline(const Outline& line, ByteWriter& out)
{
    Util::writeUInt32(line.colorWord(), out);
    unsigned char* at = out.growUnsigned(9);
    // An offset of -1 is stored as 255 and comes back as -1 through the int8_t cast in
    // readOutline; only offsets from -128 to 127 survive the trip. The order of these bytes is
    // part of the file form.
    const uint8_t bytes[9] = {line.width,         uint8_t(int8_t(line.nextDX)), uint8_t(int8_t(line.nextDY)),
                              line.nextSlot,      uint8_t(int8_t(line.prevDX)), uint8_t(int8_t(line.prevDY)),
                              line.prevSlot,      line.spareA,                  line.spareB};
    std::memcpy(at, bytes, 9);
}

void readOutline(Outline& line, ByteReader& in)
{
    line.setColorWord(Util::readUInt32(in));
    const unsigned char* at = in.consumeUnsigned(9);
    // With fewer than nine bytes left the remaining fields stay as they were, and the caller's
    // final in.ok() rejects the record.
    if (!at)
        return;
    line.width = at[0];
    line.nextDX = int8_t(at[1]);
    line.nextDY = int8_t(at[2]);
    line.nextSlot = at[3];
    line.prevDX = int8_t(at[4]);
    line.prevDY = int8_t(at[5]);
    line.prevSlot = at[6];
    line.spareA = at[7];
    line.spareB = at[8];
}

} // namespace

SpeedPaintLogger::Payload& SpeedPaintLogger::LogData::ensurePayload()
{
    // Allocated on first use, so that the records which need just a few numbers hold a null
    // pointer instead of an outline, properties and a block.
    if (!payload)
        payload = std::make_unique<Payload>();
    return *payload;
}

void SpeedPaintLogger::LogData::toData(ByteWriter& out) const
{
    Util::writeUInt32(uint32_t(time), out);
    // Adding 129 and keeping eight bits equals subtracting 127 as a signed byte: SetFavel (0) is
    // stored as 129, which reads as -127, and SetPaletteData (134) as 263 & 0xFF = 7. The byte
    // covers commands -1 to 254.
    Util::writeByte(char((command + 129) & 0xFF), out);
    Util::writeByte(char(flag), out);
    // A record without a payload writes these defaults, so its fields still take up their full
    // width and the reader stays in step.
    static const Payload kNone;
    const Payload& p = payload ? *payload : kNone;
    if (command == SetFavel) {
        Util::writeInt16(x, out);
        Util::writeInt16(y, out);
        out.writeBytes(favel, sizeof favel);
    } else if (command == SetOutline) {
        Util::writeInt16(x, out);
        Util::writeInt16(y, out);
        Util::writeByte(char(slot), out);
        writeOutline(p.outline, out);
    } else if (hasTwoShorts(command)) {
        Util::writeInt16(x, out);
        Util::writeInt16(y, out);
    } else if (command == SetCelProperties) {
        // x is not stored for this command: setCelProperties leaves it 0 and puts the cel's index
        // in y.
        Util::writeByte(char(p.properties.legacyFlag), out);
        Util::writeByte(char(noUndo), out);
        Util::writeInt16(y, out);
        Util::writeInt16(p.properties.layer, out);
        Util::writeInt16(p.properties.firstFrame, out);
        Util::writeString(p.properties.name, out);
        Util::writeByte(char(p.properties.legacyFlag4), out);
    } else if (command == CreateCelAt) {
        Util::writeInt16(x, out);
        Util::writeInt16(y, out);
        Util::writeInt16(more[0], out);
        // Written as 0 whatever more[1] holds; fromData must still read the field to arrive at the
        // next record.
        Util::writeInt16(0, out);
    } else if (hasBlock(command)) {
        Util::writeUInt32(uint32_t(p.block.size()), out);
        out.writeBytes(p.block.data(), p.block.size());
        Util::writeByte(char(noUndo), out);
    } else if (command == Pan) {
        Util::writeFloat32(values[0], out);
        Util::writeFloat32(values[1], out);
    } else if (command == SetZoom) {
        Util::writeFloat32(values[0], out);
    } else if (command == BadCommand) {
        // The header is already out by now, so the record remains in the data as six bytes and the
        // ones after it keep their places.
        log()(LOG_ECHO, "Savign invalid command in speedpaint\n");
    }
}

bool SpeedPaintLogger::LogData::fromData(ByteReader& in)
{
    time = int(Util::readUInt32(in));
    // The cast gives the byte its sign before 127 is added: 0x81 is -127 and yields command 0,
    // while 0x07 yields 134. A number outside the enum takes up just its header, and parsing goes
    // on behind it.
    command = int(int8_t(Util::readByte(in))) + 127;
    flag = uint8_t(Util::readByte(in));
    if (command == SetFavel) {
        x = Util::readInt16(in);
        y = Util::readInt16(in);
        in.readBytes(favel, sizeof favel);
    } else if (command == SetOutline) {
        x = Util::readInt16(in);
        y = Util::readInt16(in);
        slot = uint8_t(Util::readByte(in));
        readOutline(ensurePayload().outline, in);
    } else if (hasTwoShorts(command)) {
        x = Util::readInt16(in);
        y = Util::readInt16(in);
    } else if (command == SetCelProperties) {
        Cel::Properties& properties = ensurePayload().properties;
        properties.legacyFlag = Util::readByte(in) != 0;
        noUndo = uint8_t(Util::readByte(in));
        y = Util::readInt16(in);
        properties.layer = Util::readInt16(in);
        properties.firstFrame = Util::readInt16(in);
        properties.name = Util::readString(in);
        properties.legacyFlag4 = uint8_t(Util::readByte(in));
    } else if (command == CreateCelAt) {
        x = Util::readInt16(in);
        y = Util::readInt16(in);
        more[0] = Util::readInt16(in);
        more[1] = Util::readInt16(in);
    } else if (hasBlock(command)) {
        const uint32_t length = Util::readUInt32(in);
        // Tested before any byte is taken, so a wrong length neither causes a huge allocation nor
        // hands assign a range beyond the input.
        if (length > kMaxRecordBytes || !in.canRead(length))
            return false;
        const unsigned char* bytes = in.consumeUnsigned(length);
        ensurePayload().block.assign(bytes, bytes + length);
        noUndo = uint8_t(Util::readByte(in));
    } else if (command == Pan) {
        values[0] = Util::readFloat32(in);
        values[1] = Util::readFloat32(in);
    } else if (command == SetZoom) {
        values[0] = Util::readFloat32(in);
    }
    // The reads above are not checked one by one; a read past the end in one of the branches shows
    // up here.
    return in.ok();
}

bool SpeedPaintLogger::LogData::operator==(const LogData& o) const
{
    // Fields the command makes no use of are compared as well, and a record holding a default
    // payload differs from one holding none.
    const bool same = command == o.command && time == o.time && flag == o.flag && x == o.x && y == o.y &&
                      std::memcmp(favel, o.favel, sizeof favel) == 0 && slot == o.slot && more[0] == o.more[0] &&
                      more[1] == o.more[1] && noUndo == o.noUndo && values[0] == o.values[0] &&
                      values[1] == o.values[1] && bool(payload) == bool(o.payload);
    if (!same || !payload)
        return same;
    const Payload &a = *payload, &b = *o.payload;
    // The spare bytes and legacy flags are named separately, so records that differ only there are
    // unequal whatever the == of Outline and Cel::Properties covers.
    return a.outline == b.outline && a.outline.spareA == b.outline.spareA && a.outline.spareB == b.outline.spareB &&
           a.properties.legacyFlag == b.properties.legacyFlag && a.properties.legacyFlag4 == b.properties.legacyFlag4 &&
           a.properties == b.properties && a.block == b.block;
}

SpeedPaintLogger::SpeedPaintLogger(FavelApp& app) : mApp(app)
{
    std::printf("Log entry size:  %i, Outline:  %i\n", int(sizeof(LogData)), int(sizeof(Outline)));
}

std::string SpeedPaintLogger::commandName(int command)
{
    static const std::map<int, const char*> kNames = {
        {SetFavel, "Set Favel"},       {SetOutline, "Set Outline"},     {SelectFavel, "Select Favel"},
        {DeselectFavel, "Deselect Favel"}, {SelectAll, "Select All"},   {SelectNone, "Select None"},
        {MoveSelection, "Move Selection"}, {CopyState, "Copy State"},   {RestoreState, "Restore State"},
        {StartStroke, "Start Stroke"}, {FinishStroke, "Finish Stroke"}, {Undo, "Undo"},
        {Redo, "Redo"},                {MoveFavels, "Move Favels"},     {NewLayer, "New Layer"},
        {DuplicateLayer, "Duplicate Layer"}, {MoveLayer, "Move Layer"}, {SetCelProperties, "Set Cel Properties"},
        {SetCel, "Set Cel"},           {NewFrame, "New Frame"},         {SetFrame, "Set Frame"},
        {MoveFrame, "Move Frame"},     {DeleteLayer, "Delete Layer"},   {DeleteCel, "Delete Cel"},
        {DeleteFrame, "Delete Frame"}, {CreateCelAt, "Create Cel At"},  {MergeLayer, "Merge Layer"},
        {MergeCels, "Merge Cels"},     {BadCommand, "(Bad Command)"},   {SetShape, "Set Shape"},
        {SetDocData, "Set Doc Data"},  {SetModeData, "Set Mode Data"},  {Refresh, "Refresh"},
        {Pan, "Pan"},                  {SetZoom, "Set Zoom"},           {SetPaletteData, "Set Palette Data"},
    };
    const auto found = kNames.find(command);
    // Numbers without a name get a text too, because the breakdown in fromData may meet any value
    // a file's command byte can hold.
    return found != kNames.end() ? found->second : Util::stringWithFormat("No name for command %i", command);
}

double SpeedPaintLogger::now() const { return double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6; }

// push adds this to now(), so a record made at this instant is stamped with offset. With now() at
// 50 and offset 2 it becomes -48, and a record made at 53 gets 5 seconds, stored as 5000 ms.
void SpeedPaintLogger::resetStartTime(double offset) { mRecordingOffset = offset - now(); }

void SpeedPaintLogger::clear()
{
    mRecording.clear();
    resetStartTime(0.0);
}

SpeedPaintLogger::LogData& SpeedPaintLogger::push(int command, int x, int y)
{
    // Growing a deque at its end leaves references to its elements valid, so callers can fill in
    // the remaining fields through the returned reference.
    LogData& record = mRecording.emplace_back();
    record.command = command;
    // Fractions of a millisecond are cut off, so neighbouring records can share a time; replay
    // keeps them in queue order. An int holds about 24 days of milliseconds.
    record.time = int((now() + mRecordingOffset) * 1000.0);
    record.x = int16_t(x);
    record.y = int16_t(y);
    return record;
}

void SpeedPaintLogger::setLine(int lineIndex, const OutlineMap& outlines)
{
    // The index counts slots within cells and cells along rows. With 30 slots to a cell, index 95
    // is slot 5 of cell 3, and that cell's column and row follow from the grid width.
    const int cell = lineIndex / OutlineData::kSlots;
    LogData& record = push(SetOutline, cell % FavelApp::FAVEL_WIDTH, cell / FavelApp::FAVEL_WIDTH);
    record.slot = uint8_t(lineIndex % OutlineData::kSlots);
    const auto found = outlines.cells.find(QMath::IVec2(record.x, record.y));
    // A cell missing from the map has no lines, so a default Outline is recorded and replay
    // overwrites the slot with it.
    record.ensurePayload().outline = found != outlines.cells.end() ? found->second.lines[record.slot] : Outline();
}

void SpeedPaintLogger::setFavel(int x, int y, const Favel::HData& data)
{
    // The leading six bytes of Favel::HData are copied as they lie in memory, which makes their
    // layout part of the file form.
    std::memcpy(push(SetFavel, x, y).favel, &data, sizeof LogData::favel);
}

void SpeedPaintLogger::selectFavel(int x, int y)
{
    // Right after a Select All, a single cell adds nothing to the selection. Just the last record
    // is looked at: with a Pan in between, the cell is recorded again.
    if (mRecording.empty() || mRecording.back().command != SelectAll)
        push(SelectFavel, x, y);
}

void SpeedPaintLogger::deselectFavel(int x, int y)
{
    // The counterpart for Select None: a cell deselected directly after it is left out.
    if (mRecording.empty() || mRecording.back().command != SelectNone)
        push(DeselectFavel, x, y);
}

void SpeedPaintLogger::moveSelection(int dx, int dy) { push(MoveSelection, dx, dy); }

void SpeedPaintLogger::moveFavels(int dx, int dy) { push(MoveFavels, dx, dy); }

void SpeedPaintLogger::setPan(float x, float y)
{
    LogData& record = push(Pan);
    record.values[0] = x;
    record.values[1] = y;
}

void SpeedPaintLogger::setZoom(float zoom) { push(SetZoom).values[0] = zoom; }

void SpeedPaintLogger::setShape(const std::string& name)
{
    std::vector<unsigned char>& block = push(SetShape).ensurePayload().block;
    block.assign(name.begin(), name.end());
    // The terminating zero is required: fromData drops a shape record without one, and replay
    // reads the name as a C string.
    block.push_back(0);
}

void SpeedPaintLogger::createCelAt(int layer, int frame, bool blank)
{
    push(CreateCelAt, layer, frame).more[0] = blank ? 1 : 0;
}

void SpeedPaintLogger::setCelProperties(int cel, const Cel::Properties& properties, bool noUndo)
{
    LogData& record = push(SetCelProperties, 0, cel);
    record.noUndo = noUndo ? 1 : 0;
    record.ensurePayload().properties = properties;
}

void SpeedPaintLogger::setDocData(const unsigned char* settings, size_t length)
{
    // Anything beyond 200 bytes is cut off. A shorter block is fine, since replay lays it over a
    // block of default settings.
    push(SetDocData).ensurePayload().block.assign(settings, settings + std::min<size_t>(length, 200));
}

void SpeedPaintLogger::setPaletteData(const std::vector<unsigned char>& data)
{
    push(SetPaletteData).ensurePayload().block = data;
}

void SpeedPaintLogger::setModeData(const std::vector<unsigned char>& data) { push(SetModeData).ensurePayload().block = data; }

void SpeedPaintLogger::addCommand(int command) { push(command); }

std::vector<char> SpeedPaintLogger::toData() const
{
    ByteWriter out(131072);
    // The count is that of the whole queue and is written before any record is checked. fromData
    // skips it and parses until the data ends.
    Util::writeUInt32(uint32_t(mRecording.size()), out);
    for (const LogData& record : mRecording) {
        const size_t start = out.size();
        record.toData(out);
        const size_t bytes = out.size() - start;
        // The limit applies to the whole record, so a block can hold at most 1048576 - 11 =
        // 1048565 bytes: six for the header, four for the length and one for noUndo come on top.
        if (bytes < kMinRecordBytes || bytes > kMaxRecordBytes) {
            log()(LOG_WARN, "Bad record size in speedPaintLogger:  %i.  Aborting data save!\n", int(bytes));
            log()(LOG_WARN, "Offending record type was %i (%s)\n", record.command, commandName(record.command).c_str());
            std::vector<char> written = out.take();
            // Cutting back to where the refused record began leaves only whole records, which
            // fromData can still parse.
            written.resize(start);
            return written;
        }
    }
    return out.take();
}

bool SpeedPaintLogger::fromData(const char* bytes, uint64_t length, bool toRecording)
{
    // clear also restarts the recording clock, so records made after loading are stamped from 0
    // again and not from the last loaded time.
    if (toRecording)
        clear();
    std::deque<LogData>& target = toRecording ? mRecording : mReplay;
    ByteReader in(bytes, length);
    Util::readUInt32(in);
    // Records and bytes per code (-1 to 254, as a signed byte reads), for the log.
    std::array<std::pair<int, uint64_t>, 256> breakdown{};
    while (in.ok() && !in.atEnd()) {
        const uint64_t start = in.offset();
        // The record is parsed in place at the end of the queue, so each path that rejects it has
        // to pop it again. Records accepted earlier stay.
        LogData& record = target.emplace_back();
        if (!record.fromData(in)) {
            target.pop_back();
            log()(LOG_WARN, "A speedpaint record at byte %llu runs past the end; the rest is dropped\n",
                  static_cast<unsigned long long>(start));
            break;
        }
        if (record.command == BadCommand)
            log()(LOG_WARN, "Bad command value detected in speedpaint script\n");
        // A shape name is read up to its NUL; one without it names nothing.
        if (record.command == SetShape && (record.payload->block.empty() || record.payload->block.back() != 0)) {
            target.pop_back();
            log()(LOG_WARN, "A shape record without its terminating zero is dropped\n");
            continue;
        }
        // The lowest command a byte can give is -1, so adding 1 maps -1 to 254 onto the indices 0
        // to 255 and every value has a place. The log loop below takes the 1 off again.
        auto& counted = breakdown[size_t(record.command + 1)];
        ++counted.first;
        counted.second += in.offset() - start;
    }
    log()(LOG_ECHO, "Speedpaint Q size:  %i\nBreakdown:\n", int(target.size()));
    for (size_t i = 0; i < breakdown.size(); ++i)
        if (breakdown[i].first > 0)
            log()(LOG_ECHO, "%s: %i  (%i KB)\n", commandName(int(i) - 1).c_str(), breakdown[i].first,
                  int(breakdown[i].second / 1024));
    return true;
}

bool SpeedPaintLogger::writeFile(const std::string& path) const
{
    std::vector<char> bytes = toData();
    // The write limit is one byte below kMaxFileBytes, so a recording that passes here also passes
    // the size check in readFile. An empty queue still yields the four count bytes.
    if (bytes.empty() || bytes.size() > kMaxWriteBytes) {
        log()(LOG_ECHO, "SpeedpaintLogger data size was %.2f MB, too big to write!\n",
              double(bytes.size()) / 1024.0 / 1024.0);
        bytes.clear();
    }
    const Util::Result written = Util::writeFileAtomically(path, bytes.data(), int64_t(bytes.size()));
    if (!written) {
        log()(LOG_WARN, "The speedpaint recording %s can't be written: %s\n", path.c_str(), written.message().c_str());
        return false;
    }
    if (!bytes.empty())
        log()(LOG_ECHO, "SpeedpaintLogger wrote %i bytes from %i entries\n", int(bytes.size()), int(mRecording.size()));
    return true;
}

bool SpeedPaintLogger::readFile(const std::string& path)
{
    QFile file(Util::toQPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    log()(LOG_ECHO, "Speedpaint log is %lli bytes\n", static_cast<long long>(file.size()));
    if (uint64_t(file.size()) > kMaxFileBytes) {
        log()(LOG_ECHO, "Too big.  Quitting\n");
        return false;
    }
    // Read no more than the limit allows, should the file grow meanwhile.
    std::string bytes;
    if (!Util::readFileAtMost(path, int64_t(kMaxFileBytes), bytes).ok()) {
        log()(LOG_ECHO, "Too big.  Quitting\n");
        return false;
    }
    // Records go behind those still queued for replay; nothing is cleared first.
    fromData(bytes.data(), uint64_t(bytes.size()), false);
    // This keeps getTimeleft meaningful until the first tick, when update sets both values afresh
    // because mClockWaits is set.
    mReplayOrigin = mLastUpdate = now();
    mClockWaits = true;
    return true;
}

void SpeedPaintLogger::update(float)
{
    if (mReplay.empty())
        return;
    const double start = now();
    // A recording read at start-up waits for the window: its clock starts at the first tick.
    if (std::exchange(mClockWaits, false))
        mReplayOrigin = mLastUpdate = start;
    // The replay clock runs faster while Shift is held, from where it stands.
    const double speed = mApp.shiftDown() ? kFastSpeed : 1.0;
    // Moving the origin back makes the replay clock gain time. For a 0.02 s tick at speed 4 it
    // moves by 0.02 * 3 = 0.06 s, so the clock advances 80 ms instead of 20. At speed 1 the origin
    // stays put.
    mReplayOrigin -= (start - mLastUpdate) * (speed - 1.0);
    mLastUpdate = start;
    const double due = double(mReplay.front().time);
    // Shortens a long gap by jumping the clock to one second before the next record. With the
    // clock at 5000 ms and the record due at 60000, it is set to 59000, and the record runs a
    // second later, or sooner with Shift held.
    if (due > (start - mReplayOrigin) * 1000.0 + kLongestPauseMs)
        mReplayOrigin = start - (due - kLongestPauseMs) / 1000.0;
    const double replayMs = (start - mReplayOrigin) * 1000.0;
    int flags = 0;
    Cel* current = mApp.getCurrentCel();
    // The comparison is strict: at the first tick the clock reads 0, so a record stamped 0 runs on
    // the next one. Records left when the budget runs out stay at the front, already overdue, and
    // are taken up next tick.
    for (int n = 0; !mReplay.empty() && double(mReplay.front().time) < replayMs; ++n) {
        // The clock is read every few records: a record costs less than reading it.
        if (n % kRecordsPerClockRead == 0 && now() - start >= kTickBudget)
            break;
        // Copied out because pop_front destroys the record before its command is tested.
        const int command = mReplay.front().command;
        flags |= mReplay.front().exec(mApp, current);
        mReplay.pop_front();
        // A cell's record leaves the current cel where it is; any other may move it.
        if (command != SetFavel)
            current = mApp.getCurrentCel();
    }
    // The flags of all records run in this tick are merged, so a thousand cell records cost one
    // cel update and one redraw.
    if (flags & RefreshCel)
        mApp.postCelUpdate();
    if (flags & RefreshSelection)
        mApp.selectionChanged();
    if (flags & RefreshInterface)
        Util::updateGUIValues(true);
    if ((flags & RefreshOutlineJoins) && current && current->resolve()) {
        // replayOutline writes straight into the outline map, so the ordered list and the miters
        // derived from it are brought up to date here, once for the whole batch.
        current->resolve()->outlines.updateOrderedList(false);
        current->resolve()->calculateOutlineMiters();
    }
    // Any flag leads to a redraw. RefreshRedraw therefore has no branch of its own; it serves the
    // records that need nothing more.
    if (flags)
        Util::redrawMainViewport("SpeedPaint requested", true, false);
}

float SpeedPaintLogger::getTimeleft() const
{
    if (mReplay.empty())
        return 0.0f;
    // Counted at normal speed, with long pauses still at full length until update shortens them.
    // With the last record at 90000 ms and the clock at 30000 this gives 60; it drops below 0 once
    // that record is overdue.
    return float((double(mReplay.back().time) - (now() - mReplayOrigin) * 1000.0) / 1000.0);
}
