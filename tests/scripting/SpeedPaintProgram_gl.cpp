// The built program replays a speed-paint recording named on its command line into a
// new document: saved, the document holds exactly the recorded cells, hostile records
// among them changing nothing; while a slow replay runs, the canvas shows its time left.
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/ProgramOnDisplay.h"
#include "support/SteppingClock.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include "document/Favels.h"
#include "foundation/UtilBinary.h"
#include "scripting/SpeedPaintLogger.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using SpeedPaintProgram = testsupport::ProgramTest;
using Logger = SpeedPaintLogger;

// A recording of the cells, one a second from time 0, with the extra records after.
std::string recordingOf(FavelApp& app, const std::vector<std::pair<int, int>>& cells,
                        const std::vector<Logger::LogData>& extra)
{
    testsupport::SteppingClock clock(10.0);
    Logger recorder(app);
    recorder.resetStartTime(0.0);
    for (const auto& [x, y] : cells) {
        recorder.setFavel(x, y, Favel::HData{{200, 40, 20, 255}, 0, 0, {}});
        clock.advance(1.0);
    }
    const std::vector<char> head = recorder.toData();
    Util::ByteWriter out;
    Util::writeUInt32(uint32_t(cells.size() + extra.size()), out);
    out.writeBytes(head.data() + 4, head.size() - 4);
    for (const Logger::LogData& r : extra)
        r.toData(out);
    const std::vector<char> bytes = out.take();
    return std::string(bytes.begin(), bytes.end());
}

Logger::LogData hostile(int command, int x, int y)
{
    Logger::LogData r;
    r.command = command;
    r.time = 500;
    r.x = int16_t(x);
    r.y = int16_t(y);
    if (command == Logger::SetOutline) {
        r.slot = 255;
        r.ensurePayload().outline = Outline(0xFFFFFFFFu, 200, 0, 0);
    }
    if (command == Logger::SetZoom)
        r.values[0] = -1.0f;
    return r;
}

TEST_F(SpeedPaintProgram, ARecordingReplaysIntoANewDocumentThatSavesTheRecordedCells)
{
    FavelApp& app = testsupport::setUpProgramDocument(4, {});
    const std::vector<std::pair<int, int>> cells = {{3, 2}, {4, 2}, {5, 3}};
    std::vector<Logger::LogData> extra;
    extra.push_back(hostile(Logger::SetFavel, 30000, 2));
    extra.push_back(hostile(Logger::SetFavel, -4, -4));
    extra.push_back(hostile(Logger::SetOutline, 3, 2));
    extra.push_back(hostile(Logger::DeleteLayer, 40, 0));
    extra.push_back(hostile(Logger::MergeCels, 9, 9));
    extra.push_back(hostile(Logger::SetZoom, 0, 0));
    const std::string recording = testfiles::inHome("session.fvr");
    // A block that claims more bytes than are left ends the file.
    ASSERT_TRUE(testfiles::writeFile(recording, recordingOf(app, cells, extra) +
                                                    std::string("\0\0\0\0\x01\0\x7F\xFF\xFF\xFF", 10)));
    const QString saved = testsupport::tempHome() + "/replayed.fvd";
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", saved);

    start({QString::fromStdString(recording)});
    ASSERT_TRUE(mDisplay.waitForOutput("Speedpaint Q size:  9")) << output();
    // The cells are a second apart; the hostile records wait behind the last one and
    // replay in its tick, the outline among them printing as it goes: then the queue
    // is empty.
    ASSERT_TRUE(mDisplay.waitForOutput("Set outline at (3, 2):255")) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "s"}, "Unattended file dialog answered:  Save Document")) << output();
    const bool read = testsupport::waitUntil([&] { return QFile::exists(saved) && app.read(saved.toStdString(), false); },
                                             60000);
    ASSERT_TRUE(read) << output();

    Cel* cel = app.getCurrentCel();
    ASSERT_NE(cel, nullptr);
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < FavelApp::FAVEL_HEIGHT; ++y)
        for (int x = 0; x < FavelApp::FAVEL_WIDTH; ++x)
            if (cel->cellAt(QMath::IVec2(x, y)).isPainted())
                painted.insert({x, y});
    const std::set<std::pair<int, int>> recorded(cells.begin(), cells.end());
    EXPECT_EQ(painted, recorded);
    const Favel first = cel->cellAt(QMath::IVec2(3, 2));
    EXPECT_EQ(first.colorWord(), 0xFF1428C8u);
    EXPECT_TRUE(cel->outlines.cells.empty()) << "slot 255 is no slot";
    EXPECT_EQ(app.getLayerCount(), 1);
}

// Pixels of the readout's light grey text in the first picture that the second lacks
// (the replayed cells are red).
int greyTextOnlyIn(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            // Qt's grey is (160, 160, 164).
            const bool grey = qRed(p) >= 130 && std::abs(qRed(p) - qGreen(p)) <= 3 && std::abs(qBlue(p) - qRed(p)) <= 6;
            count += grey && b.pixel(x, y) != p ? 1 : 0;
        }
    return count;
}

// Pixels of Qt's grey where the canvas draws the readout: from 300 pixels left of its
// right edge, on a line 40 pixels below its top.
int readoutPixels(const QImage& screen, QRect canvas)
{
    const QRect place(canvas.right() - 300, canvas.top() + 20, 300, 28);
    return testsupport::countPixels(screen, place, {160, 160, 164}, 8);
}

TEST_F(SpeedPaintProgram, DuringASlowReplayTheCanvasShowsTheTimeLeft)
{
    FavelApp& app = testsupport::setUpProgramDocument(4, {});
    const std::string recording = testfiles::inHome("slow.fvr");
    std::vector<std::pair<int, int>> cells;
    for (int x = 1; x <= 12; ++x)
        cells.push_back({x, 1});
    ASSERT_TRUE(testfiles::writeFile(recording, recordingOf(app, cells, {})));

    start({QString::fromStdString(recording)});
    ASSERT_TRUE(mDisplay.waitForOutput("Speedpaint Q size:  12")) << output();
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    const QImage during = mDisplay.screenshotShowing([&](const QImage& s) { return readoutPixels(s, canvas) > 20; });
    ASSERT_FALSE(during.isNull());
    // Twelve seconds of records; after them the readout is gone.
    const QImage after =
        mDisplay.screenshotShowing([&](const QImage& s) { return readoutPixels(s, canvas) == 0; }, 60000);
    ASSERT_FALSE(after.isNull());
    EXPECT_GT(greyTextOnlyIn(during, after), 20) << "the time left is drawn while records wait";
}

} // namespace
