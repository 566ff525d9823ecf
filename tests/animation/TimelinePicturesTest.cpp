// The timeline's pictures, built from their sources at the sizes its widgets show
// them: the panel's buttons, the tween buttons and their small pictures, the frame
// dots, the looping markers and the playhead.
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Picture {
    // The file name without its extension; the test adds .svg for the source and .png for the
    // picture, so a new row needs both files in Resources/ui.
    const char* name;
    QSize size;
};

const Picture kPictures[] = {
    {"add_normal", {20, 20}},          {"add_next_disabled", {20, 20}}, {"mask_press", {20, 20}},
    {"clipmask_disabled", {20, 20}},   {"adjustment_over", {20, 20}},   {"duplicate_normal", {20, 20}},
    {"addpixel_press", {20, 20}},      {"loop_hover", {20, 20}},        {"firstframe_over", {20, 20}},
    {"prevframe_normal", {20, 20}},    {"play_press", {20, 20}},        {"pause_normal", {20, 20}},
    {"nextframe_over", {20, 20}},      {"lastframe_press", {20, 20}},   {"folder_over", {40, 32}},
    {"mountain_small", {20, 20}},      {"mountain_big", {20, 20}},      {"CelFilled", {12, 12}},
    {"CelEmpty", {12, 12}},            {"loop_rewind", {20, 20}},       {"loop_approach", {20, 20}},
    {"playhead", {11, 14}},            {"tween_linear_normal", {64, 64}}, {"tween_step_now_press", {64, 64}},
    {"tween_reverse_S_small", {16, 16}}, {"tween_easeIn_small", {16, 16}},
};

} // namespace

TEST(TimelinePictures, EachIsRenderedFromItsSourceAtItsWidgetsSize)
{
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        // FAVELS_SOURCE_DIR has to be a string literal, since it is joined to the path by literal
        // concatenation.
        const QString base = QString(FAVELS_SOURCE_DIR "/Resources/ui/") + p.name;
        EXPECT_TRUE(QFileInfo(base + ".svg").isFile());
        const QImage png(base + ".png");
        // A picture that fails to load ends the whole test here, so the rows after it go
        // unchecked; the other checks let the loop go on.
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), p.size);
        // This looks at the image's format only: a fully opaque picture stored with alpha still
        // meets it.
        EXPECT_TRUE(png.hasAlphaChannel());
    }
}

TEST(TimelinePictures, ThePressedPicturesArePlainWhiteForTheProgramToTint)
{
    for (const char* name : {"add_press", "play_press", "tween_S_press", "loop_press"}) {
        SCOPED_TRACE(name);
        const QImage png(QString(FAVELS_SOURCE_DIR "/Resources/ui/") + name + ".png");
        ASSERT_FALSE(png.isNull());
        // Counts the fully opaque pixels, so that a wholly transparent picture fails instead of
        // passing with nothing compared.
        int drawn = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb c = png.pixel(x, y);
                // Even alpha 254 is skipped, which leaves soft edges out of the colour check.
                if (qAlpha(c) < 255)
                    continue;
                ++drawn;
                // Equal channels mean no hue: 200, 200, 200 meets both checks, while 200, 200, 190
                // fails the second.
                EXPECT_EQ(qRed(c), qGreen(c));
                EXPECT_EQ(qGreen(c), qBlue(c));
            }
        EXPECT_GT(drawn, 0);
    }
}
