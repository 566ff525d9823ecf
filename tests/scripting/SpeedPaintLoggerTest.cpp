// Speed-paint recordings: every record's file form read back as written, the reader
// on short, cut and hostile files, records replayed onto an 8 x 8 canvas (cells off
// the grid and slots past 29 skipped), and the replay's pace on the stepped profiler
// clock: pauses shrunk to a second, Shift four times as fast, refreshes once per
// tick, and a tick's work bounded.
#include "ScriptFixture.h"

#include "support/GUIHookRecorder.h"
#include "support/TestFiles.h"

#include "document/OutlineMap.h"
#include "foundation/UtilBinary.h"
#include "geometry/FavelDrawer.h"
#include "scripting/SpeedPaintLogger.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Logger = SpeedPaintLogger;
using Record = Logger::LogData;

// A clock that moves 10 ms whenever it is read, so that work takes time.
class BusyClock : public quickprof::Clock {
public:
    // Starts 10 ms ahead of the clock it replaces, which is read before setClock, so time does not
    // step back when the busy clock takes over.
    BusyClock() : mNow(quickprof::clockMicroseconds() + 10000) { quickprof::setClock(this); }
    ~BusyClock() override { quickprof::setClock(nullptr); }
    // The addition yields the new value, so the first read is already 10 ms past the start; mNow
    // is mutable because this method is const.
    uint64_t microseconds() const override { return mNow += 10000; }

private:
    mutable uint64_t mNow;
};

// A recording file: the count, then the records as given.
std::string fileOf(const std::vector<std::string>& records)
{
    // The count is four bytes and is patched in first, so a file of no records is four zero bytes.
    // It comes from the number of strings given, not from their content: a record cut short still
    // counts as one.
    std::string bytes(4, '\0');
    Util::storeUInt32(uint32_t(records.size()), reinterpret_cast<unsigned char*>(bytes.data()));
    for (const std::string& r : records)
        bytes += r;
    return bytes;
}

// One record's head: time 0, the code byte, flag 0.
std::string head(unsigned char code) { return std::string("\0\0\0\0", 4) + char(code) + '\0'; }
std::string shorts(std::initializer_list<int> values)
{
    // Each value goes low byte first, unlike the block lengths, which go high byte first: 30000
    // (0x7530) becomes 30 75, and -1 becomes FF FF.
    std::string out;
    for (int v : values) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    }
    return out;
}
// The byte in the file is the command plus 129, wrapped to eight bits: 0 gives 0x81, 127 gives 256
// and so 0x00, 134 gives 263 and so 0x07. The byte 0x80 would belong to -1.
unsigned char code(int command) { return static_cast<unsigned char>((command + 129) & 0xFF); }

class SpeedPaintLoggerTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        // The cel has to exist before the drain, since leftover records edit the current cel as
        // they replay.
        mCel = setUpWithToolsAndOneCel();
        drain();
    }
    void TearDown() override
    {
        // The drain needs the app and the stepped clock, so it runs before the base class takes
        // the fixture down. Releasing Shift keeps the fourfold pace out of the next test.
        drain();
        app().input().setShiftDown(false);
        ScriptFixture::TearDown();
    }

    // The app's own logger, whose queue the tests replay. Tests that record or compare build a
    // separate Logger, so that its recording stays apart from this queue.
    static Logger& logger() { return app().mSpeedPaintLogger; }
    // Replays whatever is queued, so that no record outlives the test.
    void drain()
    {
        // Two seconds a turn is more than the one second a long pause shrinks to, so waiting
        // records come due. The limit on turns ends the loop even if the queue stops shrinking.
        for (int i = 0; i < 100000 && !logger().replay().empty(); ++i) {
            clock.advance(2.0);
            logger().update(0.01f);
        }
    }
    // The replay queue of a file, read through readFile.
    bool readBytes(const std::string& bytes)
    {
        // The same name is used for each call, so a test that reads several files overwrites the
        // last. False means that either the write or the read failed.
        const std::string path = testfiles::inHome("recording.fvr");
        return testfiles::writeFile(path, bytes) && logger().readFile(path);
    }
    // Cells lie row by row: (2, 3) on the 8-wide grid is index 2 + 3 * 8 = 26. The result is a
    // copy, so tests that change a cell go through favels() instead.
    static Favel cell(int x, int y) { return mCel->favels()->cell(x + y * kSide); }

    // Static so that the static cell() can reach it; SetUp points it at the new cel for each test.
    static inline Cel* mCel = nullptr;
};

