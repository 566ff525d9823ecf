#pragma once
// The speed-paint recorder: the cell changes of a painting session with their times.
#include "document/Favel.h"

#include <string>
#include <vector>

// STAND-IN: for the speed-paint recorder and replayer; it keeps the recorded cell
// changes and the recording's start time, and replays nothing.
class SpeedPaintLogger {
public:
    static SpeedPaintLogger& instance();

    void setFavel(int x, int y, Favel::HData data);
    // Drops every record; the recording starts again now.
    void clear();
    size_t recordCount() const { return mRecords.size(); }
    // Writes the recording in its binary form; refuses, with a log line, until the
    // recorder's file format exists.
    bool writeFile(const std::string& path);
    // Reads a recording into the replay queue; false, with nothing queued, when it
    // can't be read. The stand-in reads none: it logs that and answers false.
    bool readFile(const std::string& path);
    // The recording goes on from its newest event.
    void resetStartTime()
    {
        if (!mRecords.empty())
            mStart = mRecords.back().seconds;
    }

private:
    struct Record {
        int x;
        int y;
        Favel::HData data;
        double seconds;
    };
    std::vector<Record> mRecords;
    double mStart = 0.0;
};
