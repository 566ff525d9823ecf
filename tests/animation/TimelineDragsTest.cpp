// The frame tables' drag data and drop rule, and the framed drag picture.
#include "animation/TimelineDrags.h"

#include "document/Locator.h"

#include <QMimeData>

#include <vector>

#include <gtest/gtest.h>

// With 4 frames the columns 0 to 3 are frames and column 4 is the spare one behind them. The whole
// format list is compared, so neither a locator nor a frame index may come along.
TEST(TimelineDrags, TheSpareColumnCarriesOnlyInvalid)
{
    QMimeData data;
    TimelineDrags::addFrameData(data, 4, 4, 4);
    EXPECT_EQ(data.formats(), QStringList{"invalid"});
}

TEST(TimelineDrags, AFrameCarriesItsLocatorAndIndex)
{
    QMimeData data;
    TimelineDrags::addFrameData(data, 12, 12, 24);
    EXPECT_TRUE(data.hasFormat("valid"));
    EXPECT_FALSE(data.hasFormat("invalid"));
    const std::string text = data.data("LocatorData").toStdString();
    // An assertion, because the next line parses the text. A length of exactly one locator also
    // rules out several joined together.
    ASSERT_EQ(text.size(), Locator::kTextLength) << "one locator";
    // A frame belongs to no layer, hence the -1 in the layer's place.
    EXPECT_EQ(Locator(text), Locator(Locator::Frame, -1, 12, -1));
    EXPECT_EQ(data.data("FrameIndex"), QByteArray("12"));
}

TEST(TimelineDrags, TheFrameTableRefusesColumnsPastTheFrames)
{
    struct Case {
        int column, frames;
        bool takes;
    };
    // Valid columns run from 0 to frames - 1: of 24 frames column 23 is the last one taken and 24,
    // the spare column, is refused.
    for (const Case& c : {Case{0, 1, true}, Case{23, 24, true}, Case{24, 24, false}, Case{30, 24, false}})
        EXPECT_EQ(TimelineDrags::frameTableTakes(c.column, c.frames), c.takes) << c.column << " of " << c.frames;
}

TEST(TimelineDrags, ALayerWithoutCelsDragsATransparentGreyFramedThumbnail)
{
    const QImage shown = TimelineDrags::framedDragIcon(TimelineDrags::emptyThumbnail(QSize(6, 4))).toImage();
    ASSERT_EQ(shown.size(), QSize(6, 4));
    const QRgb grey = qRgba(80, 80, 80, 255);
    // The frame is one pixel wide. In a 6 by 4 picture it covers x 0 and 5 and y 0 and 3, which
    // leaves x 1 to 4 and y 1 to 2 transparent. The points take in two corners and a place on each
    // side.
    for (const QPoint edge : {QPoint(0, 0), QPoint(5, 3), QPoint(3, 0), QPoint(0, 2), QPoint(5, 1), QPoint(2, 3)})
        EXPECT_EQ(shown.pixel(edge), grey) << edge.x() << "," << edge.y();
    for (const QPoint inside : {QPoint(1, 1), QPoint(4, 2)})
        EXPECT_EQ(qAlpha(shown.pixel(inside)), 0) << inside.x() << "," << inside.y();
    EXPECT_TRUE(TimelineDrags::framedDragIcon(QImage()).isNull());
}

TEST(TimelineDrags, DraggedFramesKeepTheirSpacingAndStopAtTheEnds)
{
    // The frames' order after the moves, each taken out and put back in as the
    // document's frame move does.
    auto order = [](const std::vector<int>& columns, int delta) {
        std::vector<int> frames{0, 1, 2, 3, 4, 5, 6, 7};
        // The moves are applied one after the other, so each from is a place in the order left by
        // the moves before it. For {3, 4} by 2, moving 4 to 6 and then 3 to 5 gives 0 1 2 5 6 3 4
        // 7; starting with 3 would shift the other frame and end differently.
        for (const TimelineDrags::FrameMove& move : TimelineDrags::frameMoves(columns, delta, 8)) {
            const int frame = frames[size_t(move.from)];
            frames.erase(frames.begin() + move.from);
            // The target is a place in the list after the removal. Seven frames are left then, so
            // a target of 7 appends at the end.
            frames.insert(frames.begin() + move.to, frame);
        }
        return frames;
    };
    struct Case {
        const char* what;
        std::vector<int> columns;
        int delta;
        std::vector<int> frames;
    };
    // At the ends the whole group is held back, not each frame: {5, 6} by 4 can go just 1 to the
    // right, since 6 stops at 7, and {2, 3} by -5 goes 2 to the left. The order of selection makes
    // no difference, and columns that are no frames are dropped.
    const Case cases[] = {
        {"two to the left", {3, 4}, -2, {0, 3, 4, 1, 2, 5, 6, 7}},
        {"selected last first", {4, 3}, -2, {0, 3, 4, 1, 2, 5, 6, 7}},
        {"one to the right", {3}, 2, {0, 1, 2, 4, 5, 3, 6, 7}},
        {"two to the right", {3, 4}, 2, {0, 1, 2, 5, 6, 3, 4, 7}},
        {"apart, to the left", {1, 3}, -1, {1, 0, 3, 2, 4, 5, 6, 7}},
        {"apart, to the right", {5, 2}, 1, {0, 1, 3, 2, 4, 6, 5, 7}},
        {"past the end", {5, 6}, 4, {0, 1, 2, 3, 4, 7, 5, 6}},
        {"past the start", {2, 3}, -5, {2, 3, 0, 1, 4, 5, 6, 7}},
        {"not moved", {2}, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"columns outside the frames", {-1, 8, 9}, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(c.columns, c.delta), c.frames) << c.what;
    // No moves at all, which order() could not tell from a move of a frame onto its own place.
    EXPECT_TRUE(TimelineDrags::frameMoves({2}, 0, 8).empty());
}
