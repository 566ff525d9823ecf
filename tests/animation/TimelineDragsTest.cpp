// The frame tables' drag data and drop rule, and the framed drag picture.
#include "animation/TimelineDrags.h"

#include "document/Locator.h"

#include <QMimeData>

#include <gtest/gtest.h>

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
    ASSERT_EQ(text.size(), Locator::kTextLength) << "one locator";
    EXPECT_EQ(Locator(text), Locator(Locator::Frame, -1, 12, -1));
    EXPECT_EQ(data.data("FrameIndex"), QByteArray("12"));
}

TEST(TimelineDrags, TheFrameTableRefusesColumnsPastTheFrames)
{
    struct Case {
        int column, frames;
        bool takes;
    };
    for (const Case& c : {Case{0, 1, true}, Case{23, 24, true}, Case{24, 24, false}, Case{30, 24, false}})
        EXPECT_EQ(TimelineDrags::frameTableTakes(c.column, c.frames), c.takes) << c.column << " of " << c.frames;
}

TEST(TimelineDrags, ALayerWithoutCelsDragsATransparentGreyFramedThumbnail)
{
    const QImage shown = TimelineDrags::framedDragIcon(TimelineDrags::emptyThumbnail(QSize(6, 4))).toImage();
    ASSERT_EQ(shown.size(), QSize(6, 4));
    const QRgb grey = qRgba(80, 80, 80, 255);
    for (const QPoint edge : {QPoint(0, 0), QPoint(5, 3), QPoint(3, 0), QPoint(0, 2), QPoint(5, 1), QPoint(2, 3)})
        EXPECT_EQ(shown.pixel(edge), grey) << edge.x() << "," << edge.y();
    for (const QPoint inside : {QPoint(1, 1), QPoint(4, 2)})
        EXPECT_EQ(qAlpha(shown.pixel(inside)), 0) << inside.x() << "," << inside.y();
    EXPECT_TRUE(TimelineDrags::framedDragIcon(QImage()).isNull());
}
