// The cursor table: which picture and hot spot each id shows, and a cursor blended
// into a captured frame, clipped at the frame's edges.
#include "foundation/ImageData.h"
#include "mainwindow/CursorTable.h"
#include "support/TempHome.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

TEST(CursorTableTest, EveryIdShowsItsPictureWithItsHotSpot)
{
    // The loop below checks hotSpot() on the cursor and size() on the picture, because cursor()
    // and picture() are separate ways into one entry. A centred hot spot is half the size, so 32 x
    // 32 gives (16, 16).
    struct Case {
        int id;
        QPoint hot;
        QSize size;
    };
    // Ids 25 to 28 show their pictures turned, which for these square pictures keeps
    // the size; the hot spots say which entries take the centre.
    const Case cases[] = {
        {0, {16, 16}, {32, 32}},  {2, {16, 16}, {32, 32}},  {4, {16, 16}, {32, 32}},  {6, {24, 20}, {32, 32}},
        {7, {4, 4}, {32, 32}},    {9, {22, 22}, {32, 32}},  {11, {16, 16}, {32, 32}}, {13, {12, 12}, {32, 32}},
        {15, {10, 18}, {32, 32}}, {18, {10, 10}, {32, 32}}, {20, {16, 16}, {32, 32}}, {23, {16, 16}, {32, 32}},
        {25, {12, 12}, {32, 32}}, {28, {12, 12}, {32, 32}}, {30, {12, 12}, {32, 32}}, {32, {16, 16}, {32, 32}},
    };
    CursorTable table;
    table.setup(FAVELS_SOURCE_DIR "/Resources/ui/cursors/");
    for (const Case& c : cases) {
        EXPECT_EQ(table.cursor(c.id).hotSpot(), c.hot) << "id " << c.id;
        EXPECT_EQ(table.picture(c.id).size(), c.size) << "id " << c.id;
    }
    // Id 1 has no picture of its own: its cursor is the system arrow and its picture stays null,
    // which drawing code has to allow for.
    EXPECT_EQ(table.cursor(1).shape(), Qt::ArrowCursor);
    EXPECT_TRUE(table.picture(1).isNull());
    // entry() is static and reads the fixed table, so this covers the whole id range, not just the
    // sampled cases, and needs no setup.
    for (int id = 0; id < CursorTable::kCount; ++id)
        EXPECT_EQ(CursorTable::entry(id).turned, id >= 25 && id <= 28) << "id " << id;
}

TEST(CursorTableTest, TurnedEntriesShowTheirPictureAQuarterTurnOn)
{
    CursorTable table;
    table.setup(FAVELS_SOURCE_DIR "/Resources/ui/cursors/");
    // Each pair is the turned id, then the id whose picture it shares. Only the picture is shared:
    // 25 has its hot spot at (12, 12) while 23 has it at (16, 16).
    const std::array<std::pair<int, int>, 4> pairs{{{25, 23}, {26, 24}, {27, 29}, {28, 30}}};
    for (const auto& [turned, upright] : pairs) {
        // A quarter turn with the fast transformation only moves pixels and blends none, so the
        // pictures can be compared exactly.
        const QImage expected = table.picture(upright).transformed(QTransform().rotate(90), Qt::FastTransformation);
        // QImage's comparison also looks at the format, so the expected picture is converted to
        // the format the table holds.
        EXPECT_EQ(table.picture(turned), expected.convertToFormat(QImage::Format_RGBA8888)) << "id " << turned;
        // A picture that looks the same after a quarter turn would pass the check above even if it
        // were never turned.
        EXPECT_NE(table.picture(turned), table.picture(upright)) << "id " << turned;
    }
}