// One record of every code, with a payload where the code carries one.
std::vector<Record> everyRecord()
{
    // The 200 at the end is a marker, swapped below for BadCommand, so that a record without a
    // known code makes the round trip too.
    const int codes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  64,  65,  66,  67,  68,
                         69, 70, 71, 72, 73, 74, 75, 76, 77, 127, 128, 129, 130, 131, 132, 133, 134, 200};
    std::vector<Record> records;
    int n = 0;
    for (int c : codes) {
        Record& r = records.emplace_back();
        r.command = c == 200 ? Logger::BadCommand : c;
        // The increment happens here, so the times run 7, 1007, 2007 while the flags, set on the
        // next line, run 1, 2, 3. No two records share a time or a flag, and a mix-up in their
        // order would show.
        r.time = 1000 * n++ + 7;
        r.flag = uint8_t(n);
        // Fields are filled just for the codes whose file form carries them. A value set on
        // another code would be lost in writing, and the comparison after reading would fail. x is
        // negative and y above 255, so both the sign and the high byte are tested.
        if (c == Logger::SetFavel || c == Logger::SetOutline || (c >= 2 && c <= 3) || c == 6 || c == 13 ||
            (c >= 65 && c <= 77 && c != 67 && c != 69)) {
            r.x = int16_t(-3 - n);
            r.y = int16_t(300 + n);
        }
        // Four colour bytes, then texID and shardShape.
        if (c == Logger::SetFavel)
            std::memcpy(r.favel, "\x11\x22\x33\x44\x05\x06", 6);
        // Slot 29 is the last one a cell has. The step of -1 in nextDX checks that the sign
        // survives.
        if (c == Logger::SetOutline) {
            r.slot = 29;
            Outline& line = r.ensurePayload().outline;
            line = Outline(0x80402010u, 200, 3, 4);
            line.nextDX = -1;
            line.nextDY = 1;
            line.nextSlot = 7;
            line.prevSlot = Outline::kNoSlot;
        }
        // Replaces the y given above, if there was one, with a small value.
        if (c == Logger::SetCelProperties) {
            r.y = 2;
            r.noUndo = 1;
            Cel::Properties& p = r.ensurePayload().properties;
            p.layer = 3;
            p.firstFrame = 9;
            p.name = "Inked";
            p.legacyFlag = false;
            p.legacyFlag4 = 1;
        }
        if (c == Logger::CreateCelAt)
            r.more[0] = 1;
        // The block ends in a zero because the reader drops a shape name that lacks one. Taking
        // noUndo from the lowest bit of the code gives records with 1 and records with 0.
        if (c == Logger::SetShape || c == Logger::SetDocData || c == Logger::SetModeData || c == Logger::SetPaletteData) {
            r.ensurePayload().block = {'H', 'e', 'x', 0};
            r.noUndo = uint8_t(c & 1);
        }
        if (c == Logger::Pan)
            r.values[0] = -2.5f, r.values[1] = 14.25f;
        if (c == Logger::SetZoom)
            r.values[0] = 3.75f;
    }
    return records;
}

