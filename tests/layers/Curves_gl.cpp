// The Curves effect and the curves editor's plot in a real context: the effect
// against the editor's own curve maths, and the plot's pixels.
#include "layers/CurveMath.h"
#include "layers/CurvesWidget.h"
#include "render/TykShader.h"

#include "support/StartedApp.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using QMath::Vec3;
using QMath::Vec4;

namespace {

class CurvesGL : public testsupport::StartedApp {
protected:
    // Every grey level of red and blue across, green down; opaque.
    static ImageData ramp()
    {
        ImageData image = ImageData::blank(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                unsigned char* p = image.pixels + (y * 16 + x) * 4;
                // 15 * 17 is 255, so sixteen columns or rows span the whole byte range in even
                // steps.
                p[0] = static_cast<unsigned char>(x * 17);
                p[1] = static_cast<unsigned char>(y * 17);
                p[2] = static_cast<unsigned char>(255 - x * 17);
                p[3] = 255;
            }
        return image;
    }
    // Clamped first because a cubic may overshoot the unit range; 0.5 becomes 127.5 and rounds to
    // 128.
    static int byteOf(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

    // The plot's pixel at a point of the curve's unit square, as the label shows it.
    static QRgb plotPixel(const QImage& plot, float x, float y)
    {
        // Image rows run downwards, so y is counted from the last one. In the 261 by 251 plot the
        // point (0.1, 0.6) is pixel (27, 100).
        const int px = int(2 + x * (plot.width() - 4)), py = plot.height() - 1 - int(2 + y * (plot.height() - 4));
        return plot.pixel(px, py);
    }
    static QImage plotOf(CurvesWidget& editor)
    {
        editor.updateGL();
        return editor.mPlotLabel->pixmap()->toImage();
    }
};

TEST_F(CurvesGL, UnchangedCurvesLeaveTheImage)
{
    TykShader* curves = app().getPostShader("Curves");
    ASSERT_TRUE(curves);
    ImageData image = ramp();
    // The image is changed in place, so a second ramp keeps the input to compare with.
    const ImageData before = ramp();
    ASSERT_TRUE(app().processImage(image, ShaderProperties(curves), QMath::Matrix(), ImageData()));
    for (int64_t i = 0; i < image.byteCount(); ++i)
        ASSERT_LE(std::abs(int(image.pixels[i]) - int(before.pixels[i])), 1) << i;
}

TEST_F(CurvesGL, AShapedCurveMatchesTheEditorsMaths)
{
    TykShader* curves = app().getPostShader("Curves");
    ASSERT_TRUE(curves);
    CurvesWidget editor(nullptr, false);
    editor.setShader(curves);
    ShaderProperties set(curves);
    set.getProperty("RGB12")->fill(Vec4(0.0f, 0.1f, 0.2f, 0.35f));
    set.getProperty("RGB34")->fill(Vec4(0.35f, 0.4f, 0.5f, 0.45f));
    set.getProperty("RGB56")->fill(Vec4(0.6f, 0.7f, 0.75f, 0.8f));
    set.getProperty("RGB78")->fill(Vec4(0.9f, 0.85f, 1.0f, 0.95f));
    set.getProperty("RGB_MASK")->fill(Vec4(0, 0, 0, 0));
    set.getProperty("R12")->fill(Vec4(0.0f, 1.0f, 0.3f, 0.7f));
    // The mask 124 leaves red's points 0, 1 and 7 active. The first half here is the hidden point
    // 6, which updateAutoPoints places anew.
    set.getProperty("R78")->fill(Vec4(0.95f, 0.1f, 1.0f, 0.0f));
    set.getProperty("R_MASK")->fill(Vec4(124, 0, 0, 0));
    editor.updateFromProperties(set);
    // Slopes go out for the current channel; the red channel's come from a visit.
    editor.mCurrentChannel = 1;
    editor.updateAutoPoints();
    editor.mCurrentChannel = 0;
    editor.updateUniforms();

    const std::vector<Vec3> rgb = editor.getPointsForChannel(0, true);
    const std::vector<Vec3> red = editor.getPointsForChannel(1, true);
    ImageData image = ramp();
    const ImageData before = ramp();
    ASSERT_TRUE(app().processImage(image, editor.properties, QMath::Matrix(), ImageData()));
    for (int64_t i = 0; i < image.pixelCount(); ++i) {
        const unsigned char* in = before.pixels + i * 4;
        const unsigned char* out = image.pixels + i * 4;
        // Red passes through its own curve, is clamped, and only then goes through the RGB curve;
        // green and blue have unchanged curves of their own and take the RGB one alone. For a red
        // of 0 the red curve gives 1 and the RGB curve then 0.95, which is byte 242.
        const float r = std::clamp(cubicInterpolate(in[0] / 255.0f, red), 0.0f, 1.0f);
        const int expected[3] = {byteOf(cubicInterpolate(r, rgb)), byteOf(cubicInterpolate(in[1] / 255.0f, rgb)),
                                 byteOf(cubicInterpolate(in[2] / 255.0f, rgb))};
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(std::abs(int(out[c]) - expected[c]), 1) << "pixel " << i << " channel " << c;
        ASSERT_EQ(out[3], 255);
    }
}

TEST_F(CurvesGL, ThePlotShowsGroundDiagonalBarsAndPoints)
{
    CurvesWidget editor(nullptr, false);
    const QImage empty = plotOf(editor);
    ASSERT_EQ(empty.size(), QSize(261, 251));
    EXPECT_EQ(qGray(plotPixel(empty, 0.1f, 0.6f)), 38);
    // qGray folds three channels into one number, so a tinted pixel could also read 38; this
    // compares the channels themselves.
    EXPECT_EQ(plotPixel(empty, 0.1f, 0.6f), qRgb(38, 38, 38));
    EXPECT_NEAR(qGray(plotPixel(empty, 0.6f, 0.6f)), 204, 3) << "the RGB diagonal";
    // The spot is on the diagonal too, so 179 instead of the line's 204 shows that points are
    // drawn over the line.
    EXPECT_NEAR(qGray(plotPixel(empty, 0.01f, 0.01f)), 179, 3) << "the first point";
    EXPECT_NEAR(qGray(plotPixel(empty, 0.99f, 0.99f)), 179, 3) << "the last point";
    EXPECT_EQ(qGray(plotPixel(empty, 0.5f, 0.5f)), 204) << "the diagonal crosses the grid";

    // One byte for each bar, all at the maximum, so the bars reach the heights tested.
    editor.mHistogram = BinaryData(new unsigned char[256], 256);
    std::fill(editor.mHistogram.data, editor.mHistogram.data + 256, 255);
    const QImage full = plotOf(editor);
    // The same spot read 38 while there was no histogram.
    EXPECT_EQ(plotPixel(full, 0.1f, 0.6f), qRgb(128, 128, 128)) << "a full bar";
    EXPECT_EQ(plotPixel(full, 0.25f, 0.6f), qRgb(0, 0, 0)) << "a grid line";
}

} // namespace