// A 3 x 3 "pan.png" (hot spot at its centre) in a folder of its own: the top row
// red, the rest white with the middle half transparent.
class CursorPainting : public ::testing::Test {
protected:
    // The clipping test also calls this directly, so it must be able to run repeatedly: it
    // overwrites the picture, loads the table again and replaces the frame.
    void SetUp() override
    {
        const QString folder = testsupport::tempHome() + "/cursors/";
        QDir().mkpath(folder);
        QImage picture(3, 3, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        for (int x = 0; x < 3; ++x)
            picture.setPixelColor(x, 0, Qt::red);
        picture.setPixelColor(1, 1, QColor(255, 255, 255, 128));
        ASSERT_TRUE(picture.save(folder + "pan.png"));
        table.setup(folder.toStdString());
        frame = ImageData::blank(4, 4);
        // Pixels are four bytes with alpha last, so only every fourth byte is set.
        for (int64_t i = 0; i < frame.pixelCount(); ++i)
            frame.pixels[i * 4 + 3] = 255; // opaque black
    }

    // Row 0 is the bottom row and 4 is the frame's width: (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36. Nothing checks the range, so x and y must lie in 0 to 3.
    std::array<unsigned char, 4> at(int x, int y) const
    {
        const unsigned char* p = frame.pixels + (y * 4 + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static constexpr int kPan = 11;
    CursorTable table;
    ImageData frame;
};

TEST_F(CursorPainting, TheHotSpotLandsOnTheMouseAndTheTopRowAboveIt)
{
    // With the mouse and the hot spot both at (1, 1), the picture covers columns and rows 0 to 2,
    // which puts its red top row at y = 2.
    table.drawToBuffer(frame, kPan, QPoint(1, 1));
    using Px = std::array<unsigned char, 4>;
    EXPECT_EQ(at(1, 2), (Px{255, 0, 0, 255})) << "rows run bottom-up: the picture's top row is the upper one";
    EXPECT_EQ(at(0, 0), (Px{255, 255, 255, 255}));
    // White at alpha 128 over black gives 255 * 128 / 255 = 128, while the frame's own alpha stays
    // 255.
    EXPECT_EQ(at(1, 1), (Px{128, 128, 128, 255})) << "half transparent white blends with the black";
    EXPECT_EQ(at(3, 3), (Px{0, 0, 0, 255})) << "outside the picture";
}

TEST_F(CursorPainting, APictureAtTheFramesEdgesIsClippedNeverWrapped)
{
    using Px = std::array<unsigned char, 4>;
    const Px black{0, 0, 0, 255};
    struct Case {
        const char* name;
        QPoint mouse;
        std::vector<QPoint> untouched;
    };
    // The untouched pixels are those a missing clip could hit. With the mouse at (3, 1) the
    // picture spans columns 2 to 4, and column 4 of rows 0 to 2 would land in column 0 of rows 1
    // to 3.
    const Case cases[] = {
        {"right edge: the third column would wrap into the next row", {3, 1}, {{0, 1}, {0, 2}, {0, 3}}},
        {"top edge: the top row falls off", {1, 3}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"left edge", {0, 1}, {{3, 0}, {3, 1}, {3, 2}}},
        {"bottom edge", {1, 0}, {{0, 2}, {1, 3}, {2, 2}}},
        {"far off the frame", {-10, 50}, {{0, 0}, {3, 3}, {1, 2}}},
    };
    for (const Case& c : cases) {
        // Drawing changes the frame in place, so each case needs a fresh black one.
        SetUp();
        table.drawToBuffer(frame, kPan, c.mouse);
        for (QPoint p : c.untouched)
            EXPECT_EQ(at(p.x(), p.y()), black) << c.name << " at " << p.x() << ", " << p.y();
    }
}

TEST_F(CursorPainting, AnIdWithoutAPictureLeavesTheFrameAndClearsItsHash)
{
    ImageData before = frame.clone();
    for (int id : {1, 6}) { // the arrow has no picture; the folder holds no fill.png
        // getHash() has to give a value other than 0 first, or the check for a cleared hash would
        // prove nothing. On the second pass it computes the hash again after the first draw
        // cleared it.
        ASSERT_NE(frame.getHash(), 0u);
        table.drawToBuffer(frame, id, QPoint(1, 1));
        // The stored field is read directly, since getHash() would fill it in again.
        EXPECT_EQ(frame.shared->hash, 0u) << "id " << id;
    }
    EXPECT_EQ(std::memcmp(frame.pixels, before.pixels, size_t(frame.byteCount())), 0);
}

} // namespace