TEST_F(SpeedPaintLoggerTest, EveryRecordReadsBackAsWritten)
{
    const std::vector<Record> written = everyRecord();
    Util::ByteWriter out;
    // The count goes in by hand because each record writes just itself; Logger::toData puts it in
    // on its own, which the last check relies on.
    Util::writeUInt32(uint32_t(written.size()), out);
    for (const Record& r : written)
        r.toData(out);
    const std::vector<char> bytes = out.take();

    Logger reader(app());
    // With true as the last argument the records land in recording(); readFile, used by the other
    // tests, fills the replay queue.
    ASSERT_TRUE(reader.fromData(bytes.data(), bytes.size(), true));
    ASSERT_EQ(reader.recording().size(), written.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(reader.recording()[i] == written[i]) << "record " << i << " of code " << written[i].command;
    // And the writer of the queue gives the same bytes again.
    const std::vector<char> again = reader.toData();
    // Comparing bytes does not depend on how two records are compared, so it also covers a field
    // that the equality might pass over.
    EXPECT_EQ(again, bytes);
}

TEST_F(SpeedPaintLoggerTest, RecordingFunctionsStampTheRecordingClock)
{
    Logger recorder(app());
    // The start time is in seconds and the stamps in milliseconds: 5.0 gives 5000, and a quarter
    // of a second later 5250.
    recorder.resetStartTime(5.0);
    recorder.setFavel(1, 2, Favel::HData{{1, 2, 3, 4}, 5, 6, {}});
    clock.advance(0.25);
    // Of the six calls from setFavel to setShape, the two single-cell ones after Select All and
    // Select None add nothing, which leaves four records with the shape at index 3.
    recorder.addCommand(Logger::SelectAll);
    recorder.selectFavel(3, 3);
    recorder.addCommand(Logger::SelectNone);
    recorder.deselectFavel(3, 3);
    recorder.setShape("Hex");
    ASSERT_EQ(recorder.recording().size(), 4u) << "a select after Select All and a deselect after Select None are not kept";
    EXPECT_EQ(recorder.recording()[0].time, 5000);
    EXPECT_EQ(recorder.recording()[1].time, 5250);
    EXPECT_EQ(recorder.recording()[3].payload->block, (std::vector<unsigned char>{'H', 'e', 'x', 0}));

    const std::string path = testfiles::inHome("written.fvr");
    ASSERT_TRUE(recorder.writeFile(path));
    Logger reader(app());
    const std::string bytes = testfiles::readFile(path);
    ASSERT_TRUE(reader.fromData(bytes.data(), bytes.size(), true));
    ASSERT_EQ(reader.recording().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(reader.recording()[i] == recorder.recording()[i]);

    recorder.clear();
    EXPECT_TRUE(recorder.recording().empty());
    // Writes over the longer file from before, so the exact length also shows that no old records
    // remain behind the count.
    ASSERT_TRUE(recorder.writeFile(path));
    EXPECT_EQ(testfiles::readFile(path), std::string(4, '\0')) << "an empty recording is the count 0 alone";
}

TEST_F(SpeedPaintLoggerTest, TheReaderKeepsWhatIsWholeAndStopsWhereTheBytesRunOut)
{
    // A whole cell record is 16 bytes: 6 of head, 4 of position, 6 of cell. Cutting one byte
    // leaves 15.
    const std::string favel = head(code(0)) + shorts({1, 2}) + std::string("\x11\x22\x33\x44\x05\x06", 6);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> commands;
    };
    // Where a record's length is known, the reader can skip it and go on: the shape without its
    // zero is dropped and the cell after it is read. Where the stated length runs past the end, it
    // stops: 1000 bytes are claimed, but just 26 follow, and the last cell among them is not
    // recovered. The too-long block is 0x100001 = 1048577 bytes, one over 1 MiB, and is there in
    // full, so its size alone refuses it.
    const Case cases[] = {
        {"a lone count of 0", fileOf({}), {}},
        {"a record cut short", fileOf({favel, favel.substr(0, favel.size() - 1)}), {0}},
        {"a block length past the end",
         fileOf({favel, head(code(129)) + std::string("\0\0\x03\xE8", 4) + std::string(10, 'x'), favel}),
         {0}},
        {"a block longer than a record may be",
         fileOf({head(code(134)) + std::string("\0\x10\0\x01", 4) + std::string(1048577, 'x') + '\0'}),
         {}},
        {"code bytes 0x81, 0x00 and 0x07",
         fileOf({head(0x81) + shorts({1, 2}) + std::string(6, '\0'), head(0x00),
                 head(0x07) + std::string("\0\0\0\0", 4) + '\0'}),
         {0, 127, 134}},
        {"code byte 0x80, no code there is", fileOf({head(0x80), favel}), {-1, 0}},
        {"codes 64 and 69 carry nothing, 75 four int16s",
         fileOf({head(code(64)), head(code(69)), head(code(75)) + shorts({0, 0, 1, 0}), favel}),
         {64, 69, 75, 0}},
        {"a shape name without its zero", fileOf({head(code(128)) + std::string("\0\0\0\x03", 4) + "Hex" + '\0', favel}),
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(readBytes(c.bytes));
        std::vector<int> read;
        for (const Record& r : logger().replay())
            read.push_back(r.command);
        EXPECT_EQ(read, c.commands);
        // Empties the queue so that the next case compares its own records alone.
        drain();
    }
    // The four int16s of code 75 go to x, y and then more, so the third one is more[0].
    ASSERT_TRUE(readBytes(fileOf({head(code(75)) + shorts({1, 2, 1, 0})})));
    // A reference into the queue, so it has to be read before anything replays.
    const Record& create = logger().replay().front();
    EXPECT_EQ(create.x, 1);
    EXPECT_EQ(create.y, 2);
    EXPECT_EQ(create.more[0], 1);
}

TEST_F(SpeedPaintLoggerTest, AnEmptyRecordingReplaysNothingAndHasNoTimeLeft)
{
    ASSERT_TRUE(readBytes(fileOf({})));
    EXPECT_TRUE(logger().replay().empty());
    EXPECT_FLOAT_EQ(logger().getTimeleft(), 0.0f);
    logger().update(0.01f);
    EXPECT_EQ(cell(1, 2).colorWord(), 0u);
}

TEST_F(SpeedPaintLoggerTest, FilesThatCannotBeReadOrAreTooLargeAreRefused)
{
    EXPECT_FALSE(logger().readFile(testfiles::inHome("missing.fvr")));
    const std::string path = testfiles::inHome("large.fvr");
    // The content is a valid empty recording, so the size alone can be the reason for the refusal.
    ASSERT_TRUE(testfiles::writeFile(path, fileOf({})));
    QFile large(QString::fromStdString(path));
    // Grows the file to one byte over the limit without the test having to build that much data.
    ASSERT_TRUE(large.resize(qint64(Logger::kMaxFileBytes) + 1));
    EXPECT_FALSE(logger().readFile(path));
    EXPECT_TRUE(logger().replay().empty());
    EXPECT_FALSE(Logger(app()).writeFile(testfiles::inHome("no/such/folder/out.fvr")));
}

TEST_F(SpeedPaintLoggerTest, ReplayedRecordsEditTheCurrentCelAndSkipWhatLiesOutside)
{
    const std::string colour("\x11\x22\x33\xFF\x05\x06", 6);
    // Four colour bytes and nine more, of which the first is the width, 0x40. The slot is a byte
    // of its own in front of them.
    const std::string outline = std::string("\xFF\0\0\xFF", 4) + std::string("\x40\0\0\xFF\0\0\xFF\0\0", 9);
    // The edits that must take effect stand among those that must not, so a refused record must
    // not stop the ones behind it. Read high byte first, the zoom bytes 7F C0 00 00 are a NaN.
    ASSERT_TRUE(readBytes(fileOf({
        head(code(0)) + shorts({2, 3}) + colour,
        head(code(0)) + shorts({30000, 1}) + colour,
        head(code(0)) + shorts({-1, 1}) + colour,
        head(code(1)) + shorts({4, 4}) + char(5) + outline,
        head(code(1)) + shorts({4, 5}) + char(255) + outline,
        head(code(1)) + shorts({30000, 5}) + char(3) + outline,
        head(code(2)) + shorts({6, 6}),
        head(code(72)) + shorts({40, 0}),
        head(code(73)) + shorts({-5, 0}),
        head(code(133)) + std::string("\x7F\xC0\0\0", 4),
    })));
    // Index 2 + 3 * 8 is the cell the first record paints. The 9 would be lost if the replay
    // replaced the whole cell instead of the six recorded bytes.
    mCel->favels()[2 + 3 * kSide].reserved[0] = 9;
    // All ten records carry time 0, so a single tick is enough to empty the queue.
    clock.advance(0.01);
    logger().update(0.01f);
    EXPECT_TRUE(logger().replay().empty());

    const Favel painted = cell(2, 3);
    EXPECT_EQ(painted.colorWord(), 0xFF332211u);
    EXPECT_EQ(painted.texID, 5);
    EXPECT_EQ(painted.shardShape, 6);
    EXPECT_EQ(painted.reserved[0], 9) << "the cell's unrecorded bytes stay";
    int paintedCells = 0;
    // The whole grid is counted because a bad column can land on a real cell: without a bounds
    // check, column -1 of row 1 would be index -1 + 8 = 7, the last cell of row 0.
    for (int i = 0; i < kSide * kSide; ++i)
        paintedCells += cell(i % kSide, i / kSide).isPainted() ? 1 : 0;
    EXPECT_EQ(paintedCells, 1) << "column 30000 and -1 lie off the grid";
    const OutlineMap& lines = mCel->outlines;
    // Has to be an ASSERT, since at() below throws when the cell has no outlines.
    ASSERT_EQ(lines.cells.count(QMath::IVec2(4, 4)), 1u);
    EXPECT_EQ(lines.cells.at(QMath::IVec2(4, 4)).lines[5].width, 0x40);
    EXPECT_EQ(lines.cells.count(QMath::IVec2(4, 5)), 0u) << "slot 255 is no slot";
    EXPECT_TRUE(app().favelIsSelected(6, 6));
    EXPECT_EQ(app().getLayerCount(), 1) << "no layer 40 to delete";
    EXPECT_EQ(app().getCelCount(), 1);
}

TEST_F(SpeedPaintLoggerTest, AShapeRecordChangesTheDisplayModeByName)
{
    const std::vector<FavelDrawer*>& drawers = app().getDrawers();
    ASSERT_GE(drawers.size(), 2u);
    const std::string other = drawers[1]->getName();
    // If the other drawer were already current, the check at the end would pass without the record
    // doing anything.
    ASSERT_NE(app().getCurrentDrawer()->getName(), other);
    std::string block(4, '\0');
    // The length counts the closing zero, so a name of 3 letters is stored as 4. The second zero
    // in the file is the byte that follows each block, not part of the name.
    Util::storeUInt32(uint32_t(other.size() + 1), reinterpret_cast<unsigned char*>(block.data()));
    ASSERT_TRUE(readBytes(fileOf({head(code(128)) + block + other + '\0' + '\0'})));
    clock.advance(0.01);
    logger().update(0.01f);
    EXPECT_EQ(app().getCurrentDrawer()->getName(), other);
    app().setCurrentDrawer(0);
}

TEST_F(SpeedPaintLoggerTest, ASettingsRecordIsClampedIntoTheGridOrRefusedWhole)
{
    // Replays `wanted` as a recorded settings record; gives the undo steps it made.
    const auto replay = [&](const DocData& wanted) {
        unsigned char block[DocData::kBlockBytes];
        wanted.writeBlock(block);
        std::string bytes(4, '\0');
        // The length of 2000 is the settings block plus 976 filler bytes, which puts kBlockBytes
        // at 1024. If that constant changes, the filler has to change with it, or the record no
        // longer ends where its length says. The filler also shows that a longer block is
        // accepted.
        Util::storeUInt32(2000, reinterpret_cast<unsigned char*>(bytes.data()));
        bytes += std::string(reinterpret_cast<const char*>(block), sizeof block) + std::string(976, 'x') + '\0';
        EXPECT_TRUE(readBytes(fileOf({head(code(129)) + bytes})));
        // Counted after reading and before the tick, so the difference holds just the steps the
        // replay made.
        const int before = app().getUndoCount();
        clock.advance(0.01);
        logger().update(0.01f);
        return app().getUndoCount() - before;
    };
    DocData wanted = app().getDocData();
    wanted.x0 = -50;
    wanted.x1 = 100000;
    wanted.fps = 12.0f;
    EXPECT_EQ(replay(wanted), 1) << "one settings step";
    EXPECT_EQ(app().getDocData().x0, 0);
    EXPECT_EQ(app().getDocData().x1, FavelApp::FAVEL_WIDTH);
    EXPECT_FLOAT_EQ(app().getDocData().fps, 12.0f);

    // The settings are compared in their file form, taken after the first replay, so the clamped
    // values are the ones that must stay.
    unsigned char kept[DocData::kBlockBytes];
    app().getDocData().writeBlock(kept);
    // This value differs from the 12 now in force, so a record taken in part would show up in the
    // comparison.
    wanted.fps = 30.0f;
    wanted.canvasMode = 200;
    EXPECT_EQ(replay(wanted), 0) << "an unknown canvas background refuses the record";
    unsigned char after[DocData::kBlockBytes];
    app().getDocData().writeBlock(after);
    EXPECT_EQ(std::memcmp(kept, after, sizeof kept), 0) << "nothing of the refused record is taken";
}

// The replay's pace: the step at which each of two cells is painted.
class SpeedPaintReplayTest : public SpeedPaintLoggerTest {
protected:
    // Two cell records, the second `apart` seconds after the first, read for replay.
    void recordTwo(double apart)
    {
        // A separate recorder makes the file and the app's logger replays it. Both follow the same
        // stepped clock, so advancing it sets the gap between the stamps.
        Logger recorder(app());
        recorder.resetStartTime(0.0);
        recorder.setFavel(1, 1, Favel::HData{{255, 0, 0, 255}, 0, 0, {}});
        clock.advance(apart);
        recorder.setFavel(2, 2, Favel::HData{{0, 255, 0, 255}, 0, 0, {}});
        const std::string path = testfiles::inHome("two.fvr");
        ASSERT_TRUE(recorder.writeFile(path));
        ASSERT_TRUE(logger().readFile(path));
    }
    // Seconds, in 10 ms ticks, until the cell is painted; -1 after ten seconds.
    double secondsUntilPainted(int x, int y)
    {
        // The cell is looked at before each tick, so a cell that is already painted gives 0. Each
        // call counts from its own start: a second call measures the time since the first one
        // returned.
        for (int tick = 0; tick <= 1000; ++tick) {
            if (cell(x, y).isPainted())
                return tick * 0.01;
            clock.advance(0.01);
            logger().update(0.01f);
        }
        return -1.0;
    }
};

TEST_F(SpeedPaintReplayTest, APauseOfTenSecondsShrinksToOne)
{
    recordTwo(10.0);
    // The time left is counted in recorded time, so it says 10 seconds although the replay needs
    // about one.
    EXPECT_NEAR(logger().getTimeleft(), 10.0f, 0.02f);
    // The margin lets the cell appear one 10 ms tick early or late.
    EXPECT_NEAR(secondsUntilPainted(1, 1), 0.02, 0.011) << "the second tick: the first starts the clock";
    EXPECT_NEAR(secondsUntilPainted(2, 2), 1.0, 0.03) << "a tick after the second";
    EXPECT_FLOAT_EQ(logger().getTimeleft(), 0.0f);
}

TEST_F(SpeedPaintReplayTest, TheClockStartsAtTheFirstTickAfterReading)
{
    // A gap of 0.8 seconds is below the one-second limit, so it replays unshortened.
    recordTwo(0.8);
    // A recording opened at start-up waits while the window is made.
    clock.advance(5.0);
    EXPECT_NEAR(secondsUntilPainted(1, 1), 0.02, 0.011);
    // Had the five seconds counted, both records would have been due at once and this would be
    // near 0.
    EXPECT_NEAR(secondsUntilPainted(2, 2), 0.8, 0.02) << "at its own pace, not in a burst";
}

TEST_F(SpeedPaintReplayTest, ShiftHeldReplaysFourTimesAsFast)
{
    recordTwo(0.8);
    EXPECT_NEAR(secondsUntilPainted(1, 1), 0.02, 0.011) << "the second tick: the first starts the clock";
    // Pressed once the first cell is there, so that just the gap is sped up: 0.8 / 4 = 0.2
    // seconds.
    app().input().setShiftDown(true);
    EXPECT_NEAR(secondsUntilPainted(2, 2), 0.2, 0.02);

    app().input().setShiftDown(false);
    recordTwo(0.8);
    mCel->favels()[1 + kSide].color[0] = 0;
    // The first replay painted this cell. Unless it is cleared, the measurement below would return
    // 0 at once.
    std::fill(mCel->favels()[2 + 2 * kSide].color, mCel->favels()[2 + 2 * kSide].color + 4, uint8_t(0));
    secondsUntilPainted(1, 1);
    EXPECT_NEAR(secondsUntilPainted(2, 2), 0.8, 0.02) << "at its own pace without Shift";
}

TEST_F(SpeedPaintReplayTest, RefreshesAreCollectedAndAppliedOncePerTick)
{
    std::vector<std::string> records;
    // Six cell edits, a selection and a layer command all come due at time 0, so a refresh for
    // each record would show as several calls.
    for (int i = 0; i < 6; ++i)
        records.push_back(head(code(0)) + shorts({i, 0}) + std::string("\x10\x10\x10\xFF\0\0", 6));
    records.push_back(head(code(2)) + shorts({1, 1}));
    records.push_back(head(code(70)) + shorts({0, 0}));
    ASSERT_TRUE(readBytes(fileOf(records)));
    // Made after the file is read, so it collects the calls of the replay alone.
    testsupport::GUIHookRecorder gui;
    clock.advance(0.01);
    logger().update(0.01f);
    ASSERT_TRUE(logger().replay().empty());
    const std::vector<std::string>& calls = gui.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "reloadGUIValues(true)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "repaintCanvas(false)"), 1);
    EXPECT_EQ(app().getRedrawReason(), "SpeedPaint requested");
}

TEST_F(SpeedPaintReplayTest, ADenseRecordingGivesTheWindowBackAfterAQuarterSecond)
{
    std::vector<std::string> records(4000, head(code(131)));
    ASSERT_TRUE(readBytes(fileOf(records)));
    // Installed after reading, so just the replay spends its time.
    BusyClock busy;
    logger().update(0.01f);
    // 25 reads of the clock, one every kRecordsPerClockRead records.
    const size_t left = logger().replay().size();
    // One read more or less is allowed on either side. The 4000 records have to be more than 26
    // such batches, which holds up to 153 records per read.
    EXPECT_GE(left, 4000u - 26 * Logger::kRecordsPerClockRead);
    EXPECT_LE(left, 4000u - 24 * Logger::kRecordsPerClockRead);
    logger().update(0.01f);
    EXPECT_LT(logger().replay().size(), left) << "the next tick goes on";
    // Finishes the queue while the busy clock is still in place, which leaves the drain in
    // TearDown nothing to do.
    while (!logger().replay().empty())
        logger().update(0.01f);
}

} // namespace
