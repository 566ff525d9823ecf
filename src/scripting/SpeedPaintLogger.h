#pragma once
// Speed-paint recordings: a queue of compact, time-stamped editing records that is
// written to a recording file (.fvr), and a second queue, read from such a file,
// that replays onto the open document in step with the profiler clock.
#include "document/Cel.h"
#include "document/Favel.h"
#include "document/Outline.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class FavelApp;
class OutlineMap;
namespace Util {
class ByteReader;
class ByteWriter;
}

class SpeedPaintLogger {
public:
    enum Command {
        SetFavel = 0, SetOutline = 1, SelectFavel = 2, DeselectFavel = 3, SelectAll = 4, SelectNone = 5,
        MoveSelection = 6, CopyState = 7, RestoreState = 8, StartStroke = 9, FinishStroke = 10, Undo = 11,
        Redo = 12, MoveFavels = 13, NewLayer = 64, DuplicateLayer = 65, MoveLayer = 66, SetCelProperties = 67,
        SetCel = 68, NewFrame = 69, SetFrame = 70, MoveFrame = 71, DeleteLayer = 72, DeleteCel = 73,
        DeleteFrame = 74, CreateCelAt = 75, MergeLayer = 76, MergeCels = 77, BadCommand = 127, SetShape = 128,
        SetDocData = 129, SetModeData = 130, Refresh = 131, Pan = 132, SetZoom = 133, SetPaletteData = 134
    };
    // What a replayed record asks to be refreshed; applied once per tick.
    enum Refresh : int {
        RefreshRedraw = 1, RefreshOutlineJoins = 2, RefreshCel = 8, RefreshInterface = 0x10, RefreshSelection = 0x20
    };

    // A record is between these sizes in its file form; a file at most kMaxFileBytes.
    static constexpr size_t kMinRecordBytes = 5;
    static constexpr size_t kMaxRecordBytes = 1048576;
    static constexpr uint64_t kMaxWriteBytes = 262143999;
    static constexpr uint64_t kMaxFileBytes = 262144000;
    // Replay work per tick, in seconds of the profiler clock.
    static constexpr double kTickBudget = 0.25;
    static constexpr int kRecordsPerClockRead = 64;
    // Records due further ahead than this wait no longer than it.
    static constexpr int kLongestPauseMs = 1000;
    // Shift held replays this many times as fast.
    static constexpr double kFastSpeed = 4.0;

    // The payload of the records that carry more than a few numbers.
    struct Payload {
        Outline outline;
        Cel::Properties properties;
        std::vector<unsigned char> block;
    };

    struct LogData {
        int command = BadCommand;
        int time = 0; // milliseconds on the recording clock
        uint8_t flag = 0;
        int16_t x = 0;
        int16_t y = 0;
        // "Set Favel": the first six bytes of the cell (colour, texture id, shard shape).
        uint8_t favel[6] = {};
        // "Set Outline": the edge slot.
        uint8_t slot = 0;
        // "Create Cel At": the blank flag and an unused value.
        int16_t more[2] = {};
        // The data records' and "Set Cel Properties": no undo step on replay.
        uint8_t noUndo = 0;
        // "Pan" (x, y) and "Set Zoom" (the first).
        float values[2] = {};
        std::unique_ptr<Payload> payload;

        // Appends the record's file form.
        void toData(Util::ByteWriter& out) const;
        // Reads one record; false, the reader failed, when it runs past the end or a
        // block is longer than a record may be.
        bool fromData(Util::ByteReader& in);
        // Replays the record on the application, whose current cel the caller passes
        // (null for none): a dense run of cell records asks for it once. The refreshes
        // the record needs.
        int exec(FavelApp& app, Cel* current) const;
        Payload& ensurePayload();
        bool operator==(const LogData& other) const;
    };

    explicit SpeedPaintLogger(FavelApp& app);

    static std::string commandName(int command);

    // Records made from now on start at offset seconds.
    void resetStartTime(double offset);
    // Drops the recording; it starts again at 0.
    void clear();

    // Recording: each appends one record stamped with the recording clock.
    void setLine(int lineIndex, const OutlineMap& outlines);
    void setFavel(int x, int y, const Favel::HData& data);
    void selectFavel(int x, int y);
    void deselectFavel(int x, int y);
    void moveSelection(int dx, int dy);
    void moveFavels(int dx, int dy);
    void setPan(float x, float y);
    void setZoom(float zoom);
    void setShape(const std::string& name);
    void createCelAt(int layer, int frame, bool blank);
    void setCelProperties(int cel, const Cel::Properties& properties, bool noUndo);
    void setDocData(const unsigned char* settings, size_t length);
    void setPaletteData(const std::vector<unsigned char>& data);
    void setModeData(const std::vector<unsigned char>& data);
    void addCommand(int command);

    // The recording queue in file form: the record count, then the records; the
    // writing stops before a record of a size no record may have.
    std::vector<char> toData() const;
    // Parses records into the recording queue (cleared first) with toRecording, else
    // onto the end of the replay queue. A record that runs past the end ends it.
    bool fromData(const char* bytes, uint64_t length, bool toRecording);
    bool writeFile(const std::string& path) const;
    // Reads a recording into the replay queue; the replay clock starts again at the
    // next tick.
    bool readFile(const std::string& path);

    // Replays the records that are due, within the tick budget.
    void update(float dt);
    // Seconds until the last queued replay record is due; 0 when none are queued.
    float getTimeleft() const;

    const std::deque<LogData>& recording() const { return mRecording; }
    const std::deque<LogData>& replay() const { return mReplay; }

private:
    LogData& push(int command, int x = 0, int y = 0);
    double now() const;

    FavelApp& mApp;
    std::deque<LogData> mRecording;
    // Seconds of the profiler clock at which the replay's time 0 lies.
    double mReplayOrigin = 0.0;
    double mLastUpdate = 0.0;
    // Set by reading a recording until the first replay tick starts its clock.
    bool mClockWaits = false;
    std::deque<LogData> mReplay;
    // Seconds added to the profiler clock for the record times.
    double mRecordingOffset = 0.0;
};
